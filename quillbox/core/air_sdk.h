#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "android_sdk.h"
#include "platform.h"
#include "process.h"

// What Quillbox learns of an AIR SDK and an Android SDK from their files:
// the descriptor namespaces an AIR SDK knows (its airsdk.xml), the SDK's own
// version, the package targets and processor architectures its packager
// takes, and what an App Bundle build needs of the Android SDK and the JDK.
namespace qb::quillbox {

// Inserts `version` into an ascending list at its place; no duplicate.
QStringList WithVersion(const QStringList& ascending, const QString& version);

// Where a message sends the user to change a tool: the window's
// Configuration page, or the command line's options.
enum class Front { Window, CommandLine };

// The AIR SDK's airsdk.xml, as far as Quillbox uses it.
struct AirSdkInfo {
  bool read = false;       // the file was there and well-formed
  QString sdkVersion;      // from the root's xmlns, ".../air/sdk/51.2" -> "51.2"; empty when unknown
  QStringList namespaces;  // version parts of the descriptor namespaces from 2.5 on, ascending
  // An AIR SDK (its adt is there) without airsdk.xml, as SDKs before 33
  // ship: it knows the namespaces 2.5 to 4.0.
  bool withoutSdkXml = false;
};
QString AirSdkXmlPath(Flavour flavour, const QString& airSdk);
AirSdkInfo ReadAirSdkXml(const QByteArray& bytes);
AirSdkInfo ReadAirSdk(Flavour flavour, const QString& airSdk);

// The versions the Application XML page offers, ascending: the SDK's, or
// the built-in "2.5" to "4.0" when it lists none; and the one a new
// descriptor selects (the newest, or "3.7").
QStringList OfferedAirVersions(const AirSdkInfo& sdk);
QString DefaultAirVersion(const AirSdkInfo& sdk);

// Whether the SDK can package a descriptor of namespace `version`: a
// namespace is known to the SDK of the same version and newer, so one newer
// than the newest its airsdk.xml lists (52.0 with SDK 51.2) fails, with a
// message that names the AIR SDK version needed. An SDK without airsdk.xml
// knows 2.5 to 4.0; one whose airsdk.xml lists none, or cannot be read,
// passes: adt itself decides then.
bool CheckNamespaceForSdk(const AirSdkInfo& sdk, const QString& version, QString* error, Front front = Front::Window);
// The same for the descriptor file a build packages (what adt reads); a
// file that cannot be read or is no descriptor passes (the build reports it).
bool CheckDescriptorNamespace(const QString& descriptorPath, const AirSdkInfo& sdk, QString* error,
                              Front front = Front::Window);
// Title of the notice that shows the message.
QString NamespaceNoticeTitle();

// adt takes -arch from AIR 33 on.
inline constexpr const char* kFirstArchSdk = "33";
bool SdkTakesArch(const AirSdkInfo& sdk);
// An architecture asked for by name (--arch) needs an SDK that takes -arch;
// false with the message naming the SDK version needed.
bool CheckArchitectureAsked(const AirSdkInfo& sdk, QString* error);

// Processor architectures of -arch, the first being the default.
QStringList Architectures();
bool IsArchitecture(const QString& arch);

// What the build makes.
enum class PackageKind { Apk, Bundle };
QString PackageTargetName(PackageKind kind);           // "apk", "aab"
QString PackageExtension(PackageKind kind);            // ".apk", ".aab"
PackageKind PackageKindFromName(const QString& name);  // "aab" -> Bundle, else Apk

// The Android SDK folder holding `adbPath` in its platform-tools folder, or
// empty when adb sits elsewhere.
QString AndroidSdkOfAdb(Flavour flavour, const QString& adbPath);
// The Android SDK that builds and installs use: the Android SDK field when
// it is set (not empty, not only blanks), else its default, the folder that
// holds the ADB setting in its platform-tools folder (AndroidSdkOfAdb).
QString AndroidSdkFolder(Flavour flavour, const QString& field, const QString& adbPath);
// The field after the ADB setting changed from `oldAdb` to `newAdb`: a field
// that was unset or held the old default follows the new default; a field
// set to another folder holds.
QString AndroidSdkFieldAfterAdbChange(Flavour flavour, const QString& field, const QString& oldAdb,
                                      const QString& newAdb);
// What config.xml keeps of the field: empty when the field is unset or is
// the default, so the default keeps following the ADB setting.
QString AndroidSdkFolderToKeep(Flavour flavour, const QString& field, const QString& adbPath);
// What an App Bundle build needs of the Android SDK (its PlatformLevels and
// BuildToolsVersions, android_sdk.h): the problems, each naming what to
// install; empty when all is there.
QStringList BundleSdkProblems(const QString& androidSdk, const QList<int>& platforms, const QStringList& buildTools,
                              Front front = Front::Window);

// `java -version`, run from the Java setting.
ProcessSpec JavaVersionCommand(Flavour flavour, const QString& javaFolder);
// The major version in java -version's output ("1.8.0_402" -> 8,
// "17.0.9" -> 17); 0 when none is found.
int JavaMajorVersion(const QByteArray& output);
inline constexpr int kBundleJava = 17;
// Whether the Java setting can build an App Bundle, else why not: `major`
// is JavaMajorVersion of its output, 0 when it did not run.
bool CheckBundleJava(const QString& javaFolder, int major, QString* error, Front front = Front::Window);

// The target API level Google Play asks for today, said in the target
// field's hint and message.
int PlayTargetLevelToday();

}  // namespace qb::quillbox
