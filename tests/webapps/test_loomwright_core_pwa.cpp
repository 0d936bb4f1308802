// The installable web app without a window: which fields are refused or
// warned about, the manifest and its icons, the lines the start page gets
// and how they are put in, and the service worker's list and cache version.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <QUrl>
#include <cstdio>
#include <cmath>

#include "fifo_guard.h"
#include "refusal_of.h"
#include "stand_ins.h"
#include "text_file.h"
#include "webapp_forms.h"

using namespace lw::web;

namespace {

// The pixels are filled at once because a QImage made from a size alone starts with undefined
// contents. The picture is square and opaque, and the same size and colour give the same pixels,
// so two runs can be compared byte for byte.
QImage Picture(int size, QColor colour = Qt::blue) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(colour);
  return img;
}

// Creates the parent folders first, so "js/app.js" can be written into an empty folder. The file
// is flushed and closed when f leaves scope, so a following call already reads the full contents.
// An existing file is overwritten.
void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  // Ends the whole test program. A QVERIFY here would return from this helper only, and the
  // calling test would go on without its file.
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(data);
}

// The base that the tests start from: a name, a service worker, and the defaults for the rest.
// PwaProblems accepts it as it is, so a test that changes one field sees the effect of that field
// alone.
PwaManifestFields SomeApp() {
  PwaManifestFields f;
  f.name = QStringLiteral("Space Run");
  f.serviceWorker = true;
  return f;
}

// Cuts the hexadecimal version out of the worker's text. Without a matching line the result is
// empty, so a comparison of two versions means something only while the pattern fits; the length
// check in unchangedAppGivesTheSameWorker fails when it no longer does.
QByteArray SwVersion(const QByteArray& sw) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("const VERSION = \"([0-9a-f]+)\";")).match(QString::fromUtf8(sw));
  return m.captured(1).toLatin1();
}

}  // namespace

// Qt Test runs each private slot as a test of its own, and a slot ending in _data supplies the
// rows for the slot named before the suffix. The tests share no members and make their own
// temporary folders, so they can run singly or in any order.
class TestLoomwrightCorePwa : public QObject {
  Q_OBJECT

 private slots:
  void problems_data();
  void problems();
  void warnings();
  void manifestIsJsonWithRelativeIcons();
  void iconSizesAndMaskableSafeZone();
  void headLinesFollowTheStartPage();
  void insertHeadLines_data();
  void insertHeadLines();
  void firstGenerationListsWhatItWrites();
  void unchangedAppGivesTheSameWorker();
  void changedFileGivesANewCache();
  void listingSkipsPipesAndEncodesNames();
  void startPageEditedOnceAndOnlyWithAHead();
  void listingLeavesOutWhatCannotBeServed();
  void escapedNames_data();
  void escapedNames();
  void usersOwnWorkerIsNeverReplacedUnasked();
  void usersManifestMembersAreKept();
  void nothingIsWrittenWhenThePageCannotBe();
  void workerKnowsTheStartPage();
  void defaultIdFromTheScope();
  void contentTypesOfTheListedFiles();
  void fileSizes_data();
  void fileSizes();
};

// Each row changes one field of SomeApp(). The third column is a piece of the expected message
// rather than all of it, so the rest of the wording may change without touching the rows.
void TestLoomwrightCorePwa::problems_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("problem");  // empty: accepted
  QTest::newRow("good") << "name"
                        << "Space Run"
                        << "";
  // Two spaces rather than an empty string: a name of blanks only counts as empty.
  QTest::newRow("no name") << "name"
                           << "  "
                           << "The app name is empty.";
  QTest::newRow("start in a folder") << "start"
                                     << "game/index.html"
                                     << "";
  // A query is part of the address to open, not of the file name, so it does not make the path
  // invalid.
  QTest::newRow("start with a query") << "start"
                                      << "index.html?from=app"
                                      << "";
  QTest::newRow("start empty") << "start"
                               << ""
                               << "The start page is empty";
  QTest::newRow("start script") << "start"
                                << "javascript:alert(1)"
                                << "is not a path inside the app";
  QTest::newRow("start climbs") << "start"
                                << "../index.html"
                                << "is not a path inside the app";
  QTest::newRow("start dotdot inside") << "start"
                                       << "a/../index.html"
                                       << "is not a path inside the app";
  // %2e is an encoded dot, and browsers treat %2e%2e as ".." when they resolve an address. The
  // check therefore has to see through the encoding.
  QTest::newRow("start encoded dotdot") << "start"
                                        << "%2e%2e/index.html"
                                        << "is not a path inside the app";
  QTest::newRow("start address") << "start"
                                 << "https://example.org/"
                                 << "is not a path inside the app";
  // An address that begins with two slashes keeps the scheme but names another host, so it leaves
  // the app although it has no "https:" in it.
  QTest::newRow("start other host") << "start"
                                    << "//example.org/index.html"
                                    << "is not a path inside the app";
  // A leading slash is refused for the start page, while the scope and the id accept one in the
  // rows below.
  QTest::newRow("start origin root") << "start"
                                     << "/index.html"
                                     << "is not a path inside the app";
  QTest::newRow("scope folder") << "scope"
                                << "./"
                                << "";
  QTest::newRow("scope climbs") << "scope"
                                << "../"
                                << "is not a path inside the app";
  // The scope is well formed by itself. It is refused because the default start page, index.html,
  // does not lie below game/, so the two fields are checked against each other.
  QTest::newRow("scope misses start") << "scope"
                                      << "game/"
                                      << "is not inside the scope";
  QTest::newRow("display fullscreen") << "display"
                                      << "fullscreen"
                                      << "";
  QTest::newRow("display unknown") << "display"
                                   << "window"
                                   << "Unknown display \"window\"";
  QTest::newRow("orientation unknown") << "orientation"
                                       << "upside"
                                       << "Unknown orientation \"upside\"";
  // Every lock type of the screen orientation API.
  for (const char* o :
       {"natural", "portrait-primary", "portrait-secondary", "landscape-primary", "landscape-secondary"})
    QTest::newRow(o) << "orientation" << o << "";
  // This is the common beginning of two accepted values, so a check by prefix would let it
  // through. The whole word has to match.
  QTest::newRow("orientation half") << "orientation"
                                    << "portrait-"
                                    << "Unknown orientation";
  // CSS colours as browsers take them; only what they report is refused.
  for (const char* c :
       {"#fff", "#FFF", "#ff000080", "#f008", "red", "RebeccaPurple", "transparent", "rgb(1,2,3)", "rgba(1, 2, 3, 0.5)",
        "rgb(1 2 3 / 50%)", "rgb(10%, 20%, 30%)", "hsl(120, 50%, 50%)", "hsl(120deg 50% 50%)", "hwb(120 10% 10%)",
        "lab(50% 40 59.5)", "oklch(0.7 0.1 200)", "color(srgb 1 0 0)", "  #a0b1c2  "})
    QTest::newRow(c) << "theme" << c << "";
  // Near misses of the accepted forms: a wrong number of digits, a missing component, commas mixed
  // with spaces, percentages mixed with plain numbers, a slash with no alpha after it, a missing
  // closing bracket. The prefix "refused" keeps these row names apart from the accepted ones.
  for (const char* c : {"#ff", "#fffff", "#ggg", "rgb(1,2)", "rgb(1, 2 3)", "rgb(1%, 2, 3)", "rgb(1 2 3 / )", "blurple",
                        "hsl(120, 50, 50)", "color(cmyk 1 0 0)", "rgb(1,2,3", "url(x)"})
    QTest::newRow(qPrintable(QStringLiteral("refused %1").arg(c))) << "theme" << c << "is not a CSS colour";
  QTest::newRow("background named") << "background"
                                    << "red"
                                    << "";
  QTest::newRow("background bad") << "background"
                                  << "nocolour"
                                  << "The background colour \"nocolour\"";
  QTest::newRow("background upper") << "background"
                                    << "#A0B1C2"
                                    << "";
  QTest::newRow("lang") << "lang"
                        << "pt-BR"
                        << "";
  QTest::newRow("lang bad") << "lang"
                            << "english!"
                            << "The language \"english!\"";
  QTest::newRow("id") << "id"
                      << "space-run"
                      << "";
  // Unlike the start page, an id may be a path from the site's root. It still has to stay on the
  // same site, as the refused rows after it show.
  QTest::newRow("id from the root") << "id"
                                    << "/app/game/index.html"
                                    << "";
  QTest::newRow("id root") << "id"
                           << "/"
                           << "";
  QTest::newRow("id address") << "id"
                              << "https://evil.example/"
                              << "The app id";
  QTest::newRow("id other host") << "id"
                                 << "//evil.example/x"
                                 << "The app id";
  QTest::newRow("id climbs") << "id"
                             << "../x"
                             << "The app id";
  QTest::newRow("scope from the root") << "scope"
                                       << "/app/"
                                       << "";
  // The same path with a closing slash is accepted in the row before. Without the slash it names a
  // file rather than a folder.
  QTest::newRow("scope from the root, no folder") << "scope"
                                                  << "/app"
                                                  << "is not a folder's path from the site's root";
}

