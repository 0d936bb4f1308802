// "cmake --install" into a temporary prefix, then the installed programs
// run from there with the prefix read-only: they answer from any folder,
// build a project, start their windows with the installed data and write
// nothing below the prefix. The desktop files, the AppStream metadata and
// the project file type pass the freedesktop tools.
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

#include "installed_programs.h"
#include "tool_run.h"

using namespace qbtest::installed;

namespace {

// The ids come in as macros from the build. They name the desktop, metainfo and icon files, and
// kLoomwrightId also names the MIME package.
const QString kQuillboxId = QStringLiteral(QB_QUILLBOX_ID);
const QString kLoomwrightId = QStringLiteral(QB_LOOMWRIGHT_ID);

// Every file the install puts below the prefix.
QStringList ExpectedFiles() {
  // Compared as a whole list with FilesBelow, so a file the install adds or drops fails the test
  // until this list is changed too.
  QStringList files{
      "bin/Loomwright",
      "bin/Quillbox",
      "share/quillbox-loomwright/Loomwright.html",
      "share/quillbox-loomwright/Quillbox_Help.html",
      "share/quillbox-loomwright/Res/Android.core",
      "share/quillbox-loomwright/Res/Android.ico",
      "share/quillbox-loomwright/Res/DefaultAndroid.xml",
      "share/quillbox-loomwright/Res/EmptyApp.png",
      "share/quillbox-loomwright/Res/EmptyProject.png",
      "share/quillbox-loomwright/Res/Kindle.core",
      "share/doc/quillbox-loomwright/changelog.gz",
      "share/doc/quillbox-loomwright/copyright",
      "share/man/man1/Loomwright.1.gz",
      "share/man/man1/Quillbox.1.gz",
      "share/mime/packages/" + kLoomwrightId + ".xml",
  };
  // Adds 11 files per id (three below, eight icons), 22 for both, which with the 15 above makes
  // 37.
  for (const QString& id : {kQuillboxId, kLoomwrightId}) {
    files << "share/applications/" + id + ".desktop"
          << "share/metainfo/" + id + ".metainfo.xml"
          << "share/icons/hicolor/scalable/apps/" + id + ".svg";
    // arg(size) fills both places of %1, so size 16 gives "hicolor/16x16/apps/<id>.png".
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
      files << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id);
  }
  // FilesBelow sorts its result the same way. QDirIterator promises no order, so both sides need
  // the sort to be comparable.
  files.sort();
  return files;
}

