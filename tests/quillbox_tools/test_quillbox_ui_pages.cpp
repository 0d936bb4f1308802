// Quillbox's Configuration, Build APK, Install and Icons pages, driven
// through their buttons with stand-in tools in a temporary program folder.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>
#include <memory>

#include "air_sdk.h"
#include "air_sdk_stand_in.h"
#include "build_process.h"
#include "bundle_fixture.h"
#include "build_script.h"
#include "text_rules.h"
#include "device_commands.h"
#include "dialogs.h"
#include "main_form.h"
#include "notice.h"
#include "package_facts.h"
#include "pad_form.h"
#include "process.h"
#include "require_tool.h"
#include "program_folder.h"
#include "../quillbox/quillbox_controls.h"
#include "recording_desktop.h"
#include "recording_runner.h"
#include "stand_ins.h"
#include "shell_menu.h"
#include "text_file.h"
#include "tool_paths.h"

using qb::DialogRequest;
using qb::Dialogs;
namespace qq = qb::quillbox;

namespace {

// Passes runs through to the real runner, keeps what was asked, and lets a
// test look at the window while a tool runs.
class RecordingRunner : public qbtest::RecordingRunner {
 public:
  // Optional hook, empty by default. A test that sets it captures its own locals by reference, so
  // it has to set it back to nullptr before those locals go, as installAndPreview does.
  std::function<void()> duringRun;
  // The hook is called before the run is handed on and on the same call, so it sees the window in
  // the state the page put it in just before the tool starts.
  qb::ProcessOutcome run(const qb::ProcessSpec& spec, const std::function<void(const QByteArray&)>& cb) override {
    if (duringRun) duringRun();
    return qbtest::RecordingRunner::run(spec, cb);
  }
};

// Splits the memo into lines. QString::split gives one empty string for empty text, so an empty
// memo is turned into an empty list first; otherwise the tests that compare the number of lines
// would count one too many.
QStringList memoLines(QPlainTextEdit* memo) {
  QString t = memo->toPlainText();
  return t.isEmpty() ? QStringList() : t.split('\n');
}

// Texts of the plain message and error boxes in the order they were shown. Questions and file or
// folder dialogs are left out, so an empty result here claims less than
// Dialogs::asked().isEmpty(), which also rules those out.
QStringList messages() {
  QStringList list;
  for (const DialogRequest& r : Dialogs::asked())
    if (r.kind == DialogRequest::Kind::Message || r.kind == DialogRequest::Kind::Error) list << r.text;
  return list;
}

// Prints each argument on its own line, and a line on standard error.
const QByteArray kEchoTool = "#!/bin/sh\nfor a in \"$@\"; do echo \"arg:$a\"; done\necho done\necho oops >&2\n";

}  // namespace

