// Rules of Quillbox's settings file, tool checks, build script, package
// list, device commands and shell menu entries.
#include <QtTest>

#include "build_script.h"
#include "config_file.h"
#include "refusal_of.h"
#include "device_commands.h"
#include "shell_menu.h"
#include "text_file.h"
#include "tool_paths.h"
#include "win/shell_menu_table.h"
#include "xml_doc.h"

using namespace qb;
using namespace qb::quillbox;

namespace {

QStringList fileLines(const QByteArray& bytes) {
  QString text = QString::fromLatin1(bytes);
  if (!text.endsWith(QLatin1String("\r\n"))) return {QStringLiteral("<no CR LF at end>")};
  text.chop(2);
  return text.split(QStringLiteral("\r\n"));
}

// Reads a .bat line the way cmd does for a command's arguments with
// delayed expansion off: %% becomes %, %NAME% is taken from `env`, then the
// text is split at blanks outside double quotes and the quotes removed.
// Characters that would act outside quotes make the check fail.
bool cmdArguments(const QString& line, const QMap<QString, QString>& env, QStringList* args, QString* problem) {
  QString expanded;
  for (int i = 0; i < line.size(); ++i) {
    if (line[i] != QLatin1Char('%')) {
      expanded += line[i];
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == QLatin1Char('%')) {
      expanded += QLatin1Char('%');
      ++i;
      continue;
    }
    const int end = line.indexOf(QLatin1Char('%'), i + 1);
    const QString name = line.mid(i + 1, end - i - 1);
    if (end < 0 || !env.contains(name)) {
      *problem = QStringLiteral("lone %% at %1").arg(i);
      return false;
    }
    // Expanded text is parsed after the expansion: it must sit in quotes.
    expanded += QChar(0xE000) + env.value(name) + QChar(0xE001);
    i = end;
  }
  bool quoted = false;
  QString current;
  bool have = false;
  for (QChar c : expanded) {
    if (c == QChar(0xE000) || c == QChar(0xE001)) {
      if (!quoted) {
        *problem = QStringLiteral("variable outside quotes");
        return false;
      }
      continue;
    }
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      have = true;
      continue;
    }
    if (!quoted && QStringLiteral("&|<>()^").contains(c)) {
      *problem = QStringLiteral("'%1' outside quotes").arg(c);
      return false;
    }
    if (!quoted && c == QLatin1Char(' ')) {
      if (have) *args << current;
      current.clear();
      have = false;
      continue;
    }
    current += c;
    have = true;
  }
  if (have) *args << current;
  if (quoted) *problem = QStringLiteral("unbalanced quotes");
  return !quoted;
}

BuildScriptInput exampleInput() {
  BuildScriptInput in;
  in.airSdk = QStringLiteral("C:\\AIRSDK");
  in.java = QStringLiteral("C:\\Program Files\\Java\\jre7\\bin\\");
  in.certificate = QStringLiteral("C:\\Q\\Certificate\\certificate.p12");
  in.apkFile = QStringLiteral("D:\\out\\game.apk");
  in.descriptorName = QStringLiteral("application.xml");
  in.mainFile = QStringLiteral("game.swf");
  in.packageEntries = {QStringLiteral("icons")};
  in.rootFolder = QStringLiteral("D:\\game\\");
  return in;
}

}  // namespace

class TestQuillboxCoreTools : public QObject {
  Q_OBJECT
 private slots:
  void configFileLines_data();
  void configFileLines();
  void settingsBuildChoices_data();
  void settingsBuildChoices();
  void configReadRules();
  void buildChoicesInSettings();
  void javaCandidates();
  void startUpChecks();
  void saveChecks_data();
  void saveChecks();
  void windowsScriptLines();
  void scriptPasswordAndEntries_data();
  void scriptPasswordAndEntries();
  void linuxScriptLines();
  void javaEnvironment_data();
  void javaEnvironment();
  void windowsQuotingUnderCmdRules();
  void consolePassword_data();
  void consolePassword();
  void windowsRefusals();
  void packageList();
  void packageRefusals_data();
  void packageEntries_data();
  void packageEntries();
  void packageRefusals();
  void deviceCommands();
  void shellMenuValues();
  void mimeAppsEditing();
  void buildInputs_data();
  void buildInputs();
};

void TestQuillboxCoreTools::configFileLines_data() {
  QTest::addColumn<QString>("air");
  QTest::addColumn<QString>("adb");
  QTest::addColumn<QString>("java");
  QTest::addColumn<bool>("deploy");
  QTest::addColumn<QStringList>("middle");  // lines 6-8 and 13
  QTest::newRow("filled") << "C:\\AIR SDK"
                          << "C:\\sdk\\adb.exe"
                          << "C:\\Java\\bin\\" << true
                          << QStringList{"    <AIRPath>C:\\AIR SDK</AIRPath>",
                                         "    <AndroidSDK>C:\\sdk\\adb.exe</AndroidSDK>",
                                         "    <Java>C:\\Java\\bin\\</Java>", "    <deploy>-1</deploy>"};
  QTest::newRow("empty and escaped") << ""
                                     << "/a&b<c>/adb"
                                     << "" << false
                                     << QStringList{"    <AIRPath/>",
                                                    "    <AndroidSDK>/a&amp;b&lt;c&gt;/adb</AndroidSDK>", "    <Java/>",
                                                    "    <deploy>0</deploy>"};
}