QStringList FilesBelow(const QString& root) {
  QStringList files;
  // Hidden and System bring in dot files and broken links, so stray ones show up in the
  // comparison. Folders are not listed.
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Read-only for everyone (root still writes: the snapshots tell).
void SetWritable(const QString& root, bool writable) {
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  // The iterator gives what lies below the root but not the root itself, so the root is put in
  // first.
  QStringList paths{root};
  while (it.hasNext()) paths << it.next();
  for (const QString& path : paths) {
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    // lstat looks at the link itself, while chmod would follow it and change its target, possibly
    // outside the tree. Links are therefore skipped.
    if (lstat(name.constData(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
    // Taking away clears the write bit for owner, group and others; giving back sets it for the
    // owner alone. Mode 0664 becomes 0444 and then 0644, not 0664 again.
    chmod(name.constData(), writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)));
  }
}

}  // namespace

// Qt Test runs initTestCase first, cleanup after each test function and cleanupTestCase last. The
// install is therefore made once, shared by the tests through prefix_ and bin_, and compared with
// installed_ after each of them.
class TestProgramsInstall : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString prefix_;
  QString bin_;
  QStringList installed_;

 private slots:
  void initTestCase() {
    // The blank in the path makes a step fail that splits an unquoted path at spaces.
    prefix_ = root_.filePath("prefix with blank/usr");
    bin_ = prefix_ + "/bin/";
    const qbtest::ToolRun r = qbtest::RunTool(QStringLiteral(QB_CMAKE_COMMAND),
                                              {"--install", QStringLiteral(QB_BINARY_DIR), "--prefix", prefix_});
    // A failure here keeps the test functions from running, so none of them works on half an
    // install.
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // Write permission goes before the snapshot is taken, so the state the later comparisons start
    // from is that of the read-only tree.
    SetWritable(prefix_, false);
    installed_ = Snapshot(prefix_);
  }

  void cleanup() {
    // Whatever the test ran, nothing was written below the prefix.
    QCOMPARE(Snapshot(prefix_), installed_);
  }

  // root_ deletes its folder when the test object is destroyed, and an ordinary user cannot delete
  // entries from a folder without write permission.
  void cleanupTestCase() { SetWritable(prefix_, true); }

  void installsEveryFileInItsPlace() {
    QCOMPARE(FilesBelow(prefix_), ExpectedFiles());
    for (const char* program : {"Quillbox", "Loomwright"}) QVERIFY(QFileInfo(bin_ + program).isExecutable());
    for (int size : {16, 48, 256}) {
      // A missing or unreadable icon gives a null image of size 0 by 0, so the comparison below
      // catches that as well as a wrong size.
      const QImage icon(
          QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(prefix_).arg(size).arg(kQuillboxId));
      QCOMPARE(icon.size(), QSize(size, size));
    }
  }

  void programsAnswerFromAnyFolder() {
    QTemporaryDir work;
    CheckCommandLine(bin_, work.path());
  }

  void buildsAProjectFromAnyFolder() {
    QTemporaryDir work;
    CheckBuild(bin_, work.path());
  }

  void windowsStart() {
    QTemporaryDir work;
    CheckWindowsStart(bin_, work.path());
  }

  void projectFileOpensItsWizard() {
    QTemporaryDir work;
    CheckProjectOpensItsWizard(bin_, work.path());
  }

  void windowsFindTheirDataAndWriteTheUsersSettings() {
    QTemporaryDir home;
    // Set before the check, because a process gets its environment when it starts. The settings
    // folder lies in the temporary home, outside the read-only prefix.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath("config")));
    CheckWindowsFindTheirData(bin_, home.filePath("config"));
  }

  void desktopFilesAndMetadataValidate() {
    QB_REQUIRE_TOOL("desktop-file-validate");
    QB_REQUIRE_TOOL("appstreamcli");
    for (const QString& id : {kQuillboxId, kLoomwrightId}) {
      qbtest::ToolRun r =
          qbtest::RunTool("desktop-file-validate", {prefix_ + "/share/applications/" + id + ".desktop"});
      // Exit code 0 is not enough here: a printed warning or hint fails the test too.
      QVERIFY2(r.exitCode == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
      // With --no-net the validator does not try the links in the metadata, so the result does not
      // depend on a connection.
      r = qbtest::RunTool("appstreamcli",
                          {"validate", "--no-net", prefix_ + "/share/metainfo/" + id + ".metainfo.xml"});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
  }

  // The desktop's MIME database and desktop database built from the
  // installed files in a user's data folder: a project file is of the
  // project type, opened by Loomwright.
  void projectFileTypeOpensLoomwright() {
    for (const char* tool : {"update-mime-database", "update-desktop-database", "xdg-mime", "mimetype"})
      QB_REQUIRE(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    QTemporaryDir work;
    const QString data = work.filePath("data");
    // QFile::copy does not create folders, so both targets must exist before the copies.
    QVERIFY(QDir().mkpath(data + "/mime/packages"));
    QVERIFY(QDir().mkpath(data + "/applications"));
    QVERIFY(QFile::copy(prefix_ + "/share/mime/packages/" + kLoomwrightId + ".xml",
                        data + "/mime/packages/" + kLoomwrightId + ".xml"));
    QVERIFY(QFile::copy(prefix_ + "/share/applications/" + kLoomwrightId + ".desktop",
                        data + "/applications/" + kLoomwrightId + ".desktop"));
    // The tool reads mime/packages and writes its database beside it. That is why it works on a
    // copy: in the prefix, cleanup would report the new files.
    qbtest::ToolRun r = qbtest::RunTool("update-mime-database", {data + "/mime"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // Writes the cache that maps MIME types to desktop files, from which the default program is
    // looked up below.
    r = qbtest::RunTool("update-desktop-database", {data + "/applications"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    const QString project = WriteProject(work.filePath("projects"), work.filePath("app.keystore"));
    QVERIFY(!project.isEmpty());

    // xdg-mime's own lookup, not a desktop's: no desktop session is named.
    const QMap<QString, QString> env{{"XDG_DATA_HOME", data},
                                     {"XDG_DATA_DIRS", "/usr/share"},
                                     {"XDG_CONFIG_HOME", work.filePath("config")},
                                     {"HOME", work.path()}};
    const QStringList session{"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID"};
    r = qbtest::RunTool("xdg-mime", {"query", "filetype", project}, {}, env, session);
    QCOMPARE(r.output.trimmed(), QStringLiteral(QB_PROJECT_MIME_TYPE));
    // Asks for the type's default program, the second half of the chain: file to type above, type
    // to desktop file here.
    r = qbtest::RunTool("xdg-mime", {"query", "default", QStringLiteral(QB_PROJECT_MIME_TYPE)}, {}, env, session);
    QCOMPARE(r.output.trimmed(), kLoomwrightId + ".desktop");
  }
};

QTEST_MAIN(TestProgramsInstall)
#include "test_programs_install.moc"