// Puts the row's value into the one field it names and asks for the list of problems. A row with a
// new field name needs its own line here, or the unchanged app would be tested instead.
void TestLoomwrightCorePwa::problems() {
  QFETCH(QString, field);
  QFETCH(QString, value);
  QFETCH(QString, problem);
  PwaManifestFields f = SomeApp();
  if (field == "name") f.name = value;
  if (field == "start") f.startPage = value;
  if (field == "scope") f.scope = value;
  if (field == "display") f.display = value;
  if (field == "orientation") f.orientation = value;
  if (field == "theme") f.themeColor = value;
  if (field == "background") f.backgroundColor = value;
  if (field == "lang") f.lang = value;
  if (field == "id") f.id = value;
  const QStringList problems = PwaProblems(f);
  if (problem.isEmpty()) {
    QCOMPARE(problems, QStringList());
  } else {
    // One wrong field gives one message and no follow-up messages. The size is checked first
    // because the next line reads element 0.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(problem), qPrintable(problems[0]));
  }
}

// Goes through the limits one at a time, each from both sides: 12 and 13 characters for the short
// name, 512 and 511 pixels for an unscaled picture, 144 and 143 for a picture that is taken at
// all.
void TestLoomwrightCorePwa::warnings() {
  PwaManifestFields f = SomeApp();
  QCOMPARE(PwaWarnings(f, QSize(512, 512)), QStringList());
  // Exactly 12 characters, the longest short name that gives no warning. "Thirteen char" below has
  // 13 and gives one.
  f.shortName = QStringLiteral("Twelve chars");
  QCOMPARE(PwaWarnings(f, QSize(1024, 1024)), QStringList());
  f.shortName = QStringLiteral("Thirteen char");
  QCOMPARE(PwaWarnings(f, QSize(512, 512)).size(), 1);
  // Cleared so that the warning about the picture is counted alone.
  f.shortName.clear();
  // 144 is the smallest side that CheckPwaIconPicture accepts, yet it is below 512. Such a picture
  // is taken, but with a warning that it is scaled up.
  const QStringList small = PwaWarnings(f, QSize(144, 144));
  QCOMPARE(small.size(), 1);
  QVERIFY2(small[0].contains("144x144") && small[0].contains("scaled up"), qPrintable(small[0]));
  QCOMPARE(PwaWarnings(f, QSize(511, 511)).size(), 1);
  f.display = QStringLiteral("browser");
  // The picture and the name are within their limits here, so the note about the display mode has
  // to be the only entry.
  QCOMPARE(PwaWarnings(f, QSize(512, 512)), QStringList({PwaBrowserDisplayNote()}));
  QVERIFY(PwaBrowserDisplayNote().contains("do not offer to install"));
  // Not square is refused, and under Chromium's 144 pixels.
  QVERIFY(!qbtest::RefusalOf([&](QString* error) { return CheckPwaIconPicture(QSize(200, 100), error); }).isEmpty());
  // 143 is the last refused side. The message has to name both the size given and the size needed;
  // the pattern "%1x%1" is filled twice by one argument, so 143 becomes "143x143 pixels".
  for (const int side : {1, 48, 143}) {
    const QString refusal =
        qbtest::RefusalOf([&](QString* error) { return CheckPwaIconPicture(QSize(side, side), error); });
    QVERIFY2(refusal.contains(QStringLiteral("%1x%1 pixels").arg(side)) && refusal.contains("144x144"),
             qPrintable(refusal));
  }
  QVERIFY(qbtest::RefusalOf([&](QString* error) { return CheckPwaIconPicture(QSize(144, 144), error); }).isEmpty());
}

// Reads the generated lines back with Qt's JSON parser instead of comparing text, so spacing and
// the order of members may change freely.
void TestLoomwrightCorePwa::manifestIsJsonWithRelativeIcons() {
  PwaManifestFields f = SomeApp();
  // The quotation marks would end the JSON string early if they were not escaped, and the é shows
  // that letters outside ASCII survive the way to bytes and back.
  f.name = QStringLiteral("Space \"Run\" \u00e9");
  f.shortName = QStringLiteral("Space");
  f.description = QStringLiteral("A tiny game");
  f.lang = QStringLiteral("en");
  f.id = QStringLiteral("space");
  // Given in capitals and expected as "#a0b1c2" below: the manifest holds the colour in lower
  // case.
  f.themeColor = QStringLiteral("#A0B1C2");
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(qb::JoinLines(PwaManifestLines(f)), &error);
  QCOMPARE(error.error, QJsonParseError::NoError);
  const QJsonObject m = doc.object();
  QCOMPARE(m["name"].toString(), f.name);
  QCOMPARE(m["short_name"].toString(), QStringLiteral("Space"));
  QCOMPARE(m["start_url"].toString(), QStringLiteral("index.html"));
  QCOMPARE(m["scope"].toString(), QStringLiteral("./"));
  QCOMPARE(m["display"].toString(), QStringLiteral("standalone"));
  QCOMPARE(m["theme_color"].toString(), QStringLiteral("#a0b1c2"));
  QCOMPARE(m["id"].toString(), QStringLiteral("space"));
  const QJsonArray icons = m["icons"].toArray();
  // Three icons from two sizes: the 512 pixel size appears twice, once for any use and once as the
  // maskable picture. The loop below relies on this count and on the order.
  QCOMPARE(icons.size(), 3);
  const QStringList src = {"icon-192.png", "icon-512.png", "icon-maskable-512.png"};
  const QStringList sizes = {"192x192", "512x512", "512x512"};
  const QStringList purposes = {"any", "any", "maskable"};
  for (int i = 0; i < 3; ++i) {
    QCOMPARE(icons[i].toObject()["src"].toString(), src[i]);
    QCOMPARE(icons[i].toObject()["sizes"].toString(), sizes[i]);
    QCOMPARE(icons[i].toObject()["purpose"].toString(), purposes[i]);
  }
  // Fields not given are left out.
  PwaManifestFields bare = SomeApp();
  const QJsonObject b = QJsonDocument::fromJson(qb::JoinLines(PwaManifestLines(bare))).object();
  // The members have to be absent, not present with empty values.
  QVERIFY(!b.contains("short_name") && !b.contains("description") && !b.contains("lang") && !b.contains("id"));
}

