#pragma once

#include <QFile>

#include "desktop.h"

namespace qb {

// The desktop of the platform this build is for. One declaration, two
// implementations, of which the build compiles one (common/CMakeLists.txt):
//  - desktop_linux.cpp, freedesktop: a terminal emulator for consoles,
//    xdg-open, desktop entries and a MIME package in the user's data folder
//    for the .apk commands; secrets sealed with a key of the user's own
//    (secret_box.h); batch files for tests in UTF-8 or a code page ICU
//    knows; POSIX rights for programs;
//  - desktop_windows.cpp, Windows: cmd.exe consoles, explorer.exe as the
//    default program, keys below HKEY_CLASSES_ROOT, the per-user data
//    protection, the OEM code page, file attributes; the work is done by the
//    plain Win32 layer in win/.
class SystemDesktop final : public Desktop {
 public:
  bool startConsole(const ConsoleStart& start, QString* error) override;
  bool openWithDefault(const QString& pathOrUrl, QString* error) override;
  bool registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) override;
  void removeApkCommands() override;
  SecretProtection secretProtection() const override;
  bool protectSecret(const QString& owner, const QByteArray& plain, QByteArray* sealed, QString* error) override;
  OpenedSecret unprotectSecret(const QString& owner, const QByteArray& sealed) override;
  unsigned consoleCodePage() override;
  bool encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) override;
  int startFailureCode(const QString& program) override;
};

// What a path names, symbolic links followed (regular_file.h turns it into
// the programs' messages).
enum class FileKind { Regular, Folder, Pipe, Device, Socket, Other };

// The kind of `path`; Other with `systemReason` set when the system cannot
// tell (the path is missing, or not to be looked at by this user).
FileKind KindOfFile(const QString& path, QString* systemReason);

// Opens `file` on `path` for reading and returns Regular when the path names
// a regular file; else returns what it names, with `systemReason` set when
// the system refused. Never waits for the writer of a pipe, never opens a
// device.
FileKind OpenIfRegular(QFile& file, const QString& path, QString* systemReason);

}  // namespace qb
