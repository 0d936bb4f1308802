#include "project_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lw {
namespace {

bool removeLink(const QString& path) {
  // QFile::remove unlinks the link itself, never its target.
  return QFile::remove(path);
}

bool emptyRealFolder(const QString& folder) {
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    if (entry.isSymLink()) {
      if (!removeLink(path)) return false;
    } else if (entry.isDir()) {
      if (!emptyRealFolder(path) || !QDir().rmdir(path)) return false;
    } else if (!QFile::remove(path)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool EmptyFolder(const QString& folder) {
  const QFileInfo info(folder);
  if (info.isSymLink()) return removeLink(folder);
  if (!info.isDir()) return true;
  return emptyRealFolder(folder);
}

void EmptyBuildFolders(const QString& projectFolder) {
  EmptyFolder(QDir(projectFolder).filePath(QStringLiteral("src")));
  EmptyFolder(QDir(projectFolder).filePath(QStringLiteral("libs")));
}

}  // namespace lw