// Frames a picture in red, makes the icons from it, and then looks for red, blue and background at
// chosen places. The frame marks the picture's outer edge, so its position shows whether anything
// was cropped or put outside the safe area.
void TestLoomwrightCorePwa::iconSizesAndMaskableSafeZone() {
  // A picture with a red frame: the frame must lie wholly inside the circle.
  QImage picture = Picture(600, Qt::blue);
  // i runs along the side and w goes 20 pixels deep, so the pass paints all four edges at once.
  // Scaled from 600 to a safe square of about 288 pixels, the frame is still more than 9 pixels
  // wide, enough for the probes 2 pixels inside.
  for (int i = 0; i < 600; ++i)
    for (int w = 0; w < 20; ++w) {
      picture.setPixelColor(i, w, Qt::red);
      picture.setPixelColor(i, 599 - w, Qt::red);
      picture.setPixelColor(w, i, Qt::red);
      picture.setPixelColor(599 - w, i, Qt::red);
    }
  const QColor background(0x12, 0x34, 0x56);
  const QVector<QImage> icons = MakePwaIcons(picture, background);
  QCOMPARE(icons.size(), 3);
  QCOMPARE(icons[0].size(), QSize(192, 192));
  QCOMPARE(icons[1].size(), QSize(512, 512));
  QCOMPARE(icons[2].size(), QSize(512, 512));
  const QImage& maskable = icons[2];
  const QRect safe = MaskableSafeSquare(512);
  // Centred, and its corners inside the circle of radius 40% of the side.
  QCOMPARE(safe.center(), QRect(0, 0, 512, 512).center());
  // QRect's right and bottom are the last pixels inside, one short of the real edge, hence the
  // added ones. A side of 288 puts the corners 144 * 1.414 = 203.6 from the centre, within 0.4 *
  // 512 = 204.8; a side of 290 would give 205.1 and fail.
  for (const QPoint corner : {safe.topLeft(), safe.topRight() + QPoint(1, 0), safe.bottomLeft() + QPoint(0, 1),
                              safe.bottomRight() + QPoint(1, 1)})
    QVERIFY2(std::hypot(corner.x() - 256.0, corner.y() - 256.0) <= 0.4 * 512, qPrintable(QString::number(corner.x())));
  // Nearly the largest such square.
  QVERIFY(safe.width() >= 286);
  // Every pixel outside the circle is the background, opaque; the picture
  // (red frame, blue middle) fills the safe square.
  for (int y = 0; y < 512; y += 3)
    for (int x = 0; x < 512; x += 3) {
      // The half added to x and y measures from the middle of the pixel, so pixels at the rim are
      // judged evenly on all sides. Every third pixel in both directions is sampled, which is
      // dense enough and much quicker than reading them all.
      if (std::hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512) {
        QCOMPARE(maskable.pixelColor(x, y), background);
      }
    }
  // Two pixels inside the corner must be red: the picture reaches the edge of the safe square, and
  // its frame has not been cut off.
  QCOMPARE(maskable.pixelColor(safe.left() + 2, safe.top() + 2), QColor(Qt::red));
  QCOMPARE(maskable.pixelColor(256, 256), QColor(Qt::blue));
  // This point lies inside the circle but left of the square. The background therefore fills the
  // gap between the two as well.
  QCOMPARE(maskable.pixelColor(safe.left() - 2, 256), background);
  // The "any" icons are the whole picture.
  QCOMPARE(icons[1].pixelColor(2, 2), QColor(Qt::red));
  // A picture without contents gives an empty list rather than three blank icons.
  QVERIFY(MakePwaIcons(QImage(), background).isEmpty());
}

// Compares the complete lines for a page at the top of the folder, then looks only at the paths
// for a page further down.
void TestLoomwrightCorePwa::headLinesFollowTheStartPage() {
  PwaManifestFields f = SomeApp();
  QCOMPARE(StartPageHeadLines(f),
           QStringList({"<link rel=\"manifest\" href=\"manifest.webmanifest\">",
                        "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"sw.js\");"
                        "</script>"}));
  // The leading "./" and the query do not belong to the file's path. The page lies two folders
  // deep, so the manifest and the worker, which stay at the top, are reached with "../../".
  f.startPage = QStringLiteral("./game/level/start.html?x=1");
  QCOMPARE(StartPageFile(f), QStringLiteral("game/level/start.html"));
  QVERIFY(StartPageHeadLines(f)[0].contains("href=\"../../manifest.webmanifest\""));
  QVERIFY(StartPageHeadLines(f)[1].contains("register(\"../../sw.js\")"));
  f.serviceWorker = false;
  QCOMPARE(StartPageHeadLines(f).size(), 1);
}

