/*
 * Both functions ask the platform layer what kind of thing a path is and accept only
 * FileKind::Regular; one merely checks, the other leaves the QFile open for the caller.
 */
#include "regular_file.h"

#include <QCoreApplication>

#include "check.h"
#include "desktop_platform.h"

namespace qb {

namespace {

QString KindReason(FileKind kind) {
  switch (kind) {
    case FileKind::Folder: return QCoreApplication::translate("RegularFile", "it is a folder, not a file");
    case FileKind::Pipe: return QCoreApplication::translate("RegularFile", "it is a named pipe (FIFO), not a file");
    case FileKind::Device: return QCoreApplication::translate("RegularFile", "it is a device, not a file");
    case FileKind::Socket: return QCoreApplication::translate("RegularFile", "it is a socket, not a file");
    // Both callers return before asking about Regular, so in practice this is the wording for
    // Other.
    case FileKind::Regular:
    case FileKind::Other: break;
  }
  return QCoreApplication::translate("RegularFile", "it is not a regular file");
}

}  // namespace

bool CheckRegularFile(const QString& path, QString* reason) {
  QString systemReason;
  const FileKind kind = KindOfFile(path, &systemReason);
  if (kind == FileKind::Regular) return true;
  // A reason given by the system takes precedence; the wording by kind serves only when there is
  // none.
  return Fail(reason, systemReason.isEmpty() ? KindReason(kind) : systemReason);
}

bool OpenRegularFile(QFile& file, const QString& path, QString* reason) {
  QString systemReason;
  const FileKind kind = OpenIfRegular(file, path, &systemReason);
  if (kind == FileKind::Regular) return true;
  return Fail(reason, systemReason.isEmpty() ? KindReason(kind) : systemReason);
}

}  // namespace qb
