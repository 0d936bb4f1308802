// The Windows build scripts as our Linux build writes them (MakeAPK.bat of
// Quillbox, build.bat of Loomwright), run by Wine's cmd the way the programs
// start them: a console with the programs' own cmd parameters and the
// passwords in its environment only. The vendor tools are stand-ins
// (adt.bat, ant.bat) that hand their command line to record.exe, which
// writes the folder, the arguments as the C runtime splits them (as Java's
// launcher does) and the environment it received.
//
// Needs the Wine prefix of the fixture win_prefix and win_platform_test.exe
// (QB_WINEPREFIX, QB_WINE, QB_WIN_PLATFORM_EXE).

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QProcessEnvironment>
#include <QtTest>

#include "ant_build.h"
#include "build_script.h"
#include "refusal_of.h"
#include "text_file.h"
#include "require_tool.h"

namespace {

// Windows' cmd expands %NAME% once: text that came from a variable or a
// batch argument is not looked at again. Wine 8.0's cmd expands it again, so
// a '%' that reaches the stand-in's %* is lost there, whatever the script
// did right. Such rows document the difference; the script text itself is
// checked for the doubled '%'.
constexpr const char* kWinePercent = "Wine's cmd expands '%' again inside expanded text (Windows' cmd does not)";

// Wine 8.0's cmd reads a batch file in the OEM code page whatever "chcp"
// set (Windows' cmd, and later Wine, read it in the console's current code
// page), so a script that needs UTF-8 is misread there.
constexpr const char* kWineChcp = "Wine 8's cmd ignores chcp when it reads a batch file (Windows' cmd does not)";

struct Record {
  bool present = false;
  QString cwd;
  QString commandLine;
  QStringList args;
  QMap<QString, QString> env;  // names in upper case
};

}  // namespace

class TestCommonWinBatchScripts : public QObject {
  Q_OBJECT

 private:
  QString wine_, prefix_, exe_, drive_;  // drive_: the prefix's drive_c
  unsigned oemCodePage_ = 0;             // the prefix's OEM code page
  QString base_;                         // <drive_c>/qbw, C:\qbw
  int cases_ = 0;                        // one folder per case

  QString win(const QString& linuxPath) const {
    QString rest = linuxPath.mid(drive_.size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("C:") + rest;
  }
  QString unix(const QString& windowsPath) const {
    QString rest = windowsPath.mid(2);
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return drive_ + rest;
  }

  void writeFile(const QString& linuxPath, const QByteArray& data) {
    QVERIFY(QDir().mkpath(QFileInfo(linuxPath).absolutePath()));
    QFile f(linuxPath);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(linuxPath));
    f.write(data);
  }

  // A vendor tool stand-in: <bin>/<name>.bat runs record.exe beside it with
  // all its arguments, as the vendors' launchers hand them to java.exe.
  void makeStandIn(const QString& binFolder, const QString& batName) {
    writeFile(binFolder + QLatin1Char('/') + batName,
              qb::JoinLines({QStringLiteral("@echo off"), QStringLiteral("\"%~dp0record.exe\" %*")}));
    QFile::remove(binFolder + QStringLiteral("/record.exe"));
    QVERIFY(QFile::copy(exe_, binFolder + QStringLiteral("/record.exe")));
  }

  // Starts the console through the Windows layer (StartCmdConsole) with
  // `parameters` for cmd, as the program does, and waits for it to end.
  // `caseDir` (Linux path) is our folder while it runs.
  void runConsole(const QString& caseDir, const QString& workDirWin, const QString& parameters,
                  const QMap<QString, QString>& env) {
    QStringList request = {workDirWin, parameters};
    for (auto it = env.begin(); it != env.end(); ++it) request << it.key() + QLatin1Char('=') + it.value();
    const QString requestFile = base_ + QStringLiteral("/request.txt");
    writeFile(requestFile, qb::JoinLines(request));

    QProcess wine;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.remove(QStringLiteral("DISPLAY"));
    pe.remove(QStringLiteral("WAYLAND_DISPLAY"));
    pe.insert(QStringLiteral("WINEPREFIX"), prefix_);
    pe.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    pe.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    wine.setProcessEnvironment(pe);
    wine.setStandardInputFile(QProcess::nullDevice());
    // A console started without a folder works in ours: keep that inside
    // the case's folder, where checkNoInjection looks.
    wine.setWorkingDirectory(caseDir);
    wine.start(wine_, {exe_, QStringLiteral("--console"), win(requestFile)});
    QVERIFY(wine.waitForFinished(90000));
    QVERIFY2(wine.exitCode() == 0, wine.readAllStandardError().constData());
  }

