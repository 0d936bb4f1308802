// A game made with today's web tools, served to Chromium by the generated
// LocalContent as the app's web view would be: the class runs on the JVM
// behind a small HTTP bridge on 127.0.0.1 (tests/runtime/java), which asks
// it for https://appassets.androidplatform.net/assets/... with the
// browser's method and headers and writes its answers back. The game's own
// checks (an ES module with a dynamic import, fetch of JSON, XHR,
// WebAssembly.instantiateStreaming, a fetch of a byte range, a 30 s sound
// seeked to 20 s) must all
// pass. The same folder opened as file:// fails them, and a bridge that
// drops the Range header fails the seek, so each check can fail.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtEndian>
#include <QtTest>

#include "browser_node.h"
#include "require_tool.h"
#include "runtime/runtime_jvm.h"

namespace {

using qbbrowser::Write;

// A tone of `seconds`, 44100 samples a second, 16-bit mono PCM (2.6 MB for
// 30 s, more than the browser reads ahead at once).
QByteArray Wav(int seconds) {
  const int rate = 44100, samples = rate * seconds;
  QByteArray data(samples * 2, '\0');
  for (int i = 0; i < samples; ++i) qToLittleEndian(qint16((i / 50) % 2 ? 6000 : -6000), data.data() + 2 * i);
  QByteArray out;
  auto u32 = [&](quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
  };
  auto u16 = [&](quint16 v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
  };
  out += "RIFF";
  u32(36 + data.size());
  out += "WAVE";
  out += "fmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data.size());
  return out + data;
}

// A module exporting add(i32, i32) -> i32.
QByteArray AddWasm() {
  static const unsigned char bytes[] = {
      0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,                    // magic, version
      0x01, 0x07, 0x01, 0x60, 0x02, 0x7f, 0x7f, 0x01, 0x7f,              // type: (i32 i32) -> i32
      0x03, 0x02, 0x01, 0x00,                                            // function 0 of type 0
      0x07, 0x07, 0x01, 0x03, 'a',  'd',  'd',  0x00, 0x00,              // export "add"
      0x0a, 0x09, 0x01, 0x07, 0x00, 0x20, 0x00, 0x20, 0x01, 0x6a, 0x0b,  // local.get 0 1, i32.add
  };
  return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

const char kStartPage[] = R"(<!doctype html>
<html>
<head>
<meta charset="utf-8">
<title>Star Hopper</title>
<link rel="icon" href="data:,">
<script>
window.gameChecks = {};
const within = (ms, promise) => Promise.race([promise,
  new Promise((_, no) => setTimeout(() => no(new Error('timed out')), ms))]);
function check(name, run) {
  return within(10000, Promise.resolve().then(run)).then(
    (value) => { gameChecks[name] = { ok: value === true, value: String(value) }; },
    (error) => { gameChecks[name] = { ok: false, value: String(error) }; });
}
window.moduleRan = new Promise((resolve) => { window.moduleDone = resolve; });
window.gameChecksDone = Promise.all([
  check('module', () => window.moduleRan),
  check('fetch', async () => (await (await fetch('data/level one.json')).json()).level === 'one'),
  check('xhr', () => new Promise((resolve, reject) => {
    const x = new XMLHttpRequest();
    x.open('GET', 'data/mots-\u00e9.txt');
    x.onload = () => resolve(x.status === 200 && x.responseText === 'saute \u00e9toile' || `${x.status} ${x.responseText}`);
    x.onerror = () => reject(new Error('XHR failed'));
    x.send();
  })),
  check('wasm', async () => {
    const { instance } = await WebAssembly.instantiateStreaming(fetch('game/add.wasm'));
    return instance.exports.add(2, 3) === 5;
  }),
  check('range', async () => {
    const part = await fetch('sounds/theme song.wav', { headers: { Range: 'bytes=8-15' } });
    const text = new TextDecoder().decode(await part.arrayBuffer());
    return part.status === 206 && text === 'WAVEfmt ' &&
           /^bytes 8-15\/\d+$/.test(part.headers.get('Content-Range')) || `${part.status}, ${text.length} characters`;
  }),
  check('seek', () => new Promise((resolve, reject) => {
    const sound = new Audio();
    sound.preload = 'auto';
    sound.onloadedmetadata = () => { sound.currentTime = 20; };
    sound.onseeked = () => {
      const s = sound.seekable;
      const range = s.length ? `${s.start(0)}-${s.end(0)}` : 'none';
      resolve(sound.currentTime >= 19.9 && s.length > 0 && s.end(0) >= 29.9 ||
              `currentTime ${sound.currentTime}, seekable ${range}`);
    };
    sound.onerror = () => reject(new Error('audio: ' + (sound.error && sound.error.message)));
    sound.src = 'sounds/theme song.wav';
  })),
]).then(() => gameChecks);
</script>
<script type="module" src="js/main.mjs"></script>
</head>
<body><canvas width="64" height="64"></canvas></body>
</html>
)";

}  // namespace

class TestLoomwrightBrowserLocalContent : public QObject {
  Q_OBJECT
  QTemporaryDir root_;
  QString assets_;
  QString chromium_;
  QString node_;

