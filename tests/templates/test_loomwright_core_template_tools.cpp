// The templates of the built archives, filled in the way a generated project
// is, must pass the real tools: aapt compiles the manifest and resources
// against the platform's framework resources, and javac compiles each
// activity against the stubs in tests/data/android-stubs.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app_runtime.h"
#include "pak_archive.h"
#include "require_tool.h"
#include "template_lines.h"
#include "tool_run.h"

namespace {

using Run = qbtest::ToolRun;
using qbtest::RunTool;

// Replaces line n (from 1) and keeps the number of lines.
void ReplaceLine(QStringList& lines, int n, const QString& text) {
  QVERIFY2(n <= lines.size(), qPrintable(QString::number(n)));
  lines[n - 1] = text;
}

bool WriteText(const QString& path, const QStringList& lines) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  for (const QString& line : lines) f.write(line.toUtf8() + "\r\n");
  return true;
}

}  // namespace

class TestLoomwrightCoreTemplateTools : public QObject {
  Q_OBJECT

  QString aapt_;
  QString javac_;
  QString framework_;

 private slots:
  void initTestCase() {
    aapt_ = QStandardPaths::findExecutable(QStringLiteral("aapt"));
    javac_ = QStandardPaths::findExecutable(QStringLiteral("javac"));
    framework_ = qbtest::FrameworkResources();
    QB_REQUIRE(!aapt_.isEmpty(), "aapt");
    QB_REQUIRE(!javac_.isEmpty(), "javac");
    QB_REQUIRE(!framework_.isEmpty(), "the Android framework resources (android-framework-res)");
  }

