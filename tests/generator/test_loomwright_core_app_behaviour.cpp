// What the generated app does on a phone, by target: the rules as a table;
// the generated sources compiled with javac against the platform jar of
// each target (the test SDK's stand-ins lack the classes and members a
// level did not have yet); the manifest of each target compiled by aapt
// against the stand-in framework resources of that level (which refuse
// what the level lacks) and read back with "aapt dump xmltree"; and the
// project file's choices.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "app_behaviour.h"
#include "app_runtime.h"
#include "edge_to_edge.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_file.h"
#include "project.h"
#include "require_tool.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"

using namespace lw;

namespace {

Project Fields(int level, ContentOrigin origin, WizardKind kind = WizardKind::Android) {
  Project f = lwg::LameProject(level, kind);
  f.contentOrigin = origin;
  f.localContent = true;
  f.appUrl = "game/index.html";
  return f;
}

// The configChanges flag values of the platform (ActivityInfo.CONFIG_*).
int ConfigFlag(const QString& name) {
  // The values are single bits, so callers can OR them together. The six from keyboard to uiMode
  // make 0x3f0 and the two screen sizes add 0xc00, giving 0xff0 for the full set. A name missing
  // here counts as 0 and drops out of the sum without a message.
  static const QHash<QString, int> flags{{"keyboard", 0x10},    {"keyboardHidden", 0x20},     {"navigation", 0x40},
                                         {"orientation", 0x80}, {"screenLayout", 0x100},      {"uiMode", 0x200},
                                         {"screenSize", 0x400}, {"smallestScreenSize", 0x800}};
  return flags.value(name);
}

// The value aapt shows for an attribute of the element that starts with
// `element` in an xmltree dump; empty when the element lacks it.
QString DumpedAttribute(const QString& tree, const QString& element, const QString& attribute) {
  // The blank after the name keeps "activity" from matching a longer element name such as
  // "activity-alias". Only the first such element of the dump is read.
  const qsizetype start = tree.indexOf("E: " + element + " ");
  if (start < 0) return {};
  // The block ends where the next element starts, so an attribute of a child or a later element is
  // not taken for this one's. For the last element there is no next, and the length -1 takes the
  // rest of the text.
  const qsizetype next = tree.indexOf(QRegularExpression("\\n\\s*E: "), start + 1);
  const QString block = tree.mid(start, next < 0 ? -1 : next - start);
  // The resource ID in brackets must follow the name directly, so a longer attribute name with the
  // same start does not match. From "A: android:configChanges(0x0101001f)=(type 0x11)0xff0" the
  // capture is "(type 0x11)0xff0", the form Dumped makes.
  const QRegularExpression line("A: android:" + attribute + "\\(0x[0-9a-f]+\\)=([^\\n]*)");
  const QRegularExpressionMatch m = line.match(block);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// An integer attribute as aapt dumps it: its value type, then the value.
QString Dumped(int type, int value) { return QStringLiteral("(type 0x%1)0x%2").arg(type, 0, 16).arg(value, 0, 16); }

}  // namespace

// The test SDK and the WebView library are made once in initTestCase and shared by the tests; each
// project goes into a temporary folder of its own test. generate must come before compile for a
// folder, since compile reads the sources, the manifest and the resources written there.
class TestLoomwrightCoreAppBehaviour : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  // The SDK's folder, filled by initTestCase; compile takes both aapt and the platform jars from
  // it.
  QString sdk_;
  // Where the Amazon WebView jars are; generate hands it over for both kinds of project.
  QString awv_;

  // Generates the project of `kind` with the program's own template archive.
  bool generate(const Project& fields, const QString& p, QString* error) {
    // No platform of the SDK is read here, so a project can be generated for a level that has no
    // folder in the test SDK, such as 8 or 12 in manifestPerTarget.
    return lwg::GenerateShipped(fields, p, awv_, error);
  }