  // Runs the page in Chromium; the script's JSON line.
  QJsonObject Browse(const QString& start) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CHROMIUM", chromium_);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QStringLiteral(QB_BROWSER_NODE_DIR));
    p.start(node_, {QStringLiteral(QB_BROWSER_NODE_DIR "/local_content_check.mjs"), start});
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
      return {{"error", "node did not run to its end"}};
    }
    const QList<QByteArray> lines = p.readAllStandardOutput().trimmed().split('\n');
    QJsonObject last = QJsonDocument::fromJson(lines.last()).object();
    if (p.exitCode() != 0) last.insert("stderr", QString::fromLocal8Bit(p.readAllStandardError()));
    return last;
  }

 private slots:
  void initTestCase() {
    for (const char* tool : {"chromium", "node", "npm", "java", "javac"})
      QB_REQUIRE(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    chromium_ = QStandardPaths::findExecutable("chromium");
    node_ = QStandardPaths::findExecutable("node");
    const QString node = qbbrowser::PrepareNode(QStringLiteral(QB_BROWSER_SCRIPTS), QStringLiteral(QB_BROWSER_NODE_DIR),
                                                QStringLiteral("local_content_check.mjs"));
    QVERIFY2(node.isEmpty(), qPrintable(node));

    const QString built = lwrt::BuildRuntimeClasses(root_.filePath("jvm"));
    QVERIFY2(built.isEmpty(), qPrintable(built));

    assets_ = root_.filePath("StarHopper/assets");
    Write(assets_ + "/index.html", kStartPage);
    Write(assets_ + "/js/main.mjs",
          "import { hop } from './lib/hop.mjs';\n"
          "const later = await import('./lib/later.mjs');\n"
          "window.moduleDone(hop() + later.word === 'hop!later');\n");
    Write(assets_ + "/js/lib/hop.mjs", "export function hop() { return 'hop!'; }\n");
    Write(assets_ + "/js/lib/later.mjs", "export const word = 'later';\n");
    Write(assets_ + "/data/level one.json", "{\"level\": \"one\"}\n");
    Write(assets_ + QString::fromUtf8("/data/mots-\xc3\xa9.txt"), "saute \xc3\xa9toile");
    Write(assets_ + "/game/add.wasm", AddWasm());
    Write(assets_ + "/sounds/theme song.wav", Wav(30));
  }

  // Which checks pass, by how the page is opened.
  void gameChecks_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("module");
    QTest::addColumn<bool>("fetch");
    QTest::addColumn<bool>("xhr");
    QTest::addColumn<bool>("wasm");
    QTest::addColumn<bool>("range");
    QTest::addColumn<bool>("seek");
    QTest::newRow("served by LocalContent") << "range" << true << true << true << true << true << true;
    QTest::newRow("served without Range answers") << "no-range" << true << true << true << true << false << false;
    QTest::newRow("opened as file://") << "file" << false << false << false << false << false << true;
  }
  void gameChecks() {
    QFETCH(QString, how);
    QFETCH(bool, module);
    QFETCH(bool, fetch);
    QFETCH(bool, xhr);
    QFETCH(bool, wasm);
    QFETCH(bool, range);
    QFETCH(bool, seek);
    QProcess bridge;
    QString start = QUrl::fromLocalFile(assets_ + "/index.html").toString();
    if (how != "file") {
      bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      // The text files are stored compressed in a package, as the
      // packager leaves them: those are read from their stream.
      bridge.start(qbtest::JdkFolder() + "/bin/java",
                   {"-cp", lwrt::ClassPath(root_.filePath("jvm")), "lwtest.Bridge", assets_, how, "index.html",
                    "js/main.mjs", "data/level one.json"});
      QVERIFY(bridge.waitForStarted());
      while (!bridge.canReadLine()) QVERIFY2(bridge.waitForReadyRead(30000), "the bridge did not start");
      const QByteArray line = bridge.readLine().trimmed();
      QVERIFY2(line.startsWith("port "), line.constData());
      start = QStringLiteral("http://127.0.0.1:%1/assets/index.html").arg(QString::fromLatin1(line.mid(5)));
    }
    const QJsonObject r = Browse(start);
    if (bridge.state() != QProcess::NotRunning) {
      bridge.closeWriteChannel();
      if (!bridge.waitForFinished(10000)) bridge.kill();
      bridge.waitForFinished();
    }
    const QString said = QString::fromUtf8(QJsonDocument(r).toJson());
    QVERIFY2(!r.contains("error") && !r.contains("stderr"), qPrintable(said));
    const QJsonObject checks = r.value("checks").toObject();
    qInfo().noquote() << how << QJsonDocument(checks).toJson(QJsonDocument::Compact);
    const QList<QPair<const char*, bool>> expected = {{"module", module}, {"fetch", fetch}, {"xhr", xhr},
                                                      {"wasm", wasm},     {"range", range}, {"seek", seek}};
    for (const auto& [name, ok] : expected) {
      QVERIFY2(checks.contains(name), qPrintable(said));
      QVERIFY2(checks.value(name).toObject().value("ok").toBool() == ok,
               qPrintable(QStringLiteral("%1 should %2: %3").arg(name, ok ? "pass" : "fail", said)));
    }
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightBrowserLocalContent)
#include "test_loomwright_browser_local_content.moc"
