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
#include <cmath>

#include "fifo_guard.h"
#include "refusal_of.h"
#include "stand_ins.h"
#include "text_file.h"
#include "webapp_forms.h"

using namespace lw::web;

namespace {

QImage Picture(int size, QColor colour = Qt::blue) {
  QImage img(size, size, QImage::Format_ARGB32);
  img.fill(colour);
  return img;
}

void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(data);
}

PwaManifestFields SomeApp() {
  PwaManifestFields f;
  f.name = QStringLiteral("Space Run");
  f.serviceWorker = true;
  return f;
}

QByteArray SwVersion(const QByteArray& sw) {
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("const VERSION = \"([0-9a-f]+)\";"))
                                        .match(QString::fromUtf8(sw));
  return m.captured(1).toLatin1();
}

}  // namespace

class TestPwa : public QObject {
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
};

void TestPwa::problems_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("problem");  // empty: accepted
  QTest::newRow("good") << "name" << "Space Run" << "";
  QTest::newRow("no name") << "name" << "  " << "The app name is empty.";
  QTest::newRow("start in a folder") << "start" << "game/index.html" << "";
  QTest::newRow("start with a query") << "start" << "index.html?from=app" << "";
  QTest::newRow("start empty") << "start" << "" << "The start page is empty";
  QTest::newRow("start script") << "start" << "javascript:alert(1)" << "is not a path inside the app";
  QTest::newRow("start climbs") << "start" << "../index.html" << "is not a path inside the app";
  QTest::newRow("start dotdot inside") << "start" << "a/../index.html" << "is not a path inside the app";
  QTest::newRow("start encoded dotdot") << "start" << "%2e%2e/index.html" << "is not a path inside the app";
  QTest::newRow("start address") << "start" << "https://example.org/" << "is not a path inside the app";
  QTest::newRow("start other host") << "start" << "//example.org/index.html" << "is not a path inside the app";
  QTest::newRow("start origin root") << "start" << "/index.html" << "is not a path inside the app";
  QTest::newRow("scope folder") << "scope" << "./" << "";
  QTest::newRow("scope climbs") << "scope" << "../" << "is not a path inside the app";
  QTest::newRow("scope misses start") << "scope" << "game/" << "is not inside the scope";
  QTest::newRow("display fullscreen") << "display" << "fullscreen" << "";
  QTest::newRow("display unknown") << "display" << "window" << "Unknown display \"window\"";
  QTest::newRow("orientation unknown") << "orientation" << "upside" << "Unknown orientation \"upside\"";
  QTest::newRow("theme short") << "theme" << "#fff" << "The theme colour \"#fff\"";
  QTest::newRow("background named") << "background" << "red" << "The background colour \"red\"";
  QTest::newRow("background upper") << "background" << "#A0B1C2" << "";
  QTest::newRow("lang") << "lang" << "pt-BR" << "";
  QTest::newRow("lang bad") << "lang" << "english!" << "The language \"english!\"";
  QTest::newRow("id") << "id" << "space-run" << "";
  QTest::newRow("id address") << "id" << "https://evil.example/" << "The app id";
}

void TestPwa::problems() {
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
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(problem), qPrintable(problems[0]));
  }
}

void TestPwa::warnings() {
  PwaManifestFields f = SomeApp();
  QCOMPARE(PwaWarnings(f, QSize(512, 512)), QStringList());
  f.shortName = QStringLiteral("Twelve chars");
  QCOMPARE(PwaWarnings(f, QSize(1024, 1024)), QStringList());
  f.shortName = QStringLiteral("Thirteen char");
  QCOMPARE(PwaWarnings(f, QSize(512, 512)).size(), 1);
  f.shortName.clear();
  const QStringList small = PwaWarnings(f, QSize(64, 64));
  QCOMPARE(small.size(), 1);
  QVERIFY2(small[0].contains("64x64") && small[0].contains("scaled up"), qPrintable(small[0]));
  QCOMPARE(PwaWarnings(f, QSize(511, 511)).size(), 1);
  f.display = QStringLiteral("browser");
  QCOMPARE(PwaWarnings(f, QSize(512, 512)), QStringList({PwaBrowserDisplayNote()}));
  QVERIFY(PwaBrowserDisplayNote().contains("do not offer to install"));
  // Not square is refused, any square is taken.
  QVERIFY(!qbtest::RefusalOf([&](QString* error) { return CheckPwaIconPicture(QSize(200, 100), error); }).isEmpty());
  QVERIFY(qbtest::RefusalOf([&](QString* error) { return CheckPwaIconPicture(QSize(64, 64), error); }).isEmpty());
}

void TestPwa::manifestIsJsonWithRelativeIcons() {
  PwaManifestFields f = SomeApp();
  f.name = QStringLiteral("Space \"Run\" \u00e9");
  f.shortName = QStringLiteral("Space");
  f.description = QStringLiteral("A tiny game");
  f.lang = QStringLiteral("en");
  f.id = QStringLiteral("space");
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
  QVERIFY(!b.contains("short_name") && !b.contains("description") && !b.contains("lang") && !b.contains("id"));
}

