#include "ant_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "batch_file.h"
#include "check.h"
#include "project_rules.h"
#include "text_file.h"
#include "text_rules.h"
#include "toolchain.h"

namespace lw {

namespace {

// A value in the syntax of a Java properties file, which Ant reads as
// ISO-8859-1 with one property per line: backslashes doubled, line breaks
// and tabs as escapes, a leading blank kept by a backslash, everything
// outside printable ASCII as \uXXXX. Ordinary values stay as they are.
QString propertiesValue(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const ushort u = c.unicode();
    if (c == QLatin1Char('\\'))
      out += QStringLiteral("\\\\");
    else if (c == QLatin1Char('\n'))
      out += QStringLiteral("\\n");
    else if (c == QLatin1Char('\r'))
      out += QStringLiteral("\\r");
    else if (c == QLatin1Char('\t'))
      out += QStringLiteral("\\t");
    else if (c == QLatin1Char(' ') && i == 0)
      out += QStringLiteral("\\ ");
    else if (u < 0x20 || u > 0x7e)
      out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

}  // namespace

QStringList AntPropertiesLines(WizardKind kind, qb::Flavour flavour, const QString& project, const QString& storeFile,
                               const QString& keyAlias) {
  const QString outFile =
      (flavour == qb::Flavour::Windows ? QStringLiteral("APK-Final\\\\") : QStringLiteral("APK-Final/")) +
      propertiesValue(project) + QStringLiteral(".apk");
  return {kind == WizardKind::Kindle ? QStringLiteral("# Overwritten by Loomwright v1.3.2")
                                     : QStringLiteral("# Overwritten by Loomwright v1.3"),
          QStringLiteral("# Do not edit manually unless you know about Ant scripts ;)"),
          QStringLiteral("# This file is used to override default values used by the Ant build system."),
          QStringLiteral("# This file is only used by the Ant script."),
          QStringLiteral("out.final.file=") + outFile,
          QStringLiteral("key.store=") + propertiesValue(storeFile),
          QStringLiteral("key.alias=") + propertiesValue(keyAlias)};
}

QString AntEnvironmentText(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('$'), QStringLiteral("$$"));
  return out;
}

QMap<QString, QString> SigningEnvironment(const QString& storePassword, const QString& keyPassword) {
  QMap<QString, QString> env;
  const bool key = !IsNoKeyPassword(keyPassword);
  const bool store = !qb::TrimBlanks(storePassword, qb::Trimmed::BlanksAndControls).isEmpty();
  if (key) env.insert(QLatin1String(kKeyPasswordVariable), AntEnvironmentText(keyPassword));
  if (store) env.insert(QLatin1String(kStorePasswordVariable), AntEnvironmentText(storePassword));
  return env;
}

QStringList CustomRulesLines() {
  const QString store = QLatin1String(kStorePasswordVariable);
  const QString key = QLatin1String(kKeyPasswordVariable);
  // <property environment> resolves ${...} and "$$" in the values it
  // reads (SigningEnvironment escapes them); the attribute that names one
  // whole property gives its value as it is.
  return {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
          QStringLiteral("<!-- Written by Loomwright. The signing passwords come from the build script's"),
          QStringLiteral("     environment when it holds them; otherwise the build asks for them. -->"),
          QStringLiteral("<project name=\"loomwright-signing\">"),
          QStringLiteral("    <property environment=\"loomwright.env\" />"),
          QStringLiteral("    <condition property=\"key.store.password\" value=\"${loomwright.env.%1}\">").arg(store),
          QStringLiteral("        <isset property=\"loomwright.env.%1\" />").arg(store),
          QStringLiteral("    </condition>"),
          QStringLiteral("    <condition property=\"key.alias.password\" value=\"${loomwright.env.%1}\">").arg(key),
          QStringLiteral("        <isset property=\"loomwright.env.%1\" />").arg(key),
          QStringLiteral("    </condition>"),
          QStringLiteral("</project>")};
}

QString AntFolder(const QString& antPath) {
  const int cut = qMax(antPath.lastIndexOf(QLatin1Char('\\')), antPath.lastIndexOf(QLatin1Char('/')));
  if (cut < 0) return {};
  if (cut == 0) return antPath.left(1);                                       // "/ant"
  if (cut == 2 && antPath.at(1) == QLatin1Char(':')) return antPath.left(3);  // "C:\ant.bat"
  return antPath.left(cut);
}

QString BuildScriptName(qb::Flavour flavour) {
  return flavour == qb::Flavour::Windows ? QStringLiteral("build.bat") : QStringLiteral("build.sh");
}

QStringList BuildScriptLines(qb::Flavour flavour, const QString& jdkFolder, const QString& antPath) {
  const QString antFolder = AntFolder(antPath);
  const QString store = QLatin1String(kStorePasswordVariable);
  const QString key = QLatin1String(kKeyPasswordVariable);
  if (flavour == qb::Flavour::Windows) {
    // Ant reads the passwords from the environment (custom_rules.xml); the
    // script never expands them. "call" comes back from ant.bat, and the
    // console that stays open holds them no longer.
    return {QStringLiteral("@echo off"),
            QStringLiteral("rem Loomwright v1.3.2"),
            QStringLiteral("rem This script will build unsigned Android app"),
            QStringLiteral("set \"JAVA_HOME=") + qb::PercentsDoubled(jdkFolder) + QStringLiteral("\\\""),
            QStringLiteral("set \"path=%path%;") + qb::PercentsDoubled(antFolder) + QLatin1Char('"'),
            QStringLiteral("call ant ") + AntTargets().join(QLatin1Char(' ')),
            QStringLiteral("if defined %1 set %1=").arg(store),
            QStringLiteral("if defined %1 set %1=").arg(key)};
  }
  return {QStringLiteral("#!/bin/sh"), QStringLiteral("# Loomwright v1.3.2"),
          QStringLiteral("# This script will build unsigned Android app"),
          QStringLiteral("JAVA_HOME=") + qb::ShQuoted(jdkFolder + QLatin1Char('/')), QStringLiteral("export JAVA_HOME"),
          // In front, so the Ant that was picked wins over one installed system-wide.
          QStringLiteral("PATH=") + qb::ShQuoted(antFolder) + QStringLiteral(":\"$PATH\""),
          QStringLiteral("export PATH"),
          // Ant reads the passwords from the environment (custom_rules.xml);
          // the script never expands them.
          QStringLiteral("ant ") + AntTargets().join(QLatin1Char(' ')), QStringLiteral("status=$?"),
          QStringLiteral("unset %1 %2").arg(store, key),
          QStringLiteral("if [ -t 0 ]; then printf '%s' 'Press Enter to close this window. '; read -r answer; fi"),
          QStringLiteral("exit $status")};
}

QStringList AntTargets() { return {QStringLiteral("clean"), QStringLiteral("release")}; }

qb::ProcessSpec AntBuildSpec(const BuildRequest& request, const QString& projectFolder,
                             const QProcessEnvironment& inherited) {
  qb::ProcessSpec ant;
  ant.program = request.tools.ant;
  ant.arguments = AntTargets();
  ant.workingDirectory = projectFolder;
  ant.environment = SigningEnvironment(request.key.storePassword, request.key.keyPassword);
  ant.environment.insert(QStringLiteral("JAVA_HOME"), request.tools.jdk + qb::Separator(request.flavour));
  ant.environment.insert(JavaLocaleEnvironment(request.flavour, inherited));
  return ant;
}

QByteArray ScriptFileContent(qb::Flavour flavour, const QStringList& lines, unsigned consoleCodePage) {
  if (flavour == qb::Flavour::Windows) return qb::BatchFileBytes(lines, consoleCodePage);
  QByteArray out;
  for (const QString& line : lines) out += line.toUtf8() + '\n';
  return out;
}

bool WriteAntPropertiesFile(const BuildRequest& request, const QString& projectFolder, QString* error) {
  const Project& p = request.project;
  return qb::WriteLines(QDir(projectFolder).filePath(QStringLiteral("ant.properties")),
                        AntPropertiesLines(p.kind, request.flavour, p.project, request.key.storeFile, p.keyAlias),
                        error);
}

bool WriteBuildScript(const BuildRequest& request, const QString& projectFolder, QString* error) {
  const qb::Flavour flavour = request.flavour;
  const QString script = QDir(projectFolder).filePath(BuildScriptName(flavour));
  if (!qb::WriteFileAtomic(
          script, ScriptFileContent(flavour, BuildScriptLines(flavour, request.tools.jdk, request.tools.ant)), error))
    return false;
  if (flavour == qb::Flavour::Linux) {
    QFile file(script);
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  }
  return true;
}

bool WriteCustomRules(const QString& projectFolder, QString* error) {
  return qb::WriteLines(QDir(projectFolder).filePath(QStringLiteral("custom_rules.xml")), CustomRulesLines(), error);
}

bool WriteAntFiles(const BuildRequest& request, const QString& projectFolder, QString* error) {
  return WriteAntPropertiesFile(request, projectFolder, error) && WriteCustomRules(projectFolder, error) &&
         WriteBuildScript(request, projectFolder, error);
}

QString AndroidToolPath(qb::Flavour flavour, const QString& sdkFolder) {
  return sdkFolder +
         (flavour == qb::Flavour::Windows ? QStringLiteral("\\tools\\android.bat") : QStringLiteral("/tools/android"));
}

qb::ProcessSpec CreateProjectSpec(qb::Flavour flavour, const QString& sdkFolder, int apiLevel, const QString& project,
                                  const QString& projectFolder, const QString& packageId) {
  qb::ProcessSpec spec;
  spec.program = AndroidToolPath(flavour, sdkFolder);
  spec.arguments = {QStringLiteral("-s"),
                    QStringLiteral("create"),
                    QStringLiteral("project"),
                    QStringLiteral("--target"),
                    QStringLiteral("android-") + QString::number(apiLevel),
                    QStringLiteral("--name"),
                    project,
                    QStringLiteral("--path"),
                    projectFolder,
                    QStringLiteral("--activity"),
                    project,
                    QStringLiteral("--package"),
                    packageId};
  return spec;
}

QString CreateProjectCommandLine(qb::Flavour flavour, const QString& sdkFolder, int apiLevel, const QString& project,
                                 const QString& projectFolder, const QString& packageId) {
  return AndroidToolPath(flavour, sdkFolder) + QStringLiteral(" -s create project --target android-") +
         QString::number(apiLevel) + QStringLiteral(" --name ") + project + QStringLiteral(" --path ") +
         qb::QuoteText(projectFolder) + QStringLiteral(" --activity ") + project + QStringLiteral(" --package ") +
         packageId;
}

QString WindowsConsoleParameters(const QString& projectFolder) {
  // The folder stands in quotes of its own: cmd strips a pair of quotes
  // around the whole command, which would leave an '&' in the folder free to
  // start a command of its own.
  // Delayed expansion is off whatever the registry says, so a '!' in a
  // folder is text.
  return QStringLiteral("/v:off /k cd /d \"") + projectFolder + QStringLiteral("\" & build.bat");
}

bool CheckWindowsConsoleFolder(const QString& projectFolder, QString* error) {
  // cmd expands %NAME% on its command line even inside quotes, and a quote
  // cannot stand inside a quoted word.
  if (!projectFolder.contains(QLatin1Char('%')) && !projectFolder.contains(QLatin1Char('"'))) return true;
  return qb::Fail(error, QCoreApplication::translate(
                             "AntBuild",
                             "Can't start the build console: the project folder \"%1\" holds a '%' sign or a "
                             "double quote,\rwhich the Windows console would read as part of its command.\r"
                             "Run build.bat from that folder yourself, or choose another folder.")
                             .arg(projectFolder));
}

ContentChoice ResolveContent(const Project& project, const QString& assetsFolder) {
  ContentChoice c;
  const QString& appUrl = project.appUrl;
  c.contentUrl = appUrl;
  c.appUrl = appUrl;
  if (project.localContent && !QFileInfo(assetsFolder + QLatin1Char('/') + appUrl).isFile()) {
    c.status = ContentChoice::MissingLocalFile;
    c.message = QStringLiteral("Can't find the ") + qb::QuoteText(appUrl) +
                QStringLiteral(
                    " in assets folder.\rCopy all your offline app assets and provide main file to "
                    "launch like index.html or game.swf.");
    return c;
  }
  if (!project.localContent && appUrl == QLatin1String("http://")) {
    c.status = ContentChoice::NoOnlineAddress;
    c.message = QStringLiteral(
        "You didn't specified correct URL.\rPlease type the online address of a web page, like your YouTube "
        "channel or your Facebook profile page.");
    return c;
  }
  c.contentUrl = ContentAddress(project);
  if (!project.localContent) c.appUrl = c.contentUrl;
  return c;
}

}  // namespace lw