void TestQuillboxCoreTools::configFileLines() {
  QFETCH(QString, air);
  QFETCH(QString, adb);
  QFETCH(QString, java);
  QFETCH(bool, deploy);
  QFETCH(QStringList, middle);
  pugi::xml_document doc;
  ConfigValues values;
  values.airPath = air;
  values.androidSdk = adb;
  values.java = java;
  values.deploy = deploy;
  BuildConfigDoc(doc, values);
  const QStringList expected = {R"(<?xml version="1.0" encoding="iso-8859-1"?>)",
                                "<quillbox>",
                                "  <setup>",
                                "    <!--Quillbox v1.2.1 config xml-->",
                                "    <!--Do not edit manually if your hands are shaking :)-->",
                                middle[0],
                                middle[1],
                                middle[2],
                                "    <apkdebug>0</apkdebug>",
                                "    <apkcaptive>0</apkcaptive>",
                                "    <apkemulator>0</apkemulator>",
                                "    <!--This is your certifacte password encoded for security.-->",
                                middle[3],
                                "  </setup>",
                                "</quillbox>"};
  QCOMPARE(fileLines(xml::Serialize(doc)), expected);

  // Read back: the same values; saving again over the loaded document keeps
  // the loaded declaration.
  pugi::xml_document again;
  QVERIFY(xml::LoadBytes(again, xml::Serialize(doc)));
  const ConfigRead read = ReadConfigDoc(again);
  QCOMPARE(*read.airPath, air);
  QCOMPARE(*read.androidSdk, adb);
  QCOMPARE(*read.java, java);
  QCOMPARE(*read.deploy, deploy);
}

// The build choices: written after the settings file's usual lines only when they differ
// from the defaults, read only when they are known values, and set in place
// in a loaded file.
void TestQuillboxCoreTools::buildChoicesInSettings() {
  ConfigValues values;
  values.airPath = "/air";
  values.buildChoices = {PackageKind::Bundle, "all"};
  values.androidSdkFolder = "/opt/android sdk";
  pugi::xml_document doc;
  BuildConfigDoc(doc, values);
  const QByteArray bytes = xml::Serialize(doc);
  QVERIFY2(bytes.contains("    <deploy>0</deploy>\r\n    <AndroidSdkFolder>/opt/android sdk</AndroidSdkFolder>\r\n"
                          "    <apkarch>all</apkarch>\r\n    <apktarget>aab</apktarget>\r\n  </setup>"),
           bytes.constData());
  ConfigRead read = ReadConfigDoc(doc);
  QCOMPARE(read.arch.value_or("?"), QStringLiteral("all"));
  QCOMPARE(read.target.value_or("?"), QStringLiteral("aab"));
  QCOMPARE(read.androidSdkFolder.value_or("?"), QStringLiteral("/opt/android sdk"));

  // Back to the defaults: the elements go, the rest stays.
  SetBuildChoices(doc, {PackageKind::Apk, "armv8"});
  QVERIFY(!xml::Serialize(doc).contains("apkarch"));
  QVERIFY(!xml::Serialize(doc).contains("apktarget"));
  QVERIFY(xml::Serialize(doc).contains("<AndroidSdkFolder>"));

  pugi::xml_document odd;
  QVERIFY(xml::LoadBytes(odd, "<quillbox><setup><apkarch>mips</apkarch><apktarget>ipa</apktarget></setup></quillbox>"));
  read = ReadConfigDoc(odd);
  QVERIFY(!read.arch && !read.target);
}

// The choices a settings file gives the Build APK page and Quillbox build:
// each one it holds, the default for each it lacks or does not know.
void TestQuillboxCoreTools::settingsBuildChoices_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("arch");
  QTest::newRow("none") << ""
                        << "apk"
                        << "armv8";
  QTest::newRow("both") << "<apkarch>x64</apkarch><apktarget>aab</apktarget>"
                        << "aab"
                        << "x64";
  QTest::newRow("architecture only") << "<apkarch>all</apkarch>"
                                     << "apk"
                                     << "all";
  QTest::newRow("package only") << "<apktarget>aab</apktarget>"
                                << "aab"
                                << "armv8";
  QTest::newRow("unknown values") << "<apkarch>mips</apkarch><apktarget>ipa</apktarget>"
                                  << "apk"
                                  << "armv8";
  QTest::newRow("letter case") << "<apkarch>X86</apkarch><apktarget>AAB</apktarget>"
                               << "apk"
                               << "armv8";
}

void TestQuillboxCoreTools::settingsBuildChoices() {
  QFETCH(QString, setup);
  QFETCH(QString, kind);
  QFETCH(QString, arch);
  pugi::xml_document doc;
  QVERIFY(xml::LoadBytes(doc, ("<quillbox><setup>" + setup + "</setup></quillbox>").toUtf8()));
  const BuildChoices choices = SettingsBuildChoices(ReadConfigDoc(doc));
  QCOMPARE(PackageTargetName(choices.kind), kind);
  QCOMPARE(choices.arch, arch);
  // Kept again, a file of the defaults holds neither element.
  SetBuildChoices(doc, choices);
  const QByteArray bytes = xml::Serialize(doc);
  QCOMPARE(bytes.contains("apkarch"), arch != "armv8");
  QCOMPARE(bytes.contains("apktarget"), kind != "apk");
  QCOMPARE(SettingsBuildChoices(ReadConfigDoc(doc)), choices);
}

