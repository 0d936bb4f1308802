// Manifest lines, JSON strings, field checks and the offline cache listing
// of the three web-app dialogs, without widgets.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include "fifo_guard.h"

#include "amazon_manifest.h"
#include "chrome_manifest.h"
#include "firefox_manifest.h"
#include "offline_cache.h"
#include "text_file.h"
#include "webapp_forms.h"
#include "webapp_json.h"

using namespace lw::web;

namespace {

QByteArray Golden(const QString& name) {
  QFile f(QStringLiteral(QB_TEST_DATA_DIR "/webapps/") + name);
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing golden file %s", qPrintable(name));
  return f.readAll();
}

QJsonObject ParseObject(const QStringList& lines) {
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(qb::JoinLines(lines), &err);
  if (err.error != QJsonParseError::NoError) {
    qWarning("%s at %d in:\n%s", qPrintable(err.errorString()), err.offset, qb::JoinLines(lines).constData());
    return {};
  }
  return doc.object();
}

FirefoxManifestFields ValidFirefox() {
  FirefoxManifestFields f;
  f.appName = QStringLiteral("Space Run");
  f.description = QStringLiteral("A tiny game");
  f.launchPath = QStringLiteral("index.html");
  f.developerName = QStringLiteral("Jane Doe");
  f.developerUrl = QStringLiteral("http://www.example.org");
  return f;
}

AmazonManifestFields ValidAmazon() {
  AmazonManifestFields a;
  a.verificationKey = QStringLiteral("1234567-89ab-cdef-0123-456789abcdef");
  a.launchPath = QStringLiteral("index.html");
  a.author = QStringLiteral("Jane Doe");
  return a;
}

void Touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

// Texts that a plain quoting would break: the JSON written must give them back.
const QStringList kAwkwardTexts = {
    QStringLiteral("say \"hi\""),
    QStringLiteral("C:\\games\\run\\"),
    QStringLiteral("tab\there\r\nnew line\x01\x1f end"),
    QStringLiteral("Привет, 世界, Ωmega, 🚀"),
    QStringLiteral("</script> & 'quotes'"),
    QString(),
};

}  // namespace

class TestLoomwrightCoreManifests : public QObject {
  Q_OBJECT
 private slots:
  void jsonStringRoundTrips_data();
  void jsonStringRoundTrips();
  void blankMeansOnlyControlsAndSpaces();

  void firefoxGolden_data();
  void firefoxGolden();
  void firefoxAwkwardTextsStayValidJson();
  void firefoxChecks_data();
  void firefoxChecks();
  void launchPathStaysInsideTheApp_data();
  void launchPathStaysInsideTheApp();

  void chromeGolden_data();
  void chromeGolden();
  void chromeLocation_data();
  void chromeLocation();
  void chromeAwkwardTextsStayValidJson();
  void chromeChecks_data();
  void chromeChecks();

  void amazonGolden_data();
  void amazonGolden();
  void amazonChecks();
  void webAddressHosts_data();
  void webAddressHosts();

  void cacheListsFilesThenFoldersByName();
  void cacheUsesWindowsSeparatorForWindows();
  void cacheListsRegularFilesOnly();
  void cacheSkipsLinkedFoldersAndLoops();
  void cacheLines();
  void cacheEntriesAreUrls_data();
  void cacheEntriesAreUrls();
};

void TestLoomwrightCoreManifests::jsonStringRoundTrips_data() {
  QTest::addColumn<QString>("text");
  for (int i = 0; i < kAwkwardTexts.size(); ++i) QTest::addRow("text %d", i) << kAwkwardTexts[i];
}

void TestLoomwrightCoreManifests::jsonStringRoundTrips() {
  QFETCH(QString, text);
  const QString json = QStringLiteral("{\"v\":") + JsonString(text) + QStringLiteral("}");
  QJsonParseError err{};
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
  QCOMPARE(err.error, QJsonParseError::NoError);
  QCOMPARE(doc.object().value(QStringLiteral("v")).toString(), text);
  // No raw control character may reach the file.
  for (QChar c : JsonString(text)) QVERIFY2(c.unicode() >= 0x20, qPrintable(json));
}

