/*
 * Tracks which files in a project's source and library folders came from a build, so that a later
 * build can clear those and leave the rest. ClearEarlierBuildFiles deletes what the record lists
 * and then takes a snapshot of the folders. RecordBuildFiles takes a second snapshot after the
 * build has written its files, and the difference becomes the next record. The clearing therefore
 * has to come before the build writes, and its result has to be kept until the recording.
 */
#include "build_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text_file.h"
#include "text_rules.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("BuildFiles", text); }

const QStringList& buildFolders() {
  static const QStringList folders{QStringLiteral("src"), QStringLiteral("libs")};
  return folders;
}

// True when no folder on the way from {P} to `relative` is a symbolic link,
// so the path names a file below {P} itself.
bool insideProject(const QString& projectFolder, const QString& relative) {
  // The last part, the file's own name, is not checked: for src/com/A.java the loop looks at src
  // and src/com only. A link in that last place is handled by the caller.
  const QStringList parts = relative.split(QLatin1Char('/'));
  QString path = projectFolder;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    path += QLatin1Char('/') + parts.at(i);
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir()) return false;
  }
  return true;
}

// Climbs from the file towards the top folder. After src/com/app/A.java it tries src/com/app, then
// src/com, and ends at src. rmdir refuses a folder that still holds something, which ends the
// climb.
void removeEmptyFolders(const QString& projectFolder, QString relative) {
  for (;;) {
    const int slash = relative.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return;
    relative.truncate(slash);
    if (!relative.contains(QLatin1Char('/'))) return;  // src and libs themselves stay
    if (!QDir().rmdir(projectFolder + QLatin1Char('/') + relative)) return;
  }
}

}  // namespace

QString BuildRecordPath(const QString& projectFolder) {
  return QDir(projectFolder).filePath(QStringLiteral(".loomwright.files"));
}

QString BuildLockPath(const QString& projectFolder) {
  return QDir(projectFolder).filePath(QStringLiteral(".loomwright.lock"));
}

QStringList RecordedBuildFiles(const QStringList& recordLines) {
  QStringList files;
  for (const QString& line : recordLines) {
    const QStringList parts = line.split(QLatin1Char('/'));
    // An absolute path such as /src/A.java splits into an empty first part, so it fails here.
    if (parts.size() < 2 || !buildFolders().contains(parts.first())) continue;
    const bool clean = std::none_of(parts.begin(), parts.end(), [](const QString& part) {
      return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") ||
             part.contains(QLatin1Char('\\'));
    });
    if (clean) files << line;
  }
  return files;
}

QSet<QString> SourceAndLibraryFiles(const QString& projectFolder) {
  QSet<QString> files;
  const QDir project(projectFolder);
  for (const QString& folder : buildFolders()) {
    const QString path = project.filePath(folder);
    if (QFileInfo(path).isSymLink()) continue;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files.insert(project.relativeFilePath(it.next()));
  }
  return files;
}

EarlierBuildFiles ClearEarlierBuildFiles(const QString& projectFolder) {
  EarlierBuildFiles earlier;
  QByteArray record;
  // Without a readable record nothing is removed, and every file found below counts as one that
  // was there before.
  if (QFileInfo(BuildRecordPath(projectFolder)).isFile() && qb::ReadFile(BuildRecordPath(projectFolder), &record)) {
    for (const QString& relative : RecordedBuildFiles(SplitRecord(record))) {
      if (!insideProject(projectFolder, relative)) continue;
      const QString path = projectFolder + QLatin1Char('/') + relative;
      const QFileInfo info(path);
      // exists() follows a link, so a link whose target is gone needs the second test to be
      // removed as well.
      if (!info.exists() && !info.isSymLink()) continue;
      // A real folder now standing under a recorded file name is left alone.
      if (info.isDir() && !info.isSymLink()) continue;
      // QFile::remove unlinks a symbolic link itself, never its target.
      if (QFile::remove(path))
        removeEmptyFolders(projectFolder, relative);
      else
        earlier.notRemoved.insert(relative);
    }
  }
  // Taken after the removals, so files that could not be removed are in both sets; KeptUserFiles
  // has to leave them out by notRemoved.
  earlier.before = SourceAndLibraryFiles(projectFolder);
  return earlier;
}

QStringList SplitRecord(const QByteArray& record) {
  QStringList lines;
  for (const QByteArray& line : record.split('\n')) {
    const QString text = QString::fromUtf8(line.endsWith('\r') ? line.chopped(1) : line);
    if (!text.isEmpty()) lines << text;
  }
  return lines;
}

QStringList KeptUserFiles(const EarlierBuildFiles& earlier, const QStringList& written) {
  QStringList kept;
  for (const QString& file : earlier.before)
    if (!earlier.notRemoved.contains(file) && !written.contains(file)) kept << file;
  // A QSet has no fixed order; sorting gives the same list for the same files.
  kept.sort();
  return kept;
}

bool RecordBuildFiles(const QString& projectFolder, const EarlierBuildFiles& earlier, const QStringList& written,
                      QString* error) {
  const QSet<QString> now = SourceAndLibraryFiles(projectFolder);
  // Starting from the files that could not be removed keeps them in the record, so the next build
  // tries them again.
  QSet<QString> ours = earlier.notRemoved;
  // With A.java there before and B.java new, only B.java is recorded, unless `written` names
  // A.java too. A `written` file that is not on disk is not recorded.
  for (const QString& file : now)
    if (!earlier.before.contains(file) || written.contains(file)) ours.insert(file);
  QStringList lines(ours.begin(), ours.end());
  lines.sort();
  return qb::WriteLines(BuildRecordPath(projectFolder), lines, error);
}

bool ReplaceFileWith(const QString& source, const QString& target, QString* error) {
  std::error_code code;
  // The overload with an error code reports failure without throwing, and the rename replaces an
  // existing target file.
  std::filesystem::rename(std::filesystem::path(source.toStdU16String()),
                          std::filesystem::path(target.toStdU16String()), code);
  if (!code) return true;
  // Another file system: the package is copied whole, then replaces the old one.
  QByteArray bytes;
  if (!qb::ReadFile(source, &bytes, error) || !qb::WriteFileAtomic(target, bytes, error)) return false;
  // The target is already in place, so a source that can't be removed does not make the call fail.
  QFile::remove(source);
  return true;
}

QString EarlierPackageNote(const QString& package) {
  const QFileInfo info(package);
  if (!info.isFile()) return QString();
  return tr("The package in APK-Final is the earlier one, of %1: %2")
      .arg(info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), qb::PrintablePath(package));
}

}  // namespace lw