void TestQuillboxCoreTools::configReadRules() {
  // Any root name; a missing element is absent; deploy as a boolean.
  struct Case {
    const char* deploy;
    bool expected;
  } cases[] = {{"-1", true}, {"7", true}, {"TRUE", true}, {"0", false}, {"yes", false}, {"", false}};
  for (const Case& c : cases) {
    pugi::xml_document doc;
    const QByteArray text =
        QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<settings><setup><Java>/j/</Java><deploy>") + c.deploy +
        "</deploy></setup></settings>";
    QVERIFY(xml::LoadBytes(doc, text));
    const ConfigRead read = ReadConfigDoc(doc);
    QCOMPARE(QString::fromUtf8(doc.document_element().name()), QStringLiteral("quillbox"));
    QVERIFY(!read.airPath && !read.androidSdk);
    QCOMPARE(*read.java, QStringLiteral("/j/"));
    QVERIFY2(read.deploy && *read.deploy == c.expected, c.deploy);
    // Saving over it keeps that file's declaration.
    BuildConfigDoc(doc, {});
    QVERIFY(xml::Serialize(doc).startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<quillbox>"));
  }
  pugi::xml_document noSetup;
  QVERIFY(xml::LoadBytes(noSetup, "<quillbox><AIRPath>x</AIRPath></quillbox>"));
  const ConfigRead none = ReadConfigDoc(noSetup);
  QVERIFY(!none.airPath && !none.java && !none.deploy);
}

void TestQuillboxCoreTools::javaCandidates() {
  QStringList tested;
  auto only = [&](const QString& wanted) {
    return [&tested, wanted](const QString& p) {
      tested << p;
      return p == wanted;
    };
  };
  QCOMPARE(FindJavaFolder(Flavour::Windows, only("C:\\Program Files (x86)\\Java\\jre7\\bin\\java.exe")),
           QStringLiteral("C:\\Program Files (x86)\\Java\\jre7\\bin\\"));
  QCOMPARE(tested,
           (QStringList{"C:\\Program Files\\Java\\jre7\\bin\\java.exe", "C:\\Program Files\\Java\\jre6\\bin\\java.exe",
                        "C:\\Program Files (x86)\\Java\\jre7\\bin\\java.exe"}));
  tested.clear();
  QCOMPARE(FindJavaFolder(Flavour::Windows, only("nothing")), QString());
  QCOMPARE(tested.size(), 4);
  QCOMPARE(FindJavaFolder(Flavour::Linux, only("/usr/lib/jvm/default-java/bin/java")),
           QStringLiteral("/usr/lib/jvm/default-java/bin/"));
  for (const QString& folder : JavaCandidates(Flavour::Linux)) QVERIFY(folder.endsWith('/'));
}

void TestQuillboxCoreTools::startUpChecks() {
  const QString cert = CertificatePath(Flavour::Windows, "C:\\Q\\");
  QCOMPARE(cert, QStringLiteral("C:\\Q\\Certificate\\certificate.p12"));
  QStringList present = {"C:\\AIR\\bin\\adt.bat", "C:\\J\\java.exe", cert};
  auto exists = [&](const QString& p) { return present.contains(p); };

  ToolCheck ok = ToolProblems(Flavour::Windows, "C:\\AIR", "C:\\J\\", cert, exists);
  QVERIFY(!ok.failed());

  // A Java folder without its trailing separator fails.
  ToolCheck java = ToolProblems(Flavour::Windows, "C:\\AIR", "C:\\J", cert, exists);
  QCOMPARE(java.messages, QStringList{"Java was not found! Check the Java path"});
  QVERIFY(java.javaMissing && !java.airMissing && !java.certificateMissing);

  present.clear();
  ToolCheck all = ToolProblems(Flavour::Windows, "", "", cert, exists);
  QCOMPARE(all.boxText(),
           QStringLiteral("ADT was not found! Check AIR SDK path\rJava was not found! Check the Java path\r"
                          "Certificate was not found! Check the certificate path\rThere must be a folder "
                          "Certificate with \"certificate.p12\" file\r"));
  QCOMPARE(AdtPath(Flavour::Linux, "/opt/air"), QStringLiteral("/opt/air/bin/adt"));
  QCOMPARE(AdlPath(Flavour::Windows, "C:\\AIR"), QStringLiteral("C:\\AIR\\bin\\adl.exe"));
  QCOMPARE(SdkAdbPath(Flavour::Windows, "C:\\AIR"), QStringLiteral("C:\\AIR\\lib\\android\\bin\\adb.exe"));
  QCOMPARE(JavaExePath(Flavour::Linux, "/j/"), QStringLiteral("/j/java"));
}

void TestQuillboxCoreTools::saveChecks_data() {
  QTest::addColumn<QString>("air");
  QTest::addColumn<QString>("java");
  QTest::addColumn<QString>("cert");
  QTest::addColumn<QStringList>("lines");
  QTest::newRow("no adt") << "C:\\X"
                          << "C:\\J\\"
                          << "c.p12" << QStringList{"AIR ADT tool was not found. Check the path"};
  QTest::newRow("no java") << "C:\\AIR"
                           << "C:\\X\\"
                           << "c.p12"
                           << QStringList{"Java.exe was not found. I duno what do.",
                                          "Download and install Java from https://www.java.com/download/ or",
                                          "specify Java runtime path."};
  QTest::newRow("upper case P12") << "C:\\AIR"
                                  << "C:\\J\\"
                                  << "C:\\c.P12"
                                  << QStringList{"Invalid certificate specified. It must be in .p12 format!"};
  QTest::newRow("dot in folder only") << "C:\\AIR"
                                      << "C:\\J\\"
                                      << "C:\\a.p12\\cert"
                                      << QStringList{"Invalid certificate specified. It must be in .p12 format!"};
  QTest::newRow("missing certificate file is fine") << "C:\\AIR"
                                                    << "C:\\J\\"
                                                    << "C:\\none.p12" << QStringList{};
}

void TestQuillboxCoreTools::saveChecks() {
  QFETCH(QString, air);
  QFETCH(QString, java);
  QFETCH(QString, cert);
  QFETCH(QStringList, lines);
  const QStringList present = {"C:\\AIR\\bin\\adt.bat", "C:\\J\\java.exe"};
  QCOMPARE(SettingsProblems(Flavour::Windows, air, java, cert, [&](const QString& p) { return present.contains(p); }),
           lines);
}

void TestQuillboxCoreTools::windowsScriptLines() {
  const QStringList lines = BuildScriptLines(Flavour::Windows, exampleInput());
  const QString hashes = "ECHO  " + QString(61, '#');
  const QStringList expected = {
      "ECHO OFF",
      "color F0",
      "ECHO  Batch script to generate signed APK, ready to publish.",
      hashes,
      "ECHO" + QString(24, ' ') + "Quillbox v2.1" + QString(24, ' '),
      hashes,
      "ECHO  If APK was build succesfuly you will get word \"test\".",
      "ECHO  Also you need to enter password if not defined in Quillbox",
      "ECHO  for every build if checked (emulator,debug or captive)",
      "ECHO  *",
      "ECHO Type \"exit\" without quotes or simply close window after everything is done",
      "set path=C:\\Program Files\\Java\\jre7\\bin\\;%path%& set JAVA_HOME=C:\\Program Files\\Java\\jre7",
      "\"C:\\AIRSDK\\bin\\adt.bat\" -package -target apk -storetype pkcs12 -keystore "
      "\"C:\\Q\\Certificate\\certificate.p12\" \"D:\\out\\game.apk\" application.xml game.swf icons ",
      "pause",
      "exit /b"};
  QCOMPARE(lines, expected);
  QCOMPARE(BuildScriptName(Flavour::Windows), QStringLiteral("MakeAPK.bat"));
  QCOMPARE(WindowsConsoleParameters("D:\\game\\", "D:\\game\\MakeAPK.bat"),
           QStringLiteral("/v:off /k cd \"D:\\game\\\" && \"D:\\game\\MakeAPK.bat\""));
}

void TestQuillboxCoreTools::scriptPasswordAndEntries_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<QString>("apk");
  QTest::addColumn<QString>("tail");  // line 13 from the certificate on
  QTest::newRow("no password") << "" << QStringList{} << "D:\\out\\game.apk"
                               << "\"C:\\c.p12\" \"D:\\out\\game.apk\" application.xml game.swf";
  QTest::newRow("one blank") << " " << QStringList{} << "D:\\out\\game.apk"
                             << "\"C:\\c.p12\" \"D:\\out\\game.apk\" application.xml game.swf";
  QTest::newRow("password")
      << "secret" << QStringList{} << "D:\\out\\game.apk"
      << "\"C:\\c.p12\" -storepass \"%QUILLBOX_STOREPASS%\" \"D:\\out\\game.apk\" application.xml game.swf";
  QTest::newRow("two entries") << "" << QStringList{"icons", "levels"} << "D:\\out\\game.apk"
                               << "\"C:\\c.p12\" \"D:\\out\\game.apk\" application.xml game.swf icons  levels ";
  QTest::newRow("blanks in output") << "" << QStringList{} << "D:\\my games\\out 1\\game.apk"
                                    << "\"C:\\c.p12\" \"D:\\my games\\out 1\\game.apk\" application.xml game.swf";
}