void TestLoomwrightCoreManifests::blankMeansOnlyControlsAndSpaces() {
  QVERIFY(IsBlank(QString()));
  QVERIFY(IsBlank(QStringLiteral(" \t\r\n\x01 ")));
  QVERIFY(!IsBlank(QStringLiteral("  x ")));
  QVERIFY(!IsBlank(QStringLiteral("\u00a0")));  // code above 32
}

void TestLoomwrightCoreManifests::firefoxGolden_data() {
  QTest::addColumn<bool>("geo");
  QTest::addColumn<bool>("storage");
  QTest::addColumn<bool>("cache");
  QTest::addColumn<int>("orientation");
  QTest::addColumn<bool>("fullscreen");
  QTest::addColumn<QString>("golden");
  QTest::newRow("defaults") << false << false << false << 0 << true << "firefox_default.webapp";
  QTest::newRow("both permissions, cache, landscape, windowed")
      << true << true << true << 1 << false << "firefox_both_cache_landscape.webapp";
  QTest::newRow("storage only, portrait") << false << true << false << 2 << true << "firefox_storage_portrait.webapp";
  QTest::newRow("geolocation only, no orientation")
      << true << false << false << -1 << true << "firefox_geo_no_orientation.webapp";
}

void TestLoomwrightCoreManifests::firefoxGolden() {
  QFETCH(bool, geo);
  QFETCH(bool, storage);
  QFETCH(bool, cache);
  QFETCH(int, orientation);
  QFETCH(bool, fullscreen);
  QFETCH(QString, golden);
  FirefoxManifestFields f = ValidFirefox();
  f.useGeolocation = geo;
  f.geolocationReason = QStringLiteral("Find the nearest track");
  f.useStorage = storage;
  f.storageReason = QStringLiteral("Keep saved games");
  f.offlineCache = cache;
  f.orientation = orientation;
  f.fullscreen = fullscreen;
  const QStringList lines = FirefoxManifestLines(f);
  QCOMPARE(qb::JoinLines(lines), Golden(golden));

  const QJsonObject o = ParseObject(lines);
  QCOMPARE(o.value("name").toString(), f.appName);
  QCOMPARE(o.value("developer").toObject().value("url").toString(), f.developerUrl);
  const QJsonObject perms = o.value("permissions").toObject();
  QCOMPARE(perms.contains("geolocation"), geo);
  QCOMPARE(perms.contains("storage"), storage);
  if (storage) QCOMPARE(perms.value("storage").toObject().value("description").toString(), f.storageReason);
  QCOMPARE(o.contains("appcache_path"), cache);
  QCOMPARE(o.value("fullscreen").toString(), fullscreen ? QStringLiteral("true") : QStringLiteral("false"));
  const QJsonValue orient = o.value("orientation");
  switch (orientation) {
    case 0: QCOMPARE(orient.toArray(), QJsonArray({"landscape", "portrait"})); break;
    case 1: QCOMPARE(orient.toString(), QStringLiteral("landscape")); break;
    case 2: QCOMPARE(orient.toString(), QStringLiteral("portrait")); break;
    default: QVERIFY(orient.isUndefined());
  }
}

void TestLoomwrightCoreManifests::firefoxAwkwardTextsStayValidJson() {
  for (const QString& text : kAwkwardTexts) {
    FirefoxManifestFields f = ValidFirefox();
    f.appName = text;
    f.description = text + QStringLiteral("!");
    f.developerName = text;
    f.useGeolocation = f.useStorage = true;
    f.geolocationReason = text;
    f.storageReason = text;
    const QJsonObject o = ParseObject(FirefoxManifestLines(f));
    QCOMPARE(o.value("name").toString(), text);
    QCOMPARE(o.value("description").toString(), text + QStringLiteral("!"));
    QCOMPARE(o.value("developer").toObject().value("name").toString(), text);
    QCOMPARE(o.value("permissions").toObject().value("geolocation").toObject().value("description").toString(), text);
  }
  // The quote of a description gets its backslash on the line itself.
  FirefoxManifestFields f = ValidFirefox();
  f.description = QStringLiteral("The \"best\" game");
  QVERIFY(FirefoxManifestLines(f).contains(QStringLiteral("\"description\":\"The \\\"best\\\" game\",")));
}

