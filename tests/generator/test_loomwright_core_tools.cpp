// The generated project with the program's own template archives passes the
// Android resource compiler and its activity compiles against the Android
// stand-in classes, for both wizards and their options.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_generator.h"
#include "require_tool.h"
#include "test_sdk.h"
#include "tool_run.h"

using namespace lw;

namespace {

// The exit code is written without a null check, so a caller has to pass a real variable. The
// output comes back for failed runs too, as the callers use it as the failure message.
QString Run(const QString& program, const QStringList& args, int* exitCode) {
  const qbtest::ToolRun r = qbtest::RunTool(program, args);
  *exitCode = r.exitCode;
  return r.output;
}

// Searches all subfolders and gives the files in no fixed order, which javac does not mind. A
// folder that does not exist gives an empty list.
QStringList JavaFiles(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {"*.java"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

// The resources of platform `level` (tests/data/android-framework), built
// into `apk`; an empty text on success, else aapt's output.
QString BuildFramework(const QString& work, int level, const QString& apk) {
  // Each level gets a source folder of its own, such as framework-13, so one work folder can hold
  // the copies of several levels without mixing their entries.
  const QString source = work + "/framework-" + QString::number(level);
  QString error;
  if (!qbtest::CopyForLevel(QStringLiteral(QB_TEST_DATA_DIR "/android-framework"), source, level, &error)) return error;
  int code = 0;
  // The option -x makes aapt give out IDs of a platform package instead of those of an
  // application, so that a project can be compiled against the result with -I.
  const QString out =
      Run("aapt", {"package", "-f", "-x", "-M", source + "/AndroidManifest.xml", "-S", source + "/res", "-F", apk},
          &code);
  return code == 0 ? QString() : out;
}

// Returns whether aapt succeeded and leaves its output in `out` either way, as the tests read the
// text of a refusal too. An empty `res` drops -S, for a manifest without resources of its own.
bool CompileManifest(const QString& manifest, const QString& res, const QString& framework, const QString& apk,
                     QString* out) {
  int code = 0;
  QStringList args{"package", "-f", "-M", manifest, "-I", framework, "-F", apk};
  if (!res.isEmpty()) args << "-S" << res;
  *out = Run("aapt", args, &code);
  return code == 0;
}

}  // namespace

class TestLoomwrightCoreTools : public QObject {
  Q_OBJECT
  QString frameworkRes_;

 private slots:
  void initTestCase() {
    QB_REQUIRE_TOOL("aapt");
    QB_REQUIRE_TOOL("javac");
    // The path is stored before it is checked; an empty one means that the resources are not
    // installed. The tests compile against it as the real platform.
    frameworkRes_ = qbtest::FrameworkResources();
    QB_REQUIRE(!frameworkRes_.isEmpty(), "the Android framework resources (android-framework-res)");
  }

  // The stand-in resources of old platforms behave as those platforms do:
  // same IDs and values as the real resources where they have an entry, and
  // the resource compiler refuses what the level lacks.
  void oldPlatformResourcesAreFaithful() {
    QTemporaryDir dir;
    const QString manifest = dir.filePath("AndroidManifest.xml");
    // The manifest refers only to resources and attributes of the android package, so it compiles
    // without a res folder. Two of its entries are younger than the oldest level tried:
    // hardwareAccelerated came with level 11 and screenSize with level 13.
    QVERIFY(qb::WriteFileAtomic(
        manifest,
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"com.lame.app\"\n"
        "    android:versionCode=\"3\" android:versionName=\"1.0\">\n"
        "  <uses-sdk android:minSdkVersion=\"8\" />\n"
        "  <application android:icon=\"@android:style/Theme\" android:label=\"x\" android:hardwareAccelerated=\"true\"\n"
        "      android:theme=\"@android:style/Theme.NoTitleBar.Fullscreen\">\n"
        "    <activity android:name=\"A\" android:configChanges=\"orientation|keyboardHidden|screenSize\" />\n"
        "  </application>\n</manifest>\n"));
    const QString level13 = dir.filePath("fw13.apk");
    QCOMPARE(BuildFramework(dir.path(), 13, level13), QString());
    QString out;
    int code = 0;
    QVERIFY2(CompileManifest(manifest, QString(), level13, dir.filePath("mini.apk"), &out), qPrintable(out));
    QVERIFY2(CompileManifest(manifest, QString(), frameworkRes_, dir.filePath("real.apk"), &out), qPrintable(out));
    const QString mini = Run("aapt", {"dump", "xmltree", dir.filePath("mini.apk"), "AndroidManifest.xml"}, &code);
    QString real = Run("aapt", {"dump", "xmltree", dir.filePath("real.apk"), "AndroidManifest.xml"}, &code);
    // The full platform adds its build version attributes to the manifest.
    const QRegularExpression buildVersion(QStringLiteral(
        "\\n\\s*A: (android:)?(compileSdkVersion|platformBuildVersion)\\w*(\\(0x[0-9a-f]+\\))?=[^\\n]*"));
    real.remove(buildVersion);
    QString miniClean = mini;
    miniClean.remove(buildVersion);
    // Guards the comparison below against two dumps that are equal because both are empty or lack
    // the attributes. The flags add up as 0x80 for orientation, 0x20 for keyboardHidden and 0x400
    // for screenSize, which is 0x4a0.
    QVERIFY2(miniClean.contains("0x010102d3") && miniClean.contains("(type 0x11)0x4a0"), qPrintable(miniClean));
    QCOMPARE(miniClean, real);

    const QString level12 = dir.filePath("fw12.apk");
    const QString level10 = dir.filePath("fw10.apk");
    QCOMPARE(BuildFramework(dir.path(), 12, level12), QString());
    QCOMPARE(BuildFramework(dir.path(), 10, level10), QString());
    // Level 12 knows hardwareAccelerated but not screenSize, so the refusal must name the second
    // and not the first. That shows entries are left out one by one and not by the file.
    QVERIFY(!CompileManifest(manifest, QString(), level12, dir.filePath("x.apk"), &out));
    QVERIFY2(out.contains("screenSize") && !out.contains("hardwareAccelerated"), qPrintable(out));
    QVERIFY(!CompileManifest(manifest, QString(), level10, dir.filePath("x.apk"), &out));
    QVERIFY2(out.contains("'hardwareAccelerated'"), qPrintable(out));
  }

  // Every level the Android wizard accepts gives a project that the
  // platform's resource compiler and class library accept.
  void everyAcceptedLevelBuilds_data() {
    QTest::addColumn<int>("apiLevel");
    for (int level : {8, 10, 11, 12, 13, 17}) QTest::addRow("android %d", level) << level;
  }
  void everyAcceptedLevelBuilds() {
    QFETCH(int, apiLevel);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(QStringLiteral(QB_PROGRAM_DIR "/Res/Android.core"), QIODevice::ReadOnly, &error),
             qPrintable(error));
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in;
    in.icons.launcher = lwg::LauncherIcons();
    in.project.project = "LameX";
    in.project.packageId = "com.lame.app";
    in.project.appName = "Lame";
    in.project.target = QStringLiteral("android-%1").arg(apiLevel);
    in.project.localContent = true;
    in.project.appUrl = "index.html";
    // The package folder must match packageId, so com.lame.app becomes src/com/lame/app. Both
    // folders are there before the generator is called.
    QDir().mkpath(p + "/src/com/lame/app");
    QDir().mkpath(p + "/res/layout");
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));