void TestQuillboxCoreTools::scriptPasswordAndEntries() {
  QFETCH(QString, password);
  QFETCH(QStringList, entries);
  QFETCH(QString, apk);
  QFETCH(QString, tail);
  BuildScriptInput in = exampleInput();
  in.certificate = "C:\\c.p12";
  in.withPassword = HasPassword(password);
  in.packageEntries = entries;
  in.apkFile = apk;
  const QStringList lines = BuildScriptLines(Flavour::Windows, in);
  QCOMPARE(lines.size(), 15);
  const QString head = "\"C:\\AIRSDK\\bin\\adt.bat\" -package -target apk -storetype pkcs12 -keystore ";
  if (in.withPassword) {
    // -storepass only when the console's variable is set; the script run by
    // hand without it lets the packager ask.
    QString without = tail;
    without.remove(" -storepass \"%QUILLBOX_STOREPASS%\"");
    QCOMPARE(lines[12], "if defined QUILLBOX_STOREPASS (" + head + tail + ") else " + head + without);
  } else {
    QCOMPARE(lines[12], head + tail);
  }
  if (!password.trimmed().isEmpty()) QVERIFY(!lines.join('\n').contains(password));
  // The same run on Linux: every argument in single quotes.
  in.airSdk = "/opt/air";
  const QString linux = BuildScriptLines(Flavour::Linux, in)[12];
  QVERIFY(linux.contains("'/opt/air/bin/adt' -package -target apk -storetype pkcs12 -keystore 'C:\\c.p12'"));
  // The password moves into the shell's own variable, out of the
  // environment, before adt runs.
  QCOMPARE(linux.contains(" -storepass \"$quillbox_storepass\" "), in.withPassword);
  QCOMPARE(linux.startsWith("unset quillbox_storepass; quillbox_storepass=${QUILLBOX_STOREPASS:-}; unset "
                            "QUILLBOX_STOREPASS; if [ -n \"$quillbox_storepass\" ]; then '/opt/air/bin/adt' "),
           in.withPassword);
  QVERIFY(!linux.contains("$QUILLBOX_STOREPASS"));
}

void TestQuillboxCoreTools::linuxScriptLines() {
  BuildScriptInput in = exampleInput();
  in.airSdk = "/opt/air";
  in.java = "/usr/lib/jvm/default-java/bin/";
  in.certificate = "/q/Certificate/certificate.p12";
  in.apkFile = "/out/my game.apk";
  const QStringList lines = BuildScriptLines(Flavour::Linux, in);
  QCOMPARE(lines.size(), 15);
  QCOMPARE(lines[0], QStringLiteral("#!/bin/sh"));
  QCOMPARE(lines[4], "echo '" + QString(23, ' ') + "Quillbox v2.1" + QString(24, ' ') + "'");
  QCOMPARE(lines[6], QStringLiteral("echo ' If APK was build succesfuly you will get word \"test\".'"));
  QCOMPARE(lines[11], QStringLiteral("PATH='/usr/lib/jvm/default-java/bin/'${PATH:+:\"$PATH\"}; export PATH; "
                                     "JAVA_HOME='/usr/lib/jvm/default-java'; export JAVA_HOME"));
  QCOMPARE(lines[12],
           QStringLiteral("'/opt/air/bin/adt' -package -target apk -storetype pkcs12 -keystore "
                          "'/q/Certificate/certificate.p12' '/out/my game.apk' 'application.xml' 'game.swf' 'icons' "));
  QCOMPARE(BuildScriptName(Flavour::Linux), QStringLiteral("MakeAPK.sh"));
  in.java.clear();
  QCOMPARE(BuildScriptLines(Flavour::Linux, in)[11], QStringLiteral("export PATH"));
}

