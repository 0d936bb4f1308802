// The web-app windows' rules without a window: which picture may become
// icons, when the icons may be written, and which files the three apps
// write into a folder, in what order, and how a failed write ends.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "refusal_of.h"
#include "stand_ins.h"
#include "temp_program_folder.h"
#include "text_file.h"
#include "webapp_forms.h"

using namespace lw::web;

namespace {

// A new QImage holds undefined pixels, so the fill is what makes the picture the same on every
// run. The tests vary its size; the colour is never looked at.
QImage Picture(int w, int h, QColor colour = Qt::red) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  return img;
}

// Hidden entries and folders are listed too, so a stray file left by a write shows up as a
// difference. The result is sorted by name and therefore says nothing about the order of writing:
// icon_112.png comes before icon_30.png because characters are compared, not numbers.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// Leaves an empty file, creating its parent folders first because opening a file for writing does
// not create them. A failure aborts the whole run, since a test without its input files would
// report something misleading.
void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
}

// Gives equal fields on every call, so a test can write one copy and build the expected manifest
// from another. The location is a web address; a test that wants a path inside the app also has to
// set localFile.
ChromeManifestFields SomeChromeApp() {
  ChromeManifestFields f;
  f.name = QStringLiteral("Space Run");
  f.description = QStringLiteral("A tiny game");
  f.location = QStringLiteral("http://www.example.org/play");
  return f;
}

// The launch path and the developer address are both acceptable as they stand, so a test can
// replace one of them and know that any problem comes from the replacement. The cache flag decides
// whether offline.appcache is written.
FirefoxManifestFields SomeFirefoxApp(bool cache) {
  FirefoxManifestFields f;
  f.appName = QStringLiteral("Space Run");
  f.description = QStringLiteral("A tiny game");
  f.launchPath = QStringLiteral("index.html");
  f.developerName = QStringLiteral("Jane Doe");
  f.developerUrl = QStringLiteral("http://www.example.org");
  f.offlineCache = cache;
  return f;
}

}  // namespace

// Qt Test finds the tests through the private slots and pairs each one with its rows by name, so a
// test and its _data slot must be renamed together. Tests that write use their own temporary
// folder and leave nothing behind for the next one.
class TestLoomwrightCoreWebappForms : public QObject {
  Q_OBJECT

 private slots:
  void iconPictureChecks_data();
  void iconPictureChecks();
  void iconCountChecks_data();
  void iconCountChecks();
  void iconsFollowTheirFileNames();
  void defaultPictureIsInTheProgramFolder();
  void fieldKindsOfEveryWindow_data();
  void fieldKindsOfEveryWindow();
  void amazonPermissionsWanted_data();
  void amazonPermissionsWanted();

  void chromeWritesManifestThenIcons();
  void chromeStopsAtTheFirstFailure();
  void firefoxWrites_data();
  void firefoxWrites();
  void firefoxStopsBeforeTheManifest();
  void amazonWritesItsManifest();
  void amazonReportsTheFile();
};

// An empty string means the picture is accepted. The smallest good side is 128, so 127 is refused.
// An empty 0 by 0 picture has equal sides, passes the square check and is refused as too small.
void TestLoomwrightCoreWebappForms::iconPictureChecks_data() {
  QTest::addColumn<QSize>("size");
  QTest::addColumn<QString>("chrome");
  QTest::addColumn<QString>("firefox");
  const QString chromeSquare = ChromeSquareMessage(), chromeSmall = ChromeTooSmallMessage();
  const QString firefoxSquare = FirefoxSquareMessage(), firefoxSmall = FirefoxTooSmallMessage();
  QTest::newRow("128 square") << QSize(128, 128) << QString() << QString();
  QTest::newRow("4096 square") << QSize(4096, 4096) << QString() << QString();
  QTest::newRow("127 square") << QSize(127, 127) << chromeSmall << firefoxSmall;
  QTest::newRow("empty") << QSize(0, 0) << chromeSmall << firefoxSmall;
  QTest::newRow("wide") << QSize(200, 100) << chromeSquare << firefoxSquare;
  QTest::newRow("tall") << QSize(128, 129) << chromeSquare << firefoxSquare;
  // Not square comes first, even for a picture that is also too small.
  QTest::newRow("small and wide") << QSize(20, 10) << chromeSquare << firefoxSquare;
}

