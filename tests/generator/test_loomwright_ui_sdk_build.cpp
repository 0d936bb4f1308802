// The wizards build with an SDK as it is installed today, from the window:
// a test SDK of this machine's aapt2, aapt, zipalign and apksigner, the
// JDK, a stand-in d8 and platform jars of stand-in classes and the real
// framework resources. Folders and passwords hold what shells and cmd
// would read as syntax.
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "android_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "kindle_form.h"
#include "lwg_fixtures.h"
#include "process.h"
#include "program_folder.h"
#include "recording_runner.h"
#include "require_tool.h"
#include "signing_fixture.h"
#include "sdk_build.h"
#include "test_sdk.h"
#include "tool_run.h"
#include "wizard_pages.h"

using qb::DialogRequest;
using qb::Dialogs;
using qbtest::Find;
using qbtest::kHostile;
using qbtest::kKeyPassword;
using qbtest::kStorePassword;

namespace {

QString Run(const QString& program, const QStringList& args, int* code = nullptr) {
  const qbtest::ToolRun r = qbtest::RunTool(program, args);
  if (code) *code = r.exitCode;
  return r.output;
}

// The SHA-256 digest of the keystore's certificate as apksigner prints it.
QString CertificateDigest(const QString& keystore, const QString& alias) {
  const QString list =
      Run("keytool", {"-list", "-v", "-keystore", keystore, "-alias", alias, "-storepass", kStorePassword});
  const QRegularExpressionMatch m = QRegularExpression("SHA256: ([0-9A-F:]+)").match(list);
  return m.captured(1).remove(':').toLower();
}

}  // namespace