// The Java setting comes first on adt's PATH and names its JDK in
// JAVA_HOME, in the script (line 12) and in the environment of adt's runs
// alike.
void TestQuillboxCoreTools::javaEnvironment_data() {
  QTest::addColumn<int>("flavour");
  QTest::addColumn<QString>("java");
  QTest::addColumn<QString>("inherited");  // the program's own PATH
  QTest::addColumn<QString>("jdk");        // JAVA_HOME; empty: none set
  QTest::addColumn<QString>("path");       // adt's PATH; empty: none set
  QTest::addColumn<QString>("line");       // line 12 of the script
  const int lx = int(Flavour::Linux), win = int(Flavour::Windows);
  QTest::newRow("Linux JDK") << lx << "/usr/lib/jvm/java-17-openjdk-amd64/bin/"
                             << "/usr/bin:/bin"
                             << "/usr/lib/jvm/java-17-openjdk-amd64"
                             << "/usr/lib/jvm/java-17-openjdk-amd64/bin/:/usr/bin:/bin"
                             << "PATH='/usr/lib/jvm/java-17-openjdk-amd64/bin/'${PATH:+:\"$PATH\"}; export PATH; "
                                "JAVA_HOME='/usr/lib/jvm/java-17-openjdk-amd64'; export JAVA_HOME";
  QTest::newRow("Linux hostile name") << lx << "/opt/jdk's $(touch x) `y`/bin/"
                                      << "/bin"
                                      << "/opt/jdk's $(touch x) `y`"
                                      << "/opt/jdk's $(touch x) `y`/bin/:/bin"
                                      << "PATH='/opt/jdk'\\''s $(touch x) `y`/bin/'${PATH:+:\"$PATH\"}; export PATH; "
                                         "JAVA_HOME='/opt/jdk'\\''s $(touch x) `y`'; export JAVA_HOME";
  QTest::newRow("Linux, not a bin folder") << lx << "/opt/java/"
                                           << "/bin"
                                           << ""
                                           << "/opt/java/:/bin"
                                           << "PATH='/opt/java/'${PATH:+:\"$PATH\"}; export PATH";
  QTest::newRow("Linux, no PATH of its own") << lx << "/j/bin/"
                                             << ""
                                             << "/j"
                                             << "/j/bin/"
                                             << "PATH='/j/bin/'${PATH:+:\"$PATH\"}; export PATH; JAVA_HOME='/j'; "
                                                "export JAVA_HOME";
  QTest::newRow("Linux /bin") << lx << "/bin/"
                              << "/usr/bin"
                              << "/"
                              << "/bin/:/usr/bin"
                              << "PATH='/bin/'${PATH:+:\"$PATH\"}; export PATH; JAVA_HOME='/'; export JAVA_HOME";
  QTest::newRow("Linux, no Java setting") << lx << ""
                                          << "/bin"
                                          << ""
                                          << ""
                                          << "export PATH";
  QTest::newRow("Windows JDK") << win << "C:\\Program Files\\Java\\jdk-17\\bin\\"
                               << "C:\\Windows;C:\\Old\\Java\\bin"
                               << "C:\\Program Files\\Java\\jdk-17"
                               << "C:\\Program Files\\Java\\jdk-17\\bin\\;C:\\Windows;C:\\Old\\Java\\bin"
                               << "set path=C:\\Program Files\\Java\\jdk-17\\bin\\;%path%& set JAVA_HOME=C:\\Program "
                                  "Files\\Java\\jdk-17";
  QTest::newRow("Windows hostile name")
      << win << "C:\\J & x (1) %P% !v!\\Bin\\"
      << "C:\\Windows"
      << "C:\\J & x (1) %P% !v!"
      << "C:\\J & x (1) %P% !v!\\Bin\\;C:\\Windows"
      << "set \"path=C:\\J & x (1) %%P%% !v!\\Bin\\;%path%\"& set \"JAVA_HOME=C:\\J & x "
         "(1) %%P%% !v!\"";
  QTest::newRow("Windows drive root") << win << "C:\\bin\\"
                                      << "C:\\Windows"
                                      << "C:\\"
                                      << "C:\\bin\\;C:\\Windows"
                                      << "set path=C:\\bin\\;%path%& set JAVA_HOME=C:\\";
  QTest::newRow("Windows, not a bin folder") << win << "C:\\Java\\"
                                             << "C:\\Windows"
                                             << ""
                                             << "C:\\Java\\;C:\\Windows"
                                             << "set path=C:\\Java\\;%path%";
  QTest::newRow("Windows, no Java setting") << win << ""
                                            << "C:\\Windows"
                                            << ""
                                            << ""
                                            << "set path=%path%";
}

void TestQuillboxCoreTools::javaEnvironment() {
  QFETCH(int, flavour);
  QFETCH(QString, java);
  QFETCH(QString, inherited);
  QFETCH(QString, jdk);
  QFETCH(QString, path);
  QFETCH(QString, line);
  const Flavour f = Flavour(flavour);
  QCOMPARE(JdkOfJavaFolder(f, java), jdk);
  QMap<QString, QString> expected;
  if (!path.isEmpty()) expected.insert("PATH", path);
  if (!jdk.isEmpty()) expected.insert("JAVA_HOME", jdk);
  QCOMPARE(AdtEnvironment(f, java, inherited), expected);
  QCOMPARE(JavaEnvironmentLine(f, java), line);
  BuildScriptInput in = exampleInput();
  in.java = java;
  const QStringList lines = BuildScriptLines(f, in);
  QCOMPARE(lines.size(), 15);
  QCOMPARE(lines[11], line);
}

