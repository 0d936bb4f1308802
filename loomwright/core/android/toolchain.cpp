#include "toolchain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "android_sdk.h"
#include "kindle_libs.h"

namespace lw {

using qb::Flavour;

ToolNames ToolFileNames(Flavour flavour) {
  ToolNames n;
  if (flavour == Flavour::Windows) {
    n.android = QStringLiteral("\\tools\\android.bat");
    n.adb = QStringLiteral("\\platform-tools\\adb.exe");
    n.buildTools = QStringLiteral("\\build-tools");
    n.platforms = QStringLiteral("\\platforms");
    n.sdkManager = QStringLiteral("\\SDK Manager.exe");
    n.javac = QStringLiteral("\\bin\\javac.exe");
    n.keytool = QStringLiteral("\\bin\\keytool.exe");
    n.jarsigner = QStringLiteral("\\bin\\jarsigner.exe");
    n.awvInterface = QStringLiteral("\\awv_interface.jar");
    n.awvFactory = QStringLiteral("\\awv_android_factory.jar");
  } else {
    n.android = QStringLiteral("/tools/android");
    n.adb = QStringLiteral("/platform-tools/adb");
    n.buildTools = QStringLiteral("/build-tools");
    n.platforms = QStringLiteral("/platforms");
    n.javac = QStringLiteral("/bin/javac");
    n.keytool = QStringLiteral("/bin/keytool");
    n.jarsigner = QStringLiteral("/bin/jarsigner");
    n.awvInterface = QStringLiteral("/awv_interface.jar");
    n.awvFactory = QStringLiteral("/awv_android_factory.jar");
  }
  return n;
}

QList<ToolRequirement> ToolChainChecks(Flavour flavour, bool kindle) {
  const ToolNames n = ToolFileNames(flavour);
  const QChar sep = qb::Separator(flavour);
  const ToolRequirement android{
      ToolBase::Sdk, n.android, false,
      QCoreApplication::translate("Toolchain", "Can't find the %1 in\rAndroid SDK folder.").arg(n.android)};
  const ToolRequirement buildTools{
      ToolBase::Sdk, n.buildTools, true,
      QCoreApplication::translate(
          "Toolchain", "Can't find the %1%2 folder in\rAndroid SDK folder. Please install Android Build Tools")
          .arg(n.buildTools, sep)};
  const ToolRequirement adb{
      ToolBase::Sdk, n.adb, false,
      QCoreApplication::translate("Toolchain",
                                  "Can't find the %1 in\rAndroid SDK folder. Please install Android Platform "
                                  "Tools from SDK manager.\rYou may also need to install Android 3.2 SDK "
                                  "platform image.\rRead the help for more information.")
          .arg(n.adb)};
  const ToolRequirement javac{
      ToolBase::Jdk, n.javac, false,
      QCoreApplication::translate("Toolchain", "Can't find the %1 in\rJava JDK folder. Make sure it's not JRE folder.")
          .arg(n.javac)};
  // Both jars the Kindle build copies into the project, in its order.
  QList<ToolRequirement> webView;
  for (const QString& jar : KindleLibraryFiles()) {
    const QString relative = sep + jar;
    webView.append(
        {ToolBase::WebView, relative, false,
         QCoreApplication::translate("Toolchain", "Can't find the %1 in\rAmazon WebView API folder.").arg(relative)});
  }
  const ToolRequirement ant{
      ToolBase::AntFile, QString(), false,
      QCoreApplication::translate("Toolchain", "Can't find the Apache Ant tool.\rClick a download button to get it.")};
  if (kindle) return QList<ToolRequirement>{android, adb, javac} + webView + QList<ToolRequirement>{ant};
  return {android, buildTools, adb, javac, ant};
}

QString ToolBaseText(ToolBase base, const ToolLocations& where) {
  switch (base) {
    case ToolBase::Sdk: return where.sdk;
    case ToolBase::Jdk: return where.jdk;
    case ToolBase::WebView: return where.webView;
    case ToolBase::AntFile: return where.ant;
  }
  return QString();
}

QString ToolRequirementPath(const ToolRequirement& check, const ToolLocations& where) {
  return ToolBaseText(check.base, where) + check.relative;
}

bool WebViewFolderComplete(Flavour flavour, const QString& folder) {
  QList<ToolRequirement> checks = ToolChainChecks(flavour, true);
  checks.removeIf([](const ToolRequirement& c) { return c.base != ToolBase::WebView; });
  ToolLocations where;
  where.webView = folder;
  return FirstFailingCheck(checks, where) < 0;
}

int FirstFailingCheck(const QList<ToolRequirement>& checks, const ToolLocations& where) {
  for (int i = 0; i < checks.size(); ++i) {
    const ToolRequirement& c = checks.at(i);
    const QFileInfo info(ToolRequirementPath(c, where));
    const bool ok =
        !ToolBaseText(c.base, where).isEmpty() && info.exists() && (c.folder ? info.isDir() : info.isFile());
    if (!ok) return i;
  }
  return -1;
}

QList<LogLine> SdkFolderLines(Flavour flavour, bool androidFound, bool adbFound) {
  const ToolNames n = ToolFileNames(flavour);
  QList<LogLine> lines;
  lines << (androidFound ? LogLine{true, QStringLiteral(": %1 was found.").arg(n.android)}
                         : LogLine{true, QStringLiteral(": %1 was not found. Check the path!").arg(n.android)});
  if (adbFound) {
    lines << LogLine{true, QStringLiteral(": %1 was found.").arg(n.adb)};
  } else {
    lines << LogLine{true, QStringLiteral(": %1 was not found.").arg(n.adb)};
    lines << LogLine{false, QCoreApplication::translate(
                                "Toolchain", "You need to install \"Android SDK Platform-tools\" using SDK manager")};
  }
  return lines;
}

QList<LogLine> JdkFolderLines(Flavour flavour, bool javacFound, bool keytoolFound, bool jarsignerFound) {
  const ToolNames n = ToolFileNames(flavour);
  QList<LogLine> lines;
  lines << (javacFound ? LogLine{true, QStringLiteral(": %1 Java compiler found").arg(n.javac)}
                       : LogLine{true, QStringLiteral(": %1 was not found. Check the path!").arg(n.javac)});
  if (keytoolFound) lines << LogLine{true, QStringLiteral(": %1 Certificate builder found").arg(n.keytool)};
  if (jarsignerFound) lines << LogLine{true, QStringLiteral(": %1 APK signer found").arg(n.jarsigner)};
  return lines;
}

QList<LogLine> WebViewFolderLines(bool interfaceFound, bool factoryFound) {
  QList<LogLine> lines;
  lines << (interfaceFound ? LogLine{true, QStringLiteral(":\"awv_interface.jar\" Amazon Web View API Found")}
                           : LogLine{true, QStringLiteral(":\"awv_interface.jar\" was not found. Check the path!")});
  if (factoryFound) {
    lines << LogLine{true, QStringLiteral(": \"awv_android_factory.jar\" AmazonWebKitFactories library was found")};
  } else {
    lines << LogLine{true, QStringLiteral(":\"awv_android_factory.jar\" was not found. Check the path!")};
    lines << LogLine{true, QStringLiteral(":Without AmazonWebKitFactories library you may not able to build apps!")};
  }
  return lines;
}

LogLine AntAddedLine() { return LogLine{true, QStringLiteral(": Ant build tool added")}; }

QString TimeStamp(const QDateTime& when) {
  const QLocale locale;
  // Qt's long time format carries the time-zone name ("t"); the stamp
  // shows the time of day only.
  QString timeFormat = locale.timeFormat(QLocale::LongFormat);
  timeFormat.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b\\s*")));
  timeFormat = timeFormat.trimmed();
  return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
         locale.toString(when.time(), timeFormat);
}

QStringList ListSubfolders(const QString& folder) {
  if (folder.isEmpty()) return {};
  const QDir dir(folder);
  if (!dir.exists()) return {};
  return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
}

QStringList SortTargets(QStringList targets) {
  std::stable_sort(targets.begin(), targets.end(),
                   [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
  return targets;
}

QString NewestTarget(const QStringList& targets) {
  QString newest;
  int newestLevel = 0;
  for (const QString& target : targets) {
    const int level = qb::PlatformLevel(target, qb::PlatformNames::Target).value_or(std::numeric_limits<int>::min());
    if (newest.isEmpty() || level > newestLevel) {
      newest = target;
      newestLevel = level;
    }
  }
  return newest;
}

qb::ProcessSpec ListTargetsSpec(Flavour flavour, const QString& sdk) {
  qb::ProcessSpec spec;
  spec.program = sdk + ToolFileNames(flavour).android;
  spec.arguments = {QStringLiteral("list"), QStringLiteral("targets"), QStringLiteral("-c")};
  return spec;
}

qb::ProcessSpec SdkManagerSpec(Flavour flavour, const QString& sdk) {
  qb::ProcessSpec spec;
  spec.program = sdk + ToolFileNames(flavour).android;
  return spec;
}

QMap<QString, QString> JavaLocaleEnvironment(Flavour flavour, const QProcessEnvironment& inherited) {
  if (flavour == Flavour::Windows) return {};
  QString locale;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    locale = inherited.value(QLatin1String(name));
    if (!locale.isEmpty()) break;
  }
  static const QRegularExpression utf8(QStringLiteral("\\.utf-?8(@|$)"), QRegularExpression::CaseInsensitiveOption);
  if (utf8.match(locale).hasMatch()) return {};
  return {{QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")}};
}

QStringList OutputLines(const QByteArray& output) {
  QString text = QString::fromLocal8Bit(output);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

AntPick AntPickDialog(Flavour flavour) {
  if (flavour == Flavour::Windows)
    return {QStringLiteral("Apache Ant\u2122 Batch Script|ant.bat"), QStringLiteral(".bat"), QStringLiteral("ant.bat")};
  return {QStringLiteral("Apache Ant\u2122 Script|ant"), QString(), QStringLiteral("ant")};
}

}  // namespace lw