class TestQuillboxUiPages : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir;
  // The main window of the program under test. cleanup() and some tests drop it with form.reset()
  // while ui stays, so after a reset ui must not be used until make() has built both again.
  std::unique_ptr<TMainForm> form;
  // Access to the window's controls, built from the raw pointer to form. It is declared after
  // form, so when the test object itself is destroyed it goes first.
  std::unique_ptr<QuillboxControls> ui;
  // Shared with qb::SetProcessRunner, which gets the same object. The tests keep this handle to
  // read runs, the tools that were waited for, and detached, those that were only started.
  std::shared_ptr<RecordingRunner> runner;
  const qb::Flavour f = qb::HostFlavour();

  // Path below the temporary program folder. Without an argument the result keeps its trailing
  // slash, so prog() is "<dir>/prog/" and prog("config.xml") is "<dir>/prog/config.xml".
  QString prog(const QString& rel = QString()) { return dir->path() + "/prog/" + rel; }
  // The blank in the folder's name is part of the test data: each command line and script made
  // from this path has to keep it in one piece.
  QString sdk() { return dir->path() + "/air sdk"; }
  // The folder is "platform tools" with a blank, not the "platform-tools" of an Android SDK. With
  // this ADB setting no Android SDK folder follows from it, which is why the install line expected
  // in bundleReinstall has no -platformsdk.
  QString adb() { return dir->path() + "/platform tools/adb"; }
  // Ends with a slash, the form in which the Java field holds its folder. Tests that want the form
  // without it use chopped(1).
  QString javaFolder() { return dir->path() + "/java/bin/"; }
  // Depends on the program folder set in init(), so it is only meaningful between init() and
  // cleanup().
  QString cert() { return qq::CertificatePath(f, qb::ProgramFolder()); }

  // Writes an executable script at the path. By default it is the echo script, so a test can read
  // from the memo just which arguments the tool was given.
  void tool(const QString& path, const QByteArray& text = kEchoTool) { qbtest::MakeExecutable(path, text); }
  void allTools() {
    tool(qq::AdtPath(f, sdk()));
    tool(qq::AdlPath(f, sdk()));
    tool(qq::JavaExePath(f, javaFolder()));
    tool(adb());
    tool(cert(), "not a real certificate");
  }
  // Writes a settings file that points at the tools of allTools(). The shell menu option is stored
  // as "-1" for on and "0" for off. The four values go into one arg() call, which replaces all
  // markers in a single pass, so a "%1" inside a path would not be replaced again.
  void writeConfig(bool deploy) {
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<settings>\r\n  <setup>\r\n"
                             "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                             "    <deploy>%4</deploy>\r\n  </setup>\r\n</settings>\r\n")
                             .arg(adb(), sdk(), javaFolder(), deploy ? "-1" : "0");
    QVERIFY(qb::WriteFileAtomic(prog("config.xml"), text.toUtf8()));
  }
  // Stands for one start of the program: the constructors read config.xml and run the start-up
  // checks, so whatever a test wants read must be on disk before. Calling it again in a test is
  // the next start. Notices raised during start-up are deleted, so that tests count only those
  // their own clicks bring up.
  void make() {
    form = std::make_unique<TMainForm>();
    ui = std::make_unique<QuillboxControls>(form.get());
    qDeleteAll(qb::Notice::live());
  }

 private slots:
  // The folder has to exist and be set as the program folder before any window is built, because
  // start-up reads its settings from there. Test mode makes the dialogs record their request and
  // take queued answers instead of waiting for a user.
  void init() {
    dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(prog());
    qb::SetProgramFolder(prog());
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
    // A new runner for each test, so runs and detached begin empty and their sizes can be compared
    // with fixed numbers.
    runner = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner);
  }
  // Qt Test calls this after each test, failed ones included, so the global settings are put back
  // even when a check returned early. The window goes first, while the program folder and the
  // runner it works with are still in place.
  void cleanup() {
    form.reset();
    qDeleteAll(qb::Notice::live());
    qb::SetProcessRunner(nullptr);
    qb::SetProgramFolder(QString());
    // A test that fails before its own reset would otherwise leave its replaced write check in
    // force for the tests after it.
    qb::SetWriteCheck(nullptr);
    // This file lies outside the temporary folder, so dir.reset() does not remove it. Left behind,
    // it would be read ahead of the next test's own config.xml.
    QFile::remove(qb::UserSettingsFile("Quillbox", "config.xml"));
    dir.reset();
  }

  // Reading and writing are separate here: the installed file is still read at start, and only the
  // save goes elsewhere. The test compares the installed file byte for byte and then starts again
  // to see that the user's copy wins.
  void settingsGoToTheUserFolderWhenTheProgramFolderCannotBeWritten() {
    const QString user = qb::UserSettingsFile("Quillbox", "config.xml");
    // Makes sure the file this test writes, and cleanup() deletes, lies below the configuration
    // folder named in the environment.
    QVERIFY(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Quillbox/"));
    allTools();
    writeConfig(false);
    QByteArray installed;
    QVERIFY(qb::ReadFile(prog("config.xml"), &installed));
    // An installation for all users: its folder is not theirs to write.
    qb::SetWriteCheck([](const QString&) { return false; });
    make();
    QCOMPARE(ui->AndroidSDK->text(), adb());
    ui->AndroidSDK->setText(dir->path() + "/other/adb");
    ui->SaveConfig->click();
    // The switch to the other folder is silent: no box is shown, and the log line is the same as
    // for an ordinary save.
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("New configuration saved"));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("config.xml"), &bytes));
    QCOMPARE(bytes, installed);
    QVERIFY(qb::ReadFile(user, &bytes));
    QVERIFY(bytes.contains("<AndroidSDK>" + dir->path().toUtf8() + "/other/adb</AndroidSDK>"));
    // The next start reads the user's copy first.
    qb::SetWriteCheck(nullptr);
    // Writing is allowed again at this start, yet the user's copy is still the one read. The
    // choice of the file to read does not depend on whether the program folder can be written.
    make();
    QCOMPARE(ui->AndroidSDK->text(), dir->path() + "/other/adb");
    QCOMPARE(ui->MyTabs->currentIndex(), 1);
  }

  // Walks through the checks of a save in their order: ADT first, then Java, then the certificate.
  // The first one that fails ends the save, so each step below repairs one field and meets the
  // next refusal.
  void firstRunThenSave() {
    make();
    // One box listing every failed check; Configuration page, no toolbar.
    QStringList expected = {"ADT was not found! Check AIR SDK path"};
    // The machine running the tests may have a Java of its own that the program finds. The line is
    // expected only if it does not, so the test passes in both cases.
    if (qq::FindJavaFolder(f).isEmpty()) expected << "Java was not found! Check the Java path";
    expected << "Certificate was not found! Check the certificate path\rThere must be a folder Certificate with "
                "\"certificate.p12\" file";
    // All failures come in one box, each entry followed by a carriage return, the last one
    // included. The certificate entry has another one inside it, so it takes two lines of the box.
    QCOMPARE(messages(), QStringList{expected.join('\r') + '\r'});
    QCOMPARE(ui->MyTabs->currentIndex(), 3);
    QVERIFY(ui->MainBar->isHidden());
    QVERIFY(ui->AirSDK->text().isEmpty() && ui->Certificate->text().isEmpty());

    // Each refused save writes its lines and nothing else.
    ui->SaveConfig->click();
    // The Java and certificate fields are no better at this point, but the save stopped at ADT, so
    // the memo holds this one line.
    QCOMPARE(memoLines(ui->CMemo), QStringList{"AIR ADT tool was not found. Check the path"});
    allTools();
    ui->AirSDK->setText(sdk());
    // A save takes the folder as typed and refuses it without its separator. At start-up the same
    // value from config.xml is completed instead, as javaSettingWithoutSeparator shows.
    ui->Java->setText(javaFolder().chopped(1));  // no trailing separator
    ui->SaveConfig->click();
    QCOMPARE(memoLines(ui->CMemo).mid(1, 1), QStringList{"java was not found. I duno what do."});
    QCOMPARE(memoLines(ui->CMemo).size(), 4);
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("specify Java runtime path."));
    ui->Java->setText(javaFolder());
    ui->Certificate->setText(prog("Certificate/certificate.P12"));
    ui->SaveConfig->click();
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("Invalid certificate specified. It must be in .p12 format!"));
    // None of the refused saves may leave a settings file, or the next start would take it for a
    // finished configuration.
    QVERIFY(!QFileInfo::exists(prog("config.xml")));
    QVERIFY(ui->MainBar->isHidden());

    ui->Certificate->setText(cert());
    ui->SaveConfig->click();
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("New configuration saved"));
    QVERIFY(!ui->MainBar->isHidden());
    QByteArray saved;
    QVERIFY(qb::ReadFile(prog("config.xml"), &saved));
    // Counting the line ends fixes both the number of lines in the file and the use of CR LF.
    QCOMPARE(saved.count("\r\n"), 15);
    // The ADB path was never filled in, and that does not stop a save: it is written as an empty
    // element.
    QVERIFY(saved.contains("    <AIRPath>" + sdk().toUtf8() + "</AIRPath>\r\n    <AndroidSDK/>\r\n    <Java>" +
                           javaFolder().toUtf8() + "</Java>\r\n"));

    // The next start reads it back: Application XML page and toolbar.
    Dialogs::clearAsked();
    make();
    QVERIFY(messages().isEmpty());
    QCOMPARE(ui->MyTabs->currentIndex(), 1);
    QVERIFY(!ui->MainBar->isHidden());
    QCOMPARE(ui->AirSDK->text(), sdk());
    QCOMPARE(ui->Java->text(), javaFolder());
    QCOMPARE(ui->Certificate->text(), cert());
  }

  // The file breaks off after two opening tags, so it is not well-formed XML. All tools are in
  // place, so the Configuration page and the hidden toolbar can only come from the settings being
  // dropped. The error box has to be the first dialog, ahead of what the start-up checks then find
  // missing.
  void unreadableSettingsCountAsNone() {
    allTools();
    QVERIFY(qb::WriteFileAtomic(prog("config.xml"), "<quillbox><setup>"));
    make();
    QCOMPARE(Dialogs::asked().first().kind, DialogRequest::Kind::Error);
    QVERIFY(Dialogs::asked().first().text.contains("config.xml"));
    QCOMPARE(ui->MyTabs->currentIndex(), 3);
    QVERIFY(ui->MainBar->isHidden());
  }

  // The picks run one after another on the same memo, so each expected line count includes the
  // lines of the picks before it.
  void pickedPathsAndTheirLogLines() {
    allTools();
    writeConfig(false);
    make();
    ui->AndroidSDK->clear();
    // A folder without adt; then the SDK, whose own adb fills the empty path.
    Dialogs::setNextFileName(dir->path());
    ui->OpenAIRSDK->click();
    // The SDK's own adb is created only after the first pick. That pick failed on the missing ADT
    // and left the ADB field empty for the next one to fill.
    tool(qq::SdkAdbPath(f, sdk()));
    Dialogs::setNextFileName(sdk());
    ui->OpenAIRSDK->click();
    QCOMPARE(memoLines(ui->CMemo),
             (QStringList{"Invalid AIR SDK path! No ADT found in \"bin\" folder.",
                          "=====[ ADT was found]=======", "=====[ Android ADB was found]======="}));
    QCOMPARE(ui->AndroidSDK->text(), qq::SdkAdbPath(f, sdk()));
    // An ADB path already set is kept; a cancelled pick still looks.
    ui->AndroidSDK->setText(adb());
    // No folder is queued for this click, so the dialog counts as cancelled. The AIR SDK field
    // keeps the earlier path, and the ADB path typed above is not replaced by the SDK's own.
    ui->OpenAIRSDK->click();
    QCOMPARE(ui->AndroidSDK->text(), adb());
    QCOMPARE(memoLines(ui->CMemo).size(), 3);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Folder);

    // No such file is created. The pick is taken from its path alone: the file name is cut off and
    // the folder is kept with its trailing slash.
    Dialogs::setNextFileName(dir->path() + "/jre/bin/java");
    ui->OpenADB1->click();
    QCOMPARE(ui->Java->text(), dir->path() + "/jre/bin/");
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("=====[ Java was found]======="));
    QCOMPARE(Dialogs::lastAsked().caption, QStringLiteral("Select a Java executable"));

    Dialogs::setNextFileName(dir->path() + "/x/adb");
    ui->OpenADB->click();
    QCOMPARE(ui->AndroidSDK->text(), dir->path() + "/x/adb");
    QCOMPARE(Dialogs::lastAsked().caption, QStringLiteral("Select a Android ADB tool"));
    // Picking an ADB tool writes nothing to the memo, so the count is still the three lines from
    // the SDK picks and the one for Java.
    QCOMPARE(memoLines(ui->CMemo).size(), 4);

    // A backslash is part of a Linux folder's name and stays in the path.
    Dialogs::setNextFileName(dir->path() + "/a\\b/adb");
    ui->OpenADB->click();
    QCOMPARE(ui->AndroidSDK->text(), dir->path() + "/a\\b/adb");
    Dialogs::setNextFileName(dir->path() + "/j\\re/bin/java");
    ui->OpenADB1->click();
    QCOMPARE(ui->Java->text(), dir->path() + "/j\\re/bin/");
  }

  // The desktop entry is written and removed at the moment the box changes, with no save in
  // between. The test follows it from the entry made at start, through its removal, to a tick that
  // cannot be carried out.
  void shellMenuFollowsTheCheckBox() {
    allTools();
    writeConfig(true);  // registered at start with the file's ADB path
    make();
    const QString entry = qq::UserDataFolder() + "/applications/" + qq::kInstallDesktopFile;
    QVERIFY(ui->Deploy->isChecked());
    QByteArray text;
    QVERIFY(qb::ReadFile(entry, &text));
    // The ADB path is in quotes because it contains a blank, which would otherwise split the
    // command. %f is the desktop entry placeholder for the file the user opened.
    QVERIFY(text.contains(("Exec=\"" + adb() + "\" install -r %f").toUtf8()));
    ui->Deploy->setChecked(false);
    QVERIFY(!QFileInfo::exists(entry));

    ui->AndroidSDK->setText(dir->path() + "/none/adb");
    ui->Deploy->setChecked(true);
    QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qq::kMissingAdb));
    // With no ADB at the path the user is told and no entry is written, but the tick itself stays.
    QVERIFY(ui->Deploy->isChecked());
    QVERIFY(!QFileInfo::exists(entry));
    ui->Deploy->setChecked(false);
  }

  // With the option on, every start registers again: the first start makes
  // the entries (database tools started, not waited for), later starts
  // change nothing and start nothing, and the user's own default for .apk
  // files is never replaced.
  void shellMenuAtStartup() {
    // Declared before the scope guard below, so it is destroyed after it: the window is gone and
    // the environment is restored before this folder is deleted.
    QTemporaryDir home;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
    // Runs on every way out, including the early return of a failed check, so later tests never
    // see the temporary home. The window is dropped while the variables still point there.
    const auto restore = qScopeGuard([&] {
      form.reset();
      qputenv("XDG_DATA_HOME", oldData);
      qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    const QString list = home.path() + "/config/mimeapps.list";
    // A default the user has already chosen for .apk files. The file has to come through both
    // starts with these very bytes.
    const QByteArray chosen =
        "[Default Applications]\n" + QByteArray(qq::kApkMimeType) + "=org.example.Archive.desktop;\n";
    QDir().mkpath(home.path() + "/config");
    QVERIFY(qb::WriteFileAtomic(list, chosen));
    allTools();
    writeConfig(true);
    make();
    const QString entry = home.path() + "/data/applications/" + qq::kInstallDesktopFile;
    QVERIFY(QFileInfo::exists(entry));
    QByteArray now;
    QVERIFY(qb::ReadFile(list, &now));
    QCOMPARE(now, chosen);
    // Names of the programs that begin with "update-", in the order they were started. Other tools
    // in the list are passed over, so the checks do not depend on what else a start runs.
    auto databaseTools = [](const QList<qb::ProcessSpec>& specs) {
      QStringList names;
      for (const qb::ProcessSpec& s : specs)
        if (QFileInfo(s.program).fileName().startsWith("update-")) names << QFileInfo(s.program).fileName();
      return names;
    };
    QVERIFY(databaseTools(runner->runs).isEmpty());  // the window never waits for them
    QStringList expected;
    // The database tools may be missing on the machine. Only those found on the path are expected,
    // the desktop database before the MIME database.
    if (!qb::FindOnPath({"update-desktop-database"}).isEmpty()) expected << "update-desktop-database";
    if (!qb::FindOnPath({"update-mime-database"}).isEmpty()) expected << "update-mime-database";
    QCOMPARE(databaseTools(runner->detached), expected);

    // The next start: nothing rewritten, nothing started.
    form.reset();
    // The first start's entries have to go, or the check after the second start would find them
    // again.
    runner->detached.clear();
    // The files are dated three days back because the two starts are only moments apart. A rewrite
    // would give a file today's time, which is easy to tell from this one.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    QStringList files{list};
    for (const QString& f : qq::ShellMenuFiles()) files << home.path() + "/data/" + f;
    for (const QString& f : files) {
      QFile file(f);
      QVERIFY2(file.open(QIODevice::ReadWrite), qPrintable(f));
      QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    make();
    QVERIFY(ui->Deploy->isChecked());
    // secsTo counts whole seconds, so a file system that stores the time less finely than it was
    // set does not fail the check.
    for (const QString& f : files) QVERIFY2(QFileInfo(f).lastModified().secsTo(old) == 0, qPrintable(f));
    QVERIFY(databaseTools(runner->detached).isEmpty());
    QVERIFY(databaseTools(runner->runs).isEmpty());
  }

  // Uses the real keytool, so that the certificate can be opened again with the password
  // afterwards. The dialogs ask for the name, the password and the password once more, and the
  // queued texts are used up in that order.
  void createCertificate() {
    const QString keytool = qb::FindOnPath({"keytool"});
    QB_REQUIRE(!keytool.isEmpty(), "keytool");
    allTools();
    QFile::remove(cert());
    make();
    // absolutePath() has no trailing separator, while the Java field needs one. keytool is looked
    // for in the folder this field names.
    ui->Java->setText(QFileInfo(keytool).absolutePath() + "/");
    Dialogs::clearAsked();
    Dialogs::setNextText("Jane Doe");
    Dialogs::setNextText("correct horse");
    Dialogs::setNextText("correct horse");
    ui->CreateCertificate->click();
    QVERIFY2(QFileInfo::exists(cert()), qPrintable(ui->CMemo->toPlainText()));
    QCOMPARE(memoLines(ui->CMemo).last(), "=====[ Certificate created: " + cert() + " ]=======");
    QCOMPARE(ui->Certificate->text(), cert());
    // The password went to keytool through its environment only.
    const qb::ProcessSpec made = runner->runs.last();
    QVERIFY(!made.arguments.join(' ').contains("correct horse"));
    QVERIFY(made.arguments.contains("-storepass:env"));
    // Run through a runner of its own, so that it is not added to the recorded runs. Exit code 0
    // shows that the typed password really opens the new file.
    qb::ProcessOutcome listed =
        qb::ProcessRunner().run({keytool,
                                 {"-list", "-storetype", "pkcs12", "-keystore", cert(), "-storepass:env", "PW"},
                                 {},
                                 {{"PW", "correct horse"}}});
    QCOMPARE(listed.exitCode, 0);
    QVERIFY(QString::fromUtf8(listed.output).contains("quillbox"));
    QByteArray settings;
    // The result is not checked because the claim also holds without a settings file, when the
    // bytes stay empty.
    qb::ReadFile(prog("config.xml"), &settings);
    QVERIFY(!settings.contains("correct horse"));

    // An existing certificate is never replaced; differing passwords refused.
    ui->CreateCertificate->click();
    QVERIFY(memoLines(ui->CMemo).last().startsWith("Certificate not created: one already exists at "));
    QFile::remove(cert());
    Dialogs::setNextText("Jane Doe");
    Dialogs::setNextText("correct horse");
    // One letter short of the first password. The comparison has to refuse it before keytool is
    // run, so no file appears.
    Dialogs::setNextText("correct hors");
    ui->CreateCertificate->click();
    QCOMPARE(memoLines(ui->CMemo).last(), QStringLiteral("Certificate not created: the two passwords differ."));
    QVERIFY(!QFileInfo::exists(cert()));
  }

  // Goes through what may enter the package list and how the list is kept. The game folder is
  // never created on disk, so the answers for the picks rest on their paths and names alone.
  void packageList() {
    allTools();
    writeConfig(false);
    make();
    // No descriptor yet: a notice, which stays for a file and not for a folder.
    ui->AddFile->click();
    ui->AddFolder->click();
    QCOMPARE(qb::Notice::live().size(), 2);
    QCOMPARE(qb::Notice::live()[0]->title(), QStringLiteral("We have a problem"));
    // The two notices are told apart by their time: 61 seconds for the file button and 5 for the
    // folder button.
    QCOMPARE(qb::Notice::live()[0]->seconds(), 61);
    QCOMPARE(qb::Notice::live()[1]->seconds(), 5);
    QVERIFY(Dialogs::asked().isEmpty());

    const QString root = dir->path() + "/game/";
    ui->AppXML->setText(root + "application.xml");
    // Sets the name that the second pick below is measured against. That pick lies in another
    // folder and is still refused, so the main file is recognised by its name and not by its full
    // path.
    ui->MainFile->setText("game.swf");
    struct Pick {
      QString path;
      QString message;  // "" = added
    } picks[] = {{root + "application.xml", "What are you doing? You don't need to add application\rdescriptor"},
                 {"/elsewhere/game.swf", "What are you doing? You don't need to add main Flash\rfile"},
                 {root + "key.pfx", "What are you doing? You don't need to add certificate"},
                 {root + "my level.swf", qq::kUnsafeFileName},
                 {root + "-dash.png", "\"-dash.png\" begins with \"-\": adt would read it as an option."},
                 {root + "b.swf", ""},
                 {"/elsewhere/a.swf", ""},
                 {root + "key.P12", ""}};
    // The first request of each click is the file dialog, which has to open in the descriptor's
    // folder. A pick that is added causes no further request. A refused one is followed by a box
    // whose text begins with the expected message.
    for (const Pick& p : picks) {
      Dialogs::clearAsked();
      Dialogs::setNextFileName(p.path);
      ui->AddFile->click();
      QCOMPARE(Dialogs::asked().first().initialDir, root);
      if (p.message.isEmpty())
        QCOMPARE(Dialogs::asked().size(), 1);
      else
        QVERIFY2(Dialogs::lastAsked().text.startsWith(p.message), qPrintable(p.path));
    }
    // The same folder is picked twice, the second time in lower case and with a trailing slash.
    // Only one entry results, in the spelling of the first pick.
    Dialogs::setNextFileName(root + "Icons");
    ui->AddFolder->click();
    Dialogs::setNextFileName(root + "icons/");
    ui->AddFolder->click();
    Dialogs::clearAsked();
    Dialogs::setNextFileName(root + "my icons");
    ui->AddFolder->click();
    QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qq::kUnsafeFolderName));
    Dialogs::setNextFileName(root + "-levels");
    ui->AddFolder->click();
    QVERIFY(Dialogs::lastAsked().text.startsWith("\"-levels\" begins with \"-\""));
    // The root folder has no name to list.
    for (const QString& rootFolder : {QStringLiteral("/"), QStringLiteral("//")}) {
      // Taking the part after the last slash leaves nothing for these paths, so without the
      // refusal the list would get an empty entry.
      Dialogs::clearAsked();
      Dialogs::setNextFileName(rootFolder);
      ui->AddFolder->click();
      QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qq::kUnsafeFolderName));
    }
    QStringList items;
    for (int i = 0; i < ui->FileBox->count(); ++i) items << ui->FileBox->item(i)->text();
    QCOMPARE(items, (QStringList{"a.swf", "b.swf", "Icons", "key.P12"}));

    // The pop-up menu's items follow the list and the selection.
    emit ui->FilesPopup->aboutToShow();
    QVERIFY(!ui->RemoveItem->isEnabled() && ui->CleanItems->isEnabled());
    ui->FileBox->setCurrentRow(1);
    emit ui->FilesPopup->aboutToShow();
    QVERIFY(ui->RemoveItem->isEnabled());
    ui->RemoveItem->trigger();
    // Row 1 was "b.swf". With it gone "Icons" moves up into that row, which the next line checks.
    QCOMPARE(ui->FileBox->count(), 3);
    QCOMPARE(ui->FileBox->item(1)->text(), QStringLiteral("Icons"));
    ui->CleanItems->trigger();
    emit ui->FilesPopup->aboutToShow();
    QVERIFY(!ui->CleanItems->isEnabled());
  }

  // Follows the Build button from its refusals to the started console. A bad name is refused
  // first, then a bad output name, then missing files. Only when all of that holds is MakeAPK.sh
  // written and a terminal started.
  void buildChecksAndConsole() {
    allTools();
    writeConfig(false);
    make();
    const QString root = dir->path() + "/my game/";
    QDir().mkpath(root);
    // A blank in the main file's name is refused with a box. The blank in the folder's name, used
    // for the rest of the test, is accepted.
    ui->MainFile->setText("my game.swf");
    ui->BuildAPK->click();
    QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qq::kUnsafeFileName));
    QVERIFY(qb::Notice::live().isEmpty());

    ui->MainFile->setText("game.swf");
    ui->AppXML->setText(root + "application.xml");
    // The upper-case ending is not taken as an APK name. This refusal is a notice and not a box,
    // which the two checks after the click tell apart.
    ui->APKFile->setText(dir->path() + "/out put/game.APK");
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QCOMPARE(qb::Notice::live().size(), 1);
    QCOMPARE(qb::Notice::live()[0]->title(), QStringLiteral("I think we have a problem!"));
    QVERIFY(Dialogs::asked().isEmpty());

    // Both missing files are reported, one box each, and nothing is written.
    ui->APKFile->setText(dir->path() + "/out put/game.apk");
    ui->BuildAPK->click();
    QCOMPARE(messages(), (QStringList{"Can't create APK. Application descriptor XML wasn't found",
                                      "Can't create APK. Main Flash file wasn't found.\rMake sure you saved "
                                      "\"application.xml\" near main Flash file.\rIt's recommended to create a new "
                                      "folder for each game."}));
    QVERIFY(!QFileInfo::exists(root + "MakeAPK.sh"));

    QVERIFY(qb::WriteFileAtomic(root + "application.xml", "<application/>"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    ui->FileBox->addItems({"icons", "levels"});
    // The characters & and $ mean something to a shell. The password has to arrive unchanged in
    // the console's environment and must not be found in the script.
    ui->PassEdit->setText("s3cret&$x");
    // A terminal the console seam finds on the path.
    const QString bin = dir->path() + "/bin";
    tool(bin + "/x-terminal-emulator", "#!/bin/sh\n");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    qputenv("PATH", oldPath);
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    QByteArray script;
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &script));
    QVERIFY(!script.contains("s3cret"));
    // The script removes the password variable after it has run adt. The listed folders are quoted
    // one by one, and the two blanks between them are part of the text that is compared.
    QVERIFY(script.contains("'game.swf' 'icons'  'levels' ; fi; unset quillbox_storepass\n"));
    // The terminal is started and not waited for, so it appears among the detached programs and
    // not among the runs.
    QCOMPARE(runner->detached.size(), 1);
    const qb::ProcessSpec console = runner->detached.first();
    QCOMPARE(console.program, bin + "/x-terminal-emulator");
    QCOMPARE(console.arguments, (QStringList{"-e", "/bin/sh", root + "MakeAPK.sh"}));
    QCOMPARE(console.workingDirectory, root);
    QCOMPARE(console.environment.value(qq::kPasswordVariable), QStringLiteral("s3cret&$x"));

    // One blank is no password.
    ui->PassEdit->setText(" ");
    qputenv("PATH", bin.toUtf8() + ":" + oldPath);
    ui->BuildAPK->click();
    qputenv("PATH", oldPath);
    // With no password the variable is left out altogether and not passed as an empty one, and the
    // script written anew has no -storepass.
    QVERIFY(!runner->detached.last().environment.contains(qq::kPasswordVariable));
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &script));
    QVERIFY(!script.contains("-storepass"));

    // What the page asks of the desktop is the same on every platform: the
    // folder, the script, the cmd parameters Windows starts it with, and
    // the password for the console alone.
    qbtest::InstalledDesktop desktop;
    ui->PassEdit->setText("s3cret&$x");
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QCOMPARE(desktop->consoles.size(), 1);
    // A reference into the list of starts. It is read only before the next click, which may add to
    // that list.
    const qb::ConsoleStart& start = desktop->consoles.first();
    QCOMPARE(start.folder, root);
    QCOMPARE(start.script, root + "MakeAPK.sh");
    QCOMPARE(start.windowsParameters, qq::WindowsConsoleParameters(root, root + "MakeAPK.sh"));
    QCOMPARE(start.environment, (QMap<QString, QString>{{qq::kPasswordVariable, "s3cret&$x"}}));
    // A console that cannot be started is reported.
    desktop->refuse = "no console here";
    ui->BuildAPK->click();
    QCOMPARE(messages(), QStringList{"no console here"});
  }

  // An AIR SDK of today with an Android SDK: the Application XML page
  // offers the SDK's namespaces and the platforms' levels, and the Build APK
  // page builds an APK for 64-bit phones or an App Bundle after checking the
  // Android SDK and the JDK; the script runs against the stand-in adt.
  void todaysSdkBuilds() {
    // The parts build on each other: one window, one descriptor that is rewritten between builds,
    // and a console count that grows by one with each build that gets through, to three in the
    // end. A build that is stopped leaves the count as it was.
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    const QString android = dir->path() + "/Android Sdk";
    // Made with neither a platform nor build tools, so the first checks of the Android SDK have
    // something to report. The same folder is filled in further down.
    QVERIFY(qbtest::MakeBundleAndroidSdk(android, 0, ""));
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
                             "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                             "    <deploy>0</deploy>\r\n  </setup>\r\n</quillbox>\r\n")
                             .arg(android + "/platform-tools/adb", sdk(), javaFolder());
    QVERIFY(qb::WriteFileAtomic(prog("config.xml"), text.toUtf8()));
    make();
    QCOMPARE(ui->AirBox->count(), 8);
    QCOMPARE(ui->AirBox->itemText(0), QStringLiteral("2.5"));
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("51.2"));
    // The settings name only the ADB tool. The SDK folder is worked out from it by leaving out
    // "/platform-tools/adb".
    QCOMPARE(ui->PlatformSDK->text(), android);
    QCOMPARE(ui->ArchBox->currentText(), QStringLiteral("armv8"));

    const QString root = dir->path() + "/my game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"/>\n"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    QVERIFY(QDir().mkpath(root + "icons"));
    ui->AppXML->setText(root + "application.xml");
    ui->MainFile->setText("game.swf");
    ui->FileBox->addItems({"icons"});
    ui->APKFile->setText(dir->path() + "/out/game.apk");
    QVERIFY(QDir().mkpath(dir->path() + "/out"));
    qbtest::InstalledDesktop desktop;
    // Runs the script the page has just written with the environment the last console start was
    // given, as the terminal would. At least one build must have reached the console, since last()
    // needs an entry.
    auto runScript = [&] {
      return qb::Processes().run({"/bin/sh", {root + "MakeAPK.sh"}, root, desktop->consoles.last().environment});
    };

    // Namespace 51.2: adt builds the APK with Gradle, which needs what a
    // bundle needs; the hint says so.
    QVERIFY2(ui->BuildProcessHint->text().contains("Gradle"), qPrintable(ui->BuildProcessHint->text()));
    ui->BuildAPK->click();
    // Platform, build tools and JDK are each reported. The java in place only echoes its
    // arguments, so it does not count as a fitting JDK.
    QCOMPARE(messages().size(), 3);
    QVERIFY(desktop->consoles.isEmpty());
    // The descriptor's legacy process: an APK for 64-bit phones, without
    // the Android SDK.
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/51.2\">"
                                "<android><BuildLegacyAPK>true</BuildLegacyAPK></android></application>\n"));
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    QVERIFY2(ui->BuildProcessHint->text().contains("legacy process"), qPrintable(ui->BuildProcessHint->text()));
    QByteArray script;
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &script));
    QVERIFY2(script.contains("-package -target apk -arch armv8 -storetype pkcs12"), script.constData());
    QVERIFY2(!script.contains("-platformsdk"), script.constData());
    QVERIFY(runScript().output.contains("stand-in packaged"));
    QVERIFY(QFileInfo::exists(dir->path() + "/out/game.apk"));

    // The App Bundle: the output name follows, the tools are checked first.
    ui->PackageBox->setCurrentIndex(1);
    // setCurrentIndex does not send activated, which Qt keeps for a choice made by the user, so
    // the test sends it itself. Without it the page would not react to the change.
    emit ui->PackageBox->activated(1);
    QCOMPARE(ui->APKFile->text(), dir->path() + "/out/game.aab");
    // A bundle is built without -arch, so the architecture cannot be chosen while it is selected.
    QVERIFY(!ui->ArchBox->isEnabled());
    ui->BuildAPK->click();
    QStringList said = messages();
    QCOMPARE(said.size(), 3);
    QVERIFY2(said[0].contains("sdkmanager \"platforms;android-36\""), qPrintable(said[0]));
    QVERIFY2(said[1].contains("sdkmanager \"build-tools;36.0.0\""), qPrintable(said[1]));
    QVERIFY2(said[2].contains("JDK 17"), qPrintable(said[2]));
    // The JDK check asks the java of the Java field for its version, and it is the last tool run
    // because the build went no further.
    QCOMPARE(runner->runs.last().program, qq::JavaExePath(f, javaFolder()));
    QCOMPARE(runner->runs.last().arguments, QStringList{"-version"});
    QCOMPARE(desktop->consoles.size(), 1);
    QVERIFY2(ui->BuildProcessHint->text().contains("App Bundle"), qPrintable(ui->BuildProcessHint->text()));

    // Platform 35 with build tools 35.0.0 is enough to let the build through, although the
    // messages above suggest installing 36.
    QVERIFY(qbtest::MakeBundleAndroidSdk(android, 35, "35.0.0"));
    // The version goes to standard error, where the real java -version writes it too, so the check
    // has to read that stream.
    tool(qq::JavaExePath(f, javaFolder()), "#!/bin/sh\necho 'openjdk version \"17.0.15\" 2025-04-15' >&2\n");
    // With the tools there, the Gradle APK: -arch and -platformsdk.
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"/>\n"));
    ui->PackageBox->setCurrentIndex(0);
    emit ui->PackageBox->activated(0);
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    QByteArray gradleScript;
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &gradleScript));
    QVERIFY2(gradleScript.contains("-package -target apk -arch armv8 -storetype pkcs12"), gradleScript.constData());
    QVERIFY(gradleScript.contains("'application.xml' -platformsdk " + qb::ShQuoted(android).toUtf8() + " 'game.swf'"));
    QVERIFY(runScript().output.contains("stand-in packaged"));
    ui->PackageBox->setCurrentIndex(1);
    emit ui->PackageBox->activated(1);
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    // One start each for the legacy APK, the Gradle APK and the bundle. The two stopped builds
    // added none.
    QCOMPARE(desktop->consoles.size(), 3);
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &script));
    QVERIFY2(script.contains("-package -target aab -storetype pkcs12"), script.constData());
    QVERIFY(script.contains("'application.xml' -platformsdk " + qb::ShQuoted(android).toUtf8() + " 'game.swf'"));
    const qb::ProcessOutcome bundled = runScript();
    QVERIFY2(bundled.output.contains("stand-in packaged"), bundled.output.constData());
    QVERIFY(QFileInfo::exists(dir->path() + "/out/game.aab"));
    // The choice is kept in the settings file for the next start.
    QByteArray config;
    QVERIFY(qb::ReadFile(prog("config.xml"), &config));
    QVERIFY2(config.contains("    <apktarget>aab</apktarget>\r\n"), config.constData());
    make();
    QCOMPARE(ui->PackageBox->currentIndex(), 1);

    // The App Bundle goes to the device through adt.
    ui->APK->setText(dir->path() + "/out/game.aab");
    ui->InstallAPK->click();
    // An .apk is installed by adb, but a bundle goes through adt, which is told the Android SDK
    // folder as well.
    QCOMPARE(runner->runs.last().program, qq::AdtPath(f, sdk()));
    QCOMPARE(runner->runs.last().arguments, (QStringList{"-installApp", "-platform", "android", "-platformsdk", android,
                                                         "-package", dir->path() + "/out/game.aab"}));
    QVERIFY2(memoLines(ui->ADBMemo).contains("stand-in installed"), qPrintable(ui->ADBMemo->toPlainText()));
  }

  // An old SDK (AIR 4.0) is offered APKs only: the package and
  // architecture boxes are off and look it, the hints say why, and the
  // line has neither -target aab nor -arch nor -platformsdk, even when the
  // settings kept an App Bundle. Today's SDK brings the choice back; a
  // descriptor's buildArchitectures is shown beside the Architecture box.
  // An AIR SDK older than the first release that writes Google Play's
  // target of the day is named in a notice when it is picked; today's is not.
  void sdkOlderThanPlaysTarget() {
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    // Looks only at notices with this one title, so other notices of the same click do not disturb
    // the count.
    auto playNotices = [] {
      QStringList texts;
      for (qb::Notice* n : qb::Notice::live())
        if (n->title() == qq::PlayTargetNoticeTitle()) texts << n->text();
      return texts;
    };
    // The up-to-date SDK is picked first, which shows that picking alone does not bring up the
    // notice. Only then does the old one follow.
    Dialogs::setNextFileName(sdk());
    ui->OpenAIRSDK->click();
    QVERIFY(playNotices().isEmpty());
    const QString old = dir->path() + "/air 4";
    QVERIFY(qbtest::MakeAirSdk(old, qbtest::AirSdkAge::Old));
    Dialogs::setNextFileName(old);
    ui->OpenAIRSDK->click();
    QCOMPARE(playNotices().size(), 1);
    QVERIFY2(playNotices().first().startsWith("AIR SDK 4.0 is older than 51.2.2.1, the first release that writes "
                                              "target android-35"),
             qPrintable(playNotices().first()));
  }

  // Starts with settings that ask for more than the SDK can do, checks that the page falls back to
  // an APK without forgetting the setting, and then renews the SDK in the same folder to see the
  // stored choice return.
  void oldSdkOffersApkOnly() {
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Old));
    writeConfig(false);
    // Adds the package and architecture choices to the file writeConfig() has just made, by
    // putting them in front of the closing setup tag.
    QVERIFY(qb::WriteFileAtomic(
        prog("config.xml"),
        qbtest::ReadAll(prog("config.xml"))
            .replace("</setup>", "  <apktarget>aab</apktarget>\r\n    <apkarch>x86</apkarch>\r\n  </setup>")));
    make();
    form->show();
    ui->APKTabButton->click();
    QCOMPARE(ui->PackageBox->currentIndex(), 0);
    QVERIFY(!ui->PackageBox->isEnabled());
    QVERIFY(!ui->ArchBox->isEnabled());
    QVERIFY2(ui->BuildProcessHint->text().contains("AIR SDK 4.0 is older than 33: it builds APKs only"),
             qPrintable(ui->BuildProcessHint->text()));
    QVERIFY2(ui->ArchNote->text().contains("AIR SDK 33 or newer"), qPrintable(ui->ArchNote->text()));
    // Disabled looks disabled: the box is drawn in other colours than an
    // enabled one of the same text.
    const QImage off = ui->ArchBox->grab().toImage();
    // Enabled only for the second picture and switched off again at once, since the rest of the
    // test relies on the state the page had set.
    ui->ArchBox->setEnabled(true);
    const QImage on = ui->ArchBox->grab().toImage();
    ui->ArchBox->setEnabled(false);
    QVERIFY(off != on);
    // Collects the colours of the left half of the picture with each channel cut to its upper four
    // bits, so slightly different shades count as one. 0xFFF8F3F5, for example, becomes 0xF0F0F0,
    // the value for near-white text; the mask drops the alpha byte as well.
    auto textColours = [](const QImage& image) {
      QSet<QRgb> colours;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() / 2; ++x) colours.insert(image.pixel(x, y) & 0xF0F0F0);
      return colours;
    };
    QVERIFY2(!textColours(off).contains(0xF0F0F0), "a disabled box shows its text in the enabled colour");

    const QString root = dir->path() + "/old game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/4.0\"/>\n"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    ui->AppXML->setText(root + "application.xml");
    ui->MainFile->setText("game.swf");
    ui->APKFile->setText(dir->path() + "/game.apk");
    qbtest::InstalledDesktop desktop;
    ui->BuildAPK->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    QByteArray script;
    QVERIFY(qb::ReadFile(root + "MakeAPK.sh", &script));
    // The searched text runs from the target straight on to -storetype, so it also shows that no
    // -arch stands between them.
    QVERIFY2(script.contains("-package -target apk -storetype pkcs12") && !script.contains("-platformsdk"),
             script.constData());
    // An APK from this SDK needs no JDK check, so java must not have been asked for its version.
    // The test for an empty list comes first because last() needs an entry.
    QVERIFY(runner->runs.isEmpty() || runner->runs.last().program != qq::JavaExePath(f, javaFolder()));
    // The App Bundle waits for an SDK that builds it.
    QByteArray config;
    QVERIFY(qb::ReadFile(prog("config.xml"), &config));
    QVERIFY2(config.contains("<apktarget>aab</apktarget>"), config.constData());

    // The SDK is replaced at the same path, so no setting changes. The save that follows is what
    // makes the page look at it again.
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    QVERIFY(
        qb::WriteFileAtomic(root + "application.xml",
                            "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><android>"
                            "<BuildLegacyAPK>true</BuildLegacyAPK><buildArchitectures>armv7,armv8</buildArchitectures>"
                            "</android></application>\n"));
    ui->ConfigButton->click();
    ui->SaveConfig->click();
    QCOMPARE(ui->PackageBox->currentIndex(), 1);
    QVERIFY(ui->PackageBox->isEnabled());
    QVERIFY(!ui->ArchBox->isEnabled());
    QVERIFY2(ui->ArchNote->text().contains("armv7,armv8"), qPrintable(ui->ArchNote->text()));
    ui->PackageBox->setCurrentIndex(0);
    emit ui->PackageBox->activated(0);
    QVERIFY(ui->ArchBox->isEnabled());
    // The architecture from the settings file outlived the time when the box was switched off.
    QCOMPARE(ui->ArchBox->currentText(), QStringLiteral("x86"));
    QVERIFY2(ui->ArchNote->text().contains("buildArchitectures (armv7,armv8) win"), qPrintable(ui->ArchNote->text()));
  }

  // Icons saved into the descriptor's own folder are named by the
  // generated descriptor and packaged with the build, though the package
  // list does not name them: adt refuses a package without them.
  void iconsBesideTheDescriptorArePackaged() {
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    const QString root = dir->path() + "/my game/";
    QVERIFY(QDir().mkpath(root + "levels"));
    QVERIFY(
        qb::WriteFileAtomic(root + "loaded.xml",
                            "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><id>com.example.G</id>"
                            "<filename>G</filename><name>G</name><initialWindow><content>game.swf</content>"
                            "</initialWindow><android><BuildLegacyAPK>true</BuildLegacyAPK></android></application>"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    Dialogs::setNextFileName(root + "loaded.xml");
    ui->LoadXML->click();
    QImage picture(300, 300, QImage::Format_ARGB32);
    picture.fill(QColor(20, 130, 30));
    QVERIFY(picture.save(dir->path() + "/pic.png"));
    Dialogs::setNextFileName(dir->path() + "/pic.png");
    ui->OpenIco->click();
    Dialogs::setNextFileName(root);
    ui->SaveIcons->click();
    QVERIFY(QFileInfo::exists(root + "icon512.png"));
    Dialogs::clearAsked();
    Dialogs::setNextFileName(root + "application.xml");
    ui->GenXML->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
    QByteArray generated;
    QVERIFY(qb::ReadFile(root + "application.xml", &generated));
    QVERIFY2(generated.contains("<image36x36>icon36.png</image36x36>"), generated.constData());

    ui->AppXML->setText(root + "application.xml");
    // The list is set to the one folder by hand, so it holds no icon and every icon in the
    // recorded arguments must have been added by the build itself.
    ui->FileBox->clear();
    ui->FileBox->addItems({"levels"});
    ui->APKFile->setText(dir->path() + "/game.apk");
    ui->PassEdit->setText("s3cret pass");
    qbtest::InstalledDesktop desktop;
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    // The icons are added to the command only. The list the user sees stays as it was.
    QCOMPARE(ui->FileBox->count(), 1);
    const QString record = dir->path() + "/adt";
    // A copy, so that the recording variable added below goes to this run alone and not into the
    // recorded console start.
    QMap<QString, QString> env = desktop->consoles.last().environment;
    QCOMPARE(env.value(qq::kPasswordVariable), QStringLiteral("s3cret pass"));
    env.insert("QB_ADT_RECORD", record);
    const qb::ProcessOutcome run = qb::Processes().run({"/bin/sh", {root + "MakeAPK.sh"}, root, env});
    QVERIFY2(run.output.contains("stand-in packaged"), run.output.constData());
    const QStringList args = qbtest::RecordedArgs(record);
    // Compared from the main file to the end: the listed folder comes first, then the icons from
    // the smallest to the largest.
    QCOMPARE(args.mid(args.indexOf("game.swf")),
             (QStringList{"game.swf", "levels", "icon36.png", "icon48.png", "icon72.png", "icon96.png", "icon144.png",
                          "icon192.png", "icon512.png"}));
    // The password reaches adt as its -storepass only: neither adt nor a
    // process it starts holds it in a variable.
    QCOMPARE(args.value(args.indexOf("-storepass") + 1), QStringLiteral("s3cret pass"));
    for (const QString& file : {record + ".env", record + ".child-env"}) {
      // PATH= shows that the file really holds a list of variables. Without that check an empty
      // file would pass the two checks that something is missing.
      const QByteArray seen = qbtest::ReadAll(file);
      QVERIFY2(seen.contains("PATH=") && !seen.contains(qq::kPasswordVariable) && !seen.contains("s3cret pass"),
               qPrintable(file + "\n" + seen));
    }

    // Icons adt would not be given stop the build before the console, each
    // named with the way out.
    QByteArray text;
    QVERIFY(qb::ReadFile(root + "application.xml", &text));
    // replace() changes the array it is called on, so it works on a copy of the text. One icon now
    // lies outside the folder and the other has a name that adt would read as an option.
    QVERIFY(qb::WriteFileAtomic(
        root + "application.xml",
        QByteArray(text).replace(">icon36.png<", ">../outside.png<").replace(">icon48.png<", ">./-dash.png<")));
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    // Still the one start from the first build: the refused one did not get as far as the console.
    QCOMPARE(desktop->consoles.size(), 1);
    const QString refusal = messages().join('|');
    QVERIFY2(refusal.contains("The icon \"../outside.png\" of the descriptor's <icon> block is not inside the "
                              "descriptor's folder " +
                              root) &&
                 refusal.contains("Move the picture into " + root) &&
                 refusal.contains("The icon \"-dash.png\" of the descriptor's <icon> block begins with \"-\""),
             qPrintable(refusal));
  }

  // A Java setting written without its separator holds at start-up.
  void javaSettingWithoutSeparator() {
    allTools();
    writeConfig(false);
    QByteArray text;
    QVERIFY(qb::ReadFile(prog("config.xml"), &text));
    // Cuts the final slash off the Java path in the file, so "<dir>/java/bin/" is stored as
    // "<dir>/java/bin".
    QVERIFY(
        qb::WriteFileAtomic(prog("config.xml"), text.replace(javaFolder().toUtf8(), javaFolder().chopped(1).toUtf8())));
    make();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(messages().join('|')));
    // The field shows the completed form, with the separator back in place.
    QCOMPARE(ui->Java->text(), javaFolder());
    QVERIFY(!ui->MainBar->isHidden());
  }

  // A descriptor loaded and generated again in the window keeps its layout:
  // unchanged it is the same file, byte for byte; one changed field changes
  // its own line.
  void generateKeepsTheLoadedLayout() {
    // The descriptor is generated over the file it was loaded from, first without a change and
    // then with a new version, and is compared as bytes each time, so a change in indentation or
    // line ends would show.
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    const QString root = dir->path() + "/tidy/";
    QVERIFY(QDir().mkpath(root));
    const QString path = root + "application.xml";
    QVERIFY(QFile::copy(QStringLiteral(QB_TEST_DATA_DIR "/quillbox/four_spaces_lf.xml"), path));
    // QFile::copy also copies the permissions. The test data may be read-only, and the generated
    // descriptor has to be written over this copy.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = qbtest::ReadAll(path);
    Dialogs::setNextFileName(path);
    ui->LoadXML->click();
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("com.example.Tidy"));
    Dialogs::clearAsked();
    Dialogs::setNextFileName(path);
    ui->GenXML->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
    QCOMPARE(qbtest::ReadAll(path), original);

    ui->AppVersion->setText("2.0.2");
    Dialogs::setNextFileName(path);
    ui->GenXML->click();
    QByteArray expected = original;
    // The expected text is the original with this single line exchanged, so any other difference
    // fails the comparison.
    expected.replace("    <versionNumber>2.0.1</versionNumber>\n", "    <versionNumber>2.0.2</versionNumber>\n");
    QCOMPARE(qbtest::ReadAll(path), expected);
  }

  // A namespace newer than the AIR SDK knows is kept, but named with the SDK
  // it needs when it is loaded, and the build stops there before adt runs.
  void namespaceNewerThanTheSdk() {
    // The notice has a life of its own that the test follows: it appears on loading, is not
    // doubled by loading or building again, goes when another SDK is picked, and comes back when
    // that SDK turns out to be too old.
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    const QString root = dir->path() + "/game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/52.0\"><id>com.example.G</id>"
                                "<filename>G</filename><name>G</name><initialWindow><content>game.swf</content>"
                                "</initialWindow><android/></application>"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    auto tooNew = [] {
      QStringList texts;
      for (qb::Notice* n : qb::Notice::live())
        if (n->title() == qq::NamespaceNoticeTitle()) texts << n->text();
      return texts;
    };
    Dialogs::setNextFileName(root + "application.xml");
    ui->LoadXML->click();
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("52.0"));
    QCOMPARE(tooNew().size(), 1);
    QVERIFY2(tooNew().first().startsWith("The descriptor's namespace 52.0 needs AIR SDK 52.0 or newer;\rthe AIR SDK "
                                         "set on the Configuration page is 51.2"),
             qPrintable(tooNew().first()));
    // Kept as text because the notices themselves are deleted below. Later checks compare against
    // it to show that it is the same notice again.
    const QString loaded = tooNew().first();
    // Loaded again: still one notice.
    Dialogs::setNextFileName(root + "application.xml");
    ui->LoadXML->click();
    QCOMPARE(tooNew(), QStringList{loaded});
    qDeleteAll(qb::Notice::live());

    ui->AppXML->setText(root + "application.xml");
    ui->APKFile->setText(dir->path() + "/game.apk");
    qbtest::InstalledDesktop desktop;
    // Each Build says on the console that it stopped and why, and shows the
    // one notice, however often it is pressed.
    const QString stopped = qq::BuildStoppedLine(loaded);
    // The notice breaks its text with a carriage return after "newer;". The console line has a
    // blank there, so it stays on one line.
    QVERIFY(stopped.startsWith("Build stopped: The descriptor's namespace 52.0 needs AIR SDK 52.0 or newer; the AIR"));
    for (int press = 0; press < 3; ++press) {
      // This also makes the message a requirement: Qt Test fails the test if an announced message
      // never comes. It is announced anew for each press because each one has to print it.
      QTest::ignoreMessage(QtInfoMsg, qPrintable(stopped));
      ui->BuildAPK->click();
      QCOMPARE(tooNew(), QStringList{loaded});
    }
    QVERIFY(desktop->consoles.isEmpty());
    QVERIFY(!QFileInfo::exists(root + "MakeAPK.sh"));
    // Another SDK: what the notice said no longer holds.
    const QString other = dir->path() + "/other sdk";
    QVERIFY(qbtest::MakeAirSdk(other, qbtest::AirSdkAge::Today));
    Dialogs::setNextFileName(other);
    // The other SDK is just as new as the first, so the namespace is still unknown to it. The
    // notice goes all the same, since it speaks of the SDK that was set before.
    ui->OpenAIRSDK->click();
    QCOMPARE(ui->AirSDK->text(), other);
    QVERIFY(tooNew().isEmpty());

    // A namespace the SDK knows loads and builds without the notice.
    qDeleteAll(qb::Notice::live());
    QVERIFY(
        qb::WriteFileAtomic(root + "application.xml",
                            "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><id>com.example.G</id>"
                            "<filename>G</filename><name>G</name><initialWindow><content>game.swf</content>"
                            "</initialWindow><android><BuildLegacyAPK>true</BuildLegacyAPK></android></application>"));
    Dialogs::setNextFileName(root + "application.xml");
    ui->LoadXML->click();
    ui->BuildAPK->click();
    QVERIFY(tooNew().isEmpty());
    QCOMPARE(desktop->consoles.size(), 1);

    // An SDK without airsdk.xml, as those before 33 ship, knows 2.5 to 4.0:
    // 51.2 is too new for it, and the build stops before the console.
    QVERIFY(QFile::remove(other + "/airsdk.xml"));
    // Neither the field nor the descriptor has changed since the last build, only the file in the
    // SDK folder. So the build reads the SDK afresh at each click.
    ui->BuildAPK->click();
    QCOMPARE(desktop->consoles.size(), 1);
    QCOMPARE(tooNew().size(), 1);
    QVERIFY2(tooNew().first().contains("is one without airsdk.xml (before 33) and knows namespaces up to 4.0"),
             qPrintable(tooNew().first()));
  }

  // The main content picked on either page keeps its path below the
  // descriptor's folder.
  void mainContentBelowTheDescriptor() {
    // The path is cut at the folder of the descriptor: "<dir>/top/levels/other.swf" becomes
    // "levels/other.swf" for the descriptor "<dir>/top/app-top.xml". A file outside would need a
    // way up and back down, so its name alone is kept.
    allTools();
    writeConfig(false);
    make();
    const QString root = dir->path() + "/top/";
    QVERIFY(QDir().mkpath(root + "levels") && QDir().mkpath(dir->path() + "/elsewhere"));
    ui->AppXML->setText(root + "app-top.xml");
    Dialogs::setNextFileName(root + "levels/other.swf");
    ui->OpenContentBtn->click();
    QCOMPARE(ui->MainFile->text(), QStringLiteral("levels/other.swf"));
    Dialogs::setNextFileName(root + "levels/first.swf");
    ui->OpenContent->click();
    QCOMPARE(ui->ContentField->text(), QStringLiteral("levels/first.swf"));
    // A pick on the Application XML page fills the main file of the Build APK page as well,
    // replacing the one chosen there before.
    QCOMPARE(ui->MainFile->text(), QStringLiteral("levels/first.swf"));
    // Outside the folder: the name alone, as the build expects it beside
    // the descriptor.
    Dialogs::setNextFileName(dir->path() + "/elsewhere/game.swf");
    ui->OpenContentBtn->click();
    QCOMPARE(ui->MainFile->text(), QStringLiteral("game.swf"));
  }

  // The package list belongs to the descriptor's folder: opening one in
  // another folder drops the entries that folder lacks, and says which.
  void packageListFollowsTheDescriptor() {
    // Two folders share "icons", and only the first has "pics". Moving from one descriptor to the
    // other must therefore drop just one entry.
    allTools();
    writeConfig(false);
    make();
    const QString a = dir->path() + "/a/", b = dir->path() + "/b/";
    for (const QString& folder : {a + "icons", a + "pics", b + "icons"}) QVERIFY(QDir().mkpath(folder));
    for (const QString& root : {a, b})
      QVERIFY(
          qb::WriteFileAtomic(root + "app.xml", "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"/>"));
    Dialogs::setNextFileName(a + "app.xml");
    ui->BGRAButton1->click();
    // Picked in reverse order, while the list check below expects them sorted.
    for (const QString& folder : {a + "pics", a + "icons"}) {
      Dialogs::setNextFileName(folder);
      ui->AddFolder->click();
    }
    auto listed = [&] {
      QStringList files;
      for (int i = 0; i < ui->FileBox->count(); ++i) files << ui->FileBox->item(i)->text();
      return files;
    };
    QCOMPARE(listed(), (QStringList{"icons", "pics"}));
    qDeleteAll(qb::Notice::live());
    Dialogs::setNextFileName(b + "app.xml");
    ui->BGRAButton1->click();
    // Filters by title, as other notices may be open at the same time.
    auto said = [] {
      QStringList texts;
      for (qb::Notice* n : qb::Notice::live())
        if (n->title() == QLatin1String("Additional files")) texts << n->text();
      return texts;
    };
    QCOMPARE(listed(), QStringList{"icons"});
    QCOMPARE(said(), QStringList{"Not found in the folder of app.xml, so left out of the package list:\rpics"});
    // Back in the first folder nothing is missing: nothing is said.
    qDeleteAll(qb::Notice::live());
    Dialogs::setNextFileName(a + "app.xml");
    ui->BGRAButton1->click();
    // "pics" exists here, but it was dropped on the way and is not brought back. The list only
    // ever loses entries when the descriptor changes.
    QCOMPARE(listed(), QStringList{"icons"});
    QVERIFY(said().isEmpty());
  }

  // An output folder that cannot be written stops the build before adt
  // (/proc refuses a new file even to root).
  void readOnlyOutputFolder() {
    // Everything else about this build is in order, so the output folder is the only possible
    // reason for the stop. The same build with a folder that can be written goes through at the
    // end.
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    const QString root = dir->path() + "/game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(
        qb::WriteFileAtomic(root + "application.xml",
                            "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><id>com.example.G</id>"
                            "<filename>G</filename><name>G</name><initialWindow><content>game.swf</content>"
                            "</initialWindow><android><BuildLegacyAPK>true</BuildLegacyAPK></android></application>"));
    QVERIFY(qb::WriteFileAtomic(root + "game.swf", "FWS"));
    ui->AppXML->setText(root + "application.xml");
    ui->MainFile->setText("game.swf");
    ui->APKFile->setText("/proc/game.apk");
    qbtest::InstalledDesktop desktop;
    Dialogs::clearAsked();
    ui->BuildAPK->click();
    QCOMPARE(messages(), QStringList{"The output's folder /proc cannot be written: adt could not save the package "
                                     "there. Choose another folder for it."});
    QVERIFY(desktop->consoles.isEmpty());
    // The check comes before the script is written, so a refused build leaves nothing in the
    // game's folder.
    QVERIFY(!QFileInfo::exists(root + "MakeAPK.sh"));
    ui->APKFile->setText(dir->path() + "/game.apk");
    ui->BuildAPK->click();
    QCOMPARE(desktop->consoles.size(), 1);
  }

  // Dialogs whose field is empty open in the descriptor's folder, else the
  // program's, never where the last dialog was; the Java dialog in the
  // Java setting's folder when the start-up check emptied the field.
  void dialogsStartWithoutTheirField() {
    // The JDK folder is never created. The start-up check therefore empties the Java field, but
    // the dialog still opens at the folder named in the settings.
    allTools();
    const QString jdk = dir->path() + "/jdk 17/bin/";
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<settings>\r\n  <setup>\r\n"
                             "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                             "  </setup>\r\n</settings>\r\n")
                             .arg(adb(), sdk(), jdk);
    QVERIFY(qb::WriteFileAtomic(prog("config.xml"), text.toUtf8()));
    make();
    QVERIFY(ui->Java->text().isEmpty());
    // Opens a dialog, has it answered with a path elsewhere, and returns the folder it started in.
    // Because every call ends elsewhere, the next one would show it if a dialog went on from where
    // the last one stopped.
    auto startFolder = [](QAbstractButton* button, const QString& elsewhere) {
      Dialogs::setNextFileName(elsewhere);  // the dialog before it went elsewhere
      Dialogs::clearAsked();
      button->click();
      return Dialogs::lastAsked().initialDir;
    };
    const QString away = dir->path() + "/away/x.xml";
    QCOMPARE(startFolder(ui->OpenADB1, away), jdk);
    QCOMPARE(startFolder(ui->LoadXML, away), qb::ProgramFolder());
    QCOMPARE(startFolder(ui->OpenAppXML, away), qb::ProgramFolder());
    // The pick just made has filled this field, and a filled field would decide the start folder
    // by itself.
    ui->XML->clear();
    const QString root = dir->path() + "/game/";
    ui->AppXML->setText(root + "application.xml");
    QCOMPARE(startFolder(ui->OpenAppXML, away), root);
    ui->XML->clear();
    // The same folder as above but without its trailing slash. The two dialogs hand it over in
    // different forms, and the test holds each to its own.
    QCOMPARE(startFolder(ui->LoadXML, away), dir->path() + "/game");
  }

  // A descriptor in a namespace the list lacks keeps it; the icon set the
  // Icons page saves is named by the next generated descriptor.
  void loadedNamespaceAndIconSet() {
    allTools();
    writeConfig(false);
    make();
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("3.7"));  // no airsdk.xml: the built-in list
    const QString root = dir->path() + "/game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(QFile::copy(QStringLiteral(QB_TEST_DATA_DIR "/quillbox/today_game.xml"), root + "today.xml"));
    Dialogs::setNextFileName(root + "today.xml");
    ui->LoadXML->click();
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("33.1"));
    // The built-in list has 14 entries, and the unknown namespace is added behind them at index
    // 14.
    QCOMPARE(ui->AirBox->count(), 15);
    QCOMPARE(ui->AirBox->itemText(14), QStringLiteral("33.1"));

    QImage picture(300, 300, QImage::Format_ARGB32);
    picture.fill(QColor(200, 30, 30));
    QVERIFY(picture.save(dir->path() + "/pic.png"));
    // There is nothing to save until a picture has been opened.
    QVERIFY(!ui->SaveIcons->isEnabled());
    Dialogs::setNextFileName(dir->path() + "/pic.png");
    ui->OpenIco->click();
    // The preview is 150 pixels wide, so a radius of 75 is half its side and turns the square into
    // a circle. The saved icons take the same share of their own size.
    ui->BRound->setValue(75);
    Dialogs::setNextFileName(root + "icons");
    QVERIFY(QDir().mkpath(root + "icons"));
    ui->SaveIcons->click();
    for (int size : {36, 48, 72, 96, 144, 192, 512}) {
      const QImage icon(root + QStringLiteral("icons/icon%1.png").arg(size));
      QCOMPARE(icon.size(), QSize(size, size));
      // Round corners cut to a circle: transparent corner, opaque red middle.
      QCOMPARE(qAlpha(icon.pixel(1, 1)), 0);
      const QRgb middle = icon.pixel(size / 2, size / 2);
      // Scaling may shift a colour slightly, so each channel may be off by two.
      QVERIFY2(qAlpha(middle) == 255 && qAbs(qRed(middle) - 200) <= 2 && qAbs(qGreen(middle) - 30) <= 2,
               qPrintable(QColor(middle).name()));
    }
    const QImage big(root + "icons/icon512.png");
    QCOMPARE(qAlpha(big.pixel(256, 3)), 255);  // the circle reaches the edge's middle
    // From the centre at 256 this point is 226 away in both directions, which is about 320 in a
    // straight line. That is beyond the radius of 256, so it has to be transparent.
    QCOMPARE(qAlpha(big.pixel(30, 30)), 0);

    Dialogs::setNextFileName(root + "application.xml");
    ui->GenXML->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
    QByteArray generated;
    QVERIFY(qb::ReadFile(root + "application.xml", &generated));
    QVERIFY(generated.contains("<application xmlns=\"http://ns.adobe.com/air/application/33.1\">"));
    QVERIFY(generated.contains("  <icon>\r\n    <image36x36>icons/icon36.png</image36x36>\r\n"));
    QVERIFY(generated.contains("    <image512x512>icons/icon512.png</image512x512>\r\n  </icon>\r\n"));
    QVERIFY(generated.contains("<versionLabel>3.1.4 beta</versionLabel>"));
    QVERIFY(generated.contains("<extensionID>com.distriqt.Core</extensionID>"));
    // Saving the icons has also put their folder on the package list, and just once.
    QVERIFY(ui->FileBox->findItems("icons", Qt::MatchExactly).size() == 1);

    // Icons outside the descriptor's folder are refused before anything is written.
    Dialogs::setNextFileName(dir->path());
    ui->SaveIcons->click();
    Dialogs::setNextFileName(root + "again.xml");
    ui->GenXML->click();
    // value(0) gives an empty text if no box was shown. The checks below then fail in the normal
    // way, where an index into an empty list would stop the program.
    const QString refusal = messages().value(0);
    QVERIFY(refusal.contains("outside the descriptor's folder"));
    QVERIFY(!QFileInfo::exists(root + "again.xml"));
    // The message names the way out that keeps the main content file below
    // the descriptor (a descriptor saved above the icons would name a main
    // file that is not below it), and that way works.
    QVERIFY2(refusal.contains("\"Save icons...\") into a folder inside " + QDir(root).path()), qPrintable(refusal));
    QVERIFY2(!refusal.contains("save the descriptor into"), qPrintable(refusal));
    Dialogs::clearAsked();
    QVERIFY(QDir().mkpath(root + "pictures"));
    Dialogs::setNextFileName(root + "pictures");
    ui->SaveIcons->click();
    Dialogs::setNextFileName(root + "again.xml");
    ui->GenXML->click();
    QVERIFY2(messages().isEmpty(), qPrintable(messages().join('|')));
    QVERIFY(qb::ReadFile(root + "again.xml", &generated));
    QVERIFY2(generated.contains("<image36x36>pictures/icon36.png</image36x36>"), generated.constData());
  }

  // Every refusal is tried before the tool runs for the first time, and the number of recorded
  // runs shows at each stage that a refused click started nothing.
  void installAndPreview() {
    allTools();
    writeConfig(false);
    make();
    // Refusals: nothing runs.
    ui->APK->setText(dir->path() + "/game.APK");
    ui->InstallAPK->click();
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("Please open application to install"));
    ui->APK->setText(dir->path() + "/my apps/game.apk");
    // A single blank counts as no path at all.
    ui->AndroidSDK->setText(" ");
    ui->InstallAPK->click();
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("You have not specified ADB path!"));
    QCOMPARE(ui->MyTabs->currentIndex(), 3);
    ui->UnistallAPK->click();
    QVERIFY(Dialogs::lastAsked().text.startsWith("There is easier to uninstall application manually\r"));
    QVERIFY(runner->runs.isEmpty());

    ui->AndroidSDK->setText(adb());
    QString busy;
    // The label is filled only while the tool runs and is empty again once the click returns, so
    // it has to be read from inside the run.
    runner->duringRun = [&] { busy = ui->BusyLabel->text(); };
    ui->InstallAPK->click();
    runner->duringRun = nullptr;
    QVERIFY2(busy.startsWith("Running adb"), qPrintable(busy));
    QVERIFY(ui->BusyLabel->text().isEmpty());
    QCOMPARE(runner->runs.size(), 1);
    QCOMPARE(runner->runs[0].program, adb());
    // The path with its blank arrives as one argument. The line the script wrote to standard error
    // comes after its normal output.
    QCOMPARE(memoLines(ui->ADBMemo),
             (QStringList{"arg:install", "arg:-r", "arg:" + dir->path() + "/my apps/game.apk", "done", "oops"}));

    ui->XML->setText(dir->path() + "/app.XML");
    ui->RunADL->click();
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("First load application XML descriptor"));
    ui->XML->setText(dir->path() + "/my game/app.xml");
    ui->AirSDK->setText("");
    ui->RunADL->click();
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("Check the AIR SDK path!"));
    QCOMPARE(ui->MyTabs->currentIndex(), 4);
    QCOMPARE(runner->runs.size(), 1);

    ui->AirSDK->setText(sdk());
    ui->RunADL->click();
    // The program and its arguments are joined with blanks and without quotes. This is a text to
    // compare, not a line for a shell.
    QCOMPARE(qq::CommandLineText(runner->runs.last()), qq::AdlPath(f, sdk()) + " " + ui->XML->text());
    ui->nodebug->setChecked(true);
    ui->ScreenBox->setCurrentIndex(16);
    ui->RunADL->click();
    QCOMPARE(runner->runs.last().arguments, (QStringList{"-nodebug", "-screensize", "NexusOne", ui->XML->text()}));
    QCOMPARE(memoLines(ui->ADBMemo).first(), QStringLiteral("arg:-nodebug"));
    // A size typed by hand runs nothing at all.
    ui->ScreenBox->setEditText("800x600");
    ui->RunADL->click();
    // One install and two previews. The preview with the typed size added none.
    QCOMPARE(runner->runs.size(), 3);

    // A tool that cannot start: the error box, an empty memo.
    ui->AndroidSDK->setText(dir->path() + "/none/adb");
    ui->InstallAPK->click();
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    // The memo held the output of an earlier run. It has to be emptied even when the new tool does
    // not start, or old lines would look like its result.
    QVERIFY(ui->ADBMemo->toPlainText().isEmpty());
  }

  // Every file dialog shows its own title, filter, default extension,
  // proposed name and start folder, whichever dialog was open before it:
  // the dialogs are opened one after another, then in the other order.
  void fileDialogsCarryNothing() {
    // The fields are filled first, so each dialog has its own start folder. All dialogs are then
    // cancelled, which leaves the fields as they are and keeps the one table valid for both
    // passes.
    allTools();
    writeConfig(false);
    make();
    const QString root = dir->path() + "/game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(qb::WriteFileAtomic(root + "application.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"/>\n"));
    ui->AppXML->setText(root + "application.xml");
    ui->APKFile->setText(dir->path() + "/out/game.apk");
    ui->IDEdit->setText("com.example.Game");
    ui->AppFilename->setText("Game");
    ui->AppVersion->setText("1.0.0");
    ui->ContentField->setText("game.swf");
    ui->XML->setText(dir->path() + "/preview/app.xml");
    ui->APK->setText(dir->path() + "/apks/game.apk");
    // Not among the members used through ui in these tests, so the button is found by its object
    // name. The check below catches a renamed button before the table uses the pointer.
    auto* platformSdk = form->findChild<QPushButton*>("OpenPlatformSDK");
    QVERIFY(platformSdk);
    ui->PlatformSDK->setText(dir->path() + "/android");

    using K = DialogRequest::Kind;
    // One row of the table: the button to click and everything its dialog has to show. An empty
    // text means that the dialog must pass none, so a value left over from another dialog is
    // caught.
    struct Use {
      QAbstractButton* button;
      K kind;
      QString title, filter, defaultExt, fileName, initialDir;
    };
    const QString xmlFilter = "XML Descriptor (*.xml)|*.xml";
    const QString swfFilter = "Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm";
    const QString game = dir->path() + "/game";
    const QList<Use> uses = {
        {ui->OpenADB, K::OpenFile, "Select a Android ADB tool", "Executable Files|*", "", "adb",
         dir->path() + "/platform tools/"},
        {ui->OpenADB1, K::OpenFile, "Select a Java executable", "Executable Files|*", "", "java", javaFolder()},
        {ui->OpenAIRSDK, K::Folder, "Select the Adobe AIR SDK folder", "", "", "", sdk()},
        {platformSdk, K::Folder, "Select the Android SDK folder", "", "", "", dir->path() + "/android"},
        {ui->LoadXML, K::OpenFile, "Open existing file...", xmlFilter, "", "", game},
        {ui->BGRAButton1, K::OpenFile, "Open existing file...", xmlFilter, "", "", root},
        {ui->OpenContent, K::OpenFile, "Open main application file", swfFilter, "", "", game},
        {ui->OpenContentBtn, K::OpenFile, "Open main application file", swfFilter, "", "", root},
        {ui->AddFile, K::OpenFile, "Open existing file...", "All Files(*.*)|*.*", "", "", root},
        {ui->AddFolder, K::Folder, "Select folder to include in APK archive", "", "", "", root},
        {ui->PickAPKBtn, K::SaveFile, "Save application as...", "Android Package(*.apk)|*.apk", ".apk", "",
         dir->path() + "/out/"},
        {ui->GenXML, K::SaveFile, "Save descriptor as...", xmlFilter, ".xml", "application.xml", game},
        {ui->OpenAppXML, K::OpenFile, "Open app descriptor", xmlFilter, ".xml", "", dir->path() + "/preview/"},
        {ui->OpenAPK, K::OpenFile, "Pick APK file to install",
         "Android packages (*.apk)|*.apk|Android App Bundles (*.aab)|*.aab", ".apk", "", dir->path() + "/apks/"},
    };
    QList<Use> order = uses;
    // The second pass goes through the table backwards, so each two neighbours are opened in both
    // orders and a value carried over either way would show.
    for (int pass = 0; pass < 2; ++pass) {
      for (const Use& use : order) {
        Dialogs::clearAsked();  // every dialog is cancelled
        use.button->click();
        const QString name = use.button->objectName();
        QVERIFY2(!Dialogs::asked().isEmpty(), qPrintable(name));
        // A copy of the request, since the log it comes from is cleared at the start of the next
        // round.
        const DialogRequest r = Dialogs::lastAsked();
        QVERIFY2(r.kind == use.kind, qPrintable(name));
        QCOMPARE(r.caption, use.title);
        QCOMPARE(r.filter, use.filter);
        QCOMPARE(r.defaultExt, use.defaultExt);
        QCOMPARE(r.fileName, use.fileName);
        QCOMPARE(r.initialDir, use.initialDir);
      }
      std::reverse(order.begin(), order.end());
    }
  }

  // The Android SDK field holds against an ADB setting in another SDK's
  // platform-tools: the bundle is installed with it, it is kept in
  // config.xml, and picking another ADB leaves it; emptied, the field
  // gives way to the ADB's SDK.
  void androidSdkFieldHolds() {
    // Three SDK folders keep the sources apart: the ADB setting starts in A, the field names B,
    // and C is picked as a new ADB later. The folder that reaches adt shows which source won.
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    const QString sdkA = dir->path() + "/Sdk A", sdkB = dir->path() + "/Sdk B", sdkC = dir->path() + "/Sdk C";
    for (const QString& s : {sdkA, sdkB, sdkC}) QVERIFY(qbtest::MakeBundleAndroidSdk(s));
    const QString text =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
            "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
            "    <deploy>0</deploy>\r\n    <AndroidSdkFolder>%4</AndroidSdkFolder>\r\n  </setup>\r\n</quillbox>\r\n")
            .arg(sdkA + "/platform-tools/adb", sdk(), javaFolder(), sdkB);
    QVERIFY(qb::WriteFileAtomic(prog("config.xml"), text.toUtf8()));
    make();
    QCOMPARE(ui->PlatformSDK->text(), sdkB);
    const QString bundle = dir->path() + "/game.aab";
    QVERIFY(qb::WriteFileAtomic(bundle, "stand-in aab package\n"));
    ui->APK->setText(bundle);
    // Installs the bundle and returns the folder after -platformsdk in the last run, or an empty
    // text if that option is missing.
    auto installSdk = [&] {
      ui->InstallAPK->click();
      const QStringList args = runner->runs.last().arguments;
      const int at = args.indexOf("-platformsdk");
      return at < 0 ? QString() : args.value(at + 1);
    };
    QCOMPARE(installSdk(), sdkB);
    ui->SaveConfig->click();
    QByteArray config;
    QVERIFY(qb::ReadFile(prog("config.xml"), &config));
    QVERIFY2(config.contains("<AndroidSdkFolder>" + sdkB.toUtf8() + "</AndroidSdkFolder>"), config.constData());

    Dialogs::setNextFileName(sdkC + "/platform-tools/adb");
    ui->OpenADB->click();
    QCOMPARE(ui->AndroidSDK->text(), sdkC + "/platform-tools/adb");
    QCOMPARE(ui->PlatformSDK->text(), sdkB);
    QCOMPARE(installSdk(), sdkB);

    ui->PlatformSDK->clear();
    // With the field empty the folder comes from the ADB setting, which by now is the one in C.
    QCOMPARE(installSdk(), sdkC);
    // The default is not written: it follows the ADB setting.
    ui->SaveConfig->click();
    QVERIFY(qb::ReadFile(prog("config.xml"), &config));
    QVERIFY2(!config.contains("AndroidSdkFolder"), config.constData());
    make();
    QCOMPARE(ui->PlatformSDK->text(), sdkC);
    Dialogs::setNextFileName(sdkA + "/platform-tools/adb");
    ui->OpenADB->click();
    // The field now only shows the default, so it follows the new ADB, whereas B, which was set in
    // its own right, did not move.
    QCOMPARE(ui->PlatformSDK->text(), sdkA);
  }

  // Installing an App Bundle asks first whether the installed app is to be
  // removed (adt refuses a bundle whose app is on the device). The app is
  // the bundle's own, as its manifest names it, not the one of the
  // descriptor the program has open; both runs of adt get the Java setting
  // first on PATH and its JDK as JAVA_HOME, ahead of an older java on the
  // program's own PATH.
  void bundleReinstall() {
    // The bundle's manifest is made with the real aapt2 and the Android framework resources, so
    // that the id is read from the true format.
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE(!qbtest::FrameworkResources().isEmpty(), "the Android framework resources (android-framework-res)");
    allTools();
    QVERIFY(qbtest::MakeAirSdk(sdk(), qbtest::AirSdkAge::Today));
    writeConfig(false);
    make();
    const QString root = dir->path() + "/game/";
    QVERIFY(QDir().mkpath(root) && QDir().mkpath(dir->path() + "/out"));
    QVERIFY(qb::WriteFileAtomic(root + "crlf.xml",
                                "<application xmlns=\"http://ns.adobe.com/air/application/51.2\">\r\n"
                                "  <id>com.example.crlf</id>\r\n</application>\r\n"));
    ui->AppXML->setText(root + "crlf.xml");
    ui->XML->setText(root + "crlf.xml");
    const QString bundle = dir->path() + "/out/Spiel \u00FC.aab";
    QString why;
    // The id differs from the one in the open descriptor, com.example.crlf. The arguments of the
    // uninstall run therefore show which of the two was used.
    const QByteArray manifest = qbtest::ProtoManifest(qbtest::BundleManifestXml("com.example.spiel"), &why);
    QVERIFY2(!manifest.isEmpty(), qPrintable(why));
    QVERIFY(qbtest::MakeBundle(bundle, manifest, "com.example.spiel"));
    ui->APK->setText(bundle);
    tool(dir->path() + "/old/bin/java", "#!/bin/sh\n");
    const QByteArray ownPath = qgetenv("PATH");
    // An older java stands at the front of the program's own path. The Java setting has to be
    // placed ahead of it for adt to find the right one.
    qputenv("PATH", QFile::encodeName(dir->path() + "/old/bin:") + ownPath);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", ownPath); });

    const QStringList uninstall = {"-uninstallApp", "-platform", "android", "-appid", "com.example.spiel"};
    const QStringList install = {"-installApp", "-platform", "android", "-package", bundle};
    Dialogs::setNextAnswer(QMessageBox::Yes);
    ui->InstallAPK->click();
    const DialogRequest asked = Dialogs::lastAsked();
    QCOMPARE(asked.kind, DialogRequest::Kind::Question);
    QCOMPARE(asked.caption, QLatin1String(qq::kReinstallCaption));
    QCOMPARE(asked.text, QString::fromLatin1(qq::kRemoveInstalledApp).arg("com.example.spiel", "Spiel \u00FC.aab"));
    QVERIFY(asked.text.startsWith("Remove the installed app com.example.spiel (the app of Spiel \u00FC.aab) "));
    // The first uninstall ends in an error because the app is not on the device yet. The install
    // still follows it.
    QCOMPARE(runner->runs.size(), 2);
    QCOMPARE(runner->runs[0].arguments, uninstall);
    QCOMPARE(runner->runs[1].arguments, install);
    for (const qb::ProcessSpec& run : runner->runs) {
      QCOMPARE(run.program, qq::AdtPath(f, sdk()));
      QCOMPARE(run.environment.value("JAVA_HOME"), dir->path() + "/java");
      QVERIFY2(run.environment.value("PATH").startsWith(javaFolder() + ":" + dir->path() + "/old/bin:"),
               qPrintable(run.environment.value("PATH")));
    }
    QCOMPARE(qbtest::RecordedJava(sdk() + "/adt").value("java"), qq::JavaExePath(f, javaFolder()));
    QCOMPARE(qbtest::RecordedJava(sdk() + "/adt").value("JAVA_HOME"), dir->path() + "/java");
    // Both outputs: the app was not there yet, then the install.
    QStringList memo = memoLines(ui->ADBMemo);
    QVERIFY2(memo.contains("error: com.example.spiel is not installed") && memo.contains("stand-in installed"),
             qPrintable(memo.join('|')));
    QVERIFY(memo.indexOf("error: com.example.spiel is not installed") < memo.indexOf("stand-in installed"));

    // Kept: adt refuses the bundle, and says so.
    Dialogs::setNextAnswer(QMessageBox::No);
    ui->InstallAPK->click();
    QCOMPARE(runner->runs.size(), 3);
    QCOMPARE(runner->runs.last().arguments, install);
    QVERIFY2(ui->ADBMemo->toPlainText().contains("already installed"), qPrintable(ui->ADBMemo->toPlainText()));
    // Cancelled: nothing runs.
    Dialogs::setNextAnswer(QMessageBox::Cancel);
    ui->InstallAPK->click();
    QCOMPARE(runner->runs.size(), 3);
    // Removed, then installed again.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    ui->InstallAPK->click();
    QCOMPARE(runner->runs.size(), 5);
    memo = memoLines(ui->ADBMemo);
    QVERIFY2(memo.contains("stand-in uninstalled com.example.spiel") && memo.contains("stand-in installed"),
             qPrintable(memo.join('|')));
    // The refusal of the earlier run is gone, so each install starts with an empty memo and
    // gathers the output of its own two runs.
    QVERIFY(!memo.join('\n').contains("error:"));

    // A bundle whose id cannot be read: nothing is removed, the user is
    // told why, and the bundle is installed alone.
    const QString unreadable = dir->path() + "/out/broken.aab";
    QVERIFY(qbtest::MakeBundle(unreadable, QByteArray("\x0A\x7F", 2)));
    ui->APK->setText(unreadable);
    Dialogs::clearAsked();
    ui->InstallAPK->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Message);
    QCOMPARE(Dialogs::lastAsked().text,
             QString::fromLatin1(qq::kBundleIdUnread)
                 .arg("broken.aab", "it is not a manifest in aapt2's protocol-buffer format"));
    // One more run and not two: without an id there is no uninstall, and the user is not asked the
    // question either, as the single recorded box shows.
    QCOMPARE(runner->runs.size(), 6);
    QCOMPARE(runner->runs.last().arguments,
             (QStringList{"-installApp", "-platform", "android", "-package", unreadable}));
  }

  // Checks the picture rules, the rounding and the padding by looking at single pixels of the 150
  // x 150 preview, in most cases at whether they are opaque or transparent.
  void icons() {
    allTools();
    writeConfig(false);
    make();
    // Saves a plain red picture of the given size and returns its path, ready to be queued for the
    // file dialog.
    auto save = [&](const QString& name, int w, int h) {
      QImage img(w, h, QImage::Format_ARGB32);
      img.fill(QColor(200, 30, 30));
      const QString path = dir->path() + "/" + name;
      img.save(path);
      return path;
    };
    auto alpha = [&](int x, int y) { return qAlpha(ui->IconTab->previewIcon().pixel(x, y)); };
    // Before a picture is opened the preview is a plain light grey, and the tools for it are
    // switched off.
    QCOMPARE(QColor(ui->IconTab->previewIcon().pixel(0, 0)), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(!ui->Pad->isEnabled() && !ui->BRound->isEnabled());

    // One picture is square but too small, the other large enough but not square. Both get the
    // same notice, with the file's name as its title.
    for (const auto& [name, w, h] : {std::tuple{"small.png", 32, 32}, std::tuple{"wide.png", 200, 100}}) {
      qDeleteAll(qb::Notice::live());
      Dialogs::setNextFileName(save(name, w, h));
      ui->OpenIco->click();
      QCOMPARE(qb::Notice::live().size(), 1);
      QCOMPARE(qb::Notice::live()[0]->title(), QString::fromLatin1(name));
      QCOMPARE(qb::Notice::live()[0]->text(),
               QStringLiteral("The image is not square!\rIt must be a square image and at least 150x150px size"));
      QVERIFY(!ui->Pad->isEnabled());
    }
    Dialogs::setNextFileName(save("ok.png", 33, 33));
    ui->OpenIco->click();
    // The picture of 33 x 33 is accepted, one pixel more than the refused 32 x 32, and is scaled
    // up to the preview's size.
    QCOMPARE(ui->IconTab->previewIcon().size(), QSize(150, 150));
    QCOMPARE(alpha(0, 0), 255);
    QVERIFY(ui->Pad->isEnabled() && ui->BRound->isEnabled());

    ui->BRound->setValue(75);
    QCOMPARE(alpha(75, 75), 255);
    // The point lies 70 from the centre in both directions, about 99 in a straight line, and so
    // outside the circle of radius 75.
    QCOMPARE(alpha(5, 5), 0);
    // The surface shows the background through the cut corners.
    const QImage zone = ui->Zone->pixmap().toImage();
    // The icon is drawn 53 pixels in from the surface's top left corner, so its point (5, 5) is
    // found at (58, 58).
    QCOMPARE(QColor(zone.pixel(53 + 5, 53 + 5)), QColor(0x19, 0x19, 0x19));
    Dialogs::setNextColor(QColor(0, 128, 0));
    ui->SetBack->click();
    QCOMPARE(QColor(ui->Zone->pixmap().toImage().pixel(53 + 5, 53 + 5)), QColor(0, 128, 0));
    QCOMPARE(QColor(ui->Zone2->pixmap().toImage().pixel(10, 10)), QColor(0, 128, 0));

    // Cancelled padding: nothing changes, but the typed value stays and the
    // next rounding uses it.
    ui->BRound->setValue(0);
    const QImage before = ui->IconTab->previewIcon();
    // The click on Pad does not return until the padding window is closed. The timer is set before
    // it, so its function runs while that window is open and can fill it in and close it.
    QTimer::singleShot(0, ui->PadForm, [&] {
      qbtest::Find<QSpinBox>(ui->PadForm, "Pad")->setValue(120);
      qbtest::Find<QPushButton>(ui->PadForm, "OpenIco")->click();
    });
    ui->Pad->click();
    QCOMPARE(ui->IconTab->previewIcon(), before);
    QCOMPARE(qbtest::Find<QSpinBox>(ui->PadForm, "Pad")->value(), 120);
    ui->BRound->setValue(1);
    // The typed 120 leaves a picture of 30 x 30 from 60 to 89, so column 59 is just outside it,
    // although the padding itself was cancelled.
    QCOMPARE(alpha(59, 75), 0);
    QCOMPARE(alpha(75, 75), 255);
    ui->BRound->setValue(0);

    // Padding 120: a 30 x 30 picture at (60, 60).
    Dialogs::setNextFileName(dir->path() + "/ok.png");
    // Opens the picture afresh, so that the padding applied next starts from the full picture and
    // not from the one already shrunk.
    ui->OpenIco->click();
    QTimer::singleShot(0, ui->PadForm, [&] { qbtest::Find<QPushButton>(ui->PadForm, "GenIcons")->click(); });
    ui->Pad->click();
    QCOMPARE(alpha(60, 60), 255);
    QCOMPARE(alpha(89, 89), 255);
    // The 120 is the total for both sides: 150 - 120 leaves 30, and half of 120 puts the start at
    // 60. The last picture pixel is 89, so 59 and 90 are the first transparent ones on either
    // side.
    QCOMPARE(alpha(59, 59), 0);
    QCOMPARE(alpha(90, 90), 0);
  }
};

// Supplies main() with the application object the widgets need. The .moc file has to be included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestQuillboxUiPages)
#include "test_quillbox_ui_pages.moc"