// Each row gives a page, the expected outcome, the page afterwards and the name of a foreign
// worker if one is registered. The two lines below must equal what StartPageHeadLines gives for
// SomeApp(), because the expected pages are put together from them.
void TestLoomwrightCorePwa::insertHeadLines_data() {
  QTest::addColumn<QByteArray>("page");
  // The outcome travels as an int, so the enum needs no metatype declaration for the data table.
  QTest::addColumn<int>("result");
  QTest::addColumn<QByteArray>("expected");
  QTest::addColumn<QString>("otherWorker");
  const QByteArray link = "<link rel=\"manifest\" href=\"manifest.webmanifest\">";
  const QByteArray script =
      "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"sw.js\");</script>";
  QTest::newRow("lines after head") << QByteArray("<html>\n<head>\n<title>x</title>\n</head></html>\n")
                                    << int(StartPageEdit::Inserted)
                                    << "<html>\n<head>\n" + link + "\n" + script +
                                           "\n<title>x</title>\n</head></html>\n"
                                    << QString();
  // The added lines take over the page's own line endings, so a page with CRLF does not end up
  // mixed. The tag is found in capitals and with attributes too.
  QTest::newRow("crlf kept, head with attributes")
      << QByteArray("<HTML>\r\n<HEAD lang=\"en\">\r\n</HEAD>\r\n") << int(StartPageEdit::Inserted)
      << "<HTML>\r\n<HEAD lang=\"en\">\r\n" + link + "\r\n" + script + "\r\n</HEAD>\r\n"
      << QString();
  // The rest of the line is moved down: a line break goes in after the tag and after each added
  // line. With no line break in the page to follow, a plain \n is used.
  QTest::newRow("head on one line") << QByteArray("<head><title>x</title></head>") << int(StartPageEdit::Inserted)
                                    << "<head>\n" + link + "\n" + script + "\n<title>x</title></head>" << QString();
  // The missing line goes directly after the tag, so here the script ends up before the link that
  // was already there.
  QTest::newRow("only the missing line") << "<head>\n" + link + "\n</head>" << int(StartPageEdit::Inserted)
                                         << "<head>\n" + script + "\n" + link + "\n</head>" << QString();
  // The link counts although its attributes stand in another order and one has no quotation marks.
  // A plain search for the generated line would add a second manifest link.
  QTest::newRow("both there") << "<head>\n<link href=\"manifest.webmanifest\" rel=manifest>\n" + script + "\n</head>"
                              << int(StartPageEdit::AlreadyThere)
                              << "<head>\n<link href=\"manifest.webmanifest\" rel=manifest>\n" + script + "\n</head>"
                              << QString();
  QTest::newRow("no head") << QByteArray("<body>hi</body>") << int(StartPageEdit::NoHead)
                           << QByteArray("<body>hi</body>") << QString();
  // The tag name has to end after "head"; a match by its first letters would take <header> for it.
  QTest::newRow("header is no head") << QByteArray("<header>hi</header>") << int(StartPageEdit::NoHead)
                                     << QByteArray("<header>hi</header>") << QString();
  // The bytes E9 and FF do not form UTF-8. They come back unchanged only if the page is edited as
  // bytes; decoding and encoding it would replace them.
  QTest::newRow("other bytes kept") << QByteArray("<head>\n\xe9\xff</head>") << int(StartPageEdit::Inserted)
                                    << "<head>\n" + link + "\n" + script + "\n\xe9\xff</head>" << QString();
  // Only the real <head> and the real lines count: not those in comments,
  // script texts or attribute values.
  QTest::newRow("head in a comment first")
      << QByteArray("<!-- <head> old --><html><head><title>x</title></head>") << int(StartPageEdit::Inserted)
      << "<!-- <head> old --><html><head>\n" + link + "\n" + script + "\n<title>x</title></head>" << QString();
  // A '>' does not end a comment, only "-->" does. A scan that stopped at the first '>' would
  // insert the lines into the comment.
  QTest::newRow("head after '>' in a comment")
      << QByteArray("<!-- a > b <head> --><head>\n</head>") << int(StartPageEdit::Inserted)
      << "<!-- a > b <head> --><head>\n" + link + "\n" + script + "\n</head>" << QString();
  // Inside quotation marks a '>' is part of the value, so the tag ends at the second one.
  QTest::newRow("'>' in an attribute") << QByteArray("<head lang=\"en\" data-x=\">\">\n</head>")
                                       << int(StartPageEdit::Inserted)
                                       << "<head lang=\"en\" data-x=\">\">\n" + link + "\n" + script + "\n</head>"
                                       << QString();
  QTest::newRow("manifest link in a comment")
      << "<head>\n<!-- " + link + " -->\n" + script + "\n</head>" << int(StartPageEdit::Inserted)
      << "<head>\n" + link + "\n<!-- " + link + " -->\n" + script + "\n</head>" << QString();
  // The call appears in a string, in a line comment, in a block comment and in a template string,
  // and none of them runs. The script therefore has to be read with its own quoting rules, not
  // searched as plain text.
  QTest::newRow("register in a string and a comment")
      << QByteArray(
             "<head>\n<script>var s = \"serviceWorker.register(\"; // serviceWorker.register(\"old.js\")\n"
             "/* navigator.serviceWorker.register(\"x.js\") */ t = `serviceWorker.register(`;</script>\n") +
             link + "\n</head>"
      << int(StartPageEdit::Inserted)
      << "<head>\n" + script +
             "\n<script>var s = \"serviceWorker.register(\"; // serviceWorker.register(\"old.js\")\n"
             "/* navigator.serviceWorker.register(\"x.js\") */ t = `serviceWorker.register(`;</script>\n" +
             link + "\n</head>"
      << QString();
  // Browsers do not run a script of type text/plain, so its call registers nothing and the
  // register line is still needed.
  QTest::newRow("register in a script of another type")
      << "<head>\n<script type=\"text/plain\">navigator.serviceWorker.register('sw.js')</script>\n" + link + "\n</head>"
      << int(StartPageEdit::Inserted)
      << "<head>\n" + script + "\n<script type=\"text/plain\">navigator.serviceWorker.register('sw.js')</script>\n" +
             link + "\n</head>"
      << QString();
  // The only <head> is text inside a script. The page counts as having none and stays as it is.
  QTest::newRow("head in a script") << QByteArray("<script>x = '<head>';</script><body></body>")
                                    << int(StartPageEdit::NoHead)
                                    << QByteArray("<script>x = '<head>';</script><body></body>") << QString();
  // "./" and a query lead to the same file, so this is the app's own worker and not a foreign one.
  QTest::newRow("own worker as ./sw.js")
      << "<head>\n" + link + "\n<script>navigator.serviceWorker.register('./sw.js?v=2')</script></head>"
      << int(StartPageEdit::AlreadyThere)
      << "<head>\n" + link + "\n<script>navigator.serviceWorker.register('./sw.js?v=2')</script></head>" << QString();
  // The manifest line is still added, which makes the outcome Inserted. The register line is held
  // back, because a second registration would compete with the page's own worker, and that
  // worker's name is handed out instead.
  QTest::newRow("another worker")
      << QByteArray("<head>\n<script>navigator.serviceWorker.register(\"my-sw.js\");</script>\n</head>")
      << int(StartPageEdit::Inserted)
      << "<head>\n" + link + "\n<script>navigator.serviceWorker.register(\"my-sw.js\");</script>\n</head>"
      << QStringLiteral("my-sw.js");
  // The link is there and the register line is held back, so nothing changes. OtherWorker tells
  // this case apart from a page that is complete.
  QTest::newRow("another worker, link there")
      << "<head>\n" + link + "\n<script>navigator.serviceWorker.register(\"my-sw.js\");</script>\n</head>"
      << int(StartPageEdit::OtherWorker)
      << "<head>\n" + link + "\n<script>navigator.serviceWorker.register(\"my-sw.js\");</script>\n</head>"
      << QStringLiteral("my-sw.js");
}

// Edits the page of the row, then edits the result again. The second pass may end in several ways,
// but it must not insert anything or change a byte.
void TestLoomwrightCorePwa::insertHeadLines() {
  QFETCH(QByteArray, page);
  QFETCH(int, result);
  QFETCH(QByteArray, expected);
  // Set to a value that no row expects, so the comparison fails if the call leaves it alone.
  StartPageEdit edit = StartPageEdit::NotAsked;
  QFETCH(QString, otherWorker);
  QString other;
  const QByteArray out = InsertHeadLines(page, StartPageHeadLines(SomeApp()), "index.html", &edit, &other);
  QCOMPARE(int(edit), result);
  QCOMPARE(out, expected);
  QCOMPARE(other, otherWorker);
  // Never twice.
  StartPageEdit again = StartPageEdit::NotAsked;
  QCOMPARE(InsertHeadLines(out, StartPageHeadLines(SomeApp()), "index.html", &again, &other), out);
  QVERIFY(again != StartPageEdit::Inserted);
}

