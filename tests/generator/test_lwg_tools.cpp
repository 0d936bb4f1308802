// The generated project with the program's own template archives passes the
// Android resource compiler and its activity compiles against the Android
// stand-in classes, for both wizards and their options.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_generator.h"
#include "require_tool.h"

using namespace lw;

namespace {

// Returns standard output and standard error as one text, ready to be a failure message. A tool
// that crashed gives exit code -1, so it cannot pass for a result of 0.
QString Run(const QString& program, const QStringList& args, int* exitCode) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Closing the input lets a tool that reads from it see the end of the file instead of waiting.
  p.closeWriteChannel();
  // Three minutes, since the default of 30 seconds can be too short for javac on a busy machine.
  p.waitForFinished(180000);
  *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return QString::fromLocal8Bit(p.readAll());
}

QStringList JavaFiles(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {"*.java"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

}  // namespace

class TestLwgTools : public QObject {
  Q_OBJECT
  QString frameworkRes_;

 private slots:
  void initTestCase() {
    QB_REQUIRE_TOOL("aapt");
    QB_REQUIRE_TOOL("javac");
    frameworkRes_ = qbtest::FrameworkResources();
    QB_REQUIRE(!frameworkRes_.isEmpty(), "the Android framework resources (android-framework-res)");
  }

  void projectCompiles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("apiLevel");
    QTest::addColumn<bool>("options");
    // The options column drives three switches at once: fullScreen and hideMenu follow it, and
    // noCache is its opposite.
    QTest::newRow("android 17") << int(WizardKind::Android) << 17 << false;
    QTest::newRow("android 19 options") << int(WizardKind::Android) << 19 << true;
    QTest::newRow("kindle 17") << int(WizardKind::Kindle) << 17 << false;
    QTest::newRow("kindle 19 options") << int(WizardKind::Kindle) << 19 << true;
  }
  void projectCompiles() {
    QFETCH(int, kind);
    QFETCH(int, apiLevel);
    QFETCH(bool, options);
    const QString archive = QStringLiteral(QB_PROGRAM_DIR "/Res/") +
                            (WizardKind(kind) == WizardKind::Kindle ? "Kindle.core" : "Android.core");
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(archive, QIODevice::ReadOnly, &error), qPrintable(error));

    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    GeneratorInput in;
    in.kind = WizardKind(kind);
    in.projectFolder = p;
    in.launcherIcons = lwg::LauncherIcons();
    in.webViewFolder = dir.filePath("awv");
    in.fields.project = "LameX";
    in.fields.packageId = "com.lame.app";
    // Double quotes join the other special characters here, and contentUrl has apostrophes, so
    // both values must survive escaping and come back unchanged from the compiled resources.
    in.fields.appName = "Tom & Jerry's \"<Game>\"";
    in.fields.apiLevel = apiLevel;
    in.fields.versionCode = 7;
    in.fields.versionName = "2.1";
    in.fields.fullScreen = options;
    in.fields.hideMenu = options;
    in.fields.noCache = !options;
    in.fields.contentUrl = "http://example.com/?a=1&b='2'";
    QDir().mkpath(in.webViewFolder);
    // Two letters will do as content: aapt is given only the manifest and res, and javac gets no
    // class path, so neither opens the jars.
    for (const char* jar : {"awv_interface.jar", "awv_android_factory.jar"})
      qb::WriteFileAtomic(in.webViewFolder + "/" + jar, "PK");
    // Stands in for the SDK's project command. The folder has to match packageId, or the activity
    // could not be written.
    QDir().mkpath(p + "/src/com/lame/app");
    QDir().mkpath(p + "/res/layout");
    QVERIFY2(GenerateProjectFiles(in, lwg::ExtractFrom(pak), &error), qPrintable(error));

    // Resources and manifest through the resource compiler; R.java comes out.
    const QString gen = dir.filePath("gen");
    const QString apk = dir.filePath("res.ap_");
    QDir().mkpath(gen);
    int code = 0;
    // With -m, aapt puts R.java in package folders below gen, where JavaFiles finds it. -I
    // supplies the framework resources that android: attributes refer to.
    QString out = Run("aapt", {"package", "-f", "-m", "-J", gen, "-M", p + "/AndroidManifest.xml", "-S", p + "/res",
                               "-I", frameworkRes_, "-F", apk},
                      &code);
    QVERIFY2(code == 0, qPrintable(out));
    out = Run("aapt", {"dump", "--values", "resources", apk}, &code);
    // Both spellings are accepted, as the dump may print the inner quotes with or without
    // backslashes.
    QVERIFY2(out.contains("\"Tom & Jerry's \\\"<Game>\\\"\"") || out.contains("Tom & Jerry's \"<Game>\""),
             qPrintable(out));
    QVERIFY2(out.contains("http://example.com/?a=1&b='2'"), qPrintable(out));
    out = Run("aapt", {"dump", "badging", apk}, &code);
    // 7 and 2.1 differ from the 1 and 1.0 of an untouched input, so a match shows that the fields
    // reached the manifest.
    QVERIFY2(out.contains("package: name='com.lame.app' versionCode='7' versionName='2.1'"), qPrintable(out));

    // The activity with R.java against the stand-in Android classes.
    QStringList sources = JavaFiles(p + "/src") + JavaFiles(gen) +
                          JavaFiles(QStringLiteral(QB_TEST_DATA_DIR "/android-stubs"));
    out = Run("javac", QStringList{"-nowarn", "-encoding", "UTF-8", "-d", dir.filePath("classes")} + sources, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // javac derives this path from the package line in the source, so the file also proves that
    // line right.
    QVERIFY(QFileInfo::exists(dir.filePath("classes/com/lame/app/LameX.class")));
  }
};

QTEST_GUILESS_MAIN(TestLwgTools)
#include "test_lwg_tools.moc"
