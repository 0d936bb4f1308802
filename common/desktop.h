#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <memory>

#include "desktop_host.h"

// What the programs ask of the desktop they run on, in one place: a build
// console, the default program for a file or address, the file manager's
// commands for Android packages, secrets protected for the user, the
// console's code page, whether a file can be started. One implementation per
// platform (desktop_platform.h: desktop_linux.cpp, or desktop_windows.cpp over
// the plain Win32 layer in win/), the build compiling one of them; the
// compile-time flavour is in desktop_host.h. Windows and core code call DesktopServices() and never test
// the platform themselves. Tests install their own (SetDesktopServices).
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

// How secrets are protected for the current user.
enum class SecretProtection {
  UserKey,                // a secret key of the user's own (libsodium secretbox)
  WindowsDataProtection,  // the system's per-user data protection (CryptProtectData)
};

// What unprotectSecret found.
struct OpenedSecret {
  bool ok = false;  // opened: `plain` holds the bytes
  QByteArray plain;
  bool keyMissing = false;  // not opened because the user's key is not there
  QString error;            // why not, in the system's words where it gives them
};

// Where the Linux desktop keeps the secret key of `owner` for this user:
// $XDG_CONFIG_HOME/<owner>/secret.key (or ~/.config/<owner>/secret.key).
QString UserSecretKeyPath(const QString& owner);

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

  // The members below have a default that asks the platform's own desktop,
  // so a test desktop that records consoles still protects secrets and
  // encodes batch files as the platform does. The platform desktops
  // override every one of them.

  // How this platform protects a secret for the current user.
  virtual SecretProtection secretProtection() const;
  // Protects `plain` for the current user; `owner` names the program whose
  // key it is (Linux: the key lives in UserSecretKeyPath(owner); Windows:
  // unused, the system's per-user protection has no key file). `sealed` is
  // the protection's own bytes (Linux: nonce and sealed box; Windows: the
  // data protection blob). False with `error` when it cannot be protected.
  virtual bool protectSecret(const QString& owner, const QByteArray& plain, QByteArray* sealed, QString* error);
  // Opens what protectSecret sealed, for the same user and owner.
  virtual OpenedSecret unprotectSecret(const QString& owner, const QByteArray& sealed);

  // The code page in which a new console reads batch files: the OEM code
  // page on Windows; elsewhere (Windows scripts written for tests) UTF-8,
  // 65001.
  virtual unsigned consoleCodePage();
  // `text` in the Windows code page `codePage` (65001 is UTF-8); false when
  // a character has no place in it (never a look-alike).
  virtual bool encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out);

  // Why `program` cannot be started, as the system's error code (0 when it
  // is a file this user may run): missing file, a folder, not executable.
  virtual int startFailureCode(const QString& program);
};

// The desktop of this platform (or the one a test installed).
Desktop& DesktopServices();
// The platform's own desktop, whatever a test installed.
Desktop& PlatformDesktop();
// Installs a desktop (tests); nullptr goes back to the platform's own.
void SetDesktopServices(std::shared_ptr<Desktop> desktop);

}  // namespace qb
