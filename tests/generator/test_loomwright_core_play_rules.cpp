// Google Play's rules as plain functions: the target level by date, the
// bundle's BundleConfig.pb read back by protoc, the names of the bundle's
// entries and the readiness summary.
#include <QTemporaryDir>
#include <QtTest>

#include "bundle_build.h"
#include "bundle_config.h"
#include "play_rules.h"
#include "require_tool.h"
#include "text_file.h"
#include "tool_run.h"

using namespace lw;
using namespace qb;

// Feeds fixed dates, levels and tool texts to the Play rule, bundle and summary functions and
// compares what they return. Each slot with a _data partner runs once per row of that table, so a
// new case is usually a new row. The day is passed in as an argument instead of being read from
// the clock, so the results stay the same whenever the tests run. The class has no fields and its
// slots do not depend on one another's order. Only the BundleConfig check runs an outside program
// and writes a file.
class TestLoomwrightCorePlayRules : public QObject {
  Q_OBJECT
 private slots:
  // The rule in force on a day, the day it starts included, and what a
  // build of a level is told.
  void targetWarnings_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("says");  // each warning holds these words, in order; empty: no warning
    const QString android14 = "Android 14 and newer refuse to install an app that targets below android-23.";
    QTest::newRow("before any rule") << QDate(2025, 8, 30) << 34 << QStringList();
    // The install warning depends on the level alone: 19 is below 23, so it comes even on a day
    // when no Play rule gives a warning.
    QTest::newRow("before any rule, below 23") << QDate(2025, 8, 30) << 19 << QStringList{android14};
    QTest::newRow("the day 35 starts, 34")
        << QDate(2025, 8, 31) << 34 << QStringList{"since 2025-08-31 new apps and updates must target android-35"};
    QTest::newRow("the day 35 starts, 35") << QDate(2025, 8, 31) << 35 << QStringList();
    // Together with the next row this pins the switch to one day: 35 passes on 2026-08-30 and is
    // warned about on 2026-08-31.
    QTest::newRow("the day before 36, 35") << QDate(2026, 8, 30) << 35 << QStringList();
    QTest::newRow("the day 36 starts, 35")
        << QDate(2026, 8, 31) << 35
        << QStringList{"the target android-35 is below", "since 2026-08-31", "must target android-36"};
    QTest::newRow("the day 36 starts, 36") << QDate(2026, 8, 31) << 36 << QStringList();
    QTest::newRow("a later year, 37") << QDate(2030, 1, 1) << 37 << QStringList();
    // A lone "|" separates the words of one warning from those of the next. Level 22 is below both
    // 36 and 23, so two warnings are expected, the Play rule's first.
    QTest::newRow("22, today") << QDate(2027, 1, 2) << 22 << QStringList{"must target android-36", "|", android14};
    // 23 is the first level without the install warning, so only the Play rule's remains.
    QTest::newRow("23, today") << QDate(2027, 1, 2) << 23 << QStringList{"must target android-36"};
  }
  void targetWarnings() {
    QFETCH(QDate, today);
    QFETCH(int, level);
    QFETCH(QStringList, says);
    const QStringList warnings = TargetLevelWarnings(level, today);
    // Row 22 joins to "must target android-36", "|" and the Android 14 sentence on three lines,
    // and splitting at the "|" line gives two expected warnings. Skipping empty parts matters for
    // rows without a warning: an empty text would otherwise split into one empty entry and the
    // sizes would differ.
    const QStringList expected = says.join('\n').split("\n|\n", Qt::SkipEmptyParts);
    // This has to come before the loop, which indexes expected by the position in warnings.
    QCOMPARE(warnings.size(), expected.size());
    for (int i = 0; i < warnings.size(); ++i) {
      QVERIFY2(warnings[i].startsWith("Warning: "), qPrintable(warnings[i]));
      qsizetype at = 0;
      for (const QString& words : expected[i].split('\n')) {
        // Each search starts where the previous words were found, so words that appear in the
        // wrong order fail. A miss gives -1 and ends the test on the next line, so -1 is never
        // used as a start.
        at = warnings[i].indexOf(words, at);
        QVERIFY2(at >= 0, qPrintable(warnings[i] + "\nlacks: " + words));
      }
    }
    // The summary line says the same of the level.
    const bool below = level < PlayTargetRuleOn(today).level;
    // Both sides come from the same date: 35 on 2026-08-31 is below 36, so the summary must say
    // "below", while 36 on that day must not.
    QCOMPARE(TargetAgainstPlayRule(level, today).contains("below Google Play's rule"), below);
  }

  // The table is ordered, so a new row is all next year's rule needs.
  void rulesAreInDateOrder() {
    const QList<PlayTargetRule>& rules = PlayTargetRules();
    // An empty table would pass the loop below without a single comparison, and
    // targetAgainstTheRule_data calls last() on this list, which needs at least one entry.
    QVERIFY(!rules.isEmpty());
    for (qsizetype i = 1; i < rules.size(); ++i) {
      // Strictly less, so two rules can't start on the same day; the next check likewise makes
      // each rule demand a higher level than the one before.
      QVERIFY(rules[i - 1].from < rules[i].from);
      QVERIFY(rules[i - 1].level < rules[i].level);
    }
  }

  // BundleConfig.pb decodes with protoc against the format's field list.
  void bundleConfigDecodes() {
    QB_REQUIRE_TOOL("protoc");
    QTemporaryDir work;
    const QString pb = work.path() + "/BundleConfig.pb";
    QStringList globs = UncompressedGlobs();
    // A varint byte carries 7 bits, so lengths up to 127 fit in one byte. 200 is written as C8 01,
    // which catches an encoder that writes the length as a single plain byte.
    globs << QString(200, 'x');  // a length of two varint bytes
    QVERIFY(qb::WriteFileAtomic(pb, BundleConfigBytes(kBundletoolVersion, globs)));
    // The shell is needed because protoc --decode reads the message from standard input. The
    // second "sh" fills $0, so the schema directory becomes $1 and the file $2; as quoted
    // arguments, paths with spaces stay whole.
    const qbtest::ToolRun r = qbtest::RunTool(
        "sh", {"-c", "protoc --proto_path=\"$1\" --decode=android.bundle.BundleConfig bundle_config.proto < \"$2\"",
               "sh", QB_TEST_DATA_DIR "/bundle", pb});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    // This is protoc's text form, with two spaces of indent and one line per repeated value in the
    // order written. The whole output is compared, so an extra, missing or reordered field fails
    // as well.
    QString expected = QString("bundletool {\n  version: \"%1\"\n}\ncompression {\n").arg(kBundletoolVersion);
    for (const QString& glob : globs) expected += "  uncompressed_glob: \"" + glob + "\"\n";
    expected += "}\n";
    QCOMPARE(r.output, expected);
  }

  void bundleEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("inBundle");
    QTest::newRow("manifest") << "AndroidManifest.xml"
                              << "base/manifest/AndroidManifest.xml";
    QTest::newRow("resource table") << "resources.pb"
                                    << "base/resources.pb";
    QTest::newRow("a resource") << "res/layout/main.xml"
                                << "base/res/layout/main.xml";
    QTest::newRow("an asset") << "assets/game/start.html"
                              << "base/assets/game/start.html";
    // Only the top-level manifest moves to base/manifest; the same file name under assets/ stays
    // an asset.
    QTest::newRow("a manifest in the assets") << "assets/AndroidManifest.xml"
                                              << "base/assets/AndroidManifest.xml";
    QTest::newRow("anything else") << "kotlin/x.txt"
                                   << "base/root/kotlin/x.txt";
    // The resource table is matched by its full name, not by a prefix, so this one falls under
    // base/root like other unknown entries.
    QTest::newRow("a name that only starts alike") << "resources.pb.bak"
                                                   << "base/root/resources.pb.bak";
  }
  void bundleEntries() {
    QFETCH(QString, entry);
    QFETCH(QString, inBundle);
    QCOMPARE(BundleEntryName(entry), inBundle);
  }

  // jarsigner -verify answers 0 for an unsigned jar as well.
  void verificationIsRead_data() {
    QTest::addColumn<QStringList>("output");
    QTest::addColumn<bool>("verified");
    // The verdict is neither the first nor the last line, so the reader has to look through the
    // whole output.
    QTest::newRow("verified") << QStringList{"", "jar verified.", "", "Warning: "} << true;
    QTest::newRow("unsigned") << QStringList{"", "no manifest.", "", "jar is unsigned."} << false;
    QTest::newRow("nothing") << QStringList() << false;
  }
  void verificationIsRead() {
    QFETCH(QStringList, output);
    QFETCH(bool, verified);
    QCOMPARE(JarsignerVerified(output), verified);
  }

  void fingerprintIsRead() {
    const QString hex =
        "B7:4F:29:DE:5D:D2:E9:E7:6B:80:48:4A:30:F0:EB:96:5D:F9:7D:6C:B5:2F:47:2F:D3:D7:B5:B2:77:3F:73:73";
    // The SHA1 line comes first and "SHA256" appears again in the algorithm name, so the value has
    // to be found by its own label and not by position.
    const QString listing =
        "Certificate fingerprints:\n\t SHA1: 11:22:33:44:55:66:77:88:99:00:11:22:33:44:55:66:77:88:99:00\n"
        "\t SHA256: " +
        hex + "\nSignature algorithm name: SHA256withRSA\n";
    QCOMPARE(ReadSha256Fingerprint(listing), hex);
    // Without a SHA256 line the result is empty; the SHA1 value is not taken in its place.
    QCOMPARE(ReadSha256Fingerprint("SHA1: 11:22"), QString());
  }

  // A target that meets the rule meets it as of the table's last date; one
  // below it ends a bundle build with the refusal Play will give.
  void targetAgainstTheRule_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("refusal");
    // Taken from the table, so a new rule at its end does not break the "as of" text. The levels
    // and start dates in the rows are literal, since they belong to the rule in force on each
    // row's day.
    const QString last = PlayTargetRules().last().from.toString(Qt::ISODate);
    QTest::newRow("meets today's") << 36 << QDate(2027, 1, 2)
                                   << "Target level: android-36, meets Google Play's rule as of " + last +
                                          " (android-36 or higher since 2026-08-31)."
                                   << "";
    // On 2026-01-02 the rule of 2025-08-31 still holds, so 35 is enough although the table already
    // has the one for 36.
    QTest::newRow("meets last year's") << 35 << QDate(2026, 1, 2)
                                       << "Target level: android-35, meets Google Play's rule as of " + last +
                                              " (android-35 or higher since 2025-08-31)."
                                       << "";
    QTest::newRow("below") << 34 << QDate(2027, 1, 2)
                           << "Target level: android-34, below Google Play's rule (android-36 or higher since "
                              "2026-08-31)."
                           << "Google Play will refuse this App Bundle: it targets android-34, and since 2026-08-31 "
                              "Google Play takes only uploads that target android-36 or higher. Set the target to "
                              "android-36 or higher and build again.";
  }
  void targetAgainstTheRule() {
    QFETCH(int, level);
    QFETCH(QDate, today);
    QFETCH(QString, line);
    QFETCH(QString, refusal);
    QCOMPARE(TargetAgainstPlayRule(level, today), line);
    // A level that meets the rule must give an empty list, not a list holding one empty text.
    QCOMPARE(PlayUploadRefusal(level, today), refusal.isEmpty() ? QStringList() : QStringList{refusal});
  }

  void readinessSummary_data() {
    QTest::addColumn<bool>("iconWritten");
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("keyLine");
    QTest::newRow("store icon written") << true << "RSA" << 2048 << "  Signing key: RSA, 2048 bits";
    // 256 bits draws no warning here: the 2048-bit advice is for RSA, not for EC keys.
    QTest::newRow("store icon absent, EC key") << false << "EC" << 256 << "  Signing key: EC, 256 bits";
    // jarsigner calls it a security risk; only its own log line said so.
    QTest::newRow("RSA-1024") << true << "RSA" << 1024
                              << "  Signing key: RSA, 1024 bits: a security risk; make a new upload key of 2048 "
                                 "bits or more.";
    // Zero bits must read as a key that could not be listed, not as a weak one, though 0 is below
    // 2048 too.
    QTest::newRow("not listed") << true << "" << 0 << "  Signing key: (keytool could not list the key)";
  }
  void readinessSummary() {
    QFETCH(bool, iconWritten);
    QFETCH(QString, algorithm);
    QFETCH(int, bits);
    QFETCH(QString, keyLine);
    Project project;
    project.packageId = "com.lame.app";
    project.versionCode = 7;
    project.versionName = "2.1";
    // 35 is below the rule on 2027-01-02, so each row also takes the summary through its "below"
    // wording.
    project.target = "android-35";
    PlayReadiness r;
    r.fingerprint = "AA:BB";
    r.bundle = "/w/LameX/APK-Final/LameX.aab";
    r.storeIcon = "/w/LameX/APK-Final/LameX-play-512.png";
    // The test creates no files, so this flag alone has to decide the ending of the icon line.
    r.storeIconWritten = iconWritten;
    r.keyAlgorithm = algorithm;
    r.keyBits = bits;
    const QStringList lines = PlayReadinessLines(project, r, QDate(2027, 1, 2));
    // Compares whole lines, the two leading spaces included, so a plain RSA 2048 line with a
    // warning added would fail. The parts below are searched for in the joined text instead.
    QVERIFY2(lines.contains(keyLine), qPrintable(lines.join('\n')));
    const QString all = lines.join('\n');
    for (const QString& part : {QString("Package name: com.lame.app"), QString("Version code: 7, version name: 2.1"),
                                QString("android-35, below Google Play's rule (android-36 or higher since 2026-08-31)"),
                                QString("SHA-256: AA:BB"), QString("App Bundle: /w/LameX/APK-Final/LameX.aab")})
      QVERIFY2(all.contains(part), qPrintable(all + "\nlacks: " + part));
    // The icon line must stay last, and it names the path even when the icon was not written.
    QCOMPARE(lines.last(), "  Store icon (512 x 512): /w/LameX/APK-Final/LameX-play-512.png" +
                               QString(iconWritten ? "" : " (not written)"));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCorePlayRules)
#include "test_loomwright_core_play_rules.moc"
