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

namespace {
// A long name shown by its start and its length.
QString shortened(const QString& name) {
  return name.size() <= 40 ? name : name.left(40) + QStringLiteral("\u2026");
}
}  // namespace

bool CheckProjectNameLength(const QString& project, QString* error) {
  const qsizetype bytes = project.toUtf8().size();
  if (bytes + kProjectNameRoom <= kFileNameMax) return true;
  return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                     "The project name \"%1\" is %2 letters long: it names the "
                                                     "project folder and files such as its class files, which a file "
                                                     "system takes only up to %3 letters. Keep it to %4 letters.")
                             .arg(shortened(project))
                             .arg(bytes)
                             .arg(kFileNameMax)
                             .arg(kFileNameMax - kProjectNameRoom));
}

bool CheckPackageFolders(const ProjectFields& fields, QString* error) {
  for (const QString& part : fields.packageId.split(QLatin1Char('.'))) {
    if (part.toUtf8().size() <= kFileNameMax) continue;
    return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                       "The part \"%1\" of the package name is %2 letters long: "
                                                       "each part becomes a folder of the app's sources, which a file "
                                                       "system takes only up to %3 letters.")
                               .arg(shortened(part))
                               .arg(part.toUtf8().size())
                               .arg(kFileNameMax));
  }
  const QString deepest = fields.workspace + QStringLiteral("/") + fields.project + QStringLiteral("/bin/classes/") +
                          PackagePath(qb::Flavour::Linux, fields.packageId) + QStringLiteral("/") + fields.project +
                          QString(kProjectNameRoom, QLatin1Char('x'));
  if (deepest.toUtf8().size() < kPathMax) return true;
  return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                     "The package name \"%1\" is %2 letters long: the folders of its "
                                                     "parts make paths in the project folder longer than the %3 "
                                                     "letters a file system takes.")
                             .arg(shortened(fields.packageId))
                             .arg(fields.packageId.toUtf8().size())
                             .arg(kPathMax - 1));
}

}  // namespace lw