// Starts with two files of the user's and checks the three accounts of the run against each other:
// the files written, the files cached and the folder itself afterwards.
void TestLoomwrightCorePwa::firstGenerationListsWhatItWrites() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  Write(out.filePath("js/app.js"), "1");
  PwaWriteResult result;
  QString error;
  QVERIFY2(WritePwaApp(SomeApp(), Picture(64), out.path(), &result, &error), qPrintable(error));
  // index.html is not among them, because editing the start page was not asked for.
  QCOMPARE(result.written,
           QStringList({"icon-192.png", "icon-512.png", "icon-maskable-512.png", "manifest.webmanifest", "sw.js"}));
  // The folder's own files come in order first and those of sub-folders after them, which is why
  // manifest.webmanifest stands before js/app.js.
  const QStringList listed = {"icon-192.png", "icon-512.png",         "icon-maskable-512.png",
                              "index.html",   "manifest.webmanifest", "js/app.js"};
  QCOMPARE(result.cached, listed);
  // The list is the folder as it is now, without the worker itself.
  QCOMPARE(PwaCacheList(out.path(), {}), listed);
  QVERIFY(result.notes.isEmpty());
  QByteArray sw;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  // The last entry has no comma after it, and the worker is written with CRLF line ends.
  QVERIFY(sw.contains("  \"js/app.js\"\r\n];"));
  QVERIFY(!sw.contains("\"sw.js\""));
  // These parts make an update take effect: the new worker does not wait for old pages to close,
  // takes over open ones, deletes caches of other names and fetches past the browser's HTTP cache.
  // The last one answers from the cache first and uses the network only for what is not kept.
  for (const char* part :
       {"skipWaiting()", "clients.claim()", "caches.delete(name)", "cache: \"reload\"", "kept || fetch(request)"})
    QVERIFY2(sw.contains(part), part);
  QCOMPARE(QImage(out.filePath("icon-192.png")).size(), QSize(192, 192));
  // Without the service worker no sw.js, and no list.
  QTemporaryDir plain;
  PwaManifestFields f = SomeApp();
  f.serviceWorker = false;
  QVERIFY(WritePwaApp(f, Picture(64), plain.path(), &result, &error));
  QVERIFY(!QFile::exists(plain.filePath("sw.js")));
  // The same result object still held six entries from the run before, so this also shows that a
  // run starts with an empty list.
  QVERIFY(result.cached.isEmpty());
  // A missing start page is said.
  QVERIFY(WritePwaApp(SomeApp(), Picture(64), plain.path(), &result, &error));
  // The app is written all the same; a start page that does not exist yet is worth a note but is
  // no failure.
  QCOMPARE(result.notes.size(), 1);
  QVERIFY(result.notes[0].contains("index.html"));
}

// Two runs with the same input must give the same bytes. A time or a random part in the worker
// would make browsers fetch the whole app again after each run.
void TestLoomwrightCorePwa::unchangedAppGivesTheSameWorker() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QByteArray first, second;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &first));
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &second));
  QCOMPARE(second, first);
  // Sixteen digits, which also proves that SwVersion found the line at all.
  QCOMPARE(SwVersion(first).size(), 16);
}

// Changes one input at a time and generates again. The version has to change each time, since a
// changed worker is what makes browsers drop the old cache.
void TestLoomwrightCorePwa::changedFileGivesANewCache() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  Write(out.filePath("data.txt"), "one");
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QByteArray sw;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  const QByteArray before = SwVersion(sw);
  // "two" is as long as "one", so only the contents differ and a version made from names and sizes
  // would not notice.
  Write(out.filePath("data.txt"), "two");
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(SwVersion(sw) != before);
  // So does another picture (an icon's bytes) and another manifest.
  const QByteArray afterData = SwVersion(sw);
  // The user's files are the same as before, so the new version can come only from the icons,
  // which are cached like the other files.
  QVERIFY(WritePwaApp(SomeApp(), Picture(512, Qt::green), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(SwVersion(sw) != afterData);
}

// Puts awkward entries into one folder: a name full of reserved characters, a worker in a
// sub-folder, a pipe and an older worker at the top.
void TestLoomwrightCorePwa::listingSkipsPipesAndEncodesNames() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "x");
  // Each of these characters means something in an address. Left as they are, '#' and '?' would
  // cut the name short, so it is listed as "a%20b%23c%25d%3F.js".
  Write(out.filePath("a b#c%d?.js"), "x");
  // Only the sw.js at the top is this app's worker and left out. One in a sub-folder is an
  // ordinary file and is listed.
  Write(out.filePath("sub/sw.js"), "not ours");
  // Opening a pipe for reading waits until somebody writes to it, and nobody does here, so a
  // listing that opens every entry would never finish.
  QVERIFY(qbtest::MakeFifo(out.filePath("pipe")));
  Write(out.filePath("sw.js"), "old worker");
  // The manifest does not exist yet. It is passed as a name that is about to be written and is
  // sorted in with the files found.
  QCOMPARE(PwaCacheList(out.path(), {"manifest.webmanifest"}),
           QStringList({"a%20b%23c%25d%3F.js", "index.html", "manifest.webmanifest", "sub/sw.js"}));
  // Listing and hashing read no pipe: the write ends.
  PwaWriteResult result;
  QString error;
  PwaManifestFields replace = SomeApp();
  replace.replaceServiceWorker = true;  // the old sw.js is no worker of Loomwright's
  QVERIFY(qbtest::EndsWithin(10000, {out.filePath("pipe")},
                             [&] { QVERIFY(WritePwaApp(replace, Picture(64), out.path(), &result, &error)); }));
  QVERIFY(!result.cached.contains("pipe"));
}

// Goes through the outcomes of the edit on real folders, one folder for each kind of page. The
// result object is used again throughout, so each run has to set all of its fields anew.
void TestLoomwrightCorePwa::startPageEditedOnceAndOnlyWithAHead() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<html><head><title>x</title></head></html>");
  PwaManifestFields f = SomeApp();
  f.editStartPage = true;
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(f, Picture(64), out.path(), &result, &error));
  QCOMPARE(result.startPage, StartPageEdit::Inserted);
  QVERIFY(result.written.contains("index.html"));
  QByteArray page;
  QVERIFY(qb::ReadFile(out.filePath("index.html"), &page));
  // One link only: the line was put in once.
  QCOMPARE(page.count("rel=\"manifest\""), 1);
  // The worker lists the page as edited: generating again changes nothing.
  QByteArray sw, swAgain;
  // Compared with the worker of the second run. They are equal only if the first run computed its
  // version after editing the page; taken from the page before the edit, the version would differ
  // the second time.
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(WritePwaApp(f, Picture(64), out.path(), &result, &error));
  QCOMPARE(result.startPage, StartPageEdit::AlreadyThere);
  QVERIFY(!result.written.contains("index.html"));
  QByteArray pageAgain;
  QVERIFY(qb::ReadFile(out.filePath("index.html"), &pageAgain));
  QCOMPARE(pageAgain, page);
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &swAgain));
  QCOMPARE(swAgain, sw);

  // A start page in a sub-folder is edited where it is and listed once.
  QTemporaryDir deep;
  Write(deep.filePath("game/index.html"), "<head></head>");
  PwaManifestFields inGame = f;
  inGame.startPage = QStringLiteral("game/index.html");
  QVERIFY(WritePwaApp(inGame, Picture(64), deep.path(), &result, &error));
  QCOMPARE(result.startPage, StartPageEdit::Inserted);
  // The page is both found in the folder and written by the run, so a list put together from the
  // two without care would name it twice.
  QCOMPARE(result.cached.count("game/index.html"), 1);
  QCOMPARE(result.cached, PwaCacheList(deep.path(), {}));
  QVERIFY(qb::ReadFile(deep.filePath("game/index.html"), &page));
  QVERIFY(page.contains("href=\"../manifest.webmanifest\""));

  // A worker registered by the page's own script counts: the register line
  // is not added, and the note names that worker.
  QTemporaryDir scripted;
  // The page itself holds no register call. The script has to be looked up as js/boot.js, without
  // the "?v=1" of its address.
  Write(scripted.filePath("index.html"), "<head><script src=\"js/boot.js?v=1\"></script></head>");
  Write(scripted.filePath("js/boot.js"), "navigator.serviceWorker.register('my-sw.js', { scope: './' });\n");
  QVERIFY(WritePwaApp(f, Picture(64), scripted.path(), &result, &error));
  QCOMPARE(result.startPage, StartPageEdit::Inserted);
  QCOMPARE(result.otherWorker, QStringLiteral("my-sw.js"));
  QVERIFY(qb::ReadFile(scripted.filePath("index.html"), &page));
  QVERIFY(!page.contains("register(\"sw.js\")"));
  const QString note = PwaStartPageNote(f, result);
  // The note has two parts joined by a carriage return: what was done to the page, and which
  // worker stands in the way.
  QVERIFY2(note.startsWith("The manifest line was added after the <head> of index.html.\rindex.html registers the "
                           "service worker \"my-sw.js\", not this app's sw.js"),
           qPrintable(note));
  // The first line, the manifest link, is in the page by now. Only the register line is left for
  // the user to add.
  QCOMPARE(PwaStartPageLinesToAdd(f, result), StartPageHeadLines(f).mid(1));
  // Registering this worker from a script is enough.
  Write(scripted.filePath("js/boot.js"), "navigator.serviceWorker.register('sw.js');\n");
  QVERIFY(WritePwaApp(f, Picture(64), scripted.path(), &result, &error));
  // The link is there from the run before, and the script now registers the app's own worker, so
  // both lines are covered without touching the page.
  QCOMPARE(result.startPage, StartPageEdit::AlreadyThere);
  QCOMPARE(result.otherWorker, QString());

  // No <head>: left untouched.
  QTemporaryDir bare;
  Write(bare.filePath("index.html"), "<body>hi</body>");
  QVERIFY(WritePwaApp(f, Picture(64), bare.path(), &result, &error));
  QCOMPARE(result.startPage, StartPageEdit::NoHead);
  QVERIFY(qb::ReadFile(bare.filePath("index.html"), &page));
  QCOMPARE(page, QByteArray("<body>hi</body>"));
  // No page at all.
  QTemporaryDir none;
  QVERIFY(WritePwaApp(f, Picture(64), none.path(), &result, &error));
  // A missing page is reported as such and is not created, as the next line checks.
  QCOMPARE(result.startPage, StartPageEdit::Missing);
  QVERIFY(!QFile::exists(none.filePath("index.html")));
}

