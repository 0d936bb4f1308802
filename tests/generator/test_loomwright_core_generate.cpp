// The generated project files, against golden copies, for both wizards.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "image_resample.h"
#include "kindle_libs.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_rules.h"
#include "template_lines.h"
#include "project_generator.h"

using namespace lw;

namespace {

// What the SDK's create-project command leaves that the generator relies on.
void MakeSkeleton(const QString& p, const Project& f) {
  // The package id becomes nested folders, "com.example.app" giving src/com/example/app, so the
  // tests set packageId before they call this. Without that folder the generation fails at the
  // activity's Java file, as the "no source folder" row shows.
  QDir().mkpath(p + "/src/" + PackagePath(qb::Flavour::Linux, f.packageId));
  QDir().mkpath(p + "/res/layout");
}

// Paths relative to the project folder. The activity's source must stay last: goldenProject takes
// it with last() to compare its line count with the template's.
QStringList TextFiles(const Project& f) {
  return {"AndroidManifest.xml", "res/values/strings.xml",
          "src/" + PackagePath(qb::Flavour::Linux, f.packageId) + "/" + f.project + ".java"};
}

// Maps each file's path, relative to the folder, to its bytes. QMap sorts by key, so two snapshots
// compare equal whatever order the iterator walks the disk in. Empty folders leave no trace in it.
QMap<QString, QByteArray> Snapshot(const QString& folder) {
  QMap<QString, QByteArray> files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    files.insert(QDir(folder).relativeFilePath(path), lwg::ReadAll(path));
  }
  return files;
}

}  // namespace

// The slots share one archive of the unchanged templates, built once and held as bytes. Tests that
// need a changed archive build their own. Each run opens its own reader and writes into its own
// temporary folder, so the order of the tests doesn't matter.
class TestLoomwrightCoreGenerate : public QObject {
  Q_OBJECT

  QByteArray archive_;

  // A valid request for project folder p, whose parent is the workspace. Tests change single
  // fields afterwards and must do so before MakeSkeleton, which derives the source folder from the
  // package id. webView stays empty in Android tests that copy no jars.
  BuildRequest Input(WizardKind kind, const QString& p, const QString& webView = QString()) {
    BuildRequest in;
    in.project.kind = kind;
    in.icons.launcher = lwg::LauncherIcons();
    in.tools.webView = webView;
    in.workspace = QFileInfo(p).path();
    in.project.project = "LameX";
    in.project.packageId = "com.example.app";
    // The name and the address below carry characters that XML reserves (&, <, >) and an
    // apostrophe, so the golden copies also pin how these are escaped.
    in.project.appName = "Tom & Jerry's <Game>";
    in.project.target = "android-17";
    in.project.appUrl = "http://example.com/?a=1&b=2";
    return in;
  }

  // Puts the folder beside the project, not in it, so Snapshot of the project doesn't pick up the
  // source jars.
  static QString MakeWebView(const QString& root) {
    const QString web = root + "/awv";
    QDir().mkpath(web);
    // The content names the file, for example "jar:awv_interface.jar". The generator is expected
    // to copy these files, so they need not be real jars.
    for (const QString& name : KindleLibraryFiles()) qb::WriteFileAtomic(web + "/" + name, "jar:" + name.toUtf8());
    return web;
  }

 private slots:
  // Qt Test runs this slot before the first test, and archive_ is empty until then.
  void initTestCase() { archive_ = lwg::BuildArchive(lwg::DataDir() + "/templates"); }

