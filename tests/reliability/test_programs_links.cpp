// A project or game folder checked out from elsewhere keeps its symbolic
// links. Neither program writes through one: a file or folder a build
// writes that is a link, or a link on the way to it below the project
// folder, is refused with its name, and what it points to stays as it was.
// Nothing outside the project goes into a package through a link in
// assets/ either.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "build_script.h"
#include "loomwright_command_line.h"
#include "descriptor_document.h"
#include "dialogs.h"
#include "find_child.h"
#include "main_form.h"
#include "program_folder.h"
#include "recording_desktop.h"
#include "project_file.h"
#include "project_folders.h"
#include "rel_fixtures.h"
#include "require_tool.h"
#include "signing_fixture.h"
#include "temp_program_folder.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_paths.h"
#include "xml_doc.h"

using qb::Dialogs;

namespace {

// Symbolic links are planted in a temporary project or game folder and aimed at a sibling folder,
// "elsewhere", whose files hold the bytes kOutside. The code under test then runs as a plain
// helper, a command line or a window, and its refusal is taken from an error string, from
// collected error lines or from the last recorded dialog. Where something could have been written,
// a Snapshot of "elsewhere" taken beforehand must equal one taken afterwards. init() builds a new
// folder for every data row, so links from one row never reach the next, while the costly SDK and
// keystore are made once and shared.
const QByteArray kOutside = "outside, must stay";

// Every file below `folder` with its bytes, for "nothing changed".
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  // Hidden files are included so that a dot file left behind by a write shows up as a difference.
  // The iterator does not follow links to folders, and empty folders leave no entry.
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    // The map is sorted by full path, so two snapshots compare equal whatever order the file
    // system lists the files in.
    files.insert(it.filePath(), rel::ReadAll(it.filePath()));
  }
  return files;
}

// Walks the recorded requests from newest to oldest and skips those that are neither an error nor
// a message, such as other questions asked on the way. With nothing to find it returns an empty
// string, which fails the contains() checks in quillboxRefuses.
QString LastMessage() {
  for (int i = Dialogs::asked().size() - 1; i >= 0; --i) {
    const auto& r = Dialogs::asked().at(i);
    if (r.kind == qb::DialogRequest::Kind::Error || r.kind == qb::DialogRequest::Kind::Message) return r.text;
  }
  return {};
}

}  // namespace

