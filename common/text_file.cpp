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

QString LinkRefusal(const QString& link) {
  return QCoreApplication::translate("TextFile",
                                     "\"%1\" is a symbolic link. Nothing is written through a link: replace it "
                                     "with a file or folder of its own, or remove it.")
      .arg(QDir::toNativeSeparators(link));
}

QString LinkBelow(const QString& folder, const QString& path) {
  const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const QString relative = QDir(root).relativeFilePath(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
  if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("../")) ||
      relative == QLatin1String("..") || QDir::isAbsolutePath(relative))
    return {};
  QString at = root;
  for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    at += QLatin1Char('/') + part;
    const QFileInfo info(at);
    if (info.isSymLink()) return at;
    if (!info.exists()) return {};
  }
  return {};
}

bool CheckNoLinkBelow(const QString& folder, const QString& path, QString* error) {
  const QString link = LinkBelow(folder, path);
  if (link.isEmpty()) return true;
  if (error) *error = LinkRefusal(link);
  return false;
}

bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error, Links links) {
  // QSaveFile replaces what a link points to: a link in a project checked
  // out from elsewhere could have a build overwrite any file of the user.
  if (links == Links::Refuse && QFileInfo(path).isSymLink()) {
    if (error) *error = LinkRefusal(path);
    return false;
  }
  QSaveFile file(path);
  // Without direct-write fallback a folder that refuses new files fails
  // instead of truncating the old file in place.
  file.setDirectWriteFallback(false);
  auto fail = [&](const QString& reason) {
    if (error)
      *error = QCoreApplication::translate("TextFile", "Cannot write \"%1\": %2")
                   .arg(QDir::toNativeSeparators(path), reason);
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
    if (error)
      *error =
          QCoreApplication::translate("TextFile", "Cannot read \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
  }
  *data = file.readAll();
  return true;
}

}  // namespace qb