  // javac of every source of the project and its R.java against the
  // platform jar of `level`; the tool's output, empty when it compiled.
  QString compile(WizardKind kind, const QString& p, int level) {
    // The level of the platform is given apart from the project's own target, which lets
    // newerSourcesDoNotCompileForOlderPlatforms build one project against two platforms.
    const QString jar = sdk_ + QString("/platforms/android-%1/android.jar").arg(level);
    // R.java has to exist before javac runs, since the activity refers to it. A failure of aapt
    // comes back as "aapt: ..." without the "exit code" ending that marks a failure of javac.
    const QString aapt = lwg::WriteRJava(sdk_ + "/build-tools/34.0.0/aapt", p, jar);
    if (!aapt.isEmpty()) return aapt;
    QString classPath = jar;
    // The Kindle sources also need the classes of the interface jar, which is taken from the
    // project's own libs folder, so the test also fails if the generator did not put it there. The
    // colon is the class path separator outside Windows.
    if (kind == WizardKind::Kindle) classPath += ":" + p + "/libs/awv_interface.jar";
    // A second compile of the same folder would otherwise find the class files of the first, and a
    // check for LameX.class could pass on an old result.
    QDir(p + "/classes").removeRecursively();
    const qbtest::ToolRun r =
        lwg::CompileJava(lwg::JavaFilesUnder(p + "/src") + lwg::JavaFilesUnder(p + "/gen"), classPath, p + "/classes");
    // The text javac prints on success is dropped, so an empty result means compiled. On failure
    // the exit code is added, which keeps the result from being empty even when javac printed
    // nothing.
    return r.exitCode == 0 ? QString() : r.output + "\n(exit code " + QString::number(r.exitCode) + ")";
  }

 private slots:
  // Qt Test runs this once before the other tests. A level that is passed to compile must be in
  // this list, or its android.jar is not there.
  void initTestCase() {
    LWG_REQUIRE_PROJECT_TOOLS();
    QCOMPARE(lwg::MakeLevelSdk(root_.path(), {17, 21, 28, 33, 35, 36}, &sdk_, &awv_), QString());
  }

