#pragma once

#include <QList>
#include <QString>

#include "platform.h"
#include "project.h"

// The rules of a project's values: its name and package as Java and file
// system names, its target and version, and the paths they make ({P}, {K}).
namespace lw {

// Highest version code Android takes.
inline constexpr int kMaxVersionCode = 2100000000;

// {P}: the workspace folder and the project name joined with the flavour's
// separator.
QString ProjectFolder(qb::Flavour flavour, const QString& workspace, const QString& project);
// {K}: the package with every dot turned into the flavour's separator.
QString PackagePath(qb::Flavour flavour, const QString& packageId);

// Lowest target API level each wizard accepts.
int MinimumApiLevel(WizardKind kind);
// The two target messages (step "not specified" and step "less than").
QString TargetMissingMessage(WizardKind kind);
QString TargetTooLowMessage(WizardKind kind);

// The API level of the project's target (qb::PlatformLevel of its platform
// name); 0 when it names none.
int TargetLevel(const Project& project);
// The SDK platform folder a project builds against: android-<level>, with
// the "-ext<N>" of an extension platform's target.
QString TargetPlatformName(const Project& project);
// The address the app opens (ContentURL): a local page below
// file:///android_asset/, an online address with "http://" when it names
// no scheme.
QString ContentAddress(const Project& project);

// Java identifier rules for the project (class) name and the package.
bool IsJavaIdentifier(const QString& text);
bool IsJavaPackageName(const QString& text);
// Whether the text may be used; false with the message that refuses it.
bool CheckProjectName(const QString& project, QString* error);
bool CheckPackageName(const QString& packageId, QString* error);

// The longest name a file system takes for one file or folder (NAME_MAX of
// Linux; NTFS and APFS take as many letters), in bytes of UTF-8, and the
// longest path Linux takes (PATH_MAX).
inline constexpr int kFileNameMax = 255;
inline constexpr int kPathMax = 4096;
// What the build adds to the project's name in the names of its files, at
// most: "<project>$PageClient.class" (a class of the activity),
// "<project>-release-unaligned.apk" (Ant), "<project>.lwproj".
inline constexpr int kProjectNameRoom = 32;

// Whether the names a project's files and folders get from `project` fit
// the file system: the project folder, the activity's source and classes,
// the packages. False with the message that names the limit.
bool CheckProjectNameLength(const QString& project, QString* error);
// Whether every part of the package fits as a folder of the sources and
// classes, and the deepest file the build writes, the activity's class
// file below {P}/bin/classes/{K}, fits the path limit. False with the message
// naming the part, or the path's length.
bool CheckPackageFolders(const Project& project, const QString& workspace, QString* error);

// Whether a version name can be used (the window's filter: digits and dots,
// not empty); false with the reason in `error` when it cannot.
bool CheckVersionName(const QString& versionName, QString* error);

// The rules of a project's fields wherever they come from (the wizard's
// pages, a project file, the build command), the one list the build's check
// runs (BuildRequestProblems): the project's name is a Java class name that
// meets no name the activity uses (CheckProjectNameClash), the
// package is reverse DNS style and a Java package, both fit the file system
// as the names of files and folders (CheckProjectNameLength,
// CheckPackageFolders), the target is not below
// the lowest of the project's kind, the workspace and the application name
// are not blank, the version code is from 1 to 2100000000 and the version
// name digits and dots. Every problem, in that order, each with the field
// it is about.
enum class ProjectField { Project, PackageId, Target, Workspace, AppName, VersionCode, VersionName };
struct ProjectFieldProblem {
  ProjectField field = ProjectField::Project;
  QString message;
};
QList<ProjectFieldProblem> ProjectFieldProblems(const Project& project, const QString& workspace);

}  // namespace lw