void TestLoomwrightCoreManifests::firefoxChecks_data() {
  QTest::addColumn<QStringList>("set");      // field=value changes to the valid fields
  QTest::addColumn<QList<int>>("expected");  // expected message numbers (1..7)
  QTest::addColumn<bool>("permissionsPage");
  QTest::newRow("valid") << QStringList{} << QList<int>{} << false;
  QTest::newRow("name and description empty") << QStringList{"name=", "desc=  "} << QList<int>{1, 2} << false;
  QTest::newRow("everything blank") << QStringList{"name=", "desc=", "link= \t", "dev=", "url=", "geo=1", "sd=1"}
                                    << QList<int>{1, 2, 3, 4, 5, 6, 7} << true;
  QTest::newRow("url without scheme") << QStringList{"url=www.example.org"} << QList<int>{5} << false;
  QTest::newRow("initial url passes") << QStringList{"url=http://www."} << QList<int>{} << false;
  QTest::newRow("geolocation without reason") << QStringList{"geo=1"} << QList<int>{6} << true;
  QTest::newRow("storage with reason") << QStringList{"sd=1", "sdr=saves"} << QList<int>{} << false;
}

void TestLoomwrightCoreManifests::firefoxChecks() {
  QFETCH(QStringList, set);
  QFETCH(QList<int>, expected);
  QFETCH(bool, permissionsPage);
  FirefoxManifestFields f = ValidFirefox();
  for (const QString& s : set) {
    const QString key = s.section('=', 0, 0), value = s.section('=', 1);
    if (key == "name") f.appName = value;
    if (key == "desc") f.description = value;
    if (key == "link") f.launchPath = value;
    if (key == "dev") f.developerName = value;
    if (key == "url") f.developerUrl = value;
    if (key == "geo") f.useGeolocation = true;
    if (key == "sd") f.useStorage = true;
    if (key == "sdr") f.storageReason = value;
  }
  const QStringList starts = {
      "You didn't specify application name!",
      "Please provide a short app description",
      "Launch path is empty!\rFor packaged apps provide main HTML file to open like \"index.html\"\rFor hosted apps "
      "you need to provide directory where manifest is hosted like \"/\"\rif it's on the root directory or /game/ if "
      "it's in ",
      "Developer name field is empty.",
      "Developer URL is empty or doesn't includes http:// text.\rDon't have a website? Why not make one on "
      "Weebly,Webs or Blogger?",
      "You didn't provided a reason why your app needs a geolocation\rPlease fill some details.",
      "You didn't provided a reason why your app needs a storage\rPlease fill some details.",
  };
  const auto problems = FirefoxFieldProblems(f);
  QCOMPARE(problems.size(), expected.size());
  bool page = false;
  for (int i = 0; i < expected.size(); ++i) {
    const QString want = starts[expected[i] - 1];
    if (expected[i] == 3) {
      QVERIFY(problems[i].message.startsWith(want));
      QVERIFY(problems[i].message.endsWith(QStringLiteral("/game/")));
    } else {
      QCOMPARE(problems[i].message, want);
    }
    page = page || problems[i].permissionsPage;
  }
  QCOMPARE(page, permissionsPage);
}

