// The Java classes the app carries besides its activity, as the generator
// writes them: the https address of a local page; LocalContent serving a
// folder of assets on the JVM (statuses, types, ranges, escapes, a
// compressed asset) against behaving android.* stand-ins; LinkRouter's
// routes and the fallback of an intent: link.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app_runtime.h"
#include "require_tool.h"
#include "runtime/runtime_jvm.h"

using namespace lw;

namespace {

// Creates missing parent folders and replaces an existing file. It is called outside the test
// class, so it stops the whole run with qFatal instead of using a QVERIFY that would return only
// from here.
void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(data);
}

// Byte i is (7i + seed) mod 251, so seed 3 gives 3, 10, 17 and byte 10 is 73. As 251 is prime, the
// values do not repeat within 251 bytes, and a range that starts a few bytes off gives a different
// body. The same size and seed rebuild the content wherever it is expected.
QByteArray Pattern(int size, int seed) {
  QByteArray out(size, '\0');
  for (int i = 0; i < size; ++i) out[i] = char((i * 7 + seed) % 251);
  return out;
}

// Ends with a slash, so rows append a name directly.
const QString kAssets = QStringLiteral("https://appassets.androidplatform.net/assets/");

}  // namespace

// Two kinds of test share this class. The address and source tests call the C++ functions in this
// process. The serve, route and fallback tests send their row to one Java process through Ask()
// and compare its JSON answer, so they depend on the classes, assets and process that
// initTestCase() prepares.
class TestLoomwrightCoreAppRuntime : public QObject {
  Q_OBJECT
  QTemporaryDir root_;
  // The folder handed to the probe as its assets; secret.txt is written to its parent.
  QString assets_;
  // Started once and kept for all rows, which saves starting a JVM for each request.
  QProcess probe_;

  // A request is one line of fields separated by tabs, and the answer is one line of JSON. A field
  // must therefore hold no tab or line break. Requests go one at a time, which is how an answer is
  // matched to its request.
  QJsonObject Ask(const QStringList& fields) {
    probe_.write((fields.join('\t') + '\n').toUtf8());
    // One read may bring only part of a line, so this waits until a whole line is there. The 30
    // seconds apply to each wait. On a timeout the caller gets an object with an error key instead
    // of an answer.
    while (!probe_.canReadLine())
      if (!probe_.waitForReadyRead(30000)) return {{"error", "the probe did not answer"}};
    // Text that is not JSON gives an empty object, so callers check that the key they need is
    // present before they read its value.
    return QJsonDocument::fromJson(probe_.readLine()).object();
  }