// Fills a folder with names and files of every doubtful kind and compares the list, the warnings
// and the byte total. The same folder then goes through the Firefox OS cache, whose rules differ.
void TestLoomwrightCorePwa::listingLeavesOutWhatCannotBeServed() {
  QTemporaryDir out, outside;
  Write(out.filePath("index.html"), "<head></head>");
  Write(out.filePath(".htaccess"), "Deny from all");
  Write(out.filePath("js/.DS_Store"), "x");
  Write(out.filePath(".git/config"), "x");
  // Starts with a dot like the hidden files above, but this folder is the standard place for files
  // that sites do serve, so it is kept.
  Write(out.filePath(".well-known/assetlinks.json"), "[]");
  Write(out.filePath("big.bin"), QByteArray(3 * 1024 * 1024, 'b'));
  Write(out.filePath("edge.bin"), QByteArray(2 * 1024 * 1024, 'e'));  // at the limit: kept
  Write(out.path() + "/:x.js", "colon");                              // QDir::filePath would take it for a resource
  Write(outside.filePath("secret.txt"), "secret");
  QVERIFY(QFile::link(outside.filePath("secret.txt"), out.filePath("leak.txt")));
  QVERIFY(QFile::link("index.html", out.filePath("home.html")));  // inside: kept
  // The name as the file system holds it (decodeName cannot give these bytes).
  const QByteArray bad = QFile::encodeName(out.path()) +
                         "/bad\xff"
                         "name.js";
  // The literal is split after \xbf because a hexadecimal escape goes on for as long as
  // hexadecimal digits follow, and the b of "bom.js" is one.
  const QByteArray bom = QFile::encodeName(out.path()) +
                         "/\xef\xbb\xbf"
                         "bom.js";
  for (const QByteArray& name : {bad, bom}) {
    // Opened through the C library, which takes the bytes as they are; QFile takes a QString and
    // would change them on the way.
    FILE* f = std::fopen(name.constData(), "wb");
    QVERIFY(f);
    std::fputs("x", f);
    std::fclose(f);
  }
  PwaWriteResult result;
  QString error;
  QVERIFY2(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error), qPrintable(error));
  // The colon is listed as %3A. The file of exactly 2 MiB and the link that stays inside the
  // folder are kept, and the entry from the sub-folder comes last.
  QCOMPARE(result.cached,
           QStringList({"%3Ax.js", "edge.bin", "home.html", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
                        "index.html", "manifest.webmanifest", ".well-known/assetlinks.json"}));
  const QString said = result.warnings.join('\n');
  for (const char* named : {"\".htaccess\" was left out: hidden files", "\"js/.DS_Store\" was left out: hidden files",
                            "\"big.bin\" was left out: it is 3.0 MiB, over the limit of 2.0 MiB",
                            "\"bad\\xffname.js\" was left out: its name is not UTF-8",
                            "\"\\ufeffbom.js\" was left out: its name is not UTF-8",
                            "\"leak.txt\" was left out: it is a symbolic link to a file outside the app's folder"})
    QVERIFY2(said.contains(QString::fromUtf8(named)), qPrintable(said));
  // One warning for each file tested above. The .git folder is left out without a word, or its
  // many files would bury the rest.
  QCOMPARE(result.warnings.size(), 6);
  QVERIFY(!said.contains(".git"));
  // The ':' file was read as the file it is: its bytes are in the total.
  qint64 total = 0;
  // The path is joined by hand for the same reason as above, the name that begins with a colon.
  // For home.html the size is that of the file the link leads to, so the 13 bytes of index.html
  // count twice.
  for (const QString& url : result.cached)
    total += QFileInfo(out.path() + "/" + QUrl::fromPercentEncoding(url.toUtf8())).size();
  QCOMPARE(result.cachedBytes, total);
  QVERIFY(PwaCacheSummary(result).contains(
      QStringLiteral("keeps 9 files for offline use, 2.0 MiB together (%1 bytes)").arg(total)));

  // A larger limit keeps the big file.
  PwaManifestFields roomy = SomeApp();
  // The limit is now 4 MiB, so the file of 3 MiB fits. Nothing else about the app has changed.
  roomy.maxFileSize = 4 * 1024 * 1024;
  QVERIFY(WritePwaApp(roomy, Picture(512), out.path(), &result, &error));
  QVERIFY(result.cached.contains("big.bin"));

  // The Firefox OS cache lists hidden files, as it always did, but no name
  // that cannot be served and no link out of the folder.
  FirefoxManifestFields firefox;
  firefox.appName = firefox.description = firefox.developerName = QStringLiteral("x");
  firefox.launchPath = QStringLiteral("index.html");
  firefox.developerUrl = QStringLiteral("http://x.org/");
  firefox.offlineCache = true;
  QStringList warnings;
  QVERIFY2(WriteFirefoxApp(firefox, MakeFirefoxIcons(Picture(256)), out.path(), qb::Flavour::Linux, &error, &warnings),
           qPrintable(error));
  QByteArray cache;
  QVERIFY(qb::ReadFile(out.filePath("offline.appcache"), &cache));
  // big.bin is over the web app's default limit but is listed here: the Firefox OS cache does not
  // apply that limit.
  QVERIFY(cache.contains("\r\n%3Ax.js\r\n") && cache.contains("\r\n.htaccess\r\n") && cache.contains("big.bin"));
  QVERIFY(!cache.contains("leak.txt") && !cache.contains("bom.js") && !cache.contains("name.js"));
  // The two names that are not accepted and the link out of the folder. The hidden files give no
  // warning because they are listed.
  QCOMPARE(warnings.size(), 3);
  QVERIFY2(warnings.join('\n').contains("\"bad\\xffname.js\" was left out"), qPrintable(warnings.join('\n')));
}