void TestLoomwrightCoreManifests::launchPathStaysInsideTheApp_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<bool>("inside");
  for (const char* inside : {"index.html", "/", "/game/", "game/start.html?mode=app#top", "./index.html",
                             "a/../index.html", "a/b/../../index.html", "index.html?next=http://x.org/", "/a:b.html",
                             "dir/..%2Findex.html", "caf\u00e9/index.html"})
    QTest::addRow("inside: %s", inside) << QString::fromUtf8(inside) << true;
  for (const char* outside :
       {"../index.html", "../../..", "/../x", "a/../../x", "%2e%2e/x", ".%2E/x", "..\\..\\x", "javascript:alert(1)",
        " javascript:alert(1)", "java\tscript:alert(1)", "JAVASCRIPT:x", "http://evil.example/", "https:evil",
        "//evil.example/x", "\\\\evil.example\\x", "C:\\game\\index.html", "data:text/html,hi"})
    QTest::addRow("outside: %s", outside) << QString::fromUtf8(outside) << false;
}

void TestLoomwrightCoreManifests::launchPathStaysInsideTheApp() {
  QFETCH(QString, path);
  QFETCH(bool, inside);
  QCOMPARE(IsPathInsideApp(path), inside);
  // The dialog's and the command's check: one message, only for this field.
  FirefoxManifestFields f = ValidFirefox();
  f.launchPath = path;
  const auto problems = FirefoxFieldProblems(f);
  QCOMPARE(problems.size(), inside ? 0 : 1);
  if (!inside) {
    QVERIFY(problems[0].message.startsWith(QStringLiteral("The launch path \"") + path +
                                           QStringLiteral("\" leads outside")));
    QVERIFY(!problems[0].permissionsPage);
  }
}

void TestLoomwrightCoreManifests::chromeGolden_data() {
  QTest::addColumn<bool>("local");
  QTest::addColumn<QString>("location");
  QTest::addColumn<QString>("support");
  QTest::addColumn<bool>("offline");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("golden");
  QTest::addColumn<int>("lineCount");
  QTest::newRow("online, support address, offline") << false << "http://www.example.org/play/"
                                                    << " http://www.example.org/help " << true << "A tiny game"
                                                    << "chrome_online_full.json" << 20;
  QTest::newRow("local, blank support address") << true << "game.html"
                                                << "   " << false << ""
                                                << "chrome_local_minimal.json" << 18;
}

void TestLoomwrightCoreManifests::chromeGolden() {
  QFETCH(bool, local);
  QFETCH(QString, location);
  QFETCH(QString, support);
  QFETCH(bool, offline);
  QFETCH(QString, description);
  QFETCH(QString, golden);
  QFETCH(int, lineCount);
  ChromeManifestFields f{QStringLiteral("Space Run"), description, support, local, location, offline};
  const QStringList lines = ChromeManifestLines(f);
  QCOMPARE(lines.size(), lineCount);
  QCOMPARE(qb::JoinLines(lines), Golden(golden));
  const QJsonObject o = ParseObject(lines);
  const QJsonObject launch = o.value("app").toObject().value("launch").toObject();
  QCOMPARE(launch.value(local ? "local_path" : "web_url").toString(), location);
  QCOMPARE(o.contains("homepage_url"), !IsBlank(support));
  QCOMPARE(o.value("offline_enabled").toBool(), offline);
  QCOMPARE(o.value("update_url").toString(), QStringLiteral("http://clients2.google.com/service/update2/crx"));
}

void TestLoomwrightCoreManifests::chromeLocation_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("local");
  QTest::addColumn<QString>("expected");
  QTest::newRow("online empty") << "" << false << "http://";
  QTest::newRow("online bare host") << "www.example.org" << false << "http://www.example.org";
  QTest::newRow("online https kept") << "https://example.org" << false << "https://example.org";
  QTest::newRow("online scheme elsewhere kept") << "see ftp://x" << false << "see ftp://x";
  QTest::newRow("local never prefixed") << "index.html" << true << "index.html";
  QTest::newRow("local empty") << "" << true << "";
}

void TestLoomwrightCoreManifests::chromeLocation() {
  QFETCH(QString, text);
  QFETCH(bool, local);
  QFETCH(QString, expected);
  QCOMPARE(ChromeLocation(text, local), expected);
}

