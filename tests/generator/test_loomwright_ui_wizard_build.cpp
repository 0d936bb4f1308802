// The wizard windows' project page checks and their build run, through the
// window's handlers, with the dialog and process seams in test mode.
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "tool_run.h"

#include "android_form.h"
#include "find_child.h"
#include "recording_runner.h"
#include "ant_build.h"
#include "dialogs.h"
#include "kindle_form.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "process.h"
#include "activity_names.h"
#include "project_file.h"
#include "program_folder.h"
#include "require_tool.h"
#include "stand_ins.h"
#include "signing_secrets.h"
#include "text_file.h"
#include "wizard_pages.h"

using qb::DialogRequest;
using qb::Dialogs;

namespace {

// What a check of one text says when it refuses it.
QString Refusal(bool (*check)(const QString&, QString*), const QString& text) {
  // The check's verdict is dropped and only its words are kept, so a row can expect the checker's
  // own reason instead of a second copy of it. It is meant for texts the check refuses.
  QString error;
  check(text, &error);
  return error;
}

// Runs waited-for tools for real and records everything; programs started
// and left alone (consoles, folder windows, the SDK manager) are only
// recorded.
using qbtest::RecordingRunner;

// Gives back the output only, so callers judge a run by the files it leaves or by words such as
// "BUILD SUCCESSFUL". These runs must stay out of runner_->runs: buildRunSignsTheApp starts
// keytool and jar through here and still expects the wizard's own keytool -list as the first
// recorded run.
QString Run(const QString& program, const QStringList& args, const QString& dir = QString(),
            const QMap<QString, QString>& env = {}) {
  return qbtest::RunTool(program, args, dir, env).output;
}

// Owns one wizard window, Android or Kindle as a test row chooses at run time, and lets the tests
// treat both as a TWizardBox. The window is destroyed with the Box, so the pointers Find returns
// must not outlive it.
struct Box {
  std::unique_ptr<TWizardBox> box;
  Box(bool kindle) {
    if (kindle)
      box = std::make_unique<TKindleBox>();
    else
      box = std::make_unique<TAndroidBox>();
  }
  // Lets a test write box->projectValid() and reach the window, not the unique_ptr.
  TWizardBox* operator->() { return box.get(); }
  // Used as &*box, which gives the plain TWizardBox pointer that Find takes as its parent.
  TWizardBox& operator*() { return *box; }
};

}  // namespace