class TestProgramsLinks : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  // Filled by the first row of loomwrightCommandLineRefuses that gets to the setup, then reused;
  // an empty sdk_ means the setup has not run. The keystore and the SDK are made below root_,
  // which lasts as long as the test object, because dir_ is replaced for each row.
  QString sdk_, jdk_, keystore_;
  std::shared_ptr<qbtest::RecordingDesktop> desktop_ = std::make_shared<qbtest::RecordingDesktop>();
  // Held by pointer so that init() can replace it; the assignment destroys the previous folder
  // together with its links.
  std::unique_ptr<QTemporaryDir> dir_;

  QString path(const QString& rel) const { return dir_->path() + QLatin1Char('/') + rel; }
  // A folder outside every project, with a file and a folder in it.
  void makeOutside() {
    QVERIFY(QDir().mkpath(path("elsewhere/dir")));
    QVERIFY(qb::WriteFileAtomic(path("elsewhere/file"), kOutside));
    QVERIFY(qb::WriteFileAtomic(path("elsewhere/dir/kept.txt"), kOutside));
  }
  // Plants `link` (relative to `folder`) pointing at `target`.
  static void plant(const QString& folder, const QString& link, const QString& target) {
    // The parents of the link are made as real folders, so only the last name is a link. For
    // "src/com/lame" that gives real folders src and src/com, and a link named lame.
    QVERIFY(QDir().mkpath(QFileInfo(folder + "/" + link).absolutePath()));
    // The first argument is what the link points to and need not exist. The call fails when the
    // link's own name is already taken, so callers must not create that path first.
    QVERIFY2(QFile::link(target, folder + "/" + link), qPrintable(link));
  }

 private slots:
  void initTestCase() {
    Dialogs::setTestMode(true);
    qb::SetDesktopServices(desktop_);
    // Set before any window is made, so that settings looked up through this variable lie below
    // root_ and not in the user's own configuration folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.path() + "/config"));
  }
  void cleanupTestCase() { qb::SetDesktopServices(nullptr); }
  void init() {
    // QtTest runs a _data function before init(), so dir_ is still null or about to be replaced
    // while rows are being added. Rows therefore hold relative paths, and path() is applied to
    // them only in the test body.
    dir_ = std::make_unique<QTemporaryDir>();
    Dialogs::clearAsked();
    // Needs the new dir_, since path() goes through it.
    makeOutside();
  }

  // The one write helper: a link is refused by name, a dangling one too
  // (the write would create what it points to); settings go through one.
  void writeHelperRefusesALink_data() {
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<bool>("follow");
    QTest::newRow("a link to a file") << "elsewhere/file" << false;
    // Nothing is ever created at elsewhere/new, so this link dangles.
    QTest::newRow("a link to nothing") << "elsewhere/new" << false;
    QTest::newRow("a link to a folder") << "elsewhere/dir" << false;
    QTest::newRow("settings, followed") << "elsewhere/file" << true;
  }
  void writeHelperRefusesALink() {
    QFETCH(QString, target);
    QFETCH(bool, follow);
    QVERIFY(QFile::link(path(target), path("link")));
    const auto before = Snapshot(path("elsewhere"));
    QString error;
    const bool written =
        qb::WriteFileAtomic(path("link"), "new", &error, follow ? qb::Links::Follow : qb::Links::Refuse);
    // The same flag gives the expected result: a write succeeds exactly when links are followed.
    QCOMPARE(written, follow);
    // Checked for both outcomes. An atomic write that renamed its temporary file over the link
    // would leave a regular file here, with the target unchanged, and would fail this line even in
    // the "followed" row.
    QVERIFY(QFileInfo(path("link")).isSymLink());
    if (follow) {
      QCOMPARE(rel::ReadAll(path(target)), QByteArray("new"));
      // The target was changed on purpose in this row, so the comparison with the earlier snapshot
      // below would not hold.
      return;
    }
    QCOMPARE(error, qb::LinkRefusal(path("link")));
    QVERIFY2(error.contains(QDir::toNativeSeparators(path("link"))), qPrintable(error));
    QCOMPARE(Snapshot(path("elsewhere")), before);
    QVERIFY(!QFileInfo::exists(path("elsewhere/new")));
  }

  // A link on the way from a project folder to a file below it.
  void linkBelowAFolder_data() {
    // Every planted link points at elsewhere/dir, even the one named A.java, so the result depends
    // on where the link sits and not on what kind of thing it leads to.
    QTest::addColumn<QString>("link");   // planted below P, "" for none
    QTest::addColumn<QString>("file");   // written below P
    QTest::addColumn<QString>("found");  // below P, "" for none
    QTest::newRow("none") << ""
                          << "src/com/a/A.java"
                          << "";
    QTest::newRow("the file") << "src/com/a/A.java"
                              << "src/com/a/A.java"
                              << "src/com/a/A.java";
    QTest::newRow("its folder") << "src/com"
                                << "src/com/a/A.java"
                                << "src/com";
    QTest::newRow("the top folder") << "src"
                                    << "src/com/a/A.java"
                                    << "src";
    // src is a real folder here and src/org is a link next to src/com, so the way to A.java does
    // not pass through it.
    QTest::newRow("beside the way") << "src/org"
                                    << "src/com/a/A.java"
                                    << "";
    // P/../elsewhere/file does not lie below P, so no link is reported for it.
    QTest::newRow("outside the folder") << ""
                                        << "../elsewhere/file"
                                        << "";
  }
  void linkBelowAFolder() {
    QFETCH(QString, link);
    QFETCH(QString, file);
    QFETCH(QString, found);
    const QString p = path("P");
    // Only P itself is made. In the row "none" neither src nor A.java exists, so parts of the path
    // that are absent must count as no link and not as an error.
    QVERIFY(QDir().mkpath(p));
    if (!link.isEmpty()) plant(p, link, path("elsewhere/dir"));
    // The answer is the full path of the link, not of the file asked about: with src/com planted,
    // a question about P/src/com/a/A.java gives P/src/com.
    QCOMPARE(qb::LinkBelow(p, p + "/" + file), found.isEmpty() ? QString() : p + "/" + found);
    QString error;
    QCOMPARE(qb::CheckNoLinkBelow(p, p + "/" + file, &error), found.isEmpty());
    if (!found.isEmpty()) QCOMPARE(error, qb::LinkRefusal(p + "/" + found));
  }

  // Loomwright: every link the issue planted, and the ones the build may
  // keep (beside what it writes; in assets/, leading inside the project).
  void loomwrightProjectLinks_data() {
    QTest::addColumn<QString>("link");    // below the project folder
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("AndroidManifest.xml") << "AndroidManifest.xml"
                                         << "elsewhere/file" << true;
    QTest::newRow(".loomwright.files") << ".loomwright.files"
                                       << "elsewhere/file" << true;
    QTest::newRow("ant.properties") << "ant.properties"
                                    << "elsewhere/file" << true;
    QTest::newRow("src") << "src"
                         << "elsewhere/dir" << true;
    // The link is two levels above the activity's file, so it is found only by looking at each
    // folder on the way to src/com/lame/app/LameX.java.
    QTest::newRow("a folder on the activity's way") << "src/com/lame"
                                                    << "elsewhere/dir" << true;
    QTest::newRow("the activity") << "src/com/lame/app/LameX.java"
                                  << "elsewhere/file" << true;
    QTest::newRow("res") << "res"
                         << "elsewhere/dir" << true;
    QTest::newRow("a folder in res") << "res/mipmap-hdpi"
                                     << "elsewhere/dir" << true;
    QTest::newRow("gen") << "gen"
                         << "elsewhere/dir" << true;
    QTest::newRow("assets leading out") << "assets/vlink"
                                        << "elsewhere/dir" << true;
    QTest::newRow("assets itself leading out") << "assets"
                                               << "elsewhere/dir" << true;
    QTest::newRow("a file in assets leading out") << "assets/page.html"
                                                  << "elsewhere/file" << true;
    // The target is joined to the test folder like the others, which makes it the real folder
    // created in the test body inside this same project. A link in assets/ is thus judged by where
    // it leads.
    QTest::newRow("assets leading inside") << "assets/again"
                                           << "P/LameX/assets/real" << false;
    QTest::newRow("beside the activity's way") << "src/org/user"
                                               << "elsewhere/dir" << false;
    QTest::newRow("a folder the build does not write") << "docs"
                                                       << "elsewhere/dir" << false;
  }
  void loomwrightProjectLinks() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, refused);
    const QString p = path("P/LameX");
    // For the row "assets" that name must stay free, or planting the link would fail. The other
    // rows get assets/real, which serves as the target of assets/again.
    QVERIFY(QDir().mkpath(link == "assets" ? p : p + "/assets/real"));
    plant(p, link, path(target));
    // The list names the files the build would write, relative to the project; it is what makes
    // src/com/lame a problem and leaves src/org/user alone.
    const QStringList problems = lw::ProjectLinkProblems(p, {"src/com/lame/app/LameX.java"});
    // One planted link must give exactly one problem, even where it could be met twice, as src is
    // both a top folder and on the activity's way.
    QCOMPARE(problems.size(), refused ? 1 : 0);
    if (refused)
      QVERIFY2(problems.first().contains(QDir::toNativeSeparators(p + "/" + link)), qPrintable(problems.first()));
  }

  // Loomwright's command line: each planted link stops the build before
  // anything is written, exit 2, naming the link; the outside stays.
  void loomwrightCommandLineRefuses_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::newRow("AndroidManifest.xml") << "AndroidManifest.xml"
                                         << "elsewhere/file";
    QTest::newRow(".loomwright.files") << ".loomwright.files"
                                       << "elsewhere/file";
    QTest::newRow("src") << "src"
                         << "elsewhere/dir";
    QTest::newRow("res") << "res"
                         << "elsewhere/dir";
    QTest::newRow("assets/vlink") << "assets/vlink"
                                  << "elsewhere/dir";
  }
  void loomwrightCommandLineRefuses() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QB_REQUIRE_TOOL("keytool");
    QB_REQUIRE_TOOL("aapt");
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE_TOOL("zipalign");
    QB_REQUIRE_TOOL("apksigner");
    if (sdk_.isEmpty()) {
      const QString copyProblem = qbtest::UseWizardProgramFolder(root_.path() + "/prog");
      QVERIFY2(copyProblem.isEmpty(), qPrintable(copyProblem));
      const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(root_.path() + "/SDK");
      QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
      // Stored only after MakeCurrentSdk reported no error, so a failed attempt is tried again by
      // the next row.
      sdk_ = sdk.folder;
      jdk_ = qbtest::JdkFolder();
      QVERIFY(!jdk_.isEmpty());
      keystore_ = root_.path() + "/keys/app.keystore";
      const QString keyProblem = qbtest::MakeSigningKeystore(keystore_);
      QVERIFY2(keyProblem.isEmpty(), qPrintable(keyProblem));
    }
    // The project is otherwise complete, with a real keystore and its alias, so that the planted
    // link is what the build stops at.
    lw::Project project;
    project.project = "LameX";
    project.appName = "Lame";
    project.packageId = "com.lame.app";
    project.target = "android-34";
    project.appUrl = "http://example.com/app";
    project.keystore = keystore_;
    project.keyAlias = qbtest::kKeyAlias;
    const QString folder = path("work/LameX");
    QVERIFY(QDir().mkpath(folder + "/assets"));
    const QString projectFile = lw::ProjectFilePath(folder, project.project);
    QVERIFY(lw::WriteProjectFile(projectFile, project, nullptr));
    // Planted after the project file is written, so the link can only affect the build and not the
    // preparation.
    plant(folder, link, path(target));
    const auto before = Snapshot(path("elsewhere"));

    QStringList out, err;
    qb::cli::CommandLineIo io;
    io.out = [&](const QString& line) { out << line; };
    io.err = [&](const QString& line) { err << line; };
    QProcessEnvironment env;
    // Both passwords come from the environment, and readSecret below answers with no value, so the
    // run never waits for someone to type.
    env.insert("LOOMWRIGHT_STOREPASS", qbtest::kStorePassword);
    env.insert("LOOMWRIGHT_KEYPASS", qbtest::kKeyPassword);
    io.environment = env;
    io.readSecret = [](const QString&) { return std::optional<QString>(); };
    auto runner = std::make_shared<rel::RecordingRunner>();
    qb::SetProcessRunner(runner);
    const int code = lw::cli::RunCommandLine({"build", projectFile, "--sdk", sdk_, "--jdk", jdk_}, io);
    // Taken out before the first check, because a failing QCOMPARE returns from the function at
    // once and would leave the recording runner in place for later tests.
    qb::SetProcessRunner(nullptr);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(code, int(qb::cli::BadInput));
    QVERIFY2(err.join('\n').contains(QDir::toNativeSeparators(folder + "/" + link)), qPrintable(err.join('\n')));
    QCOMPARE(Snapshot(path("elsewhere")), before);
    // No build tool ran, nothing of a build was written.
    for (const auto& run : runner->runs) QVERIFY2(!run.program.contains("aapt"), qPrintable(run.program));
    QVERIFY(!QFileInfo::exists(folder + "/APK-Final"));
    // The link must still be a link: a build that replaced it with a real file or folder would
    // leave the outside unchanged and yet have written over it.
    QVERIFY(QFileInfo(folder + "/" + link).isSymLink());
  }

  // Quillbox: the build script in the game folder and a descriptor saved
  // over a link are refused by name; the outside stays.
  void quillboxRefuses_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("MakeAPK script, window") << "script";
    QTest::newRow("descriptor, window") << "descriptor window";
    QTest::newRow("descriptor, core") << "descriptor core";
  }
  void quillboxRefuses() {
    QFETCH(QString, what);
    qbtest::TempProgramFolder program;
    const qb::Flavour f = qb::HostFlavour();
    const QString sdk = path("sdk"), java = path("java") + "/", adb = path("adb/adb");
    // Stub programs are placed at the paths the settings and the program folder lead to, so that a
    // missing tool is not what stops the build before it reaches the link.
    for (const QString& tool :
         {qb::quillbox::AdtPath(f, sdk), qb::quillbox::AdlPath(f, sdk), qb::quillbox::JavaExePath(f, java), adb,
          qb::quillbox::CertificatePath(f, qb::ProgramFolder())})
      rel::MakeExecutable(tool, "#!/bin/sh\n");
    // The AndroidSDK element takes the path of the adb program itself, while AIRPath takes the sdk
    // folder and Java a folder ending in a slash. The arg() call with three values fills them in
    // one pass, so a percent sign in a path is not taken for a placeholder.
    QVERIFY(qb::WriteFileAtomic(
        qb::ProgramFile("config.xml"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
                       "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                       "  </setup>\r\n</quillbox>\r\n")
            .arg(adb, sdk, java)
            .toUtf8()));
    const QString game = path("game/");
    QVERIFY(QDir().mkpath(game));
    QVERIFY(qb::WriteFileAtomic(game + "app.xml", "<application/>"));
    QVERIFY(qb::WriteFileAtomic(game + "Game.swf", "swf"));
    const auto before = Snapshot(path("elsewhere"));
    auto runner = std::make_shared<rel::RecordingRunner>();
    qb::SetProcessRunner(runner);
    QString link, message;
    if (what == "script") {
      link = game + qb::quillbox::BuildScriptName(f);
      plant(game, qb::quillbox::BuildScriptName(f), path("elsewhere/file"));
      TMainForm form;
      qbtest::Find<QLineEdit>(&form, "AppXML")->setText(game + "app.xml");
      qbtest::Find<QLineEdit>(&form, "MainFile")->setText("Game.swf");
      qbtest::Find<QLineEdit>(&form, "APKFile")->setText(path("out.apk"));
      qbtest::Find<QLineEdit>(&form, "PassEdit")->setText("secret-pass");
      // Cleared after the window is built and filled in, so that LastMessage() can only return
      // something said because of the click.
      Dialogs::clearAsked();
      // The slot runs directly in this thread, so the handler has finished and its message is
      // recorded when the call returns.
      QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"));
      message = LastMessage();
    } else if (what == "descriptor window") {
      link = game + "application.xml";
      plant(game, "application.xml", path("elsewhere/file"));
      TMainForm form;
      qbtest::Find<QLineEdit>(&form, "IDEdit")->setText("com.example.Game");
      qbtest::Find<QLineEdit>(&form, "AppFilename")->setText("Game");
      qbtest::Find<QLineEdit>(&form, "ContentField")->setText("Game.swf");
      Dialogs::clearAsked();
      // The answer to the file name question has to be waiting before the click, since the dialog
      // is asked for within it.
      Dialogs::setNextFileName(link);
      QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "GenXML"), "click"));
      message = LastMessage();
    } else {
      link = game + "application.xml";
      plant(game, "application.xml", path("elsewhere/file"));
      qb::quillbox::DescriptorDocument doc;
      qb::quillbox::DescriptorValues v;
      v.id = "com.example.Game";
      v.filename = "Game";
      v.content = "Game.swf";
      QVERIFY(doc.build(v, nullptr, nullptr));
      // No window takes part here: save() itself must return false and fill in the message, which
      // shows that the refusal does not depend on the form.
      QVERIFY(!doc.save(link, &message));
    }
    qb::SetProcessRunner(nullptr);
    QVERIFY2(message.contains(QDir::toNativeSeparators(link)), qPrintable(message));
    // The name alone could appear in some other write error, so the text must also give the link
    // as the reason.
    QVERIFY2(message.contains("symbolic link"), qPrintable(message));
    QCOMPARE(Snapshot(path("elsewhere")), before);
    QVERIFY(runner->detached.isEmpty());  // no console ran the script
    // desktop_ is shared by all rows and its list is not emptied here, so a console opened by an
    // earlier row would show up as well.
    QVERIFY(desktop_->consoles.isEmpty());
    QVERIFY(QFileInfo(link).isSymLink());
  }
};

// TMainForm is a window with widgets, so the test needs the full application object that this
// macro creates.
QTEST_MAIN(TestProgramsLinks)
#include "test_programs_links.moc"
