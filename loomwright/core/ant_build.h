#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "batch_file.h"
#include "platform.h"
#include "process.h"
#include "project_generator.h"

// The Ant side of a wrapper build: the content address, ant.properties,
// the build script, the SDK's create-project command and the console.
namespace lw {

// The console's environment variable that names the private properties file
// holding the passwords for Ant (see WriteSigningFile).
extern const char* const kSigningFileVariable;

// Every backslash doubled.
QString EscapeBackslashes(const QString& text);

// The lines of {P}/ant.properties, each value in the properties file
// syntax (so a backslash, a line break or a letter outside ASCII reaches Ant
// as typed). The passwords are not among them: see WriteSigningFile. A
// script run by hand makes Ant ask for them.
QStringList AntPropertiesLines(WizardKind kind, qb::Flavour flavour, const QString& project,
                               const QString& storeFile, const QString& keyAlias);

// The lines of the private properties file: key.alias.password and
// key.store.password, each when the password is not empty after trimming,
// untrimmed, in the properties file syntax (any character reaches Ant as
// typed).
QStringList SigningPropertiesLines(const QString& storePassword, const QString& keyPassword);
// Writes those lines to a new file of a random name in the temporary folder,
// readable by the user only, and gives its path (empty when there is no
// password). The build script hands it to Ant with -propertyfile and removes
// it when Ant has finished; the passwords are on no command line and in no
// environment.
bool WriteSigningFile(const QString& storePassword, const QString& keyPassword, QString* path, QString* error);
// What the console gets in its environment: the file's name, when there is one.
QMap<QString, QString> SigningEnvironment(const QString& signingFile);

// The folder of Ant's launcher: the text before its last '\' or '/'; a root
// ("C:\", "/") keeps its separator.
QString AntFolder(const QString& antPath);

// "build.bat" or "build.sh".
QString BuildScriptName(qb::Flavour flavour);

// The build script: JAVA_HOME, Ant's folder on the path, "ant clean release"
// with the signing file of the console when it names one (removed when Ant
// has finished). Windows lines are quoted for cmd, Linux lines for POSIX sh.
QStringList BuildScriptLines(qb::Flavour flavour, const QString& jdkFolder, const QString& antPath);

// The bytes of the build script file: CR LF line ends for cmd, in the
// console's code page when it holds letters outside ASCII (BatchFileBytes);
// LF for sh (a CR would end up inside every word the shell reads).
QByteArray ScriptFileContent(qb::Flavour flavour, const QStringList& lines,
                             unsigned consoleCodePage = qb::ConsoleCodePage());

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

// Windows console: parameters of "cmd" that run build.bat in {P} with
// delayed expansion off and keep the window open.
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
