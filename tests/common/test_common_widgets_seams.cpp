/*
 * Checks the helpers between the programs and the system around them: where settings and data
 * files lie, how files are written, what dialogs ask, how paths are joined, how programs are run
 * and how images are scaled. File and process tests work on temporary folders and real child
 * processes. Dialog tests run Dialogs in test mode, where names and answers are queued beforehand
 * and requests are recorded for asked() and lastAsked(). The program folder and the write check
 * are process-wide, so the tests that set them put them back at their end.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include "dialogs.h"
#include "image_resample.h"
#include "platform.h"
#include "process.h"
#include "program_folder.h"
#include "text_file.h"

using namespace qb;

// Each slot that needs files makes its own QTemporaryDir, which is deleted when the slot returns.
// The user's copies of settings lie outside it, in a configuration folder that the slots share,
// and are therefore removed by name.
class TestCommonWidgetsSeams : public QObject {
  Q_OBJECT
 private slots:
  // Runs before each test and each data row. Test mode must be on before a dialog is executed, or
  // a real one would wait for a user. Clearing the record lets a test count requests from its own
  // first one, as asked().first() and asked().at(2) do.
  void init() {
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
  }

  void settingsLeaveAProgramFolderThatCannotBeWritten() {
    QTemporaryDir dir;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QbTest/app.xml";
    // On Linux this location follows XDG_CONFIG_HOME when that is set. The test deletes and
    // rewrites the copy there, so it needs a configuration folder of its own.
    QVERIFY(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QFile::remove(user);
    // Only the file's name is carried over: Res/app.xml becomes QbTest/app.xml below the
    // configuration folder, without Res.
    QCOMPARE(UserSettingsFile("QbTest", "Res/app.xml"), user);

    // A writable program folder: read and written there, as ever.
    SetProgramFolder(dir.filePath("prog"));
    // The test has made neither prog nor Res, so the answer must be yes for a file whose folders
    // are still to come.
    QVERIFY(CanWriteFile(ProgramFile("Res/app.xml")));
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));
    // Asking for the paths must not leave a user's copy behind, since an existing copy decides all
    // later answers.
    QVERIFY(!QFileInfo::exists(user));
    QVERIFY(QDir(dir.filePath("prog/Res")).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the probe is gone

    // A program folder nobody can write, not even root (it lies below a
    // regular file): the user's copy is written, then read first.
    QVERIFY(WriteFileAtomic(dir.filePath("file"), "x"));
    SetProgramFolder(dir.filePath("file/prog"));
    QVERIFY(!CanWriteFile(ProgramFile("Res/app.xml")));
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);
    // The folder for the user's copy must be there once the write path has been given, because the
    // write below makes no folders itself.
    QVERIFY(QFileInfo(QFileInfo(user).path()).isDir());
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));  // no copy yet
    QVERIFY(WriteFileAtomic(user, "<mine/>"));
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), user);

    // Once there, the user's copy stays the one read and written, even
    // where the program folder can be written.
    SetProgramFolder(dir.filePath("prog"));
    // The order of the decision shows here: an existing user's copy comes first, and only without
    // one does it matter whether the program folder can be written.
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), user);
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);

    // The seam decides instead of the probe.
    QVERIFY(QFile::remove(user));
    // The user's copy had to be removed first, as it would win before the check is asked. The
    // check then refuses a folder that is in fact writable; nullptr brings the real probe back.
    SetWriteCheck([](const QString&) { return false; });
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);
    SetWriteCheck(nullptr);
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));

    // An existing file that is a folder cannot be replaced.
    QVERIFY(QDir().mkpath(ProgramFile("Res/app.xml")));
    QVERIFY(!CanWriteFile(ProgramFile("Res/app.xml")));
    // The folder set above is deleted with this test, so later tests must not go on using it.
    SetProgramFolder(QString());
  }

  // Where the data files are found and the settings go: a program folder
  // with a Res folder is its own data folder (build tree, copied folder,
  // Windows); a program in <prefix>/bin without one reads
  // <prefix>/share/quillbox-loomwright and writes only the user's copies.
  void dataFolderOfAProgramFolderOrAnInstall_data() {
    // The first two columns say which Res folders are made, the third what must come out.
    // Installed holds only where the share folder has a Res and the program's own folder has none.
    QTest::addColumn<bool>("resBeside");
    QTest::addColumn<bool>("resInstalled");
    QTest::addColumn<bool>("installed");
    QTest::newRow("build tree or copied folder") << true << false << false;
    QTest::newRow("a copy beside wins over an install") << true << true << false;
    QTest::newRow("installed") << false << true << true;
    QTest::newRow("neither: the program folder is named") << false << false << false;
  }
  void dataFolderOfAProgramFolderOrAnInstall() {
    QFETCH(bool, resBeside);
    QFETCH(bool, resInstalled);
    QFETCH(bool, installed);
    QTemporaryDir dir;
    // The trailing slash matters: the folder functions are expected to return their folders with
    // it, and file names are appended directly.
    const QString bin = dir.filePath("usr/bin/");
    const QString share = dir.filePath("usr/share/quillbox-loomwright/");
    QVERIFY(QDir().mkpath(bin));
    // Worked out from the path alone, as the share folder does not exist yet: usr/bin/ gives
    // usr/share/quillbox-loomwright/.
    QCOMPARE(InstalledDataFolder(bin), share);
    if (resBeside) QVERIFY(QDir().mkpath(bin + "Res"));
    if (resInstalled) QVERIFY(QDir().mkpath(share + "Res"));
    SetProgramFolder(bin);
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QbTest/";
    // A copy left by an earlier test or row would be read first and upset the read path expected
    // below.
    QFile::remove(user + "app.xml");

    QCOMPARE(RunsInstalled(), installed);
    QCOMPARE(DataFolder(), installed ? share : bin);
    QCOMPARE(DataFile("Res/Android.core"), (installed ? share : bin) + "Res/Android.core");
    QCOMPARE(UserFilesFolder("QbTest"), installed ? user : bin);
    // Installed, nothing is written beside the program even where it could
    // be (root may write anywhere): the user's copy is, and read from then on.
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), DataFile("Res/app.xml"));
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), installed ? user + "app.xml" : ProgramFile("Res/app.xml"));
    if (installed) {
      QVERIFY(WriteFileAtomic(user + "app.xml", "<mine/>"));
      QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), user + "app.xml");
      QVERIFY(QFile::remove(user + "app.xml"));
      // A Res folder made beside the program by any of these calls would turn the install into a
      // copied folder at the next look.
      QVERIFY(!QFileInfo::exists(bin + "Res"));
    }
    SetProgramFolder(QString());
  }

  void linesEndWithCrLfAndNoBom() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // The empty string must come out as a bare line end, and the last line must have its line end
    // too.
    QVERIFY(WriteLines(path, {QStringLiteral("one"), QString(), QStringLiteral("caf\u00e9")}));
    QFile f(path);
    // Opened without the Text flag, so the line ends are compared as the bytes on disk.
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\r\n\r\ncaf\xc3\xa9\r\n"));
  }

  // A folder that refuses new files, holding a file the writer may change:
  // here QSaveFile's direct-write fallback would truncate and rewrite the
  // file in place. It must stay off, so the write fails and the old file
  // stays whole. Root may add files to any folder, so as root the write runs
  // in a child process that has become an ordinary user first.
  void failedWriteKeepsTheOldFile() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/keep.txt");
    QVERIFY(WriteFileAtomic(path, "old"));
    const bool root = geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // QTemporaryDir makes its folder for the owner alone; without this the ordinary user in the
    // child could not even reach the file.
    QVERIFY(QFile::setPermissions(dir.path(), open));
    if (root) {
      // As root the file is handed to the ordinary user while its folder stays root's: the file
      // may be changed, but nothing can be added beside it.
      QCOMPARE(chown(QFile::encodeName(path).constData(), kNobody, kNobody), 0);
    } else {
      // Read and search rights without write give the same situation to an ordinary owner: no new
      // file in the folder, but the old one still writable.
      QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }

    // The write, as a user who may change the file but not add to its folder.
    auto write = [&](QString* error) -> int {
      // access() tests the real user, not the effective one; setuid() called by root changes both,
      // so the answer holds in the child as well.
      if (access(QFile::encodeName(path).constData(), W_OK) != 0) return 3;  // the fixture is wrong
      if (access(QFile::encodeName(folder).constData(), W_OK) == 0) return 3;
      return WriteFileAtomic(path, "new", error) ? 1 : 0;
    };
    QString error;
    int outcome = -1;
    if (!root) {
      outcome = write(&error);
      // The folder must be writable again, or QTemporaryDir could not delete the file in it.
      QFile::setPermissions(folder, open);
    } else {
      // After fork the two processes share no variables, so the error text comes back through this
      // pipe and the outcome as the exit code.
      int fds[2];
      QCOMPARE(pipe(fds), 0);
      const pid_t child = fork();
      QVERIFY(child >= 0);
      if (child == 0) {
        close(fds[0]);
        int code = 2;
        // The order is fixed: dropping the extra groups and changing the group need root's rights,
        // which setuid gives up for good. The last test makes sure that they are gone.
        if (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0 && geteuid() != 0) {
          QString childError;
          code = write(&childError);
          const QByteArray text = childError.toUtf8();
          if (::write(fds[1], text.constData(), size_t(text.size())) < 0) code = 2;
        }
        // _exit runs no destructors or exit handlers. A normal return would let the child delete
        // the parent's temporary folder and carry on with the remaining tests.
        _exit(code);
      }
      // While the parent held its own writing end open, the read loop below would never see the
      // end of the data.
      close(fds[1]);
      QByteArray text;
      char buffer[256];
      // Reads until the child has ended and its end of the pipe is closed; only then is it waited
      // for, so the child cannot hang on a full pipe.
      for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
      close(fds[0]);
      int status = 0;
      QCOMPARE(waitpid(child, &status, 0), child);
      QVERIFY(WIFEXITED(status));
      outcome = WEXITSTATUS(status);
      error = QString::fromUtf8(text);
    }
    // The setup codes are sorted out first, so a failure to prepare the test is not reported as a
    // wrong write.
    QVERIFY2(outcome != 2, "could not become an ordinary user");
    QVERIFY2(outcome != 3, "the file must be writable and its folder not");
    QVERIFY2(outcome == 0, "the write went through although no new file could be made beside the old one");
    QVERIFY2(error.contains(QStringLiteral("keep.txt")), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
  }

  void writeIntoMissingFolderFailsWithItsName() {
    QString error;
    // The folder is not created on the way; the write fails and the message names the file.
    QVERIFY(!WriteFileAtomic(QStringLiteral("/nonexistent-folder/x.txt"), "x", &error));
    QVERIFY(error.contains(QStringLiteral("x.txt")));
  }

  void dialogsAnswerFromTheQueueAndRecord() {
    FileDialog save(FileDialogKind::Save, QStringLiteral("Save app as"),
                    QStringLiteral("Android Package (*.apk)|*.apk"), QStringLiteral(".apk"));
    save.fileName = QStringLiteral("game.apk");
    save.initialDir = QStringLiteral("/tmp");
    // The request is recorded even though it is cancelled. This makes it the first entry in
    // asked(), which is why the name found there below is still game.apk and not the one picked
    // later.
    QVERIFY(!save.execute());  // nothing queued: cancelled
    Dialogs::setNextFileName(QStringLiteral("/tmp/out.apk"));
    QVERIFY(save.execute());
    QCOMPARE(save.fileName, QStringLiteral("/tmp/out.apk"));
    const DialogRequest r = Dialogs::asked().first();
    QCOMPARE(r.kind, DialogRequest::Kind::SaveFile);
    QCOMPARE(r.caption, QStringLiteral("Save app as"));
    QCOMPARE(r.defaultExt, QStringLiteral(".apk"));
    QCOMPARE(r.fileName, QStringLiteral("game.apk"));
    QCOMPARE(r.initialDir, QStringLiteral("/tmp"));

    Dialogs::setNextAnswer(QMessageBox::No);
    QCOMPARE(Dialogs::messageDlg(QStringLiteral("C"), QStringLiteral("a\rb"), QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No),
             QMessageBox::No);
    // The record keeps the text as it was passed, with its \r; turning line ends into \n is
    // displayText's work. There \r\n counts as one line end, so it gives one \n and not two.
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("a\rb"));
    QCOMPARE(Dialogs::displayText(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
  }

  // A save dialog's question about replacing a file is about the name that
  // will be written: the typed name with the default extension added.
  void saveAsksAboutTheFileItWillWrite_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("defaultExt");
    // Answers are kept as plain ints and turned back into buttons when they are queued.
    QTest::addColumn<QList<int>>("answers");   // to the questions, in order
    QTest::addColumn<QString>("secondTyped");  // typed after a "No"; "" cancels
    QTest::addColumn<QString>("expected");     // "" = cancelled
    QTest::addColumn<int>("questions");
    const QList<int> none;
    const QList<int> yes{QMessageBox::Yes};
    const QList<int> no{QMessageBox::No};
    QTest::newRow("typed without extension, file exists, replace") << "application"
                                                                   << ".xml" << yes << ""
                                                                   << "application.xml" << 1;
    QTest::newRow("typed without extension, file exists, keep") << "application"
                                                                << ".xml" << no << ""
                                                                << "" << 1;
    // other.xml does not exist, so the second name brings no second question and the count stays
    // at one.
    QTest::newRow("keep, then another name") << "application"
                                             << ".xml" << no << "other"
                                             << "other.xml" << 1;
    QTest::newRow("typed with extension, file exists") << "application.xml"
                                                       << ".xml" << yes << ""
                                                       << "application.xml" << 1;
    QTest::newRow("new name") << "fresh"
                              << ".xml" << none << ""
                              << "fresh.xml" << 0;
    // The extension is given without its dot, which has to be added: store becomes store.keystore.
    QTest::newRow("default extension without dot") << "store"
                                                   << "keystore" << yes << ""
                                                   << "store.keystore" << 1;
    // store.keystore exists in this row as well, but the typed extension stays and store.jks is
    // new, so nothing is asked.
    QTest::newRow("other extension kept") << "store.jks"
                                          << ".keystore" << none << ""
                                          << "store.jks" << 0;
  }
  void saveAsksAboutTheFileItWillWrite() {
    QFETCH(QString, typed);
    QFETCH(QString, defaultExt);
    QFETCH(QList<int>, answers);
    QFETCH(QString, secondTyped);
    QFETCH(QString, expected);
    QFETCH(int, questions);
    QTemporaryDir dir;
    for (const char* name : {"application.xml", "store.keystore"}) QVERIFY(WriteFileAtomic(dir.filePath(name), "old"));
    FileDialog save(FileDialogKind::Save, QStringLiteral("Save as"), QStringLiteral("Any|*"), defaultExt);
    save.overwritePrompt = true;
    save.initialDir = dir.path();
    Dialogs::setNextFileName(dir.filePath(typed));
    // The second name answers the dialog shown again after "No". Where none is queued, that second
    // dialog counts as cancelled and expected is empty.
    if (!secondTyped.isEmpty()) Dialogs::setNextFileName(dir.filePath(secondTyped));
    for (int a : answers) Dialogs::setNextAnswer(QMessageBox::StandardButton(a));
    QCOMPARE(save.execute(), !expected.isEmpty());
    if (!expected.isEmpty()) QCOMPARE(save.fileName, dir.filePath(expected));
    QList<DialogRequest> asked;
    // The record mixes file dialogs and questions, so the questions are picked out before
    // counting.
    for (const DialogRequest& r : Dialogs::asked())
      if (r.kind == DialogRequest::Kind::Question) asked << r;
    QCOMPARE(asked.size(), questions);
    if (questions) {
      // About the file that exists: the name with its extension.
      QCOMPARE(asked.first().caption, QStringLiteral("Save as"));
      QCOMPARE(asked.first().icon, QMessageBox::Warning);
      const QString existing = typed.startsWith("store") ? "store.keystore" : "application.xml";
      QCOMPARE(asked.first().text, Dialogs::replaceQuestion(dir.filePath(existing)));
      // The wording is spelled out besides the call to replaceQuestion, so a changed text is
      // noticed; it names the file without its folder.
      QCOMPARE(asked.first().text, existing + " already exists.\rDo you want to replace it?");
    }
    // After "No" the dialog is shown again, on the name the user gave.
    if (answers == QList<int>{QMessageBox::No}) {
      // The order of the record is the first dialog at 0, the question at 1 and the dialog shown
      // again at 2. That last one opens on the name with its extension already added.
      QVERIFY(Dialogs::asked().size() >= 3);
      QCOMPARE(Dialogs::asked().at(2).kind, DialogRequest::Kind::SaveFile);
      QCOMPARE(Dialogs::asked().at(2).openAt, dir.filePath(QStringLiteral("application.xml")));
    }
    QFile old(dir.filePath(QStringLiteral("application.xml")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));  // the dialog itself writes nothing
  }

  // Where a file dialog opens: the start folder a handler sets wins over a
  // path remembered from the last pick; the remembered name is kept.
  void fileDialogOpensAtTheStartFolder_data() {
    // Stored as int and cast back, so the enum need not be known to Qt's meta-type system.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("openAt");
    // Only the last part of the remembered path survives: /last/pick/adb with the start folder
    // /game/root gives /game/root/adb.
    QTest::newRow("open, remembered path, start folder") << int(FileDialogKind::Open) << "/last/pick/adb"
                                                         << "/game/root"
                                                         << "/game/root/adb";
    QTest::newRow("save, remembered path, start folder") << int(FileDialogKind::Save) << "/last/pick/out.apk"
                                                         << "/game/root/"
                                                         << "/game/root/out.apk";
    QTest::newRow("name only, start folder") << int(FileDialogKind::Save) << "application.xml"
                                             << "/game/root"
                                             << "/game/root/application.xml";
    QTest::newRow("no name, start folder") << int(FileDialogKind::Open) << ""
                                           << "/game/root"
                                           << "/game/root";
    QTest::newRow("remembered path, no start folder") << int(FileDialogKind::Open) << "/last/pick/adb"
                                                      << ""
                                                      << "/last/pick/adb";
    // A folder dialog takes the start folder as it is; appending the remembered name would give
    // /game/root/pick.
    QTest::newRow("folder, remembered folder, start folder") << int(FileDialogKind::Folder) << "/last/pick"
                                                             << "/game/root"
                                                             << "/game/root";
  }
  void fileDialogOpensAtTheStartFolder() {
    QFETCH(int, kind);
    QFETCH(QString, fileName);
    QFETCH(QString, initialDir);
    QFETCH(QString, openAt);
    FileDialog dialog{FileDialogKind(kind)};
    dialog.fileName = fileName;
    dialog.initialDir = initialDir;
    // Both sides are cleaned, so a start folder given with a trailing slash may be joined either
    // way.
    QCOMPARE(QDir::cleanPath(dialog.startPath()), QDir::cleanPath(openAt));
    // Nothing is queued, so the dialog is cancelled, but the place where it would have opened is
    // recorded.
    QVERIFY(!dialog.execute());
    QCOMPARE(Dialogs::lastAsked().openAt, dialog.startPath());
  }

  // Outside Windows a backslash is part of a name, never a separator.
  void nativePathKeepsNames_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("linux backslash in a folder name") << int(Flavour::Linux) << "/home/u/a\\b/adb"
                                                      << "/home/u/a\\b/adb";
    QTest::newRow("linux trailing backslash") << int(Flavour::Linux) << "/home/u/dir\\"
                                              << "/home/u/dir\\";
    QTest::newRow("linux plain") << int(Flavour::Linux) << "/opt/sdk/adb"
                                 << "/opt/sdk/adb";
    // The flavour is an argument and not taken from the running system, so the Windows rows work
    // on Linux too.
    QTest::newRow("windows slashes") << int(Flavour::Windows) << "C:/SDK/bin/adb.exe"
                                     << "C:\\SDK\\bin\\adb.exe";
    QTest::newRow("windows mixed") << int(Flavour::Windows) << "C:\\SDK/bin"
                                   << "C:\\SDK\\bin";
  }
  void nativePathKeepsNames() {
    QFETCH(int, flavour);
    QFETCH(QString, path);
    QTEST(NativePath(Flavour(flavour), path), "expected");
  }

  void lclFiltersBecomeQtFilters() {
    // The LCL form alternates descriptions and patterns between bars and parts patterns with
    // semicolons. Qt wants ;; between filters and blanks between patterns inside the brackets, so
    // the second filter's brackets gain *.htm from its pattern part.
    QCOMPARE(Dialogs::qtFilter(QStringLiteral("Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm")),
             QStringLiteral("Adobe Flash File (*.swf);;HTML5 File (*.html *.htm)"));
  }

  void pathsJoinTheFlavoursWay() {
    QCOMPARE(JoinPath(Flavour::Windows, QStringLiteral("C:\\SDK"), QStringLiteral("bin/adt.bat")),
             QStringLiteral("C:\\SDK\\bin\\adt.bat"));
    // The leading slash of the second part neither doubles the separator nor makes that part
    // replace the folder.
    QCOMPARE(JoinPath(Flavour::Linux, QStringLiteral("/opt/sdk"), QStringLiteral("/bin/adt")),
             QStringLiteral("/opt/sdk/bin/adt"));
  }

  void runCollectsOutputWithStdinClosed() {
    ProcessSpec spec;
    spec.program = QStringLiteral("/bin/sh");
    // `cat` would wait forever on an open standard input.
    spec.arguments = {QStringLiteral("-c"), QStringLiteral("cat; echo \"[$QB_SECRET]\"; echo err >&2; exit 3")};
    // The blank and the $ must arrive unchanged: sh does not expand the contents of a variable a
    // second time, and the double quotes in the script keep the blank.
    spec.environment.insert(QStringLiteral("QB_SECRET"), QStringLiteral("p a$s"));
    const ProcessOutcome out = Processes().run(spec);
    QVERIFY(out.started);
    // A non-zero exit code is not a failure to start, so started is true here as well.
    QCOMPARE(out.exitCode, 3);
    // Standard error is collected into the same output, after what was written before it.
    QCOMPARE(out.output, QByteArray("[p a$s]\nerr\n"));
  }

  void missingProgramIsReported() {
    ProcessSpec spec;
    spec.program = QStringLiteral("/nonexistent/tool");
    const ProcessOutcome out = Processes().run(spec);
    // A program that cannot be started is told apart by this flag and by the error text, not by an
    // exit code.
    QVERIFY(!out.started);
    QVERIFY(!out.errorText.isEmpty());
  }

  void consoleArgumentsFollowTheTerminal() {
    // The two terminals introduce the command differently, with -- and with -e. The script is
    // handed to /bin/sh, so it needs no execute permission, and a path with a blank stays one
    // argument.
    QCOMPARE(ConsoleArguments(QStringLiteral("/usr/bin/gnome-terminal"), QStringLiteral("/p/MakeAPK.sh")),
             QStringList({"--", "/bin/sh", "/p/MakeAPK.sh"}));
    QCOMPARE(ConsoleArguments(QStringLiteral("/usr/bin/xterm"), QStringLiteral("/p/a b.sh")),
             QStringList({"-e", "/bin/sh", "/p/a b.sh"}));
  }

  void resamplingGivesExactSizesWithAlpha() {
    QImage src(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so the transparent border must be filled in.
    src.fill(Qt::transparent);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) src.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage up = ResampleImage(src, 128, 128);
    const QImage down = ResampleImage(src, 30, 30);
    QCOMPARE(up.size(), QSize(128, 128));
    QCOMPARE(down.size(), QSize(30, 30));
    QCOMPARE(qAlpha(down.pixel(0, 0)), 0);
    // At 30 pixels the red square reaches from 16 / 64 * 30 = 7.5 to 22.5, so (15, 15) lies well
    // inside it and (0, 0) well outside. Blending at the edge must touch neither: one stays pure
    // opaque red, the other fully transparent.
    QCOMPARE(down.pixel(15, 15), qRgba(255, 0, 0, 255));
    QVERIFY(up.hasAlphaChannel());
  }
};

QTEST_MAIN(TestCommonWidgetsSeams)
#include "test_common_widgets_seams.moc"