  // Two rows for each wizard: one with the default options, one with all three flags turned round
  // and a different API level. The last column is the folder of the golden copies.
  void goldenProject_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("apiLevel");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("hideMenu");
    QTest::addColumn<bool>("noCache");
    QTest::addColumn<QString>("golden");
    QTest::newRow("android api17 defaults")
        << int(WizardKind::Android) << 17 << false << false << true << "android-17-defaults";
    QTest::newRow("android api18 all options")
        << int(WizardKind::Android) << 18 << true << true << false << "android-18-options";
    QTest::newRow("kindle api17 defaults")
        << int(WizardKind::Kindle) << 17 << false << false << true << "kindle-17-defaults";
    QTest::newRow("kindle api19 all options")
        << int(WizardKind::Kindle) << 19 << true << true << false << "kindle-19-options";
  }
  void goldenProject() {
    QFETCH(int, kind);
    QFETCH(int, apiLevel);
    QFETCH(bool, fullScreen);
    QFETCH(bool, hideMenu);
    QFETCH(bool, noCache);
    QFETCH(QString, golden);
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in = Input(WizardKind(kind), p, MakeWebView(dir.path()));
    in.project.target = QStringLiteral("android-%1").arg(apiLevel);
    in.project.fullScreen = fullScreen;
    in.project.hideMenu = hideMenu;
    in.project.noCache = noCache;
    // Comes after the fields are set and before the generation, which expects the package folder
    // to exist.
    MakeSkeleton(p, in.project);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(archive_));

    QString error;
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    // Taken before the second run, and covers pictures and libraries too, not just the three text
    // files compared with golden copies.
    const auto first = Snapshot(p);
    for (const QString& file : TextFiles(in.project)) {
      QString why;
      // The golden folders are flat: res/values/strings.xml is compared with
      // android-17-defaults/strings.xml, since fileName() drops the folders.
      QVERIFY2(lwg::MatchesGolden(p + "/" + file, golden + "/" + QFileInfo(file).fileName(), &why), qPrintable(why));
    }
    // The activity keeps the template's line count whatever the options.
    const QString templ = lwg::DataDir() + "/templates" + ActivityTemplateEntry(WizardKind(kind));
    // Holds because the rows stay at levels 17 to 19. A target of 35 or more that is not
    // fullscreen gets extra lines for the system bar padding.
    QCOMPARE(SplitLines(lwg::ReadAll(p + "/" + TextFiles(in.project).last())).size(),
             SplitLines(lwg::ReadAll(templ)).size());

    // A second run on the same folder gives the same files.
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    // Compares names as well as bytes, so a leftover, a missing file or an edit applied twice
    // would show up here.
    QCOMPARE(Snapshot(p), first);
  }

  // The build checks the archive for RequiredTemplateEntries before it
  // touches the project: the generator must read no entry beyond them.
  void generatorReadsOnlyTheRequiredEntries_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("apiLevel");
    QTest::newRow("android api8") << int(WizardKind::Android) << 8;
    QTest::newRow("android api19") << int(WizardKind::Android) << 19;
    QTest::newRow("kindle api17") << int(WizardKind::Kindle) << 17;
  }
  void generatorReadsOnlyTheRequiredEntries() {
    QFETCH(int, kind);
    QFETCH(int, apiLevel);
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in = Input(WizardKind(kind), p, MakeWebView(dir.path()));
    in.project.target = QStringLiteral("android-%1").arg(apiLevel);
    MakeSkeleton(p, in.project);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(archive_));
    QStringList read;
    const ExtractEntryFn extract = lwg::ExtractFrom(pak);
    QString error;
    QVERIFY2(GenerateProjectFiles(
                 in, p,
                 [&](const QString& entry, const QString& target, QString* e) {
                   // Notes the entry's name, then hands over to the real extractor, so the
                   // generation runs its full course while being watched.
                   read << entry;
                   return extract(entry, target, e);
                 },
                 &error),
             qPrintable(error));
    const QStringList required = RequiredTemplateEntries(WizardKind(kind));
    // Without this, a generator that read nothing would pass the loop below.
    QVERIFY(!read.isEmpty());
    for (const QString& entry : read) QVERIFY2(required.contains(entry), qPrintable(entry));
    // The required list must name the activity template of its own wizard and not the other's, so
    // a list that simply held both would fail.
    QCOMPARE(required.contains(ActivityTemplateEntry(WizardKind::Android)), kind == int(WizardKind::Android));
    QCOMPARE(required.contains(ActivityTemplateEntry(WizardKind::Kindle)), kind == int(WizardKind::Kindle));
  }

  void copiedEntriesPicturesAndFolders() {
    for (WizardKind kind : {WizardKind::Android, WizardKind::Kindle}) {
      QTemporaryDir dir;
      const QString p = dir.filePath("LameX");
      BuildRequest in = Input(kind, p, MakeWebView(dir.path()));
      MakeSkeleton(p, in.project);
      // The skeleton's own launcher picture is replaced.
      QDir().mkpath(p + "/res/drawable-hdpi");
      // This text is no picture, so if it were left in place the comparison of sizes and pixels
      // further down would fail.
      qb::WriteFileAtomic(p + "/res/drawable-hdpi/ic_launcher.png", "sdk picture");
      TPakArchive pak;
      QVERIFY(pak.OpenBytes(archive_));
      QString error;
      QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));

      const QString t = lwg::DataDir() + "/templates";
      QCOMPARE(lwg::ReadAll(p + "/res/layout/main.xml"), lwg::ReadAll(t + "/noads/main.xml"));
      QCOMPARE(lwg::ReadAll(p + "/res/layout/menu.xml"), lwg::ReadAll(t + "/res/layout/menu.xml"));
      const auto pictures = NavigationPictures();
      // Pins the length of the list, so that a shortened one can't pass the loop below unnoticed.
      // In each pair the first value selects the expected bytes and the second is the path in the
      // project.
      QCOMPARE(pictures.size(), 18);
      for (const auto& picture : pictures)
        QCOMPARE(lwg::ReadAll(p + "/" + picture.second), lwg::NavigationBytes(picture.first));
      QVERIFY(QDir(p + "/APK-Final").exists());
      QVERIFY(QDir(p + "/assets").exists() == false);  // made by the properties step, not here

      const QList<QImage> icons = lwg::LauncherIcons();
      const auto densities = LauncherDensities();
      // The icons are paired with the densities by index, so LauncherIcons must keep the order of
      // LauncherDensities, largest first.
      for (int i = 0; i < densities.size(); ++i) {
        const QImage saved = qb::LoadPicture(p + "/res/" + densities[i].second + "/ic_launcher.png");
        QCOMPARE(saved.size(), QSize(densities[i].first, densities[i].first));
        // QImage's comparison takes the format into account. Converting both sides leaves the
        // pixels as the thing compared, whatever format the PNG was loaded in.
        QCOMPARE(saved.convertToFormat(QImage::Format_ARGB32), icons[i].convertToFormat(QImage::Format_ARGB32));
      }
      const QStringList libs = QDir(p + "/libs").entryList(QDir::Files);
      // Both kinds get a webView folder, so the 0 shows that Android copies nothing from it.
      // entryList is also empty when the libs folder doesn't exist.
      QCOMPARE(libs.size(), kind == WizardKind::Kindle ? 2 : 0);
    }
  }

  void packageFolderFollowsThePackage() {
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in = Input(WizardKind::Android, p);
    in.project.packageId = "john.smith.tetris";
    MakeSkeleton(p, in.project);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(archive_));
    QString error;
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    const QStringList manifest = SplitLines(lwg::ReadAll(p + "/AndroidManifest.xml"));
    QCOMPARE(manifest.at(2), QString("      package=\"john.smith.tetris\""));
    QCOMPARE(manifest.at(3), QString("      android:versionCode=\"1\""));
    QCOMPARE(manifest.at(4), QString("      android:versionName=\"1.0\">"));
    QVERIFY(QFileInfo::exists(p + "/src/john/smith/tetris/LameX.java"));
  }

  // A template entry missing from the archive writes nothing; the edits go
  // to the file the SDK left there.
  void missingEntryEditsTheSkeletonFile() {
    TPakArchive pak;
    // Builds the archive without the manifest entry, so the extraction has nothing to write over
    // the file prepared below.
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(lwg::DataDir() + "/templates", {"/noads/AndroidManifest.xml"})));
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in = Input(WizardKind::Android, p);
    MakeSkeleton(p, in.project);
    QStringList sdk;
    for (int i = 1; i <= 14; ++i) sdk << QString("sdk line %1").arg(i);
    QVERIFY(qb::WriteLines(p + "/AndroidManifest.xml", sdk));
    QString error;
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    const QStringList manifest = SplitLines(lwg::ReadAll(p + "/AndroidManifest.xml"));
    QCOMPARE(manifest.size(), 14);
    QCOMPARE(manifest.at(0), QString("sdk line 1"));
    QCOMPARE(manifest.at(12), QString("         <activity android:name=\"LameX\""));
  }

  // Failures stop the generation with a message naming the cause; what
  // follows is not written.
  void failuresStopTheGeneration_data() {
    QTest::addColumn<QString>("shortEntry");  // template cut to 10 lines
    QTest::addColumn<bool>("noSkeleton");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short activity") << "/noads/MySuperActivity.java" << false << "LameX"
                                    << "com.example.app"
                                    << "LameX.java";
    QTest::newRow("short strings") << "/res/values/strings.xml" << false << "LameX"
                                   << "com.example.app"
                                   << "strings.xml";
    QTest::newRow("no source folder") << "" << true << "LameX"
                                      << "com.example.app"
                                      << "LameX.java";
    QTest::newRow("project name with dot") << "" << false << "Lame.X"
                                           << "com.example.app"
                                           << "Invalid project name";
    QTest::newRow("package with dash") << "" << false << "LameX"
                                       << "com.my-app"
                                       << "Invalid package name";
  }
  void failuresStopTheGeneration() {
    QFETCH(QString, shortEntry);
    QFETCH(bool, noSkeleton);
    QFETCH(QString, project);
    QFETCH(QString, package);
    QFETCH(QString, expected);
    QTemporaryDir templates;
    const QString t = templates.filePath("t");
    QVERIFY(QDir().mkpath(t));
    // Works on a copy, since a row may cut a template short and the shared ones must stay whole.
    // The trailing "/." copies the folder's contents straight into t, which therefore has to exist
    // first.
    QProcess::execute("cp", {"-r", lwg::DataDir() + "/templates/.", t});
    if (!shortEntry.isEmpty()) {
      // Three lines are left, fewer than the edits reach, so the generator has to refuse the file
      // instead of writing past its end.
      QStringList lines = SplitLines(lwg::ReadAll(t + shortEntry)).mid(0, 3);
      QVERIFY(qb::WriteLines(t + shortEntry, lines));
    }
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(t)));
    QTemporaryDir dir;
    // A fixed folder name, so the row with an invalid project name fails on the name itself and
    // not on the path.
    const QString p = dir.filePath("P");
    BuildRequest in = Input(WizardKind::Android, p);
    in.project.project = project;
    in.project.packageId = package;
    if (noSkeleton)
      QDir().mkpath(p + "/res/layout");
    else
      MakeSkeleton(p, in.project);
    QString error;
    QVERIFY(!GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error));
    QVERIFY2(error.contains(expected), qPrintable(error));
    // The launcher pictures stand for the later steps: their absence shows that the generation
    // stopped at the failure.
    QVERIFY(!QFileInfo::exists(p + "/res/drawable-ldpi/ic_launcher.png"));
  }

  void kindleWithoutSecondJarStopsAfterCopyingTheFirst() {
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    const QString web = MakeWebView(dir.path());
    QFile::remove(web + "/awv_android_factory.jar");
    BuildRequest in = Input(WizardKind::Kindle, p, web);
    MakeSkeleton(p, in.project);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(archive_));
    QString error;
    QVERIFY(!GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error));
    QVERIFY2(error.contains("awv_android_factory.jar"), qPrintable(error));
    // The first jar stays in the project: a failure stops the run but doesn't undo what was
    // already copied.
    QVERIFY(QFileInfo::exists(p + "/libs/awv_interface.jar"));
    QVERIFY(!QFileInfo::exists(p + "/res/values/strings.xml"));  // later steps did not run
  }
};

// Runs on a QCoreApplication, without a display. That is enough here because QImage needs no GUI
// application.
QTEST_GUILESS_MAIN(TestLoomwrightCoreGenerate)
#include "test_loomwright_core_generate.moc"