void TestLoomwrightCoreManifests::chromeAwkwardTextsStayValidJson() {
  for (const QString& text : kAwkwardTexts) {
    for (bool local : {false, true}) {
      ChromeManifestFields f{text, text, text + QStringLiteral("x"), local, text, true};
      const QJsonObject o = ParseObject(ChromeManifestLines(f));
      QCOMPARE(o.value("name").toString(), text);
      QCOMPARE(o.value("description").toString(), text);
      QCOMPARE(o.value("homepage_url").toString(), text + QStringLiteral("x"));
      QCOMPARE(o.value("app").toObject().value("launch").toObject().value(local ? "local_path" : "web_url").toString(),
               text);
    }
  }
}

void TestLoomwrightCoreManifests::chromeChecks_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("local");
  QTest::addColumn<QString>("location");
  QTest::addColumn<QString>("support");
  QTest::addColumn<QStringList>("problems");  // name, location, support
  const QStringList none;
  QTest::newRow("web address") << "Run" << false << "https://www.example.org/play"
                               << "" << none;
  QTest::newRow("bare host, completed") << "Run" << false << "www.example.org/play"
                                        << "" << none;
  QTest::newRow("host and port") << "Run" << false << "http://localhost:8080/x"
                                 << "  " << none;
  QTest::newRow("support with blanks around") << "Run" << false << "http://x.org"
                                              << " http://x.org/help " << none;
  QTest::newRow("local file") << "Run" << true << "index.html"
                              << "" << none;
  QTest::newRow("local, empty name") << " \t" << true << "index.html"
                                     << "" << QStringList{"name"};
  QTest::newRow("empty location") << "Run" << false << ""
                                  << "" << QStringList{"location"};
  QTest::newRow("scheme alone") << "Run" << false << "http://"
                                << "" << QStringList{"location"};
  QTest::newRow("script") << "Run" << false << "javascript:alert(1)"
                          << "" << QStringList{"location"};
  QTest::newRow("other scheme") << "Run" << false << "ftp://example.org/"
                                << "" << QStringList{"location"};
  QTest::newRow("scheme inside") << "Run" << false << "see ftp://x"
                                 << "" << QStringList{"location"};
  QTest::newRow("blank inside") << "Run" << false << "http://exa mple.org/"
                                << "" << QStringList{"location"};
  QTest::newRow("no host") << "Run" << false << "http:/example.org"
                           << "" << QStringList{"location"};
  QTest::newRow("mail address") << "Run" << false << "mailto:me@example.org"
                                << "" << QStringList{"location"};
  QTest::newRow("host and port, completed") << "Run" << false << "example.org:8080/play"
                                            << "" << none;
  QTest::newRow("support script") << "Run" << false << "http://x.org"
                                  << "javascript:alert(1)" << QStringList{"support"};
  QTest::newRow("support without scheme") << "Run" << true << "index.html"
                                          << "www.example.org/help" << QStringList{"support"};
  QTest::newRow("everything") << "" << false << "javascript:alert(1)"
                              << "file:///etc/passwd" << QStringList{"name", "location", "support"};
  // A local file is a file inside the app's folder: not absolute, not empty.
  QTest::newRow("local absolute") << "Run" << true << "/etc/passwd"
                                  << "" << QStringList{"local"};
  QTest::newRow("local empty") << "Run" << true << ""
                               << "" << QStringList{"local"};
  QTest::newRow("local blank") << "Run" << true << " "
                               << "" << QStringList{"local"};
  QTest::newRow("local backslash root") << "Run" << true << "\\etc\\passwd"
                                        << "" << QStringList{"local"};
  QTest::newRow("local in a folder") << "Run" << true << "game/start.html"
                                     << "" << none;
  // Hosts as the URL standard reads them.
  QTest::newRow("host a number too large") << "Run" << false << "https://999999999999"
                                           << "" << QStringList{"location"};
  QTest::newRow("host five numbers") << "Run" << false << "https://1.2.3.4.5"
                                     << "" << QStringList{"location"};
  QTest::newRow("host bad punycode") << "Run" << false << "http://xn--a"
                                     << "" << QStringList{"location"};
  QTest::newRow("support bad punycode") << "Run" << false << "http://x.org"
                                        << "http://xn--a/help" << QStringList{"support"};
}