// Chrome and Firefox get the same size but are compared with their own messages, so a mix-up of
// the two wordings fails here even where both refuse.
void TestLoomwrightCoreWebappForms::iconPictureChecks() {
  QFETCH(QSize, size);
  QFETCH(QString, chrome);
  QFETCH(QString, firefox);
  QCOMPARE(qbtest::RefusalOf([&](QString* error) { return CheckChromeIconPicture(size, error); }), chrome);
  QCOMPARE(qbtest::RefusalOf([&](QString* error) { return CheckFirefoxIconPicture(size, error); }), firefox);
}

// "An address" (http(s) with a host) and "a path inside the app": one rule
// each, whichever window's field holds it.
void TestLoomwrightCoreWebappForms::fieldKindsOfEveryWindow_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("chrome local file") << "chrome-local"
                                     << "index.html" << true;
  QTest::newRow("chrome local in a folder") << "chrome-local"
                                            << "game/start.html" << true;
  QTest::newRow("chrome local script") << "chrome-local"
                                       << "javascript:alert(1)" << false;
  QTest::newRow("chrome local climbs out") << "chrome-local"
                                           << "../../etc/passwd" << false;
  // No scheme is given, yet two leading slashes make a browser read the next part as a host, so
  // this would leave the app.
  QTest::newRow("chrome local other host") << "chrome-local"
                                           << "//evil.example/x.html" << false;
  QTest::newRow("firefox developer site") << "firefox-developer"
                                          << "https://www.example.org/" << true;
  // Accepted although it is only the beginning of an address: a field left at its initial text
  // must not count as a problem.
  QTest::newRow("firefox developer initial text") << "firefox-developer"
                                                  << "http://www." << true;
  QTest::newRow("firefox developer script") << "firefox-developer"
                                            << "javascript:alert(1)//http://" << false;
  QTest::newRow("firefox developer ftp") << "firefox-developer"
                                         << "ftp://x/" << false;
  QTest::newRow("firefox launch path script") << "firefox-launch"
                                              << "javascript:alert(1)" << false;
  QTest::newRow("amazon launch path") << "amazon-launch"
                                      << "index.html" << true;
  QTest::newRow("amazon launch path script") << "amazon-launch"
                                             << "javascript:alert(1)" << false;
  QTest::newRow("amazon launch path climbs out") << "amazon-launch"
                                                 << "../../.." << false;
  // %2e is an encoded dot, so this is ../x.html once decoded. Comparing only the raw text with two
  // dots would miss it.
  QTest::newRow("amazon launch path encoded climb") << "amazon-launch"
                                                    << "%2e%2e/x.html" << false;
}

// One field of an otherwise filled form is replaced by the row's text. Field names other than
// chrome-local and those starting with firefox end in the Amazon branch, so a new kind of field
// needs a branch of its own.
void TestLoomwrightCoreWebappForms::fieldKindsOfEveryWindow() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QStringList problems;
  if (field == "chrome-local") {
    ChromeManifestFields f = SomeChromeApp();
    f.localFile = true;
    f.location = text;
    problems = ChromeFieldProblems(f);
  } else if (field.startsWith("firefox")) {
    FirefoxManifestFields f = SomeFirefoxApp(false);
    (field == "firefox-developer" ? f.developerUrl : f.launchPath) = text;
    // Firefox problems are objects rather than plain strings; only their messages are kept, so the
    // checks below work alike for the three windows.
    for (const FieldProblem& p : FirefoxFieldProblems(f)) problems << p.message;
  } else {
    AmazonManifestFields f;
    f.verificationKey = "0000000-0000-0000-0000-000000000000";
    f.author = "Jane";
    f.launchPath = text;
    problems = AmazonFieldProblems(f);
  }
  QCOMPARE(problems.isEmpty(), accepted);
  // A refusal names what was given.
  if (!accepted) QVERIFY2(problems.join('\n').contains(text), qPrintable(problems.join('\n')));
}