    const QString framework = dir.filePath("framework.apk");
    QCOMPARE(BuildFramework(dir.path(), apiLevel, framework), QString());
    const QString gen = dir.filePath("gen");
    QDir().mkpath(gen);
    int code = 0;
    QString out = Run("aapt",
                      {"package", "-f", "-m", "-J", gen, "-M", p + "/AndroidManifest.xml", "-S", p + "/res", "-I",
                       framework, "-F", dir.filePath("res.ap_")},
                      &code);
    QVERIFY2(code == 0, qPrintable(out));

    const QString stubs = dir.filePath("stubs");
    QVERIFY2(qbtest::CopyForLevel(QStringLiteral(QB_TEST_DATA_DIR "/android-stubs"), stubs, apiLevel, &error),
             qPrintable(error));
    QCOMPARE(QFileInfo(stubs + "/android/webkit/WebView.java").size() <
                 QFileInfo(QStringLiteral(QB_TEST_DATA_DIR "/android-stubs/android/webkit/WebView.java")).size(),
             apiLevel < 11);
    const QStringList sources = JavaFiles(p + "/src") + JavaFiles(gen) + JavaFiles(stubs);
    // The encoding is named because javac may otherwise read the sources in the encoding of the
    // machine's locale.
    out = Run("javac", QStringList{"-nowarn", "-encoding", "UTF-8", "-d", dir.filePath("classes")} + sources, &code);
    QVERIFY2(code == 0, qPrintable(out));
  }

  // Texts the resource compilers would take for formats ("%s %d", and
  // "%20b" in an address) or references ("@", "?" at the start) come out
  // of aapt2 and of aapt exactly as typed.
  void textsAreTakenLiterally_data() {
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("url");
    QTest::newRow("several substitutions") << "%s and %d of %s: 100% %x"
                                           << "http://example.com/a%20b%20c?q=%s&n=%d";
    QTest::newRow("positional and escaped") << "%1$s %2$d %% %n"
                                            << "file:///android_asset/index.html";
    QTest::newRow("reference-like") << "@string/app %s %s"
                                    << "?attr://x%d%d";
  }
  void textsAreTakenLiterally() {
    QFETCH(QString, appName);
    QFETCH(QString, url);
    // Required here and not in initTestCase, because the other tests of this class work without
    // aapt2.
    QB_REQUIRE_TOOL("aapt2");
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(QStringLiteral(QB_PROGRAM_DIR "/Res/Android.core"), QIODevice::ReadOnly, &error),
             qPrintable(error));
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in;
    in.icons.launcher = lwg::LauncherIcons();
    in.project.project = "LameX";
    in.project.packageId = "com.lame.app";
    in.project.appName = appName;
    in.project.target = "android-19";
    in.project.appUrl = url;
    QDir().mkpath(p + "/src/com/lame/app");
    QDir().mkpath(p + "/res/layout");
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    // The quotes around the texts are part of what is searched for, so a value that gained or lost
    // characters at either end does not match.
    const QString quotedName = '"' + appName + '"', quotedUrl = '"' + url + '"';

    int code = 0;
    // aapt2 works in two steps, unlike aapt: the resources are compiled into a zip, which is then
    // linked with the manifest against the framework.
    QString out = Run("aapt2", {"compile", "--dir", p + "/res", "-o", dir.filePath("res.zip")}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    out = Run("aapt2",
              {"link", "-I", frameworkRes_, "--manifest", p + "/AndroidManifest.xml", "-o", dir.filePath("aapt2.apk"),
               dir.filePath("res.zip")},
              &code);
    QVERIFY2(code == 0, qPrintable(out));
    out = Run("aapt2", {"dump", "resources", dir.filePath("aapt2.apk")}, &code);
    QVERIFY2(out.contains(quotedName) && out.contains(quotedUrl), qPrintable(out));

    out = Run("aapt",
              {"package", "-f", "-M", p + "/AndroidManifest.xml", "-S", p + "/res", "-I", frameworkRes_, "-F",
               dir.filePath("aapt.apk")},
              &code);
    QVERIFY2(code == 0, qPrintable(out));
    // Without --values aapt lists the names of the resources but not their texts, and the search
    // below would find nothing.
    out = Run("aapt", {"dump", "--values", "resources", dir.filePath("aapt.apk")}, &code);
    QVERIFY2(out.contains(quotedName) && out.contains(quotedUrl), qPrintable(out));
  }

  void projectCompiles_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("apiLevel");
    QTest::addColumn<bool>("options");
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
    BuildRequest in;
    in.project.kind = WizardKind(kind);
    in.icons.launcher = lwg::LauncherIcons();
    in.tools.webView = dir.filePath("awv");
    in.project.project = "LameX";
    in.project.packageId = "com.lame.app";
    in.project.appName = "Tom & Jerry's \"<Game>\"";
    in.project.target = QStringLiteral("android-%1").arg(apiLevel);
    in.project.versionCode = 7;
    in.project.versionName = "2.1";
    in.project.fullScreen = options;
    in.project.hideMenu = options;
    // The cache switch runs against the other two, so the two rows of each wizard cover both
    // states of all three options.
    in.project.noCache = !options;
    in.project.appUrl = "http://example.com/?a=1&b='2'";
    QDir().mkpath(in.tools.webView);
    // The jars hold only two bytes each. javac gets nothing but source files further down, so it
    // does not read them; they only have to be there for the generator's sake.
    for (const char* jar : {"awv_interface.jar", "awv_android_factory.jar"})
      qb::WriteFileAtomic(in.tools.webView + "/" + jar, "PK");
    QDir().mkpath(p + "/src/com/lame/app");
    QDir().mkpath(p + "/res/layout");
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));

    // Resources and manifest through the resource compiler; R.java comes out.
    const QString gen = dir.filePath("gen");
    const QString apk = dir.filePath("res.ap_");
    QDir().mkpath(gen);
    int code = 0;
    QString out = Run("aapt",
                      {"package", "-f", "-m", "-J", gen, "-M", p + "/AndroidManifest.xml", "-S", p + "/res", "-I",
                       frameworkRes_, "-F", apk},
                      &code);
    QVERIFY2(code == 0, qPrintable(out));
    out = Run("aapt", {"dump", "--values", "resources", apk}, &code);
    // Both spellings of the quotes are accepted, with a backslash before each and without one, so
    // the check rests on the text and not on how aapt prints it.
    QVERIFY2(out.contains("\"Tom & Jerry's \\\"<Game>\\\"\"") || out.contains("Tom & Jerry's \"<Game>\""),
             qPrintable(out));
    QVERIFY2(out.contains("http://example.com/?a=1&b='2'"), qPrintable(out));
    out = Run("aapt", {"dump", "badging", apk}, &code);
    QVERIFY2(out.contains("package: name='com.lame.app' versionCode='7' versionName='2.1'"), qPrintable(out));

    // The activity with R.java against the stand-in Android classes.
    QStringList sources =
        JavaFiles(p + "/src") + JavaFiles(gen) + JavaFiles(QStringLiteral(QB_TEST_DATA_DIR "/android-stubs"));
    out = Run("javac", QStringList{"-nowarn", "-encoding", "UTF-8", "-d", dir.filePath("classes")} + sources, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY(QFileInfo::exists(dir.filePath("classes/com/lame/app/LameX.class")));
  }
};

// The generator and the tools need no window, so the application is made without a GUI.
QTEST_GUILESS_MAIN(TestLoomwrightCoreTools)
#include "test_loomwright_core_tools.moc"