  void filledTemplatesBuild_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<int>("classLine");
    QTest::addColumn<int>("finishLine");
    QTest::addColumn<int>("menuLine");
    QTest::addColumn<int>("cacheLine");
    QTest::addColumn<int>("pluginLine");  // 0: none
    QTest::addColumn<bool>("apiOver18");
    QTest::addColumn<bool>("hideMenu");
    QTest::addColumn<bool>("clearCache");
    QTest::addColumn<bool>("fullscreen");
    const QString android = QStringLiteral("/noads/MySuperActivity.java");
    const QString kindle = QStringLiteral("/noads/AmazonNoAds.java");
    QTest::newRow("Android, defaults") << "Android" << android << 20 << 150 << 63 << 167 << 38 << false << false << true
                                       << false;
    QTest::newRow("Android, API 18, no menu, keep cache, fullscreen")
        << "Android" << android << 20 << 150 << 63 << 167 << 38 << true << true << false << true;
    QTest::newRow("Kindle, defaults") << "Kindle" << kindle << 21 << 167 << 80 << 190 << 0 << true << false << true
                                      << false;
    QTest::newRow("Kindle, no menu, keep cache, fullscreen")
        << "Kindle" << kindle << 21 << 167 << 80 << 190 << 0 << true << true << false << true;
  }
  void filledTemplatesBuild() {
    QFETCH(QString, kind);
    QFETCH(QString, activity);
    QFETCH(int, classLine);
    QFETCH(int, finishLine);
    QFETCH(int, menuLine);
    QFETCH(int, cacheLine);
    QFETCH(int, pluginLine);
    QFETCH(bool, apiOver18);
    QFETCH(bool, hideMenu);
    QFETCH(bool, clearCache);
    QFETCH(bool, fullscreen);

    const QString package = QStringLiteral("com.example.app");
    const QString project = QStringLiteral("MyWebApp");
    QTemporaryDir dir;
    const QDir p(dir.path());

    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(QStringLiteral(QB_PROGRAM_DIR "/Res/%1.core").arg(kind), QIODevice::ReadOnly, &error),
             qPrintable(error));
    auto lines = [&](const QString& entry) {
      const auto bytes = pak.ReadEntry(entry);
      return bytes ? TemplateLines(*bytes) : QStringList();
    };

    // Manifest, as the generator edits it.
    QStringList manifest = lines(QStringLiteral("/noads/AndroidManifest.xml"));
    ReplaceLine(manifest, 3, QStringLiteral("      package=\"%1\"").arg(package));
    ReplaceLine(manifest, 12,
                fullscreen ? QStringLiteral("\tandroid:theme=\"@android:style/Theme.NoTitleBar.Fullscreen\"> ")
                           : QStringLiteral("\tandroid:theme=\"@android:style/Theme.NoTitleBar\"> "));
    ReplaceLine(manifest, 13, QStringLiteral("         <activity android:name=\"%1\"").arg(project));
    ReplaceLine(manifest, 4, QStringLiteral("      android:versionCode=\"3\""));
    ReplaceLine(manifest, 5, QStringLiteral("      android:versionName=\"1.2\">"));
    QVERIFY(WriteText(p.filePath(QStringLiteral("AndroidManifest.xml")), manifest));

    // Resources.
    QVERIFY(p.mkpath(QStringLiteral("res/layout")));
    QVERIFY(pak.ExtractEntry(QStringLiteral("/noads/main.xml"), p.filePath(QStringLiteral("res/layout/main.xml"))));
    QVERIFY(
        pak.ExtractEntry(QStringLiteral("/res/layout/menu.xml"), p.filePath(QStringLiteral("res/layout/menu.xml"))));
    QStringList strings = lines(QStringLiteral("/res/values/strings.xml"));
    ReplaceLine(strings, 3, QStringLiteral("    <string name=\"app_name\">My Web App</string> "));
    ReplaceLine(strings, 4, QStringLiteral("    <string name=\"my_url\">file:///android_asset/index.html</string>"));
    QVERIFY(WriteText(p.filePath(QStringLiteral("res/values/strings.xml")), strings));
    for (const Density& d : kNavigationDensities) {
      const QString folder = QStringLiteral("res/drawable-%1/").arg(QLatin1String(d.name));
      QVERIFY(p.mkpath(folder));
      for (const char* icon : kNavigationNames) {
        const QString name = folder + QLatin1String(icon) + QStringLiteral(".png");
        QVERIFY(pak.ExtractEntry(QLatin1Char('/') + name, p.filePath(name), &error));
        QVERIFY2(QFile::exists(p.filePath(name)), qPrintable(name));
      }
    }
    const struct {
      const char* density;
      int size;
    } launchers[] = {{"xxhdpi", 144}, {"xhdpi", 96}, {"hdpi", 72}, {"mdpi", 48}, {"ldpi", 36}};
    for (const auto& l : launchers) {
      QImage icon(l.size, l.size, QImage::Format_ARGB32);
      icon.fill(QColor(0x33, 0x99, 0xFF));
      const QString folder = QStringLiteral("res/drawable-%1").arg(QLatin1String(l.density));
      QVERIFY(p.mkpath(folder));
      QVERIFY(icon.save(p.filePath(folder + QStringLiteral("/ic_launcher.png")), "PNG"));
    }

    // Activity source.
    QStringList source = lines(activity);
    const int templateLines = source.size();
    ReplaceLine(source, 1, QStringLiteral("package %1;").arg(package));
    ReplaceLine(source, classLine, QStringLiteral("public class %1 extends Activity{").arg(project));
    ReplaceLine(source, finishLine, QString(16, QLatin1Char(' ')) + project + QStringLiteral(".this.finish(); "));
    if (pluginLine && apiOver18) ReplaceLine(source, pluginLine, QStringLiteral("//No plugins support for API 18+"));
    if (hideMenu) ReplaceLine(source, menuLine, QStringLiteral("//No menu"));
    ReplaceLine(source, cacheLine,
                clearCache ? QStringLiteral("    webView.clearCache(true);")
                           : QStringLiteral("    webView.clearCache(false);"));
    QCOMPARE(source.size(), templateLines);
    const QString javaFile = p.filePath(QStringLiteral("src/com/example/app/%1.java").arg(project));
    QVERIFY(WriteText(javaFile, source));
    // The activity routes its links through the app's own LinkRouter, which
    // the generator writes beside it.
    const QString routerFile = p.filePath(QStringLiteral("src/com/example/app/LinkRouter.java"));
    QVERIFY(WriteText(routerFile, lw::LinkRouterSourceLines(QStringLiteral("com.example.app"))));

    // aapt: manifest and resources, and the R class.
    QVERIFY(p.mkpath(QStringLiteral("gen")));
    const Run packaged = RunTool(aapt_, {QStringLiteral("package"), QStringLiteral("-f"), QStringLiteral("-M"),
                                         p.filePath(QStringLiteral("AndroidManifest.xml")), QStringLiteral("-S"),
                                         p.filePath(QStringLiteral("res")), QStringLiteral("-I"), framework_,
                                         QStringLiteral("-F"), p.filePath(QStringLiteral("resources.ap_")),
                                         QStringLiteral("-J"), p.filePath(QStringLiteral("gen"))});
    QVERIFY2(packaged.exitCode == 0, qPrintable(packaged.output));
    const QString rJava = p.filePath(QStringLiteral("gen/R.java"));
    QVERIFY2(QFile::exists(rJava), qPrintable(packaged.output));

    // javac: the activity against the stubs and the generated R class.
    QVERIFY(p.mkpath(QStringLiteral("classes")));
    const Run compiled =
        RunTool(javac_, {QStringLiteral("-nowarn"), QStringLiteral("-encoding"), QStringLiteral("UTF-8"),
                         QStringLiteral("-d"), p.filePath(QStringLiteral("classes")), QStringLiteral("-sourcepath"),
                         QStringLiteral(QB_TEST_DATA_DIR "/android-stubs"), rJava, javaFile, routerFile});
    QVERIFY2(compiled.exitCode == 0, qPrintable(compiled.output));
    QVERIFY(QFile::exists(p.filePath(QStringLiteral("classes/com/example/app/%1.class").arg(project))));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreTemplateTools)
#include "test_loomwright_core_template_tools.moc"
