// What Google Play will see of a package adt made: aapt2's badging read,
// the Android SDK's aapt2 found, the App Bundle's base module made readable
// for aapt2 (with the real aapt2), and the notice for an AIR SDK older than
// the first release that writes Play's target of the day.
#include <QtTest>

#include "air_sdk.h"
#include "package_facts.h"
#include "play_rules.h"
#include "process.h"
#include "require_tool.h"
#include "stand_ins.h"
#include "text_file.h"
#include "tool_run.h"

using namespace qb;
using namespace qb::quillbox;

// Dates are handed in rather than taken from the clock, so the results don't shift when a new Play
// rule comes into force.
class TestQuillboxCorePackageFacts : public QObject {
  Q_OBJECT
 private slots:
  void badging_data() {
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("target");
    // Three levels stand in this output: 29 to compile, 21 as the minimum and 35 as the target.
    // Only the last may be taken, though the names are alike.
    QTest::newRow("aapt2") << QByteArray(
                                  "package: name='com.example.Game' versionCode='7' versionName='1.0' "
                                  "platformBuildVersionName='10.0.0' compileSdkVersion='29'\n"
                                  "sdkVersion:'21'\ntargetSdkVersion:'35'\napplication: label='Game'\n")
                           << true << "com.example.Game"
                           << "7" << 35;
    // Without a targetSdkVersion line the minimum, 23, counts as the target.
    QTest::newRow("no target: the minimum")
        << QByteArray("package: name='a.b' versionCode='12'\nsdkVersion:'23'\n") << true << "a.b"
        << "12" << 23;
    // A level of 0 means that the output names neither; the package still counts as read.
    QTest::newRow("nothing of either") << QByteArray("package: name='a.b' versionCode='1'\n") << true << "a.b"
                                       << "1" << 0;
    QTest::newRow("an error") << QByteArray("W/ziparchive: Unable to open 'x.apk': No such file\n") << false << ""
                              << "" << 0;
  }
  void badging() {
    QFETCH(QByteArray, output);
    const PackageFacts facts = ReadBadging(output);
    // QTEST compares with the column of that name in the current row.
    QTEST(facts.read, "read");
    QTEST(facts.packageName, "name");
    QTEST(facts.versionCode, "code");
    QTEST(facts.targetLevel, "target");
  }

  // The newest build tools that hold an aapt2.
  void aapt2OfTheSdk() {
    QTemporaryDir tmp;
    const QString sdk = tmp.path();
    // Neither an SDK folder without build-tools nor an empty path gives a path; the caller gets an
    // empty string.
    QCOMPARE(Aapt2Path(Flavour::Linux, sdk), QString());
    QCOMPARE(Aapt2Path(Flavour::Linux, ""), QString());
    // Compared as text, "9.0.0" would come after "34.0.0". The result expected below shows that
    // the versions are compared as numbers.
    qbtest::MakeExecutable(sdk + "/build-tools/9.0.0/aapt2", "#!/bin/sh\n");
    qbtest::MakeExecutable(sdk + "/build-tools/34.0.0/aapt2", "#!/bin/sh\n");
    QVERIFY(QDir().mkpath(sdk + "/build-tools/36.0.0"));  // without aapt2
    QCOMPARE(Aapt2Path(Flavour::Linux, sdk), sdk + "/build-tools/34.0.0/aapt2");
    // With no SDK the answer is a line to show, not a failure, and x.apk need not exist for it.
    const QStringList lines = PackageTargetLines(Flavour::Linux, "", "x.apk", PackageKind::Apk, QDate(2026, 1, 1));
    QCOMPARE(lines, QStringList{"The target level Google Play will see was not checked: no Android SDK is set to take "
                                "aapt2 from (--android-sdk, or the Configuration page)."});
  }

