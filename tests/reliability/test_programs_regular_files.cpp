// What either program reads from a user is read only when it is a regular
// file: a named pipe (which would block the reader until some writer comes),
// a device or a folder is refused at once, with a message that says what
// the path is. Every reader of both programs goes through one helper
// (regular_file.h); each row here is one front door to it.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "loomwright_command_line.h"
#include "descriptor_document.h"
#include "fifo_guard.h"
#include "image_resample.h"
#include "keystore.h"
#include "project_file.h"
#include "regular_file.h"
#include "temp_program_folder.h"
#include "text_file.h"
#include "xml_doc.h"
#include "refusal_of.h"

namespace {

// Reads `path` as one of the programs' readers does; the message it gives
// (empty when it read the file).
using Reader = std::function<QString(const QString& path)>;

const char* const kPipeReason = "it is a named pipe (FIFO), not a file";

QString RunCommand(const QStringList& arguments, int* code) {
  QStringList err;
  qb::cli::CommandLineIo io;
  io.out = [](const QString&) {};
  io.err = [&](const QString& line) { err << line; };
  io.readSecret = [](const QString&) { return std::optional<QString>(); };
  *code = arguments.first() == "build" ? lw::cli::RunBuildCommand(arguments.mid(1), io)
                                       : lw::cli::RunManifestCommand(arguments.mid(1), io);
  return err.join('\n');
}

// A project file that names `icon` (relative to it) in the folder LameX
// below `root`; its path.
QString WriteProjectNaming(const QString& root, const QString& icon) {
  lw::Project p;
  p.project = "LameX";
  p.appName = "Lame";
  p.packageId = "com.lame.app";
  p.icon = icon;
  p.target = "android-19";
  p.keystore = root + "/k.keystore";
  p.keyAlias = "key";
  QDir(root).mkpath("LameX");
  const QString path = lw::ProjectFilePath(root + "/LameX", "LameX");
  QString error;
  if (!lw::WriteProjectFile(path, p, &error)) qFatal("%s", qPrintable(error));
  return path;
}

}  // namespace

Q_DECLARE_METATYPE(Reader)

class TestProgramsRegularFiles : public QObject {
  Q_OBJECT

  qbtest::TempProgramFolder program_;
  QTemporaryDir dir_;
  QString project_;  // names the pipe LameX/icon.png as its icon
  QString path(const QString& name) const { return dir_.filePath(name); }

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(qb::WriteFileAtomic(path("plain.txt"), "<x/>"));
    QVERIFY(QDir(dir_.path()).mkpath("folder"));
    QVERIFY(qbtest::MakeFifo(path("pipe")));
    QVERIFY(QFile::link(path("pipe"), path("link-to-pipe")));
    QVERIFY(QFile::link(path("plain.txt"), path("link-to-plain")));
    QVERIFY(qbtest::MakeFifo(path("pipe.keystore")));
    project_ = WriteProjectNaming(dir_.path(), "icon.png");
    QVERIFY(qbtest::MakeFifo(dir_.filePath("LameX/icon.png")));
  }

  // The helper names what a path is, and opens a regular file only.
  void helperSaysWhatThePathIs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");  // empty: read
    QTest::newRow("regular file") << path("plain.txt") << QString();
    QTest::newRow("link to a regular file") << path("link-to-plain") << QString();
    QTest::newRow("named pipe") << path("pipe") << kPipeReason;
    QTest::newRow("link to a named pipe") << path("link-to-pipe") << kPipeReason;
    QTest::newRow("folder") << path("folder") << "it is a folder, not a file";
    QTest::newRow("device") << "/dev/null"
                            << "it is a device, not a file";
    QTest::newRow("missing") << path("missing") << "No such file or directory";
  }
  void helperSaysWhatThePathIs() {
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QString said;
    QCOMPARE(qb::CheckRegularFile(name, &said), reason.isEmpty());
    QCOMPARE(said, reason);
    QFile file;
    QString why;
    bool opened = false;
    QVERIFY(qbtest::EndsWithin(1000, {path("pipe")}, [&] { opened = qb::OpenRegularFile(file, name, &why); }));
    QCOMPARE(opened, reason.isEmpty());
    QCOMPARE(why, reason);
    if (opened) QCOMPARE(file.readAll(), QByteArray("<x/>"));
  }

  // Every reader of a user's file refuses a named pipe within a second,
  // and its message names the pipe.
  void everyReaderRefusesAPipeAtOnce_data() {
    QTest::addColumn<Reader>("reader");
    QTest::addColumn<QString>("pipe");
    const QString pipe = path("pipe");
    QTest::newRow("file") << Reader([](const QString& p) {
      QByteArray bytes;
      QString error;
      qb::ReadFile(p, &bytes, &error);
      return error;
    }) << pipe;
    QTest::newRow("picture") << Reader([](const QString& p) {
      QString error;
      qb::LoadPicture(p, &error);
      return error;
    }) << pipe;
    QTest::newRow("settings") << Reader([](const QString& p) {
      pugi::xml_document doc;
      QString error;
      qb::xml::LoadFile(doc, p, &error);
      return error;
    }) << pipe;
    QTest::newRow("Quillbox descriptor") << Reader([](const QString& p) {
      qb::quillbox::DescriptorDocument descriptor;
      QString error;
      descriptor.load(p, &error);
      return error;
    }) << pipe;
    QTest::newRow("Loomwright project file")
        << Reader([](const QString& p) { return lw::ReadProjectFile(p).problems.join('\n'); }) << pipe;
    // The project's icon, named by a sound project file.
    QTest::newRow("project's icon") << Reader([](const QString& p) {
      return lw::ReadProjectFile(p).problems.join('\n');
    }) << project_;
    QTest::newRow("keystore") << Reader([](const QString& p) {
      return qbtest::RefusalOf(
          [&](QString* error) { return lw::CheckKeystoreChoice(false, p, "secret1", QString(), error); });
    }) << path("pipe.keystore");
    QTest::newRow("build command, project file") << Reader([](const QString& p) {
      int code = 0;
      const QString err = RunCommand({"build", p}, &code);
      return code == qb::cli::BadInput ? err : "exit code " + QString::number(code);
    }) << pipe;
    QTest::newRow("manifest command, icon") << Reader([this](const QString& p) {
      int code = 0;
      const QString err = RunCommand({"manifest", "chrome", "--out", dir_.filePath("folder"), "--name", "Run",
                                      "--location", "https://example.com/", "--icon", p},
                                     &code);
      return code == qb::cli::BadInput ? err : "exit code " + QString::number(code);
    }) << pipe;
  }
  void everyReaderRefusesAPipeAtOnce() {
    QFETCH(Reader, reader);
    QFETCH(QString, pipe);
    QString message;
    const QStringList pipes = {path("pipe"), path("pipe.keystore"), dir_.filePath("LameX/icon.png")};
    QVERIFY2(qbtest::EndsWithin(1000, pipes, [&] { message = reader(pipe); }), "the reader waited on the pipe");
    QVERIFY2(message.contains(kPipeReason), qPrintable(message));
    QVERIFY2(message.contains(QFileInfo(pipe).fileName() == "LameX.lwproj" ? "icon.png" : QFileInfo(pipe).fileName()),
             qPrintable(message));
    // Nothing was written beside it.
    QCOMPARE(QDir(dir_.filePath("folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }
};

QTEST_GUILESS_MAIN(TestProgramsRegularFiles)
#include "test_programs_regular_files.moc"
