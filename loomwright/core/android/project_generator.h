#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform.h"

// The Android / Kindle Fire web-view project that the two wizards generate:
// the project checks, the line edits made on the templates, and the files
// written into the project folder.
namespace lw {

enum class WizardKind { Android, Kindle };

// Where the app's local pages come from: file:///android_asset/ as the
// first apps had it, or an https origin served by the app itself
// (LocalContent, targets 21 and up; app_behaviour.h).
enum class ContentOrigin { File, Https };
// Where a link to another site opens: in the app's view, or in the browser.
enum class ExternalLinks { Inside, Browser };
// The screen orientation the app keeps.
enum class AppOrientation { Any, Portrait, Landscape };

// The wizard's project values, as read from its fields.
struct ProjectFields {
  QString workspace;    // APKPath
  QString project;      // APKProject: activity, Java class and APK name
  QString appName;      // APKName
  QString packageId;    // APKID
  int apiLevel = 0;     // APILevel
  QString target;       // APIBox, as chosen (an extension platform's name names its folder)
  int versionCode = 1;  // VCode
  QString versionName = QStringLiteral("1.0");  // VName
  bool fullScreen = false;  // AppFull
  bool hideMenu = false;    // OMenu
  bool noCache = true;      // NoCache
  QString contentUrl;       // ContentURL
  // What the app does on a phone (app_behaviour.h); the defaults are what
  // the projects of earlier versions built.
  ContentOrigin contentOrigin = ContentOrigin::File;
  ExternalLinks externalLinks = ExternalLinks::Inside;
  bool game = false;
  AppOrientation orientation = AppOrientation::Any;
};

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

// The SDK platform folder a project builds against: android-<apiLevel>, with
// the "-ext<N>" of an extension platform's target.
QString TargetPlatformName(const ProjectFields& fields);

// Java identifier rules for the project (class) name and the package.
bool IsJavaIdentifier(const QString& text);
bool IsJavaPackageName(const QString& text);
// Whether the text may be used; false with the message that refuses it.
bool CheckProjectName(const QString& project, QString* error);
bool CheckPackageName(const QString& packageId, QString* error);

// The rules of a project's fields wherever they come from (the wizard's
// pages, a project file, the build command), the one list the build's check
// runs (BuildRequestProblems): the project's name is a Java class name that
// meets no name the activity uses (CheckProjectNameClash), the
// package is reverse DNS style and a Java package, both fit the file system
// as the names of files and folders (project_folders.h), the target is not below
// the lowest of the wizard `kind`, the workspace and the application name
// are not blank, the version code is from 1 to 2100000000 and the version
// name digits and dots. Every problem, in that order, each with the field
// it is about.
enum class ProjectField { Project, PackageId, Target, Workspace, AppName, VersionCode, VersionName };
struct ProjectFieldProblem {
  ProjectField field = ProjectField::Project;
  QString message;
};
QList<ProjectFieldProblem> ProjectFieldProblems(const ProjectFields& fields, WizardKind kind);

// Escapes a text for an Android string resource: XML markup characters as
// entities, the resource compiler's quote and escape characters with a
// backslash, so the resource shows the text as typed.
QString AndroidResourceText(const QString& text);
// Escapes a text for an XML attribute value in double quotes.
QString XmlAttributeText(const QString& text);

// Splits file content into lines (a line ends at CR LF, LF or CR).
QStringList SplitLines(const QByteArray& content);

// Replaces line `number` (from 1), keeping the line count. False (and an
// error naming `what`) when the text has fewer lines.
bool ReplaceLine(QStringList* lines, int number, const QString& text, const QString& what, QString* error);

// The edits of the activity source, manifest and strings; false when a
// template has too few lines (error names `what`).
bool EditActivityLines(WizardKind kind, const ProjectFields& fields, QStringList* lines, const QString& what,
                       QString* error);
bool EditManifestLines(const ProjectFields& fields, QStringList* lines, const QString& what, QString* error);
// Manifest line 12, the theme attribute that closes the application start
// tag, with the application's other attributes of the target (clear text
// for an http:// address from 28, the game category from 26): the one
// place that writes it.
QString ApplicationThemeLine(const ProjectFields& fields);
// Manifest line 13, the activity start tag with its name and the
// attributes of the target (exported from 31, the orientation, the
// keyboard's resize mode).
QString ActivityStartLine(const ProjectFields& fields);
// Takes out of the manifest what the target platform does not know, so the
// resource compiler of that platform accepts it: android:hardwareAccelerated
// below API 11, and the configChanges values a level lacks
// (ConfigChangeLevel: screenSize and smallestScreenSize below API 13). Lines stay where they are (a line left
// without text stays, empty). Part of EditManifestLines.
void FitManifestToApiLevel(int apiLevel, QStringList* lines);
bool EditStringsLines(const ProjectFields& fields, QStringList* lines, const QString& what, QString* error);

// Archive entry of the activity source for the wizard.
QString ActivityTemplateEntry(WizardKind kind);
// The 18 navigation pictures: pairs of archive entry and path under {P}.
QList<QPair<QString, QString>> NavigationPictures();
// Every archive entry GenerateProjectFiles reads for the wizard, so a build
// can check the archive before it touches the project.
QStringList RequiredTemplateEntries(WizardKind kind);
// Launcher icon sizes and their density folders, layer by layer (192 to 36).
QList<QPair<int, QString>> LauncherDensities();

// Writes the archive entry `entry` to `target` (replacing it). An entry that
// is not there writes nothing and is no error. False with `error` when the
// target cannot be written.
using ExtractEntryFn = std::function<bool(const QString& entry, const QString& target, QString* error)>;

struct GeneratorInput {
  WizardKind kind = WizardKind::Android;
  ProjectFields fields;
  QString projectFolder;        // {P} on this machine
  QList<QImage> launcherIcons;  // 192, 144, 96, 72, 48, 36
  QString webViewFolder;        // Kindle: folder of the two Amazon WebView jars
  QImage iconPicture;           // the icons' picture (null: the largest launcher icon)
  QString iconBackground;       // "#rrggbb" of the adaptive icon; empty: the picture's edge colour
  QImage monochromePicture;     // the user's monochrome icon (null: made from the picture)
};

// Generates the project's own files into input.projectFolder. Stops at the
// first failure with an error message; files written before it stay.
bool GenerateProjectFiles(const GeneratorInput& input, const ExtractEntryFn& extract, QString* error);

}  // namespace lw
