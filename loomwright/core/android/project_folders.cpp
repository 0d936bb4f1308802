#include "project_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "check.h"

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

bool EmptyFolder(const QString& folder, QString* error) {
  if (EmptyFolder(folder)) return true;
  if (error)
    *error = QCoreApplication::translate("ProjectFolders", "Can't empty the folder \"%1\" of the earlier build.")
                 .arg(QDir::toNativeSeparators(folder));
  return false;
}

bool CheckProjectFolder(const QString& workspace, const QString& project, QString* error) {
  bool nameOk = !project.isEmpty() && project != QLatin1String(".") && project != QLatin1String("..") &&
                !project.front().isSpace() && !project.back().isSpace();
  for (const QChar c : project)
    if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
        c == QLatin1Char(':'))
      nameOk = false;
  const QFileInfo folder(workspace);
  const bool workspaceOk = !workspace.trimmed().isEmpty() && folder.isAbsolute() && folder.isDir();
  if (nameOk && workspaceOk) return true;
  return qb::Fail(error, QCoreApplication::translate(
                             "ProjectFolders",
                             "The project folder \"%1\" is not a folder of its own inside the output folder \"%2\".\r"
                             "Nothing was emptied or built: check the project name and the output path.")
                             .arg(QDir::toNativeSeparators(workspace + QLatin1Char('/') + project),
                                  QDir::toNativeSeparators(workspace)));
}

}  // namespace lw