  static Record readRecord(const QString& path) {
    Record r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return r;
    r.present = true;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      if (line.startsWith(QLatin1String("cwd="))) r.cwd = line.mid(4);
      if (line.startsWith(QLatin1String("cmdline="))) r.commandLine = line.mid(8);
      if (line.startsWith(QLatin1String("arg="))) r.args << line.mid(4);
      if (line.startsWith(QLatin1String("env="))) {
        const int eq = line.indexOf(QLatin1Char('='), 5);
        r.env.insert(line.mid(4, eq - 4).toUpper(), line.mid(eq + 1));
      }
    }
    return r;
  }

  // Nothing in the case's folder may have been made by a name read as a
  // command.
  void checkNoInjection(const QString& caseDir) {
    QDirIterator it(caseDir, {QStringLiteral("pwned*")}, QDir::AllEntries | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(QStringLiteral("a name ran as a command: ") + it.next()));
  }

 private slots:
  void initTestCase() {
    wine_ = qEnvironmentVariable("QB_WINE");
    prefix_ = qEnvironmentVariable("QB_WINEPREFIX");
    exe_ = qEnvironmentVariable("QB_WIN_PLATFORM_EXE");
    QB_REQUIRE(!wine_.isEmpty() && !prefix_.isEmpty() && !exe_.isEmpty() && QFileInfo::exists(prefix_ + "/system.reg"),
               "the Wine prefix of test_common_win_prefix (run through ctest)");
    QVERIFY(QFileInfo::exists(exe_));
    QProcess oem;
    QProcessEnvironment pe = QProcessEnvironment::systemEnvironment();
    pe.remove(QStringLiteral("DISPLAY"));
    pe.insert(QStringLiteral("WINEPREFIX"), prefix_);
    pe.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    oem.setProcessEnvironment(pe);
    oem.setStandardInputFile(QProcess::nullDevice());
    // The first Wine program of a test may meet the server of the test
    // before it as that one goes away; such a start ends at once, without
    // output, and is tried again.
    QString oemError;
    for (int attempt = 0; attempt < 3 && oemCodePage_ == 0; ++attempt) {
      if (attempt > 0) {
        qWarning("the OEM code page query gave nothing (%s); trying again", qPrintable(oemError));
        QThread::sleep(2);
      }
      oem.start(wine_, {exe_, QStringLiteral("--oemcp")});
      QVERIFY(oem.waitForFinished(60000));
      oemCodePage_ = QString::fromLatin1(oem.readAllStandardOutput()).trimmed().toUInt();
      oemError = QStringLiteral("exit code %1, %2")
                     .arg(oem.exitCode())
                     .arg(QString::fromLocal8Bit(oem.readAllStandardError()).trimmed());
    }
    QVERIFY2(oemCodePage_ != 0, qPrintable(QStringLiteral("the prefix's OEM code page: ") + oemError));
    drive_ = prefix_ + QStringLiteral("/drive_c");
    base_ = drive_ + QStringLiteral("/qbw");
    QDir(base_).removeRecursively();
    QVERIFY(QDir().mkpath(base_));
  }

  void makeApk_data() {
    QTest::addColumn<QString>("sdk");   // AIR SDK folder below the case folder
    QTest::addColumn<QString>("java");  // Java folder, trailing backslash
    QTest::addColumn<QString>("root");  // descriptor's folder
    QTest::addColumn<QString>("cert");  // certificate, relative
    QTest::addColumn<QString>("apk");   // output, relative
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("password");
    // The saved script run again by hand: the console's environment lacks
    // the password variable.
    QTest::addColumn<bool>("byHand");

    QTest::newRow("ordinary, no password") << "AIRSDK"
                                           << "Java\\jre7\\bin\\"
                                           << "game"
                                           << "Q\\Certificate\\certificate.p12"
                                           << "out\\game.apk"
                                           << "application.xml"
                                           << "game.swf" << QStringList{"icons", "level1.swf"} << "" << false;
    QTest::newRow("ordinary, password") << "AIRSDK"
                                        << "Java\\jre7\\bin\\"
                                        << "game"
                                        << "Q\\Certificate\\certificate.p12"
                                        << "out\\game.apk"
                                        << "application.xml"
                                        << "game.swf" << QStringList{"icons"} << "secret" << false;
    QTest::newRow("password, run by hand") << "AIRSDK"
                                           << "Java\\jre7\\bin\\"
                                           << "game"
                                           << "Q\\Certificate\\certificate.p12"
                                           << "out\\game.apk"
                                           << "application.xml"
                                           << "game.swf" << QStringList{"icons"} << "secret" << true;
    QTest::newRow("blanks") << "AIR SDK 3.9"
                            << "Program Files\\Java\\jre7\\bin\\"
                            << "my game"
                            << "Quillbox v2\\Certificate\\certificate.p12"
                            << "my out\\my game.apk"
                            << "application.xml"
                            << "game.swf" << QStringList{"icons"} << "two  words " << false;
    QTest::newRow("hostile") << "AIR & mkdir pwned1 & (1) ^x !OS!"
                             << "java (x86) & mkdir pwned2 & ^ !x!\\bin\\"
                             << "game & mkdir pwned3 & (demo) ^1 !x!"
                             << "keys & (2) ^!\\cert & mkdir pwned4.p12"
                             << "out (1) & ^\\my & mkdir pwned5 & ^ !x!.apk"
                             << "app&desc(1)^!OS!.xml"
                             << "main&(1)^.swf" << QStringList{"lev&el(2)^", "a!OS!b", "x)y"} << "p&s ^x (1) !OS! <>|"
                             << false;
    QTest::newRow("percent") << "AIRSDK"
                             << "Java\\jre7\\bin\\"
                             << "game"
                             << "Q\\certificate.p12"
                             << "out\\game 100%.apk"
                             << "application.xml"
                             << "game.swf" << QStringList{"icons"} << "" << false;
    QTest::newRow("trailing backslash") << "AIRSDK"
                                        << "Java\\jre7\\bin\\"
                                        << "game"
                                        << "Q\\certificate.p12"
                                        << "out\\game.apk"
                                        << "application.xml"
                                        << "game.swf" << QStringList{"icons"} << "pass word\\" << false;
    QTest::newRow("backslashes") << "AIRSDK"
                                 << "Java\\jre7\\bin\\"
                                 << "game"
                                 << "Q\\certificate.p12"
                                 << "out\\game.apk"
                                 << "application.xml"
                                 << "game.swf" << QStringList{"icons"} << "a\\b \\\\& mkdir pwned13\\\\" << false;
    // Letters outside ASCII in every path, names and the password: the
    // script is written in the console's code page.
    QTest::newRow("non-ASCII") << "J\u00fcrgen\\AIR SDK"
                               << "J\u00fcrgen\\Java \u00e9t\u00e9\\bin\\"
                               << "Spiele\\J\u00fcrgen"
                               << "J\u00fcrgen\\Zertifikat\u00e4.p12"
                               << "Ausgabe\\S\u00fc\u00df.apk"
                               << "app\u00e9.xml"
                               << "gr\u00fc\u00df.swf" << QStringList{"\u00e4pfel", "icons"} << "p\u00e4ss & \u00fc"
                               << false;
    // A letter the console's code page lacks: the script is in UTF-8.
    QTest::newRow("outside the code page") << "AIRSDK"
                                           << "Java\\jre7\\bin\\"
                                           << "\u0141ukasz \u0160imon"
                                           << "Q\\certificate.p12"
                                           << "out\\\u0141ukasz.apk"
                                           << "application.xml"
                                           << "game.swf" << QStringList{"icons"} << "" << false;
  }

  void makeApk() {
    QFETCH(QString, sdk);
    QFETCH(QString, java);
    QFETCH(QString, root);
    QFETCH(QString, cert);
    QFETCH(QString, apk);
    QFETCH(QString, descriptor);
    QFETCH(QString, mainFile);
    QFETCH(QStringList, entries);
    QFETCH(QString, password);
    QFETCH(bool, byHand);

    const QString caseDir = base_ + QStringLiteral("/q") + QString::number(++cases_);
    QDir(caseDir).removeRecursively();
    const QString caseWin = win(caseDir);

    qb::quillbox::BuildScriptInput in;
    in.airSdk = caseWin + QLatin1Char('\\') + sdk;
    in.java = caseWin + QLatin1Char('\\') + java;
    in.certificate = caseWin + QLatin1Char('\\') + cert;
    in.withPassword = qb::quillbox::HasPassword(password);
    in.apkFile = caseWin + QLatin1Char('\\') + apk;
    in.descriptorName = descriptor;
    in.mainFile = mainFile;
    in.packageEntries = qb::quillbox::SortPackageList(entries);
    in.rootFolder = caseWin + QLatin1Char('\\') + root + QLatin1Char('\\');
    QCOMPARE(qbtest::RefusalOf(
                 [&](QString* message) { return qb::quillbox::CheckBuildScript(qb::Flavour::Windows, in, message); }),
             QString());
    QCOMPARE(qbtest::RefusalOf([&](QString* message) {
               return qb::quillbox::CheckConsolePassword(qb::Flavour::Windows, password, message);
             }),
             QString());

    makeStandIn(unix(in.airSdk) + QStringLiteral("/bin"), QStringLiteral("adt.bat"));
    QVERIFY(QDir().mkpath(unix(in.java)));
    const QString scriptName = qb::quillbox::BuildScriptName(qb::Flavour::Windows);
    const QString script = in.rootFolder + scriptName;
    const QByteArray bytes =
        qb::quillbox::BuildScriptBytes(qb::Flavour::Windows, qb::quillbox::BuildScriptLines(qb::Flavour::Windows, in),
                                       oemCodePage_);
    writeFile(unix(script), bytes);
    if (apk.contains(QLatin1Char('%'))) {
      QString doubled = in.apkFile;
      QVERIFY(bytes.contains(doubled.replace(QLatin1String("%"), QLatin1String("%%")).toUtf8()));
    }

    const QString record = in.rootFolder + QStringLiteral("adt-record.txt");
    QMap<QString, QString> env{{QStringLiteral("QB_RECORD"), record}};
    if (in.withPassword && !byHand)
      env.insert(QLatin1String(qb::quillbox::kPasswordVariable),
                 qb::quillbox::ConsolePassword(qb::Flavour::Windows, password));
    const QString parameters = qb::quillbox::WindowsConsoleParameters(in.rootFolder, script);
    runConsole(caseDir, in.rootFolder, parameters, env);

    const Record r = readRecord(unix(record));
    QVERIFY2(r.present, "adt.bat was not reached");
    QStringList expected = {"-package", "-target", "apk", "-storetype", "pkcs12", "-keystore", in.certificate};
    if (in.withPassword && !byHand) expected << "-storepass" << password;
    expected << in.apkFile << descriptor << mainFile << in.packageEntries;
    QEXPECT_FAIL("percent", kWinePercent, Continue);
    QEXPECT_FAIL("outside the code page", kWineChcp, Continue);
    QCOMPARE(r.args, expected);
    QCOMPARE(r.cwd + QLatin1Char('\\'), in.rootFolder);
    // The Java setting comes first, so the java that was checked is the one
    // the packager runs, and its JDK is JAVA_HOME.
    QVERIFY2(r.env.value("PATH").startsWith(in.java + QLatin1Char(';')), qPrintable(r.env.value("PATH")));
    QCOMPARE(r.env.value("JAVA_HOME"), in.java.left(in.java.size() - int(qstrlen("\\bin\\"))));
    checkNoInjection(caseDir);

    // The password reached the packager through the console's environment
    // only: neither the script nor the console's command line holds it.
    if (in.withPassword && !byHand) {
      QCOMPARE(r.env.value(QLatin1String(qb::quillbox::kPasswordVariable)),
               qb::quillbox::ConsolePassword(qb::Flavour::Windows, password));
      QVERIFY(!bytes.contains(password.toUtf8()));
      QVERIFY(!parameters.contains(password));
    } else {
      QVERIFY(!r.env.contains(QLatin1String(qb::quillbox::kPasswordVariable)));
    }

    // The script selects the code page it is written in.
    if (QByteArray(QTest::currentDataTag()) == "non-ASCII")
      QVERIFY(bytes.startsWith("ECHO OFF\r\nchcp " + QByteArray::number(oemCodePage_) + " >nul\r\n"));
    if (QByteArray(QTest::currentDataTag()) == "outside the code page")
      QVERIFY(bytes.startsWith("ECHO OFF\r\nchcp 65001 >nul\r\n"));
  }

  // MakeAPK.bat with today's options against adtcheck.exe, the stand-in
  // packager that reads the SDK's airsdk.xml and refuses what adt refuses:
  // an APK for armv8, an App Bundle with an Android SDK in a folder with
  // letters outside ASCII and shell characters, each with a password from
  // the console's environment; an old SDK refuses -arch.
  void makeApkToday_data() {
    QTest::addColumn<bool>("today");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("platformSdk");  // below the case folder; empty: none
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("packaged");
    QTest::newRow("armv8 APK") << true << "apk"
                               << "armv8"
                               << ""
                               << "p\u00e4ss & !x! (1)" << true;
    QTest::newRow("App Bundle, non-ASCII Android SDK") << true << "aab"
                                                       << ""
                                                       << "J\u00fcrgen\\Android Sdk (x86) & ^!x!"
                                                       << "s3cret \u00fc & ^" << true;
    QTest::newRow("old SDK refuses -arch") << false << "apk"
                                           << "armv8"
                                           << ""
                                           << "secret" << false;
    QTest::newRow("old SDK, old line") << false << "apk"
                                       << ""
                                       << ""
                                       << "secret" << true;
  }
  void makeApkToday() {
    QFETCH(bool, today);
    QFETCH(QString, target);
    QFETCH(QString, arch);
    QFETCH(QString, platformSdk);
    QFETCH(QString, password);
    QFETCH(bool, packaged);
    const QString caseDir = base_ + QStringLiteral("/t") + QString::number(++cases_);
    QDir(caseDir).removeRecursively();
    const QString caseWin = win(caseDir);

    qb::quillbox::BuildScriptInput in;
    in.airSdk = caseWin + QStringLiteral("\\AIR SDK 51");
    in.java = caseWin + QStringLiteral("\\jdk-17\\bin\\");
    in.certificate = caseWin + QStringLiteral("\\Q\\certificate.p12");
    in.withPassword = true;
    in.apkFile = caseWin + QStringLiteral("\\out\\game.") + target;
    in.descriptorName = QStringLiteral("application.xml");
    in.mainFile = QStringLiteral("game.swf");
    in.packageEntries = {QStringLiteral("icons")};
    in.rootFolder = caseWin + QStringLiteral("\\game\\");
    in.target = target;
    in.arch = arch;
    if (!platformSdk.isEmpty()) in.platformSdk = caseWin + QLatin1Char('\\') + platformSdk;
    QCOMPARE(qbtest::RefusalOf(
                 [&](QString* message) { return qb::quillbox::CheckBuildScript(qb::Flavour::Windows, in, message); }),
             QString());
    QCOMPARE(qbtest::RefusalOf([&](QString* message) {
               return qb::quillbox::CheckConsolePassword(qb::Flavour::Windows, password, message);
             }),
             QString());

    // The SDK: airsdk.xml of its age, bin\adt.bat handing its arguments to adtcheck.exe.
    const QString bin = unix(in.airSdk) + QStringLiteral("/bin");
    writeFile(bin + QStringLiteral("/adt.bat"),
              qb::JoinLines({QStringLiteral("@echo off"), QStringLiteral("\"%~dp0adtcheck.exe\" %*")}));
    QFile::remove(bin + QStringLiteral("/adtcheck.exe"));
    QVERIFY(QFile::copy(exe_, bin + QStringLiteral("/adtcheck.exe")));
    QFile xml(QStringLiteral(QB_TEST_DATA_DIR "/quillbox/air-sdk/") +
              (today ? QStringLiteral("airsdk-51.xml") : QStringLiteral("airsdk-4.0.xml")));
    QVERIFY(xml.open(QIODevice::ReadOnly));
    writeFile(unix(in.airSdk) + QStringLiteral("/airsdk.xml"), xml.readAll());
    QVERIFY(QDir().mkpath(unix(in.java)));
    QVERIFY(QDir().mkpath(unix(caseWin + QStringLiteral("\\out"))));
    if (!in.platformSdk.isEmpty())
      QVERIFY(QDir().mkpath(unix(in.platformSdk) + QStringLiteral("/platforms/android-35")));
    writeFile(unix(in.certificate), "p12");
    writeFile(unix(in.rootFolder) + QStringLiteral("application.xml"),
              QStringLiteral("<application xmlns=\"http://ns.adobe.com/air/application/%1\"/>\r\n")
                  .arg(today ? QStringLiteral("51.2") : QStringLiteral("4.0"))
                  .toUtf8());
    writeFile(unix(in.rootFolder) + QStringLiteral("game.swf"), "FWS");
    QVERIFY(QDir().mkpath(unix(in.rootFolder) + QStringLiteral("icons")));

    const QString script = in.rootFolder + qb::quillbox::BuildScriptName(qb::Flavour::Windows);
    const QByteArray bytes =
        qb::quillbox::BuildScriptBytes(qb::Flavour::Windows, qb::quillbox::BuildScriptLines(qb::Flavour::Windows, in),
                                       oemCodePage_);
    writeFile(unix(script), bytes);
    QVERIFY(!bytes.contains(password.toUtf8()));
    const QString record = in.rootFolder + QStringLiteral("adt-record.txt");
    const QMap<QString, QString> env{{QStringLiteral("QB_RECORD"), record},
                                     {QLatin1String(qb::quillbox::kPasswordVariable),
                                      qb::quillbox::ConsolePassword(qb::Flavour::Windows, password)}};
    runConsole(caseDir, in.rootFolder, qb::quillbox::WindowsConsoleParameters(in.rootFolder, script), env);

    const Record r = readRecord(unix(record));
    QVERIFY2(r.present, "adt.bat was not reached");
    QStringList expected = {"-package", "-target", target};
    if (!arch.isEmpty()) expected << "-arch" << arch;
    expected << "-storetype"
             << "pkcs12"
             << "-keystore" << in.certificate << "-storepass" << password << in.apkFile << "application.xml";
    if (!in.platformSdk.isEmpty()) expected << "-platformsdk" << in.platformSdk;
    expected << "game.swf"
             << "icons";
    QCOMPARE(r.args, expected);
    QCOMPARE(QFileInfo::exists(unix(in.apkFile)), packaged);
    QVERIFY2(r.env.value("PATH").startsWith(in.java + QLatin1Char(';')), qPrintable(r.env.value("PATH")));
    QCOMPARE(r.env.value("JAVA_HOME"), caseWin + QStringLiteral("\\jdk-17"));
    checkNoInjection(caseDir);
  }

  void buildBat_data() {
    QTest::addColumn<QString>("workspace");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<QString>("antBin");
    QTest::addColumn<QString>("storePassword");
    QTest::addColumn<QString>("keyPassword");
    // false: the console gets the program's own cmd parameters (cd /d into
    // the project folder); true: "/k build.bat" started in that folder, to
    // check the script apart from those parameters.
    QTest::addColumn<bool>("startInFolder");

    QTest::newRow("ordinary") << "Workspace"
                              << "MyApp"
                              << "Java\\jdk1.7.0"
                              << "apache-ant\\bin"
                              << "secret"
                              << "keysecret" << false;
    QTest::newRow("no passwords") << "Workspace"
                                  << "MyApp"
                                  << "Java\\jdk1.7.0"
                                  << "apache-ant\\bin"
                                  << ""
                                  << " " << false;
    QTest::newRow("blanks") << "My Workspace"
                            << "MyApp"
                            << "Program Files\\Java\\jdk 1.7"
                            << "apache ant 1.9\\bin"
                            << "two  words "
                            << " lead" << false;
    QTest::newRow("hostile") << "Tom & mkdir pwned6 & (1) ^x !OS!"
                             << "MyApp"
                             << "jdk & mkdir pwned7 & (x86) ^ !x!"
                             << "ant & mkdir pwned8 & ^\\bin"
                             << "p&s ^x (1) <>|"
                             << "k^&(2)" << false;
    QTest::newRow("hostile script") << "Tom & mkdir pwned9 & (1) ^x !OS!"
                                    << "MyApp"
                                    << "jdk & mkdir pwned10 & (x86) ^ !x!"
                                    << "ant & mkdir pwned11 & ^\\bin"
                                    << "p&s ^x (1) <>|"
                                    << "k^&(2)" << true;
    QTest::newRow("bang in password") << "Workspace"
                                      << "MyApp"
                                      << "Java\\jdk1.7.0"
                                      << "apache-ant\\bin"
                                      << "pa!OS!ss"
                                      << "" << true;
    QTest::newRow("percent") << "Workspace"
                             << "MyApp"
                             << "Java\\jdk1.7.0"
                             << "apache-ant\\bin"
                             << "50% off"
                             << "" << true;
    QTest::newRow("quote in password") << "Workspace"
                                       << "MyApp"
                                       << "Java\\jdk1.7.0"
                                       << "apache-ant\\bin"
                                       << "pa\"ss"
                                       << "k\"" << false;
    QTest::newRow("ampersand after a quote") << "Workspace"
                                             << "MyApp"
                                             << "Java\\jdk1.7.0"
                                             << "apache-ant\\bin"
                                             << "a\"b & mkdir pwned12 & \""
                                             << "\"&mkdir pwned14" << false;
    QTest::newRow("trailing backslash") << "Workspace"
                                        << "MyApp"
                                        << "Java\\jdk1.7.0"
                                        << "apache-ant\\bin"
                                        << "store\\"
                                        << "key \\\\" << false;
    QTest::newRow("non-ASCII") << "J\u00fcrgen"
                               << "MyApp"
                               << "Java\\jdk \u00e9t\u00e9"
                               << "\u00e4nt\\bin"
                               << "p\u00e4ss"
                               << "" << false;
    QTest::newRow("Ant's syntax") << "Workspace"
                                  << "MyApp"
                                  << "Java\\jdk1.7.0"
                                  << "apache-ant\\bin"
                                  << "${key.alias} $$ %PATH%"
                                  << "$$x$" << false;
  }

  void buildBat() {
    QFETCH(QString, workspace);
    QFETCH(QString, project);
    QFETCH(QString, jdk);
    QFETCH(QString, antBin);
    QFETCH(QString, storePassword);
    QFETCH(QString, keyPassword);
    QFETCH(bool, startInFolder);

    const QString caseDir = base_ + QStringLiteral("/l") + QString::number(++cases_);
    QDir(caseDir).removeRecursively();
    const QString caseWin = win(caseDir);
    const QString projectFolder = caseWin + QLatin1Char('\\') + workspace + QLatin1Char('\\') + project;
    const QString jdkFolder = caseWin + QLatin1Char('\\') + jdk;
    const QString antPath = caseWin + QLatin1Char('\\') + antBin + QStringLiteral("\\ant.bat");

    QVERIFY(QDir().mkpath(unix(jdkFolder)));
    makeStandIn(unix(caseWin + QLatin1Char('\\') + antBin), QStringLiteral("ant.bat"));
    const QStringList lines = lw::BuildScriptLines(qb::Flavour::Windows, jdkFolder, antPath);
    const QByteArray bytes = lw::ScriptFileContent(qb::Flavour::Windows, lines, oemCodePage_);
    writeFile(unix(projectFolder) + QLatin1Char('/') + lw::BuildScriptName(qb::Flavour::Windows), bytes);

    QString error;
    QVERIFY2(lw::WriteCustomRules(unix(projectFolder), &error), qPrintable(error));

    const QString record = caseWin + QStringLiteral("\\ant-record.txt");
    const QMap<QString, QString> signing = lw::SigningEnvironment(storePassword, keyPassword);
    QMap<QString, QString> env = signing;
    env.insert(QStringLiteral("QB_RECORD"), record);
    // The program's console gets no working folder. After the script, the
    // console's environment goes to a file.
    const QString after = caseWin + QStringLiteral("\\console-env.txt");
    const QString parameters =
        (startInFolder ? QStringLiteral("/k build.bat") : lw::WindowsConsoleParameters(projectFolder)) +
        QStringLiteral(" & set > \"") + after + QLatin1Char('"');
    runConsole(caseDir, startInFolder ? projectFolder : QString(), parameters, env);

    const Record r = readRecord(unix(record));
    QVERIFY2(r.present, "ant.bat was not reached");
    QCOMPARE(r.args, QStringList({"clean", "release"}));
    QCOMPARE(r.cwd, projectFolder);
    QCOMPARE(r.env.value("JAVA_HOME"), jdkFolder + QLatin1Char('\\'));
    QVERIFY2(r.env.value("PATH").endsWith(QLatin1Char(';') + caseWin + QLatin1Char('\\') + antBin),
             qPrintable(r.env.value("PATH")));
    checkNoInjection(caseDir);

    // The passwords reached Ant's environment as typed, were on no command
    // line and in no file of the project, and the console that stays open
    // holds them no longer once Ant has finished.
    for (auto it = signing.begin(); it != signing.end(); ++it) QCOMPARE(r.env.value(it.key().toUpper()), it.value());
    QByteArray console;
    QVERIFY(qb::ReadFile(unix(after), &console));
    for (const char* variable : {lw::kStorePasswordVariable, lw::kKeyPasswordVariable})
      QVERIFY2(!console.toUpper().contains(QByteArray(variable) + '='), console.constData());
    for (const QString& password : {storePassword, keyPassword}) {
      if (password.trimmed().isEmpty()) continue;
      QVERIFY(!bytes.contains(password.toUtf8()));
      QVERIFY(!parameters.contains(password));
      QVERIFY2(!r.commandLine.contains(password), qPrintable(r.commandLine));
      for (QDirIterator it(unix(projectFolder), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
           it.hasNext();) {
        QByteArray content;
        QVERIFY(qb::ReadFile(it.next(), &content));
        QVERIFY2(!content.contains(password.toUtf8()) && !content.contains(password.toLatin1()),
                 qPrintable(it.filePath()));
      }
      QVERIFY(!console.contains(password.toUtf8()) && !console.contains(password.toLatin1()));
    }
  }

  // What cmd cannot carry is refused before any script is written.
  void refusals() {
    qb::quillbox::BuildScriptInput in;
    in.airSdk = "C:\\AIRSDK";
    in.java = "C:\\Java\\";
    in.certificate = "C:\\Q\\certificate.p12";
    in.apkFile = "C:\\out\\game.apk";
    in.descriptorName = "application.xml";
    in.mainFile = "game.swf";
    in.rootFolder = "C:\\game\\";
    QCOMPARE(qbtest::RefusalOf(
                 [&](QString* message) { return qb::quillbox::CheckBuildScript(qb::Flavour::Windows, in, message); }),
             QString());
    qb::quillbox::BuildScriptInput quoted = in;
    quoted.packageEntries = {"a\"b"};
    QVERIFY(!qbtest::RefusalOf([&](QString* message) {
               return qb::quillbox::CheckBuildScript(qb::Flavour::Windows, quoted, message);
             }).isEmpty());
    qb::quillbox::BuildScriptInput percent = in;
    percent.rootFolder = "C:\\100%PATH%\\";
    QVERIFY(!qbtest::RefusalOf([&](QString* message) {
               return qb::quillbox::CheckBuildScript(qb::Flavour::Windows, percent, message);
             }).isEmpty());
    QVERIFY(!qbtest::RefusalOf([&](QString* message) {
               return qb::quillbox::CheckConsolePassword(qb::Flavour::Windows, "pa\"ss", message);
             }).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestCommonWinBatchScripts)
#include "test_common_win_batch_scripts.moc"
