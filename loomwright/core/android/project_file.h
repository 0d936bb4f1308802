#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform.h"
#include "project.h"
#include "project_rules.h"

// The project file the wizards write into each project folder
// ("<project>.lwproj"): one Project (project.h), so a project can be opened
// again in the window and built again by "Loomwright build". An XML file
// with the settings file's conventions (declaration, two blanks of
// indentation, CR LF, booleans "-1"/"0"), which users may edit by hand:
// a <LoomwrightProject version="1"> root holding one element per value, in
// the order of the element table in project_file.cpp (ProjectFileElements);
// the README's "The project file" says what each holds.
//
// The file holds no password. The project folder is the folder that holds
// the file, so a project folder can be moved or checked out elsewhere and
// still builds in place; the workspace is that folder's parent.
namespace lw {

inline constexpr int kProjectFileVersion = 1;
inline constexpr const char* kProjectFileSuffix = ".lwproj";
// Name of the copy of the picked icon picture kept beside the project file,
// and of the picked monochrome icon.
inline constexpr const char* kProjectIconFile = "launcher-icon.png";
inline constexpr const char* kProjectMonochromeFile = "launcher-monochrome.png";

// "apk" or "aab", as the project file and --package name the package kinds;
// ParsePackageKind takes either in any letter case.
QString PackageKindName(PackageKind kind);
std::optional<PackageKind> ParsePackageKind(const QString& text);

// "<project>.lwproj" inside the project folder.
QString ProjectFilePath(const QString& projectFolder, const QString& project);
QString VariantName(WizardKind kind);

// The names of every element the file may hold, in the order they are
// written, the ones a project may leave out included.
QStringList ProjectFileElements();
// The file's bytes (declaration, CR LF lines).
QByteArray ProjectFileContent(const Project& project);
// Replaces `path` atomically.
bool WriteProjectFile(const QString& path, const Project& project, QString* error);

struct ProjectFileRead {
  std::optional<Project> project;  // set only when the file is sound
  QStringList problems;            // every problem found, each a message
  QString workspace;               // the parent of the file's folder
  QString iconPath;                // the icon as a full path (empty: placeholder)
  QString keystorePath;            // the keystore as a full path (empty: none given)
  QImage icon;                     // its picture, checked (null: placeholder)
  QImage monochromeIcon;           // the monochrome icon's picture, checked (null: from the icon)
};

// Reads and checks a project file: a file that cannot be read, is no
// project file, comes from a newer Loomwright, lacks a field or holds one twice, holds a value
// of the wrong type or one the window would refuse, or does not sit in the
// folder named like its project gives problems and no project. `package`,
// when given, is what this build makes instead of the file's Package (the
// command line's --package): the file's own is then not held against it.
ProjectFileRead ReadProjectFile(const QString& path, std::optional<PackageKind> package = std::nullopt);

// `path` as a full path, a relative one taken from `folder`; an empty path
// stays empty.
QString AbsolutePathFrom(const QString& folder, const QString& path);

// The <Keystore> to write for the store `storeFile` (a full path) into the
// project file of `projectFolder` that held `written`: a relative path that
// still names the store stays as it is; a store inside the project folder
// or beside it (in its parent's tree one level up) is written relative to
// it, as the icon is; any other by its full path.
QString ProjectKeystorePath(const QString& projectFolder, const QString& storeFile, const QString& written);
// The <Keystore> text of the project file at `path`; empty when it has none
// or cannot be read.
QString WrittenKeystorePath(const QString& path);

// The launcher icon set of a picture: 192, 144, 96, 72, 48 and 36 pixels square.
const QList<int>& LauncherSizes();
QList<QImage> MakeLauncherIcons(const QImage& picture);
// Reads a version code from text: a whole number from 1 to kMaxVersionCode.
std::optional<int> ParseVersionCode(const QString& text);

}  // namespace lw
