#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs.h"
#include "image_resample.h"
#include "platform.h"
#include "process.h"
#include "program_folder.h"
#include "text_file.h"

using namespace qb;

class TestCommonSeams : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
  }

  void settingsLeaveAProgramFolderThatCannotBeWritten() {
    QTemporaryDir dir;
    const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/QbTest/app.xml";
    QVERIFY(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    QFile::remove(user);
    QCOMPARE(UserSettingsFile("QbTest", "Res/app.xml"), user);

    // A writable program folder: read and written there, as ever.
    SetProgramFolder(dir.filePath("prog"));
    QVERIFY(CanWriteFile(ProgramFile("Res/app.xml")));
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));
    QVERIFY(!QFileInfo::exists(user));
    QVERIFY(QDir(dir.filePath("prog/Res")).entryList(QDir::Files | QDir::Hidden).isEmpty());  // the probe is gone

    // A program folder nobody can write, not even root (it lies below a
    // regular file): the user's copy is written, then read first.
    QVERIFY(WriteFileAtomic(dir.filePath("file"), "x"));
    SetProgramFolder(dir.filePath("file/prog"));
    QVERIFY(!CanWriteFile(ProgramFile("Res/app.xml")));
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);
    QVERIFY(QFileInfo(QFileInfo(user).path()).isDir());
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));  // no copy yet
    QVERIFY(WriteFileAtomic(user, "<mine/>"));
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), user);

    // Once there, the user's copy stays the one read and written, even
    // where the program folder can be written.
    SetProgramFolder(dir.filePath("prog"));
    QCOMPARE(SettingsReadPath("QbTest", "Res/app.xml"), user);
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);

    // The seam decides instead of the probe.
    QVERIFY(QFile::remove(user));
    SetWriteCheck([](const QString&) { return false; });
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), user);
    SetWriteCheck(nullptr);
    QCOMPARE(SettingsWritePath("QbTest", "Res/app.xml"), ProgramFile("Res/app.xml"));

    // An existing file that is a folder cannot be replaced.
    QVERIFY(QDir().mkpath(ProgramFile("Res/app.xml")));
    QVERIFY(!CanWriteFile(ProgramFile("Res/app.xml")));
    SetProgramFolder(QString());
  }

  void linesEndWithCrLfAndNoBom() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    QVERIFY(WriteLines(path, {QStringLiteral("one"), QString(), QStringLiteral("caf\u00e9")}));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("one\r\n\r\ncaf\xc3\xa9\r\n"));
  }

  void failedWriteKeepsTheOldFile() {
    if (geteuid() == 0) QSKIP("root writes into read-only folders");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("keep.txt"));
    QVERIFY(WriteFileAtomic(path, "old"));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString error;
    QVERIFY(!WriteFileAtomic(path, "new", &error));
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(error.contains(QStringLiteral("keep.txt")));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("old"));
  }

  void writeIntoMissingFolderFailsWithItsName() {
    QString error;
    QVERIFY(!WriteFileAtomic(QStringLiteral("/nonexistent-folder/x.txt"), "x", &error));
    QVERIFY(error.contains(QStringLiteral("x.txt")));
  }

  void dialogsAnswerFromTheQueueAndRecord() {
    FileDialog save(FileDialogKind::Save, QStringLiteral("Save app as"), QStringLiteral("Android Package (*.apk)|*.apk"),
                    QStringLiteral(".apk"));
    save.fileName = QStringLiteral("game.apk");
    save.initialDir = QStringLiteral("/tmp");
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
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("a\rb"));
    QCOMPARE(Dialogs::displayText(QStringLiteral("a\rb\r\nc")), QStringLiteral("a\nb\nc"));
  }

  void lclFiltersBecomeQtFilters() {
    QCOMPARE(Dialogs::qtFilter(QStringLiteral("Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm")),
             QStringLiteral("Adobe Flash File (*.swf);;HTML5 File (*.html *.htm)"));
  }

  void pathsJoinTheFlavoursWay() {
    QCOMPARE(JoinPath(Flavour::Windows, QStringLiteral("C:\\SDK"), QStringLiteral("bin/adt.bat")),
             QStringLiteral("C:\\SDK\\bin\\adt.bat"));
    QCOMPARE(JoinPath(Flavour::Linux, QStringLiteral("/opt/sdk"), QStringLiteral("/bin/adt")),
             QStringLiteral("/opt/sdk/bin/adt"));
  }

  void runCollectsOutputWithStdinClosed() {
    ProcessSpec spec;
    spec.program = QStringLiteral("/bin/sh");
    // `cat` would wait forever on an open standard input.
    spec.arguments = {QStringLiteral("-c"), QStringLiteral("cat; echo \"[$QB_SECRET]\"; echo err >&2; exit 3")};
    spec.environment.insert(QStringLiteral("QB_SECRET"), QStringLiteral("p a$s"));
    const ProcessOutcome out = Processes().run(spec);
    QVERIFY(out.started);
    QCOMPARE(out.exitCode, 3);
    QCOMPARE(out.output, QByteArray("[p a$s]\nerr\n"));
  }

  void missingProgramIsReported() {
    ProcessSpec spec;
    spec.program = QStringLiteral("/nonexistent/tool");
    const ProcessOutcome out = Processes().run(spec);
    QVERIFY(!out.started);
    QVERIFY(!out.errorText.isEmpty());
  }

  void consoleArgumentsFollowTheTerminal() {
    QCOMPARE(ConsoleArguments(QStringLiteral("/usr/bin/gnome-terminal"), QStringLiteral("/p/MakeAPK.sh")),
             QStringList({"--", "/bin/sh", "/p/MakeAPK.sh"}));
    QCOMPARE(ConsoleArguments(QStringLiteral("/usr/bin/xterm"), QStringLiteral("/p/a b.sh")),
             QStringList({"-e", "/bin/sh", "/p/a b.sh"}));
  }

  void resamplingGivesExactSizesWithAlpha() {
    QImage src(64, 64, QImage::Format_ARGB32);
    src.fill(Qt::transparent);
    for (int y = 16; y < 48; ++y)
      for (int x = 16; x < 48; ++x) src.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage up = ResampleImage(src, 128, 128);
    const QImage down = ResampleImage(src, 30, 30);
    QCOMPARE(up.size(), QSize(128, 128));
    QCOMPARE(down.size(), QSize(30, 30));
    QCOMPARE(qAlpha(down.pixel(0, 0)), 0);
    QCOMPARE(down.pixel(15, 15), qRgba(255, 0, 0, 255));
    QVERIFY(up.hasAlphaChannel());
  }
};

QTEST_MAIN(TestCommonSeams)
#include "test_common_seams.moc"
