#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform.h"
#include "process.h"

// The Install page's tool runs: adb installs a package on a device, adl
// previews a descriptor on the desktop. Both get argument lists, so paths
// with blanks or shell characters reach the tool as they are.
namespace qb::quillbox {

// Entries of the screen size box; index 0 means "no switch".
QStringList ScreenSizes();

// An ADB or AIR SDK path that is empty or exactly one blank counts as unset.
bool IsUnsetPath(const QString& path);

ProcessSpec InstallCommand(const QString& adbPath, const QString& apkPath);
// An App Bundle goes to the device through the AIR packager:
// adt -installApp -platform android [-platformsdk <sdk>] -package <file.aab>.
ProcessSpec BundleInstallCommand(Flavour flavour, const QString& airSdk, const QString& androidSdk,
                                 const QString& bundlePath);
// adt -uninstallApp -platform android [-platformsdk <sdk>] -appid <id>:
// removes the app a bundle installed, which adt wants gone before it
// installs the bundle again.
ProcessSpec BundleUninstallCommand(Flavour flavour, const QString& airSdk, const QString& androidSdk,
                                   const QString& appId);
// adt is a batch file on Windows, and cmd reads its command line before adt
// does: a '%', '!', '^', '&', '|', '<', '>', '"' or a control character in a
// path could change what runs. False, with the message that names the path,
// when the Windows flavour's run holds one; always true on Linux, where the
// arguments reach adt as they are.
bool CheckBatchRun(Flavour flavour, const ProcessSpec& spec, QString* error);

// The preview run for the selected screen size entry (`screenIndex` -1 when
// the user typed a text of their own: nothing is run then).
std::optional<ProcessSpec> PreviewCommand(Flavour flavour, const QString& airSdk, bool noDebug, int screenIndex,
                                          const QString& screenText, const QString& descriptorPath);

// The run written as one line: the program and its arguments separated by
// single blanks (what the busy notice and the tests show).
QString CommandLineText(const ProcessSpec& spec);

inline constexpr const char* kOpenApkFirst = "Please open application to install";
inline constexpr const char* kBundleNeedsAirSdk =
    "An App Bundle is installed by the AIR SDK's adt. Check the AIR SDK path!";
inline constexpr const char* kReinstallCaption = "Install App Bundle";
// %1 the bundle's own app id, %2 the bundle's file name.
inline constexpr const char* kRemoveInstalledApp =
    "Remove the installed app %1 (the app of %2) from the device first?\radt installs a bundle only when its app is "
    "not on the device yet;\rthe app's data on the device is removed with it.";
// %1 the bundle's file name, %2 why its app id could not be read.
inline constexpr const char* kBundleIdUnread =
    "The app id of %1 could not be read: %2.\rNothing is removed from the device; the bundle is only installed "
    "(adt refuses it when its app is already there).";
inline constexpr const char* kNoAdbPath = "You have not specified ADB path!";
inline constexpr const char* kOpenDescriptorFirst = "First load application XML descriptor";
inline constexpr const char* kCheckAirSdk = "Check the AIR SDK path!";
inline constexpr const char* kUninstallAdvice =
    "There is easier to uninstall application manually\rsince you would need to know package name on device which "
    "is not\rthe same as APK filename you specified.";

}  // namespace qb::quillbox