void TestQuillboxCoreTools::windowsQuotingUnderCmdRules() {
  // Names with every character cmd acts on reach the packager unchanged,
  // and nothing lies outside quotes.
  BuildScriptInput in = exampleInput();
  in.airSdk = "C:\\A&B (x86)\\%PATH%";
  in.certificate = "C:\\c|d^e.p12";
  in.apkFile = "D:\\o u t\\a>b<c!.apk";
  in.mainFile = "g&ame.swf";
  in.descriptorName = "app(1).xml";
  in.withPassword = true;
  in.packageEntries = {"a&b", "c|d", "%x%", "$y", "e;f", "(g)", "!h!", "^i", "`j`", "k'l", "m,n=o", "plain-1.swf"};
  const QStringList lines = BuildScriptLines(Flavour::Windows, in);
  const QMap<QString, QString> env = {{kPasswordVariable, "p&|<>^%x% !"}};
  // if defined QUILLBOX_STOREPASS (<with the password>) else <without>
  const QString line = lines[12];
  const QString opening = QStringLiteral("if defined QUILLBOX_STOREPASS (");
  QVERIFY2(line.startsWith(opening), qPrintable(line));
  const int elseAt = line.lastIndexOf(QStringLiteral(") else "));
  QVERIFY(elseAt > 0);
  const QStringList common = {AdtPath(Flavour::Windows, in.airSdk),
                              "-package",
                              "-target",
                              "apk",
                              "-storetype",
                              "pkcs12",
                              "-keystore",
                              in.certificate};
  const QStringList rest = QStringList{in.apkFile, in.descriptorName, in.mainFile} + in.packageEntries;
  QStringList args;
  QString problem;
  const QString with = line.mid(opening.size(), elseAt - opening.size());
  QVERIFY2(cmdArguments(with, env, &args, &problem), qPrintable(problem + ": " + with));
  QCOMPARE(args, common + QStringList({"-storepass", env.first()}) + rest);
  args.clear();
  const QString without = line.mid(elseAt + 7);
  QVERIFY2(cmdArguments(without, {}, &args, &problem), qPrintable(problem + ": " + without));
  QCOMPARE(args, common + rest);
  QVERIFY(lines[12].endsWith(" plain-1.swf "));

  // The Java folder: plain form for ordinary folders, quoted set otherwise.
  in.java = "C:\\J&K%\\bin\\";
  QCOMPARE(BuildScriptLines(Flavour::Windows, in)[11],
           QStringLiteral("set \"path=C:\\J&K%%\\bin\\;%path%\"& set \"JAVA_HOME=C:\\J&K%%\""));
}

// The value of the console's variable, and what the packager's launcher
// makes of it inside "..." by the C runtime's rules.
void TestQuillboxCoreTools::consolePassword_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("windows");
  QTest::newRow("plain") << "secret"
                         << "secret";
  QTest::newRow("inner backslashes") << "a\\b\\\\c"
                                     << "a\\b\\\\c";
  QTest::newRow("trailing backslash") << "abc\\"
                                      << "abc\\\\";
  QTest::newRow("two trailing") << "abc\\\\"
                                << "abc\\\\\\\\";
  QTest::newRow("only backslashes") << "\\\\\\" << QString(6, '\\');
}

void TestQuillboxCoreTools::consolePassword() {
  QFETCH(QString, password);
  QFETCH(QString, windows);
  QCOMPARE(ConsolePassword(Flavour::Windows, password), windows);
  QCOMPARE(ConsolePassword(Flavour::Linux, password), password);
  // "value" split as the launcher does: 2n backslashes before a quote give
  // n, and the quote closes.
  const QString quoted = "\"" + windows + "\"";
  QString arg;
  int backslashes = 0;
  for (int i = 1; i < quoted.size(); ++i) {
    if (quoted[i] == '\\') {
      ++backslashes;
      continue;
    }
    if (quoted[i] == '"') {
      QCOMPARE(backslashes % 2, 0);  // the closing quote stays a quote
      arg += QString(backslashes / 2, '\\');
      QCOMPARE(i, quoted.size() - 1);
    } else {
      arg += QString(backslashes, '\\') + quoted[i];
    }
    backslashes = 0;
  }
  QCOMPARE(arg, password);
}

void TestQuillboxCoreTools::windowsRefusals() {
  BuildScriptInput in = exampleInput();
  QVERIFY(
      qbtest::RefusalOf([&](QString* message) { return CheckBuildScript(Flavour::Windows, in, message); }).isEmpty());
  for (const QString& bad : {QStringLiteral("a\"b"), QStringLiteral("a\nb"), QStringLiteral("a\rb")}) {
    BuildScriptInput e = in;
    e.packageEntries << bad;
    QVERIFY(qbtest::RefusalOf([&](QString* message) {
              return CheckBuildScript(Flavour::Windows, e, message);
            }).contains("double quote or a line break"));
    QVERIFY(
        qbtest::RefusalOf([&](QString* message) { return CheckBuildScript(Flavour::Linux, e, message); }).isEmpty());
    BuildScriptInput o = in;
    o.apkFile = "D:\\" + bad + ".apk";
    QVERIFY(
        !qbtest::RefusalOf([&](QString* message) { return CheckBuildScript(Flavour::Windows, o, message); }).isEmpty());
    QVERIFY(!qbtest::RefusalOf([&](QString* message) {
               return CheckConsolePassword(Flavour::Windows, bad, message);
             }).isEmpty());
    QVERIFY(qbtest::RefusalOf([&](QString* message) {
              return CheckConsolePassword(Flavour::Linux, bad, message);
            }).isEmpty());
  }
  in.rootFolder = "D:\\100%\\";
  QVERIFY(qbtest::RefusalOf([&](QString* message) {
            return CheckBuildScript(Flavour::Windows, in, message);
          }).contains("'%' sign"));
}

void TestQuillboxCoreTools::packageList() {
  QCOMPARE(SortPackageList({"Icons", "icons"}), QStringList{"Icons"});
  QCOMPARE(SortPackageList({"b.swf", "a.swf"}), (QStringList{"a.swf", "b.swf"}));
  QCOMPARE(SortPackageList({"levels", "Assets", "icons", "ICONS", "assets", "b"}),
           (QStringList{"Assets", "b", "icons", "levels"}));
  QVERIFY(IsSafeFileName(""));
  QVERIFY(IsSafeFileName(" game.swf"));
  QVERIFY(IsSafeFileName("game.swf "));
  QVERIFY(IsSafeFileName("my-game(1).swf"));
  QVERIFY(!IsSafeFileName("my game.swf"));
}