void TestPwa::iconSizesAndMaskableSafeZone() {
  // A picture with a red frame: the frame must lie wholly inside the circle.
  QImage picture = Picture(600, Qt::blue);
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
  for (const QPoint corner : {safe.topLeft(), safe.topRight() + QPoint(1, 0), safe.bottomLeft() + QPoint(0, 1),
                              safe.bottomRight() + QPoint(1, 1)})
    QVERIFY2(std::hypot(corner.x() - 256.0, corner.y() - 256.0) <= 0.4 * 512, qPrintable(QString::number(corner.x())));
  // Nearly the largest such square.
  QVERIFY(safe.width() >= 286);
  // Every pixel outside the circle is the background, opaque; the picture
  // (red frame, blue middle) fills the safe square.
  for (int y = 0; y < 512; y += 3)
    for (int x = 0; x < 512; x += 3) {
      if (std::hypot(x + 0.5 - 256, y + 0.5 - 256) > 0.4 * 512) {
        QCOMPARE(maskable.pixelColor(x, y), background);
      }
    }
  QCOMPARE(maskable.pixelColor(safe.left() + 2, safe.top() + 2), QColor(Qt::red));
  QCOMPARE(maskable.pixelColor(256, 256), QColor(Qt::blue));
  QCOMPARE(maskable.pixelColor(safe.left() - 2, 256), background);
  // The "any" icons are the whole picture.
  QCOMPARE(icons[1].pixelColor(2, 2), QColor(Qt::red));
  QVERIFY(MakePwaIcons(QImage(), background).isEmpty());
}

void TestPwa::headLinesFollowTheStartPage() {
  PwaManifestFields f = SomeApp();
  QCOMPARE(StartPageHeadLines(f),
           QStringList({"<link rel=\"manifest\" href=\"manifest.webmanifest\">",
                        "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"sw.js\");"
                        "</script>"}));
  f.startPage = QStringLiteral("./game/level/start.html?x=1");
  QCOMPARE(StartPageFile(f), QStringLiteral("game/level/start.html"));
  QVERIFY(StartPageHeadLines(f)[0].contains("href=\"../../manifest.webmanifest\""));
  QVERIFY(StartPageHeadLines(f)[1].contains("register(\"../../sw.js\")"));
  f.serviceWorker = false;
  QCOMPARE(StartPageHeadLines(f).size(), 1);
}

void TestPwa::insertHeadLines_data() {
  QTest::addColumn<QByteArray>("page");
  QTest::addColumn<int>("result");
  QTest::addColumn<QByteArray>("expected");
  const QByteArray link = "<link rel=\"manifest\" href=\"manifest.webmanifest\">";
  const QByteArray script =
      "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"sw.js\");</script>";
  QTest::newRow("lines after head") << QByteArray("<html>\n<head>\n<title>x</title>\n</head></html>\n")
                                    << int(StartPageEdit::Inserted)
                                    << "<html>\n<head>\n" + link + "\n" + script + "\n<title>x</title>\n</head></html>\n";
  QTest::newRow("crlf kept, head with attributes")
      << QByteArray("<HTML>\r\n<HEAD lang=\"en\">\r\n</HEAD>\r\n") << int(StartPageEdit::Inserted)
      << "<HTML>\r\n<HEAD lang=\"en\">\r\n" + link + "\r\n" + script + "\r\n</HEAD>\r\n";
  QTest::newRow("head on one line") << QByteArray("<head><title>x</title></head>") << int(StartPageEdit::Inserted)
                                    << "<head>\n" + link + "\n" + script + "\n<title>x</title></head>";
  QTest::newRow("only the missing line") << "<head>\n" + link + "\n</head>" << int(StartPageEdit::Inserted)
                                         << "<head>\n" + script + "\n" + link + "\n</head>";
  QTest::newRow("both there") << "<head>\n<link href=\"manifest.webmanifest\" rel=manifest>\n" + script + "\n</head>"
                              << int(StartPageEdit::AlreadyThere)
                              << "<head>\n<link href=\"manifest.webmanifest\" rel=manifest>\n" + script + "\n</head>";
  QTest::newRow("no head") << QByteArray("<body>hi</body>") << int(StartPageEdit::NoHead)
                           << QByteArray("<body>hi</body>");
  QTest::newRow("header is no head") << QByteArray("<header>hi</header>") << int(StartPageEdit::NoHead)
                                     << QByteArray("<header>hi</header>");
  QTest::newRow("other bytes kept") << QByteArray("<head>\n\xe9\xff</head>") << int(StartPageEdit::Inserted)
                                    << "<head>\n" + link + "\n" + script + "\n\xe9\xff</head>";
}

