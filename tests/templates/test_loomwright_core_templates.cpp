// The archives in the build's Res folder: every entry the wizards extract is
// there, every line the generator replaces holds the statement it expects,
// the pictures are real; and pakpack writes what the reader reads back.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "pak_archive.h"
#include "stand_ins.h"
#include "template_lines.h"

namespace {

// The kind goes in as it is written, so "Android" gives Res/Android.core under the program folder.
// The template sources use the lower-case form instead.
QString ArchivePath(const QString& kind) { return QStringLiteral(QB_PROGRAM_DIR "/Res/%1.core").arg(kind); }

// Gives pakpack's exit code, or -1 if it did not start, ran longer than 60 seconds or crashed. On
// the early return `output` is left as the caller passed it. Since -1 also differs from 0, a test
// that expects a refusal has to look at the output text too.
int RunPakpack(const QStringList& arguments, QString* output) {
  QProcess p;
  // Error text arrives in the same stream as normal output, so one readAll() gets both.
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStringLiteral(PAKPACK_PATH), arguments);
  if (!p.waitForFinished(60000)) return -1;
  *output = QString::fromLocal8Bit(p.readAll());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

class TestLoomwrightCoreTemplates : public QObject {
  Q_OBJECT

 private slots:
  // The two archives share the layout, string and manifest names and differ in the activity, so
  // that name is a column of its own.
  void entriesTheWizardsExtract_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("activity");
    QTest::newRow("Android") << "Android"
                             << "/noads/MySuperActivity.java";
    QTest::newRow("Kindle") << "Kindle"
                            << "/noads/AmazonNoAds.java";
  }
  void entriesTheWizardsExtract() {
    QFETCH(QString, kind);
    QFETCH(QString, activity);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(ArchivePath(kind), QIODevice::ReadOnly, &error), qPrintable(error));
    const QStringList texts = {QStringLiteral("/noads/AndroidManifest.xml"), QStringLiteral("/noads/main.xml"),
                               QStringLiteral("/res/layout/menu.xml"), QStringLiteral("/res/values/strings.xml"),
                               activity};
    for (const QString& name : texts) {
      // Has to come before the read below: ReadEntry gives an optional, and dereferencing an empty
      // one is undefined.
      QVERIFY2(pak.HasEntry(name), qPrintable(name));
      // Stored exactly as the template source in the repository.
      const QString source = QStringLiteral(QB_SOURCE_DIR "/res/templates/%1%2").arg(kind.toLower(), name);
      // The folder name is the kind in lower case: "Android" and "/noads/main.xml" are compared
      // with res/templates/android/noads/main.xml.
      QCOMPARE(*pak.ReadEntry(name), qbtest::ReadAll(source));
    }
    // One picture is expected for each pair of density and icon name, so a new element in either
    // table needs its pictures in both archives.
    for (const Density& d : kNavigationDensities) {
      for (const char* icon : kNavigationNames) {
        const QString name = QStringLiteral("/res/drawable-%1/%2.png").arg(QLatin1String(d.name), QLatin1String(icon));
        const auto bytes = pak.ReadEntry(name, &error);
        QVERIFY2(bytes.has_value(), qPrintable(name + error));
        QImage img;
        QVERIFY2(img.loadFromData(*bytes, "PNG"), qPrintable(name));
        // Exact size, not a minimum: the picture in a density's folder has to be d.size pixels
        // both ways.
        QCOMPARE(img.size(), QSize(d.size, d.size));
        QVERIFY(img.hasAlphaChannel());
      }
    }
    // The other wizard's activity is not in this archive.
    QVERIFY(!pak.HasEntry(activity.contains(QLatin1String("Amazon")) ? QStringLiteral("/noads/MySuperActivity.java")
                                                                     : QStringLiteral("/noads/AmazonNoAds.java")));
  }

  // Each line the generator replaces, with the statement that must be there.
  void replacedLinesHoldTheirStatements_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    // Counted from 1, as an editor shows it; the test subtracts 1 to index the list.
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("pattern");
    const QString android = QStringLiteral("/noads/MySuperActivity.java");
    const QString kindle = QStringLiteral("/noads/AmazonNoAds.java");
    // Needs at least two parts in lower case: "com.example" fits, "example" does not, because the
    // group with the dot must occur once or more.
    const QString package = QStringLiteral("^package [a-z][a-z0-9_]*(\\.[a-z][a-z0-9_]*)+;$");
    // The %1 in this pattern and in `finish` is filled with the class name by arg() in the rows
    // below, which is why those two are not complete expressions yet.
    const QString klass = QStringLiteral("^public class %1 extends Activity\\{$");
    // The 16 leading spaces and the single space after the semicolon belong to the expected line.
    // Tidying the white space of the template would make this row fail.
    const QString finish = QStringLiteral("^ {16}%1\\.this\\.finish\\(\\); $");
    const QString menu = QStringLiteral("^ +getMenuInflater\\(\\)\\.inflate\\(R\\.layout\\.menu, menu\\);$");
    const QString cache = QStringLiteral("^    webView\\.clearCache\\(true\\);$");
    QTest::newRow("Android package") << "Android" << android << 1 << package;
    QTest::newRow("Android class") << "Android" << android << 20 << klass.arg("MySuperActivity");
    QTest::newRow("Android plugins") << "Android" << android << 38
                                     << "^ +\\w+\\.setPluginState\\(WebSettings\\.PluginState\\.ON\\);$";
    QTest::newRow("Android menu") << "Android" << android << 63 << menu;
    QTest::newRow("Android finish") << "Android" << android << 150 << finish.arg("MySuperActivity");
    QTest::newRow("Android cache") << "Android" << android << 167 << cache;
    QTest::newRow("Kindle package") << "Kindle" << kindle << 1 << package;
    QTest::newRow("Kindle class") << "Kindle" << kindle << 21 << klass.arg("AmazonNoAds");
    QTest::newRow("Kindle menu") << "Kindle" << kindle << 80 << menu;
    QTest::newRow("Kindle finish") << "Kindle" << kindle << 167 << finish.arg("AmazonNoAds");
    QTest::newRow("Kindle cache") << "Kindle" << kindle << 190 << cache;
    // Both manifests and both strings files keep these statements on the same line numbers, so one
    // set of rows serves the two kinds. Moving a line in one template means moving it in the other
    // as well.
    for (const QString& kind : {QStringLiteral("Android"), QStringLiteral("Kindle")}) {
      const QString manifest = QStringLiteral("/noads/AndroidManifest.xml");
      const QString strings = QStringLiteral("/res/values/strings.xml");
      const QByteArray k = kind.toLatin1();
      QTest::newRow(k + " manifest package") << kind << manifest << 3 << "^      package=\"[a-z.]+\"$";
      QTest::newRow(k + " manifest version code") << kind << manifest << 4 << "^      android:versionCode=\"\\d+\"$";
      // The ">" at the end closes the manifest start tag, so whatever replaces this line has to
      // close it again.
      QTest::newRow(k + " manifest version name") << kind << manifest << 5 << "^      android:versionName=\"[^\"]+\">$";
      // This line starts with a tab and ends with a space after the ">", and the theme may stand
      // with or without ".Fullscreen".
      QTest::newRow(k + " manifest theme")
          << kind << manifest << 12 << "^\tandroid:theme=\"@android:style/Theme\\.NoTitleBar(\\.Fullscreen)?\"> $";
      QTest::newRow(k + " manifest activity") << kind << manifest << 13 << "^         <activity android:name=\"\\w+\"$";
      QTest::newRow(k + " app_name") << kind << strings << 3 << "^    <string name=\"app_name\">[^<]*</string> ?$";
      QTest::newRow(k + " my_url") << kind << strings << 4 << "^    <string name=\"my_url\">[^<]*</string>$";
    }
  }
  void replacedLinesHoldTheirStatements() {
    QFETCH(QString, kind);
    QFETCH(QString, entry);
    QFETCH(int, line);
    QFETCH(QString, pattern);
    TPakArchive pak;
    QVERIFY(pak.OpenArchive(ArchivePath(kind)));
    const auto bytes = pak.ReadEntry(entry);
    QVERIFY(bytes.has_value());
    const QStringList lines = TemplateLines(*bytes);
    // Guards the index below; a template that is too short fails here with its line count shown.
    QVERIFY2(lines.size() >= line, qPrintable(QString::number(lines.size())));
    const QString text = lines[line - 1];
    // The brackets in the failure text make leading and trailing blanks visible, which several of
    // the patterns depend on.
    QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(QStringLiteral("[%1]").arg(text)));
  }

  void manifestTagsAreWhereTheGeneratorExpectsThem() {
    // Line 5 closes the manifest start tag; line 12 closes the application
    // start tag; line 13 opens the activity. Nothing else on those lines.
    for (const QString& kind : {QStringLiteral("Android"), QStringLiteral("Kindle")}) {
      TPakArchive pak;
      QVERIFY(pak.OpenArchive(ArchivePath(kind)));
      const QStringList lines = TemplateLines(*pak.ReadEntry(QStringLiteral("/noads/AndroidManifest.xml")));
      QVERIFY(lines[1].trimmed().startsWith(QLatin1String("<manifest ")));
      for (int i = 2; i < 4; ++i) QVERIFY(!lines[i].contains(QLatin1Char('>')));
      int applicationStart = -1;
      for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QLatin1String("<application"))) applicationStart = i;
      QVERIFY(applicationStart > 4 && applicationStart < 11);
      for (int i = applicationStart; i < 11; ++i) QVERIFY(!lines[i].contains(QLatin1Char('>')));
    }
  }

  void placeholderPictures() {
    for (const QString& name : {QStringLiteral("EmptyProject.png"), QStringLiteral("EmptyApp.png")}) {
      QImage img(QStringLiteral(QB_PROGRAM_DIR "/Res/") + name);
      // A picture that failed to load measures 0 by 0 and would pass for square, so this is
      // checked first.
      QVERIFY2(!img.isNull(), qPrintable(name));
      QCOMPARE(img.width(), img.height());
      QVERIFY(img.width() >= 144);  // the largest launcher icon is made from it
    }
    // The web app's icons of 512 pixels are made from it without scaling up.
    QCOMPARE(QImage(QStringLiteral(QB_PROGRAM_DIR "/Res/EmptyApp.png")).width(), 512);
  }

  void pakpackWritesWhatTheReaderReads() {
    QTemporaryDir dir;
    const QDir base(dir.path());
    // Makes the parent folders as needed. The file closes when `f` goes out of scope, so its bytes
    // are on disk before pakpack starts.
    auto put = [&](const QString& relative, const QByteArray& bytes) {
      QVERIFY(base.mkpath(QFileInfo(base.filePath(relative)).path()));
      QFile f(base.filePath(relative));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(bytes);
    };
    // More than 65536 bytes, filled with a pattern that repeats after 251. As 251 is odd, a block
    // put down at the wrong power-of-two offset does not match: 4096 bytes further on, the pattern
    // is shifted by 80.
    QByteArray binary(70000, '\0');
    for (int i = 0; i < binary.size(); ++i) binary[i] = char(i % 251);
    // One CRLF and one bare LF, to show below that neither is translated on the way in or out.
    put(QStringLiteral("one/res/values/strings.xml"), "first\r\nsecond\n");
    put(QStringLiteral("one/res/drawable-hdpi/pic.png"), binary);
    put(QStringLiteral("one/empty.txt"), QByteArray());
    put(QStringLiteral("one/shared.txt"), "from one");
    put(QStringLiteral("two/shared.txt"), "from two");  // later folder wins
    put(QStringLiteral("two/noads/main.xml"), "<x/>");

    const QString archive = base.filePath(QStringLiteral("out.core"));
    QString output;
    // The order of the folders matters: "two" comes after "one", so its shared.txt is the one that
    // gets stored.
    QCOMPARE(RunPakpack({archive, base.filePath(QStringLiteral("one")), base.filePath(QStringLiteral("two"))}, &output),
             0);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(archive, QIODevice::ReadOnly, &error), qPrintable(error));
    // Six files went in, but the two shared.txt have one name, which leaves five entries. They
    // come back sorted and with a leading slash.
    const QStringList expected = {"/empty.txt", "/noads/main.xml", "/res/drawable-hdpi/pic.png",
                                  "/res/values/strings.xml", "/shared.txt"};
    QCOMPARE(pak.EntryNames(), expected);
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/res/drawable-hdpi/pic.png")), binary);
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/res/values/strings.xml")), QByteArray("first\r\nsecond\n"));
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/empty.txt")), QByteArray());
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/shared.txt")), QByteArray("from two"));
    // Header: plain magic, directory at the end of the data.
    const QByteArray raw = qbtest::ReadAll(archive);
    QCOMPARE(raw.left(4), QByteArray("PACK"));
    // Five directory records of 128 bytes each make 640.
    QCOMPARE(pak.CurrentHeader().DirectorySize, 5 * 128);
    // Offset plus 640 equals the file size, so nothing follows the directory. Both sides are
    // widened to qint64 because QCOMPARE wants one type.
    QCOMPARE(qint64(pak.CurrentHeader().DirectoryOffset) + 5 * 128, qint64(raw.size()));

    // The same input gives the same archive.
    const QString again = base.filePath(QStringLiteral("again.core"));
    // Both archives lie beside the folders "one" and "two", not inside them, so the first archive
    // does not become input of the second run.
    QCOMPARE(RunPakpack({again, base.filePath(QStringLiteral("one")), base.filePath(QStringLiteral("two"))}, &output),
             0);
    // Byte equality rules out anything that changes between runs, such as a time stamp or the
    // archive's own name.
    QCOMPARE(qbtest::ReadAll(again), raw);
  }

  // A name that fills the whole 120-byte field ("/" and 119 characters).
  void pakpackTakesANameOfExactly120Characters() {
    QTemporaryDir dir;
    const QDir base(dir.path());
    // 60 + 1 + 58 = 119 characters; the leading slash of the entry name makes it 120.
    const QString relative = QString(60, QLatin1Char('a')) + QLatin1Char('/') + QString(58, QLatin1Char('b'));
    QVERIFY(base.mkpath(QStringLiteral("src/") + QString(60, QLatin1Char('a'))));
    QFile f(base.filePath(QStringLiteral("src/") + relative));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("full name");
    // Closed by hand because `f` lives until the end of the test, and pakpack would otherwise
    // start while the bytes may still be in the buffer.
    f.close();
    const QString archive = base.filePath(QStringLiteral("out.core"));
    QString output;
    QCOMPARE(RunPakpack({archive, base.filePath(QStringLiteral("src"))}, &output), 0);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(archive, QIODevice::ReadOnly, &error), qPrintable(error));
    const QString name = QLatin1Char('/') + relative;
    // Checks the test's own arithmetic, so that a change to the lengths above cannot quietly miss
    // the limit.
    QCOMPARE(name.size(), 120);
    QCOMPARE(pak.EntryNames(), QStringList{name});
    QCOMPARE(*pak.ReadEntry(name), QByteArray("full name"));
  }

  void pakpackRefusesANameTooLong() {
    QTemporaryDir dir;
    const QDir base(dir.path());
    // Below src the path has 60 + 1 + 60 = 121 characters; with the leading slash the entry name
    // would have 122, two more than the field holds.
    const QString deep = QStringLiteral("src/") + QString(60, QLatin1Char('a')) + QLatin1Char('/') +
                         QString(60, QLatin1Char('b'));  // "/" + 125 characters
    QVERIFY(base.mkpath(QFileInfo(base.filePath(deep)).path()));
    QFile f(base.filePath(deep));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    const QString archive = base.filePath(QStringLiteral("out.core"));
    QString output;
    QVERIFY(RunPakpack({archive, base.filePath(QStringLiteral("src"))}, &output) != 0);
    // The message has to state the limit. This also tells a real refusal from a pakpack that did
    // not run, where the output stays empty.
    QVERIFY2(output.contains(QLatin1String("120")), qPrintable(output));
    // A refused run leaves no archive behind, not even a partial one.
    QVERIFY(!QFile::exists(archive));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreTemplates)
#include "test_loomwright_core_templates.moc"
