// The build run and the keystore rules outside the window: the console a
// build asks for, the Keystore page's checks in their order, whether keytool
// made the store, a run whose SDK tool cannot start, and the build
// service's check of a request, every problem at once with its class.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "build_run.h"
#include "build_service.h"
#include "keystore.h"
#include "lwg_fixtures.h"
#include "process.h"
#include "recording_runner.h"
#include "refusal_of.h"
#include "stand_ins.h"
#include "text_rules.h"

using namespace lw;
using qb::Flavour;

namespace {

// A front end's words for its inputs, in brackets, as the build service
// asks for them.
QString BracketAdvice(const BuildAdviceFor& about) {
  // Keystore and ToolLocation echo about.named, so a test can check which path the service handed
  // over: a JDK at /t/jdk comes back as [/t/jdk]. An input without a case here yields an empty
  // string, so it adds no bracket to its message.
  switch (about.input) {
    case BuildInput::NoKeystore: return QStringLiteral("[keystore]");
    case BuildInput::NoKeyAlias: return QStringLiteral("[alias]");
    case BuildInput::Keystore:
    case BuildInput::ToolLocation: return QStringLiteral("[") + about.named + QLatin1Char(']');
    default: return {};
  }
}

}  // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only fills the
// table for its namesake, which then runs once per row. The class has no fields; each test builds
// its own request and temporary folder.
class TestLoomwrightCoreBuildRun : public QObject {
  Q_OBJECT
 private slots:
  // The flavour travels as an int, which a QTest column takes without registering a type, and is
  // cast back in the test. Rows with ok false leave script empty because the test returns before
  // comparing it.
  void consoleStart_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("script");
    QTest::newRow("linux") << int(Flavour::Linux) << "/w/My App" << true << "/w/My App/build.sh";
    QTest::newRow("linux, percent is text") << int(Flavour::Linux) << "/w/100%" << true << "/w/100%/build.sh";
    QTest::newRow("windows") << int(Flavour::Windows) << "C:/w/App" << true << "C:/w/App/build.bat";
    // In a Windows command line a percent sign can start a variable and a quote ends a quoted
    // path, so both are refused there, while the Linux row above accepts the same percent.
    QTest::newRow("windows, percent") << int(Flavour::Windows) << "C:/w/100%" << false << "";
    QTest::newRow("windows, quote") << int(Flavour::Windows) << "C:/w/a\"b" << false << "";
  }
  void consoleStart() {
    QFETCH(int, flavour);
    QFETCH(QString, folder);
    QFETCH(bool, ok);
    QFETCH(QString, script);
    qb::ConsoleStart start;
    QString error;
    // The second password is a single space, standing for one left blank; the environment checks
    // below rely on it.
    QCOMPARE(BuildConsoleStart(Flavour(flavour), folder, "store pass", " ", &start, &error), ok);
    if (!ok) {
      QString expected;
      // The expected refusal is taken from CheckWindowsConsoleFolder itself, so its wording can
      // change without touching this test. The folder goes in with native separators, because the
      // message has to match what BuildConsoleStart reports.
      QVERIFY(!CheckWindowsConsoleFolder(QDir::toNativeSeparators(folder), &expected));
      QCOMPARE(error, expected);
      // A refused folder must leave no script behind that a caller could still start.
      QVERIFY(start.script.isEmpty());
      return;
    }
    QVERIFY(error.isEmpty());
    QCOMPARE(start.folder, folder);
    QCOMPARE(start.script, script);
    // This is compared for the Linux rows too, so the Windows parameters are filled in whatever
    // the flavour.
    QCOMPARE(start.windowsParameters, WindowsConsoleParameters(QDir::toNativeSeparators(folder)));
    // Only the password that is not blank reaches the console.
    QCOMPARE(start.environment, SigningEnvironment("store pass", " "));
    // The comparison above would still hold if both sides carried the blank password; the count of
    // one rules that out.
    QCOMPARE(start.environment.size(), 1);
  }

  // The separator comes from the flavour in the request and not from the machine running the test,
  // so both halves must pass on either system.
  void projectFolderFollowsTheFlavour() {
    BuildRequest r;
    r.workspace = "C:\\work";
    r.project.project = "LameX";
    r.flavour = Flavour::Windows;
    QCOMPARE(BuildProjectFolder(r), QString("C:\\work\\LameX"));
    r.flavour = Flavour::Linux;
    r.workspace = "/work";
    QCOMPARE(BuildProjectFolder(r), QString("/work/LameX"));
  }

  void sdkToolThatCannotStartStopsTheRun() {
    auto runner = std::make_shared<qbtest::RecordingRunner>();
    qb::SetProcessRunner(runner);
    // A failing QVERIFY or QCOMPARE returns from the slot at once. The guard still takes the
    // recording runner out then, so later tests don't run through it.
    auto restore = qScopeGuard([] { qb::SetProcessRunner(nullptr); });
    QTemporaryDir work;
    BuildRequest r;
    r.flavour = Flavour::Linux;
    // This folder is never created, so there is no tool in it to start. The space in its name also
    // has to come through in the command line quoted by the error.
    r.tools.sdk = work.path() + "/no sdk";
    r.workspace = work.path();
    r.project.project = "LameX";
    r.project.packageId = "com.lame.app";
    r.project.target = "android-19";
    bool extracted = false;
    // The extraction step reports success, so it can't be the reason the run fails; the flag shows
    // whether it was reached at all.
    const BuildRunResult run = RunBuild(r, [&](const QString&, const QString&, QString*) {
      extracted = true;
      return true;
    });
    QVERIFY(!run.ok);
    QVERIFY(!run.created);
    QVERIFY(run.log.isEmpty());
    // Only the text up to the colon is fixed, with the target android-19 turned into the number
    // 19. The reason that follows is left open.
    QVERIFY2(run.error.startsWith("Failed to execute \"" +
                                  CreateProjectCommandLine(Flavour::Linux, r.tools.sdk, 19, "LameX",
                                                           work.path() + "/LameX", "com.lame.app") +
                                  "\": "),
             qPrintable(run.error));
    QVERIFY(!extracted);
    QVERIFY(!run.console);
    // One recorded run means that nothing else was started after the create command failed.
    QCOMPARE(runner->runs.size(), 1);
    QVERIFY(!QFileInfo::exists(work.path() + "/LameX/ant.properties"));
  }

  // The service's check names every problem of a request at once, each
  // with its class, in the order the command line reports them.
  void checkFindsEveryProblem_data() {
    // The change column is a word that tells the test which parts of a sound request to break; an
    // empty word leaves it whole.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("problems");  // "class|start of the message"
    QTest::newRow("all there") << "" << QStringList{};
    QTest::newRow("target not installed")
        << "target" << QStringList{"tool|The project's target android-21 is not installed"};
    QTest::newRow("input and archive") << "input"
                                       << QStringList{"input|No keystore: [keystore]", "input|No key alias: [alias]",
                                                      "input|You didn't specified correct URL.",
                                                      "tool|The template archive"};
    // Without a front end's words the facts stand alone.
    QTest::newRow("input and archive, no advice")
        << "input bare"
        << QStringList{"input|No keystore:", "input|No key alias:", "input|You didn't specified correct URL.",
                       "tool|The template archive"};
    QTest::newRow("tool and keystore") << "tool"
                                       << QStringList{"tool|Can't find the /bin/javac in",
                                                      "input|Can't find the keystore"};
  }
  // Starts from a request with everything in place, breaks what the row names, then compares the
  // whole list of problems by number, order, class and opening words.
  void checkFindsEveryProblem() {
    QFETCH(QString, change);
    QFETCH(QStringList, problems);
    QTemporaryDir work;
    const QString sdk = work.path() + "/sdk", jdk = work.path() + "/jdk";
    // The tools only have to be there as executable files. The keystore is made with the same
    // helper, since here its content plays no part.
    for (const QString& file : {sdk + "/tools/android", sdk + "/platform-tools/adb", jdk + "/bin/javac",
                                work.path() + "/ant/bin/ant", work.path() + "/app.keystore"})
      qbtest::MakeExecutable(file, "#!/bin/sh\n");
    QDir().mkpath(sdk + "/build-tools");
    // This is the only platform folder, so android-19 counts as installed and the row that asks
    // for android-21 is refused.
    QDir().mkpath(sdk + "/platforms/android-19");
    BuildRequest r;
    r.flavour = Flavour::Linux;
    r.tools.sdk = sdk;
    r.tools.jdk = jdk;
    r.tools.ant = work.path() + "/ant/bin/ant";
    r.workspace = work.path();
    r.project.project = "LameX";
    r.project.appName = "Lame";
    r.project.packageId = "com.lame.app";
    r.project.target = "android-19";
    r.project.appUrl = "https://example.com/";
    r.key.storeFile = work.path() + "/app.keystore";
    r.project.keyAlias = "lame";
    r.advice = BracketAdvice;
    // The bare row becomes the plain input row without advice, so both break exactly the same
    // things. This has to come before the tests of change below.
    if (change == "input bare") {
      change = "input";
      r.advice = nullptr;
    }
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(lwg::DataDir() + "/templates")));
    if (change == "target") r.project.target = "android-21";
    if (change == "input") {
      r.key.storeFile.clear();
      r.project.keyAlias.clear();
      // A scheme with no host after it is not empty, yet still counts as an incorrect URL.
      r.project.appUrl = "http://";
      // With the archive closed and the path passed below naming no file, the check has no
      // templates to use. The other rows pass the same path, so there the open archive is enough.
      pak.CloseAll();
    }
    if (change == "tool") {
      QFile::remove(jdk + "/bin/javac");
      // The path is filled in but no file is there, which gives "Can't find the keystore" instead
      // of the "No keystore" of an empty path.
      r.key.storeFile = work.path() + "/none.keystore";
    }
    const BuildCheck check = BuildRequestProblems(r, pak, work.path() + "/no archive.pak");
    QStringList found;
    for (const BuildProblem& p : check.problems)
      found << QString(p.problemClass == BuildProblemClass::MissingTool ? "tool|" : "input|") + p.message;
    QVERIFY2(check.ok == problems.isEmpty(), qPrintable(found.join('\n')));
    // The sizes must agree before the loop below, which counts over found but also indexes
    // problems. The joined list is printed so that a failure shows every message.
    QVERIFY2(found.size() == problems.size(), qPrintable(found.join('\n')));
    for (int i = 0; i < found.size(); ++i) QVERIFY2(found[i].startsWith(problems[i]), qPrintable(found[i]));
    if (!r.advice)
      for (const QString& message : found) QVERIFY2(!message.contains('['), qPrintable(message));
    // A missing tool ends with the front end's words on where it was looked for.
    if (change == "tool") QVERIFY2(found.first().endsWith("\r[" + jdk + "]"), qPrintable(found.first()));
  }

  // The one trimming rule, in its two strengths.
  void trimBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("blanks");
    QTest::addColumn<QString>("controls");
    QTest::newRow("plain") << "a b"
                           << "a b"
                           << "a b";
    QTest::newRow("blanks and tabs") << " \t a b\r\n"
                                     << "a b"
                                     << "a b";
    // The control character 0x01 goes even in the weaker strength; the two strengths part only at
    // delete and the C1 range.
    QTest::newRow("only blanks") << " \x01 "
                                 << ""
                                 << "";
    // Delete, 0x85 and 0x9f stay in the weaker strength and go in the stronger one.
    // QString::trimmed() can't stand in for the weaker one, as it counts 0x85, and the no-break
    // space of the next row, as white space.
    QTest::newRow("delete and C1") << QString("\x7f") + QChar(0x85) + "a" + QChar(0x9f)
                                   << QString("\x7f") + QChar(0x85) + "a" + QChar(0x9f) << "a";
    QTest::newRow("no-break space stays")
        << QString(QChar(0xa0)) + "a" << QString(QChar(0xa0)) + "a" << QString(QChar(0xa0)) + "a";
  }
  void trimBlanks() {
    QFETCH(QString, text);
    QFETCH(QString, blanks);
    QFETCH(QString, controls);
    QCOMPARE(qb::TrimBlanks(text), blanks);
    QCOMPARE(qb::TrimBlanks(text, qb::Trimmed::BlanksAndControls), controls);
  }

  // An empty message means the choice is accepted. Rows named after two faults fix the order of
  // the checks for a new store: password length, then file extension, then the repeated password.
  void keystoreChoice_data() {
    QTest::addColumn<bool>("newStore");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    const QString shortPass = "Your password is too short.\rIt must be at least 6 symbols";
    const QString badFile =
        "Can't continue. Please load or create keystore file.\rAlso make sure your keystore ends with correct file "
        "extension.";
    const QString mismatch = "Your passwords doesn't match.\rWe can't continue.";
    const QString noPass = "Please provide keystore password!";
    QTest::newRow("new, fine") << true << "/k/a.keystore"
                               << "secret"
                               << "secret"
                               << "";
    // Five characters and a .txt file are both wrong, and the length is reported.
    QTest::newRow("new, short before the file") << true << "/k/a.txt"
                                                << "12345"
                                                << "12345" << shortPass;
    // Six characters is the lowest length accepted, and the upper-case extension shows that case
    // doesn't matter.
    QTest::newRow("new, six is enough") << true << "/k/a.JKS"
                                        << "123456"
                                        << "123456"
                                        << "";
    QTest::newRow("new, bad file before mismatch") << true << "/k/a.txt"
                                                   << "secret"
                                                   << "other" << badFile;
    QTest::newRow("new, mismatch") << true << "/k/a.jks"
                                   << "secret"
                                   << "other" << mismatch;
    QTest::newRow("existing, bks") << false << "/k/a.Bks"
                                   << "x"
                                   << ""
                                   << "";
    QTest::newRow("existing, PKCS12 .p12") << false << "/k/a.P12"
                                           << "x"
                                           << ""
                                           << "";
    QTest::newRow("existing, PKCS12 .pfx") << false << "/k/a.pfx"
                                           << "x"
                                           << ""
                                           << "";
    QTest::newRow("new, PKCS12 .p12") << true << "/k/a.p12"
                                      << "secret"
                                      << "secret"
                                      << "";
    // The extension has to belong to the file name: here the only dot is in the folder k.p12, and
    // the file is just called store.
    QTest::newRow("existing, .p12 in folder only") << false << "/k.p12/store"
                                                   << "secret"
                                                   << "" << badFile;
    // For an existing store neither the six-character minimum nor the confirmation applies, so "x"
    // with "y" passes.
    QTest::newRow("existing, short is fine") << false << "/k/a.keystore"
                                             << "x"
                                             << "y"
                                             << "";
    // A space and a tab count as no password at all.
    QTest::newRow("existing, blank password") << false << "/k/a.keystore"
                                              << " \t"
                                              << "" << noPass;
    QTest::newRow("existing, no extension") << false << "/k/keystore"
                                            << "secret"
                                            << "" << badFile;
    QTest::newRow("existing, dot in folder only") << false << "/k.jks/store"
                                                  << "secret"
                                                  << "" << badFile;
    QTest::newRow("existing, no file") << false << ""
                                       << "secret"
                                       << "" << badFile;
  }
  void keystoreChoice() {
    QFETCH(bool, newStore);
    QFETCH(QString, file);
    QFETCH(QString, pass);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QCOMPARE(qbtest::RefusalOf(
                 [&](QString* error) { return CheckKeystoreChoice(newStore, file, pass, confirm, error); }),
             message);
  }

  // A store counts as created when it is new, or when keytool changed one
  // that was there; an untouched or missing store is no success.
  void keystoreCreated() {
    QTemporaryDir dir;
    const QString store = dir.filePath("a.keystore");
    KeystoreSnapshot before = TakeKeystoreSnapshot(store);
    QVERIFY(!before.existed);
    // Still missing after the snapshot, so nothing was created.
    QVERIFY(!KeystoreCreated(store, before));
    qbtest::MakeExecutable(store, "one");
    QVERIFY(KeystoreCreated(store, before));
    // A fresh snapshot of the existing store makes the next checks about change instead of first
    // appearance.
    before = TakeKeystoreSnapshot(store);
    QVERIFY(before.existed);
    QVERIFY(!KeystoreCreated(store, before));
    // The new content is as long as the old, three characters, so comparing sizes alone would miss
    // this change.
    qbtest::MakeExecutable(store, "two");
    QVERIFY(KeystoreCreated(store, before));
    // Deleting the store also makes it differ from the snapshot, but a store that is gone must not
    // count as created.
    QFile::remove(store);
    QVERIFY(!KeystoreCreated(store, before));
  }
};

// Runs the tests without a GUI application, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLoomwrightCoreBuildRun)
#include "test_loomwright_core_build_run.moc"
