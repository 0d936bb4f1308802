#include "text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "regular_file.h"

namespace qb {

QByteArray JoinLines(const QStringList& lines, TextEncoding encoding) {
  QByteArray out;
  for (const QString& line : lines) {
    out += encoding == TextEncoding::Latin1 ? line.toLatin1() : line.toUtf8();
    out += "\r\n";
  }
  return out;
}

bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error) {
  QSaveFile file(path);
  // Without direct-write fallback a folder that refuses new files fails
  // instead of truncating the old file in place.
  file.setDirectWriteFallback(false);
  auto fail = [&](const QString& reason) {
    if (error) *error = QCoreApplication::translate("TextFile", "Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    file.cancelWriting();
    return false;
  };
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  if (file.write(data) != data.size()) return fail(file.errorString());
  // commit() does not notice a failed final flush (a full disk): flushed
  // here, so a cut-off file never replaces the old one.
  if (!file.flush()) return fail(file.errorString());
  if (!file.commit()) return fail(file.errorString());
  return true;
}

bool WritePrivateFileAtomic(const QString& path, const QByteArray& data, QString* error) {
  constexpr QFileDevice::Permissions kOwner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  // QSaveFile makes its copy readable by the user alone when the file is
  // there, then gives it the file's mode: so the file is there, mode 600,
  // before anything is written. (QSaveFile writes a link's target.)
  const QFileInfo info(path);
  const QString file = info.isSymLink() ? info.symLinkTarget() : path;
  bool made = false;
  if (!QFileInfo::exists(file)) {
    QFile placeholder(file);
    made = placeholder.open(QIODevice::WriteOnly | QIODevice::NewOnly);
  }
  QFile::setPermissions(file, kOwner);
  if (!WriteFileAtomic(path, data, error)) {
    if (made) QFile::remove(file);
    return false;
  }
  return true;
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error, TextEncoding encoding) {
  return WriteFileAtomic(path, JoinLines(lines, encoding), error);
}

bool ReadFile(const QString& path, QByteArray* data, QString* error) {
  QFile file;
  QString reason;
  if (!OpenRegularFile(file, path, &reason)) {
    if (error) *error = QCoreApplication::translate("TextFile", "Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
  }
  *data = file.readAll();
  return true;
}

}  // namespace qb
