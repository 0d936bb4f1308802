// The project file: what is written is read back as it was, and a file
// that is damaged, hand-edited wrong or from a newer Loomwright is refused
// with a message that names the problem.
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <QRegularExpression>

#include "existing_project.h"
#include "project_file.h"
#include "stand_ins.h"
#include "text_file.h"
#include "xml_doc.h"

namespace {

// The rows of folderOfAnotherProject_data repeat this project's name, variant and package id as
// literals, so a change to any of the three here must be made there too.
lw::Project Unusual() {
  lw::Project p;
  p.kind = lw::WizardKind::Kindle;
  p.project = "Lame_X2";
  // The name mixes characters XML must escape (&, <, > and quotes) with é, which iso-8859-1 can
  // hold, and 日本, which it can't. A writer that missed any of these cases would not give the same
  // name back.
  p.appName = QString::fromUtf8("Café & <Co> \"quoted\" 日本");
  p.packageId = "com.lame_co.app2";
  // Only the file's name is set. A test that reads the project back must first put a picture of
  // that name in the project folder.
  p.icon = lw::kProjectIconFile;
  p.iconBackground = "#1e90ff";
  p.target = "android-34";
  p.localContent = true;
  p.appUrl = "start page.html?a=1&b=2";
  p.fullScreen = true;
  p.hideMenu = true;
  p.noCache = false;
  // The highest version code the reader takes: one more, 2100000001, is refused in
  // brokenFilesAreRefused.
  p.versionCode = 2100000000;
  p.versionName = "10.0.3";
  p.keystore = QString::fromUtf8("/keys/ä & ü/release.jks");
  p.keyAlias = "release key";
  return p;
}

// Returns an empty string on success and the path on failure, so that a QCOMPARE with QString()
// prints which file could not be written. The folder must exist already, as QImage::save makes
// none.
QString WriteIcon(const QString& path, int width, int height) {
  QImage icon(width, height, QImage::Format_ARGB32);
  icon.fill(Qt::red);
  return icon.save(path, "PNG") ? QString() : path;
}

// Where a user reads about the file: the help page's section and the
// README's. Each gives its example file and its table of elements.
struct Documented {
  QString example;
  // In the order of the document's table, because the test compares the list with the writer's
  // order as well as its names.
  QStringList elements;
};

// Takes the part of the page from the heading with the id "projectfile" up to the next h2.
// Renaming that id, or putting another pre block before the example, makes the test read the wrong
// text.
Documented FromHelp() {
  const QString page = QString::fromUtf8(qbtest::ReadAll(QStringLiteral(QB_SOURCE_DIR "/res/program/Loomwright.html")));
  const qsizetype start = page.indexOf("<h2 id=\"projectfile\">");
  // The search for the next heading starts one character further on, or it would find this same
  // heading and give an empty section.
  const QString section = page.mid(start, page.indexOf("<h2", start + 1) - start);
  Documented d;
  // Field 1 is what follows the first <pre>, and the second call cuts it at the closing tag.
  d.example = section.section("<pre>", 1, 1).section("</pre>", 0, 0);
  // The ampersand has to be decoded last. The page's "&amp;lt;" stands for the text "&lt;"; with
  // &amp; decoded first, it would go on to become "<".
  d.example.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
  // Only rows whose first cell is a single word in code tags count as elements, so header rows and
  // cells with more text in them are passed over.
  for (const auto& m : QRegularExpression("<tr><td><code>(\\w+)</code></td>").globalMatch(section))
    d.elements << m.captured(1);
  return d;
}

// The README counterpart of FromHelp: the section runs to the next line that starts with #,
// whatever the heading's level. A line of the example starting with # would therefore cut the
// section short.
Documented FromReadme() {
  const QString readme = QString::fromUtf8(qbtest::ReadAll(QStringLiteral(QB_SOURCE_DIR "/README.md")));
  const qsizetype start = readme.indexOf("### The project file");
  const QString section = readme.mid(start, readme.indexOf("\n#", start + 1) - start);
  Documented d;
  // The opening fence is matched together with its line break, so the example starts at its first
  // character. The break before the closing fence stays, and the test trims it.
  d.example = section.section("```xml\n", 1, 1).section("```", 0, 0);
  // Without MultilineOption the ^ would match only at the start of the section, and no table row
  // would be found.
  for (const auto& m :
       QRegularExpression("^\\| `(\\w+)` \\|", QRegularExpression::MultilineOption).globalMatch(section))
    d.elements << m.captured(1);
  return d;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot of the same name ending in _data supplies
// its rows. A test declared outside the private slots section would not be run.
class TestLoomwrightCoreProjectFile : public QObject {
  Q_OBJECT

 private slots:
  // Writes a project with every field set, checks the raw bytes, then compares field by field what
  // the reader returns. A field added to lw::Project needs its own QCOMPARE here, as nothing
  // compares the structs as a whole.
  void writtenFileReadsBackAsItWas() {
    QTemporaryDir work;
    lw::Project p = Unusual();
    p.monochromeIcon = "art/mono.png";
    // The folder bears the project's name because the reader refuses a project file that lies in
    // any other folder, as everyProblemIsListed shows.
    const QString folder = work.path() + "/ws/" + p.project;
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(WriteIcon(folder + "/" + lw::kProjectIconFile, 200, 200), QString());
    QVERIFY(QDir().mkpath(folder + "/art"));
    // 160 pixels against the icon's 200, so that a mix-up of the two pictures would show in the
    // sizes compared below.
    QCOMPARE(WriteIcon(folder + "/art/mono.png", 160, 160), QString());
    const QString path = lw::ProjectFilePath(folder, p.project);
    QCOMPARE(QFileInfo(path).fileName(), QString("Lame_X2.lwproj"));
    QString error;
    QVERIFY2(lw::WriteProjectFile(path, p, &error), qPrintable(error));

    // The raw bytes are checked because the read-back alone would not notice a change of encoding,
    // line ends or format version made in the writer and the reader alike.
    const QByteArray bytes = qbtest::ReadAll(path);
    QVERIFY(
        bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<LoomwrightProject version=\"1\">\r\n"));
    QVERIFY(!bytes.contains("Pass"));  // no password field at all

    const lw::ProjectFileRead read = lw::ReadProjectFile(path);
    // Tested before the dereference below: project is empty when the file was refused, and
    // problems then says why.
    QVERIFY2(read.project, qPrintable(read.problems.join('\n')));
    QVERIFY(read.problems.isEmpty());
    const lw::Project& r = *read.project;
    QCOMPARE(r.kind, p.kind);
    QCOMPARE(r.project, p.project);
    QCOMPARE(r.appName, p.appName);
    QCOMPARE(r.packageId, p.packageId);
    QCOMPARE(r.icon, p.icon);
    QCOMPARE(r.iconBackground, p.iconBackground);
    QCOMPARE(r.monochromeIcon, p.monochromeIcon);  // relative, as written
    // The project keeps the path as text, while the read result carries the loaded picture.
    QCOMPARE(read.monochromeIcon.size(), QSize(160, 160));
    QCOMPARE(r.target, p.target);
    QCOMPARE(r.localContent, p.localContent);
    QCOMPARE(r.appUrl, p.appUrl);
    QCOMPARE(r.fullScreen, p.fullScreen);
    QCOMPARE(r.hideMenu, p.hideMenu);
    QCOMPARE(r.noCache, p.noCache);
    QCOMPARE(r.versionCode, p.versionCode);
    QCOMPARE(r.versionName, p.versionName);
    // The path comes back although the test makes no such file: reading a project does not require
    // its keystore to be there.
    QCOMPARE(r.keystore, p.keystore);
    QCOMPARE(r.keyAlias, p.keyAlias);
    // The workspace is the parent of the project folder, worked out from where the file lies, and
    // it uses the platform's separators, unlike iconPath below.
    QCOMPARE(read.workspace, QDir::toNativeSeparators(work.path() + "/ws"));
    QCOMPARE(read.iconPath, folder + "/" + lw::kProjectIconFile);
    QCOMPARE(read.icon.size(), QSize(200, 200));

    // The project travels with its folder: moved, it builds where it is now.
    QVERIFY(QDir().rename(work.path() + "/ws", work.path() + "/moved"));
    const lw::ProjectFileRead moved = lw::ReadProjectFile(work.path() + "/moved/Lame_X2/Lame_X2.lwproj");
    QVERIFY2(moved.project, qPrintable(moved.problems.join('\n')));
    QCOMPARE(moved.workspace, QDir::toNativeSeparators(work.path() + "/moved"));
    QCOMPARE(moved.iconPath, work.path() + "/moved/Lame_X2/" + lw::kProjectIconFile);
    QCOMPARE(moved.monochromeIcon.size(), QSize(160, 160));
  }

  // Each damaged file: its message, and no project.
  // The package kind: missing (a file of an earlier version) reads as an
  // APK, either name in any letter case, a Kindle project builds APKs only.
  void packageKindIsRead_data() {
    // The variant decides too: the same "aab" element is good for Android and refused for Kindle.
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("element");  // "-": none
    // An int and not the enum, so that -1 can stand for a refused file next to the real values.
    QTest::addColumn<int>("kind");         // -1: refused
    QTest::addColumn<QString>("message");
    QTest::newRow("no element") << "Android"
                                << "-" << int(lw::PackageKind::Apk) << "";
    QTest::newRow("apk") << "Android"
                         << "<Package>apk</Package>" << int(lw::PackageKind::Apk) << "";
    QTest::newRow("aab") << "Android"
                         << "<Package>aab</Package>" << int(lw::PackageKind::Bundle) << "";
    QTest::newRow("AAB with blanks") << "Android"
                                     << "<Package> AAB </Package>" << int(lw::PackageKind::Bundle) << "";
    QTest::newRow("unknown") << "Android"
                             << "<Package>zip</Package>" << -1
                             << "The field \"Package\" of the project file must be \"apk\" or \"aab\", not \"zip\".";
    QTest::newRow("Kindle apk") << "Kindle"
                                << "<Package>apk</Package>" << int(lw::PackageKind::Apk) << "";
    QTest::newRow("Kindle aab") << "Kindle"
                                << "<Package>aab</Package>" << -1 << "A Kindle Fire project is built as an APK";
  }
  // Takes the writer's own output for a small valid project and swaps only the Package element, so
  // a refusal can come from nothing else.
  void packageKindIsRead() {
    QFETCH(QString, variant);
    QFETCH(QString, element);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString folder = work.path() + "/Lame";
    QVERIFY(QDir().mkpath(folder));
    // The version code and name keep their defaults and no icon is set. The rows that expect a
    // project rely on the reader taking these as they are.
    lw::Project p;
    p.kind = variant == "Kindle" ? lw::WizardKind::Kindle : lw::WizardKind::Android;
    p.project = "Lame";
    p.appName = "Lame";
    p.packageId = "com.lame.app";
    p.target = "android-34";
    QString text = QString::fromUtf8(lw::ProjectFileContent(p));
    // Guards the replacement below: if the writer spelled the element differently, nothing would
    // be replaced and the "apk" rows would pass without testing anything.
    QVERIFY(text.contains("<Package>apk</Package>"));
    // The blanks before the element go with it, so the "no element" row leaves no empty line
    // behind.
    text.replace(QRegularExpression("\\s*<Package>apk</Package>"), element == "-" ? "" : element);
    QVERIFY(qb::WriteFileAtomic(folder + "/Lame.lwproj", text.toUtf8()));
    const lw::ProjectFileRead read = lw::ReadProjectFile(folder + "/Lame.lwproj");
    if (kind < 0) {
      QVERIFY(!read.project);
      QVERIFY2(read.problems.join('\n').contains(message), qPrintable(read.problems.join('\n')));
      return;
    }
    QVERIFY2(read.project, qPrintable(read.problems.join('\n')));
    QCOMPARE(int(read.project->package), kind);
  }

  // Each row makes one change to a valid file. "find" must occur in the writer's text and is
  // replaced wherever it occurs; "message" is a part of the expected problem, in which {folder}
  // stands for the project folder.
  void brokenFilesAreRefused_data() {
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("message");
    QTest::newRow("not XML") << "</LoomwrightProject>"
                             << ""
                             << "Lame.lwproj";
    // The name is replaced in the opening and the closing tag alike, so the file is still
    // well-formed XML and only its root element is wrong.
    QTest::newRow("another XML file") << "LoomwrightProject"
                                      << "Loomwright"
                                      << "is not a Loomwright project file";
    QTest::newRow("no format version") << " version=\"1\">"
                                       << ">"
                                       << "names no project format version";
    // The closing quote and bracket keep the search off the XML declaration, whose version is
    // "1.0".
    QTest::newRow("future version") << "version=\"1\">"
                                    << "version=\"2\">"
                                    << "was written by a newer Loomwright (project format 2); this Loomwright reads "
                                       "format 1.\rPlease update Loomwright to open it.";
    QTest::newRow("missing package") << "<PackageId>com.lame.app</PackageId>"
                                     << ""
                                     << "The project file has no field \"PackageId\".";
    QTest::newRow("missing version code") << "<VersionCode>7</VersionCode>"
                                          << ""
                                          << "The project file has no field \"VersionCode\".";
    QTest::newRow("blank application name") << "<AppName>Lame</AppName>"
                                            << "<AppName> </AppName>"
                                            << "The field \"AppName\" of the project file is empty.";
    QTest::newRow("version code not a number")
        << "<VersionCode>7</VersionCode>"
        << "<VersionCode>seven</VersionCode>"
        << "The field \"VersionCode\" of the project file must be a whole number from 1 to 2100000000, not \"seven\".";
    QTest::newRow("version code 0") << "<VersionCode>7</VersionCode>"
                                    << "<VersionCode>0</VersionCode>"
                                    << "must be a whole number from 1 to 2100000000, not \"0\"";
    // One above the limit but still within a 32-bit int, so it is the range that is checked here
    // and not a failed conversion.
    QTest::newRow("version code above Android's") << "<VersionCode>7</VersionCode>"
                                                  << "<VersionCode>2100000001</VersionCode>"
                                                  << "not \"2100000001\"";
    QTest::newRow("boolean of words") << "<HideMenu>0</HideMenu>"
                                      << "<HideMenu>maybe</HideMenu>"
                                      << "The field \"HideMenu\" of the project file must be -1 (yes) or 0 (no), not "
                                         "\"maybe\".";
    QTest::newRow("unknown variant") << "<Variant>Android</Variant>"
                                     << "<Variant>Tablet</Variant>"
                                     << "unknown variant \"Tablet\"";
    // Unlike the Package field, which is read in any letter case, the variant must be spelled
    // exactly.
    QTest::newRow("variant in other letter case") << "<Variant>Android</Variant>"
                                                  << "<Variant>android</Variant>"
                                                  << "unknown variant \"android\"";
    QTest::newRow("package without a dot") << "com.lame.app"
                                           << "lameapp"
                                           << "Invalid package name format!";
    QTest::newRow("package of a Java keyword") << "com.lame.app"
                                               << "com.new.app"
                                               << "new";
    QTest::newRow("target not a platform") << "android-34"
                                           << "android-x"
                                           << "The target \"android-x\" is no Android";
    QTest::newRow("target below the lowest") << "android-34"
                                             << "android-7"
                                             << "below android-8";
    QTest::newRow("version name of letters") << "<VersionName>2.1</VersionName>"
                                             << "<VersionName>2.1-beta</VersionName>"
                                             << "may hold only digits and dots";
    // The writer puts an empty Icon element when no icon is chosen. The icon rows replace it, and
    // the rows for optional fields keep it and add their element after it.
    QTest::newRow("missing icon") << "<Icon/>"
                                  << "<Icon>gone.png</Icon>"
                                  << "gone.png";
    // The picture is 200 by 150 pixels, made by the test function for every row.
    QTest::newRow("icon not square") << "<Icon/>"
                                     << "<Icon>wide.png</Icon>"
                                     << "Application icon must be square image.\r\"{folder}/wide.png\" is";
    // 143 pixels, one short of the 144 that documentationMatchesTheFile reads without complaint.
    QTest::newRow("icon too small") << "<Icon/>"
                                    << "<Icon>small.png</Icon>"
                                    << "Image is too small!";
    // The project file names itself as the icon: a file that exists and can be opened but holds no
    // image.
    QTest::newRow("icon no picture") << "<Icon/>"
                                     << "<Icon>Lame.lwproj</Icon>"
                                     << "can't be used";
    QTest::newRow("icon background no colour") << "<Icon/>"
                                               << "<Icon/><IconBackground>blue</IconBackground>"
                                               << "The icon background \"blue\" is no colour";
    QTest::newRow("missing monochrome icon") << "<Icon/>"
                                             << "<Icon/><MonochromeIcon>gone.png</MonochromeIcon>"
                                             << "The monochrome icon \"{folder}/gone.png\" can't be used";
    QTest::newRow("monochrome icon not square") << "<Icon/>"
                                                << "<Icon/><MonochromeIcon>wide.png</MonochromeIcon>"
                                                << "The monochrome icon \"{folder}/wide.png\" can't be used: "
                                                   "Application icon must be square image.";
    // A repeated field is refused by its name, whichever it is.
    QTest::newRow("package twice") << "<PackageId>com.lame.app</PackageId>"
                                   << "<PackageId>com.lame.app</PackageId><PackageId>com.other.app</PackageId>"
                                   << "The field \"PackageId\" is in the project file 2 times";
    QTest::newRow("application name thrice") << "<AppName>Lame</AppName>"
                                             << "<AppName>Lame</AppName><AppName>B</AppName><AppName>C</AppName>"
                                             << "The field \"AppName\" is in the project file 3 times";
    // Both elements are added by the row, so the count of 2 holds only as long as the writer
    // leaves out an icon background that was not chosen.
    QTest::newRow("optional field twice") << "<Icon/>"
                                          << "<Icon/><IconBackground>#ffffff</IconBackground>"
                                             "<IconBackground>#000000</IconBackground>"
                                          << "The field \"IconBackground\" is in the project file 2 times";
    // Names that become file and folder names must fit the file system.
    QTest::newRow("package of 100000 letters")
        << "com.lame.app"
        << "com." + QString(100000, 'a') << "of the package name is 100000 letters long";
    // One letter more than the 255 that common file systems allow for a single name.
    QTest::newRow("package part of 256 letters") << "com.lame.app"
                                                 << "com." + QString(256, 'a') + ".app"
                                                 << "of the package name is 256 letters long";
    // Each part has 250 letters and is short enough by itself. Seventeen parts with their dots
    // make 17 * 251 = 4267, and with "com." and "app" 4274 letters, so only the whole is too long.
    QTest::newRow("package too deep") << "com.lame.app"
                                      << "com." + (QString(250, 'a') + '.').repeated(17) + "app"
                                      << "longer than the 4095 letters";
    QTest::newRow("project name of 224 letters") << "<Project>Lame</Project>"
                                                 << "<Project>" + QString(224, 'L') + "</Project>"
                                                 << "is 224 letters long";
  }
  void brokenFilesAreRefused() {
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString folder = work.path() + "/Lame";
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(WriteIcon(folder + "/wide.png", 200, 150), QString());
    QCOMPARE(WriteIcon(folder + "/small.png", 143, 143), QString());
    // The variant is left at its default, which the rows searching for <Variant>Android</Variant>
    // depend on. The values set below are quoted in the rows as well, such as version code 7.
    lw::Project p;
    p.project = "Lame";
    p.appName = "Lame";
    p.packageId = "com.lame.app";
    p.target = "android-34";
    p.versionCode = 7;
    p.versionName = "2.1";
    QString text = QString::fromUtf8(lw::ProjectFileContent(p));
    // A row whose text is no longer in the file would change nothing, and the file would then be
    // read as valid. This check names the real cause.
    QVERIFY2(text.contains(find), qPrintable(text));
    QVERIFY(!text.contains("IconBackground"));  // written only when chosen
    text.replace(find, replace);
    const QString path = folder + "/Lame.lwproj";
    // The values are plain ASCII, so the UTF-8 bytes written here agree with the iso-8859-1 the
    // file declares.
    QVERIFY(qb::WriteFileAtomic(path, text.toUtf8()));

    const lw::ProjectFileRead read = lw::ReadProjectFile(path);
    QVERIFY(!read.project);
    // The folder is a new temporary one for each row, so its name can be put into the message only
    // here. The check looks for a part of the text, so further problems in the list do no harm.
    QVERIFY2(read.problems.join('\n').contains(QString(message).replace("{folder}", folder)),
             qPrintable(read.problems.join('\n')));
  }

  // Every problem of a hand-edited file is listed at once.
  // The help and the README describe every element the writer writes, in
  // its order, and their example is a project file that reads as it says.
  void documentationMatchesTheFile_data() {
    QTest::addColumn<QString>("example");
    QTest::addColumn<QStringList>("elements");
    // Both documents are read from the source tree when the test runs, so an edit to either can
    // fail this test without any change to the code.
    const Documented help = FromHelp(), readme = FromReadme();
    QTest::newRow("help") << help.example << help.elements;
    QTest::newRow("README") << readme.example << readme.elements;
  }
  void documentationMatchesTheFile() {
    QFETCH(QString, example);
    QFETCH(QStringList, elements);
    // The writer's own list, so an element added to the file and named in
    // neither document fails here.
    QCOMPARE(elements, lw::ProjectFileElements());

    QTemporaryDir work;
    // The example names its project LameX, and the folder and the file must bear that name for it
    // to be read.
    const QString folder = work.path() + "/checkout/LameX";
    QVERIFY(QDir().mkpath(folder));
    // The example names this icon, and a project whose icon is missing is refused, so the picture
    // has to be there before the file is read.
    QCOMPARE(WriteIcon(folder + "/launcher-icon.png", 144, 144), QString());
    QVERIFY(qb::WriteFileAtomic(folder + "/LameX.lwproj", example.toUtf8()));
    const lw::ProjectFileRead read = lw::ReadProjectFile(folder + "/LameX.lwproj");
    QVERIFY2(read.project, qPrintable(read.problems.join('\n')));
    const lw::Project& p = *read.project;
    QCOMPARE(p.project, QString("LameX"));
    QCOMPARE(p.appName, QString("Awesome App"));
    QVERIFY(p.localContent);
    QCOMPARE(p.appUrl, QString("index.html"));
    QCOMPARE(p.versionCode, 8);
    QCOMPARE(read.iconPath, QDir::cleanPath(folder + "/launcher-icon.png"));
    QCOMPARE(read.workspace, QDir::toNativeSeparators(work.path() + "/checkout"));
    // Written back, it is the example (bar the writer's comments and line ends).
    QString written = QString::fromLatin1(lw::ProjectFileContent(p)).remove('\r');
    // Takes the blanks before a comment along, so no empty lines remain. The pattern stops at the
    // first >, so a writer's comment with that character inside would not be removed.
    written.remove(QRegularExpression("\\s*<!--[^>]*-->"));
    // The two documents leave different line breaks around their example. Trimming and adding one
    // brings both to the single line end the writer closes with.
    QCOMPARE(written, example.trimmed() + "\n");

    // A hand-written file may be UTF-8.
    QString utf8 = example;
    // The declared encoding has to change with the bytes: read as iso-8859-1, each Cyrillic letter
    // would come out as two wrong characters.
    utf8.replace("iso-8859-1", "utf-8").replace("Awesome App", QString::fromUtf8("Ящик &amp; café"));
    QVERIFY(qb::WriteFileAtomic(folder + "/LameX.lwproj", utf8.toUtf8()));
    const lw::ProjectFileRead utf8Read = lw::ReadProjectFile(folder + "/LameX.lwproj");
    QVERIFY2(utf8Read.project, qPrintable(utf8Read.problems.join('\n')));
    QCOMPARE(utf8Read.project->appName, QString::fromUtf8("Ящик & café"));
    // 1071 is the code of Я. The writer keeps to iso-8859-1 even for a project read from UTF-8, so
    // a letter outside that set is written as a numeric reference.
    QVERIFY(QString::fromLatin1(lw::ProjectFileContent(*utf8Read.project)).contains("&#1071;"));
  }

  // One file with four faults: a package without a dot, a target too low, a negative version code
  // and the wrong folder. The reader must go on after the first one and report them in this order.
  void everyProblemIsListed() {
    QTemporaryDir work;
    QVERIFY(QDir().mkpath(work.path() + "/Elsewhere"));
    const QString path = work.path() + "/Elsewhere/Lame.lwproj";
    // The XML declaration and the Icon and Package elements are left out as well. The count of
    // four below shows that none of these is a problem.
    QVERIFY(qb::WriteFileAtomic(path,
                                "<LoomwrightProject version=\"1\"><Variant>Kindle</Variant>"
                                "<Project>Lame</Project><AppName>Lame</AppName>"
                                "<PackageId>nodot</PackageId><Target>android-16</Target>"
                                "<LocalContent>0</LocalContent><AppURL>http://x</AppURL>"
                                "<Fullscreen>0</Fullscreen><HideMenu>0</HideMenu><NoCache>-1</NoCache>"
                                "<VersionCode>-3</VersionCode><VersionName>1.0</VersionName>"
                                "</LoomwrightProject>"));
    const lw::ProjectFileRead read = lw::ReadProjectFile(path);
    QVERIFY(!read.project);
    // A failed QCOMPARE leaves the function, so the indexes below are not reached with a shorter
    // list.
    QCOMPARE(read.problems.size(), 4);
    QVERIFY(read.problems[0].startsWith("Invalid package name format!"));
    // android-16 would do for an Android project, whose lowest is android-8, so this message also
    // shows that the variant was taken into account.
    QVERIFY2(read.problems[1].contains("below android-17"), qPrintable(read.problems[1]));  // Kindle's lowest
    QVERIFY(read.problems[2].contains("not \"-3\""));
    // The project folder is the file's folder: a file moved out of it would
    // build a project elsewhere.
    QVERIFY2(read.problems[3].contains("must stay in its project folder \"Lame\""), qPrintable(read.problems[3]));
  }

  // Building into an existing project folder is asked about only when the
  // folder holds what is not this project's.
  void folderOfAnotherProject_data() {
    QTest::addColumn<QStringList>("content");  // files (a trailing / makes a folder); "project:<variant>,<package>"
    QTest::addColumn<bool>("asked");
    // "-" means that the folder is not made at all, while the empty list of the next row makes it
    // and leaves it empty.
    QTest::newRow("no folder") << QStringList{"-"} << false;
    QTest::newRow("empty folder") << QStringList() << false;
    QTest::newRow("an empty assets folder, as Next leaves it") << QStringList{"assets/"} << false;
    QTest::newRow("content in assets, no project file") << QStringList{"assets/index.html"} << true;
    QTest::newRow("a file of someone else") << QStringList{"notes.txt"} << true;
    // Only assets may be there empty; an empty folder of any other name already counts as someone
    // else's.
    QTest::newRow("an empty folder of another name") << QStringList{"src/"} << true;
    // With this project's own file present, the other contents no longer matter, though notes.txt
    // alone leads to the question two rows above.
    QTest::newRow("this project's file") << QStringList{"project:Kindle,com.lame_co.app2", "notes.txt", "src/a"}
                                         << false;
    QTest::newRow("another package's file") << QStringList{"project:Kindle,com.other.app", "src/"} << true;
    // The package is the same here and only the variant differs: both must match for the folder to
    // count as this project's.
    QTest::newRow("the other variant's file") << QStringList{"project:Android,com.lame_co.app2"} << true;
    // The file has the right name but holds just the letter x, so it can't show whose folder this
    // is.
    QTest::newRow("a damaged project file") << QStringList{"Lame_X2.lwproj"} << true;
    QTest::newRow("another project's file name") << QStringList{"Other.lwproj"} << true;
  }
  void folderOfAnotherProject() {
    QFETCH(QStringList, content);
    QFETCH(bool, asked);
    QTemporaryDir work;
    lw::Project p = Unusual();
    // Unusual() names an icon file that these folders don't hold, and a project file with a
    // missing icon is refused when read.
    p.icon.clear();
    const QString folder = work.path() + "/" + p.project;
    if (content != QStringList{"-"}) QVERIFY(QDir().mkpath(folder));
    for (const QString& item : content) {
      if (item == "-") continue;
      // For "project:Kindle,com.other.app" the part after the colon up to the comma gives the
      // variant, Kindle, and the part after the comma gives the package, com.other.app.
      if (item.startsWith("project:")) {
        lw::Project other = p;
        other.kind =
            item.section(':', 1).section(',', 0, 0) == "Kindle" ? lw::WizardKind::Kindle : lw::WizardKind::Android;
        other.packageId = item.section(',', 1);
        // Written under this project's file name whatever it holds, so the answer has to come from
        // the variant and package inside the file.
        QVERIFY(lw::WriteProjectFile(lw::ProjectFilePath(folder, p.project), other, nullptr));
      } else if (item.endsWith('/')) {
        QVERIFY(QDir().mkpath(folder + "/" + item));
      } else {
        // For an item such as "src/a" the folder src is made first, then the file in it.
        QVERIFY(QDir().mkpath(QFileInfo(folder + "/" + item).path()));
        QVERIFY(qb::WriteFileAtomic(folder + "/" + item, "x"));
      }
    }
    QCOMPARE(lw::FolderHoldsAnotherProject(folder, p.project, p.kind, p.packageId), asked);
  }
};

// Supplies main() for the test program. The .moc file is included after it because a class with
// Q_OBJECT that is defined in a .cpp file needs its generated code in that same file.
QTEST_MAIN(TestLoomwrightCoreProjectFile)
#include "test_loomwright_core_project_file.moc"