  // The rules by target and choice.
  void rulesByTarget_data() {
    // The values of a row are streamed in the order of these columns, and rulesByTarget fetches
    // them by name, so the names here and there must agree.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("https");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("served");
    QTest::addColumn<bool>("backCallback");
    QTest::addColumn<bool>("fileChooser");
    QTest::addColumn<bool>("hidesBars");
    QTest::addColumn<bool>("resizes");
    QTest::addColumn<QString>("changes");
    const int a = int(WizardKind::Android), k = int(WizardKind::Kindle);
    // The order of the names counts as well: the test joins the list with "|" and compares the
    // text. The longer list adds screenSize and smallestScreenSize, which start at level 13; the
    // rows 12 and 13 stand on either side of that step.
    const QString old = "keyboard|keyboardHidden|orientation|screenLayout|uiMode|navigation";
    const QString all =
        "keyboard|keyboardHidden|orientation|screenSize|smallestScreenSize|screenLayout|uiMode|navigation";
    // Rows come in pairs around each level where a rule changes. Serving starts at 21 but needs
    // the https origin and the Android kind, so "21 file" and "kindle 21 https" expect false. The
    // back callback starts at 33 for both kinds, while the file chooser is expected for Android
    // alone.
    QTest::newRow("8 https") << a << 8 << true << false << false << false << false << false << false << old;
    QTest::newRow("12") << a << 12 << true << false << false << false << false << false << false << old;
    QTest::newRow("13") << a << 13 << true << false << false << false << false << false << false << all;
    QTest::newRow("20 https") << a << 20 << true << false << false << false << false << false << false << all;
    QTest::newRow("21 https") << a << 21 << true << false << true << false << true << false << false << all;
    QTest::newRow("21 file") << a << 21 << false << false << false << false << true << false << false << all;
    QTest::newRow("32") << a << 32 << true << false << true << false << true << false << false << all;
    QTest::newRow("33") << a << 33 << true << false << true << true << true << false << false << all;
    QTest::newRow("34 fullscreen") << a << 34 << true << true << true << true << true << false << false << all;
    // From 35 on the two rules for the window exclude each other: a normal app makes room for the
    // keyboard, a fullscreen one hides the bars instead. The row "34 fullscreen" shows that
    // fullscreen alone does not bring the hiding below 35.
    QTest::newRow("35") << a << 35 << true << false << true << true << true << false << true << all;
    QTest::newRow("35 fullscreen") << a << 35 << true << true << true << true << true << true << false << all;
    QTest::newRow("36 file") << a << 36 << false << false << false << true << true << false << true << all;
    QTest::newRow("kindle 21 https") << k << 21 << true << false << false << false << false << false << false << all;
    QTest::newRow("kindle 33") << k << 33 << true << false << false << true << false << false << false << all;
    QTest::newRow("kindle 36 fullscreen") << k << 36 << true << true << false << true << false << true << false << all;
  }
  void rulesByTarget() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, https);
    QFETCH(bool, fullScreen);
    QFETCH(bool, served);
    QFETCH(bool, backCallback);
    QFETCH(bool, fileChooser);
    QFETCH(bool, hidesBars);
    QFETCH(bool, resizes);
    QFETCH(QString, changes);
    const WizardKind k = WizardKind(kind);
    Project f = Fields(level, https ? ContentOrigin::Https : ContentOrigin::File, k);
    f.fullScreen = fullScreen;
    QCOMPARE(ServesLocalContent(f), served);
    // Served content starts at the asset host with "/assets/" in front of the path. In the other
    // cases the first address has to be the plain content address, unchanged.
    QCOMPARE(FirstAddress(f),
             served ? QString("https://appassets.androidplatform.net/assets/game/index.html") : ContentAddress(f));
    QCOMPARE(RegistersBackCallback(f), backCallback);
    QCOMPARE(HasFileChooser(f), fileChooser);
    QCOMPARE(HidesSystemBars(f), hidesBars);
    QCOMPARE(ResizesForKeyboard(f), resizes);
    QCOMPARE(ConfigChangesFor(level).join('|'), changes);
    // Remote content is never served, whatever the origin.
    f.localContent = false;
    // The relative path is replaced together with the flag, because remote content needs a full
    // address. For the rows that were served before, this shows that localContent alone can turn
    // serving off.
    f.appUrl = "https://example.com/";
    QVERIFY(!ServesLocalContent(f));
  }

  // The expected category and autoplay hold for a game; the test checks the same project as no
  // game first.
  void gameRulesByTarget_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("screenOrientation");
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("autoplay");
    const int any = int(AppOrientation::Any), portrait = int(AppOrientation::Portrait),
              landscape = int(AppOrientation::Landscape);
    // A fixed orientation has three names by level: plain at 8, "sensor" from 9 to 17, "user" from
    // 18. So portrait gives sensorPortrait at 17 and userPortrait at 18. Any orientation gives an
    // empty name. Autoplay begins at 17 and the game category at 26.
    QTest::newRow("8 any") << 8 << any << QString() << false << false;
    QTest::newRow("8 portrait") << 8 << portrait << "portrait" << false << false;
    QTest::newRow("9 landscape") << 9 << landscape << "sensorLandscape" << false << false;
    QTest::newRow("16 portrait") << 16 << portrait << "sensorPortrait" << false << false;
    QTest::newRow("17 portrait") << 17 << portrait << "sensorPortrait" << false << true;
    QTest::newRow("18 portrait") << 18 << portrait << "userPortrait" << false << true;
    QTest::newRow("25 landscape") << 25 << landscape << "userLandscape" << false << true;
    QTest::newRow("26 any") << 26 << any << QString() << true << true;
    QTest::newRow("36 landscape") << 36 << landscape << "userLandscape" << true << true;
  }
  void gameRulesByTarget() {
    QFETCH(int, level);
    QFETCH(int, orientation);
    QFETCH(QString, screenOrientation);
    QFETCH(bool, category);
    QFETCH(bool, autoplay);
    Project f = Fields(level, ContentOrigin::File);
    f.orientation = AppOrientation(orientation);
    QCOMPARE(ScreenOrientationFor(f.orientation, level), screenOrientation);
    // This must stay before game is set below. It relies on a new Project being no game, since
    // Fields does not touch that choice.
    QVERIFY(!HasGameCategory(f) && !PlaysWithoutGesture(f));  // not a game
    f.game = true;
    QCOMPARE(HasGameCategory(f), category);
    QCOMPARE(PlaysWithoutGesture(f), autoplay);
    // Autoplay is held back for Kindle at every level of the table. The game category is not:
    // manifestPerTarget expects it in the Kindle manifests for 26 and 36.
    Project kindle = f;
    kindle.kind = WizardKind::Kindle;
    QVERIFY(!PlaysWithoutGesture(kindle));
  }

  // The names of the project file and the command line.
  void choiceNames() {
    // Writing gives the lower-case name; reading ignores letter case and blanks around it. A name
    // has to match in full: "http" gives no value rather than https, which lets a reader of the
    // project file report it.
    QCOMPARE(ContentOriginName(ContentOrigin::Https), QString("https"));
    QCOMPARE(ParseContentOrigin(" FILE "), std::optional<ContentOrigin>(ContentOrigin::File));
    QCOMPARE(ParseContentOrigin("http"), std::nullopt);
    QCOMPARE(ExternalLinksName(ExternalLinks::Browser), QString("browser"));
    QCOMPARE(ParseExternalLinks("Inside"), std::optional<ExternalLinks>(ExternalLinks::Inside));
    QCOMPARE(ParseExternalLinks("outside"), std::nullopt);
    QCOMPARE(OrientationName(AppOrientation::Landscape), QString("landscape"));
    QCOMPARE(ParseOrientation("portrait"), std::optional<AppOrientation>(AppOrientation::Portrait));
    QCOMPARE(ParseOrientation("upside-down"), std::nullopt);
  }

  // Each target's sources compile against its own platform, and hold what
  // the rules say and nothing the platform lacks.
  void sourcesCompileForTheirTarget_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("https");
    QTest::addColumn<bool>("options");  // fullscreen, game, portrait, links to the browser
    // Six levels, two origins, with and without the options, make 24 rows; the Kindle loop adds
    // ten. Kindle is run with the https origin only, where the rules still expect nothing to be
    // served.
    for (int level : {17, 21, 28, 33, 35, 36})
      for (bool https : {true, false}) {
        QTest::addRow("android %d %s", level, https ? "https" : "file")
            << int(WizardKind::Android) << level << https << false;
        QTest::addRow("android %d %s, options", level, https ? "https" : "file")
            << int(WizardKind::Android) << level << https << true;
      }
    for (int level : {17, 21, 33, 35, 36}) {
      QTest::addRow("kindle %d", level) << int(WizardKind::Kindle) << level << true << false;
      QTest::addRow("kindle %d, options", level) << int(WizardKind::Kindle) << level << true << true;
    }
  }
  void sourcesCompileForTheirTarget() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, https);
    QFETCH(bool, options);
    const WizardKind k = WizardKind(kind);
    Project f = Fields(level, https ? ContentOrigin::Https : ContentOrigin::File, k);
    // One switch turns on fullscreen and game here, and portrait and browser links below, so the
    // rows with options compile the additions together and show clashes between them.
    f.fullScreen = f.game = options;
    if (options) {
      f.orientation = AppOrientation::Portrait;
      f.externalLinks = ExternalLinks::Browser;
    }
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    QString error;
    QVERIFY2(generate(f, p, &error), qPrintable(error));
    const QString sources = p + "/src/com/lame/app/";
    const QString activity = QString::fromUtf8(lwg::ReadAll(sources + "LameX.java"));
    // The class that serves the assets is written only when it is used, while the link router
    // belongs to each project, wherever its links open.
    QCOMPARE(QFileInfo::exists(sources + kLocalContentFile), ServesLocalContent(f));
    QVERIFY(QFileInfo::exists(sources + kLinkRouterFile));
    // Each of these lines compares presence with the rule, so it fails in both directions: when
    // the code is missing though the rule wants it, and when it is there though the rule forbids
    // it. The second would often show up in javac as a class the platform lacks.
    QCOMPARE(activity.contains("public android.webkit.WebResourceResponse shouldInterceptRequest"),
             ServesLocalContent(f));
    QCOMPARE(activity.contains("settings.setAllowFileAccess(false);"), ServesLocalContent(f));
    QCOMPARE(activity.contains("MIXED_CONTENT_NEVER_ALLOW"), ServesLocalContent(f));
    QCOMPARE(activity.contains("BackCallback.register(this"), RegistersBackCallback(f));
    QCOMPARE(activity.contains("onShowFileChooser"), HasFileChooser(f));
    QCOMPARE(activity.contains("onActivityResult"), HasFileChooser(f));
    // This depends on the kind alone, unlike the file chooser, which also needs level 21; an
    // Android app for 17 is judged by HasChromeClient, not by HasFileChooser.
    QCOMPARE(activity.contains("setWebChromeClient"), HasChromeClient(k));
    QCOMPARE(activity.contains("ImmersiveBars.hide(this);"), HidesSystemBars(f));
    QCOMPARE(activity.contains("FLAG_KEEP_SCREEN_ON"), f.game);
    QCOMPARE(activity.contains("setMediaPlaybackRequiresUserGesture(false)"), PlaysWithoutGesture(f));
    QCOMPARE(activity.contains("new LinkRouter(homeUrl, true)"), f.externalLinks == ExternalLinks::Browser);
    QCOMPARE(activity.contains("intent.setSelector(null);"), OpensIntentLinks(f));
    QCOMPARE(activity.contains("Type.ime()"), ResizesForKeyboard(f));
    // Going back in the page's history is expected at all levels, also where the back callback is
    // registered.
    QVERIFY(activity.contains("goBack();"));
    // The numbered lines stay what the template has there, up to the
    // first line added.
    const QStringList lines = activity.split("\r\n");
    // The split needs CRLF line ends. With plain line feeds the whole file would be one entry, and
    // this comparison would fail before the index below runs past the end of the list.
    QCOMPARE(lines[0], QString("package com.lame.app;"));
    QCOMPARE(lines[(k == WizardKind::Kindle ? 21 : 20) - 1], QString("public class LameX extends Activity{"));
    // The address: the strings keep file://, the activity loads https on 21+.
    QVERIFY(lwg::ReadAll(p + "/res/values/strings.xml").contains(">file:///android_asset/game/index.html<"));
    QCOMPARE(activity.contains("homeUrl = \"https://appassets.androidplatform.net/assets/\" + homeUrl.substring(22);"),
             ServesLocalContent(f));

    const QString out = compile(k, p, level);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    // Besides the exit code, the class file must lie in the folder of its package, which shows
    // that javac really was given the activity.
    QVERIFY(QFileInfo::exists(p + "/classes/com/lame/app/LameX.class"));
  }

  // The stand-ins model the levels: a source of a newer target does not
  // compile against an older platform, naming the class or member that
  // platform lacks. (Without that, a target-28 build that names
  // OnBackInvokedDispatcher would compile here and fail with a real SDK.)
  void newerSourcesDoNotCompileForOlderPlatforms_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("https");
    QTest::addColumn<int>("olderPlatform");
    QTest::addColumn<QString>("lacking");
    // Each row names the class or package javac should miss. The origin picks which one a level 21
    // project needs: https brings the request interception with WebResourceRequest, file leaves
    // that out and so FileChooserParams is looked for.
    QTest::newRow("33 on 28") << 33 << false << 28 << "android.window";
    QTest::newRow("21 https on 17") << 21 << true << 17 << "WebResourceRequest";
    QTest::newRow("21 file on 17") << 21 << false << 17 << "FileChooserParams";
    QTest::newRow("35 on 28") << 35 << false << 28 << "WindowInsetsController";
  }
  void newerSourcesDoNotCompileForOlderPlatforms() {
    QFETCH(int, level);
    QFETCH(bool, https);
    QFETCH(int, olderPlatform);
    QFETCH(QString, lacking);
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    QString error;
    QVERIFY2(generate(Fields(level, https ? ContentOrigin::Https : ContentOrigin::File), p, &error), qPrintable(error));
    // The same files must first compile for their own target. Only then does the failure below
    // come from the older platform and not from a mistake in the sources.
    QCOMPARE(compile(WizardKind::Android, p, level), QString());
    const QString out = compile(WizardKind::Android, p, olderPlatform);
    // "exit code" is added only when javac fails, so a failure of aapt does not pass for the
    // expected one, nor does a compile that succeeds and returns an empty text.
    QVERIFY2(out.contains("exit code") && out.contains(lacking), qPrintable(out));
  }

  // The manifest of each target, compiled by aapt against the stand-in
  // framework of that level and read back: configChanges, appCategory,
  // screenOrientation and windowSoftInputMode only where the target allows.
  void manifestPerTarget_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("game");
    QTest::addColumn<bool>("fullScreen");
    // The levels stand on both sides of the steps: 12 and 13 for the screen sizes, 17 and 18 for
    // the orientation names, 25 and 26 for the category, 33 and 35 for the keyboard. They may go
    // beyond the test SDK's platforms because compile is not called here.
    for (int level : {8, 12, 13, 17, 18, 21, 25, 26, 28, 33, 35, 36}) {
      QTest::addRow("android %d", level) << int(WizardKind::Android) << level << false << false;
      QTest::addRow("android %d game", level) << int(WizardKind::Android) << level << true << false;
      QTest::addRow("android %d game fullscreen", level) << int(WizardKind::Android) << level << true << true;
    }
    for (int level : {17, 26, 36})
      QTest::addRow("kindle %d game", level) << int(WizardKind::Kindle) << level << true << false;
  }
  void manifestPerTarget() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, game);
    QFETCH(bool, fullScreen);
    const WizardKind k = WizardKind(kind);
    Project f = Fields(level, ContentOrigin::Https, k);
    f.game = game;
    f.fullScreen = fullScreen;
    // A game row also asks for landscape, so one column drives both attributes; the other rows
    // expect neither of them in the manifest.
    f.orientation = game ? AppOrientation::Landscape : AppOrientation::Any;
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    QString error;
    QVERIFY2(generate(f, p, &error), qPrintable(error));

    // The platform of the target: its stand-in resources, without what came later.
    const QString framework = dir.filePath("framework-src");
    QVERIFY2(qbtest::CopyForLevel(QStringLiteral(QB_TEST_DATA_DIR "/android-framework"), framework, level, &error),
             qPrintable(error));
    // With -x aapt numbers the resources as a framework, not as an app, so the attributes get IDs
    // of the form 0x0101.... The apk then serves as the platform for the next run through -I.
    qbtest::ToolRun r = qbtest::RunTool("aapt", {"package", "-f", "-x", "-M", framework + "/AndroidManifest.xml", "-S",
                                                 framework + "/res", "-F", dir.filePath("framework.apk")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // The manifest alone: its references to the project's resources made plain.
    QString manifest = QString::fromUtf8(lwg::ReadAll(p + "/AndroidManifest.xml"));
    // aapt is given no resource folder for the project, so a reference to its strings or pictures
    // could not be resolved.
    manifest.replace(QRegularExpression("\"@(drawable|mipmap|string)/[a-z_]+\""), "\"x\"");
    // An icon must be a reference, and aapt refuses plain text for it, so the "x" put there by the
    // line above is swapped for a resource the framework has. The two replacements only work in
    // this order.
    manifest.replace("android:icon=\"x\"", "android:icon=\"@android:style/Theme\"");
    QVERIFY(qb::WriteFileAtomic(dir.filePath("AndroidManifest.xml"), manifest.toUtf8()));
    r = qbtest::RunTool("aapt", {"package", "-f", "-M", dir.filePath("AndroidManifest.xml"), "-I",
                                 dir.filePath("framework.apk"), "-F", dir.filePath("manifest.apk")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output + "\n" + manifest));
    r = qbtest::RunTool("aapt", {"dump", "xmltree", dir.filePath("manifest.apk"), "AndroidManifest.xml"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    const QString tree = r.output;

    // aapt stores the flags as one number and the names are lost, so the expected names are added
    // up the same way.
    int changes = 0;
    for (const QString& name : ConfigChangesFor(level)) changes |= ConfigFlag(name);
    // Type 0x11 is a hexadecimal integer, used for flags, and 0x10 a decimal one, used for a
    // choice of one value. Level 12 gives "(type 0x11)0x3f0", level 13 and later "(type
    // 0x11)0xff0".
    QCOMPARE(DumpedAttribute(tree, "activity", "configChanges"), Dumped(0x11, changes));
    // The comparison above takes its expectation from ConfigChangesFor, so it would agree with a
    // wrong list too. These two lines fix the bits by level on their own, and also catch a name
    // that ConfigFlag does not know.
    QVERIFY((changes & 0xc00) == (level >= 13 ? 0xc00 : 0));  // screenSize, smallestScreenSize
    QCOMPARE(changes & 0x3f0, 0x3f0);
    // The value of "game" is 0, so the attribute reads "(type 0x10)0x0" when present, which
    // differs from the empty text for a missing one.
    QCOMPARE(DumpedAttribute(tree, "application", "appCategory"), game && level >= 26 ? Dumped(0x10, 0) : QString());
    // These are the platform's numbers for the three names. At level 18 a game reads "(type
    // 0x10)0xb", at 12 "(type 0x10)0x6" and at 8 "(type 0x10)0x0".
    const int orientation = level >= 18 ? 11 : level >= 9 ? 6 : 0;  // userLandscape, sensorLandscape, landscape
    QCOMPARE(DumpedAttribute(tree, "activity", "screenOrientation"), game ? Dumped(0x10, orientation) : QString());
    // 0x10 is adjustResize. The condition does not look at the kind, so the Kindle row for 36
    // expects it as well.
    QCOMPARE(DumpedAttribute(tree, "activity", "windowSoftInputMode"),
             level >= 35 && !fullScreen ? Dumped(0x11, 0x10) : QString());
    QCOMPARE(ResizesForKeyboard(f), level >= 35 && !fullScreen);
  }

  // The stand-in framework gives the new attributes the real platform's
  // IDs and values.
  void standInAttributesAreFaithful() {
    QTemporaryDir dir;
    QString error;
    const QString framework = dir.filePath("framework-src");
    QVERIFY(qbtest::CopyForLevel(QStringLiteral(QB_TEST_DATA_DIR "/android-framework"), framework, 29, &error));
    qbtest::ToolRun r = qbtest::RunTool("aapt", {"package", "-f", "-x", "-M", framework + "/AndroidManifest.xml", "-S",
                                                 framework + "/res", "-F", dir.filePath("framework.apk")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY(qb::WriteFileAtomic(
        dir.filePath("AndroidManifest.xml"),
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"com.lame.app\">\n"
        "  <application android:label=\"x\" android:appCategory=\"game\" android:usesCleartextTraffic=\"true\">\n"
        "    <activity android:name=\"A\" android:exported=\"true\" android:screenOrientation=\"userPortrait\"\n"
        "        android:windowSoftInputMode=\"adjustResize\"\n"
        "        android:configChanges=\"keyboard|keyboardHidden|orientation|screenSize|smallestScreenSize|"
        "screenLayout|uiMode|navigation\" />\n"
        "  </application>\n</manifest>\n"));
    QStringList trees;
    for (const QString& fw : {dir.filePath("framework.apk"), qbtest::FrameworkResources()}) {
      r = qbtest::RunTool("aapt", {"package", "-f", "-M", dir.filePath("AndroidManifest.xml"), "-I", fw, "-F",
                                   dir.filePath("m.apk")});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
      r = qbtest::RunTool("aapt", {"dump", "xmltree", dir.filePath("m.apk"), "AndroidManifest.xml"});
      QString tree = r.output;
      // aapt notes the version of the framework it compiled against in the manifest. The two
      // frameworks differ in it, so these lines are taken out before the comparison.
      tree.remove(QRegularExpression(
          "\\n\\s*A: (android:)?(compileSdkVersion|platformBuildVersion)\\w*(\\(0x[0-9a-f]+\\))?=[^\\n]*"));
      trees << tree;
    }
    // Equal dumps alone would not show that the category is there at all, so its ID and value are
    // checked by number first.
    QVERIFY2(trees[0].contains("appCategory(0x01010545)=(type 0x10)0x0"), qPrintable(trees[0]));
    QCOMPARE(trees[0], trees[1]);
  }

  // A template without the app's classes (one of an earlier version) is
  // written as it is; one that has them but lacks a line an addition
  // follows is refused with its name.
  void templateAnchors() {
    Project f = Fields(36, ContentOrigin::Https);
    // There is no PageClient class in this one, so the call has to succeed and leave each line as
    // it was, even for a target and origin that ask for many additions.
    QStringList old{"public class A extends Activity{", "    setContentView(R.layout.main);", "}"};
    const QStringList before = old;
    QString error;
    QVERIFY(AddAppBehaviour(f, &old, "A.java", &error));
    QCOMPARE(old, before);
    // PageClient is here, but the settings line that an addition is placed after is not. The error
    // has to give both the file and that line, so that the owner of a template can see what to
    // restore.
    QStringList partial{"public class A extends Activity{",
                        "    private static class PageClient extends WebViewClient {", "    }", "}"};
    QVERIFY(!AddAppBehaviour(f, &partial, "A.java", &error));
    QVERIFY2(error.contains("\"A.java\"") && error.contains("settings.setUseWideViewPort(true);"), qPrintable(error));
  }

  // Project files of earlier versions read as file://, links inside, no
  // game, any orientation; the choices are written and read back.
  void projectFileChoices() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("LameX");
    QDir().mkpath(folder);
    Project p;
    p.project = "LameX";
    p.appName = "Lame";
    p.packageId = "com.lame.app";
    p.target = "android-36";
    p.appUrl = "index.html";
    p.localContent = true;
    // The file of an earlier version is made from today's content by cutting out the four newer
    // elements. Latin-1 maps each byte to one character and back, so the rest stays the same byte
    // for byte.
    QString old = QString::fromLatin1(ProjectFileContent(p));
    for (const char* element : {"ContentOrigin", "ExternalLinks", "Game", "Orientation"})
      old.remove(QRegularExpression(QStringLiteral("\\s*<%1>[^<]*</%1>").arg(QLatin1String(element))));
    // If the writer changed its layout, the pattern might no longer match and the defaults below
    // would be tested on a file that still states them.
    QVERIFY(!old.contains("ContentOrigin") && !old.contains("<Game>"));
    const QString path = folder + "/LameX.lwproj";
    QVERIFY(qb::WriteFileAtomic(path, old.toLatin1()));
    ProjectFileRead read = ReadProjectFile(path);
    QVERIFY2(read.project, qPrintable(read.problems.join('\n')));
    QCOMPARE(read.project->contentOrigin, ContentOrigin::File);
    QCOMPARE(read.project->externalLinks, ExternalLinks::Inside);
    QCOMPARE(read.project->game, false);
    QCOMPARE(read.project->orientation, AppOrientation::Any);
    // Refers to the project held inside read, so it is not to be used once read is assigned again
    // below.
    const Project& f = *read.project;
    QCOMPARE(f.contentOrigin, ContentOrigin::File);

    // Each choice is set to a value other than its default, so a field that is not written or not
    // read back cannot pass by accident.
    p.contentOrigin = ContentOrigin::Https;
    p.externalLinks = ExternalLinks::Browser;
    p.game = true;
    p.orientation = AppOrientation::Portrait;
    QVERIFY(WriteProjectFile(path, p, nullptr));
    const QByteArray written = lwg::ReadAll(path);
    // The stored text is checked as well as the round trip, since a writer and a reader that
    // changed together would still agree while older files became unreadable. True is stored as
    // -1.
    QVERIFY2(written.contains("<ContentOrigin>https</ContentOrigin>") && written.contains("<ExternalLinks>browser<") &&
                 written.contains("<Game>-1</Game>") && written.contains("<Orientation>portrait</Orientation>"),
             written);
    read = ReadProjectFile(path);
    QVERIFY(read.project);
    const Project& back = *read.project;
    QCOMPARE(back.contentOrigin, ContentOrigin::Https);
    QCOMPARE(back.externalLinks, ExternalLinks::Browser);
    QCOMPARE(back.game, true);
    QCOMPARE(back.orientation, AppOrientation::Portrait);

    // A value of no choice is named.
    QByteArray wrong = written;
    // Two values are made wrong at once: both have to be reported with element and value, so
    // reading may not stop at the first problem, and no project is returned.
    wrong.replace("<ContentOrigin>https<", "<ContentOrigin>http<")
        .replace("<Orientation>portrait<", "<Orientation>up<");
    QVERIFY(qb::WriteFileAtomic(path, wrong));
    read = ReadProjectFile(path);
    QVERIFY(!read.project);
    const QString problems = read.problems.join('\n');
    QVERIFY2(problems.contains("\"ContentOrigin\"") && problems.contains("\"http\"") &&
                 problems.contains("\"Orientation\"") && problems.contains("\"up\""),
             qPrintable(problems));
  }
};

// Runs without a GUI application. That is enough for the launcher icons, which are painted on
// QImage and hold no text.
QTEST_GUILESS_MAIN(TestLoomwrightCoreAppBehaviour)
#include "test_loomwright_core_app_behaviour.moc"
