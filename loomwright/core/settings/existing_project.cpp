#include "existing_project.h"

#include <QDir>
#include <QFileInfo>

#include "project_file.h"

namespace lw {

namespace {

constexpr QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// Nothing in it but, at most, an empty assets folder.
bool HoldsNothing(const QString& folder) {
  const QFileInfoList entries = QDir(folder).entryInfoList(kEverything);
  if (entries.isEmpty()) return true;
  if (entries.size() > 1) return false;
  const QFileInfo& only = entries.first();
  return only.fileName() == QLatin1String("assets") && only.isDir() && !only.isSymLink() &&
         QDir(only.filePath()).entryList(kEverything).isEmpty();
}

}  // namespace

bool FolderHoldsAnotherProject(const QString& projectFolder, const QString& project, WizardKind kind,
                               const QString& packageId) {
  const QFileInfo folder(projectFolder);
  if (!folder.exists()) return false;
  if (folder.isDir() && !folder.isSymLink() && HoldsNothing(projectFolder)) return false;
  const QString file = ProjectFilePath(projectFolder, project);
  if (!QFileInfo(file).isFile()) return true;
  const ProjectFileRead read = ReadProjectFile(file);
  return !read.project || read.project->kind != kind || read.project->packageId != packageId;
}

}  // namespace lw
