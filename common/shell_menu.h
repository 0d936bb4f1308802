#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// File manager commands for .apk files: "Install Application" as the
// default action of Android packages (with our icon) and "Push to Android
// SD Card" for every file, both running adb.
//  - Windows: keys below HKEY_CLASSES_ROOT, written by the Windows layer
//    from its table (common/win/shell_menu_table.h);
//  - Linux: freedesktop entries in the user's data folder, the default in
//    the user's mimeapps.list.
namespace qb::quillbox {

inline constexpr const char* kApkMimeType = "application/vnd.android.package-archive";
inline constexpr const char* kInstallDesktopFile = "quillbox-install-apk.desktop";
inline constexpr const char* kPushDesktopFile = "quillbox-push-sdcard.desktop";
inline constexpr const char* kMimePackageFile = "quillbox-apk.xml";
inline constexpr const char* kApkIconName = "quillbox-android-package";
inline constexpr const char* kMissingAdb = "Can't find the Android ADB tool.\rPlease check the path and try again.";

// ---- Linux ----
// $XDG_DATA_HOME or ~/.local/share; $XDG_CONFIG_HOME or ~/.config.
QString UserDataFolder();
QString UserConfigFolder();

// One argument of a desktop entry's Exec key, quoted as that format wants
// (and with the value's own escaping applied).
QString DesktopExecQuoted(const QString& argument);

QStringList InstallDesktopLines(const QString& adbPath);
QStringList PushDesktopLines(const QString& adbPath);
QStringList MimePackageLines();

// mimeapps.list text with `desktopFile` made the default of `mimeType` where
// no default is named for it (a default already named, ours or the user's
// own choice, is kept) / with that default taken out again (only while it
// still names ours).
QString WithDefaultApplication(const QString& mimeApps, const QString& mimeType, const QString& desktopFile);
QString WithoutDefaultApplication(const QString& mimeApps, const QString& mimeType, const QString& desktopFile);

// Files registration makes below the data folder (relative paths).
QStringList ShellMenuFiles();

// Writes the entries and the default; `iconSource` is a picture file
// (e.g. Res/Android.ico). Only files that are missing or differ are written,
// and only then are the desktop databases updated, by their tools started
// without waiting. False with `error` when a file cannot be written.
bool RegisterShellMenuFreedesktop(const QString& adbPath, const QString& iconSource, QString* error = nullptr);
// Deletes exactly what registration made.
void RemoveShellMenuFreedesktop();

}  // namespace qb::quillbox
