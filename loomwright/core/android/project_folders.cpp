/*
 * Empties folders that a build fills again, and finds what would make a build write or pack
 * outside its project. Emptying cannot be undone, so CheckProjectFolder should have accepted the
 * workspace and name before a folder made from them is emptied. ProjectLinkProblems changes
 * nothing and gathers all its messages instead of stopping at the first. No state is kept between
 * calls; each looks at the disk as it is at that moment.
 */
#include "project_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "check.h"
#include "text_file.h"

namespace lw {
namespace {

bool removeLink(const QString& path) {
  // QFile::remove unlinks the link itself, never its target.
  return QFile::remove(path);
}

// Works depth first, because rmdir removes only an empty folder. What was deleted before a failure
// stays deleted. The caller must have ruled out that `folder` is itself a link, as this does not
// test it.
bool emptyRealFolder(const QString& folder) {
  const QDir dir(folder);
  // Hidden and system entries are asked for because one left behind would make rmdir fail; System
  // also brings in links that lead nowhere. Without NoDotAndDotDot the recursion would climb into
  // the parent.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    // Must come before isDir, which follows links: a link to a folder answers true to both, and
    // the recursion would then empty its target.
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
  // Asked first for the same reason, and because a link that leads nowhere would otherwise pass as
  // a missing folder and stay.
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

QStringList ProjectLinkProblems(const QString& projectFolder, const QStringList& written) {
  const QDir project(projectFolder);
  QStringList problems;
  // What the build (and the SDK's project tool) writes at the top.
  static const char* const kWritten[] = {
      "AndroidManifest.xml", ".loomwright.files", "ant.properties",       "build.xml", "local.properties",
      "project.properties",  "custom_rules.xml",  "proguard-project.txt", "build.bat", "build.sh"};
  static const char* const kFilled[] = {"res", "gen"};
  for (const char* name : kWritten)
    if (QFileInfo(project.filePath(QLatin1String(name))).isSymLink())
      problems << qb::LinkRefusal(project.filePath(QLatin1String(name)));
  // Returns the links at any depth below a folder, none when it is missing. Sorted because the
  // iterator promises no order, so the messages come out the same each time.
  const auto entries = [](const QString& folder) {
    QStringList links;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);  // (links to folders are not entered)
    while (it.hasNext()) {
      it.next();
      if (it.fileInfo().isSymLink()) links << it.filePath();
    }
    links.sort();
    return links;
  };
  for (const QString& file : written)
    if (const QString link = qb::LinkBelow(projectFolder, project.filePath(file)); !link.isEmpty())
      problems << qb::LinkRefusal(link);
  for (const char* name : kFilled) {
    const QString folder = project.filePath(QLatin1String(name));
    // A linked folder gets one message and is not walked, since the iterator would list what its
    // target holds.
    if (QFileInfo(folder).isSymLink()) {
      problems << qb::LinkRefusal(folder);
      continue;
    }
    for (const QString& link : entries(folder)) problems << qb::LinkRefusal(link);
  }
  // The packager reads assets/ through links: what lies outside the
  // project stays out of the package.
  const QString root = QFileInfo(projectFolder).canonicalFilePath();
  const QString assets = project.filePath(QStringLiteral("assets"));
  QStringList links = entries(assets);
  // When assets is itself a link, it alone is judged, in place of the entries found through it.
  if (QFileInfo(assets).isSymLink()) links = {assets};
  for (const QString& link : links) {
    const QString target = QFileInfo(link).canonicalFilePath();  // empty when it leads nowhere
    // Both paths are canonical, so a project reached through a link still compares correctly. The
    // added slash keeps neighbours apart: with root /w/app, /w/app/x is inside but /w/app2/x is
    // not. A link that leads nowhere has nothing to pack.
    if (target.isEmpty() || target == root || target.startsWith(root + QLatin1Char('/'))) continue;
    problems << QCoreApplication::translate("ProjectFolders",
                                            "\"%1\" is a symbolic link to %2, outside the project: what it "
                                            "holds would go into the package. Copy what the app needs into the "
                                            "project, or remove the link.")
                    .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target));
  }
  return problems;
}

bool CheckProjectFolder(const QString& workspace, const QString& project, QString* error) {
  // The empty test stands first so that front() and back() are not called on an empty string.
  bool nameOk = !project.isEmpty() && project != QLatin1String(".") && project != QLatin1String("..") &&
                !project.front().isSpace() && !project.back().isSpace();
  for (const QChar c : project)
    if (c.unicode() < 32 || c.unicode() == 127 || c == QLatin1Char('/') || c == QLatin1Char('\\') ||
        c == QLatin1Char(':'))
      nameOk = false;
  const QFileInfo folder(workspace);
  // A relative output path would depend on the current directory, so only an absolute path to an
  // existing folder passes.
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