// Covers names that can be shown as they are and names that cannot: broken UTF-8, invisible
// characters and the escape character itself.
void TestLoomwrightCorePwa::escapedNames_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain") << QByteArray("app.js") << "app.js";
  QTest::newRow("letters") << QByteArray("caf\xc3\xa9.js") << QString::fromUtf8("caf\u00e9.js");
  QTest::newRow("not UTF-8") << QByteArray(
                                    "bad\xff"
                                    "name.js")
                             << "bad\\xffname.js";
  // C3 opens a sequence of two bytes, and the name ends before the second. The lone byte is shown
  // by its number.
  QTest::newRow("cut sequence") << QByteArray("a\xc3") << "a\\xc3";
  // An overlong form of '/', which UTF-8 forbids. Decoding it leniently would put a slash into a
  // file name.
  QTest::newRow("overlong") << QByteArray("\xc0\xaf") << "\\xc0\\xaf";
  QTest::newRow("byte order mark") << QByteArray(
                                          "\xef\xbb\xbf"
                                          "x")
                                   << "\\ufeffx";
  QTest::newRow("control") << QByteArray("a\nb") << "a\\u000ab";
  // Doubled so that a name that really contains a backslash followed by xff does not look like the
  // escaped byte FF.
  QTest::newRow("backslash") << QByteArray("a\\b") << "a\\\\b";
}

void TestLoomwrightCorePwa::escapedNames() {
  QFETCH(QByteArray, name);
  QFETCH(QString, shown);
  QCOMPARE(EscapedName(name), shown);
}

// Follows one sw.js through its cases: the user's own, left alone with and without the app's
// worker, replaced on request, then replaced freely once it is Loomwright's.
void TestLoomwrightCorePwa::usersOwnWorkerIsNeverReplacedUnasked() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  const QByteArray mine = "self.addEventListener('push', (e) => {});\n";
  Write(out.filePath("sw.js"), mine);
  QVERIFY(HasForeignServiceWorker(out.path()));
  PwaWriteResult result;
  QString error;
  QVERIFY(!WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  // The refusal is the text of ForeignServiceWorkerMessage and names the option that allows
  // replacing, so the user learns the way out.
  QCOMPARE(error, ForeignServiceWorkerMessage(out.path()));
  QVERIFY(error.contains("--replace-service-worker"));
  QByteArray sw;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QCOMPARE(sw, mine);
  QVERIFY(!QFile::exists(out.filePath("manifest.webmanifest")));  // nothing at all was written
  // Without the worker the folder's sw.js is not touched either.
  PwaManifestFields noWorker = SomeApp();
  noWorker.serviceWorker = false;
  // The foreign file is still there, but it stops the run only when the app wants to write a
  // worker of its own.
  QVERIFY(WritePwaApp(noWorker, Picture(512), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QCOMPARE(sw, mine);
  // Asked for, it is replaced; Loomwright's own is replaced without asking.
  PwaManifestFields replace = SomeApp();
  replace.replaceServiceWorker = true;
  QVERIFY(WritePwaApp(replace, Picture(512), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(IsLoomwrightServiceWorker(sw));
  QVERIFY(!HasForeignServiceWorker(out.path()));
  // No permission is given this time. The run succeeds because the file in the folder is now
  // recognised as generated.
  QVERIFY2(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error), qPrintable(error));
  // A comment of the user's that only mentions Loomwright is no mark.
  Write(out.filePath("sw.js"), "// Written by Loomwright once, then changed by hand\n");
  QVERIFY(HasForeignServiceWorker(out.path()));
}

// Starts from a manifest with members that Loomwright does not set, generates over it, and checks
// both the parsed values and the bytes. The parsed values alone would not show a changed number
// text or order.
void TestLoomwrightCorePwa::usersManifestMembersAreKept() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  // Laid out unlike the generated lines, with several members on one line. It must come back with
  // this layout, only with its \n turned into the file's CRLF.
  const QByteArray shortcuts = "[\n    { \"name\": \"Play\", \"url\": \"play.html\" }\n  ]";
  Write(out.filePath("manifest.webmanifest"),
        "{\n  \"name\": \"Old\",\n  \"shortcuts\": " + shortcuts +
            ",\n  \"screenshots\": [{\"src\": \"s.png\", \"sizes\": \"1280x720\"}],\n  \"categories\": [\"games\"],\n"
            "  \"share_target\": {\"action\": \"share.html\", \"params\": {\"title\": \"t\"}},\n"
            "  \"protocol_handlers\": [{\"protocol\": \"web+run\", \"url\": \"?r=%s\"}],\n"
            "  \"related_applications\": [], \"x_custom\": 1.50, \"description\": \"kept\",\n"
            "  \"icons\": [{\"src\": \"old.png\"}]\n}\n");
  PwaWriteResult result;
  QString error;
  QVERIFY2(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error), qPrintable(error));
  QByteArray bytes;
  QVERIFY(qb::ReadFile(out.filePath("manifest.webmanifest"), &bytes));
  QJsonParseError parse;
  const QJsonObject m = QJsonDocument::fromJson(bytes, &parse).object();
  QCOMPARE(parse.error, QJsonParseError::NoError);
  QCOMPARE(m["name"].toString(), QStringLiteral("Space Run"));  // Loomwright's own members are written
  QCOMPARE(m["icons"].toArray().size(), 3);
  QCOMPARE(m["description"].toString(), QStringLiteral("kept"));  // not given this time: kept
  for (const char* member : {"shortcuts", "screenshots", "categories", "share_target", "protocol_handlers",
                             "related_applications", "x_custom"})
    QVERIFY2(m.contains(member), member);
  // Kept as written, in their order, the number's text too.
  QVERIFY(bytes.contains("  \"shortcuts\": [\r\n    { \"name\": \"Play\", \"url\": \"play.html\" }\r\n  ],\r\n"));
  // A number that went through a parser and back would come out as 1.5. The text stays because the
  // member is copied, not rebuilt.
  QVERIFY(bytes.contains("\"x_custom\": 1.50,"));
  QVERIFY(bytes.indexOf("\"shortcuts\"") < bytes.indexOf("\"x_custom\""));
  // Written again: the same file.
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QByteArray again;
  QVERIFY(qb::ReadFile(out.filePath("manifest.webmanifest"), &again));
  // The second run reads its own output. Kept members must not be added again or have their line
  // ends changed again.
  QCOMPARE(again, bytes);
  // A manifest that is no JSON object stops the run before anything is written.
  QTemporaryDir broken;
  // Cut off in the middle, so there is no telling which members should be kept.
  Write(broken.filePath("manifest.webmanifest"), "{ \"name\": ");
  QVERIFY(!WritePwaApp(SomeApp(), Picture(512), broken.path(), &result, &error));
  QVERIFY2(error.contains("cannot be read as a JSON object") && error.contains("nothing was written"),
           qPrintable(error));
  // The icons are absent too, so the manifest is read before the first file is written.
  QVERIFY(!QFile::exists(broken.filePath("icon-192.png")));
}

// Checks the edited page's permissions and then a page that may not be written, where the run has
// to stop before it leaves a half-made app behind.
void TestLoomwrightCorePwa::nothingIsWrittenWhenThePageCannotBe() {
  PwaManifestFields f = SomeApp();
  f.editStartPage = true;
  const QByteArray page = "<html><head></head></html>";
  PwaWriteResult result;
  QString error;
  // A page's mode is kept when it is edited.
  QTemporaryDir kept;
  Write(kept.filePath("index.html"), page);
  // Differs from what a new file usually gets, so a page that was replaced by a new file without
  // its mode being carried over would show here.
  const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
  QVERIFY(QFile::setPermissions(kept.filePath("index.html"), mode));
  QVERIFY2(WritePwaApp(f, Picture(512), kept.path(), &result, &error), qPrintable(error));
  QCOMPARE(result.startPage, StartPageEdit::Inserted);
  // The mask leaves the owner, group and other bits. It drops the bits Qt sets for the current
  // user, which depend on who runs the test.
  QCOMPARE(QFileInfo(kept.filePath("index.html")).permissions() & 0x7077, mode);
  // A read-only page: as root it is written and stays read-only; else
  // nothing at all is written.
  QTemporaryDir locked;
  Write(locked.filePath("index.html"), page);
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  QVERIFY(QFile::setPermissions(locked.filePath("index.html"), readOnly));
  // Root may write to a file whatever its mode says, so the expected outcome is asked of the
  // system instead of being fixed in the test.
  const bool root = QFileInfo(locked.filePath("index.html")).isWritable();
  const bool written = WritePwaApp(f, Picture(512), locked.path(), &result, &error);
  QCOMPARE(written, root);
  // True in both cases: the page was either never touched or written and then given its old mode
  // again.
  QCOMPARE(QFileInfo(locked.filePath("index.html")).permissions() & 0x7077, readOnly);
  if (!root) {
    QVERIFY2(error.contains("it is read-only, so nothing was written"), qPrintable(error));
    QVERIFY(!QFile::exists(locked.filePath("icon-192.png")));
    QVERIFY(!QFile::exists(locked.filePath("manifest.webmanifest")));
  }
}

// Looks at the text of the worker for the rules it serves by, and then at the file that a start
// page given as a folder stands for.
void TestLoomwrightCorePwa::workerKnowsTheStartPage() {
  const QString sw = qb::JoinLines(ServiceWorkerLines({"index.html"}, "v", "index.html?src=pwa"));
  // The start page is kept with its query and is resolved against the worker's own address, so the
  // app works in whatever folder of a site it is put.
  QVERIFY(sw.contains("const START = new URL(\"index.html?src=pwa\", self.location).href;"));
  // Navigations only are matched without their query; subresources exactly.
  QVERIFY(sw.contains("cache.match(page, { ignoreSearch: true })"));
  QVERIFY(sw.contains("cache.match(request))"));
  // One use only, the one for pages. Ignoring the query for scripts or data too would give the
  // same answer for addresses that differ only there.
  QCOMPARE(sw.count("ignoreSearch"), 1);
  // The start page of a folder.
  PwaManifestFields f = SomeApp();
  // A server answers for a folder with its index.html, so that is the file to edit and to look
  // for. The folder itself is not a file.
  f.startPage = QStringLiteral("./");
  QCOMPARE(StartPageFile(f), QStringLiteral("index.html"));
  f.startPage = QStringLiteral("game/?x=1");
  QCOMPARE(StartPageFile(f), QStringLiteral("game/index.html"));
  QTemporaryDir none;
  f.startPage = QStringLiteral("./");
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(f, Picture(512), none.path(), &result, &error));
  QCOMPARE(result.notes.size(), 1);
  // The note names index.html, the file looked for, and not the "./" that was given.
  QVERIFY2(result.notes[0].startsWith("There is no index.html in the folder"), qPrintable(result.notes[0]));
}