 private slots:
  // file:///android_asset/X becomes the https address of X; nothing else
  // changes.
  void localContentAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("start page") << "file:///android_asset/index.html" << kAssets + "index.html";
    QTest::newRow("sub-folder") << "file:///android_asset/game/start.html" << kAssets + "game/start.html";
    // Only the front of the address is replaced; what follows the folder is carried over
    // unchanged.
    QTest::newRow("query and fragment kept")
        << "file:///android_asset/index.html?level=2#top" << kAssets + "index.html?level=2#top";
    // The space stays a space: this step does not percent-encode.
    QTest::newRow("name with a space") << "file:///android_asset/my game.html" << kAssets + "my game.html";
    QTest::newRow("folder itself") << "file:///android_asset/" << kAssets;
    // The scheme is compared without regard to case, while the folder name is not: ANDROID_ASSET
    // below is left alone.
    QTest::newRow("scheme in capitals") << "FILE:///android_asset/a.html" << kAssets + "a.html";
    // android_assets begins with the folder's name, so a comparison that left out the closing
    // slash would wrongly match it.
    QTest::newRow("no slash after the folder") << "file:///android_assets/a.html"
                                               << "file:///android_assets/a.html";
    QTest::newRow("folder in capitals") << "file:///ANDROID_ASSET/a.html"
                                        << "file:///ANDROID_ASSET/a.html";
    QTest::newRow("other file") << "file:///sdcard/a.html"
                                << "file:///sdcard/a.html";
    QTest::newRow("remote site") << "https://example.com/"
                                 << "https://example.com/";
    // Converting an address twice gives the same result as converting it once.
    QTest::newRow("already https") << kAssets + "index.html" << kAssets + "index.html";
    QTest::newRow("empty") << ""
                           << "";
  }
  void localContentAddress() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(LocalContentAddress(address), expected);
  }

  // The sources carry the app's package on line 1 and nothing else of it.
  void sourcesTakeThePackage() {
    for (const QStringList& lines : {LocalContentSourceLines("org.lame.app"), LinkRouterSourceLines("org.lame.app")}) {
      // Guards against an empty or nearly empty list, for which the checks below would say little.
      QVERIFY(lines.size() > 20);
      QCOMPARE(lines.first(), QString("package org.lame.app;"));
      // filter() returns the lines containing the text, so exactly one line, the first, may name a
      // package.
      QCOMPARE(lines.filter("package ").size(), 1);
    }
    // With no mention of MimeTypeMap, the types the class serves cannot come from Android's own
    // table and do not vary with the device.
    QVERIFY(!LocalContentSourceLines("a.b").join('\n').contains("MimeTypeMap"));
    QVERIFY(LocalContentSourceLines("a.b").contains("public final class LocalContent {"));
    QVERIFY(LinkRouterSourceLines("a.b").contains("public final class LinkRouter {"));
    // Without android imports the routing rules are ordinary Java.
    QVERIFY(!LinkRouterSourceLines("a.b").join('\n').contains("import android."));
  }

  // Qt Test runs this before the other tests wherever it is declared. When a tool is missing, the
  // macros return from here, and a skip or failure at this point keeps the remaining tests from
  // running, including those that need no Java.
  void initTestCase() {
    QB_REQUIRE_TOOL("javac");
    QB_REQUIRE_TOOL("java");
    // Returns the error text, so an empty string means both compilations worked.
    const QString built = lwrt::BuildRuntimeClasses(root_.filePath("jvm"));
    QVERIFY2(built.isEmpty(), qPrintable(built));
    // The assets lie one level below app, so a single step up from them arrives at secret.txt.
    assets_ = root_.filePath("app/assets");
    Write(assets_ + "/index.html", "<p>home</p>");
    Write(assets_ + "/levels/index.html", "<p>levels</p>");
    // Gives the folder a file but no index.html, so the 404 rows for it are about a folder that
    // exists.
    Write(assets_ + "/empty/a.txt", "a");
    Write(assets_ + "/game/main.mjs", "export const x = 1;");
    Write(assets_ + "/data/level.json", "{\"n\":1}");
    // The size and seed must match those in serve_data(), which builds the expected bytes again.
    Write(assets_ + "/data/big.bin", Pattern(1000, 3));
    Write(assets_ + "/empty.txt", "");
    Write(assets_ + "/my level.txt", "spaced");
    Write(assets_ + QString::fromUtf8("/caf\xc3\xa9.txt"), "accent");
    // The length is given because the data starts with a NUL byte; without it the array would be
    // empty.
    Write(assets_ + "/game/run.wasm", QByteArray("\0asm\1\0\0\0", 8));
    Write(assets_ + "/fonts/a.woff2", "wOF2");
    Write(assets_ + "/app.webmanifest", "{}");
    Write(assets_ + "/UPPER.PNG", "png");
    Write(assets_ + "/x.unknownext", "x");
    // The name holds one real backslash. As the file exists, the 404 expected for it shows that
    // the name is refused and not merely missing.
    Write(assets_ + "/back\\slash.txt", "a name the platform would not have");
    Write(assets_ + "/sounds/theme.ogg", Pattern(600, 5));
    // Beside the assets: what an escape would reach.
    Write(root_.filePath("app/secret.txt"), "SECRET");
    // Java's error output goes to the test's own, where it can be read. Mixed into standard output
    // it would be taken for an answer by Ask().
    probe_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The assets are written before the start. The extra argument names the asset that the rows
    // below call compressed.
    probe_.start(qbtest::JdkFolder() + "/bin/java",
                 {"-cp", lwrt::ClassPath(root_.filePath("jvm")), "lwtest.Probe", assets_, "sounds/theme.ogg"});
    // Only shows that the program was launched. If Java then fails to load the class, the first
    // Ask() reports it.
    QVERIFY(probe_.waitForStarted());
  }

  // Closing the channel gives the probe the end of its input. If it has not ended after 10 seconds
  // it is killed, so no Java process outlives the test.
  void cleanupTestCase() {
    probe_.closeWriteChannel();
    if (!probe_.waitForFinished(10000)) probe_.kill();
  }

  // One request each: status (0: null, the web view loads it itself), type,
  // encoding, Content-Range and the body.
  void serve_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("contentRange");
    QTest::addColumn<QByteArray>("body");
    // The same patterns as in the asset files, so a range row takes its expected body with mid()
    // on them.
    const QByteArray big = Pattern(1000, 3), ogg = Pattern(600, 5), nf = "Not Found";
    const QString html = "text/html", u = "UTF-8", plain = "text/plain";
    // In these rows text types, JSON and the web manifest carry UTF-8, while images, sound, fonts
    // and plain bytes have an empty encoding.
    QTest::newRow("start page") << kAssets + "index.html"
                                << "" << 200 << html << u << "" << QByteArray("<p>home</p>");
    QTest::newRow("the assets folder") << kAssets << "" << 200 << html << u << "" << QByteArray("<p>home</p>");
    QTest::newRow("query and fragment ignored") << kAssets + "index.html?level=2#top"
                                                << "" << 200 << html << u << "" << QByteArray("<p>home</p>");
    // After the # a question mark belongs to the fragment and starts no query; index.html must
    // remain as the name.
    QTest::newRow("fragment with a question mark") << kAssets + "index.html#a?b"
                                                   << "" << 200 << html << u << "" << QByteArray("<p>home</p>");
    // Scheme and host are compared without regard to case. The path is kept in its own case.
    QTest::newRow("host in capitals") << "HTTPS://APPASSETS.ANDROIDPLATFORM.NET/assets/index.html"
                                      << "" << 200 << html << u << "" << QByteArray("<p>home</p>");
    QTest::newRow("folder with a slash") << kAssets + "levels/"
                                         << "" << 200 << html << u << "" << QByteArray("<p>levels</p>");
    // Answered with the page itself, not with a redirect to the address with a slash.
    QTest::newRow("folder without a slash") << kAssets + "levels"
                                            << "" << 200 << html << u << "" << QByteArray("<p>levels</p>");
    QTest::newRow("folder without index.html") << kAssets + "empty/"
                                               << "" << 404 << plain << u << "" << nf;
    QTest::newRow("folder without index.html, no slash") << kAssets + "empty"
                                                         << "" << 404 << plain << u << "" << nf;
    QTest::newRow("missing file") << kAssets + "nope.js"
                                  << "" << 404 << plain << u << "" << nf;
    QTest::newRow("name with a space") << kAssets + "my%20level.txt"
                                       << "" << 200 << plain << u << "" << QByteArray("spaced");
    QTest::newRow("name with e acute, encoded") << kAssets + "caf%C3%A9.txt"
                                                << "" << 200 << plain << u << "" << QByteArray("accent");
    // The letter may arrive encoded or as it is; both name the same file.
    QTest::newRow("name with e acute, as is")
        << kAssets + QString::fromUtf8("caf\xc3\xa9.txt") << "" << 200 << plain << u << "" << QByteArray("accent");
    QTest::newRow("module") << kAssets + "game/main.mjs"
                            << "" << 200 << "text/javascript" << u << "" << QByteArray("export const x = 1;");
    QTest::newRow("json") << kAssets + "data/level.json"
                          << "" << 200 << "application/json" << u << "" << QByteArray("{\"n\":1}");
    QTest::newRow("wasm") << kAssets + "game/run.wasm"
                          << "" << 200 << "application/wasm"
                          << ""
                          << "" << QByteArray("\0asm\1\0\0\0", 8);
    QTest::newRow("woff2") << kAssets + "fonts/a.woff2"
                           << "" << 200 << "font/woff2"
                           << ""
                           << "" << QByteArray("wOF2");
    QTest::newRow("webmanifest") << kAssets + "app.webmanifest"
                                 << "" << 200 << "application/manifest+json" << u << "" << QByteArray("{}");
    QTest::newRow("extension in capitals") << kAssets + "UPPER.PNG"
                                           << "" << 200 << "image/png"
                                           << ""
                                           << "" << QByteArray("png");
    QTest::newRow("unknown extension") << kAssets + "x.unknownext"
                                       << "" << 200 << "application/octet-stream"
                                       << ""
                                       << "" << QByteArray("x");
    // An empty file is still found: status 200, with a Content-Length of 0.
    QTest::newRow("empty file") << kAssets + "empty.txt"
                                << "" << 200 << plain << u << "" << QByteArray();
    // Both ends of a range are included, so 10-19 is ten bytes: mid(10, 10).
    QTest::newRow("range a-b") << kAssets + "data/big.bin"
                               << "bytes=10-19" << 206 << "application/octet-stream"
                               << ""
                               << "bytes 10-19/1000" << big.mid(10, 10);
    QTest::newRow("range a-") << kAssets + "data/big.bin"
                              << "bytes=990-" << 206 << "application/octet-stream"
                              << ""
                              << "bytes 990-999/1000" << big.mid(990);
    // A number without a start counts from the end: 1000 - 5 = 995, up to the last byte, 999.
    QTest::newRow("range -n") << kAssets + "data/big.bin"
                              << "bytes=-5" << 206 << "application/octet-stream"
                              << ""
                              << "bytes 995-999/1000" << big.mid(995);
    // The unit is recognised in any case, and 0-0 is one byte, not none.
    QTest::newRow("range from 0, header in other case") << kAssets + "data/big.bin"
                                                        << "Bytes=0-0" << 206 << "application/octet-stream"
                                                        << ""
                                                        << "bytes 0-0/1000" << big.left(1);
    // An end beyond the file is cut back to the last byte, 999. Only the start decides whether the
    // range can be met.
    QTest::newRow("range end past the end") << kAssets + "data/big.bin"
                                            << "bytes=995-5000" << 206 << "application/octet-stream"
                                            << ""
                                            << "bytes 995-999/1000" << big.mid(995);
    // The start would be 1000 - 5000, below zero, so it becomes 0. The answer stays a 206 although
    // it holds the whole file.
    QTest::newRow("suffix longer than the file") << kAssets + "data/big.bin"
                                                 << "bytes=-5000" << 206 << "application/octet-stream"
                                                 << ""
                                                 << "bytes 0-999/1000" << big;
    // The last byte is number 999, so 1000 is the first start that cannot be met. The header then
    // gives just the size after a star.
    QTest::newRow("range at the end: 416") << kAssets + "data/big.bin"
                                           << "bytes=1000-" << 416 << plain << u << "bytes */1000" << QByteArray();
    // Twenty digits do not fit a 64-bit number. The value must still count as past the end,
    // neither wrapping to a small start nor failing the request.
    QTest::newRow("range far past the end: 416")
        << kAssets + "data/big.bin"
        << "bytes=99999999999999999999-" << 416 << plain << u << "bytes */1000" << QByteArray();
    // Asking for the last 0 bytes selects nothing, which is a 416 and not an empty 206.
    QTest::newRow("last 0 bytes: 416") << kAssets + "data/big.bin"
                                       << "bytes=-0" << 416 << plain << u << "bytes */1000" << QByteArray();
    // An empty file has no byte 0, so even a range from the start cannot be met.
    QTest::newRow("range of an empty file: 416") << kAssets + "empty.txt"
                                                 << "bytes=0-" << 416 << plain << u << "bytes */0" << QByteArray();
    // A list of ranges is not served in parts: the header is ignored and the whole file sent with
    // status 200.
    QTest::newRow("several ranges: the whole file") << kAssets + "data/big.bin"
                                                    << "bytes=0-1,5-6" << 200 << "application/octet-stream"
                                                    << ""
                                                    << "" << big;
    // An end before the start makes the header invalid, so it is ignored. That differs from a
    // valid range beyond the file, which gives 416.
    QTest::newRow("backwards range: the whole file") << kAssets + "data/big.bin"
                                                     << "bytes=9-2" << 200 << "application/octet-stream"
                                                     << ""
                                                     << "" << big;
    QTest::newRow("other unit: the whole file") << kAssets + "data/big.bin"
                                                << "items=0-1" << 200 << "application/octet-stream"
                                                << ""
                                                << "" << big;
    // Android gives no file descriptor for a compressed asset, so its length cannot be taken from
    // one. The answer must still carry the unpacked length.
    QTest::newRow("compressed asset") << kAssets + "sounds/theme.ogg"
                                      << "" << 200 << "audio/ogg"
                                      << ""
                                      << "" << ogg;
    QTest::newRow("compressed asset, range") << kAssets + "sounds/theme.ogg"
                                             << "bytes=100-199" << 206 << "audio/ogg"
                                             << ""
                                             << "bytes 100-199/600" << ogg.mid(100, 100);
    // Needs the unpacked length before the start is known: 600 - 50 = 550.
    QTest::newRow("compressed asset, -n") << kAssets + "sounds/theme.ogg"
                                          << "bytes=-50" << 206 << "audio/ogg"
                                          << ""
                                          << "bytes 550-599/600" << ogg.mid(550);
    // Escapes: each of these reaches secret.txt beside the assets if the
    // path is used as it comes.
    QTest::newRow("dot dot") << kAssets + "../secret.txt"
                             << "" << 404 << plain << u << "" << nf;
    // The first step up leaves levels and the second leaves the assets, so looking at the start of
    // the path alone would miss it.
    QTest::newRow("dot dot inside") << kAssets + "levels/../../secret.txt"
                                    << "" << 404 << plain << u << "" << nf;
    // %2e is a dot, so the segment must be judged after decoding. The next rows repeat this with
    // capitals and with only one of the two dots encoded.
    QTest::newRow("encoded dots") << kAssets + "%2e%2e/secret.txt"
                                  << "" << 404 << plain << u << "" << nf;
    QTest::newRow("encoded dots in capitals") << kAssets + "%2E%2E/secret.txt"
                                              << "" << 404 << plain << u << "" << nf;
    QTest::newRow("one encoded dot") << kAssets + ".%2e/secret.txt"
                                     << "" << 404 << plain << u << "" << nf;
    // The slash appears only after decoding, when the path has already been split, so a decoded
    // segment that holds a slash has to be refused.
    QTest::newRow("encoded slash") << kAssets + "..%2fsecret.txt"
                                   << "" << 404 << plain << u << "" << nf;
    // levels/index.html exists, and yet this is a 404: an encoded slash is refused even where it
    // leads to a real file.
    QTest::newRow("encoded slash in a name") << kAssets + "levels%2Findex.html"
                                             << "" << 404 << plain << u << "" << nf;
    QTest::newRow("backslash") << kAssets + "..\\secret.txt"
                               << "" << 404 << plain << u << "" << nf;
    // The file was written by initTestCase(), so the 404 comes from the backslash in its name. The
    // next row asks for it in encoded form.
    QTest::newRow("backslash in a name") << kAssets + "back\\slash.txt"
                                         << "" << 404 << plain << u << "" << nf;
    QTest::newRow("encoded backslash in a name") << kAssets + "back%5Cslash.txt"
                                                 << "" << 404 << plain << u << "" << nf;
    QTest::newRow("encoded backslash") << kAssets + "..%5csecret.txt"
                                       << "" << 404 << plain << u << "" << nf;
    // Code that ends a string at NUL would open index.html here while the name appears to end in
    // .png.
    QTest::newRow("NUL") << kAssets + "index.html%00.png"
                         << "" << 404 << plain << u << "" << nf;
    // index.html exists, but a segment of one dot is refused and not folded away. The empty
    // segment in the next row is treated the same.
    QTest::newRow("dot segment") << kAssets + "./index.html"
                                 << "" << 404 << plain << u << "" << nf;
    QTest::newRow("empty segment") << kAssets + "levels//index.html"
                                   << "" << 404 << plain << u << "" << nf;
    // zz is not hexadecimal. A broken escape gives the 404 answer instead of an error in the probe
    // or a file whose name holds a percent sign.
    QTest::newRow("broken escape") << kAssets + "index%zz.html"
                                   << "" << 404 << plain << u << "" << nf;
    QTest::newRow("escape cut short") << kAssets + "index.html%2"
                                      << "" << 404 << plain << u << "" << nf;
    // A lone E9 byte is e acute in Latin-1 but not valid UTF-8, so it must not find the file that
    // %C3%A9 finds.
    QTest::newRow("not UTF-8") << kAssets + "caf%E9.txt"
                               << "" << 404 << plain << u << "" << nf;
    // Not the app's: the web view loads these itself.
    QTest::newRow("http") << "http://appassets.androidplatform.net/assets/index.html"
                          << "" << 0 << ""
                          << ""
                          << "" << QByteArray();
    QTest::newRow("other host") << "https://example.com/assets/index.html"
                                << "" << 0 << ""
                                << ""
                                << "" << QByteArray();
    // The host begins with the app's host but goes on, so it has to be compared whole and not by
    // its beginning.
    QTest::newRow("longer host") << "https://appassets.androidplatform.net.example.com/assets/index.html"
                                 << "" << 0 << ""
                                 << ""
                                 << "" << QByteArray();
    // What stands before the @ is a user name; the host of this address is example.com.
    QTest::newRow("user before the host") << "https://appassets.androidplatform.net@example.com/assets/index.html"
                                          << "" << 0 << ""
                                          << ""
                                          << "" << QByteArray();
    // The right host is not enough: only addresses below /assets/ are answered, and the next row
    // shows that the closing slash counts.
    QTest::newRow("other folder") << "https://appassets.androidplatform.net/index.html"
                                  << "" << 0 << ""
                                  << ""
                                  << "" << QByteArray();
    QTest::newRow("assets without slash") << "https://appassets.androidplatform.net/assets"
                                          << "" << 0 << ""
                                          << ""
                                          << "" << QByteArray();
    QTest::newRow("file") << "file:///android_asset/index.html"
                          << "" << 0 << ""
                          << ""
                          << "" << QByteArray();
    QTest::newRow("data") << "data:text/html,hi"
                          << "" << 0 << ""
                          << ""
                          << "" << QByteArray();
  }
  void serve() {
    QFETCH(QString, url);
    QFETCH(QString, range);
    QFETCH(int, status);
    QFETCH(QString, mime);
    QFETCH(QString, encoding);
    QFETCH(QString, contentRange);
    QFETCH(QByteArray, body);
    const QJsonObject r = Ask({"serve", url, range});
    // The error key covers a probe that did not answer, and bodyError is checked along with it, so
    // the printed JSON shows the cause before any field is compared.
    QVERIFY2(!r.contains("error") && !r.contains("bodyError"), qPrintable(QJsonDocument(r).toJson()));
    // A null response has no other fields to compare, so the test ends here.
    if (status == 0) {
      QVERIFY2(r.value("null").toBool(), qPrintable(QJsonDocument(r).toJson()));
      return;
    }
    QCOMPARE(r.value("status").toInt(), status);
    const QMap<int, QString> reasons = {
        {200, "OK"}, {206, "Partial Content"}, {404, "Not Found"}, {416, "Range Not Satisfiable"}};
    QCOMPARE(r.value("reason").toString(), reasons.value(status));
    QCOMPARE(r.value("mime").toString(), mime);
    QCOMPARE(r.value("encoding").toString(), encoding);
    const QJsonObject headers = r.value("headers").toObject();
    // A missing header reads as an empty string, so rows with an empty contentRange also check
    // that the header is absent or blank.
    QCOMPARE(headers.value("Content-Range").toString(), contentRange);
    // The body travels as Base64, because raw bytes could hold line breaks or invalid UTF-8 and
    // would break the one-line answer.
    QCOMPARE(QByteArray::fromBase64(r.value("body").toString().toLatin1()), body);
    // The length is that of the part sent, not of the file: 10 for bytes 10-19 of 1000, and 0 for
    // a 416. This and the two headers below are expected on error answers as well.
    QCOMPARE(headers.value("Content-Length").toString(), QString::number(body.size()));
    QCOMPARE(headers.value("Accept-Ranges").toString(), QString("bytes"));
    QCOMPARE(headers.value("Cache-Control").toString(), QString("no-cache"));
  }

  // Where a link goes: 0 inside the view, 1 to another app, 2 nowhere.
  void route_data() {
    // home is the app's start address, browser tells whether other sites leave the app, and
    // mainFrame is false for a link inside a frame.
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("route");
    const QString local = kAssets + "index.html", remote = "https://www.mygame.example/play/";
    const int in = 0, out = 1, no = 2;
    QTest::newRow("own page") << local << true << true << kAssets + "level2.html" << in;
    QTest::newRow("own origin in capitals") << local << true << true << "HTTPS://AppAssets.AndroidPlatform.net/x" << in;
    // The same host over http is a different origin, so it is treated as any other site.
    QTest::newRow("own origin over http")
        << local << true << true << "http://appassets.androidplatform.net/assets/a" << out;
    QTest::newRow("longer host") << local << true << true << "https://appassets.androidplatform.net.evil.example/"
                                 << out;
    QTest::newRow("user before the host")
        << local << true << true << "https://appassets.androidplatform.net@evil.example/" << out;
    QTest::newRow("asset file") << local << true << true << "file:///android_asset/level2.html" << in;
    // A path that climbs out of the asset folder goes nowhere. It is not passed to another app
    // either.
    QTest::newRow("asset file, dot dot") << local << true << true << "file:///android_asset/../../data/x" << no;
    QTest::newRow("asset file, encoded dot dot") << local << true << true << "file:///android_asset/%2e%2e/x" << no;
    QTest::newRow("other file") << local << true << true << "file:///sdcard/save.html" << no;
    QTest::newRow("other file, frame") << local << true << false << "file:///data/data/x" << no;
    QTest::newRow("about:blank") << local << true << true << "about:blank" << in;
    QTest::newRow("about:srcdoc, frame") << local << true << false << "about:srcdoc" << in;
    QTest::newRow("other about:") << local << true << true << "about:flags" << no;
    // A data: address may fill a frame but not replace the page, as the next row shows.
    QTest::newRow("data:, frame") << local << true << false << "data:text/html,<p>hi" << in;
    QTest::newRow("data:, page") << local << true << true << "data:text/html,<p>hi" << no;
    QTest::newRow("blob:, frame") << local << true << false << "blob:https://evil.example/1" << in;
    // A blob: address carries its origin after the colon. As a page it is allowed only for the
    // app's own origin, while in a frame any origin passes, as the row above has it.
    QTest::newRow("own blob:, page") << local << true << true << "blob:https://appassets.androidplatform.net/1" << in;
    QTest::newRow("other blob:, page") << local << true << true << "blob:https://evil.example/1" << no;
    QTest::newRow("mailto:") << local << true << true << "mailto:a@example.com" << out;
    // The browser setting concerns web sites only; with it off, tel: still goes to another app.
    QTest::newRow("tel:") << local << false << true << "tel:+441234" << out;
    QTest::newRow("sms:") << local << true << true << "sms:+441234?body=hi" << out;
    QTest::newRow("geo:") << local << true << true << "geo:0,0?q=Paris" << out;
    QTest::newRow("market:") << local << false << true << "market://details?id=com.example" << out;
    QTest::newRow("intent:") << local << true << true << "intent://scan/#Intent;scheme=zxing;end" << out;
    QTest::newRow("an app's own scheme") << local << true << true << "whatsapp://send?text=hi" << out;
    // Links that open another app are accepted from the main page only, so embedded content cannot
    // start one.
    QTest::newRow("mailto: from a frame") << local << true << false << "mailto:a@example.com" << no;
    QTest::newRow("intent: from a frame") << local << true << false << "intent://x#Intent;end" << no;
    QTest::newRow("javascript:") << local << true << true << "javascript:alert(1)" << no;
    QTest::newRow("javascript: in capitals") << local << false << true << "JavaScript:alert(1)" << no;
    // The blanks must be dropped before the scheme is read. Otherwise the address might count as
    // having an unknown scheme, and those go to another app.
    QTest::newRow("javascript: with blanks") << local << false << true << "  javascript:alert(1)" << no;
    QTest::newRow("content:") << local << true << true << "content://com.example.provider/x" << no;
    QTest::newRow("other site, browser") << local << true << true << "https://example.com/" << out;
    // With browser off the same address stays in the view. The row for a frame stays inside even
    // with browser on, since embedded content is part of the page.
    QTest::newRow("other site, inside") << local << false << true << "https://example.com/" << in;
    QTest::newRow("other site over http, browser") << local << true << true << "http://example.com/" << out;
    QTest::newRow("other site in a frame") << local << true << false << "https://video.example/embed/1" << in;
    QTest::newRow("remote: own host") << remote << true << true << "https://www.mygame.example/level2" << in;
    QTest::newRow("remote: without www") << remote << true << true << "https://mygame.example/level2" << in;
    QTest::newRow("remote: over http") << remote << true << true << "http://mygame.example/" << in;
    // The port, capitals and a closing dot are all left out of the comparison:
    // MyGame.Example.:8443 comes down to mygame.example.
    QTest::newRow("remote: host with port, capitals and a dot")
        << remote << true << true << "https://MyGame.Example.:8443/x" << in;
    QTest::newRow("remote: other sub-domain") << remote << true << true << "https://cdn.mygame.example/x" << out;
    QTest::newRow("remote: longer host") << remote << true << true << "https://mygame.example.evil.example/" << out;
    QTest::newRow("remote: other site, inside") << remote << false << true << "https://evil.example/" << in;
    // The app's own origin stays inside even when the start page is on a remote site.
    QTest::newRow("remote: the app's origin") << remote << true << true << kAssets + "x.html" << in;
    // A file: home has no host, so no web site can match it and other sites still leave the view.
    QTest::newRow("file home: other site")
        << "file:///android_asset/index.html" << true << true << "https://example.com/" << out;
    QTest::newRow("file home: asset") << "file:///android_asset/index.html" << true << true
                                      << "file:///android_asset/b.html" << in;
  }
  void route() {
    QFETCH(QString, home);
    QFETCH(bool, browser);
    QFETCH(bool, mainFrame);
    QFETCH(QString, url);
    QFETCH(int, route);
    // The probe reads text fields only, so the two flags are sent as 1 or 0.
    const QJsonObject r = Ask({"route", home, browser ? "1" : "0", mainFrame ? "1" : "0", url});
    // Needed before the comparison: a missing value reads as 0, which is also the number for
    // staying inside the view, so a failed request could pass.
    QVERIFY2(r.contains("route"), qPrintable(QJsonDocument(r).toJson()));
    QCOMPARE(r.value("route").toInt(), route);
  }

  // The http(s) fallback address of an intent: link, or none.
  void fallbackUrl_data() {
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("fallback");  // empty: null
    // The value is decoded once: %3A becomes a colon, %26 an ampersand, and %C3%A9 together one
    // letter, e acute. The encoding keeps its own separators apart from those of the intent.
    QTest::newRow("https, decoded")
        << "intent://scan/#Intent;scheme=zxing;package=com.example.scan;"
           "S.browser_fallback_url=https%3A%2F%2Fexample.com%2Fscan%3Fa%3D1%26b%3D%C3%A9;end"
        << QString::fromUtf8("https://example.com/scan?a=1&b=\xc3\xa9");
    // The scheme is accepted in any case, but the address is returned as written and not lowered.
    QTest::newRow("http, scheme in capitals") << "INTENT://x#Intent;S.browser_fallback_url=HTTP%3A%2F%2Fexample.com;end"
                                              << "HTTP://example.com";
    // Only http and https may be a fallback. This row and the next two name other schemes and must
    // give none.
    QTest::newRow("javascript:") << "intent://x#Intent;S.browser_fallback_url=javascript%3Aalert(1);end"
                                 << "";
    QTest::newRow("file:") << "intent://x#Intent;S.browser_fallback_url=file%3A%2F%2F%2Fsdcard%2Fx;end"
                           << "";
    QTest::newRow("market:") << "intent://x#Intent;S.browser_fallback_url=market%3A%2F%2Fdetails;end"
                             << "";
    QTest::newRow("none") << "intent://x#Intent;scheme=zxing;end"
                          << "";
    // The word end closes the list of extras, so what follows it is not read.
    QTest::newRow("after end") << "intent://x#Intent;end;S.browser_fallback_url=https%3A%2F%2Fexample.com"
                               << "";
    // The name must match up to the equals sign; a longer name that begins the same is a different
    // extra.
    QTest::newRow("other extra of the name")
        << "intent://x#Intent;S.browser_fallback_url_x=https%3A%2F%2Fexample.com;end"
        << "";
    // An address that cannot be decoded in full is dropped, not returned in part.
    QTest::newRow("broken escape") << "intent://x#Intent;S.browser_fallback_url=https%3A%2F%2Fexa%zzmple.com;end"
                                   << "";
    // The fragment looks right, but the link itself is https:, so it is no intent and has no
    // fallback.
    QTest::newRow("not an intent:") << "https://x/#Intent;S.browser_fallback_url=https%3A%2F%2Fexample.com;end"
                                    << "";
  }
  void fallbackUrl() {
    QFETCH(QString, uri);
    QFETCH(QString, fallback);
    const QJsonObject r = Ask({"fallback", uri});
    QVERIFY2(r.contains("fallback"), qPrintable(QJsonDocument(r).toJson()));
    // The JSON value must be null itself. As text, null and an empty string would look the same,
    // and a missing key was already ruled out above.
    if (fallback.isEmpty())
      QVERIFY2(r.value("fallback").isNull(), qPrintable(r.value("fallback").toString()));
    else
      QCOMPARE(r.value("fallback").toString(), fallback);
  }
};

// Nothing here draws or opens a window, so a main function without a GUI application is enough and
// no display is needed.
QTEST_GUILESS_MAIN(TestLoomwrightCoreAppRuntime)
#include "test_loomwright_core_app_runtime.moc"