void TestQuillboxCoreTools::packageRefusals_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("starts");
  QTest::newRow("descriptor") << "application.xml"
                              << "What are you doing? You don't need to add application\rdescriptor";
  QTest::newRow("main file") << "game.swf"
                             << "What are you doing? You don't need to add main Flash\rfile";
  QTest::newRow("p12") << "cert.p12"
                       << "What are you doing? You don't need to add certificate\rfile inside the APK!\r";
  QTest::newRow("pfx") << "cert.pfx"
                       << "What are you doing? You don't need to add certificate";
  QTest::newRow("P12 accepted") << "cert.P12"
                                << "";
  QTest::newRow("blank") << "my file.png" << kUnsafeFileName;
  QTest::newRow("other case of descriptor accepted") << "Application.xml"
                                                     << "";
}

void TestQuillboxCoreTools::packageRefusals() {
  QFETCH(QString, name);
  QFETCH(QString, starts);
  QString refusal;
  const bool accepted = CheckPackageFile(name, "/games/g/application.xml", "game.swf", &refusal);
  QCOMPARE(accepted, starts.isEmpty());
  if (starts.isEmpty())
    QVERIFY2(refusal.isEmpty(), qPrintable(refusal));
  else
    QVERIFY2(refusal.startsWith(starts), qPrintable(refusal));
  QString folderRefusal;
  QVERIFY(!CheckPackageFolder("my icons", &folderRefusal));
  QCOMPARE(folderRefusal, QString::fromLatin1(kUnsafeFolderName));
  QVERIFY(CheckPackageFolder("icons", nullptr));
}

Q_DECLARE_METATYPE(qb::Flavour)

// What adt packages: the listed entries, then the descriptor's icons that
// none of them holds.
void TestQuillboxCoreTools::packageEntries_data() {
  QTest::addColumn<qb::Flavour>("flavour");
  QTest::addColumn<QStringList>("listed");
  QTest::addColumn<QStringList>("icons");
  QTest::addColumn<QStringList>("entries");
  const Flavour l = Flavour::Linux, w = Flavour::Windows;
  const QStringList saved = {"icon36.png", "icon48.png"};
  QTest::newRow("icons in the root folder") << l << QStringList{} << saved << saved;
  QTest::newRow("after the listed entries") << l << QStringList{"levels"} << saved << (QStringList{"levels"} + saved);
  QTest::newRow("icon folder listed") << l << QStringList{"icons"} << QStringList{"icons/icon36.png", "icons/a/b.png"}
                                      << QStringList{"icons"};
  QTest::newRow("icon file listed") << l << QStringList{"icon36.png"} << saved
                                    << QStringList{"icon36.png", "icon48.png"};
  QTest::newRow("a folder of its own") << l << QStringList{"levels"} << QStringList{"gfx/icon36.png", "gfx/icon48.png"}
                                       << QStringList{"levels", "gfx/icon36.png", "gfx/icon48.png"};
  QTest::newRow("a name that starts alike is no folder")
      << l << QStringList{"icon"} << QStringList{"icons/icon36.png"} << QStringList{"icon", "icons/icon36.png"};
  QTest::newRow("each once, written plainly")
      << l << QStringList{} << QStringList{"./icon36.png", "icon36.png", " gfx//a.png "}
      << QStringList{"icon36.png", "gfx/a.png"};
  QTest::newRow("outside the root folder or an option: left out")
      << l << QStringList{}
      << QStringList{"../icon36.png", "/home/me/icon48.png", "a/../../b.png", "-storepass", "ok.png"}
      << QStringList{"ok.png"};
  QTest::newRow("letter case counts on Linux")
      << l << QStringList{"Icons"} << QStringList{"icons/icon36.png"} << QStringList{"Icons", "icons/icon36.png"};
  QTest::newRow("not on Windows") << w << QStringList{"Icons"} << QStringList{"icons\\icon36.png"}
                                  << QStringList{"Icons"};
  QTest::newRow("Windows: a drive is outside")
      << w << QStringList{} << QStringList{"C:\\icons\\icon36.png", "gfx\\a.png"} << QStringList{"gfx/a.png"};
  QTest::newRow("Linux: a backslash is part of the name")
      << l << QStringList{"icons"} << QStringList{"icons\\icon36.png"} << QStringList{"icons", "icons\\icon36.png"};
}

void TestQuillboxCoreTools::packageEntries() {
  QFETCH(qb::Flavour, flavour);
  QFETCH(QStringList, listed);
  QFETCH(QStringList, icons);
  QTEST(PackageEntries(flavour, listed, icons), "entries");
}

void TestQuillboxCoreTools::deviceCommands() {
  const QStringList sizes = ScreenSizes();
  QCOMPARE(sizes.size(), 22);
  QCOMPARE(sizes[0], QStringLiteral("(No change)"));
  QCOMPARE(sizes[16], QStringLiteral("NexusOne"));
  QCOMPARE(sizes[21], QStringLiteral("WVGA"));

  auto plain = PreviewCommand(Flavour::Windows, "C:\\AIR", false, 0, sizes[0], "C:\\g\\app.xml");
  QCOMPARE(CommandLineText(*plain), QStringLiteral("C:\\AIR\\bin\\adl.exe C:\\g\\app.xml"));
  auto nexus = PreviewCommand(Flavour::Windows, "C:\\AIR", true, 16, sizes[16], "C:\\g\\app.xml");
  QCOMPARE(CommandLineText(*nexus),
           QStringLiteral("C:\\AIR\\bin\\adl.exe -nodebug -screensize NexusOne C:\\g\\app.xml"));
  QVERIFY(!PreviewCommand(Flavour::Linux, "/air", false, -1, "800x600", "/a.xml"));
  // A path with blanks stays one argument.
  auto spaced = PreviewCommand(Flavour::Linux, "/my air", false, 1, "480", "/my games/app.xml");
  QCOMPARE(spaced->program, QStringLiteral("/my air/bin/adl"));
  QCOMPARE(spaced->arguments, (QStringList{"-screensize", "480", "/my games/app.xml"}));

  const ProcessSpec install = InstallCommand("/sdk/adb", "/my apps/g.apk");
  QCOMPARE(install.arguments, (QStringList{"install", "-r", "/my apps/g.apk"}));
  QVERIFY(IsUnsetPath("") && IsUnsetPath(" ") && !IsUnsetPath("  "));
}