class TestLoomwrightUiSdkBuild : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString sdk_;      // aapt2 and aapt
  QString aaptSdk_;  // aapt only
  QString d8Record_;
  QString aaptD8Record_;
  QString d8Fail_;
  QString awv_;
  QString keystore_;
  QString jdk_;
  std::shared_ptr<qbtest::RecordingRunner> runner_;

  struct Build {
    std::unique_ptr<TWizardBox> box;
    QString project;  // the project folder
  };

  // A wizard with every page filled for `target`, ready to build.
  Build prepare(bool kindle, const QString& sdk, int target, bool online, const QString& workspace) {
    Build b;
    if (kindle)
      b.box = std::make_unique<TKindleBox>();
    else
      b.box = std::make_unique<TAndroidBox>();
    TWizardBox* box = b.box.get();
    QDir().mkpath(workspace);
    Find<QLineEdit>(box, "DroidSDK")->setText(sdk);
    Find<QLineEdit>(box, "JDK")->setText(jdk_);
    Find<QLineEdit>(box, "ANT")->clear();
    if (kindle) Find<QLineEdit>(box, "WebView")->setText(awv_);
    qbtest::FillProjectPage(box, workspace, "Lame & \"X\"", QString("android-%1").arg(target));
    Find<QAbstractButton>(box, "NextTab4")->click();
    b.project = workspace + "/LameX";
    Find<QLineEdit>(box, "storefile")->setText(keystore_);
    Find<QLineEdit>(box, "storepass1")->setText(kStorePassword);
    Find<QLineEdit>(box, "KeyAlias")->setText(qbtest::kKeyAlias);
    Find<QLineEdit>(box, "PassEdit")->setText(kKeyPassword);
    Find<QSpinBox>(box, "VCode")->setValue(7);
    Find<QLineEdit>(box, "VName")->setText("2.1");
    if (online) {
      Find<QRadioButton>(box, "OnlineApp")->setChecked(true);
      Find<QLineEdit>(box, "AppURL")->setText("http://example.com/app");
    } else {
      QDir().mkpath(b.project + "/assets");
      qb::WriteFileAtomic(b.project + "/assets/index.html", "<html/>");
      Find<QRadioButton>(box, "LocalApp")->setChecked(true);
      Find<QLineEdit>(box, "AppURL")->setText("index.html");
    }
    return b;
  }

  QString log(TWizardBox* box) { return Find<QPlainTextEdit>(box, "CMemo")->toPlainText(); }

  // No password in any argument the tools got, in the log, or in any file
  // of the project.
  void checkNoPasswordLeft(TWizardBox* box, const QString& project) {
    const QString trace = qbtest::PasswordTrace(runner_->runs + runner_->detached, log(box), project);
    QVERIFY2(trace.isEmpty(), qPrintable(trace));
  }

 private slots:
  void initTestCase() {
    QB_REQUIRE_TOOL("keytool");
    QB_REQUIRE_TOOL("apksigner");
    QB_REQUIRE_TOOL("aapt");
    QB_REQUIRE_TOOL("zipalign");
    Dialogs::setTestMode(true);
    const QString copyProblem = qbtest::UseWizardProgramFolder(root_.path() + "/prog");
    QVERIFY2(copyProblem.isEmpty(), qPrintable(copyProblem));

    const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(root_.path() + "/SDK" + kHostile);
    QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
    sdk_ = sdk.folder;
    d8Record_ = sdk.d8Record;
    d8Fail_ = sdk.d8FailSwitch;
    qbtest::TestSdkOptions aaptOnly;
    aaptOnly.aapt2 = false;
    aaptOnly.platforms = {34};
    const qbtest::TestSdk old = qbtest::MakeCurrentSdk(root_.path() + "/aapt SDK" + kHostile, aaptOnly);
    QVERIFY2(old.error.isEmpty(), qPrintable(old.error));
    aaptSdk_ = old.folder;
    aaptD8Record_ = old.d8Record;
    awv_ = root_.path() + "/awv" + kHostile;
    const QString awvError = qbtest::MakeAmazonWebViewJars(awv_);
    QVERIFY2(awvError.isEmpty(), qPrintable(awvError));
    jdk_ = qbtest::JdkFolder();
    QVERIFY(QFileInfo(jdk_ + "/bin/java").isFile());

    keystore_ = root_.path() + "/keys" + kHostile + "/app.keystore";
    const QString keyProblem = qbtest::MakeSigningKeystore(keystore_);
    QVERIFY2(keyProblem.isEmpty(), qPrintable(keyProblem));
  }

  void init() {
    Dialogs::clearAsked();
    runner_ = std::make_shared<qbtest::RecordingRunner>();
    qb::SetProcessRunner(runner_);
  }
  void cleanup() { qb::SetProcessRunner(nullptr); }

  // The Config page takes a current SDK without Ant; the picker keeps it
  // and says which build tools it found.
  void toolCheckTakesACurrentSdk() {
    TAndroidBox box;
    Find<QLineEdit>(&box, "DroidSDK")->setText(sdk_);
    Find<QLineEdit>(&box, "JDK")->setText(jdk_);
    Find<QLineEdit>(&box, "ANT")->clear();
    Find<QAbstractButton>(&box, "NextTab1")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    QVERIFY(box.toolsReady());

    Find<QLineEdit>(&box, "DroidSDK")->clear();
    Find<QPlainTextEdit>(&box, "CMemo")->clear();
    Dialogs::setNextFileName(sdk_);
    Find<QAbstractButton>(&box, "PickDroidFolder")->click();
    QCOMPARE(Find<QLineEdit>(&box, "DroidSDK")->text(), sdk_);
    const QStringList lines = log(&box).split('\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].endsWith(": /build-tools/34.0.0 was found: aapt2, zipalign, d8 and apksigner."),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].endsWith(": /platform-tools/adb was found."), qPrintable(lines[1]));

    // Reload lists the platforms with their android.jar.
    Find<QAbstractButton>(&box, "ReloadAPIS")->click();
    QCOMPARE(log(&box), QString("Installed platforms:\nandroid-17\nandroid-34"));
    QVERIFY(runner_->runs.isEmpty());

    // Manage: there is no SDK manager to open, the message says what to run.
    Dialogs::clearAsked();
    Find<QAbstractButton>(&box, "ManageAPIS")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY2(Dialogs::lastAsked().text.contains(qb::SdkManagerInstallLine()), qPrintable(Dialogs::lastAsked().text));
    QVERIFY(runner_->detached.isEmpty());
  }

  void buildsASignedPackage_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<int>("target");
    QTest::addColumn<bool>("aaptOnly");
    QTest::addColumn<QString>("locale");  // LC_ALL of the program
    QTest::newRow("android, old target") << false << 17 << false << "";
    QTest::newRow("android, current target") << false << 34 << false << "";
    QTest::newRow("android, aapt only") << false << 34 << true << "";
    QTest::newRow("android, C locale") << false << 34 << false << "C";
    QTest::newRow("kindle, old target") << true << 17 << false << "";
    QTest::newRow("kindle, current target") << true << 34 << false << "";
  }
  void buildsASignedPackage() {
    QFETCH(bool, kindle);
    QFETCH(int, target);
    QFETCH(bool, aaptOnly);
    QFETCH(QString, locale);

    const bool current = target >= 31;
    QTemporaryDir work;
    Build b = prepare(kindle, aaptOnly ? aaptSdk_ : sdk_, target, current, work.path() + "/out" + kHostile);
    const QString p = b.project;
    QDir().mkpath(p + "/APK-Final");
    QVERIFY(qb::WriteFileAtomic(p + "/APK-Final/LameX.apk", "an earlier build"));
    Dialogs::clearAsked();

    // Under a locale that is not UTF-8 the Java tools would read the
    // folders' letters wrong, unless told otherwise.
    const QByteArray oldLocale = qgetenv("LC_ALL");
    qputenv("LC_ALL", locale.toUtf8());
    Find<QAbstractButton>(b.box.get(), "BuildAppBtn")->click();
    qputenv("LC_ALL", oldLocale);

    QVERIFY2(Dialogs::asked().isEmpty(),
             qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text + "\n" + log(b.box.get())));
    const QString apk = p + "/APK-Final/LameX.apk";
    const QString shown = log(b.box.get());
    for (int step = 1; step <= 5; ++step)
      QVERIFY2(shown.contains(QString("Step %1 of 5").arg(step)), qPrintable(shown));
    QVERIFY2(shown.contains("stand-in d8 wrote classes.dex"), qPrintable(shown));  // a tool's own output
    QVERIFY(shown.endsWith("\nThe signed package: " + apk));
    QCOMPARE(shown.count("igned package: "), 1);  // named once
    QCOMPARE(runner_->detached.last().arguments, QStringList{p + "/APK-Final"});
    QStringList programs;
    for (const qb::ProcessSpec& run : runner_->runs) programs << QFileInfo(run.program).fileName();
    // keytool opens the store, proves the key's password and names its
    // algorithm first.
    const QStringList key{"keytool", "keytool", "keytool"};
    QCOMPARE(programs, key + (aaptOnly ? QStringList({"aapt", "javac", "java", "zipalign", "java", "java"})
                                       : QStringList({"aapt2", "aapt2", "javac", "java", "zipalign", "java", "java"})));
    QCOMPARE(runner_->runs[1].arguments.first(), QStringLiteral("-certreq"));

    // Signed with the wizard's key, v1 and v2, and verified.
    int code = 0;
    const QString certs = Run("apksigner", {"verify", "--verbose", "--print-certs", apk}, &code);
    QVERIFY2(code == 0, qPrintable(certs));
    QVERIFY2(certs.contains("Verified using v1 scheme (JAR signing): true") &&
                 certs.contains("Verified using v2 scheme (APK Signature Scheme v2): true"),
             qPrintable(certs));
    const QString digest = CertificateDigest(keystore_, qbtest::kKeyAlias);
    QVERIFY(!digest.isEmpty());
    QVERIFY2(certs.contains("Signer #1 certificate SHA-256 digest: " + digest), qPrintable(certs));
    const QString aligned = Run("zipalign", {"-c", "-p", "4", apk}, &code);
    QVERIFY2(code == 0, qPrintable(aligned));
    const QString listing = Run("aapt", {"list", "-v", apk});
    QVERIFY2(QRegularExpression("Stored[^\\n]*resources\\.arsc").match(listing).hasMatch(), qPrintable(listing));
    QVERIFY2(QRegularExpression("Deflate[^\\n]*classes\\.dex").match(listing).hasMatch(), qPrintable(listing));
    QCOMPARE(listing.contains("assets/index.html"), !current);

    // What the package says of itself.
    const QString badging = Run("aapt", {"dump", "badging", apk});
    QVERIFY2(badging.contains("package: name='com.lame.app' versionCode='7' versionName='2.1'"), qPrintable(badging));
    QVERIFY2(badging.contains(QString("sdkVersion:'%1'").arg(kindle ? 17 : 8)), qPrintable(badging));
    QVERIFY2(badging.contains(QString("targetSdkVersion:'%1'").arg(target)), qPrintable(badging));
    // (aapt prints a quote of the label with a backslash before it)
    QVERIFY2(badging.contains("application-label:'Lame & \\\"X\\\"'"), qPrintable(badging));
    QVERIFY2(badging.contains("launchable-activity: name='com.lame.app.LameX'"), qPrintable(badging));
    const QString tree = Run("aapt", {"dump", "xmltree", apk, "AndroidManifest.xml"});
    QCOMPARE(tree.contains("android:exported"), current);
    QCOMPARE(tree.contains("android:usesCleartextTraffic"), current);  // the current rows load http://

    // From target 26 the launcher icon is the adaptive one, of three
    // layers; below, the drawable pictures (xxxhdpi too) under either name.
    const bool adaptive = target >= 26;
    const QString icon = Run("aapt", {"dump", "xmltree", apk, "res/mipmap-anydpi-v26/ic_launcher.xml"}, &code);
    QCOMPARE(code == 0, adaptive);
    if (adaptive) {
      static const QRegularExpression layers(
          "E: adaptive-icon[^\\n]*\\n\\s*E: background[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+\\n"
          "\\s*E: foreground[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+\\n"
          "\\s*E: monochrome[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+");
      QVERIFY2(layers.match(icon).hasMatch(), qPrintable(icon));
    }
    const QString resources = Run("aapt", {"dump", "resources", apk});
    QVERIFY2(resources.contains(adaptive ? "mipmap/ic_launcher" : "drawable/ic_launcher"), qPrintable(resources));
    QVERIFY2(badging.contains("application-icon-640:'res/drawable-xxxhdpi") ||
                 (adaptive && badging.contains("application-icon-640:'res/mipmap-anydpi-v26/ic_launcher.xml'")),
             qPrintable(badging));
    QVERIFY2(listing.contains("res/drawable-xxxhdpi") || listing.contains("res/drawable-xxxhdpi-v4"),
             qPrintable(listing));
    QCOMPARE(listing.contains("ic_launcher_monochrome.png"), adaptive);
    // The store icon beside the package.
    const QImage store(p + "/APK-Final/LameX-play-512.png");
    QCOMPARE(store.size(), QSize(512, 512));
    QVERIFY(shown.contains("The store icon: " + p + "/APK-Final/LameX-play-512.png"));

    // d8 got the classes, the Kindle jars, the lowest level and the platform.
    const QStringList d8 = qbtest::RecordedArgs(aaptOnly ? aaptD8Record_ : d8Record_);
    QVERIFY2(d8.join(' ').contains(QString("--min-api %1 --lib %2/platforms/android-%3/android.jar")
                                       .arg(kindle ? 17 : 8)
                                       .arg(aaptOnly ? aaptSdk_ : sdk_)
                                       .arg(target)),
             qPrintable(d8.join(' ')));
    QVERIFY(d8.contains(p + "/bin/classes/com/lame/app/LameX.class"));
    QCOMPARE(d8.contains(p + "/libs/awv_interface.jar"), kindle);

    checkNoPasswordLeft(b.box.get(), p);
  }

  // A failing step: the tool's own words and the step in the message, the
  // earlier build's package in APK-Final as it was (the log and the message
  // say so), nothing after it run.
  void failingStepKeepsTheEarlierPackage_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("words");
    QTest::newRow("d8 fails") << "d8"
                              << "step 3 of 5"
                              << "Error: stand-in d8 was told to fail";
    // A source javac refuses: its first error, not a word on the JDK.
    QTest::newRow("javac refuses a source")
        << "javac"
        << "step 2 of 5"
        << "\r\rjavac's first error:\r{project}/src/com/lame/app/Broken.java:2: error: ";
  }
  // A key password the keystore refuses, or none where the key has its
  // own, is found by keytool before any tool of the build runs: the cause,
  // which password, and the page where it is given.
  void aWrongKeyPasswordStopsBeforeTheBuild_data() {
    QTest::addColumn<QString>("keyPassword");
    QTest::newRow("wrong") << "not the key's";
    QTest::newRow("none, the store's tried") << "";
  }
  void aWrongKeyPasswordStopsBeforeTheBuild() {
    QFETCH(QString, keyPassword);
    QTemporaryDir work;
    Build b = prepare(false, sdk_, 34, true, work.path() + "/out" + kHostile);
    const QString apk = b.project + "/APK-Final/LameX.apk";
    QDir().mkpath(b.project + "/APK-Final");
    QVERIFY(qb::WriteFileAtomic(apk, "an earlier build"));
    Find<QLineEdit>(b.box.get(), "PassEdit")->setText(keyPassword);
    Dialogs::clearAsked();
    runner_->runs.clear();
    Find<QAbstractButton>(b.box.get(), "BuildAppBtn")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().text,
             QString("The password of the key \"lame key\" is wrong:\rCannot recover key\r\rGive the key's password "
                     "as Private Key Password under Signing Options on the last page."));
    QVERIFY(!runner_->runs.isEmpty());
    for (const qb::ProcessSpec& run : runner_->runs)
      QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
    QCOMPARE(lwg::ReadAll(apk), QByteArray("an earlier build"));
    checkNoPasswordLeft(b.box.get(), b.project);
  }

  void failingStepKeepsTheEarlierPackage() {
    QFETCH(QString, fault);
    QFETCH(QString, step);
    QFETCH(QString, words);
    QTemporaryDir work;
    Build b = prepare(false, sdk_, 34, true, work.path() + "/out" + kHostile);
    const QString apk = b.project + "/APK-Final/LameX.apk";
    QDir().mkpath(b.project + "/APK-Final");
    QVERIFY(qb::WriteFileAtomic(apk, "an earlier build"));
    if (fault == "d8") qb::WriteFileAtomic(d8Fail_, "");
    if (fault == "key") Find<QLineEdit>(b.box.get(), "PassEdit")->setText("not the key's");
    if (fault == "javac") {
      QVERIFY(QDir().mkpath(b.project + "/src/com/lame/app"));
      QVERIFY(qb::WriteFileAtomic(b.project + "/src/com/lame/app/Broken.java",
                                  "package com.lame.app;\nclass Broken { int x = ; }\n"));
      words.replace("{project}", b.project);
    }
    Dialogs::clearAsked();
    Find<QAbstractButton>(b.box.get(), "BuildAppBtn")->click();
    QFile::remove(d8Fail_);

    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    const QString message = Dialogs::lastAsked().text;
    QVERIFY2(message.contains("The build stopped at " + step) && message.contains(words), qPrintable(message));
    if (fault == "javac") QVERIFY2(!message.contains("JDK"), qPrintable(message));
    if (fault == "d8") QVERIFY2(log(b.box.get()).contains(words), qPrintable(log(b.box.get())));
    QCOMPARE(lwg::ReadAll(apk), QByteArray("an earlier build"));
    QCOMPARE(QDir(b.project + "/APK-Final").entryList(QDir::Files | QDir::Hidden), QStringList{"LameX.apk"});
    const QString note = "The package in APK-Final is the earlier one, of " +
                         QFileInfo(apk).lastModified().toString("yyyy-MM-dd HH:mm:ss") + ": " + apk;
    QVERIFY2(message.endsWith("\r" + note), qPrintable(message));
    QVERIFY2(log(b.box.get()).endsWith("\n" + note), qPrintable(log(b.box.get())));
    if (fault == "d8")
      for (const qb::ProcessSpec& run : runner_->runs) QVERIFY(!run.program.endsWith("zipalign"));
    QVERIFY(runner_->detached.isEmpty());  // no folder opened
    // The project is remembered all the same, to be built again once mended.
    QVERIFY(QFileInfo(b.project + "/LameX.lwproj").isFile());
    checkNoPasswordLeft(b.box.get(), b.project);
  }

  // A keystore that does not open with its password, or lacks the key, is
  // refused before anything is built, with keytool's cause and where the
  // window takes the value; the earlier package stays as it was.
  void keyRefusedBeforeTheBuild_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong keystore password")
        << "store"
        << "Can't open the keystore \"app.keystore\":\rKeystore was tampered with, or password was incorrect\r"
           "Check its password, and that the file is a keystore.\rGive the keystore's password again on the "
           "Keystore page.";
    QTest::newRow("alias the store lacks")
        << "alias"
        << "The keystore \"app.keystore\" holds no key \"nosuch\": set \"Key Alias:\" on the last page to the alias "
           "of one of its keys.";
    QTest::newRow("keystore gone") << "gone"
                                   << "Can't find the keystore \"{store}\".\rLoad or create one on the "
                                      "Keystore page.";
  }
  void keyRefusedBeforeTheBuild() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString store = work.path() + "/app.keystore";
    QVERIFY(QFile::copy(keystore_, store));
    Build b = prepare(false, sdk_, 34, true, work.path() + "/out");
    Find<QLineEdit>(b.box.get(), "storefile")->setText(store);
    const QString apk = b.project + "/APK-Final/LameX.apk";
    QDir().mkpath(b.project + "/APK-Final");
    QVERIFY(qb::WriteFileAtomic(apk, "an earlier build"));
    if (fault == "store") Find<QLineEdit>(b.box.get(), "storepass1")->setText("not the store's");
    if (fault == "alias") Find<QLineEdit>(b.box.get(), "KeyAlias")->setText("nosuch");
    if (fault == "gone") QVERIFY(QFile::remove(store));
    Dialogs::clearAsked();
    Find<QAbstractButton>(b.box.get(), "BuildAppBtn")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QCOMPARE(Dialogs::lastAsked().text, QString(message).replace("{store}", store));
    for (const qb::ProcessSpec& run : runner_->runs)
      QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
    QCOMPARE(lwg::ReadAll(apk), QByteArray("an earlier build"));
    QVERIFY(!QFileInfo::exists(b.project + "/LameX.lwproj"));  // nothing was built
  }

  // While a build runs only Stop can be used: a second click on Build does
  // nothing; Stop (or closing the window, answered Yes) ends the running
  // tool and what it started, and leaves no package of that build.
  // Closing asks first; No lets the build go on.
  void stopEndsTheBuild_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("Stop, an earlier package") << "stop earlier";
    QTest::newRow("closing, answered No, then Stop") << "close no";
    QTest::newRow("closing, answered Yes") << "close yes";
  }
  void stopEndsTheBuild() {
    QFETCH(QString, how);
    QTemporaryDir work;
    const QString pids = work.path() + "/javac-pids";
    const QString jdkError = qbtest::MakeWaitingJdk(work.path() + "/jdk", jdk_, pids, false);
    QVERIFY2(jdkError.isEmpty(), qPrintable(jdkError));
    Build b = prepare(false, sdk_, 34, true, work.path() + "/out");
    TWizardBox* box = b.box.get();
    Find<QLineEdit>(box, "JDK")->setText(work.path() + "/jdk");
    const bool earlier = how.endsWith(" earlier");
    how.remove(" earlier");
    const QString apk = b.project + "/APK-Final/LameX.apk";
    if (earlier) {
      QDir().mkpath(b.project + "/APK-Final");
      QVERIFY(qb::WriteFileAtomic(apk, "an earlier build"));
    }
    box->show();
    Find<QStackedWidget>(box, "MyTabs")->setCurrentWidget(Find<QWidget>(box, "FinalTab"));
    auto* build = Find<QPushButton>(box, "BuildAppBtn");
    auto* stop = Find<QPushButton>(box, "StopBuild");
    QVERIFY(!stop->isEnabled());
    Dialogs::clearAsked();

    // What the window is like once javac runs, and what the test does then.
    QStringList during;
    QList<qint64> tools;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
      if (!tools.isEmpty()) return;
      tools = qbtest::RecordedPids(pids);
      if (tools.size() != 2) return tools.clear();
      for (const char* name : {"BuildAppBtn", "BackTab2", "PassEdit", "AppURL", "StopBuild"})
        during << QString("%1 %2").arg(name).arg(Find<QWidget>(box, name)->isEnabled());
      build->click();  // a second click
      if (how == "stop") {
        stop->click();
        return;
      }
      Dialogs::setNextAnswer(how == "close yes" ? QMessageBox::Yes : QMessageBox::No);
      box->close();
      during << QString("visible %1").arg(box->isVisible());
      if (how == "close no") stop->click();
    });
    poll.start(20);
    build->click();
    poll.stop();

    QCOMPARE(tools.size(), 2);
    QCOMPARE(during.mid(0, 5), QStringList({"BuildAppBtn 0", "BackTab2 0", "PassEdit 0", "AppURL 0", "StopBuild 1"}));
    for (const qint64 pid : tools) QVERIFY2(qbtest::ProcessGone(pid), qPrintable(QString::number(pid)));
    int javacRuns = 0;
    for (const qb::ProcessSpec& run : runner_->runs) javacRuns += run.program.endsWith("/javac");
    QCOMPARE(javacRuns, 1);
    QVERIFY2(log(box).contains("The build was stopped at step 2 of 5"), qPrintable(log(box)));
    QStringList asked;
    for (const DialogRequest& r : Dialogs::asked()) asked << r.text;
    if (how == "stop") {
      QCOMPARE(asked, QStringList());
    } else {
      QCOMPARE(asked, QStringList{"A build is running.\rStop it and close the window?"});
      QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Question);
      QCOMPARE(during.last(), QString("visible 1"));  // closed only once the build has ended
    }
    QCOMPARE(box->isVisible(), how != "close yes");
    QVERIFY(build->isEnabled());
    QVERIFY(!stop->isEnabled());
    QVERIFY(Find<QWidget>(box, "BackTab2")->isEnabled());
    if (earlier) {
      // The log says the earlier package stays, as after a failed step.
      QCOMPARE(lwg::ReadAll(apk), QByteArray("an earlier build"));
      const QString note = "The package in APK-Final is the earlier one, of " +
                           QFileInfo(apk).lastModified().toString("yyyy-MM-dd HH:mm:ss") + ": " + apk;
      QVERIFY2(log(box).endsWith("\n" + note), qPrintable(log(box)));
      QCOMPARE(log(box).count(note), 1);
      return;
    }
    QVERIFY(!QFileInfo::exists(apk));
    QDirIterator it(b.project, {"*.apk"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
  }

  // A build-tools folder that lost a tool: the build says what is missing
  // and how to get it, and runs nothing.
  void missingToolIsNamed() {
    QTemporaryDir work;
    const qbtest::TestSdk broken = qbtest::MakeCurrentSdk(work.path() + "/SDK" + kHostile, {});
    QVERIFY2(broken.error.isEmpty(), qPrintable(broken.error));
    QVERIFY(QFile::remove(broken.buildTools + "/zipalign"));
    Build b = prepare(false, broken.folder, 34, true, work.path() + "/out");
    Dialogs::clearAsked();
    Find<QAbstractButton>(b.box.get(), "BuildAppBtn")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    const QString message = Dialogs::lastAsked().text;
    QVERIFY2(message.contains("Can't find the Android build tools") && message.contains("zipalign") &&
                 message.contains(qb::SdkManagerInstallLine()),
             qPrintable(message));
    // No build tool ran (keytool opened the store before).
    for (const qb::ProcessSpec& run : runner_->runs)
      QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
    QVERIFY(!QFileInfo::exists(b.project + "/APK-Final/LameX.apk"));
  }
};

QTEST_MAIN(TestLoomwrightUiSdkBuild)
#include "test_loomwright_ui_sdk_build.moc"
