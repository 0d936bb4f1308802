/*
 * Carries out the desktop's requests on Windows, mostly by converting Qt types to standard
 * strings, calling the win layer and converting the result back. Failures there come back as wide
 * text and reach `error` only if the caller passed one. Secrets cross that layer as base64 but
 * leave here as raw bytes, so protectSecret and unprotectSecret must change together. The file
 * functions rely on QFileInfo and QFile instead.
 */
#include "desktop_platform.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "process.h"
#include "win/win_platform.h"

namespace qb {

bool SystemDesktop::startConsole(const ConsoleStart& start, QString* error) {
  win::EnvironmentAdditions additions;
  for (auto it = start.environment.constBegin(); it != start.environment.constEnd(); ++it)
    additions.emplace_back(it.key().toStdWString(), it.value().toStdWString());
  std::wstring why;
  if (win::StartCmdConsole(start.windowsParameters.toStdWString(), start.folder.toStdWString(), additions, &why))
    return true;
  if (error) *error = QString::fromStdWString(why);
  return false;
}

bool SystemDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  ProcessSpec spec;
  spec.program = QStringLiteral("explorer.exe");
  spec.arguments = {pathOrUrl};
  return Processes().startDetached(spec, error);
}

bool SystemDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  std::wstring why;
  if (win::RegisterShellMenu(adbPath.toStdWString(), iconSource.toStdWString(), &why)) return true;
  if (error) *error = QString::fromStdWString(why);
  return false;
}

void SystemDesktop::removeApkCommands() { win::RemoveShellMenu(); }

SecretProtection SystemDesktop::secretProtection() const { return SecretProtection::WindowsDataProtection; }

// The system's per-user protection has no key of ours: `owner` is not used.
bool SystemDesktop::protectSecret(const QString&, const QByteArray& plain, QByteArray* sealed, QString* error) {
  std::string base64;
  std::wstring why;
  // `sealed` is set only after success, so a failure leaves the caller's bytes as they were.
  if (!win::ProtectForUser(plain.toStdString(), &base64, &why)) {
    if (error) *error = QString::fromStdWString(why);
    return false;
  }
  *sealed = QByteArray::fromBase64(QByteArray::fromStdString(base64));
  return true;
}

OpenedSecret SystemDesktop::unprotectSecret(const QString&, const QByteArray& sealed) {
  OpenedSecret opened;
  bool wasProtected = false;
  std::wstring lockedError;
  // The layer takes the stored form, base64, so the raw blob is encoded again first.
  const std::string plain =
      win::ReadStoredPassword(win::Base64Encode(sealed.toStdString()), &wasProtected, &lockedError);
  // An empty lockedError is the sign of success, so an empty `plain` still counts as opened; on
  // failure ok keeps its default, false.
  if (!lockedError.empty()) {
    opened.error = QString::fromStdWString(lockedError);
    return opened;
  }
  opened.ok = true;
  opened.plain = QByteArray::fromStdString(plain);
  return opened;
}

unsigned SystemDesktop::consoleCodePage() { return win::OemCodePage(); }

bool SystemDesktop::encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  // Qt encodes UTF-8 itself; the win layer is asked only about other pages.
  if (codePage == 65001) {
    *out = text.toUtf8();
    return true;
  }
  std::string bytes;
  if (!win::EncodeInCodePage(codePage, text.toStdWString(), &bytes)) return false;
  *out = QByteArray::fromStdString(bytes);
  return true;
}

int SystemDesktop::startFailureCode(const QString& program) {
  return int(win::ProgramStartFailure(program.toStdWString()));
}

// Windows keeps no pipes or devices among the files of a folder: anything
// that is neither a file nor a folder is refused as Other.
FileKind KindOfFile(const QString& path, QString* systemReason) {
  const QFileInfo info(path);
  // Tested first because a missing path is neither a folder nor a file, and would otherwise come
  // back as Other without a reason.
  if (!info.exists()) {
    *systemReason = QCoreApplication::translate("RegularFile", "No such file or directory");
    return FileKind::Other;
  }
  if (info.isDir()) return FileKind::Folder;
  return info.isFile() ? FileKind::Regular : FileKind::Other;
}

FileKind OpenIfRegular(QFile& file, const QString& path, QString* systemReason) {
  const FileKind kind = KindOfFile(path, systemReason);
  if (kind != FileKind::Regular) return kind;
  // Reached only for a regular file; `file` must not be open yet, as its name is replaced here.
  file.setFileName(path);
  if (file.open(QIODevice::ReadOnly)) return FileKind::Regular;
  *systemReason = file.errorString();
  return FileKind::Other;
}

}  // namespace qb
