#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "platform.h"
#include "process.h"
#include "project_generator.h"

// The Ant side of a wrapper build: the content address, ant.properties,
// the build script, the SDK's create-project command and the console.
namespace lw {

// Environment variables by which the console hands the two passwords to the
// build script (never written to a file).
extern const char* const kStorePasswordVariable;
extern const char* const kKeyPasswordVariable;

// Every backslash doubled.
QString EscapeBackslashes(const QString& text);

// The lines of {P}/ant.properties, each value in the properties file
// syntax (so a backslash, a line break or a letter outside ASCII reaches Ant
// as typed). The passwords are not among them: the
// build script passes them to Ant (see SigningEnvironment), so a script run
// by hand makes Ant ask for them.
QStringList AntPropertiesLines(WizardKind kind, qb::Flavour flavour, const QString& project,
                               const QString& storeFile, const QString& keyAlias);

// What the console gets in its environment: each password that is not
// empty after trimming, untrimmed.
QMap<QString, QString> SigningEnvironment(const QString& storePassword, const QString& keyPassword);

// The folder of Ant's launcher: the text before its last '\' or '/'; a root
// ("C:\", "/") keeps its separator.
QString AntFolder(const QString& antPath);

// "build.bat" or "build.sh".
QString BuildScriptName(qb::Flavour flavour);

// The build script: JAVA_HOME, Ant's folder on the path, the passwords from
// the environment when set, "ant clean release". Windows lines are quoted
// for cmd, Linux lines for POSIX sh.
QStringList BuildScriptLines(qb::Flavour flavour, const QString& jdkFolder, const QString& antPath);

// The bytes of the build script file: CR LF line ends for cmd, LF for sh
// (a CR would end up inside every word the shell reads).
QByteArray ScriptFileContent(qb::Flavour flavour, const QStringList& lines);

// Writes {P}/ant.properties and the build script (executable on Linux).
struct AntFilesInput {
  WizardKind kind = WizardKind::Android;
  qb::Flavour flavour = qb::HostFlavour();
  QString projectFolder;  // {P} on this machine
  QString project;
  QString storeFile;
  QString keyAlias;
  QString jdkFolder;
  QString antPath;
};
bool WriteAntFiles(const AntFilesInput& input, QString* error);
// The two halves of WriteAntFiles.
bool WriteAntPropertiesFile(const AntFilesInput& input, QString* error);
bool WriteBuildScript(const AntFilesInput& input, QString* error);

// The SDK tool that creates project skeletons under `sdkFolder`.
QString AndroidToolPath(qb::Flavour flavour, const QString& sdkFolder);
// "create project" as a program and argument list (no shell involved).
qb::ProcessSpec CreateProjectSpec(qb::Flavour flavour, const QString& sdkFolder, int apiLevel,
                                  const QString& project, const QString& projectFolder, const QString& packageId);
// The same as one command-line text, for messages:
// {tool} -s create project --target android-N --name X --path "{P}" --activity X --package Y
QString CreateProjectCommandLine(qb::Flavour flavour, const QString& sdkFolder, int apiLevel,
                                 const QString& project, const QString& projectFolder, const QString& packageId);

// Windows console: parameters of "cmd" that run build.bat in {P} and keep
// the window open.
QString WindowsConsoleParameters(const QString& projectFolder);
// Empty when the console can be started in `projectFolder`; else the message
// that says why not (a '%' or a double quote in the folder).
QString WindowsConsoleProblem(const QString& projectFolder);

// The content address the app opens.
struct ContentChoice {
  enum Status { Ok, MissingLocalFile, NoOnlineAddress };
  Status status = Ok;
  QString contentUrl;  // ContentURL
  QString appUrl;      // the AppURL text afterwards
  QString message;     // for the two failures
};
// `assetsFolder` is {P}/assets; a local start file must exist in it.
ContentChoice ResolveContent(bool localApp, const QString& appUrl, const QString& assetsFolder);

}  // namespace lw