// Builds up the fields step by step: no id without a site path, then one made from scope and start
// page, then the one given by the user.
void TestLoomwrightCorePwa::defaultIdFromTheScope() {
  PwaManifestFields f = SomeApp();
  QCOMPARE(PwaId(f), QString());  // the site's path is not known
  f.scope = QStringLiteral("/app/");
  QCOMPARE(PwaId(f), QStringLiteral("/app/index.html"));
  // The "./", the query and the fragment are dropped, and the rest is joined to the scope: /app/
  // and game/index.html. Changing the query later thus leaves the id, and with it the installed
  // app, the same.
  f.startPage = QStringLiteral("./game/index.html?src=pwa#top");
  QCOMPARE(PwaId(f), QStringLiteral("/app/game/index.html"));
  f.id = QStringLiteral("/app/game");
  // An id given by the user wins over the derived one and is what the manifest holds.
  QCOMPARE(PwaId(f), QStringLiteral("/app/game"));
  const QJsonObject m = QJsonDocument::fromJson(qb::JoinLines(PwaManifestLines(f))).object();
  QCOMPARE(m["id"].toString(), QStringLiteral("/app/game"));
  QCOMPARE(m["scope"].toString(), QStringLiteral("/app/"));
}

void TestLoomwrightCorePwa::contentTypesOfTheListedFiles() {
  // Servers send the right types for these common files by themselves, so nothing is said, not
  // even the heading.
  QCOMPARE(ServedTypeLines({"index.html", "js/app.js"}), QStringList());
  const QStringList lines = ServedTypeLines({"game.WASM", "lib/m.mjs", "manifest.webmanifest", "a.wasm"});
  // The heading and three types for four files: game.WASM and a.wasm share one line, whatever the
  // case of the ending.
  QCOMPARE(lines.size(), 4);
  QVERIFY(lines[0].startsWith("The server must send these content types"));
  QCOMPARE(lines.mid(1), QStringList({"  .wasm files as application/wasm", "  .mjs files as text/javascript",
                                      "  .webmanifest files as application/manifest+json"}));
}

// Units count in steps of 1024 and may be written in several ways; a plain number is bytes. A size
// of -1 marks text that has to be refused.
void TestLoomwrightCorePwa::fileSizes_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("bytes");  // -1: refused
  QTest::newRow("bytes") << "3000000" << qint64(3000000);
  QTest::newRow("M") << "2M" << qint64(2 * 1024 * 1024);
  // A fraction is allowed when it has a unit: 1.5 * 1048576 = 1572864 bytes.
  QTest::newRow("MiB") << "1.5 MiB" << qint64(1.5 * 1024 * 1024);
  QTest::newRow("k") << "500k" << qint64(500 * 1024);
  QTest::newRow("G") << "1G" << qint64(1024) * 1024 * 1024;
  // Zero is refused rather than read as "no limit" or as a limit that keeps out every file.
  QTest::newRow("zero") << "0" << qint64(-1);
  QTest::newRow("negative") << "-1M" << qint64(-1);
  QTest::newRow("word") << "big" << qint64(-1);
  QTest::newRow("unit alone") << "M" << qint64(-1);
}

// One row checks both ways out: the value when the text is accepted, and an error that repeats the
// user's text when it is not.
void TestLoomwrightCorePwa::fileSizes() {
  QFETCH(QString, text);
  QFETCH(qint64, bytes);
  qint64 read = -1;
  QString error;
  QCOMPARE(ReadFileSize(text, &read, &error), bytes >= 0);
  if (bytes >= 0)
    QCOMPARE(read, bytes);
  else
    QVERIFY(error.contains(text));
}

// Runs without a display, since QImage works without a window system and nothing here opens a
// window. The generated moc code is included after this line because the class with Q_OBJECT is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLoomwrightCorePwa)
#include "test_loomwright_core_pwa.moc"