// Drives real wizard windows by filling fields and clicking buttons, then judges them by the
// dialogs recorded in Dialogs, the processes recorded in runner_ and the files left on disk. The
// program folder under root_ is shared by all tests, while the runner and the dialog record start
// afresh for each test row, so counts of either belong to one row.
class TestLoomwrightUiWizardBuild : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  // Held here and by the process seam at once, so a test can read what was recorded while the
  // window is using it. init() replaces it before each row.
  std::shared_ptr<RecordingRunner> runner_;

  // Ends in a slash, as callers append "Res/..." straight to it.
  QString program() const { return root_.path() + "/prog/"; }

  // The project page filled, and a keystore file with an alias (no
  // password: keytool is not asked to open it).
  // On the last page: the content (a page of the assets, or an online
  // address), then Build Application; the dialogs asked before are forgotten.
  void buildFromLastPage(TWizardBox* box, bool local, const QString& url) {
    // Goes to the last page directly, without the project page's Next and its checks. Callers that
    // skipped Next therefore set the API level by hand, since Next is what stores it.
    qbtest::Find<QStackedWidget>(box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(box, "FinalTab"));
    qbtest::Find<QRadioButton>(box, local ? "LocalApp" : "OnlineApp")->setChecked(true);
    qbtest::Find<QLineEdit>(box, "AppURL")->setText(url);
    // From here on asked() holds only what the build itself says, so callers can compare its size
    // with 1 or expect it to be empty.
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(box, "BuildAppBtn")->click();
  }

  // Makes the project page and the key fields complete enough for Next and for Build. The
  // application name "Lame X" goes with the project folder LameX, which the tests look for below
  // the workspace. A test that needs one value to be wrong or real sets that field after this
  // call, or it would be overwritten.
  void fillProject(TWizardBox* box, const QString& workspace, const QString& target) {
    qbtest::FillProjectPage(box, workspace, "Lame X", target);
    // One file for all tests, written again each time. Its text is no keystore at all, which is
    // enough only while no password is given; buildRunSignsTheApp puts a real one in the field.
    const QString store = root_.path() + "/any.keystore";
    QVERIFY(qb::WriteFileAtomic(store, "a keystore"));
    qbtest::Find<QLineEdit>(box, "storefile")->setText(store);
    qbtest::Find<QLineEdit>(box, "KeyAlias")->setText("lame");
  }

 private slots:
  // Runs once before all tests. The templates are copied into a folder of the test's own because
  // brokenTemplateArchiveStopsTheBuildFirst deletes and rewrites them there, and the files in
  // QB_PROGRAM_DIR must not change.
  void initTestCase() {
    Dialogs::setTestMode(true);
    QDir().mkpath(program() + "Res");
    for (const char* file : {"Res/Android.core", "Res/Kindle.core", "Res/EmptyProject.png"})
      QVERIFY2(QFile::copy(QStringLiteral(QB_PROGRAM_DIR "/") + file, program() + file), file);
    // Has to come before the first wizard is made, so that the windows take their archives from
    // the copy.
    qb::SetProgramFolder(program());
    // A terminal for the console, found first whatever this machine has.
    const QString bin = root_.path() + "/bin";
    QDir().mkpath(bin);
    QFile term(bin + "/x-terminal-emulator");
    QVERIFY(term.open(QIODevice::WriteOnly));
    // The script does nothing, since the wizard's console start is only recorded. What counts is
    // that it can be found under this name.
    term.write("#!/bin/sh\n");
    term.close();
    // Without the executable bit a search of PATH would pass the file over and find the machine's
    // own terminal, or none.
    term.setPermissions(term.permissions() | QFileDevice::ExeOwner);
    // Put in front, not in place of the old value: ant, keytool and the JDK tools are still looked
    // up in the rest of PATH.
    qputenv("PATH", bin.toLocal8Bit() + ":" + qgetenv("PATH"));
  }

  // QtTest calls this before each test and again before each data row, so no row sees the dialogs
  // or processes of the one before.
  void init() {
    Dialogs::clearAsked();
    runner_ = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner_);
  }
  // Called after a failed row too, so the recorder of one row is never left in the process seam
  // for the next.
  void cleanup() { qb::SetProcessRunner(nullptr); }

  // Each row gives the project page's input and the full result of one click on Next: every box in
  // order, whether the SDK manager was started, and the page the window ends on. Page 3 is the
  // project page itself, so it means refused; page 4 is the last page, so it means accepted.
  void projectChecks_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");  // what {P} holds: "" no folder, "stray" a file, "own"/"other" a project file
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("boxes");  // "caption|text" of each box, in order
    QTest::addColumn<bool>("sdkManager");
    QTest::addColumn<int>("page");
    const QString noDot =
        "Java package name|Invalid package name format!\rIt must be reverse DNS style like "
        "\"com.example.app\" or \"john.smith.tetris\"";
    const QString exists = "Project already exists|Overwrite the existing project folder?";
    // The answer column is an int, so the button is kept as one. Rows with this value expect no
    // question and queue no answer.
    const int none = QMessageBox::NoButton;
    // Two lower limits at once: level 8 is the lowest the Android wizard takes, and a package name
    // needs only one dot.
    QTest::newRow("android-8 passes, one dot") << false << "LameX"
                                               << "lame.app"
                                               << "android-8"
                                               << "" << none << QStringList() << false << 4;
    QTest::newRow("android-7 too low")
        << false << "LameX" << "com.lame.app" << "android-7" << "" << none
        << QStringList{"API Target|Android API Level is less than 8\ror not specified. Please install Froyo 2.2 or "
                       "newer SDK Platform."}
        << true << 3;
    // The Kindle wizard's limit is 17, so 16 is refused here and 17 passes in the next row. Both
    // would pass the Android wizard's limit of 8.
    QTest::newRow("kindle android-16 too low")
        << true << "LameX" << "com.lame.app" << "android-16" << "" << none
        << QStringList{"API Target|Android API Level is less than 17\ror not specified. Please install Jelly Bean "
                       "4.2 or newer SDK Platform."}
        << true << 3;
    QTest::newRow("kindle android-17 passes") << true << "LameX"
                                              << "com.lame.app"
                                              << "android-17"
                                              << "" << none << QStringList() << false << 4;
    // An empty target has its own message, apart from a level that is too low, but it starts the
    // SDK manager in the same way.
    QTest::newRow("no target")
        << false << "LameX" << "com.lame.app" << "" << "" << none
        << QStringList{"Loomwright|Android target is not specified! It must be at least \"android-8\"\rDownload and "
                       "install Froyo 2.2 or newer SDK Platform."}
        << true << 3;
    // The text after "android-" is "L", which is no number. The id "nodot" is wrong as well, yet
    // only one box is expected: the failed conversion ends the checks before the package name is
    // looked at, and the SDK manager is not started.
    QTest::newRow("invalid integer") << false << "LameX"
                                     << "nodot"
                                     << "android-L"
                                     << "" << none << QStringList{"Loomwright|\"L\" is an invalid integer"} << false
                                     << 3;
    QTest::newRow("holds a stray file, No") << false << "LameX"
                                            << "com.lame.app"
                                            << "android-19"
                                            << "stray" << int(QMessageBox::No) << QStringList{exists} << false << 3;
    QTest::newRow("holds a stray file, Yes") << false << "LameX"
                                             << "com.lame.app"
                                             << "android-19"
                                             << "stray" << int(QMessageBox::Yes) << QStringList{exists} << false << 4;
    // Asked only once the other checks passed.
    QTest::newRow("holds a stray file, no dot") << false << "LameX"
                                                << "comlameapp"
                                                << "android-19"
                                                << "stray" << none << QStringList{noDot} << false << 3;
    QTest::newRow("holds a stray file, target too low")
        << false << "LameX" << "com.lame.app" << "android-7" << "stray" << none
        << QStringList{"API Target|Android API Level is less than 8\ror not specified. Please install Froyo 2.2 or "
                       "newer SDK Platform."}
        << true << 3;
    // A folder that exists but holds nothing has nothing to overwrite, so Next goes on without a
    // question.
    QTest::newRow("empty folder") << false << "LameX"
                                  << "com.lame.app"
                                  << "android-19"
                                  << "empty" << none << QStringList() << false << 4;
    QTest::newRow("this project's file") << false << "LameX"
                                         << "com.lame.app"
                                         << "android-19"
                                         << "own" << none << QStringList() << false << 4;
    QTest::newRow("another package's file, No") << false << "LameX"
                                                << "com.lame.app"
                                                << "android-19"
                                                << "other" << int(QMessageBox::No) << QStringList{exists} << false << 3;
    // The package, name and target all match, but the project file was written as an Android
    // project. For the Kindle wizard that folder is another project's, so it asks.
    QTest::newRow("kindle, an android project's file")
        << true << "LameX"
        << "com.lame.app"
        << "android-19"
        << "own" << int(QMessageBox::Yes) << QStringList{exists} << false << 4;
    QTest::newRow("package with dash") << false << "LameX"
                                       << "com.my-app"
                                       << "android-19"
                                       << "" << none
                                       << QStringList{"Java package name|" +
                                                      Refusal(lw::CheckPackageName, "com.my-app")}
                                       << false << 3;
    // A letter outside ASCII stays in the package as typed, and is refused
    // with the command line's reason.
    QTest::newRow("package with a letter outside ASCII")
        << false << "LameX" << QString::fromUtf8("org.h\u00e9llo.beta") << "android-19"
        << "" << none
        << QStringList{"Java package name|" + Refusal(lw::CheckPackageName, QString::fromUtf8("org.h\u00e9llo.beta"))}
        << false << 3;
    QTest::newRow("project named like a class the activity uses")
        << false << "Bundle"
        << "com.lame.app"
        << "android-19"
        << "" << none << QStringList{"Java class name|" + Refusal(lw::CheckProjectNameClash, "Bundle")} << false << 3;
    QTest::newRow("project with dot") << false << "Lame.X"
                                      << "com.lame.app"
                                      << "android-19"
                                      << "" << none
                                      << QStringList{"Java class name|" + Refusal(lw::CheckProjectName, "Lame.X")}
                                      << false << 3;
  }
  // Sets up the folder the row describes, clicks Next once, and compares all that followed with
  // the row.
  void projectChecks() {
    QFETCH(bool, kindle);
    QFETCH(QString, project);
    QFETCH(QString, id);
    QFETCH(QString, target);
    QFETCH(QString, folder);
    QFETCH(int, answer);
    QFETCH(QStringList, boxes);
    QFETCH(bool, sdkManager);
    QFETCH(int, page);
    Box box(kindle);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), target);
    qbtest::Find<QLineEdit>(&*box, "APKProject")->setText(project);
    qbtest::Find<QLineEdit>(&*box, "APKID")->setText(id);
    // Nothing creates this folder. It only gives the SDK manager's command a path, and the start
    // is recorded, not carried out.
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(root_.path() + "/sdk");
    const QString p = work.path() + "/" + project;
    // For "empty" this is the whole setup; the other kinds put a file into the folder below. With
    // "" the folder is not there at all, and Next has to make it.
    if (!folder.isEmpty()) QVERIFY(QDir().mkpath(p));
    if (folder == "stray") QVERIFY(qb::WriteFileAtomic(p + "/notes.txt", "mine"));
    if (folder == "own" || folder == "other") {
      lw::Project own;  // as an Android build of this project wrote it
      own.project = project;
      own.appName = "Lame X";
      // The package id is the only difference between "own" and "other", so the rows show that a
      // matching project name alone does not make the folder this project's.
      own.packageId = folder == "own" ? "com.lame.app" : "com.other.app";
      own.target = "android-19";
      QVERIFY(lw::WriteProjectFile(lw::ProjectFilePath(p, project), own, nullptr));
    }
    Dialogs::clearAsked();
    // Queued before the click, because the question is asked and answered inside the click
    // handler.
    if (answer != QMessageBox::NoButton) Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));

    qbtest::Find<QAbstractButton>(&*box, "NextTab4")->click();

    QStringList shown;
    for (const DialogRequest& r : Dialogs::asked()) {
      shown << r.caption + "|" + r.text;
      if (r.kind == DialogRequest::Kind::Question) {
        QCOMPARE(r.icon, QMessageBox::Information);
        QCOMPARE(r.buttons, QMessageBox::Yes | QMessageBox::No);
      }
    }
    // Rows name the application title as "Loomwright", whatever title the test program runs under.
    // With the "|" in the pattern only a caption is replaced, not the same word inside a message.
    for (QString& s : shown) s.replace(Dialogs::applicationTitle() + "|", "Loomwright|");
    QCOMPARE(shown, boxes);
    for (const DialogRequest& r : Dialogs::asked())
      if (r.caption == "API Target" || r.caption == "Java package name" || r.caption == "Can't continue")
        QCOMPARE(r.icon, QMessageBox::Critical);
    if (target == "android-L") QCOMPARE(Dialogs::asked().first().kind, DialogRequest::Kind::Error);
    QCOMPARE(box->projectValid(), page == 4);
    QCOMPARE(qbtest::Find<QStackedWidget>(&*box, "MyTabs")->currentIndex(), page);
    bool managerOpened = false;
    // Looks through all programs started, as the manager need not be the first or the only one.
    for (const auto& spec : runner_->detached) managerOpened |= spec.program.endsWith("/tools/android");
    QCOMPARE(managerOpened, sdkManager);
    if (page == 4) {
      QVERIFY(QDir(p + "/assets").exists());
      // "android-" is 8 characters long, so mid(8) of "android-19" is "19" and the window must
      // hold level 19. Next stores the level only when the page passes.
      QCOMPARE(box->apiLevel(), target.mid(8).toInt());
    }
  }

  // The folder the project page's Next made is this project's: back and
  // forward again asks nothing, whatever the user put into it since. A
  // folder that is not the project's is asked about once the checks pass;
  // after No another name goes on, after Yes the folder is not asked about
  // again.
  void projectFolderIsAskedAboutOnce() {
    // The dialog record is never cleared in this test, so its size is a running count: 0 after
    // going back and forth in LameX, 1 after No for Other, still 1 for the new name Third, 2 after
    // Yes for Other, and still 2 when Next is clicked once more.
    Box box(false);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), "android-19");
    auto* tabs = qbtest::Find<QStackedWidget>(&*box, "MyTabs");
    auto* name = qbtest::Find<QLineEdit>(&*box, "APKProject");
    const auto next = [&] { qbtest::Find<QAbstractButton>(&*box, "NextTab4")->click(); };
    const auto back = [&] { qbtest::Find<QAbstractButton>(&*box, "BackTab2")->click(); };
    next();
    QCOMPARE(tabs->currentIndex(), 4);
    // Now the folder holds a user's file, as the stray folders of projectChecks do. Only the
    // window's memory of having made it keeps the question away.
    QVERIFY(qb::WriteFileAtomic(work.path() + "/LameX/assets/index.html", "<html/>"));
    back();
    next();
    QCOMPARE(tabs->currentIndex(), 4);
    QVERIFY(Dialogs::asked().isEmpty());

    QVERIFY(QDir().mkpath(work.path() + "/Other"));
    QVERIFY(qb::WriteFileAtomic(work.path() + "/Other/notes.txt", "mine"));
    back();
    name->setText("Other");
    Dialogs::setNextAnswer(QMessageBox::No);
    next();
    QCOMPARE(tabs->currentIndex(), 3);
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("Overwrite the existing project folder?"));
    QCOMPARE(box->focusWidget(), name);  // ready for another name
    QCOMPARE(name->selectedText(), QStringLiteral("Other"));
    name->setText("Third");
    // No folder Third exists, so there is nothing to ask about and no answer is queued.
    next();
    QCOMPARE(tabs->currentIndex(), 4);
    QCOMPARE(Dialogs::asked().size(), 1);

    back();
    name->setText("Other");
    // The earlier No is not remembered: coming back to the same folder asks again, and this time
    // the answer lasts.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    next();
    QCOMPARE(tabs->currentIndex(), 4);
    QCOMPARE(Dialogs::asked().size(), 2);
    back();
    next();
    QCOMPARE(tabs->currentIndex(), 4);
    QCOMPARE(Dialogs::asked().size(), 2);
    // Yes lets the project use the folder; Next itself deletes nothing in it.
    QCOMPARE(qbtest::ReadAll(work.path() + "/Other/notes.txt"), QByteArray("mine"));
  }

  // The checks do not stop at the first fault: one click reports every empty field, in the order
  // of the list below. A project name of one blank counts as empty, and the empty package name
  // gives two boxes, one for being empty and one for its format.
  void everyFieldCheckRuns() {
    Box box(false);
    fillProject(box.box.get(), QString(), "android-19");
    qbtest::Find<QLineEdit>(&*box, "APKProject")->setText(" ");
    qbtest::Find<QLineEdit>(&*box, "APKName")->clear();
    qbtest::Find<QLineEdit>(&*box, "APKID")->clear();
    qbtest::Find<QAbstractButton>(&*box, "NextTab4")->click();
    QStringList captions;
    // Messages separate their lines with '\r'. Only the first line is compared, so "Invalid
    // package name format!" stands for the whole text with its examples.
    for (const DialogRequest& r : Dialogs::asked()) captions << r.caption + "|" + r.text.section('\r', 0, 0);
    QCOMPARE(captions,
             QStringList({"Can't continue|Project name field can't be empty!",
                          "Can't continue|No project path not specified!", "API Target|Application name not specified!",
                          "API Target|Application ID is empty!", "Java package name|Invalid package name format!"}));
    QCOMPARE(qbtest::Find<QStackedWidget>(&*box, "MyTabs")->currentIndex(), 3);
  }

  void contentChecksStopTheBuild() {
    Box box(false);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), "android-19");
    // Next is not clicked in this test, so the assets folder it would have made is made here. It
    // stays empty, which is why game.html is not found.
    QDir().mkpath(work.path() + "/LameX/assets");
    qbtest::Find<QRadioButton>(&*box, "LocalApp")->setChecked(true);
    qbtest::Find<QLineEdit>(&*box, "AppURL")->setText("game.html");
    qbtest::Find<QAbstractButton>(&*box, "BuildAppBtn")->click();
    QCOMPARE(Dialogs::lastAsked().text,
             QString("Can't find the \"game.html\" in assets folder.\rCopy all your offline app assets and provide "
                     "main file to launch like index.html or game.swf."));
    QCOMPARE(runner_->runs.size(), 0);
    QCOMPARE(runner_->detached.size(), 1);  // the assets folder opened
    QCOMPARE(runner_->detached.first().arguments.last(), work.path() + "/LameX/assets");

    Dialogs::clearAsked();
    qbtest::Find<QRadioButton>(&*box, "OnlineApp")->setChecked(true);
    // A scheme with no host after it is no address, although the field is not empty.
    qbtest::Find<QLineEdit>(&*box, "AppURL")->setText("http://");
    qbtest::Find<QAbstractButton>(&*box, "BuildAppBtn")->click();
    QVERIFY(Dialogs::lastAsked().text.startsWith("You didn't specified correct URL.\r"));
    QCOMPARE(runner_->runs.size(), 0);
  }

  // A project name that does not make a folder of its own (reached in the
  // past by switching pages with the keyboard) stops the build before the
  // output folder's own src, libs or assets are touched.
  void buildRefusesAFolderThatIsNotTheProjectsOwn_data() {
    QTest::addColumn<QString>("project");
    QTest::newRow("empty") << "";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("blank") << " ";
  }
  // The output folder lies one level below the temporary folder so that both wrong targets can be
  // watched: an empty name leads to the output folder itself, and ".." to the folder above it.
  // Each has a src with a user's file that must survive.
  void buildRefusesAFolderThatIsNotTheProjectsOwn() {
    QFETCH(QString, project);
    Box box(false);
    QTemporaryDir work;
    const QString out = work.path() + "/out";
    fillProject(box.box.get(), out, "android-19");
    qbtest::Find<QLineEdit>(&*box, "APKProject")->setText(project);
    // The last page is reached without Next, so the level has to be given here; otherwise the
    // build could stop for want of one and not for the folder.
    box->setApiLevel(19);
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(lwg::DataDir() + "/sdk");
    QVERIFY(QDir().mkpath(out + "/src") && QDir().mkpath(out + "/assets") && QDir().mkpath(work.path() + "/src"));
    QVERIFY(qb::WriteFileAtomic(out + "/src/user.txt", "mine"));
    // With an empty name this is where the project's own page would be looked for, so a missing
    // page cannot be what stops that build.
    QVERIFY(qb::WriteFileAtomic(out + "/assets/index.html", "<html/>"));
    QVERIFY(qb::WriteFileAtomic(work.path() + "/src/user.txt", "mine"));
    buildFromLastPage(box.box.get(), true, "index.html");
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains("is not a folder of its own inside the output folder \"" + out + "\""),
             qPrintable(Dialogs::lastAsked().text));
    QCOMPARE(lwg::ReadAll(out + "/src/user.txt"), QByteArray("mine"));
    QCOMPARE(lwg::ReadAll(work.path() + "/src/user.txt"), QByteArray("mine"));
    QCOMPARE(runner_->runs.size(), 0);
    QCOMPARE(runner_->detached.size(), 0);
  }

  // A template archive that is missing, not an archive, or lacks an entry
  // the generator reads is reported, naming the archive, before anything of
  // the project is emptied or the SDK tool runs; one put back since start-up
  // is opened again.
  void brokenTemplateArchiveStopsTheBuildFirst_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QString>("damage");  // "missing", "garbage", "restored" or the entry left out
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << false << "missing"
                             << "";
    QTest::newRow("not an archive") << false << "garbage"
                                    << "";
    QTest::newRow("no strings") << false << "/res/values/strings.xml"
                                << "no entry \"/res/values/strings.xml\"";
    QTest::newRow("no manifest") << false << "/noads/AndroidManifest.xml"
                                 << "no entry \"/noads/AndroidManifest.xml\"";
    QTest::newRow("no picture") << false << "/res/drawable-ldpi/icon_stop.png"
                                << "no entry \"/res/drawable-ldpi/icon_stop.png\"";
    QTest::newRow("kindle, no activity") << true << "/noads/AmazonNoAds.java"
                                         << "no entry \"/noads/AmazonNoAds.java\"";
    QTest::newRow("kindle, missing") << true << "missing"
                                     << "";
    QTest::newRow("put back after start-up") << false << "restored"
                                             << "";
  }
  // Damages the copied archive, tries a build, and checks that nothing was run and that files from
  // an earlier build are still in place. The "restored" row is the opposite case and must reach
  // the SDK tool.
  void brokenTemplateArchiveStopsTheBuildFirst() {
    QFETCH(bool, kindle);
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    const QString archive = program() + (kindle ? "Res/Kindle.core" : "Res/Android.core");
    const QByteArray original = lwg::ReadAll(archive);
    QVERIFY(!original.isEmpty());
    // The copy is shared with the other tests. The guard puts it back on every way out, including
    // the early return of a failed check.
    auto restore = qScopeGuard([&] { qb::WriteFileAtomic(archive, original); });
    if (damage == "missing" || damage == "restored") {
      QVERIFY(QFile::remove(archive));
    } else if (damage == "garbage") {
      QVERIFY(qb::WriteFileAtomic(archive, "this is not an archive"));
    } else {
      // Leaves out a single entry by building the archive anew from all the others, so it still
      // opens and only the lookup of that entry can fail.
      TPakArchive pak;
      QVERIFY(pak.OpenBytes(original));
      QList<QPair<QString, QByteArray>> entries;
      for (int i = 0; i < pak.EntryCount(); ++i)
        if (pak.Entry(i).Name.compare(damage, Qt::CaseInsensitive) != 0)
          entries.append({pak.Entry(i).Name, *pak.ReadEntry(i)});
      // Exactly one entry must be gone. If the name in a row matched nothing, the archive would
      // still be whole and the row would test nothing.
      QCOMPARE(entries.size(), pak.EntryCount() - 1);
      QByteArray bytes;
      QVERIFY(TPakArchive::Build(entries, &bytes));
      QVERIFY(qb::WriteFileAtomic(archive, bytes));
    }
    Box box(kindle);
    // The window was made while the archive was missing, so it can only succeed if it opens the
    // archive again for the build.
    if (damage == "restored") QVERIFY(qb::WriteFileAtomic(archive, original));
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), kindle ? "android-17" : "android-19");
    box->setApiLevel(kindle ? 17 : 19);
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(lwg::DataDir() + "/sdk");
    const QString p = work.path() + "/LameX";
    QVERIFY(QDir().mkpath(p + "/src") && QDir().mkpath(p + "/libs"));
    // These two files are what an emptied src or libs would lose; they are read again at the end.
    QVERIFY(qb::WriteFileAtomic(p + "/src/Old.java", "old"));
    QVERIFY(qb::WriteFileAtomic(p + "/libs/old.jar", "old"));
    buildFromLastPage(box.box.get(), false, "https://example.com");
    if (damage == "restored") {
      for (const DialogRequest& r : Dialogs::asked())
        QVERIFY2(!r.text.contains("template archive"), qPrintable(r.text));
      // The one run is the SDK tool. No password was given, so keytool adds none, and other boxes
      // about later steps are allowed as long as none names the template archive.
      QCOMPARE(runner_->runs.size(), 1);
      return;
    }
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    const QString text = Dialogs::lastAsked().text;
    QVERIFY2(text.startsWith("The template archive \"" + archive + "\" can't be used: "), qPrintable(text));
    // For "missing" and "garbage" the reason column is empty, and only the start of the message,
    // with the archive's path, is compared.
    if (!reason.isEmpty()) QVERIFY2(text.contains(reason), qPrintable(text));
    QCOMPARE(runner_->runs.size(), 0);
    QCOMPARE(runner_->detached.size(), 0);
    QCOMPARE(lwg::ReadAll(p + "/src/Old.java"), QByteArray("old"));
    QCOMPARE(lwg::ReadAll(p + "/libs/old.jar"), QByteArray("old"));
  }

  // A key the pages do not give is named with the page that takes it.
  void missingKeyNamesItsPage_data() {
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("message");
    QTest::newRow("keystore") << "storefile"
                              << "No keystore: load or create one on the Keystore page.";
    QTest::newRow("alias") << "KeyAlias"
                           << "No key alias: give it as \"Key Alias:\" under Signing Options on the last page.";
  }
  void missingKeyNamesItsPage() {
    QFETCH(QString, cleared);
    QFETCH(QString, message);
    Box box(false);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), "android-19");
    box->setApiLevel(19);
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(lwg::DataDir() + "/sdk");
    // The row names the field itself. fillProject has just filled it, so it is the only thing
    // missing when the build starts.
    qbtest::Find<QLineEdit>(&*box, cleared)->clear();
    buildFromLastPage(box.box.get(), false, "https://example.com");
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QCOMPARE(Dialogs::lastAsked().text, message);
    QCOMPARE(runner_->runs.size(), 0);
  }

  // The SDK tool that cannot be started: the error names the command line,
  // the log stays as it was and nothing after it runs.
  void missingSdkToolStopsTheRun() {
    Box box(false);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), "android-19");
    // Makes the wizard put together Windows commands on whatever system the test runs: the tool is
    // android.bat and parts are joined with backslashes. The path cannot be started here, which is
    // the failure wanted, and the message must show the complete command.
    box->setFlavour(qb::Flavour::Windows);
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText("C:\\no sdk");
    box->setApiLevel(19);
    qbtest::Find<QRadioButton>(&*box, "OnlineApp")->setChecked(true);
    qbtest::Find<QLineEdit>(&*box, "AppURL")->setText("example.com/app");
    qbtest::Find<QPlainTextEdit>(&*box, "CMemo")->setPlainText("before");
    qbtest::Find<QAbstractButton>(&*box, "BuildAppBtn")->click();
    QCOMPARE(qbtest::Find<QLineEdit>(&*box, "AppURL")->text(), QString("http://example.com/app"));
    QCOMPARE(box->contentUrl(), QString("http://example.com/app"));
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains("C:\\no sdk\\tools\\android.bat -s create project --target android-19 "
                                                "--name LameX --path \"" +
                                                work.path() + "\\LameX\" --activity LameX --package com.lame.app"),
             qPrintable(Dialogs::lastAsked().text));
    QCOMPARE(qbtest::Find<QPlainTextEdit>(&*box, "CMemo")->toPlainText(), QString("before"));
    // The build goes no further than the SDK tool, so not even the project's properties file is
    // there.
    QVERIFY(!QFileInfo::exists(work.path() + "/LameX/ant.properties"));
    QCOMPARE(runner_->detached.size(), 0);
  }

  // A generator failure (here the Kindle library's second jar) is reported
  // and nothing of the build follows it.
  void kindleMissingJarStopsTheRun() {
    Box box(true);
    QTemporaryDir work;
    fillProject(box.box.get(), work.path(), "android-17");
    // Unlike the tests that set the level by hand, this one goes through Next, which stores level
    // 17 and makes the project folder.
    qbtest::Find<QAbstractButton>(&*box, "NextTab4")->click();
    const QString awv = work.path() + "/awv";
    QDir().mkpath(awv);
    // Only the first of the two jars exists. Its content is not read here, so two bytes will do;
    // it is copied before the missing second one is noticed, as the libs check below shows.
    qb::WriteFileAtomic(awv + "/awv_interface.jar", "PK");
    qbtest::Find<QLineEdit>(&*box, "WebView")->setText(awv);
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(lwg::DataDir() + "/sdk");
    qbtest::Find<QRadioButton>(&*box, "OnlineApp")->setChecked(true);
    qbtest::Find<QLineEdit>(&*box, "AppURL")->setText("https://example.com");
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&*box, "BuildAppBtn")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains("awv_android_factory.jar"), qPrintable(Dialogs::lastAsked().text));
    const QString p = work.path() + "/LameX";
    QVERIFY(QFileInfo::exists(p + "/libs/awv_interface.jar"));
    // The build script belongs to a later step than the jars, so its absence shows that the run
    // ended at the failure.
    QVERIFY(!QFileInfo::exists(p + "/build.sh"));
    QVERIFY(lwg::ReadAll(p + "/ant.properties").startsWith("# SDK defaults"));  // the skeleton's, untouched
    QCOMPARE(runner_->detached.size(), 0);
  }

  // The whole run with the stand-in SDK tool and the real JDK and Ant: the
  // console the window starts is run as the terminal would run it.
  void buildRunSignsTheApp_data() {
    QTest::addColumn<bool>("kindle");
    QTest::newRow("android") << false;
    QTest::newRow("kindle") << true;
  }
  void buildRunSignsTheApp() {
    QFETCH(bool, kindle);
    for (const char* tool : {"ant", "keytool", "jarsigner"})
      QB_REQUIRE(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    QTemporaryDir work;
    const QString keystore = work.path() + "/app.keystore";
    // The passwords differ from each other, so mixing them up would show when the console's
    // environment is compared below. They also hold a blank, "%" and "!", which shells and cmd may
    // treat as syntax.
    Run("keytool", {"-genkeypair", "-keyalg", "RSA", "-keysize", "2048", "-dname", "cn=T, c=LV", "-alias", "lame",
                    "-keypass", "key pass!", "-keystore", keystore, "-storepass", "store pass%", "-validity", "9125"});
    QVERIFY(QFileInfo::exists(keystore));
    const QString awv = work.path() + "/awv";
    QDir().mkpath(awv);
    // Real archives, where kindleMissingJarStopsTheRun makes do with two bytes, because this time
    // Ant goes on to build the project with them. What is inside does not matter.
    for (const char* jar : {"awv_interface.jar", "awv_android_factory.jar"})
      Run("jar", {"cf", awv + "/" + jar, "-C", lwg::DataDir(), "templates/noads/main.xml"});

    Box box(kindle);
    fillProject(box.box.get(), work.path(), kindle ? "android-17" : "android-19");
    qbtest::Find<QAbstractButton>(&*box, "NextTab4")->click();
    QCOMPARE(qbtest::Find<QStackedWidget>(&*box, "MyTabs")->currentIndex(), 4);
    const QString p = work.path() + "/LameX";
    QDir().mkpath(p + "/libs");
    // Put there before the build and not by it: it has to be in libs afterwards, and the log has
    // to say that it was kept.
    Run("jar", {"cf", p + "/libs/mine.jar", "-C", lwg::DataDir(), "templates/noads/main.xml"});  // the user's
    qb::WriteFileAtomic(p + "/assets/index.html", "<html/>");
    qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(lwg::DataDir() + "/sdk");
    // Links such as /usr/bin/javac are resolved first, then the last two parts are cut off:
    // /opt/jdk/bin/javac gives /opt/jdk, the folder the JDK field takes.
    const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
    qbtest::Find<QLineEdit>(&*box, "JDK")->setText(javac.section('/', 0, -3));
    qbtest::Find<QLineEdit>(&*box, "ANT")->setText(QStandardPaths::findExecutable("ant"));
    // Only the Kindle window has this field, so it is looked for before it is filled.
    if (box->findChild<QLineEdit*>("WebView")) qbtest::Find<QLineEdit>(&*box, "WebView")->setText(awv);
    qbtest::Find<QLineEdit>(&*box, "storefile")->setText(keystore);
    qbtest::Find<QLineEdit>(&*box, "storepass1")->setText("store pass%");
    qbtest::Find<QLineEdit>(&*box, "KeyAlias")->setText("lame");
    qbtest::Find<QLineEdit>(&*box, "PassEdit")->setText("key pass!");
    qbtest::Find<QRadioButton>(&*box, "LocalApp")->setChecked(true);
    qbtest::Find<QLineEdit>(&*box, "AppURL")->setText("index.html");
    Dialogs::clearAsked();

    // Tools the wizard waits for have ended when click() returns, so the results can be checked at
    // once. The console is only recorded here and is run further down.
    qbtest::Find<QAbstractButton>(&*box, "BuildAppBtn")->click();

    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    QCOMPARE(box->contentUrl(), QString("file:///android_asset/index.html"));
    // keytool opens the store, finds the key and proves its password before
    // anything is built.
    QCOMPARE(runner_->runs.size(), 4);
    QVERIFY(runner_->runs.first().program.endsWith("/bin/keytool"));
    QCOMPARE(runner_->runs.first().arguments.mid(0, 5),
             QStringList({"-list", "-keystore", keystore, "-alias", "lame"}));
    QCOMPARE(runner_->runs[1].arguments.mid(0, 5), QStringList({"-certreq", "-keystore", keystore, "-alias", "lame"}));
    // The key's password reaches keytool through an environment variable, which keeps it off the
    // command line.
    QCOMPARE(runner_->runs[1].environment.value(lw::kKeyPassVariable), QStringLiteral("key pass!"));
    QVERIFY(qbtest::Find<QPlainTextEdit>(&*box, "CMemo")->toPlainText().contains("Created project directory: " + p));
    QVERIFY(lwg::ReadAll(p + "/res/values/strings.xml").contains("file:///android_asset/index.html"));
    // entryList sorts by name, so the order of the expected lists matters.
    QCOMPARE(QDir(p + "/libs").entryList(QDir::Files),
             kindle ? QStringList({"awv_android_factory.jar", "awv_interface.jar", "mine.jar"})
                    : QStringList({"mine.jar"}));
    QVERIFY(qbtest::Find<QPlainTextEdit>(&*box, "CMemo")
                ->toPlainText()
                .contains("Kept your file libs/mine.jar: the build did not write it."));
    // Looks for the bare word, so neither of the two passwords nor a property named after one may
    // appear.
    QVERIFY(!lwg::ReadAll(p + "/ant.properties").contains("pass"));

    // The console, then the project folder.
    QCOMPARE(runner_->detached.size(), 2);
    const qb::ProcessSpec console = runner_->detached.at(0);
    QVERIFY(console.program.endsWith("/x-terminal-emulator"));
    QCOMPARE(console.arguments, QStringList({"-e", "/bin/sh", p + "/build.sh"}));
    QCOMPARE(console.workingDirectory, p);
    // The passwords go to the console's environment only; custom_rules.xml
    // names the variables and holds no secret.
    QCOMPARE(console.environment, (QMap<QString, QString>{{lw::kStorePasswordVariable, "store pass%"},
                                                          {lw::kKeyPasswordVariable, "key pass!"}}));
    QCOMPARE(lwg::ReadAll(p + "/custom_rules.xml"), qb::JoinLines(lw::CustomRulesLines()));
    QCOMPARE(runner_->detached.at(1).arguments, QStringList{p});

    // The arguments are "-e", "/bin/sh" and the script: at(1) is the shell and mid(2) the script
    // alone. Folder and environment are the recorded ones, so the script gets the passwords in the
    // same way as in a real console.
    const QString out =
        Run(console.arguments.at(1), console.arguments.mid(2), console.workingDirectory, console.environment);
    QVERIFY2(out.contains("BUILD SUCCESSFUL"), qPrintable(out));
    // The last link of the chain: the package the script left in APK-Final has to carry a
    // signature that jarsigner accepts.
    const QString verify = Run("jarsigner", {"-verify", p + "/APK-Final/LameX.apk"});
    QVERIFY2(verify.contains("jar verified"), qPrintable(verify));
  }
};

// Makes the application object the widgets need and runs the private slots. The class is declared
// in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestLoomwrightUiWizardBuild)
#include "test_loomwright_ui_wizard_build.moc"