// The count must match exactly, not just reach a minimum: Chrome takes 3 and refuses 4, Firefox
// takes 5 and refuses both 3 and 6.
void TestLoomwrightCoreWebappForms::iconCountChecks_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<bool>("firefoxAccepted");
  QTest::newRow("none") << 0 << false << false;
  QTest::newRow("two") << 2 << false << false;
  QTest::newRow("three") << 3 << true << false;
  QTest::newRow("four") << 4 << false << false;
  QTest::newRow("five") << 5 << false << true;  // Firefox OS with the two KaiOS icons
  QTest::newRow("six") << 6 << false << false;
}

void TestLoomwrightCoreWebappForms::iconCountChecks() {
  QFETCH(int, count);
  QFETCH(bool, accepted);
  QFETCH(bool, firefoxAccepted);
  // All the icons are 16 by 16, which fits neither app's list of sizes, yet the right count is
  // accepted. The checks therefore go by the number of icons and do not compare their sizes.
  const QVector<QImage> icons(count, Picture(16, 16));
  QCOMPARE(qbtest::RefusalOf([&](QString* error) { return CheckChromeIcons(icons, error); }),
           accepted ? QString() : ChromeNoIconMessage());
  QCOMPARE(qbtest::RefusalOf([&](QString* error) { return CheckFirefoxIcons(icons, error); }),
           firefoxAccepted ? QString() : FirefoxNoIconMessage());
}

// Names and pictures are separate lists matched by position, so reordering one without the other
// would store a picture under the wrong size. Firefox's order is not by size: 56 and 112 come
// after 30.
void TestLoomwrightCoreWebappForms::iconsFollowTheirFileNames() {
  QCOMPARE(ChromeIconFileNames(), QStringList({"icon_128.png", "icon_48.png", "icon_16.png"}));
  QCOMPARE(FirefoxIconFileNames(),
           QStringList({"icon_128.png", "icon_60.png", "icon_30.png", "icon_56.png", "icon_112.png"}));
  auto sizes = [](const QVector<QImage>& icons) {
    QList<int> out;
    for (const QImage& icon : icons) {
      // A picture that is not square turns the whole result into -1, which equals no expected
      // list, so comparing widths alone is enough afterwards.
      if (icon.width() != icon.height()) return QList<int>{-1};
      out << icon.width();
    }
    return out;
  };
  QCOMPARE(sizes(MakeChromeIcons(Picture(300, 300))), QList<int>({128, 48, 16}));
  QCOMPARE(sizes(MakeFirefoxIcons(Picture(300, 300))), QList<int>({128, 60, 30, 56, 112}));
  // A null picture gives an empty list instead of null icons, and the count checks refuse an empty
  // list.
  QVERIFY(MakeChromeIcons(QImage()).isEmpty());
  QVERIFY(MakeFirefoxIcons(QImage()).isEmpty());
}

void TestLoomwrightCoreWebappForms::defaultPictureIsInTheProgramFolder() {
  qbtest::TempProgramFolder program;
  QCOMPARE(QFileInfo(DefaultIconPicturePath()).absoluteFilePath(),
           QFileInfo(program.filePath(QStringLiteral("Res/EmptyApp.png"))).absoluteFilePath());
}

void TestLoomwrightCoreWebappForms::amazonPermissionsWanted_data() {
  QTest::addColumn<bool>("geolocation");
  QTest::addColumn<bool>("purchases");
  QTest::addColumn<bool>("authentication");
  // Counts through the eight combinations, one bit for each permission. For example, 5 gives the
  // row 101: geolocation and authentication on, purchases off.
  for (int bits = 0; bits < 8; ++bits)
    QTest::addRow("%d%d%d", bits & 1, (bits >> 1) & 1, (bits >> 2) & 1)
        << bool(bits & 1) << bool(bits & 2) << bool(bits & 4);
}