void TestLoomwrightCoreManifests::chromeChecks() {
  QFETCH(QString, name);
  QFETCH(bool, local);
  QFETCH(QString, location);
  QFETCH(QString, support);
  QFETCH(QStringList, problems);
  ChromeManifestFields f{name, QStringLiteral("A game"), support, local, location, false};
  const QMap<QString, QString> messages = {{"name", "The app name is empty."},
                                           {"location",
                                            "The app's web address is not an http:// or https:// address with a host,\r"
                                            "like https://www.example.com/game/"},
                                           {"support",
                                            "The support address is not an http:// or https:// address with a host,\r"
                                            "like https://www.example.com/help/"},
                                           {"local", NotFileInsideAppMessage("The app's local file", location,
                                                                             "\"index.html\" or \"game/start.html\"")}};
  QStringList expected;
  for (const QString& p : problems) expected << messages[p];
  QCOMPARE(ChromeFieldProblems(f), expected);
}

void TestLoomwrightCoreManifests::amazonGolden_data() {
  QTest::addColumn<bool>("geo");
  QTest::addColumn<bool>("iap");
  QTest::addColumn<bool>("auth");
  QTest::addColumn<QString>("golden");
  QTest::newRow("none") << false << false << false << "amazon_none.json";
  QTest::newRow("geolocation and auth") << true << false << true << "amazon_geo_auth.json";
  QTest::newRow("geolocation and iap") << true << true << false << "amazon_geo_iap.json";
  QTest::newRow("all") << true << true << true << "amazon_all.json";
}

void TestLoomwrightCoreManifests::amazonGolden() {
  QFETCH(bool, geo);
  QFETCH(bool, iap);
  QFETCH(bool, auth);
  QFETCH(QString, golden);
  AmazonManifestFields a = ValidAmazon();
  a.geolocation = geo;
  a.purchases = iap;
  a.authentication = auth;
  const QStringList lines = AmazonManifestLines(a);
  QCOMPARE(qb::JoinLines(lines), Golden(golden));
  const QJsonObject o = ParseObject(lines);
  QStringList perms;
  for (const auto& v : o.value("permissions").toArray()) perms << v.toString();
  QStringList want;
  if (geo) want << "geolocation";
  if (iap) want << "iap";
  if (auth) want << "auth";
  QCOMPARE(perms, want);
  QCOMPARE(o.contains("permissions"), geo || iap || auth);
  QCOMPARE(o.value("type").toString(), QStringLiteral("web"));

  for (const QString& text : kAwkwardTexts) {
    AmazonManifestFields t = a;
    t.verificationKey = t.author = t.launchPath = text;
    const QJsonObject p = ParseObject(AmazonManifestLines(t));
    QCOMPARE(p.value("verification_key").toString(), text);
    QCOMPARE(p.value("created_by").toString(), text);
    QCOMPARE(p.value("launch_path").toString(), text);
  }
}

void TestLoomwrightCoreManifests::webAddressHosts_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("valid");
  for (const char* good :
       {"http://127.0.0.1/", "http://0x7f.1/", "http://2130706433/", "http://1.2.3/", "http://1.2.3.4./",
        "http://0.0.0.0/", "http://255.255.255.255/", "http://example.org/", "http://1.example.org/",
        "http://xn--bcher-kva.de/", "http://b\u00fccher.de/", "http://xn--zca.de/", "http://xn--80ak6aa92e.com/",
        "http://[::1]:8080/", "http://[::ffff:1.2.3.4]/", "http://localhost:8080/x", "https://www.example.com/game/"})
    QTest::addRow("valid %s", good) << QString::fromUtf8(good) << true;
  for (const char* bad :
       {"https://999999999999", "https://1.2.3.4.5", "http://xn--a", "http://256.1.1.1/", "http://1.2.3.256/",
        "http://4294967296/", "http://0x100000000/", "http://1.2.3.09/", "http://example.123/", "http://xn--/",
        "http://a.xn--a.org/", "http://xn--zca-/", "http://XN--A/", "http://xn--ab-/", "http://1.2.3.4.0/"})
    QTest::addRow("refused %s", bad) << QString::fromUtf8(bad) << false;
}

