#pragma once

#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "batch_file.h"
#include "platform.h"
#include "process.h"
#include "build_request.h"
#include "project.h"
#include "signing_secrets.h"

// The Ant side of a wrapper build: the content address, ant.properties,
// the build script, the SDK's create-project command and the console.
namespace lw {

// The lines of {P}/ant.properties, each value in the properties file
// syntax (so a backslash, a line break or a letter outside ASCII reaches Ant
// as typed). The passwords are not among them: Ant reads them from the
// environment (see CustomRulesLines), so a script run by hand makes Ant ask
// for them.
QStringList AntPropertiesLines(WizardKind kind, qb::Flavour flavour, const QString& project, const QString& storeFile,
                               const QString& keyAlias);

// Text for an environment variable that Ant reads with <property
// environment>, which turns "$$" into '$' and replaces ${name} by a defined
// property: every '$' doubled, so Ant's property holds the text as it is.
QString AntEnvironmentText(const QString& text);

// What the console gets in its environment (kStorePasswordVariable and
// kKeyPasswordVariable): the keystore password when it is not empty after
// trimming, the key password unless IsNoKeyPassword; each untrimmed, as
// AntEnvironmentText.
QMap<QString, QString> SigningEnvironment(const QString& storePassword, const QString& keyPassword);

// The lines of {P}/custom_rules.xml, which the SDK's project build imports
// before its targets: key.store.password and key.alias.password from the
// two environment variables, each only when it is set. It holds no secret.
QStringList CustomRulesLines();

// The folder of Ant's launcher: the text before its last '\' or '/'; a root
// ("C:\", "/") keeps its separator.
QString AntFolder(const QString& antPath);

// "build.bat" or "build.sh".
QString BuildScriptName(qb::Flavour flavour);

// The build script: JAVA_HOME, Ant's folder on the path, "ant clean release",
// then the two password variables cleared (the Windows console stays open).
// No password is expanded by the script. Windows lines are quoted for cmd,
// Linux lines for POSIX sh.
QStringList BuildScriptLines(qb::Flavour flavour, const QString& jdkFolder, const QString& antPath);

// What the build script runs after its settings: "ant" with these targets.
QStringList AntTargets();

// The bytes of the build script file: CR LF line ends for cmd, in the
// console's code page when it holds letters outside ASCII (BatchFileBytes);
// LF for sh (a CR would end up inside every word the shell reads).
QByteArray ScriptFileContent(qb::Flavour flavour, const QStringList& lines,
                             unsigned consoleCodePage = qb::ConsoleCodePage());

// Writes {P}/ant.properties, {P}/custom_rules.xml and the build script
// (executable on Linux) of the request into its project folder.
bool WriteAntFiles(const BuildRequest& request, const QString& projectFolder, QString* error);
// The parts of WriteAntFiles.
bool WriteAntPropertiesFile(const BuildRequest& request, const QString& projectFolder, QString* error);
bool WriteCustomRules(const QString& projectFolder, QString* error);
bool WriteBuildScript(const BuildRequest& request, const QString& projectFolder, QString* error);

// Ant run in the project as the build script runs it, for a build that
// waits for it: JAVA_HOME, the request's two passwords (SigningEnvironment)
// and the Java locale (JavaLocaleEnvironment of `inherited`) in its
// environment.
qb::ProcessSpec AntBuildSpec(const BuildRequest& request, const QString& projectFolder,
                             const QProcessEnvironment& inherited);

// The SDK tool that creates project skeletons under `sdkFolder`.
QString AndroidToolPath(qb::Flavour flavour, const QString& sdkFolder);
// "create project" as a program and argument list (no shell involved).
qb::ProcessSpec CreateProjectSpec(qb::Flavour flavour, const QString& sdkFolder, int apiLevel, const QString& project,
                                  const QString& projectFolder, const QString& packageId);
// The same as one command-line text, for messages:
// {tool} -s create project --target android-N --name X --path "{P}" --activity X --package Y
QString CreateProjectCommandLine(qb::Flavour flavour, const QString& sdkFolder, int apiLevel, const QString& project,
                                 const QString& projectFolder, const QString& packageId);

// Windows console: parameters of "cmd" that run build.bat in {P} with
// delayed expansion off and keep the window open.
QString WindowsConsoleParameters(const QString& projectFolder);
// Whether the console can be started in `projectFolder`; false with the
// message that says why not (a '%' or a double quote in the folder).
bool CheckWindowsConsoleFolder(const QString& projectFolder, QString* error);

// The content address the app opens.
struct ContentChoice {
  enum Status { Ok, MissingLocalFile, NoOnlineAddress };
  Status status = Ok;
  QString contentUrl;  // ContentURL
  QString appUrl;      // the AppURL text afterwards
  QString message;     // for the two failures
};
// The project's content address (ContentAddress); `assetsFolder` is
// {P}/assets, and a local start file must exist in it.
ContentChoice ResolveContent(const Project& project, const QString& assetsFolder);

}  // namespace lw
