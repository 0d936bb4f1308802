// The Debian package: made by CPack from the install rules, checked by
// lintian (no errors), installed with dpkg on this machine, its programs run
// from /usr as a user would, removed again with nothing of it left in /usr
// and the user's settings still there. It changes the machine, so it runs
// alone (RUN_SERIAL) and as root; a package left installed by an earlier
// run is removed first.
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "installed_programs.h"
#include "tool_run.h"

using namespace qbtest::installed;

namespace {

const QString kPackage = QStringLiteral("quillbox-loomwright");

// True only for a fully installed package. dpkg-query fails for an unknown name, but succeeds for
// a removed package whose configuration files remain, so the status text has to be checked as well
// as the exit code.
bool PackageInstalled() {
  const qbtest::ToolRun r = qbtest::RunTool("dpkg-query", {"-W", "-f=${Status}", kPackage});
  return r.exitCode == 0 && r.output.contains("install ok installed");
}

}  // namespace

// Qt Test runs the functions in the order they are declared: initTestCase builds the package and
// sets deb_, two tests inspect that file without installing it, and the last one installs and
// removes it.
class TestProgramsPackage : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString deb_;

 private slots:
  void initTestCase() {
    for (const char* tool : {"dpkg", "dpkg-deb", "dpkg-shlibdeps", "lintian"})
      QB_REQUIRE(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    QB_REQUIRE(geteuid() == 0, "root, to install the package with dpkg");
    // A leftover package would mix its files in /usr with those of the package under test.
    if (PackageInstalled()) {
      const qbtest::ToolRun r = qbtest::RunTool("dpkg", {"-r", kPackage});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
    // -B makes CPack write into root_, where the listing below looks for the result.
    const qbtest::ToolRun r = qbtest::RunTool(QStringLiteral(QB_CPACK_COMMAND),
                                              {"-G", "DEB", "--config",
                                               QStringLiteral(QB_BINARY_DIR "/CPackConfig.cmake"), "-B", root_.path()},
                                              root_.path(), {}, {}, 600000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    const QStringList debs = QDir(root_.path()).entryList({kPackage + "_*.deb"}, QDir::Files);
    // Must come before first(), which needs a list that is not empty. More than one match would
    // leave open which package is tested.
    QVERIFY2(debs.size() == 1, qPrintable(r.output));
    deb_ = root_.filePath(debs.first());
    // Debian file names have the form name_version_architecture.deb. The underscore after the
    // version keeps 1.2 from matching 1.20.
    QVERIFY2(debs.first().startsWith(QStringLiteral("%1_%2_").arg(kPackage, QLatin1String(qb::version::kPackage))),
             qPrintable(deb_));
  }

  void cleanupTestCase() {
    // Reached after a failed test too, so a package left installed by an early return below is
    // taken off the machine.
    if (PackageInstalled()) qbtest::RunTool("dpkg", {"-r", kPackage});
  }

  void controlNamesItsDependencies() {
    // Without field names dpkg-deb prints the whole control record, one "Name: value" per field.
    // Continuation lines start with a blank and are skipped by the loop below; a value keeps later
    // ": " parts, since section(": ", 1) runs to the end.
    const qbtest::ToolRun r = qbtest::RunTool("dpkg-deb", {"--field", deb_});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QMap<QString, QString> field;
    for (const QString& line : r.output.split('\n'))
      if (line.contains(": ") && !line.startsWith(' ')) field[line.section(": ", 0, 0)] = line.section(": ", 1);
    QCOMPARE(field["Package"], kPackage);
    QCOMPARE(field["Version"], QLatin1String(qb::version::kPackage));
    // From the libraries the programs link, found by dpkg-shlibdeps.
    for (const char* library :
         {"libqt6widgets6", "libqt6gui6", "libqt6core6", "libsodium23", "libzip4", "libpugixml1v5"})
      QVERIFY2(field["Depends"].contains(library), qPrintable(field["Depends"]));
    // Like the library checks above, this looks for a substring: "libqt6core6" is also found in
    // "libqt6core6t64". A missing field reads as empty and fails.
    QVERIFY2(field["Depends"].contains("qt6-qpa-plugins"), qPrintable(field["Depends"]));
    QVERIFY2(field["Recommends"].contains("default-jdk-headless | java-sdk-headless"), qPrintable(field["Recommends"]));
    for (const char* tool : {"aapt", "zipalign", "apksigner", "adb"})
      QVERIFY2(field["Suggests"].contains(tool), qPrintable(field["Suggests"]));
  }

  void lintianFindsNoError() {
    const qbtest::ToolRun r = qbtest::RunTool("lintian", {"--fail-on", "error", deb_}, {}, {}, {}, 600000);
    // Logged on success as well, so that warnings, which do not fail the test, can still be read.
    qInfo().noquote() << r.output;
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    for (const QString& line : r.output.split('\n')) QVERIFY2(!line.startsWith("E:"), qPrintable(line));
  }

  // Installed, run from /usr, removed: nothing of it stays in /usr, the
  // user's settings stay.
  void installsRunsAndGoesAway() {
    qbtest::ToolRun r = qbtest::RunTool("dpkg", {"-i", deb_}, {}, {}, {}, 600000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // The list must be taken while the package is installed, since dpkg forgets it on removal. It
    // also names folders shared with other packages, such as /usr, so just the regular files are
    // kept.
    r = qbtest::RunTool("dpkg", {"-L", kPackage});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QStringList files;
    for (const QString& path : r.output.split('\n', Qt::SkipEmptyParts))
      if (QFileInfo(path).isFile()) files << path;
    // These two checks also prove that the list is not empty; the loop after the removal would
    // pass on an empty one without testing anything.
    QVERIFY(files.contains("/usr/bin/Loomwright"));
    QVERIFY(files.contains("/usr/share/quillbox-loomwright/Res/Android.core"));

    QTemporaryDir work;
    CheckCommandLine("/usr/bin/", work.path());
    CheckWindowsStart("/usr/bin/", work.path());
    CheckProjectOpensItsWizard("/usr/bin/", work.path());
    CheckBuild("/usr/bin/", work.path());
    const QString config = work.filePath("config");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    CheckWindowsFindTheirData("/usr/bin/", config);
    // A check that fails inside a called function returns from that function alone, so the failure
    // has to be asked for here. The package then stays installed until cleanupTestCase.
    if (QTest::currentTestFailed()) return;

    r = qbtest::RunTool("dpkg", {"-r", kPackage}, {}, {}, {}, 600000);
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY(!PackageInstalled());
    for (const QString& file : files) QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    // dpkg leaves a folder in place when it still holds files it does not own, so a remaining
    // folder shows that something was written there.
    for (const char* folder : {"/usr/share/quillbox-loomwright", "/usr/share/doc/quillbox-loomwright"})
      QVERIFY2(!QFileInfo::exists(folder), folder);
    // The settings lie in the work folder, outside the package's files, and must outlive the
    // removal.
    QVERIFY(QFileInfo(config + "/Loomwright/Android.xml").isFile());
  }
};

QTEST_MAIN(TestProgramsPackage)
#include "test_programs_package.moc"