void TestLoomwrightCoreManifests::webAddressHosts() {
  QFETCH(QString, address);
  QFETCH(bool, valid);
  QCOMPARE(IsWebAddress(address), valid);
}

void TestLoomwrightCoreManifests::amazonChecks() {
  QVERIFY(AmazonFieldProblems(ValidAmazon()).isEmpty());
  // The launch path is a file inside the app's folder.
  for (const char* path : {"/etc/passwd", "/index.html", "..\\x", "http://x.org/"}) {
    AmazonManifestFields outside = ValidAmazon();
    outside.launchPath = QString::fromUtf8(path);
    QCOMPARE(AmazonFieldProblems(outside),
             QStringList{NotFileInsideAppMessage("The launch path", outside.launchPath, "\"index.html\"")});
  }
  AmazonManifestFields a;
  a.verificationKey = QStringLiteral("  ");
  a.launchPath = QStringLiteral("\t");
  QCOMPARE(AmazonFieldProblems(a),
           QStringList({"You didn't provided verification key from Amazon Developer portal.\rPlease generate it and "
                        "paste it.",
                        "Provide a creator name.\rI bet you have one.",
                        "You didn't provided launch path.\rIt needs to point into main app file to launch like "
                        "\"index.html\""}));
}

void TestLoomwrightCoreManifests::cacheListsFilesThenFoldersByName() {
  QTemporaryDir tmp;
  const QString r = tmp.path() + QLatin1Char('/');
  for (const char* p :
       {"index.html", "Zeta.txt", "alpha.css", "B.png", "a_b.js", "aB.js", ".htaccess", "js/app.js", "js/Lib/z.js",
        "js/lib2/y.js", "Assets/x.png", ".git/HEAD", "css/.hidden/k.css", "css/site.css"})
    Touch(r + QLatin1String(p));
  QDir().mkpath(r + QStringLiteral("empty"));
  const QStringList expected = {
      ".htaccess",    "aB.js",        "alpha.css", "a_b.js",      "B.png",
      "index.html",   "Zeta.txt",                                                  // files, upper-cased order
      "Assets/x.png", "css/site.css", "js/app.js", "js/Lib/z.js", "js/lib2/y.js",  // then folders, depth first
  };
  QCOMPARE(ListFolderFiles(tmp.path(), qb::Flavour::Linux), expected);
  // A trailing separator on the folder changes nothing.
  QCOMPARE(ListFolderFiles(r, qb::Flavour::Linux), expected);
  QVERIFY(ListFolderFiles(r + QStringLiteral("missing"), qb::Flavour::Linux).isEmpty());
}

void TestLoomwrightCoreManifests::cacheUsesWindowsSeparatorForWindows() {
  QTemporaryDir tmp;
  Touch(tmp.path() + QStringLiteral("/index.html"));
  Touch(tmp.path() + QStringLiteral("/js/app.js"));
  QCOMPARE(ListFolderFiles(tmp.path(), qb::Flavour::Windows), QStringList({"index.html", "js\\app.js"}));
}