void TestPwa::insertHeadLines() {
  QFETCH(QByteArray, page);
  QFETCH(int, result);
  QFETCH(QByteArray, expected);
  StartPageEdit edit = StartPageEdit::NotAsked;
  const QByteArray out = InsertHeadLines(page, StartPageHeadLines(SomeApp()), &edit);
  QCOMPARE(int(edit), result);
  QCOMPARE(out, expected);
  // Never twice.
  StartPageEdit again = StartPageEdit::NotAsked;
  QCOMPARE(InsertHeadLines(out, StartPageHeadLines(SomeApp()), &again), out);
  QVERIFY(again != StartPageEdit::Inserted);
}

void TestPwa::firstGenerationListsWhatItWrites() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  Write(out.filePath("js/app.js"), "1");
  PwaWriteResult result;
  QString error;
  QVERIFY2(WritePwaApp(SomeApp(), Picture(64), out.path(), &result, &error), qPrintable(error));
  QCOMPARE(result.written, QStringList({"icon-192.png", "icon-512.png", "icon-maskable-512.png",
                                        "manifest.webmanifest", "sw.js"}));
  const QStringList listed = {"icon-192.png", "icon-512.png", "icon-maskable-512.png", "index.html",
                              "manifest.webmanifest", "js/app.js"};
  QCOMPARE(result.cached, listed);
  // The list is the folder as it is now, without the worker itself.
  QCOMPARE(PwaCacheList(out.path(), {}), listed);
  QVERIFY(result.notes.isEmpty());
  QByteArray sw;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(sw.contains("  \"js/app.js\"\r\n];"));
  QVERIFY(!sw.contains("\"sw.js\""));
  for (const char* part : {"skipWaiting()", "clients.claim()", "caches.delete(name)", "cache: \"reload\"",
                           "kept || fetch(event.request)"})
    QVERIFY2(sw.contains(part), part);
  QCOMPARE(QImage(out.filePath("icon-192.png")).size(), QSize(192, 192));
  // Without the service worker no sw.js, and no list.
  QTemporaryDir plain;
  PwaManifestFields f = SomeApp();
  f.serviceWorker = false;
  QVERIFY(WritePwaApp(f, Picture(64), plain.path(), &result, &error));
  QVERIFY(!QFile::exists(plain.filePath("sw.js")));
  QVERIFY(result.cached.isEmpty());
  // A missing start page is said.
  QVERIFY(WritePwaApp(SomeApp(), Picture(64), plain.path(), &result, &error));
  QCOMPARE(result.notes.size(), 1);
  QVERIFY(result.notes[0].contains("index.html"));
}

void TestPwa::unchangedAppGivesTheSameWorker() {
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
  QCOMPARE(SwVersion(first).size(), 16);
}

void TestPwa::changedFileGivesANewCache() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "<head></head>");
  Write(out.filePath("data.txt"), "one");
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QByteArray sw;
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  const QByteArray before = SwVersion(sw);
  Write(out.filePath("data.txt"), "two");
  QVERIFY(WritePwaApp(SomeApp(), Picture(512), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(SwVersion(sw) != before);
  // So does another picture (an icon's bytes) and another manifest.
  const QByteArray afterData = SwVersion(sw);
  QVERIFY(WritePwaApp(SomeApp(), Picture(512, Qt::green), out.path(), &result, &error));
  QVERIFY(qb::ReadFile(out.filePath("sw.js"), &sw));
  QVERIFY(SwVersion(sw) != afterData);
}

void TestPwa::listingSkipsPipesAndEncodesNames() {
  QTemporaryDir out;
  Write(out.filePath("index.html"), "x");
  Write(out.filePath("a b#c%d?.js"), "x");
  Write(out.filePath("sub/sw.js"), "not ours");
  QVERIFY(qbtest::MakeFifo(out.filePath("pipe")));
  Write(out.filePath("sw.js"), "old worker");
  QCOMPARE(PwaCacheList(out.path(), {"manifest.webmanifest"}),
           QStringList({"a%20b%23c%25d%3F.js", "index.html", "manifest.webmanifest", "sub/sw.js"}));
  // Listing and hashing read no pipe: the write ends.
  PwaWriteResult result;
  QString error;
  QVERIFY(qbtest::EndsWithin(10000, {out.filePath("pipe")}, [&] {
    QVERIFY(WritePwaApp(SomeApp(), Picture(64), out.path(), &result, &error));
  }));
  QVERIFY(!result.cached.contains("pipe"));
}

void TestPwa::startPageEditedOnceAndOnlyWithAHead() {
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
  QCOMPARE(page.count("rel=\"manifest\""), 1);
  // The worker lists the page as edited: generating again changes nothing.
  QByteArray sw, swAgain;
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
  QCOMPARE(result.cached.count("game/index.html"), 1);
  QCOMPARE(result.cached, PwaCacheList(deep.path(), {}));
  QVERIFY(qb::ReadFile(deep.filePath("game/index.html"), &page));
  QVERIFY(page.contains("href=\"../manifest.webmanifest\""));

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
  QCOMPARE(result.startPage, StartPageEdit::Missing);
  QVERIFY(!QFile::exists(none.filePath("index.html")));
}

QTEST_GUILESS_MAIN(TestPwa)
#include "test_loomwright_core_pwa.moc"
