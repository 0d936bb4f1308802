// How the options menu opens on a phone without a menu key: the rule
// (target, fullscreen, menu hidden -> theme and corner button), the
// activity's lines for each case, and each case's project built with the
// real aapt (the theme read back from the compiled manifest) and javac
// against the platform jar of its target (the test SDK's stand-ins lack
// what a level did not have yet).
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app_behaviour.h"
#include "lwg_fixtures.h"
#include "options_menu.h"
#include "pak_archive.h"
#include "template_edits.h"
#include "project_generator.h"
#include "require_tool.h"
#include "test_sdk.h"
#include "tool_run.h"

using namespace lw;

namespace {

Project Fields(int level, bool fullScreen, bool hideMenu, WizardKind kind = WizardKind::Android) {
  Project f = lwg::LameProject(level, kind);
  f.fullScreen = fullScreen;
  f.hideMenu = hideMenu;
  f.localContent = true;
  f.appUrl = "index.html";
  return f;
}

const int kAndroid = int(WizardKind::Android), kKindle = int(WizardKind::Kindle);

}  // namespace

class TestLoomwrightCoreOptionsMenu : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString sdk_;
  QString awv_;
  QMap<uint, QString> styles_;  // framework style id -> name

  // The activity source as the generator edits it, before and after the
  // menu's edit.
  QStringList ActivityLines(const Project& f, QStringList* before = nullptr) {
    const WizardKind kind = f.kind;
    TPakArchive pak;
    QString error;
    if (!pak.OpenArchive(lwg::ShippedArchive(kind), QIODevice::ReadOnly, &error)) qFatal("%s", qPrintable(error));
    const auto bytes = pak.ReadEntry(ActivityTemplateEntry(kind));
    if (!bytes) qFatal("no activity template");
    QStringList lines = SplitLines(*bytes);
    if (!EditActivityLines(f, &lines, "LameX.java", &error) || !AddAppBehaviour(f, &lines, "LameX.java", &error))
      qFatal("%s", qPrintable(error));
    if (before) *before = lines;
    if (!AddMenuOpening(f, &lines, "LameX.java", &error)) qFatal("%s", qPrintable(error));
    return lines;
  }

 private slots:
  // The rule: target x fullscreen x menu hidden.
  void menuOpening_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("hideMenu");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("opening");
    const int none = int(MenuOpening::None), key = int(MenuOpening::MenuKey), bar = int(MenuOpening::ActionBar),
              button = int(MenuOpening::CornerButton);
    const QString plain = "Theme.NoTitleBar", full = "Theme.NoTitleBar.Fullscreen";
    QTest::newRow("8") << 8 << false << false << plain << key;
    QTest::newRow("10") << 10 << false << false << plain << key;
    QTest::newRow("10, fullscreen") << 10 << true << false << full << key;
    QTest::newRow("11") << 11 << false << false << "Theme.Holo" << bar;
    QTest::newRow("13") << 13 << false << false << "Theme.Holo" << bar;
    QTest::newRow("14") << 14 << false << false << "Theme.DeviceDefault" << bar;
    QTest::newRow("20") << 20 << false << false << "Theme.DeviceDefault" << bar;
    QTest::newRow("21") << 21 << false << false << "Theme.Material" << bar;
    QTest::newRow("36") << 36 << false << false << "Theme.Material" << bar;
    QTest::newRow("11, fullscreen") << 11 << true << false << full << button;
    QTest::newRow("36, fullscreen") << 36 << true << false << full << button;
    QTest::newRow("36, menu hidden") << 36 << false << true << plain << none;
    QTest::newRow("36, fullscreen, menu hidden") << 36 << true << true << full << none;
    QTest::newRow("14, menu hidden") << 14 << false << true << plain << none;
    QTest::newRow("10, menu hidden") << 10 << false << true << plain << none;
  }
  void menuOpening() {
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    QFETCH(bool, hideMenu);
    QFETCH(QString, theme);
    QFETCH(int, opening);
    const Project f = Fields(level, fullScreen, hideMenu);
    QCOMPARE(int(MenuOpeningFor(f)), opening);
    QCOMPARE(ApplicationTheme(f), theme);
    QCOMPARE(AddsMenuButton(f), opening == int(MenuOpening::CornerButton));
    // Manifest line 12 names that theme and nothing else changes there.
    QCOMPARE(ApplicationThemeLine(f), QString("\tandroid:theme=\"@android:style/%1\"> ").arg(theme));
  }

  // The activity's lines per case: the window keeps its title for the
  // action bar; the corner button for fullscreen with the menu on, its
  // menu key test behind SDK_INT where the app runs on older devices;
  // nothing at all where the menu key or nothing opens the menu.
  void activityLines_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("hideMenu");
    QTest::newRow("android 10") << kAndroid << 10 << false << false;
    QTest::newRow("android 10, fullscreen") << kAndroid << 10 << true << false;
    QTest::newRow("android 11") << kAndroid << 11 << false << false;
    QTest::newRow("android 11, fullscreen") << kAndroid << 11 << true << false;
    QTest::newRow("android 14, fullscreen") << kAndroid << 14 << true << false;
    QTest::newRow("android 30, fullscreen") << kAndroid << 30 << true << false;
    QTest::newRow("android 36") << kAndroid << 36 << false << false;
    QTest::newRow("android 36, fullscreen") << kAndroid << 36 << true << false;
    QTest::newRow("android 36, menu hidden") << kAndroid << 36 << false << true;
    QTest::newRow("android 36, fullscreen, menu hidden") << kAndroid << 36 << true << true;
    QTest::newRow("kindle 17") << kKindle << 17 << false << false;
    QTest::newRow("kindle 36, fullscreen") << kKindle << 36 << true << false;
    QTest::newRow("kindle 36, fullscreen, menu hidden") << kKindle << 36 << true << true;
  }
  void activityLines() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    QFETCH(bool, hideMenu);
    const WizardKind k = WizardKind(kind);
    const Project f = Fields(level, fullScreen, hideMenu, k);
    QStringList before;
    const QStringList lines = ActivityLines(f, &before);
    const QString all = lines.join('\n');
    const MenuOpening opening = MenuOpeningFor(f);
    if (opening == MenuOpening::None || opening == MenuOpening::MenuKey) {
      QCOMPARE(lines, before);
      return;
    }
    // Nothing else changes: with the action bar one line (the title's)
    // becomes a comment in place, so the numbered lines stay where they
    // are; the button adds its call and its classes and nothing more.
    QCOMPARE(all.contains("requestWindowFeature(Window.FEATURE_NO_TITLE);"), opening != MenuOpening::ActionBar);
    QCOMPARE(all.contains("MenuButton.add(this);"), opening == MenuOpening::CornerButton);
    if (opening == MenuOpening::ActionBar) {
      QCOMPARE(lines.size(), before.size());
      QList<qsizetype> changed;
      for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] != before[i]) changed << i;
      QCOMPARE(changed.size(), 1);
      QCOMPARE(before[changed[0]].trimmed(), QString("requestWindowFeature(Window.FEATURE_NO_TITLE);"));
      QVERIFY(lines[changed[0]].trimmed().startsWith("//"));
      return;
    }
    const qsizetype call = lines.indexOf(QString(8, ' ') + "MenuButton.add(this);");
    QVERIFY(call > 0);
    QCOMPARE(lines[call - 1].trimmed(), QString("setContentView(R.layout.main);"));
    QStringList without = lines;
    without.removeAt(call);
    const qsizetype classes = without.indexOf("    private static final class MenuButton {") - 3;
    QCOMPARE(without.mid(0, classes), before.mid(0, before.size() - 1));
    QCOMPARE(without.last(), QString("}"));
    QVERIFY(all.contains("activity.openOptionsMenu();"));
    QVERIFY(all.contains("android.R.drawable.ic_menu_more"));
    QCOMPARE(all.contains("hasPermanentMenuKey()"), level >= 14);
    // Guarded where the app's lowest device (8 for Android, 17 for Kindle)
    // is older than 14.
    QCOMPARE(all.contains("if (android.os.Build.VERSION.SDK_INT >= 14\n"), level >= 14 && k != WizardKind::Kindle);
    QCOMPARE(all.contains("setOnApplyWindowInsetsListener(new MenuButtonInsets());"), level >= 30);
  }

  // A source without the button's anchors is refused with its name; one
  // that never turns the title off keeps its action bar as it is.
  void templateWithoutAnchors() {
    const QStringList source{"public class A extends Activity{", "}"};
    QStringList lines = source;
    QString error;
    QVERIFY(!AddMenuOpening(Fields(36, true, false), &lines, "A.java", &error));
    QVERIFY2(error.contains("\"A.java\"") && error.contains("setContentView"), qPrintable(error));
    lines = source;
    QVERIFY(AddMenuOpening(Fields(36, false, false), &lines, "A.java", &error));
    QCOMPARE(lines, source);
    QVERIFY(AddMenuOpening(Fields(10, true, false), &lines, "A.java", &error));
    QCOMPARE(lines, source);
  }

  void initTestCase() {
    LWG_REQUIRE_PROJECT_TOOLS();
    QCOMPARE(lwg::MakeLevelSdk(root_.path(), {10, 11, 13, 14, 17, 21, 29, 30, 36}, &sdk_, &awv_), QString());
    // The framework's style names by id, to read the compiled theme back.
    const qbtest::ToolRun r = qbtest::RunTool(sdk_ + "/build-tools/34.0.0/aapt",
                                              {"dump", "resources", sdk_ + "/platforms/android-36/android.jar"});
    QCOMPARE(r.exitCode, 0);
    static const QRegularExpression spec(QStringLiteral("spec resource 0x([0-9a-f]+) android:style/([\\w.]+):"));
    for (auto it = spec.globalMatch(r.output); it.hasNext();) {
      const auto m = it.next();
      styles_.insert(m.captured(1).toUInt(nullptr, 16), m.captured(2));
    }
    QVERIFY(styles_.values().contains("Theme.Material"));
  }

  // Each case as a project: its manifest compiled by aapt names the theme,
  // and its activity compiles against the platform of its target.
  void projectBuildsForItsTarget_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("hideMenu");
    for (int level : {10, 11, 14, 21, 30, 36}) {
      QTest::addRow("android %d", level) << kAndroid << level << false << false;
      QTest::addRow("android %d, fullscreen", level) << kAndroid << level << true << false;
    }
    QTest::addRow("android 36, menu hidden") << kAndroid << 36 << false << true;
    QTest::addRow("android 36, fullscreen, menu hidden") << kAndroid << 36 << true << true;
    QTest::addRow("kindle 17") << kKindle << 17 << false << false;
    QTest::addRow("kindle 17, fullscreen") << kKindle << 17 << true << false;
    QTest::addRow("kindle 36, fullscreen") << kKindle << 36 << true << false;
  }
  void projectBuildsForItsTarget() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    QFETCH(bool, hideMenu);
    const WizardKind k = WizardKind(kind);
    QString error;
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    const Project fields = Fields(level, fullScreen, hideMenu, k);
    QVERIFY2(lwg::GenerateShipped(fields, p, awv_, &error), qPrintable(error));

    const QString jar = sdk_ + QString("/platforms/android-%1/android.jar").arg(level);
    const QString aapt = sdk_ + "/build-tools/34.0.0/aapt";
    error = lwg::WriteRJava(aapt, p, jar, p + "/res.apk");
    QVERIFY2(error.isEmpty(), qPrintable(error));
    qbtest::ToolRun r = qbtest::RunTool(aapt, {"dump", "xmltree", p + "/res.apk", "AndroidManifest.xml"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    static const QRegularExpression themeAttr(QStringLiteral("android:theme\\(0x01010000\\)=@0x([0-9a-f]+)"));
    const auto m = themeAttr.match(r.output);
    QVERIFY2(m.hasMatch(), qPrintable(r.output));
    QCOMPARE(styles_.value(m.captured(1).toUInt(nullptr, 16)), ApplicationTheme(fields));

    const QStringList sources = lwg::JavaFilesUnder(p + "/src") + lwg::JavaFilesUnder(p + "/gen");
    QString classPath = jar;
    if (k == WizardKind::Kindle) classPath += ":" + p + "/libs/awv_interface.jar";
    r = lwg::CompileJava(sources, classPath, p + "/classes");
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QCOMPARE(QFileInfo::exists(p + "/classes/com/lame/app/LameX$MenuButton.class"), AddsMenuButton(fields));
    if (!AddsMenuButton(fields) || level < 14 || k == WizardKind::Kindle) return;
    // The menu key test needs API 14: against the platform of 13 the same
    // source does not compile, so the stand-ins of each level are faithful.
    r = lwg::CompileJava(sources, QString(classPath).replace(QString("android-%1").arg(level), "android-13"),
                         p + "/classes-13");
    QVERIFY2(r.exitCode != 0 && r.output.contains("hasPermanentMenuKey"), qPrintable(r.output));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreOptionsMenu)
#include "test_loomwright_core_options_menu.moc"