  // A bundle's base module as aapt2 reads it; a bundle without one is said
  // so.
  void bundleBaseModule() {
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE_TOOL("zip");
    const QString framework = qbtest::FrameworkResources();
    QB_REQUIRE(!framework.isEmpty(), "the Android framework resources (android-framework-res)");
    QTemporaryDir tmp;
    const QString w = tmp.path() + "/";
    QVERIFY(WriteFileAtomic(w + "AndroidManifest.xml",
                            "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"a.b\" "
                            "android:versionCode=\"3\"><uses-sdk android:minSdkVersion=\"21\" "
                            "android:targetSdkVersion=\"33\"/></manifest>"));
    // With --proto-format the package holds its manifest and resources.pb as protocol buffers, the
    // form an App Bundle keeps them in.
    const qbtest::ToolRun linked =
        qbtest::RunTool("aapt2", {"link", "--proto-format", "--manifest", w + "AndroidManifest.xml", "-I", framework,
                                  "-o", w + "p.apk"});
    QVERIFY2(linked.exitCode == 0, qPrintable(linked.output));
    QVERIFY(qbtest::RunTool("unzip", {"-q", w + "p.apk", "-d", w + "p"}).exitCode == 0);
    QVERIFY(QDir().mkpath(w + "b/base/manifest"));
    // A bundle has its manifest in base/manifest and resources.pb right under base. The folders
    // have to be made first, as rename doesn't create them.
    QVERIFY(QFile::rename(w + "p/AndroidManifest.xml", w + "b/base/manifest/AndroidManifest.xml"));
    QVERIFY(QFile::rename(w + "p/resources.pb", w + "b/base/resources.pb"));
    QVERIFY(WriteFileAtomic(w + "b/BundleConfig.pb", ""));
    // Run from inside b, so that the entry names start at base/ and not at the temporary folder.
    QVERIFY(qbtest::RunTool("zip", {"-qr", w + "g.aab", "base", "BundleConfig.pb"}, w + "b").exitCode == 0);
    const QString sdk = w + "sdk";
    QVERIFY(QDir().mkpath(sdk + "/build-tools/35.0.0"));
    // The real aapt2 under the build-tools layout that Aapt2Path searches; 35.0.0 is only the
    // folder's name here, whatever version is installed.
    QVERIFY(QFile::link(QStandardPaths::findExecutable("aapt2"), sdk + "/build-tools/35.0.0/aapt2"));
    // 2026-01-01: Play asks for 35.
    const QStringList lines =
        PackageTargetLines(Flavour::Linux, sdk, w + "g.aab", PackageKind::Bundle, QDate(2026, 1, 1));
    // The values come from the manifest above: target 33 and not the minimum 21, version code 3.
    QCOMPARE(lines.value(0),
             QStringLiteral("Google Play will see: package a.b, target level android-33, version code 3."));
    // The wording of the warning is left to TargetLevelWarnings; this checks that the level read
    // and the date reach it unchanged.
    QCOMPARE(lines.mid(1), TargetLevelWarnings(33, QDate(2026, 1, 1)));
    // One fact and one warning. Without this count, the comparison above would also hold if both
    // sides were empty.
    QCOMPARE(lines.size(), 2);
    // Read as an APK, a bundle is no package aapt2 knows.
    QVERIFY(PackageTargetLines(Flavour::Linux, sdk, w + "g.aab", PackageKind::Apk, QDate(2026, 1, 1))
                .value(0)
                .startsWith("The target level Google Play will see was not checked: aapt2 can't read the package"));
    // A zip without a base module.
    QVERIFY(qbtest::RunTool("zip", {"-q", w + "none.aab", "BundleConfig.pb"}, w + "b").exitCode == 0);
    // The whole list is compared: the reason stands alone, with no fact or warning after it.
    QCOMPARE(PackageTargetLines(Flavour::Linux, sdk, w + "none.aab", PackageKind::Bundle, QDate(2026, 1, 1)),
             QStringList{"The target level Google Play will see was not checked: the bundle's base module can't be "
                         "read (the bundle has no base/manifest/AndroidManifest.xml)."});
  }

  // The notice at load: an SDK older than the first release that writes
  // Play's target of the day; when no release writes it yet, older than the
  // newest one known.
  void playTargetNotice_data() {
    QTest::addColumn<QString>("sdkVersion");  // "-": no airsdk.xml; "": none read
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("notice");  // "": none
    // Each is the first day its rule holds, so the rows also check that the day itself counts.
    const QDate rule35(2025, 8, 31), rule36(2026, 8, 31);
    // The \r belongs to the notice and is compared like any other character.
    const QString older35 =
        "is older than 51.2.2.1, the first release that writes target android-35,\rwhich Google "
        "Play asks of new apps and updates since 2025-08-31.";
    const QString none36 =
        "is older than 51.2.2.1, the first release that writes target android-35.\rGoogle Play asks "
        "for android-36 since 2026-08-31, which no AIR SDK release known to Quillbox writes yet.";
    QTest::newRow("51.1 under the 35 rule") << "51.1" << rule35 << "AIR SDK 51.1 " + older35;
    QTest::newRow("51.2 under the 35 rule") << "51.2" << rule35 << "";
    QTest::newRow("51.3 under the 35 rule") << "51.3" << rule35 << "";
    // The date comes to 2024-08-30, before the 35 rule, so even this old SDK draws no notice.
    QTest::newRow("4.0 the day before the 35 rule") << "4.0" << rule35.addDays(-1).addYears(-1) << "";
    QTest::newRow("no airsdk.xml under the 35 rule")
        << "-" << rule35 << "This AIR SDK (no version in airsdk.xml, before 33) " + older35;
    QTest::newRow("51.1 under the 36 rule") << "51.1" << rule36 << "AIR SDK 51.1 " + none36;
    // It writes only 35, but there is no newer release to point to, so nothing is said.
    QTest::newRow("51.2 under the 36 rule") << "51.2" << rule36 << "";
    QTest::newRow("no SDK") << "" << rule36 << "";
  }
  void playTargetNotice() {
    QFETCH(QString, sdkVersion);
    QFETCH(QDate, today);
    QFETCH(QString, notice);
    AirSdkInfo sdk;
    // "-" gives an SDK without airsdk.xml, which is old and can draw a notice; "" leaves both
    // flags false, which means no SDK and no notice.
    sdk.read = !sdkVersion.isEmpty() && sdkVersion != "-";
    sdk.withoutSdkXml = sdkVersion == "-";
    if (sdk.read) sdk.sdkVersion = sdkVersion;
    const QString said = AirSdkPlayTargetNotice(sdk, today);
    // Only the start of a notice is compared, so its ending may change freely. An empty
    // expectation needs its own check, because any text starts with an empty string.
    QVERIFY2(notice.isEmpty() ? said.isEmpty() : said.startsWith(notice), qPrintable(said));
  }
};

QTEST_GUILESS_MAIN(TestQuillboxCorePackageFacts)
#include "test_quillbox_core_package_facts.moc"