void TestQuillboxCoreTools::shellMenuValues() {
  // The registry table the Windows layer writes and deletes.
  using namespace qb::win;
  const std::wstring adb = L"C:\\sdk\\adb.exe", icon = L"C:\\Q\\Res\\Android.ico";
  QStringList keys, values;
  for (const ShellMenuKey& k : kShellMenuKeys) {
    keys << QString::fromStdWString(k.path);
    values << (k.value == ShellMenuValue::KeyOnly ? QStringLiteral("<key only>")
                                                  : QString::fromStdWString(ShellMenuValueText(k.value, adb, icon)));
  }
  QCOMPARE(keys, (QStringList{".apk", "AndroidApplication", "AndroidApplication\\DefaultIcon",
                              "AndroidApplication\\shell\\Install Application\\command",
                              "*\\shell\\Push to Android SD Card\\command"}));
  QCOMPARE(values,
           (QStringList{"AndroidApplication", "<key only>", "C:\\Q\\Res\\Android.ico",
                        "\"C:\\sdk\\adb.exe\" install -r \"%1\"", "\"C:\\sdk\\adb.exe\" push \"%1\" /mnt/sdcard"}));
  QCOMPARE(QString::fromStdWString(ShellMenuValueText(ShellMenuValue::InstallCommand, L"C:\\a\"b\\adb.exe", icon)),
           QStringLiteral("\"C:\\a\"\"b\\adb.exe\" install -r \"%1\""));
  QStringList removal;
  for (const wchar_t* k : kShellMenuRemovalOrder) removal << QString::fromWCharArray(k);
  QCOMPARE(removal, (QStringList{"*\\shell\\Push to Android SD Card\\command", "*\\shell\\Push to Android SD Card",
                                 "AndroidApplication\\shell\\Install Application\\command",
                                 "AndroidApplication\\shell\\Install Application", "AndroidApplication\\shell",
                                 "AndroidApplication\\DefaultIcon", "AndroidApplication", ".apk"}));

  // Desktop entry quoting: reserved characters escaped, then the value's
  // own backslash escaping, and '%' doubled.
  QCOMPARE(DesktopExecQuoted("/opt/my sdk/adb"), QStringLiteral("\"/opt/my sdk/adb\""));
  QCOMPARE(DesktopExecQuoted("/a\"b`c$d\\e%f"), QStringLiteral("\"/a\\\\\"b\\\\`c\\\\$d\\\\\\\\e%%f\""));
  QVERIFY(InstallDesktopLines("/opt/my sdk/adb").contains("Exec=\"/opt/my sdk/adb\" install -r %f"));
  QVERIFY(PushDesktopLines("/sdk/adb").contains("Exec=\"/sdk/adb\" push %f /mnt/sdcard"));
}

void TestQuillboxCoreTools::mimeAppsEditing() {
  const QString mime = kApkMimeType;
  const QString ours = kInstallDesktopFile;
  const QString before =
      "[Added Associations]\ntext/plain=ed.desktop;\n\n[Default Applications]\ntext/html=web.desktop;\n";
  const QString with = WithDefaultApplication(before, mime, ours);
  QVERIFY(with.contains("[Default Applications]\n" + mime + "=" + ours + ";\ntext/html=web.desktop;\n"));
  QCOMPARE(WithoutDefaultApplication(with, mime, ours), before);
  QCOMPARE(WithDefaultApplication("", mime, ours), "[Default Applications]\n" + mime + "=" + ours + ";\n");
  // Someone else's default is left alone by the removal.
  const QString other = WithDefaultApplication(before, mime, "other.desktop");
  QCOMPARE(WithoutDefaultApplication(other, mime, ours), other);
  // Registering again changes nothing, and never replaces a default the
  // user chose; an empty default counts as none.
  QCOMPARE(WithDefaultApplication(with, mime, ours), with);
  QCOMPARE(WithDefaultApplication(other, mime, ours), other);
  const QString chosen = "[Default Applications]\n" + mime + "=org.gnome.FileRoller.desktop;" + ours + ";\n";
  QCOMPARE(WithDefaultApplication(chosen, mime, ours), chosen);
  QCOMPARE(WithDefaultApplication("[Default Applications]\n" + mime + "=\n", mime, ours),
           "[Default Applications]\n" + mime + "=" + ours + ";\n");
}

QTEST_GUILESS_MAIN(TestQuillboxCoreTools)
// A build needs the descriptor file and the main file beside it.
void TestQuillboxCoreTools::buildInputs_data() {
  QTest::addColumn<bool>("descriptor");
  QTest::addColumn<bool>("mainFile");
  QTest::addColumn<QStringList>("problems");
  const QString noDescriptor = "Can't create APK. Application descriptor XML wasn't found";
  const QString noMain =
      "Can't create APK. Main Flash file wasn't found.\rMake sure you saved \"application.xml\" near main Flash "
      "file.\rIt's recommended to create a new folder for each game.";
  QTest::newRow("both") << true << true << QStringList();
  QTest::newRow("no descriptor") << false << true << QStringList{noDescriptor};
  QTest::newRow("no main file") << true << false << QStringList{noMain};
  QTest::newRow("neither") << false << false << QStringList{noDescriptor, noMain};
}

void TestQuillboxCoreTools::buildInputs() {
  QFETCH(bool, descriptor);
  QFETCH(bool, mainFile);
  QTemporaryDir dir;
  const QString app = dir.filePath("application.xml");
  if (descriptor) QVERIFY(qb::WriteFileAtomic(app, "<application/>"));
  if (mainFile) QVERIFY(qb::WriteFileAtomic(dir.filePath("Game.swf"), "swf"));
  QTEST(BuildInputProblems(app, QStringLiteral("Game.swf")), "problems");
  // The main file is looked for beside the descriptor, not in the working folder.
  if (mainFile && descriptor) QCOMPARE(BuildInputProblems(app, QStringLiteral("Other.swf")).size(), 1);
}

#include "test_quillbox_core_tools.moc"
