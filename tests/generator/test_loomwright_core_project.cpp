// Rules of the wrapper project that need no window: target levels, names,
// resource escaping, content address, Ant files and command lines, folder
// emptying and the Kindle libraries.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "android_sdk.h"
#include "ant_build.h"
#include "build_files.h"
#include "kindle_libs.h"
#include "lwg_fixtures.h"
#include "project_folders.h"
#include "project_rules.h"
#include "template_edits.h"
#include "text_rules.h"

using namespace lw;
using qb::Flavour;

namespace {

// What a check of one text says when it refuses it.
QString Refusal(bool (*check)(const QString&, QString*), const QString& text) {
  // The check's own verdict is dropped and only its message returned, so an accepted text gives an
  // empty string. The tests below use this to build expected messages, which lets them follow the
  // check's wording instead of repeating it.
  QString error;
  check(text, &error);
  return error;
}

}  // namespace

// QtTest runs the private slots one after another. A slot with a twin ending in _data runs once
// for each row of the table the twin fills, and QFETCH reads the columns by name and type, so both
// must agree in a pair. Tests that touch the disk make their own QTemporaryDir, so none depends on
// what an earlier one left behind.
class TestLoomwrightCoreProject : public QObject {
  Q_OBJECT
 private slots:
  // The level of a row whose ok is false is not compared, because the test reads the result only
  // when one is expected.
  void apiLevelFromTarget_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("level");
    QTest::newRow("android-19") << "android-19" << true << 19;
    QTest::newRow("any case") << "Android-8" << true << 8;
    // The prefix is stripped wherever it occurs, not just once: "android-android-17" leaves "17",
    // hence level 17.
    QTest::newRow("every occurrence") << "android-android-17" << true << 17;
    QTest::newRow("vendor target") << "Google Inc.:Google APIs:19" << false << 0;
    QTest::newRow("preview letter") << "android-L" << false << 0;
    QTest::newRow("empty rest") << "android-" << false << 0;
    // The level is the number before "-ext", so "android-34-ext12" gives 34 and not 12. Both
    // numbers are required: the next two rows drop one each and are refused.
    QTest::newRow("extension platform") << "android-34-ext12" << true << 34;
    QTest::newRow("extension without number") << "android-34-ext" << false << 0;
    QTest::newRow("extension without level") << "android-ext12" << false << 0;
  }
  void apiLevelFromTarget() {
    QFETCH(QString, target);
    QFETCH(bool, ok);
    QFETCH(int, level);
    QString rest;
    const std::optional<int> got = qb::PlatformLevel(target, qb::PlatformNames::Target, &rest);
    QCOMPARE(got.has_value(), ok);
    if (ok) QCOMPARE(*got, level);
    // Checked for refused targets too: whatever the parser hands back in rest must be free of the
    // prefix in upper or lower case, as with "Android-8".
    QVERIFY(!rest.contains(QStringLiteral("android-"), Qt::CaseInsensitive));
  }

  // The platform folder a build takes its android.jar from.
  void targetPlatformName_data() {
    // The folder name comes out in lower case whatever was typed, but an extension suffix stays in
    // it. So "Android-34-EXT12" has level 34, yet its folder is "android-34-ext12" and not
    // "android-34".
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "android-19"
                           << "android-19";
    QTest::newRow("any case") << "Android-19"
                              << "android-19";
    QTest::newRow("extension platform") << "android-34-ext12"
                                        << "android-34-ext12";
    QTest::newRow("extension, any case") << "Android-34-EXT12"
                                         << "android-34-ext12";
  }
  void targetPlatformName() {
    QFETCH(QString, target);
    QFETCH(QString, folder);
    Project fields;
    fields.target = target;
    // The expected level is read off the row's own text: 34 if the target contains "34", else 19.
    // A new row with another level needs a column of its own or a change here.
    QCOMPARE(TargetLevel(fields), target.contains("34") ? 34 : 19);
    QCOMPARE(TargetPlatformName(fields), folder);
  }

  // One text goes through both rules, and no row passes both: a class name is a single identifier,
  // while a package name needs at least two parts joined by a dot. That is why "LameX" fails as a
  // package.
  void javaNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("className");
    QTest::addColumn<bool>("packageName");
    QTest::newRow("plain") << "LameX" << true << false;
    QTest::newRow("two parts") << "com.example" << false << true;
    QTest::newRow("three parts") << "com.example.app" << false << true;
    QTest::newRow("digit first") << "9lives" << false << false;
    QTest::newRow("dash") << "com.my-app.x" << false << false;
    QTest::newRow("keyword part") << "com.new.app" << false << false;
    QTest::newRow("keyword class") << "class" << false << false;
    QTest::newRow("empty part") << "com..app" << false << false;
    QTest::newRow("digit part") << "com.1x.app" << false << false;
    // Underscores are fine inside an identifier, even in first place. Alone, "_" is a Java keyword
    // since Java 9, so the next two rows refuse it as a class name and as a package part.
    QTest::newRow("underscore") << "_Game_2" << true << false;
    QTest::newRow("underscore alone") << "_" << false << false;
    QTest::newRow("underscore part") << "com._.app" << false << false;
    // Contextual keywords: ordinary package parts, but no class names.
    for (const char* word : {"var", "record", "yield", "sealed", "permits"}) {
      QTest::addRow("contextual part %s", word) << QStringLiteral("com.%1.app").arg(word) << false << true;
      QTest::addRow("contextual class %s", word) << QString::fromLatin1(word) << false << false;
    }
    // These words are special only inside a Java module declaration, so they pass as class names.
    // They still fail as package names here, but only because a single word has no dot; joined by
    // dots they pass in the row below.
    for (const char* word : {"module", "open", "exports", "requires", "to", "with", "when"})
      QTest::addRow("module word %s", word) << QString::fromLatin1(word) << true << false;
    QTest::newRow("module words as parts") << "org.module.open.to.with" << false << true;
    QTest::newRow("non-sealed part") << "com.non-sealed.app" << false << false;
    QTest::newRow("literal part") << "com.true.app" << false << false;
  }
  void javaNames() {
    QFETCH(QString, text);
    QFETCH(bool, className);
    QFETCH(bool, packageName);
    QCOMPARE(IsJavaIdentifier(text), className);
    QCOMPARE(IsJavaPackageName(text), packageName);
    QString error;
    // The Check functions must agree with the plain predicates in each row, and the message must
    // be empty exactly when the text is accepted.
    QCOMPARE(CheckProjectName(text, &error), className);
    QCOMPARE(error.isEmpty(), className);
    // The same string serves the second check. Without clearing it, a message left by the project
    // name check, which may quote the same text, could satisfy the test for the quoted package
    // name below.
    error.clear();
    QCOMPARE(CheckPackageName(text, &error), packageName);
    if (!packageName) QVERIFY(error.contains(QLatin1Char('"') + text + QLatin1Char('"')));
  }

  // A letter outside ASCII is refused, and the message says that only
  // ASCII letters are meant.
  void namesMeanAsciiLetters() {
    // One name has the foreign letter in the middle and the other at the start, so both the rule
    // for the first character and the rule for later ones are exercised. Below, "com." in front
    // moves the same names into the second part of a package name.
    for (const QString& name : {QString::fromUtf8("MyG\u00e4me"), QString::fromUtf8("\u03a9mega")}) {
      const QString project = Refusal(CheckProjectName, name);
      QVERIFY2(project.contains("an ASCII letter (A to Z, a to z)") && project.contains("only ASCII letters"),
               qPrintable(project));
      const QString package = Refusal(CheckPackageName, "com." + name);
      QVERIFY2(package.contains("an ASCII letter (A to Z, a to z)") && package.contains("only ASCII letters"),
               qPrintable(package));
    }
  }

  // The fields' rules that the project page, the project file and the build
  // command share: every problem, each with its field, in field order.
  void projectFields_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("packageId");
    QTest::addColumn<int>("apiLevel");
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QStringList>("problems");  // "field|start of the message"
    QTest::newRow("sound") << "LameX"
                           << "com.lame.app" << 19 << false << QStringList{};
    QTest::newRow("lowest targets") << "LameX"
                                    << "com.lame.app" << 8 << false << QStringList{};
    // A name without a dot gets the general format message, while the next row, which has dots but
    // a part starting with a digit, gets the message that quotes the name.
    QTest::newRow("no dot") << "LameX"
                            << "lameapp" << 19 << false << QStringList{"package|Invalid package name format!"};
    QTest::newRow("no Java package") << "LameX"
                                     << "com.1x.app" << 19 << false
                                     << QStringList{"package|Invalid package name \"com.1x.app\""};
    // Two fields are wrong at once: the name starts with a digit, and 16 is below the Kindle
    // minimum of 17. Both must be reported, the project before the target, since checking does not
    // stop at the first problem.
    QTest::newRow("Kindle below 17, bad class") << "1Lame"
                                                << "com.lame.app" << 16 << true
                                                << QStringList{"project|" + Refusal(CheckProjectName, "1Lame"),
                                                               "target|" + TargetTooLowMessage(WizardKind::Kindle)};
    // The activity's class is named after the project: not after a class it uses.
    QTest::newRow("named like a class the activity uses")
        << "Bundle"
        << "com.lame.app" << 19 << false
        << QStringList{
               "project|The project name \"Bundle\" can't be used: it is also the Java class name of the "
               "activity, and the activity uses \"Bundle\" (android.os.Bundle)."};
    // The clash is found regardless of letter case, because r.class and R.class would be one and
    // the same file on a file system that ignores case.
    QTest::newRow("the resource class in another letter case")
        << "r"
        << "com.lame.app" << 19 << false
        << QStringList{"project|The project name \"r\" can't be used: the activity's class \"r\" and \"R\""};
    // Only a whole name clashes: "Bundles" merely begins with "Bundle" and is accepted.
    QTest::newRow("a class name that meets none") << "Bundles"
                                                  << "com.lame.app" << 19 << false << QStringList{};
    // Both become names of files and folders, of at most 255 bytes.
    QTest::newRow("project name of 223 letters") << QString(223, 'L') << "com.lame.app" << 19 << false << QStringList{};
    // The limit of 223 leaves 32 of the 255 bytes for what is added to the project name in file
    // names. The message shows only the first 40 letters and an ellipsis, followed by the real
    // length.
    QTest::newRow("project name of 224 letters")
        << QString(224, 'L') << "com.lame.app" << 19 << false
        << QStringList{"project|The project name \"" + QString(40, 'L') + "\u2026\" is 224 letters long"};
    QTest::newRow("package part of 255 letters") << "LameX"
                                                 << "com." + QString(255, 'a') << 19 << false << QStringList{};
    // A package part may use all 255 bytes, unlike the project name, because it stands alone as a
    // folder name. Only the part is measured: with "com." in front, the accepted name above is 259
    // characters long.
    QTest::newRow("package part of 256 letters")
        << "LameX"
        << "com." + QString(256, 'a') << 19 << false
        << QStringList{"package|The part \"" + QString(40, 'a') + "\u2026\" of the package name is 256 letters long"};
    // The rest of the fields' rules ("{blank}" empties the workspace and the
    // application name; "{code N}" and "{name X}" set the version).
    QTest::newRow("blank workspace and name")
        << "LameX"
        << "com.lame.app{blank}" << 19 << false
        << QStringList{"workspace|No project path not specified!", "appname|Application name not specified!"};
    QTest::newRow("version code 0") << "LameX"
                                    << "com.lame.app{code 0}" << 19 << false
                                    << QStringList{"code|The version code must be a whole number from 1 to 2100000000"};
    // The upper bound itself is allowed. It still fits a 32-bit int, whose maximum is 2147483647,
    // so toInt() in the test can read it.
    QTest::newRow("version code of a later release") << "LameX"
                                                     << "com.lame.app{code 2100000000}" << 19 << false << QStringList{};
    QTest::newRow("version name of letters")
        << "LameX"
        << "com.lame.app{name beta}" << 19 << false
        << QStringList{"name|The version name \"beta\" may hold only digits and dots"};
    // "{name }" ends in a blank, so after the brace is cut off "name " remains and mid(5) yields
    // an empty version name. The blank must stay, or the row would no longer start with "name "
    // and the version name would keep its default.
    QTest::newRow("empty version name") << "LameX"
                                        << "com.lame.app{name }" << 19 << false
                                        << QStringList{"name|The version name \"\" needs at least one digit"};
    // A lone dot passes the rule about permitted characters, so it takes the separate rule of at
    // least one digit to refuse it.
    QTest::newRow("version name of a dot")
        << "LameX"
        << "com.lame.app{name .}" << 19 << false << QStringList{"name|The version name \".\" needs at least one digit"};
  }
  void projectFields() {
    QFETCH(QString, project);
    QFETCH(QString, packageId);
    QFETCH(int, apiLevel);
    QFETCH(bool, kindle);
    QFETCH(QStringList, problems);
    Project f;
    f.kind = kindle ? WizardKind::Kindle : WizardKind::Android;
    QString workspace = "/home/me/Apps";
    f.appName = "Lame";
    // Takes the text between the braces: "com.lame.app{code 0}" gives "code 0}" and, with one
    // character chopped, "code 0". Without a brace the section is empty and nothing may be
    // chopped, since chopped() requires a count no greater than the length.
    const QString change = packageId.section('{', 1).chopped(packageId.contains('{') ? 1 : 0);
    f.project = project;
    f.packageId = packageId.section('{', 0, 0);
    f.target = QStringLiteral("android-%1").arg(apiLevel);
    // Both get a single blank rather than an empty text, so the rules have to treat blanks as
    // nothing entered. Rows without this marker keep the valid workspace and application name set
    // above.
    if (change == "blank") workspace = f.appName = " ";
    if (change.startsWith("code ")) f.versionCode = change.mid(5).toInt();
    if (change.startsWith("name ")) f.versionName = change.mid(5);
    // Turns the field of a problem into the tag that the rows use. A field absent from this map
    // would yield an empty tag, and the row would then fail at the comparison of beginnings.
    const QMap<ProjectField, QString> names{
        {ProjectField::Project, "project|"}, {ProjectField::PackageId, "package|"},
        {ProjectField::Target, "target|"},   {ProjectField::Workspace, "workspace|"},
        {ProjectField::AppName, "appname|"}, {ProjectField::VersionCode, "code|"},
        {ProjectField::VersionName, "name|"}};
    QStringList found;
    for (const ProjectFieldProblem& p : ProjectFieldProblems(f, workspace)) found << names.value(p.field) + p.message;
    // The sizes must be compared first: QCOMPARE leaves the test on failure, which keeps
    // problems[i] within range in the loop below. Only the start of each message is compared, so
    // rows can leave out its ending, but the order counts.
    QCOMPARE(found.size(), problems.size());
    for (int i = 0; i < found.size(); ++i) QVERIFY2(found[i].startsWith(problems[i]), qPrintable(found[i]));
  }

  void resourceTextShowsWhatWasTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    // Two layers of escaping meet here. XML needs entities for the ampersand and the angle
    // brackets, while Android's own string syntax needs a backslash before quotes, apostrophes and
    // backslashes. In the expected texts C++ doubles these again: "Joe\\'s" stands for Joe\'s in
    // the file.
    QTest::newRow("ampersand") << "Tom & Jerry"
                               << "Tom &amp; Jerry";
    QTest::newRow("markup") << "<b>"
                            << "&lt;b&gt;";
    QTest::newRow("quotes") << "Joe's \"Game\""
                            << "Joe\\'s \\\"Game\\\"";
    QTest::newRow("backslash") << "a\\b"
                               << "a\\\\b";
    // Android reads a resource text that begins with "@" as a reference to another resource, so
    // only a leading one is escaped. The next row shows that "@" further in, and a "?" at the end,
    // stay as they are.
    QTest::newRow("leading at") << "@home"
                                << "\\@home";
    QTest::newRow("inner at") << "me@home?"
                              << "me@home?";
    QTest::newRow("query url") << "http://x.org/?a=1&b=2"
                               << "http://x.org/?a=1&amp;b=2";
  }
  void resourceTextShowsWhatWasTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QCOMPARE(AndroidResourceText(typed), written);
  }

  void manifestKeepsOnlyWhatTheTargetKnows_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("application");
    QTest::addColumn<QString>("changes");
    // Whole lines are compared, so these expected texts include the indentation and, for the
    // changes, the closing bracket. The rows sit on both sides of two limits: hardwareAccelerated
    // is kept from level 11, and screenSize and smallestScreenSize from level 13.
    const QString accelerated = "        android:hardwareAccelerated=\"true\"";
    const QString all =
        "            android:configChanges=\"keyboard|keyboardHidden|orientation|screenSize|"
        "smallestScreenSize|screenLayout|uiMode|navigation\">";
    const QString older =
        "            android:configChanges=\"keyboard|keyboardHidden|orientation|screenLayout|uiMode|"
        "navigation\">";
    QTest::newRow("8") << 8 << QString() << older;
    QTest::newRow("10") << 10 << QString() << older;
    QTest::newRow("11") << 11 << accelerated << older;
    QTest::newRow("12") << 12 << accelerated << older;
    QTest::newRow("13") << 13 << accelerated << all;
    QTest::newRow("17") << 17 << accelerated << all;
  }
  void manifestKeepsOnlyWhatTheTargetKnows() {
    QFETCH(int, level);
    QFETCH(QString, application);
    QFETCH(QString, changes);
    // The real template is read, not a copy in the test, so the indexes 10, 12 and 14 below are
    // tied to its layout. Inserting or removing a line near the top of that file means adjusting
    // them.
    QStringList lines =
        SplitLines(lwg::ReadAll(QStringLiteral(QB_SOURCE_DIR "/res/templates/android/noads/AndroidManifest.xml")));
    const int count = lines.size();
    // Confirms that the template holds the attribute before the edit. Otherwise an empty line
    // afterwards would prove nothing about the editing.
    QCOMPARE(lines.at(10), QStringLiteral("        android:hardwareAccelerated=\"true\""));
    Project f;
    f.project = "LameX";
    f.packageId = "com.lame.app";
    f.target = QStringLiteral("android-%1").arg(level);
    QVERIFY(EditManifestLines(f, &lines, "AndroidManifest.xml", nullptr));
    // An attribute that the level does not know leaves an empty line behind instead of being taken
    // out. The line count therefore stays the same, and the lines after it keep their indexes.
    QCOMPARE(lines.size(), count);
    QCOMPARE(lines.at(10), application);
    QCOMPARE(lines.at(14), changes);
    QCOMPARE(lines.at(12), QStringLiteral("         <activity android:name=\"LameX\""));

    // Attributes on a line with others, and every spelling of the list.
    QStringList mixed{"<application android:hardwareAccelerated = \"false\" android:label=\"x\">",
                      "<activity android:configChanges=\"screenSize|orientation|smallestScreenSize\" />"};
    // Calls the level rule directly, without the template. The attribute here has blanks around
    // "=" and the value "false", so matching must not rely on the template's exact spelling.
    FitManifestToApiLevel(level, &mixed);
    QCOMPARE(mixed.at(0),
             level < 11 ? QStringLiteral("<application android:label=\"x\">")
                        : QStringLiteral("<application android:hardwareAccelerated = \"false\" android:label=\"x\">"));
    // Below 13 the first and last entries go, and "orientation" must remain without a stray "|" on
    // either side. Levels 11 and 12 are the mixed case: the attribute above is kept while this
    // list is shortened.
    QCOMPARE(mixed.at(1),
             level < 13
                 ? QStringLiteral("<activity android:configChanges=\"orientation\" />")
                 : QStringLiteral("<activity android:configChanges=\"screenSize|orientation|smallestScreenSize\" />"));
  }

  // Current targets: the launcher says it may be started from outside
  // (31 on), and only an http:// address gets clear text allowed (28 on).
  void manifestMeetsCurrentTargets_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<bool>("cleartext");
    // Rows lie directly on both sides of each limit, 27 and 28 for clear text, 30 and 31 for the
    // exported launcher. The scheme counts in capitals too, while https and file addresses never
    // get clear text allowed, whatever the level.
    QTest::newRow("27, http") << 27 << "http://example.com/" << false << false;
    QTest::newRow("28, http") << 28 << "http://example.com/" << false << true;
    QTest::newRow("28, HTTP") << 28 << "HTTP://example.com/" << false << true;
    QTest::newRow("30, https") << 30 << "https://example.com/" << false << false;
    QTest::newRow("30, local") << 30 << "file:///android_asset/index.html" << false << false;
    QTest::newRow("31, https") << 31 << "https://example.com/" << true << false;
    QTest::newRow("34, http") << 34 << "http://example.com/" << true << true;
  }
  void manifestMeetsCurrentTargets() {
    QFETCH(int, level);
    QFETCH(QString, url);
    QFETCH(bool, exported);
    QFETCH(bool, cleartext);
    // Both values of fullScreen are run for each row because the clear text attribute and the
    // theme share one line. Neither edit may undo the other.
    for (bool full : {false, true}) {
      QStringList lines =
          SplitLines(lwg::ReadAll(QStringLiteral(QB_SOURCE_DIR "/res/templates/android/noads/AndroidManifest.xml")));
      Project f;
      f.project = "LameX";
      f.packageId = "com.lame.app";
      f.target = QStringLiteral("android-%1").arg(level);
      f.appUrl = url;
      f.fullScreen = full;
      QVERIFY(EditManifestLines(f, &lines, "AndroidManifest.xml", nullptr));
      // The menu is shown: not fullscreen, its action bar's theme (21 on).
      const QString theme = full ? "@android:style/Theme.NoTitleBar.Fullscreen" : "@android:style/Theme.Material";
      // The clear text attribute brings its own trailing blank, so the line has no double blank
      // when it is left out. The leading tab and the blank after the bracket belong to the
      // expected line as well.
      QCOMPARE(
          lines.at(11),
          QString("\t%1android:theme=\"%2\"> ").arg(cleartext ? "android:usesCleartextTraffic=\"true\" " : "", theme));
      QCOMPARE(
          lines.at(12),
          QString("         <activity android:name=\"LameX\"%1").arg(exported ? " android:exported=\"true\"" : ""));
    }
  }

  void splitLinesAcceptsEveryEnding() {
    // "\r\n" counts as one ending, while a lone "\r" or "\n" is one too. An ending closes its line
    // and does not open another, so "a\r\n\r\n" is two lines, "a" and an empty one. The last case
    // drops a UTF-8 byte order mark, which would otherwise stick to the first line's text.
    QCOMPARE(SplitLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    QCOMPARE(SplitLines("a\r\n\r\n"), QStringList({"a", ""}));
    QCOMPARE(SplitLines("\xef\xbb\xbfx\n"), QStringList({"x"}));
  }

  void replacingPastTheEndNamesTheFile() {
    QStringList lines{"1", "2"};
    QString error;
    // Lines are counted from 1 here, unlike list indexes: with two lines, 3 is just past the end
    // and 2 replaces the last one. The refusal must name both the file and the line asked for.
    QVERIFY(!ReplaceLine(&lines, 3, "x", "Game.java", &error));
    QVERIFY(error.contains("Game.java"));
    QVERIFY(error.contains("3"));
    QVERIFY(ReplaceLine(&lines, 2, "x", "Game.java", &error));
    QCOMPARE(lines, QStringList({"1", "x"}));
  }

  void targetMessagesOfBothWizards() {
    QCOMPARE(MinimumApiLevel(WizardKind::Android), 8);
    QCOMPARE(MinimumApiLevel(WizardKind::Kindle), 17);
    QVERIFY(TargetTooLowMessage(WizardKind::Kindle).startsWith("Android API Level is less than 17\ror not specified."));
    QVERIFY(TargetMissingMessage(WizardKind::Android).contains("\"android-8\"\rDownload and install Froyo 2.2"));
  }

  void folders() {
    // The separator follows the flavour passed in, not the machine the test runs on, so Windows
    // paths can be checked under Linux.
    QCOMPARE(ProjectFolder(Flavour::Windows, "C:\\work", "LameX"), QString("C:\\work\\LameX"));
    QCOMPARE(PackagePath(Flavour::Windows, "com.example.app"), QString("com\\example\\app"));
    QCOMPARE(PackagePath(Flavour::Linux, "com.example.app"), QString("com/example/app"));
  }

  // --- content address ---
  void contentAddress_data() {
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("appUrl");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contentUrl");
    QTest::addColumn<QString>("appUrlAfter");
    QTest::newRow("online bare host") << false << "example.com/app" << int(ContentChoice::Ok)
                                      << "http://example.com/app"
                                      << "http://example.com/app";
    QTest::newRow("online https") << false << "https://example.com" << int(ContentChoice::Ok) << "https://example.com"
                                  << "https://example.com";
    QTest::newRow("online left empty") << false << "http://" << int(ContentChoice::NoOnlineAddress) << ""
                                       << "";
    QTest::newRow("local index") << true << "index.html" << int(ContentChoice::Ok) << "file:///android_asset/index.html"
                                 << "index.html";
    QTest::newRow("local sub-folder") << true << "www/index.html" << int(ContentChoice::Ok)
                                      << "file:///android_asset/www/index.html"
                                      << "www/index.html";
    QTest::newRow("local missing") << true << "game \"x\".html" << int(ContentChoice::MissingLocalFile) << ""
                                   << "";
    // "www" does exist in the assets, but as a folder. Mere existence is not enough; the start
    // page has to be a file.
    QTest::newRow("local folder name") << true << "www" << int(ContentChoice::MissingLocalFile) << ""
                                       << "";
  }
  void contentAddress() {
    QFETCH(bool, local);
    QFETCH(QString, appUrl);
    QFETCH(int, status);
    QFETCH(QString, contentUrl);
    QFETCH(QString, appUrlAfter);
    QTemporaryDir dir;
    const QString assets = dir.filePath("assets");
    QVERIFY(QDir().mkpath(assets + "/www"));
    QVERIFY(qb::WriteFileAtomic(assets + "/index.html", "<html/>"));
    QVERIFY(qb::WriteFileAtomic(assets + "/www/index.html", "<html/>"));
    Project project;
    project.localContent = local;
    project.appUrl = appUrl;
    const ContentChoice c = ResolveContent(project, assets);
    QCOMPARE(int(c.status), status);
    if (status == ContentChoice::Ok) {
      QCOMPARE(c.contentUrl, contentUrl);
      QCOMPARE(c.appUrl, appUrlAfter);
    } else if (status == ContentChoice::MissingLocalFile) {
      QCOMPARE(c.message, QStringLiteral("Can't find the ") + qb::QuoteText(appUrl) +
                              " in assets folder.\rCopy all your offline app assets and provide main file to launch "
                              "like index.html or game.swf.");
    } else {
      // Only the start of this message is pinned down, plus the single "\r", which means one
      // headline and one further line of text.
      QVERIFY(c.message.startsWith("You didn't specified correct URL.\r"));
      QCOMPARE(c.message.count('\r'), 1);
    }
  }

  // --- Ant files ---
  void antProperties_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("storeFile");
    QTest::addColumn<QString>("golden");
    QTest::newRow("android windows") << int(WizardKind::Android) << int(Flavour::Windows)
                                     << "C:\\keys\\my apps\\\\app.keystore"
                                     << "ant/android-windows.properties";
    QTest::newRow("kindle linux") << int(WizardKind::Kindle) << int(Flavour::Linux) << "/home/me/keys/app.jks"
                                  << "ant/kindle-linux.properties";
  }
  void antProperties() {
    QFETCH(int, kind);
    QFETCH(int, flavour);
    QFETCH(QString, storeFile);
    QFETCH(QString, golden);
    // The store path of the Windows row has a blank and a doubled backslash, both awkward in a
    // properties file, where a backslash is an escape character. The function is given no
    // passwords, and the check at the end forbids even the word "password" in its lines.
    const QStringList lines = AntPropertiesLines(WizardKind(kind), Flavour(flavour), "LameX", storeFile, "my key");
    QTemporaryDir dir;
    QString why;
    QVERIFY2(lwg::LinesMatchGolden(lines, golden, &why, dir.path()), qPrintable(why));
    // No password ever reaches the file.
    QVERIFY(!lines.join('\n').contains("password"));
  }

  // The passwords go to the console's environment, each only when set,
  // untrimmed.
  void signingEnvironmentHoldsThePasswordsOnlyWhenSet_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("variables");  // name, value, ...
    // Blanks around a password are part of it and must survive. A password made up of blanks alone
    // counts as not set, as the next two rows show, and its variable is then left out altogether
    // instead of being set to an empty value.
    QTest::newRow("both") << " store pw "
                          << "key pw"
                          << QStringList{kKeyPasswordVariable, "key pw", kStorePasswordVariable, " store pw "};
    QTest::newRow("key blank") << "secret"
                               << "   " << QStringList{kStorePasswordVariable, "secret"};
    QTest::newRow("store blank") << "\t"
                                 << "k" << QStringList{kKeyPasswordVariable, "k"};
    QTest::newRow("none") << ""
                          << "" << QStringList{};
    // Characters special to cmd or to properties files pass through unchanged, because the value
    // travels in the environment and is not written into either kind of file.
    QTest::newRow("cmd and properties syntax")
        << "a\"b&c\\"
        << "x=y:z#!%\u00e9\\\\"
        << QStringList{kKeyPasswordVariable, "x=y:z#!%\u00e9\\\\", kStorePasswordVariable, "a\"b&c\\"};
    // Ant's <property environment> reads "$$" as '$' and ${name} as a
    // property.
    QTest::newRow("Ant's syntax") << "$${key.alias}$"
                                  << "$"
                                  << QStringList{kKeyPasswordVariable, "$$", kStorePasswordVariable,
                                                 "$$$${key.alias}$$"};
  }
  // In the row with Ant's syntax each dollar sign is doubled: "$${key.alias}$" holds three and
  // comes out with six, so Ant turns it back into the password as typed and does not look up a
  // property.
  void signingEnvironmentHoldsThePasswordsOnlyWhenSet() {
    QFETCH(QString, store);
    QFETCH(QString, key);
    QFETCH(QStringList, variables);
    QMap<QString, QString> expected;
    // Reads the flat list in pairs of name and value. The order of the pairs in a row has no
    // effect, since the comparison is between two maps.
    for (int i = 0; i + 1 < variables.size(); i += 2) expected.insert(variables[i], variables[i + 1]);
    QCOMPARE(SigningEnvironment(store, key), expected);
  }

  // custom_rules.xml: the same bytes every time, no secret, the two
  // passwords from the environment only when set.
  void customRules() {
    QTemporaryDir dir;
    QString error, why;
    // The function receives only the folder, so no password can get into the file. The result can
    // therefore be compared with one fixed golden file for all projects.
    QVERIFY2(WriteCustomRules(dir.path(), &error), qPrintable(error));
    QVERIFY2(lwg::MatchesGolden(dir.filePath("custom_rules.xml"), "ant/custom_rules.xml", &why), qPrintable(why));
  }

  void antFolder_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("windows") << "C:\\ant\\bin\\ant.bat"
                             << "C:\\ant\\bin";
    QTest::newRow("slash") << "C:/ant/bin/ant.bat"
                           << "C:/ant/bin";
    // The backslash is kept at a drive root because "C:" alone means the current folder of that
    // drive, not its root. The last row keeps "/" for the same sort of reason: cutting it would
    // leave nothing.
    QTest::newRow("drive root") << "C:\\ant.bat"
                                << "C:\\";
    QTest::newRow("linux") << "/opt/ant/bin/ant"
                           << "/opt/ant/bin";
    QTest::newRow("linux root") << "/ant"
                                << "/";
  }
  void antFolder() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(AntFolder(path), folder);
  }

  void buildScript_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("jdk");
    QTest::addColumn<QString>("ant");
    QTest::addColumn<QString>("golden");
    QTest::newRow("windows") << int(Flavour::Windows) << "C:\\Program Files\\Java\\jdk1.8"
                             << "C:\\ant\\bin\\ant.bat"
                             << "ant/build.bat";
    // In a batch file "%" introduces a variable even within quotes, and an unquoted "&" starts a
    // new command. The quoting row for Linux does the same for sh with an apostrophe, "$" and
    // backticks.
    QTest::newRow("windows percent") << int(Flavour::Windows) << "C:\\100%\\jdk"
                                     << "D:\\tools & more\\ant.bat"
                                     << "ant/build-percent.bat";
    QTest::newRow("linux") << int(Flavour::Linux) << "/usr/lib/jvm/java-17"
                           << "/usr/share/ant/bin/ant"
                           << "ant/build.sh";
    QTest::newRow("linux quote") << int(Flavour::Linux) << "/opt/it's $HOME"
                                 << "/opt/a`b`/ant"
                                 << "ant/build-quote.sh";
  }
  void buildScript() {
    QFETCH(int, flavour);
    QFETCH(QString, jdk);
    QFETCH(QString, ant);
    QFETCH(QString, golden);
    QTemporaryDir dir;
    QString why;
    const QStringList lines = BuildScriptLines(Flavour(flavour), jdk, ant);
    const QString path = dir.filePath("script");
    // The script is written through ScriptFileContent and compared as a file, so the golden also
    // covers how the lines are joined and encoded for the flavour, not just their text.
    QVERIFY(qb::WriteFileAtomic(path, ScriptFileContent(Flavour(flavour), lines)));
    QVERIFY2(lwg::MatchesGolden(path, golden, &why), qPrintable(why));
    if (Flavour(flavour) == Flavour::Windows) {
      QCOMPARE(lines.first(), QString("@echo off"));
      QCOMPARE(BuildScriptName(Flavour::Windows), QString("build.bat"));
    }
  }

  // The Linux script as sh runs it: the folders arrive literally; Ant gets
  // the passwords in its environment, exactly as the console holds them, and
  // none on its command line; the script does not keep them after Ant.
  void linuxScriptRunsUnderSh() {
    QTemporaryDir dir;
    // The folder name itself contains an apostrophe, a variable and backticks. If the script
    // quoted it wrongly, sh would expand it and the fake Ant inside would not be found.
    const QString bin = dir.filePath("it's $HOME `x`");
    QVERIFY(QDir().mkpath(bin));
    const QString fakeAnt = bin + "/ant";
    // Stands in for Ant and prints what it was given: JAVA_HOME, one line per argument, then both
    // passwords. The form ${NAME-unset} without a colon prints "unset" only if the variable is
    // absent, so an empty password would show up as [] and not pass for an unset one.
    QVERIFY(qb::WriteFileAtomic(fakeAnt,
                                "#!/bin/sh\necho \"JAVA_HOME=$JAVA_HOME\"\n"
                                "for a in \"$@\"; do echo \"arg=$a\"; done\n"
                                "printf 'store=[%s]\\nkey=[%s]\\n' \"${LOOMWRIGHT_KEY_STORE_PASSWORD-unset}\" "
                                "\"${LOOMWRIGHT_KEY_ALIAS_PASSWORD-unset}\"\n"));
    // Without the execute permission sh could not start the fake Ant at all.
    QFile::setPermissions(fakeAnt, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The script, and the same script with its last line (exit) replaced by
    // a look at what it still holds.
    QStringList lines = BuildScriptLines(Flavour::Linux, "/jdk $(x)", fakeAnt);
    const QString script = dir.filePath("build.sh");
    QVERIFY(qb::WriteFileAtomic(script, ScriptFileContent(Flavour::Linux, lines)));
    // Guards the replacement on the next line. If the script ended in something other than its
    // exit, the probe would overwrite a line that matters and no longer test the same script.
    QVERIFY(lines.last().startsWith("exit"));
    lines.last() = "echo \"after=${LOOMWRIGHT_KEY_STORE_PASSWORD-unset},${LOOMWRIGHT_KEY_ALIAS_PASSWORD-unset}\"";
    const QString probe = dir.filePath("probe.sh");
    QVERIFY(qb::WriteFileAtomic(probe, ScriptFileContent(Flavour::Linux, lines)));
    // Both passwords are full of characters sh would act on if a value were ever expanded again,
    // such as "$(id)" and backticks. The key also ends in a blank and has a letter outside ASCII.
    const QString store = "s p&$(id)'\"\\", key = "k`id`${x}\u00e9 ";
    for (bool withPasswords : {false, true}) {
      for (const QString& file : {script, probe}) {
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed first, so that variables set on the machine running the tests can't leak into
        // the case without passwords, which expects "unset".
        env.remove(kStorePasswordVariable);
        env.remove(kKeyPasswordVariable);
        env.insert("PATH", "/usr/bin:/bin");
        env.insert("LC_ALL", "C.UTF-8");
        // A blank and an empty text both count as not set, so this yields an empty map and the
        // loop below inserts nothing.
        const auto extra = withPasswords ? SigningEnvironment(store, key) : SigningEnvironment(" ", "");
        for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(dir.path());
        sh.start("/bin/sh", {file});
        // Closes the script's input so that a command reading from it gets end of file instead of
        // waiting until the time limit.
        sh.closeWriteChannel();
        QVERIFY(sh.waitForFinished(20000));
        const QString out = QString::fromUtf8(sh.readAllStandardOutput());
        QVERIFY2(out.contains("JAVA_HOME=/jdk $(x)/\n"), qPrintable(out));
        // The two targets must come in this order and be followed at once by the store line, which
        // rules out a third argument. The next check also forbids any argument that starts with a
        // dash, such as a property definition carrying a password.
        QVERIFY2(out.contains("arg=clean\narg=release\nstore="), qPrintable(out));
        QVERIFY2(!out.contains("arg=-"), qPrintable(out));
        // Ant is expected to see the escaped form, not the typed one: "$(id)" in the store
        // password arrives as "$$(id)", and resolving the doubled sign is left to Ant.
        if (withPasswords)
          QVERIFY2(out.contains("store=[" + AntEnvironmentText(store) + "]\nkey=[" + AntEnvironmentText(key) + "]\n"),
                   qPrintable(out));
        else
          QVERIFY2(out.contains("store=[unset]\nkey=[unset]\n"), qPrintable(out));
        // Only the probe prints this line, after its Ant call has returned. Both variables must be
        // gone by then.
        if (file == probe) QVERIFY2(out.endsWith("after=unset,unset\n"), qPrintable(out));
      }
    }
  }

  void createProjectCommand() {
    // The arguments are kept raw, one entry each, with no quoting. The project name serves twice,
    // as the project and as its activity.
    const auto spec = CreateProjectSpec(Flavour::Windows, "C:\\sdk", 19, "LameX", "C:\\work\\My \"X\"", "com.lame.app");
    QCOMPARE(spec.program, QString("C:\\sdk\\tools\\android.bat"));
    QCOMPARE(spec.arguments,
             QStringList({"-s", "create", "project", "--target", "android-19", "--name", "LameX", "--path",
                          "C:\\work\\My \"X\"", "--activity", "LameX", "--package", "com.lame.app"}));
    // The printable form quotes only what needs it: the path has a blank, so it is wrapped in
    // quotes and its own quotes are doubled, turning My "X" into My ""X"".
    QCOMPARE(CreateProjectCommandLine(Flavour::Windows, "C:\\sdk", 19, "LameX", "C:\\work\\My \"X\"", "com.lame.app"),
             QString("C:\\sdk\\tools\\android.bat -s create project --target android-19 --name LameX --path "
                     "\"C:\\work\\My \"\"X\"\"\" --activity LameX --package com.lame.app"));
    QCOMPARE(CreateProjectSpec(Flavour::Linux, "/sdk", 8, "A", "/w/A", "a.b").program, QString("/sdk/tools/android"));
    // The "&" in the folder name is protected by the quotes, while the one after them makes cmd
    // run build.bat once it has changed folder. The switch /v:off turns off delayed expansion, so
    // "!" in a path stays literal.
    QCOMPARE(WindowsConsoleParameters("C:\\work\\Tom & Jerry"),
             QString("/v:off /k cd /d \"C:\\work\\Tom & Jerry\" & build.bat"));
    QVERIFY(CheckWindowsConsoleFolder("C:\\work\\Tom & Jerry", nullptr));
    QString error;
    // Quotes do not help against "%": cmd would replace %PATH% inside them as well. Such a folder
    // is refused, and the message names it.
    QVERIFY(!CheckWindowsConsoleFolder("C:\\100%PATH%\\x", &error));
    QVERIFY(error.contains("C:\\100%PATH%\\x"));
  }

  // --- folders emptied before a build ---
  void emptyingStaysInsideTheProject() {
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(outside + "/deep"));
    QVERIFY(qb::WriteFileAtomic(outside + "/canary.txt", "alive"));
    QVERIFY(qb::WriteFileAtomic(outside + "/deep/canary2.txt", "alive"));
    const QString p = dir.filePath("LameX");
    QVERIFY(QDir().mkpath(p + "/src/com/old/app"));
    // A hidden file in a hidden folder is easily skipped by a plain directory listing, and
    // anything skipped would keep the folder from becoming empty.
    QVERIFY(QDir().mkpath(p + "/libs/.hidden"));
    QVERIFY(QDir().mkpath(p + "/assets"));
    QVERIFY(qb::WriteFileAtomic(p + "/src/com/old/app/Old.java", "x"));
    QVERIFY(qb::WriteFileAtomic(p + "/libs/old.jar", "x"));
    QVERIFY(qb::WriteFileAtomic(p + "/libs/.hidden/.x", "x"));
    QVERIFY(qb::WriteFileAtomic(p + "/assets/index.html", "keep"));
    QVERIFY(QFile::link(outside, p + "/src/com/linked"));              // link to a folder outside
    QVERIFY(QFile::link(outside + "/canary.txt", p + "/libs/c.txt"));  // link to a file outside
    QVERIFY(QFile::link(p + "/nowhere", p + "/libs/broken"));          // dangling link

    // Both calls must remove the three links themselves without following them. The files outside
    // serve as proof below, and the assets folder, which is not passed in, must keep its page.
    QVERIFY(EmptyFolder(p + "/src"));
    QVERIFY(EmptyFolder(p + "/libs"));

    QVERIFY(QDir(p + "/src").exists());
    QVERIFY(QDir(p + "/libs").exists());
    // The Hidden and System filters are needed for an honest result: by default Qt leaves out
    // hidden entries and dangling links, so leftovers of either kind would go unnoticed.
    QCOMPARE(QDir(p + "/src").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(QDir(p + "/libs").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(lwg::ReadAll(outside + "/canary.txt"), QByteArray("alive"));
    QCOMPARE(lwg::ReadAll(outside + "/deep/canary2.txt"), QByteArray("alive"));
    QCOMPARE(lwg::ReadAll(p + "/assets/index.html"), QByteArray("keep"));
  }

  // A build removes only what its record names below src/ and libs/ of the
  // project itself; the user's files stay and are named, and the new record
  // lists what this build wrote.
  void earlierBuildFilesOnlyAreRemoved() {
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(qb::WriteFileAtomic(outside + "/canary.txt", "alive"));
    const QString p = dir.filePath("P");
    for (const QString file : {"src/com/old/app/LameX.java", "libs/awv_interface.jar", "src/com/user/Keep.java",
                               "libs/user.jar", "res/values/strings.xml"}) {
      QVERIFY(QDir().mkpath(QFileInfo(p + "/" + file).path()));
      QVERIFY(qb::WriteFileAtomic(p + "/" + file, "x"));
    }
    QVERIFY(QFile::link(outside, p + "/src/link"));
    // The first two entries are proper ones. The rest must delete nothing: paths that climb out of
    // the project, directly or through src/.., an absolute path, a file below res/, one reached
    // through a link, one that does not exist, and the folder src itself.
    QVERIFY(qb::WriteFileAtomic(BuildRecordPath(p),
                                "src/com/old/app/LameX.java\r\nlibs/awv_interface.jar\r\n../outside/canary.txt\r\n" +
                                    QFile::encodeName(outside) +
                                    "/canary.txt\r\nsrc/../../outside/canary.txt\r\nres/values/strings.xml\r\n"
                                    "src/link/canary.txt\r\nsrc/com/gone/X.java\r\nsrc\r\n"));

    const EarlierBuildFiles earlier = ClearEarlierBuildFiles(p);
    QVERIFY(!QFileInfo::exists(p + "/src/com/old/app/LameX.java"));
    QVERIFY(!QFileInfo::exists(p + "/libs/awv_interface.jar"));
    QVERIFY(!QFileInfo::exists(p + "/src/com/old"));  // the folders it leaves empty go too
    // Cleaning up empty folders stops at the first one still in use: com/old goes with its app
    // folder, but com stays because it also holds user/Keep.java.
    QVERIFY(QFileInfo(p + "/src/com").isDir());
    QCOMPARE(lwg::ReadAll(outside + "/canary.txt"), QByteArray("alive"));
    for (const char* file : {"src/com/user/Keep.java", "libs/user.jar", "res/values/strings.xml"})
      QVERIFY2(QFileInfo(p + "/" + file).isFile(), file);
    // libs/user.jar exists from before but is among the files this build writes, so it is not
    // reported as kept. Only Keep.java remains in the list.
    const QStringList written{"src/com/new/app/LameX.java", "libs/user.jar"};
    QCOMPARE(KeptUserFiles(earlier, written), QStringList{"src/com/user/Keep.java"});

    QVERIFY(QDir().mkpath(p + "/src/com/new/app"));
    QVERIFY(qb::WriteFileAtomic(p + "/src/com/new/app/LameX.java", "new"));
    QVERIFY(qb::WriteFileAtomic(p + "/libs/user.jar", "the build's now"));
    QString error;
    QVERIFY2(RecordBuildFiles(p, earlier, written, &error), qPrintable(error));
    // The record is in path order, libs before src, although written lists them the other way
    // round. It is a fresh list: entries of the old record, such as res/values/strings.xml, are
    // not carried over.
    QCOMPARE(lwg::ReadAll(BuildRecordPath(p)), QByteArray("libs/user.jar\r\nsrc/com/new/app/LameX.java\r\n"));
  }

  void linkedSourceFolderIsUnlinkedNotEmptied() {
    QTemporaryDir dir;
    const QString outside = dir.filePath("outside");
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(qb::WriteFileAtomic(outside + "/canary.txt", "alive"));
    const QString p = dir.filePath("P");
    QVERIFY(QDir().mkpath(p));
    QVERIFY(QFile::link(outside, p + "/src"));
    // Given a link, EmptyFolder removes the link itself, so no src is left afterwards, whereas a
    // real folder stays in place and is only emptied. A caller that needs the folder has to create
    // it again.
    QVERIFY(EmptyFolder(p + "/src"));
    // Tested apart from exists(), which follows links and would also report false for a link whose
    // target is gone.
    QVERIFY(!QFileInfo(p + "/src").isSymLink());
    QVERIFY(!QFileInfo::exists(p + "/src"));
    QCOMPARE(lwg::ReadAll(outside + "/canary.txt"), QByteArray("alive"));
    QVERIFY(EmptyFolder(dir.filePath("missing")));  // nothing to do, no failure
  }

  // The build works only in a folder of the project's own inside the
  // output folder; any other project name or output folder is refused
  // before anything is touched.
  void buildFoldersOnlyOfTheProjectsOwnFolder_data() {
    QTest::addColumn<QString>("workspace");  // "@" is the temporary output folder
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("named project") << "@"
                                   << "LameX" << true;
    // A dot within the name is allowed here although it could not be a Java class name. This check
    // is only about where the folder lies, not about the naming rules.
    QTest::newRow("name with a dot") << "@"
                                     << "Lame.X" << true;
    // An empty name or "." would make the project folder the output folder itself, and ".." its
    // parent, so other projects there could be emptied.
    QTest::newRow("empty name") << "@"
                                << "" << false;
    QTest::newRow("dot") << "@"
                         << "." << false;
    QTest::newRow("dot dot") << "@"
                             << ".." << false;
    QTest::newRow("blank") << "@"
                           << " " << false;
    QTest::newRow("leading blank") << "@"
                                   << " LameX" << false;
    QTest::newRow("trailing blank") << "@"
                                    << "LameX " << false;
    QTest::newRow("tab") << "@"
                         << "\t" << false;
    QTest::newRow("slash") << "@"
                           << "a/b" << false;
    QTest::newRow("up and out") << "@"
                                << "../out" << false;
    // Backslash and colon are refused on Linux as well, where they are ordinary characters, so the
    // answer does not depend on the machine.
    QTest::newRow("backslash") << "@"
                               << "a\\b" << false;
    QTest::newRow("drive colon") << "@"
                                 << "C:x" << false;
    QTest::newRow("line break") << "@"
                                << "Lame\nX" << false;
    QTest::newRow("no output folder") << ""
                                      << "LameX" << false;
    QTest::newRow("relative output folder") << "work"
                                            << "LameX" << false;
    QTest::newRow("missing output folder") << "@/missing"
                                           << "LameX" << false;
  }
  void buildFoldersOnlyOfTheProjectsOwnFolder() {
    QFETCH(QString, workspace);
    QFETCH(QString, project);
    QFETCH(bool, allowed);
    QTemporaryDir dir;
    // Puts the temporary folder's path in place of "@". In the last row this gives a subfolder
    // that nobody has created, so it is absolute but does not exist.
    workspace.replace("@", dir.path());
    QString error;
    // The message is optional: the verdict has to be the same with a null pointer as with a string
    // to fill.
    QCOMPARE(CheckProjectFolder(workspace, project, nullptr), allowed);
    QCOMPARE(CheckProjectFolder(workspace, project, &error), allowed);
    if (allowed) {
      QVERIFY(error.isEmpty());
    } else {
      QVERIFY(error.startsWith("The project folder \""));
      QVERIFY(error.contains("Nothing was emptied or built"));
    }
  }

  // --- Kindle libraries ---
  void kindleJarsKeepTheirTimes() {
    QTemporaryDir dir;
    const QString web = dir.filePath("awv");
    const QString libs = dir.filePath("libs");
    QVERIFY(QDir().mkpath(web));
    QVERIFY(QDir().mkpath(libs));
    // A fixed time in the past, in whole seconds and UTC, can't be confused with the time of
    // copying and does not depend on the time zone or on how finely the file system stores times.
    const QDateTime when = QDateTime(QDate(2014, 3, 1), QTime(12, 30, 0), Qt::UTC);
    for (const QString& name : KindleLibraryFiles()) {
      QVERIFY(qb::WriteFileAtomic(web + "/" + name, name.toUtf8()));
      QFile f(web + "/" + name);
      // Setting the time needs an open file. ReadWrite keeps the contents just written, whereas
      // WriteOnly alone would empty the file.
      QVERIFY(f.open(QIODevice::ReadWrite));
      QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // An older jar of the same name is already there, so the copy has to replace it and not stop
    // at an existing file. Each source jar contains its own name, which shows below that none was
    // mixed up.
    QVERIFY(qb::WriteFileAtomic(libs + "/awv_interface.jar", "older"));
    QString error;
    QVERIFY2(CopyKindleLibs(web, libs, &error), qPrintable(error));
    for (const QString& name : KindleLibraryFiles()) {
      QCOMPARE(lwg::ReadAll(libs + "/" + name), name.toUtf8());
      QCOMPARE(QFileInfo(libs + "/" + name).lastModified().toUTC(), when);
    }
  }

  void missingSecondJarStopsAfterTheFirst() {
    QTemporaryDir dir;
    const QString web = dir.filePath("awv");
    const QString libs = dir.filePath("libs");
    QVERIFY(QDir().mkpath(web));
    QVERIFY(QDir().mkpath(libs));
    QVERIFY(qb::WriteFileAtomic(web + "/awv_interface.jar", "i"));
    QString error;
    // The jars are copied in turn and the first failure ends the work. What was copied before it
    // stays in libs, so after a failure the folder may be only partly filled.
    QVERIFY(!CopyKindleLibs(web, libs, &error));
    QVERIFY2(error.contains("awv_android_factory.jar"), qPrintable(error));
    QCOMPARE(lwg::ReadAll(libs + "/awv_interface.jar"), QByteArray("i"));
    QVERIFY(!QFileInfo::exists(libs + "/awv_android_factory.jar"));
  }
};

// Runs the tests under a QCoreApplication, which needs no display. The .moc file must be included
// after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLoomwrightCoreProject)
#include "test_loomwright_core_project.moc"
