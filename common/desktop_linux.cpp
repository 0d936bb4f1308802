/*
 * Carries out the desktop's requests on Linux by handing them to other layers: a terminal or
 * xdg-open process, freedesktop menu entries, and a secret box keyed from a file of the user's.
 * Code pages are converted through Qt's string converters. The free functions at the end sort
 * paths by their stat mode and open regular files only, testing both the path and the opened
 * descriptor.
 */
#include "desktop_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>

#include "process.h"
#include "secret_box.h"
#include "shell_menu.h"

namespace qb {

namespace {

constexpr unsigned kUtf8 = 65001;

FileKind KindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return FileKind::Regular;
  if (S_ISDIR(mode)) return FileKind::Folder;
  if (S_ISFIFO(mode)) return FileKind::Pipe;
  if (S_ISCHR(mode) || S_ISBLK(mode)) return FileKind::Device;
  if (S_ISSOCK(mode)) return FileKind::Socket;
  return FileKind::Other;
}

}  // namespace

bool SystemDesktop::startConsole(const ConsoleStart& start, QString* error) {
  return StartConsole(start.folder, start.script, start.environment, error);
}

bool SystemDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  ProcessSpec spec;
  spec.program = QStringLiteral("xdg-open");
  spec.arguments = {pathOrUrl};
  return Processes().startDetached(spec, error);
}

bool SystemDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  return quillbox::RegisterShellMenuFreedesktop(adbPath, iconSource, error);
}

void SystemDesktop::removeApkCommands() { quillbox::RemoveShellMenuFreedesktop(); }

SecretProtection SystemDesktop::secretProtection() const { return SecretProtection::UserKey; }

bool SystemDesktop::protectSecret(const QString& owner, const QByteArray& plain, QByteArray* sealed, QString* error) {
  return SealWithUserKey(UserSecretKeyPath(owner), plain, sealed, error);
}

OpenedSecret SystemDesktop::unprotectSecret(const QString& owner, const QByteArray& sealed) {
  return OpenWithUserKey(UserSecretKeyPath(owner), sealed);
}

unsigned SystemDesktop::consoleCodePage() { return kUtf8; }

bool SystemDesktop::encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  if (codePage == kUtf8) {
    *out = text.toUtf8();
    return true;
  }
  // The converters of the ICU library know the Windows code pages by these
  // names.
  const QByteArray name = "cp" + QByteArray::number(codePage);
  QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
  QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
  // A page the converters do not know counts as one that does not fit, so BatchFileBytes goes on
  // to UTF-8.
  if (!encoder.isValid() || !decoder.isValid()) return false;
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return false;
  // A character the code page lacks may also come out as a look-alike.
  const QString back = decoder.decode(bytes);
  if (decoder.hasError() || back != text) return false;
  *out = bytes;
  return true;
}

int SystemDesktop::startFailureCode(const QString& program) {
  const QByteArray path = QFile::encodeName(program);
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return errno;
  // A folder would pass the X_OK test below when it may be searched, so it is refused here first.
  if (!S_ISREG(st.st_mode)) return EACCES;
  if (::access(path.constData(), X_OK) != 0) return errno;
  return 0;
}

// Other has two meanings: with a reason, stat failed; without one, the path is something unusual.
// Callers should pass an empty systemReason, since success leaves it untouched.
FileKind KindOfFile(const QString& path, QString* systemReason) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    *systemReason = qt_error_string(errno);
    return FileKind::Other;
  }
  return KindOfMode(st.st_mode);
}

FileKind OpenIfRegular(QFile& file, const QString& path, QString* systemReason) {
  // Looked at before the open, so a device is never opened; opened without
  // blocking and looked at again, so a path that became a pipe in between
  // does not wait for a writer either.
  const FileKind before = KindOfFile(path, systemReason);
  if (before != FileKind::Regular) return before;
  // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
  // descriptor out of started programs.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *systemReason = qt_error_string(errno);
    return FileKind::Other;
  }
  struct stat st {};
  // fstat asks about the file actually opened, so a later change of the path cannot alter the
  // answer.
  if (::fstat(fd, &st) != 0) {
    *systemReason = qt_error_string(errno);
    ::close(fd);
    return FileKind::Other;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return KindOfMode(st.st_mode);
  }
  // O_NONBLOCK was needed only for the open; the caller gets an ordinary blocking descriptor with
  // its other flags kept.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // Once this succeeds the QFile owns the descriptor and closes it; on failure it is still ours to
  // close.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    *systemReason = file.errorString();
    ::close(fd);
    return FileKind::Other;
  }
  return FileKind::Regular;
}

}  // namespace qb