// One permission is enough, so only the row 000 expects false.
void TestLoomwrightCoreWebappForms::amazonPermissionsWanted() {
  QFETCH(bool, geolocation);
  QFETCH(bool, purchases);
  QFETCH(bool, authentication);
  AmazonManifestFields f;
  f.geolocation = geolocation;
  f.purchases = purchases;
  f.authentication = authentication;
  QCOMPARE(AmazonPermissionsWanted(f), geolocation || purchases || authentication);
}

// Covers the contents of a successful run. The listing is sorted, so the order of writing is shown
// by the test of the first failure instead.
void TestLoomwrightCoreWebappForms::chromeWritesManifestThenIcons() {
  QTemporaryDir out;
  QString error;
  QVERIFY2(WriteChromeApp(SomeChromeApp(), MakeChromeIcons(Picture(256, 256)), out.path(), &error), qPrintable(error));
  QCOMPARE(Entries(out.path()), QStringList({"icon_128.png", "icon_16.png", "icon_48.png", "manifest.json"}));
  QCOMPARE(qbtest::ReadAll(out.filePath("manifest.json")), qb::JoinLines(ChromeManifestLines(SomeChromeApp())));
  QCOMPARE(QImage(out.filePath("icon_48.png")).size(), QSize(48, 48));
}

void TestLoomwrightCoreWebappForms::chromeStopsAtTheFirstFailure() {
  // A folder where the second icon goes: the manifest and the first icon
  // are written, the third is not, the error names the file.
  QTemporaryDir out;
  // A folder cannot be opened as a file for writing, so this blocks exactly one icon without
  // relying on file permissions.
  QVERIFY(QDir().mkpath(out.filePath("icon_48.png")));
  QString error;
  QVERIFY(!WriteChromeApp(SomeChromeApp(), MakeChromeIcons(Picture(256, 256)), out.path(), &error));
  QVERIFY2(error.contains("icon_48.png"), qPrintable(error));
  QVERIFY(QFile::exists(out.filePath("manifest.json")));
  QVERIFY(QFile::exists(out.filePath("icon_128.png")));
  QVERIFY(!QFile::exists(out.filePath("icon_16.png")));
}

// The flavour travels as an int, which Qt Test can store without registering the enum, and is cast
// back in the test. It is the flavour passed in that selects the separator, so both kinds of line
// are tested on one system.
void TestLoomwrightCoreWebappForms::firefoxWrites_data() {
  QTest::addColumn<bool>("cache");
  QTest::addColumn<int>("flavour");
  QTest::addColumn<QStringList>("cacheLines");
  // The empty files made by the test appear here, while the icons and the manifest do not, because
  // the cache is built before them. Space, # and ? become %20, %23 and %3F; left bare, # and ?
  // would cut the URL short.
  const QStringList head = {"CACHE MANIFEST", "# Generated by Quillbox", "index.html"};
  const QStringList tail = {"NETWORK:", "*"};
  QTest::newRow("no cache") << false << int(qb::Flavour::Linux) << QStringList();
  // The cache lists the folder as it was before this run wrote anything,
  // each file as a relative URL.
  QTest::newRow("cache, Linux") << true << int(qb::Flavour::Linux)
                                << head + QStringList{"js/a%20b%23c%3F.js", "js/app.js"} + tail;
  QTest::newRow("cache, Windows") << true << int(qb::Flavour::Windows)
                                  << head + QStringList{"js\\a%20b%23c%3F.js", "js\\app.js"} + tail;
}

