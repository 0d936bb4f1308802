#pragma once

#include <QMap>
#include <QString>
#include <memory>

// What the programs ask of the desktop they run on, in one place: a build
// console, the default program for a file or address, the file manager's
// commands for Android packages. One implementation per platform; windows
// and core code call DesktopServices() and never test the platform
// themselves. Tests install their own (SetDesktopServices).
namespace qb {

// A build console: a terminal window that runs a script in a folder and
// stays open at its end as the script decides.
struct ConsoleStart {
  QString folder;  // the console's working folder
  QString script;  // the script file (Linux: run with /bin/sh in a terminal emulator)
  // Windows: everything after "cmd.exe " (the programs build it with their
  // own quoting rules, e.g. "/v:off /k "...\build.bat"").
  QString windowsParameters;
  // Added to the console's environment only (passwords never go on a
  // command line or into a file).
  QMap<QString, QString> environment;
};

class Desktop {
 public:
  virtual ~Desktop() = default;

  // Opens the console; not waited for. False with `error` when it could
  // not be started.
  virtual bool startConsole(const ConsoleStart& start, QString* error) = 0;

  // Hands a document, folder or web address to its default program (the
  // shell's open action); not waited for.
  virtual bool openWithDefault(const QString& pathOrUrl, QString* error) = 0;

  // "Install Application" (the default action of .apk files, with the
  // picture `iconSource` as their icon) and "Push to Android SD Card" (for
  // every file), both running the adb at `adbPath`. removeApkCommands
  // deletes exactly what registration made.
  virtual bool registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) = 0;
  virtual void removeApkCommands() = 0;
};

// The desktop of this platform (or the one a test installed).
Desktop& DesktopServices();
// Installs a desktop (tests); nullptr goes back to the platform's own.
void SetDesktopServices(std::shared_ptr<Desktop> desktop);

}  // namespace qb