void TestLoomwrightCoreManifests::cacheListsRegularFilesOnly() {
  // A named pipe or a link to one cannot be served as a file: it is left out,
  // and listing it does not wait for a writer.
  QTemporaryDir tmp;
  const QString r = tmp.path() + QLatin1Char('/');
  Touch(r + QStringLiteral("index.html"));
  QVERIFY(qbtest::MakeFifo(r + QStringLiteral("pipe")));
  QVERIFY(QDir().mkpath(r + QStringLiteral("js")));
  QVERIFY(qbtest::MakeFifo(r + QStringLiteral("js/pipe.js")));
  QVERIFY(QFile::link(r + QStringLiteral("pipe"), r + QStringLiteral("to-pipe")));
  Touch(r + QStringLiteral("js/app.js"));
  QCOMPARE(ListFolderFiles(tmp.path(), qb::Flavour::Linux), QStringList({"index.html", "js/app.js"}));
}

void TestLoomwrightCoreManifests::cacheSkipsLinkedFoldersAndLoops() {
  QTemporaryDir tmp;
  const QString r = tmp.path() + QLatin1Char('/');
  Touch(r + QStringLiteral("a/file.txt"));
  Touch(r + QStringLiteral("target.txt"));
  QVERIFY(QFile::link(r + QStringLiteral("a"), r + QStringLiteral("a/loop")));          // folder loop
  QVERIFY(QFile::link(r + QStringLiteral("target.txt"), r + QStringLiteral("b.txt")));  // link to a file: a file
  QVERIFY(QFile::link(r + QStringLiteral("gone"), r + QStringLiteral("dangling")));     // broken link: nothing to serve
  QCOMPARE(ListFolderFiles(tmp.path(), qb::Flavour::Linux), QStringList({"b.txt", "target.txt", "a/file.txt"}));
}

void TestLoomwrightCoreManifests::cacheLines() {
  QCOMPARE(OfflineCacheLines({"index.html", "js/app.js"}),
           QStringList({"CACHE MANIFEST", "# Generated by Quillbox", "index.html", "js/app.js", "NETWORK:", "*"}));
  QCOMPARE(OfflineCacheLines({}), QStringList({"CACHE MANIFEST", "# Generated by Quillbox", "NETWORK:", "*"}));
}

void TestLoomwrightCoreManifests::cacheEntriesAreUrls_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<int>("flavour");
  QTest::addColumn<QString>("listed");
  const int onLinux = int(qb::Flavour::Linux), onWindows = int(qb::Flavour::Windows);
  // Plain names stay byte for byte as they were.
  for (const char* plain : {"index.html", "js/app.js", "it's(1)!~$&+,;=@-_.txt", "a/b/c.min.js"})
    QTest::addRow("plain %s", plain) << QString::fromLatin1(plain) << onLinux << QString::fromLatin1(plain);
  QTest::newRow("letters outside ASCII") << QString::fromUtf8("Привет/日本.html") << onLinux
                                         << QString::fromUtf8("Привет/日本.html");
  QTest::newRow("blank, fragment, query") << "sub/a b#c?.js" << onLinux << "sub/a%20b%23c%3F.js";
  QTest::newRow("percent") << "100%.png" << onLinux << "100%25.png";
  QTest::newRow("colon: no scheme") << "a:b.js" << onLinux << "a%3Ab.js";
  QTest::newRow("section name") << "NETWORK:" << onLinux << "NETWORK%3A";
  QTest::newRow("controls") << "tab\there\nx" << onLinux << "tab%09here%0Ax";
  QTest::newRow("the rest") << "q\"<>[]^`{|}\x7f.x" << onLinux << "q%22%3C%3E%5B%5D%5E%60%7B%7C%7D%7F.x";
  QTest::newRow("backslash in a Linux name") << "back\\slash" << onLinux << "back%5Cslash";
  QTest::newRow("Windows separator kept") << "js\\a b.js" << onWindows << "js\\a%20b.js";
}

void TestLoomwrightCoreManifests::cacheEntriesAreUrls() {
  QFETCH(QString, path);
  QFETCH(int, flavour);
  QFETCH(QString, listed);
  QCOMPARE(CacheEntryUrl(path, qb::Flavour(flavour)), listed);
}

QTEST_GUILESS_MAIN(TestLoomwrightCoreManifests)
#include "test_loomwright_core_manifests.moc"