void TestLoomwrightCoreWebappForms::firefoxWrites() {
  QFETCH(bool, cache);
  QFETCH(int, flavour);
  QFETCH(QStringList, cacheLines);
  QTemporaryDir out;
  // These files must be in place before the write, since the cache lists what it finds in the
  // folder at that moment.
  Touch(out.filePath("index.html"));
  Touch(out.filePath("js/app.js"));
  Touch(out.filePath("js/a b#c?.js"));
  QString error;
  QVERIFY2(WriteFirefoxApp(SomeFirefoxApp(cache), MakeFirefoxIcons(Picture(256, 256)), out.path(), qb::Flavour(flavour),
                           &error),
           qPrintable(error));
  QStringList expected = {"icon_112.png", "icon_128.png", "icon_30.png", "icon_56.png",
                          "icon_60.png",  "index.html",   "js",          "manifest.webapp"};
  // The name sorts after manifest.webapp, so appending it keeps the list in the order Entries
  // returns. Without the cache, the same comparison proves that no such file was made.
  if (cache) expected << "offline.appcache";
  QCOMPARE(Entries(out.path()), expected);
  QCOMPARE(qbtest::ReadAll(out.filePath("manifest.webapp")),
           qb::JoinLines(FirefoxManifestLines(SomeFirefoxApp(cache))));
  if (cache) QCOMPARE(qbtest::ReadAll(out.filePath("offline.appcache")), qb::JoinLines(cacheLines));
  QCOMPARE(QImage(out.filePath("icon_30.png")).size(), QSize(30, 30));
  QCOMPARE(QImage(out.filePath("icon_56.png")).size(), QSize(56, 56));
  QCOMPARE(QImage(out.filePath("icon_112.png")).size(), QSize(112, 112));
}

void TestLoomwrightCoreWebappForms::firefoxStopsBeforeTheManifest() {
  // An icon that cannot be written: the cache is there, the old manifest is
  // left as it was.
  QTemporaryDir out;
  QVERIFY(QDir().mkpath(out.filePath("icon_60.png")));
  QFile old(out.filePath("manifest.webapp"));
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old");
  // Closing flushes the buffered text to disk. Otherwise it could arrive after the write under
  // test and hide a manifest that had been replaced.
  old.close();
  QString error;
  QVERIFY(!WriteFirefoxApp(SomeFirefoxApp(true), MakeFirefoxIcons(Picture(256, 256)), out.path(), qb::Flavour::Linux,
                           &error));
  QVERIFY2(error.contains("icon_60.png"), qPrintable(error));
  // Lines end in CR LF even with the Linux flavour, so the flavour does not choose the line
  // ending.
  QVERIFY(qbtest::ReadAll(out.filePath("offline.appcache")).startsWith("CACHE MANIFEST\r\n"));
  QCOMPARE(qbtest::ReadAll(out.filePath("manifest.webapp")), QByteArray("old"));
  // icon_30.png is third in the icon list, right after the blocked icon_60.png, so its absence
  // shows that the run stopped at the failure.
  QVERIFY(!QFile::exists(out.filePath("icon_30.png")));
}

void TestLoomwrightCoreWebappForms::amazonWritesItsManifest() {
  QTemporaryDir out;
  AmazonManifestFields f;
  f.verificationKey = QStringLiteral("1234567-89ab-cdef-0123-456789abcdef");
  f.launchPath = QStringLiteral("index.html");
  f.author = QStringLiteral("Jane Doe");
  f.purchases = true;
  QString error;
  QVERIFY2(WriteAmazonApp(f, out.path(), &error), qPrintable(error));
  // The Amazon app consists of its manifest alone: no icons and no cache may appear beside it.
  QCOMPARE(Entries(out.path()), QStringList{"web-app-manifest.json"});
  QCOMPARE(qbtest::ReadAll(out.filePath("web-app-manifest.json")), qb::JoinLines(AmazonManifestLines(f)));
}

void TestLoomwrightCoreWebappForms::amazonReportsTheFile() {
  QTemporaryDir out;
  QVERIFY(QDir().mkpath(out.filePath("web-app-manifest.json")));
  QString error;
  // The fields stay at their defaults because the failure wanted here is that of the file, which
  // is why the error has to name it.
  QVERIFY(!WriteAmazonApp(AmazonManifestFields(), out.path(), &error));
  QVERIFY2(error.contains("web-app-manifest.json"), qPrintable(error));
}

// Supplies main and runs the slots above. The moc file has to be included below because the class
// with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestLoomwrightCoreWebappForms)
#include "test_loomwright_core_webapp_forms.moc"
