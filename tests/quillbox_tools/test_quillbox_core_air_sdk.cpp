// Quillbox with an AIR SDK of today and of old: the SDK's namespaces and
// version, the packager lines for each target, architecture and SDK age,
// what an App Bundle needs of the Android SDK and the JDK, and the Linux
// build script run by /bin/sh against a stand-in adt that refuses what adt
// refuses.
#include <QtTest>

#include "air_sdk.h"
#include "air_sdk_stand_in.h"
#include "build_process.h"
#include "build_script.h"
#include "device_commands.h"
#include "process.h"
#include "refusal_of.h"
#include "require_tool.h"
#include "stand_ins.h"
#include "text_file.h"
#include "tool_paths.h"

using namespace qb;
using namespace qb::quillbox;
using qbtest::AirSdkAge;

Q_DECLARE_METATYPE(qbtest::AirSdkAge)

namespace {

QByteArray fixtureBytes(AirSdkAge age) { return qbtest::ReadAll(qbtest::AirSdkXmlFixture(age)); }

// A descriptor in namespace `version` with what the stand-in looks at;
// `legacy` asks for adt's legacy APK process.
QByteArray descriptor(const QString& version, bool legacy = false) {
  // The two-argument arg() fills %1 and %2 in one pass, so a percent sign in the inserted text is
  // not taken for a placeholder. The legacy flag is written " True " with blanks and a capital on
  // purpose: the row "today, armv8, legacy" packages only if that spelling is read as true.
  // toLatin1() keeps the bytes in step with the encoding the XML header declares.
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
             "<application xmlns=\"http://ns.adobe.com/air/application/%1\">\r\n"
             "  <id>com.example.Game</id>\r\n%2</application>\r\n")
      .arg(version,
           legacy ? QStringLiteral("  <android>\r\n    <BuildLegacyAPK> True </BuildLegacyAPK>\r\n  </android>\r\n")
                  : QString())
      .toLatin1();
}

}  // namespace

class TestQuillboxCoreAirSdk : public QObject {
  Q_OBJECT
 private slots:
  // The order column is the exact result expected, -1, 0 or 1, not just its sign.
  void versionsCompareAsNumbers_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("4.0 < 33.1") << "4.0"
                                << "33.1" << -1;
    QTest::newRow("33.1 < 51.2") << "33.1"
                                 << "51.2" << -1;
    // As text "3.10" sorts before "3.9", because '1' is less than '9'. As numbers the second parts
    // are 10 and 9, so 3.10 is the newer version.
    QTest::newRow("3.10 > 3.9") << "3.10"
                                << "3.9" << 1;
    // A missing part counts as zero, so a version written short equals its longer form.
    QTest::newRow("51 == 51.0") << "51"
                                << "51.0" << 0;
    QTest::newRow("2.5 < 2.6") << "2.5"
                               << "2.6" << -1;
    QTest::newRow("equal") << "3.7"
                           << "3.7" << 0;
  }
  void versionsCompareAsNumbers() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
    // Swapping the arguments must flip the sign, or sorting and "newest" searches built on the
    // comparison could depend on the order of their input.
    QCOMPARE(CompareVersions(b, a), -order);
  }

  // Four answers are checked for one airsdk.xml: the version the SDK states, the namespaces
  // offered, the one preselected, and whether adt may be given -arch. They come from different
  // parts of the XML, so the rows leave out one part at a time.
  void sdkNamespaces_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("sdkVersion");
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("takesArch");
    // What is offered when the XML yields no namespace. With this list the preselected version is
    // 3.7 although 4.0 is its last entry, whereas a list read from the SDK preselects its newest.
    const QStringList builtIn = {"2.5", "2.6", "2.7", "3.0", "3.1", "3.2", "3.3",
                                 "3.4", "3.5", "3.6", "3.7", "3.8", "3.9", "4.0"};
    QTest::newRow("today, 51.2") << fixtureBytes(AirSdkAge::Today) << "51.2"
                                 << QStringList{"2.5", "3.7", "4.0", "32.0", "33.1", "50.2", "51.1", "51.2"} << "51.2"
                                 << true;
    QTest::newRow("old, 4.0") << fixtureBytes(AirSdkAge::Old) << "4.0" << QStringList{"2.5", "3.0", "3.7", "3.9", "4.0"}
                              << "4.0" << false;
    QTest::newRow("no file") << QByteArray() << "" << builtIn << "3.7" << false;
    // The version comes from the xmlns of the root element and does not need the namespace list.
    // So 33.1 is still known and -arch still allowed while the list falls back to the built-in
    // one.
    QTest::newRow("no namespaces")
        << QByteArray("<airSdk xmlns=\"http://ns.adobe.com/air/sdk/33.1\"><applicationNamespaces/></airSdk>") << "33.1"
        << builtIn << "3.7" << true;
    // The last major version below the limit for -arch. Together with the 33.1 row above it pins
    // the switch between 32.0 and 33.1.
    QTest::newRow("32.0 takes no -arch") << QByteArray("<airSdk xmlns=\"http://ns.adobe.com/air/sdk/32.0\"/>") << "32.0"
                                         << builtIn << "3.7" << false;
    // 04.00 and 4.0 are equal as numbers, so the version is offered once, as 4.0. The file names
    // 3.7 last, yet it is expected first: the offer is sorted, not left in file order.
    QTest::newRow("one version written twice")
        << QByteArray(
               "<airSdk xmlns=\"http://ns.adobe.com/air/sdk/4.0\"><applicationNamespaces>"
               "<versionMap><descriptorNamespace>http://ns.adobe.com/air/application/4.0</descriptorNamespace></versionMap>"
               "<versionMap><descriptorNamespace>http://ns.adobe.com/air/application/04.00</descriptorNamespace></versionMap>"
               "<versionMap><descriptorNamespace>http://ns.adobe.com/air/application/3.7</descriptorNamespace></versionMap>"
               "</applicationNamespaces></airSdk>")
        << "4.0" << QStringList{"3.7", "4.0"} << "4.0" << false;
    // Well-formed XML with another root element gives no SDK version, and so no -arch, just like
    // an empty file.
    QTest::newRow("not airsdk.xml") << QByteArray("<config/>") << "" << builtIn << "3.7" << false;
  }
  void sdkNamespaces() {
    QFETCH(QByteArray, xml);
    const AirSdkInfo sdk = ReadAirSdkXml(xml);
    // QTEST fetches the expected value from the named column itself, which is why these four
    // columns have no QFETCH above.
    QTEST(sdk.sdkVersion, "sdkVersion");
    QTEST(OfferedAirVersions(sdk), "offered");
    QTEST(DefaultAirVersion(sdk), "selected");
    QTEST(SdkTakesArch(sdk), "takesArch");
  }

  // The Android SDK field holds when set; the folder above the ADB
  // setting's platform-tools is only its default.
  void androidSdkField_data() {
    // The flavour is carried as an int and cast back in the test, since only AirSdkAge is declared
    // as a metatype in this file.
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("adb");
    QTest::addColumn<QString>("used");    // AndroidSdkFolder
    QTest::addColumn<QString>("kept");    // what config.xml keeps
    QTest::addColumn<QString>("newAdb");  // the ADB setting picked next
    QTest::addColumn<QString>("after");   // the field then
    const int lx = int(Flavour::Linux), win = int(Flavour::Windows);
    // The field and the ADB setting name different SDKs. The field wins, is kept in the settings,
    // and stays as it is when another adb is picked.
    QTest::newRow("set, ADB in another SDK") << lx << "/opt/sdk B"
                                             << "/opt/sdk A/platform-tools/adb"
                                             << "/opt/sdk B"
                                             << "/opt/sdk B"
                                             << "/opt/sdk C/platform-tools/adb"
                                             << "/opt/sdk B";
    // With an empty field the folder is derived from the adb path, two levels up. An empty value
    // is kept rather than the derived one, so the default can move when the adb moves to SDK C.
    QTest::newRow("unset: the ADB's SDK") << lx << ""
                                          << "/opt/sdk A/platform-tools/adb"
                                          << "/opt/sdk A"
                                          << ""
                                          << "/opt/sdk C/platform-tools/adb"
                                          << "/opt/sdk C";
    // A field of blanks must not pass for a folder. The new adb, /usr/bin/adb, is not in a
    // platform-tools folder, so no default can be derived from it and the field ends up empty.
    QTest::newRow("blanks count as unset") << lx << "  "
                                           << "/opt/a/platform-tools/adb"
                                           << "/opt/a"
                                           << ""
                                           << "/usr/bin/adb"
                                           << "";
    // The field holds exactly what the adb path would give, so it counts as the default and is not
    // kept. Keeping it would pin SDK A, and picking the adb of SDK C would then leave the field
    // behind.
    QTest::newRow("the default follows the ADB") << lx << "/opt/sdk A"
                                                 << "/opt/sdk A/platform-tools/adb"
                                                 << "/opt/sdk A"
                                                 << ""
                                                 << "/opt/sdk C/platform-tools/adb"
                                                 << "/opt/sdk C";
    // Neither adb here sits in platform-tools, so nothing can be derived from them; the folder the
    // user set has to survive both.
    QTest::newRow("set, ADB elsewhere") << lx << "/opt/sdk"
                                        << "/usr/bin/adb"
                                        << "/opt/sdk"
                                        << "/opt/sdk"
                                        << "/air/lib/android/bin/adb"
                                        << "/opt/sdk";
    QTest::newRow("nothing at all") << lx << ""
                                    << "/usr/bin/adb"
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("Windows, set") << win << "D:\\Android\\Sdk"
                                  << "C:\\Sdk\\platform-tools\\adb.exe"
                                  << "D:\\Android\\Sdk"
                                  << "D:\\Android\\Sdk"
                                  << "E:\\Sdk\\platform-tools\\adb.exe"
                                  << "D:\\Android\\Sdk";
    QTest::newRow("Windows, unset") << win << ""
                                    << "C:\\Sdk\\platform-tools\\adb.exe"
                                    << "C:\\Sdk"
                                    << ""
                                    << "E:\\Sdk\\platform-tools\\adb.exe"
                                    << "E:\\Sdk";
  }
  void androidSdkField() {
    QFETCH(int, flavour);
    QFETCH(QString, field);
    QFETCH(QString, adb);
    QFETCH(QString, newAdb);
    const Flavour f = Flavour(flavour);
    // The three calls belong together: the folder a build uses now, the value written to the
    // settings, and the field's text after the ADB setting changes. The last one needs the old adb
    // as well as the new one, to tell a default from a folder the user chose.
    QTEST(AndroidSdkFolder(f, field, adb), "used");
    QTEST(AndroidSdkFolderToKeep(f, field, adb), "kept");
    QTEST(AndroidSdkFieldAfterAdbChange(f, field, adb, newAdb), "after");
  }

  // A descriptor namespace newer than the SDK knows is named with the SDK
  // version it needs; an SDK of unknown namespaces lets adt decide.
  void namespaceNewerThanSdk_data() {
    // Only the upper end is tested against the SDK. A namespace is refused when it is newer than
    // the newest one listed; one older than the whole list passes.
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("message");  // "" when the SDK takes it
    const QByteArray today = fixtureBytes(AirSdkAge::Today), old = fixtureBytes(AirSdkAge::Old);
    // The whole text is expected here. Its lines are parted by a bare \r, which is part of what
    // the core returns, so a change of line ending breaks this row.
    QTest::newRow("52.0 with 51.2")
        << today << "52.0"
        << "The descriptor's namespace 52.0 needs AIR SDK 52.0 or newer;\rthe AIR SDK set on the Configuration page "
           "is 51.2 and knows namespaces up to 51.2.\rInstall AIR SDK 52.0 or newer (airsdk.dev), or choose a "
           "namespace up to 51.2.";
    QTest::newRow("51.1 with 4.0")
        << old << "51.1"
        << "The descriptor's namespace 51.1 needs AIR SDK 51.1 or newer;\rthe AIR SDK set on the Configuration page "
           "is 4.0 and knows namespaces up to 4.0.\rInstall AIR SDK 51.1 or newer (airsdk.dev), or choose a "
           "namespace up to 4.0.";
    // 10 is greater than 2, so 51.10 is beyond an SDK that ends at 51.2; a text comparison would
    // let it through. The row gives just a fragment, which is enough because the test looks for
    // the message inside the error.
    QTest::newRow("51.10 is newer than 51.2") << today << "51.10"
                                              << "needs AIR SDK 51.10 or newer";
    QTest::newRow("the newest") << today << "51.2"
                                << "";
    QTest::newRow("one it lists") << today << "33.1"
                                  << "";
    // 2.0 is missing from the fixture's list, but it lies below the newest entry, so it is
    // accepted.
    QTest::newRow("older than any it lists") << today << "2.0"
                                             << "";
    QTest::newRow("4.0 with 4.0") << old << "4.0"
                                  << "";
    // Without an XML there is no upper limit to compare with, so even 52.0 is accepted.
    QTest::newRow("no airsdk.xml") << QByteArray() << "52.0"
                                   << "";
    QTest::newRow("no namespaces listed")
        << QByteArray("<airSdk xmlns=\"http://ns.adobe.com/air/sdk/33.1\"><applicationNamespaces/></airSdk>") << "52.0"
        << "";
  }
  void namespaceNewerThanSdk() {
    QFETCH(QByteArray, xml);
    QFETCH(QString, ns);
    QFETCH(QString, message);
    const AirSdkInfo sdk = ReadAirSdkXml(xml);
    QString error;
    // An empty message column stands for "accepted", so the same column gives both the expected
    // return value and the expected text.
    QCOMPARE(CheckNamespaceForSdk(sdk, ns, &error), message.isEmpty());
    // On success the error must have stayed empty, not merely unread; on a refusal it must contain
    // the expected text.
    QVERIFY2(message.isEmpty() ? error.isEmpty() : error.contains(message), qPrintable(error));
    // The descriptor file a build packages, by the same rule.
    QTemporaryDir tmp;
    // The same namespace is now written into a real descriptor and checked from the file. Both
    // ways must agree on the result and on the exact wording.
    QVERIFY(WriteFileAtomic(tmp.filePath("d.xml"), descriptor(ns)));
    QString fileError;
    QCOMPARE(CheckDescriptorNamespace(tmp.filePath("d.xml"), sdk, &fileError), message.isEmpty());
    QCOMPARE(fileError, error);
  }

  // An SDK folder without airsdk.xml (as SDKs before 33 ship) knows the
  // namespaces 2.5 to 4.0; one whose airsdk.xml cannot be read, or a folder
  // that is no SDK, leaves the namespace to adt.
  void sdkWithoutAirSdkXml_data() {
    // The layout word is taken apart by the test: starting with "adt" puts an adt into the folder,
    // ending with "garbage" adds a broken airsdk.xml, and "nothing" does neither.
    QTest::addColumn<QString>("layout");  // "adt", "adt+garbage", "nothing"
    QTest::addColumn<QString>("ns");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("4.0 with no airsdk.xml") << "adt"
                                            << "4.0" << true;
    QTest::newRow("3.7 with no airsdk.xml") << "adt"
                                            << "3.7" << true;
    // One step above the limit of 4.0 that applies to an SDK without the file, so it must be
    // refused.
    QTest::newRow("4.1 with no airsdk.xml") << "adt"
                                            << "4.1" << false;
    QTest::newRow("51.2 with no airsdk.xml") << "adt"
                                             << "51.2" << false;
    // The file exists but cannot be parsed, so the 4.0 limit must not be assumed: this may well be
    // a new SDK.
    QTest::newRow("51.2, airsdk.xml unreadable") << "adt+garbage"
                                                 << "51.2" << true;
    QTest::newRow("51.2, no adt either") << "nothing"
                                         << "51.2" << true;
  }
  void sdkWithoutAirSdkXml() {
    QFETCH(QString, layout);
    QFETCH(QString, ns);
    QFETCH(bool, accepted);
    QTemporaryDir tmp;
    const QString sdk = tmp.filePath("old sdk");
    QVERIFY(QDir().mkpath(sdk));
    // An adt at its usual place is what tells an SDK without airsdk.xml from a folder that is no
    // SDK. It is never run here, so a bare shell header will do.
    if (layout.startsWith("adt")) qbtest::MakeExecutable(AdtPath(Flavour::Linux, sdk), "#!/bin/sh\n");
    // An unclosed tag, so that the XML parser fails rather than finding an empty document.
    if (layout.endsWith("garbage")) QVERIFY(WriteFileAtomic(sdk + "/airsdk.xml", "<airSdk"));
    const AirSdkInfo info = ReadAirSdk(Flavour::Linux, sdk);
    // The flag is set in one of the three layouts: adt present and no airsdk.xml. With a broken
    // file or an empty folder it stays false, and no limit is applied.
    QCOMPARE(info.withoutSdkXml, layout == "adt");
    QString error;
    QCOMPARE(CheckNamespaceForSdk(info, ns, &error), accepted);
    if (!accepted)
      QCOMPARE(error, "The descriptor's namespace " + ns + " needs AIR SDK " + ns +
                          " or newer;\rthe AIR SDK set on the Configuration page is one without airsdk.xml (before 33) "
                          "and knows namespaces up to 4.0.\rInstall AIR SDK " +
                          ns + " or newer (airsdk.dev), or choose a namespace up to 4.0.");
    // The list offered stays the built-in one, its default 3.7.
    QCOMPARE(DefaultAirVersion(info), QStringLiteral("3.7"));
  }

  // The command line's words send the user to its options, the window's to
  // the Configuration page.
  void commandLineWording() {
    // The same problem is put to both front ends and the two texts are compared for where they
    // send the user. A mention of the Configuration page would be useless to someone who has no
    // window.
    const AirSdkInfo today = ReadAirSdkXml(fixtureBytes(AirSdkAge::Today));
    QString window, line;
    QVERIFY(!CheckNamespaceForSdk(today, "52.0", &window, Front::Window));
    QVERIFY(!CheckNamespaceForSdk(today, "52.0", &line, Front::CommandLine));
    // The two strings are reused: from here on they hold the Java message, not the namespace one.
    // That is why the namespace is asked about once more further down.
    QVERIFY(!CheckBundleJava("/jdk11/bin/", 11, &window, Front::Window));
    QVERIFY(!CheckBundleJava("/jdk11/bin/", 11, &line, Front::CommandLine));
    QVERIFY2(line.contains("the Java taken (/jdk11/bin/) holds Java 11") && line.contains("give it with --java"),
             qPrintable(line));
    QVERIFY(window.contains("pick its bin folder on the Configuration page"));
    // An empty folder with empty lists gives the "no Android SDK" problem. value(0) is used
    // instead of [0] so that an empty list fails the check with an empty text rather than reading
    // out of range.
    const QStringList sdkLine = BundleSdkProblems("", {}, {}, Front::CommandLine);
    QVERIFY2(sdkLine.value(0).contains("give its folder with --android-sdk"), qPrintable(sdkLine.value(0)));
    for (const QString& text : {line, sdkLine.value(0)})
      QVERIFY2(!text.contains("Configuration page"), qPrintable(text));
    // The earlier namespace text was overwritten by the Java message, so it is produced again
    // before its wording is checked.
    QVERIFY(!CheckNamespaceForSdk(today, "52.0", &line, Front::CommandLine));
    QVERIFY2(line.contains("(--air-sdk, else Quillbox's settings) is 51.2") && !line.contains("Configuration page"),
             qPrintable(line));
    // The tool problems come as a list; joining it makes the check independent of which entry
    // names the option.
    QVERIFY(GradleToolProblems("", "/jdk11/bin/", 11, Front::CommandLine).join('\n').contains("--java"));
  }

  // --arch names the SDK an architecture needs.
  void architectureAsked() {
    // Three cases: an SDK that takes -arch, one whose version is known and too old, and one with
    // no version at all. The last two need different words, since "this one is ..." has nothing to
    // name in the third.
    QString error;
    QVERIFY(CheckArchitectureAsked(ReadAirSdkXml(fixtureBytes(AirSdkAge::Today)), &error));
    QVERIFY(!CheckArchitectureAsked(ReadAirSdkXml(fixtureBytes(AirSdkAge::Old)), &error));
    QCOMPARE(error, QStringLiteral("--arch needs AIR SDK 33 or newer (adt -arch); this one is 4.0."));
    QVERIFY(!CheckArchitectureAsked(AirSdkInfo{}, &error));
    QVERIFY(error.contains("names no version in its airsdk.xml"));
  }

  // Covers the path from an adb setting to its Android SDK, and from the text of `java -version`
  // to a major number and a verdict on it.
  void androidSdkAndJava() {
    // The SDK is the folder above platform-tools, blanks included. The paths below without a
    // platform-tools folder, such as the adb that ships inside an AIR SDK, give an empty string.
    QCOMPARE(AndroidSdkOfAdb(Flavour::Linux, "/opt/android sdk/platform-tools/adb"), QString("/opt/android sdk"));
    QCOMPARE(AndroidSdkOfAdb(Flavour::Windows, "C:\\Users\\J\u00fcrgen\\Android\\Sdk\\platform-tools\\adb.exe"),
             QString("C:\\Users\\J\u00fcrgen\\Android\\Sdk"));
    QCOMPARE(AndroidSdkOfAdb(Flavour::Linux, "/air/lib/android/bin/adb"), QString());
    QCOMPARE(AndroidSdkOfAdb(Flavour::Linux, "/usr/bin/adb"), QString());
    QCOMPARE(AndroidSdkOfAdb(Flavour::Linux, ""), QString());

    // The major version is the first number inside the quotes, 17 here. A date may follow it on
    // the same line and must not be picked up.
    QCOMPARE(JavaMajorVersion("openjdk version \"17.0.15\" 2025-04-15\n"), 17);
    // Java up to 8 numbers itself 1.x, so for 1.8.0_402 the second number is the major one: 8, not
    // 1.
    QCOMPARE(JavaMajorVersion("java version \"1.8.0_402\"\n"), 8);
    QCOMPARE(JavaMajorVersion("openjdk version \"21\" 2023-09-19\n"), 21);
    // Output without a version gives 0, which is below any real version.
    QCOMPARE(JavaMajorVersion("command not found"), 0);
    QString refusal;
    QVERIFY(CheckBundleJava("/jdk17/bin/", 17, &refusal));
    QCOMPARE(refusal, QString());
    QVERIFY(!CheckBundleJava("/jre8/bin/", 8, &refusal));
    QVERIFY(refusal.contains("Java 8"));
    QVERIFY(refusal.contains("JDK 17"));

    // The Java of this machine, asked through the process seam.
    QB_REQUIRE_TOOL("java");
    const QString java = FindOnPath({"java"});
    // The command is built from the folder that holds java, not from the program's path, so the
    // name is cut off with FolderPart first.
    const ProcessOutcome outcome =
        Processes().run(JavaVersionCommand(Flavour::Linux, FolderPart(java, Flavour::Linux)));
    QVERIFY(outcome.started);
    // The machine's own version is not known in advance, so only a lower bound can be asked for. A
    // parser that returned 0, or 1 for an old 1.8, would fail it.
    QVERIFY2(JavaMajorVersion(outcome.output) >= 8, outcome.output.constData());
  }

  void bundleSdkChecks() {
    QTemporaryDir tmp;
    const QString sdk = tmp.path() + "/Android Sdk";
    // With no SDK at all the first hint has to name platform-tools as well as a platform, as there
    // is nothing yet to build on.
    QVERIFY(BundleSdkProblems("", {}, {}).value(0).contains("sdkmanager \"platform-tools\" \"platforms;android-36\""));
    // Level 0 and an empty version ask the helper for an SDK with neither platform nor
    // build-tools, so both problems must show up.
    QVERIFY(qbtest::MakeBundleAndroidSdk(sdk, 0, ""));
    QStringList problems = BundleSdkProblems(sdk, PlatformLevels(sdk), BuildToolsVersions(sdk));
    // The count is checked before indexing: a failing QCOMPARE leaves the function, so problems[0]
    // and problems[1] are never read from a shorter list.
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems[0].contains("sdkmanager \"platforms;android-36\""));
    QVERIFY(problems[1].contains("sdkmanager \"build-tools;36.0.0\""));
    // Level 34 with build-tools 34.0.0 has to satisfy the check at the end, although the hints
    // recommend 36: the recommendation is not the minimum.
    QVERIFY(qbtest::MakeBundleAndroidSdk(sdk, 34, "34.0.0"));
    // These folders all get an android.jar, so it is the name alone that decides.
    // "android-34-ext12" and "sources" are not plain android-<number> names and must be left out.
    for (const char* platform : {"android-35", "android-9", "android-34-ext12", "sources"}) {
      QVERIFY(QDir().mkpath(sdk + "/platforms/" + platform));
      QFile jar(sdk + "/platforms/" + platform + "/android.jar");
      QVERIFY(jar.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(sdk + "/platforms/android-40"));  // no android.jar: no platform
    // The levels are sorted as numbers, 9 before 34; sorted as text, android-9 would come last and
    // could pass for the newest.
    QCOMPARE(PlatformLevels(sdk), (QList<int>{9, 34, 35}));
    QCOMPARE(BundleSdkProblems(sdk, PlatformLevels(sdk), BuildToolsVersions(sdk)), QStringList());
  }

  // The packager line for each target, architecture and SDK age, in both
  // script flavours.
  void packagerLines_data() {
    // The expected lines are spelled out in full, because adt depends on the order of its
    // arguments: target, architecture, signing options, output, descriptor, then the files.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("platformSdk");
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("linux");
    // The parts shared by the rows. Both key parts end in "game.", so a row adds the extension and
    // the closing quote: wHead + "apk" + wKey + "apk\"" gives a complete command start.
    const QString wHead = "\"C:\\AIR\\bin\\adt.bat\" -package -target ";
    const QString wKey = " -storetype pkcs12 -keystore \"C:\\Q\\certificate.p12\" \"D:\\out\\game.";
    const QString lHead = "'/air/bin/adt' -package -target ";
    const QString lKey = " -storetype pkcs12 -keystore '/q/certificate.p12' '/out/game.";
    // With an empty architecture no -arch appears, which is what an old adt needs. The blank at
    // the end of the line is part of the expected text.
    QTest::newRow("old SDK: the line as it always was")
        << "apk"
        << ""
        << "" << wHead + "apk" + wKey + "apk\" application.xml game.swf icons "
        << lHead + "apk" + lKey + "apk' 'application.xml' 'game.swf' 'icons' ";
    QTest::newRow("today, armv8") << "apk"
                                  << "armv8"
                                  << "" << wHead + "apk -arch armv8" + wKey + "apk\" application.xml game.swf icons "
                                  << lHead + "apk -arch armv8" + lKey + "apk' 'application.xml' 'game.swf' 'icons' ";
    QTest::newRow("today, all") << "apk"
                                << "all"
                                << "" << wHead + "apk -arch all" + wKey + "apk\" application.xml game.swf icons "
                                << lHead + "apk -arch all" + lKey + "apk' 'application.xml' 'game.swf' 'icons' ";
    // "SDK" is a mere marker that makes the test set a folder. The folder's % is doubled in the
    // batch line, because cmd reads a single one as the start of a variable. In the sh line the
    // single quote is closed, escaped and reopened as '\''. The -platformsdk option stands between
    // the descriptor and the packaged files.
    QTest::newRow("bundle") << "aab"
                            << ""
                            << "SDK"
                            << wHead + "aab" + wKey +
                                   "aab\" application.xml -platformsdk \"C:\\Users\\J\u00fcrgen\\Android Sdk%%\" "
                                   "game.swf icons "
                            << lHead + "aab" + lKey +
                                   "aab' 'application.xml' -platformsdk '/home/j\u00fcrgen/Android Sdk'\\''%' "
                                   "'game.swf' 'icons' ";
  }
  void packagerLines() {
    QFETCH(QString, target);
    QFETCH(QString, arch);
    QFETCH(QString, platformSdk);
    BuildScriptInput w;
    w.airSdk = "C:\\AIR";
    w.certificate = "C:\\Q\\certificate.p12";
    w.apkFile = "D:\\out\\game." + target;
    w.descriptorName = "application.xml";
    w.mainFile = "game.swf";
    w.packageEntries = {"icons"};
    w.target = target;
    w.arch = arch;
    // The folder ends in a percent sign to force the doubling. The Linux folder further down adds
    // a single quote, the one character that cannot stand inside single quotes in sh.
    if (!platformSdk.isEmpty()) w.platformSdk = "C:\\Users\\J\u00fcrgen\\Android Sdk%";
    QTEST(PackagerCommand(Flavour::Windows, w), "windows");
    // The Linux input is a copy of the Windows one with just the paths replaced, so target,
    // architecture and file names are the same in both lines.
    BuildScriptInput l = w;
    l.airSdk = "/air";
    l.certificate = "/q/certificate.p12";
    l.apkFile = "/out/game." + target;
    if (!platformSdk.isEmpty()) l.platformSdk = "/home/j\u00fcrgen/Android Sdk'%";
    QTEST(PackagerCommand(Flavour::Linux, l), "linux");
    // A Windows Android SDK folder with a double quote cannot be carried.
    w.platformSdk = "C:\\a\"b";
    // RefusalOf hands back the message of a refused check; an empty one would mean the folder had
    // been accepted.
    QVERIFY(
        !qbtest::RefusalOf([&](QString* message) { return CheckBuildScript(Flavour::Windows, w, message); }).isEmpty());
  }

  // MakeAPK.sh run by /bin/sh against the stand-in SDK: what the SDK takes
  // is packaged, what it refuses fails in the console.
  void scriptAgainstStandInSdk_data() {
    QTest::addColumn<AirSdkAge>("age");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("ns");        // the descriptor's namespace version
    QTest::addColumn<bool>("platformSdk");  // -platformsdk given
    QTest::addColumn<bool>("packaged");
    QTest::addColumn<bool>("legacy");  // the descriptor's android/BuildLegacyAPK is true
    QTest::newRow("old SDK, old line") << AirSdkAge::Old << "apk"
                                       << ""
                                       << "3.7" << false << true << false;
    QTest::newRow("old SDK refuses -arch") << AirSdkAge::Old << "apk"
                                           << "armv8"
                                           << "3.7" << false << false << false;
    // The namespace is one the old SDK knows and -platformsdk is given, which leaves the target as
    // the reason for the refusal.
    QTest::newRow("old SDK refuses aab") << AirSdkAge::Old << "aab"
                                         << ""
                                         << "4.0" << true << false << false;
    QTest::newRow("old SDK refuses namespace 33.1") << AirSdkAge::Old << "apk"
                                                    << ""
                                                    << "33.1" << false << false << false;
    // From namespace 33.1 an APK is a Gradle build too: -platformsdk, unless the descriptor asks for the legacy one.
    QTest::newRow("today, armv8") << AirSdkAge::Today << "apk"
                                  << "armv8"
                                  << "51.2" << true << true << false;
    // The same as the row above but without -platformsdk; the legacy row after it shows that
    // BuildLegacyAPK lifts the need for it.
    QTest::newRow("today, armv8, no -platformsdk") << AirSdkAge::Today << "apk"
                                                   << "armv8"
                                                   << "51.2" << false << false << false;
    QTest::newRow("today, armv8, legacy") << AirSdkAge::Today << "apk"
                                          << "armv8"
                                          << "51.2" << false << true << true;
    QTest::newRow("today, all, namespace 33.1") << AirSdkAge::Today << "apk"
                                                << "all"
                                                << "33.1" << true << true << false;
    QTest::newRow("today, namespace 33.1, no -platformsdk") << AirSdkAge::Today << "apk"
                                                            << "all"
                                                            << "33.1" << false << false << false;
    // 32.0 lies below 33.1, so no Android SDK is asked for even though the legacy flag is not set.
    QTest::newRow("today, namespace 32.0, legacy process") << AirSdkAge::Today << "apk"
                                                           << "armv8"
                                                           << "32.0" << false << true << false;
    // "arm64" is not one of adt's names for an architecture; the name it takes is armv8.
    QTest::newRow("today, bad arch") << AirSdkAge::Today << "apk"
                                     << "arm64"
                                     << "51.2" << false << false << false;
    QTest::newRow("today, aab") << AirSdkAge::Today << "aab"
                                << ""
                                << "51.2" << true << true << false;
    QTest::newRow("today, aab without -platformsdk") << AirSdkAge::Today << "aab"
                                                     << ""
                                                     << "51.2" << false << false << false;
    QTest::newRow("today, namespace 52.0") << AirSdkAge::Today << "apk"
                                           << "armv8"
                                           << "52.0" << false << false << false;
  }
  void scriptAgainstStandInSdk() {
    QFETCH(AirSdkAge, age);
    QFETCH(QString, target);
    QFETCH(QString, arch);
    QFETCH(QString, ns);
    QFETCH(bool, platformSdk);
    QFETCH(bool, packaged);
    QFETCH(bool, legacy);
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/";
    // Blanks, single quotes and, for the Android SDK below, a literal $HOME are in the folder
    // names on purpose. If the script quoted them wrongly, sh would split or expand them and the
    // recorded arguments would differ.
    const QString sdk = base + "AIR SDK 'x'";
    QVERIFY(qbtest::MakeAirSdk(sdk, age));
    const QString android = base + "Android Sdk $HOME";
    QVERIFY(qbtest::MakeBundleAndroidSdk(android));
    const QString root = base + "my game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(WriteFileAtomic(root + "application.xml", descriptor(ns, legacy)));
    QVERIFY(WriteFileAtomic(root + "game.swf", "FWS"));
    QVERIFY(QDir().mkpath(root + "icons"));
    QVERIFY(WriteFileAtomic(base + "certificate.p12", "p12"));

    BuildScriptInput in;
    in.airSdk = sdk;
    in.certificate = base + "certificate.p12";
    // Makes the script pass -storepass, with the password taken from the environment variable set
    // for the run. The password holds a blank, so it has to arrive at adt as one argument.
    in.withPassword = true;
    in.apkFile = base + "out/game." + target;
    QVERIFY(QDir().mkpath(base + "out"));
    in.descriptorName = "application.xml";
    in.mainFile = "game.swf";
    in.packageEntries = {"icons"};
    in.rootFolder = root;
    in.target = target;
    in.arch = arch;
    if (platformSdk) in.platformSdk = android;
    const QString script = root + BuildScriptName(Flavour::Linux);
    QVERIFY(WriteFileAtomic(script, BuildScriptBytes(Flavour::Linux, BuildScriptLines(Flavour::Linux, in))));
    const QString record = base + "adt";
    const ProcessOutcome run =
        Processes().run({"/bin/sh", {script}, root, {{kPasswordVariable, "s3cret pass"}, {"QB_ADT_RECORD", record}}});
    QVERIFY(run.started);

    // The arguments as adt must receive them, after sh has removed the quoting. They are compared
    // for the refused rows too, which shows that a refusal is adt's own and not the result of a
    // mangled line.
    QStringList expected = {"-package", "-target", target};
    if (!arch.isEmpty()) expected << "-arch" << arch;
    expected << "-storetype"
             << "pkcs12"
             << "-keystore" << in.certificate << "-storepass"
             << "s3cret pass" << in.apkFile << "application.xml";
    if (platformSdk) expected << "-platformsdk" << android;
    expected << "game.swf"
             << "icons";
    QCOMPARE(qbtest::RecordedArgs(record), expected);
    // The package file must exist exactly when the row says so, and the output must carry an
    // "error: " exactly when it does not.
    QVERIFY2(QFileInfo::exists(in.apkFile) == packaged, run.output.constData());
    QCOMPARE(run.output.contains("error: "), !packaged);
  }

  // The stand-in refuses what adt refuses, each for its own reason.
  void standInRefusals_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    // The signing options are the same in the packaging rows, so they are kept apart and spliced
    // in between the target and the output file.
    const QStringList key = {"-storetype", "pkcs12", "-keystore", "c.p12"};
    QTest::newRow("unknown target") << (QStringList{"-package", "-target", "ipa"} + key +
                                        QStringList{"o.apk", "a.xml", "g.swf"})
                                    << "unknown target ipa";
    // a.xml has namespace 51.2 and the row gives no -platformsdk, so the call breaks a second rule
    // too. An exit code alone would not tell the reasons apart, which is why the text is compared.
    QTest::newRow("bad arch") << (QStringList{"-package", "-target", "apk", "-arch", "mips"} + key +
                                  QStringList{"o.apk", "a.xml", "g.swf"})
                              << "unknown architecture mips";
    QTest::newRow("aab without -platformsdk")
        << (QStringList{"-package", "-target", "aab"} + key + QStringList{"o.aab", "a.xml", "g.swf"})
        << "-target aab needs -platformsdk";
    QTest::newRow("apk named .aab") << (QStringList{"-package", "-target", "apk"} + key +
                                        QStringList{"o.aab", "a.xml", "g.swf"})
                                    << "does not end in .apk";
    QTest::newRow("aab named .apk") << (QStringList{"-package", "-target", "aab"} + key +
                                        QStringList{"o.apk", "a.xml", "-platformsdk", "sdk", "g.swf"})
                                    << "does not end in .aab";
    QTest::newRow("newer namespace") << (QStringList{"-package", "-target", "apk"} + key +
                                         QStringList{"o.apk", "new.xml", "g.swf"})
                                     << "newer than this SDK's (51.2)";
    QTest::newRow("accepted") << (QStringList{"-package", "-target", "aab"} + key +
                                  QStringList{"o.aab", "a.xml", "-platformsdk", "sdk", "g.swf"})
                              << "";
    // Every icon of the descriptor's <icon> block must be packaged.
    QTest::newRow("icon not packaged") << (QStringList{"-package", "-target", "apk"} + key +
                                           QStringList{"o.apk", "icons.xml", "g.swf", "icons"})
                                       << "error 303: Icon icon36.png is missing from package";
    // icon36.png is packaged by name, but nothing covers the icons folder, so the icon inside it
    // is the one reported.
    QTest::newRow("icon folder not packaged")
        << (QStringList{"-package", "-target", "apk"} + key + QStringList{"o.apk", "icons.xml", "g.swf", "icon36.png"})
        << "error 303: Icon icons/icon48.png is missing from package";
    // A folder argument covers the files in it: "icons/", with its trailing slash, accounts for
    // icons/icon48.png. The row after this one names the file itself instead, which must do as
    // well.
    QTest::newRow("icons packaged") << (QStringList{"-package", "-target", "apk"} + key +
                                        QStringList{"o.apk", "icons.xml", "g.swf", "icons/", "icon36.png"})
                                    << "";
    QTest::newRow("icon file packaged") << (QStringList{"-package", "-target", "apk"} + key +
                                            QStringList{"o.apk", "icons.xml", "g.swf", "icon36.png",
                                                        "icons/icon48.png"})
                                        << "";
    QTest::newRow("install aab") << QStringList{"-installApp", "-platform", "android", "-platformsdk",
                                                "sdk",         "-package",  "o.aab"}
                                 << "";
  }
  void standInRefusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    QTemporaryDir tmp;
    const QString sdk = tmp.path() + "/sdk";
    QVERIFY(qbtest::MakeAirSdk(sdk, AirSdkAge::Today));
    QVERIFY(QDir().mkpath(sdk + "/../sdk"));
    QVERIFY(WriteFileAtomic(tmp.path() + "/c.p12", "p12"));
    QVERIFY(WriteFileAtomic(tmp.path() + "/a.xml", descriptor("51.2")));
    QVERIFY(WriteFileAtomic(tmp.path() + "/new.xml", descriptor("51.10")));
    QVERIFY(WriteFileAtomic(tmp.path() + "/g.swf", "FWS"));
    // Namespace 32.0: the legacy process, which takes no -platformsdk.
    QVERIFY(
        WriteFileAtomic(tmp.path() + "/icons.xml",
                        "<application xmlns=\"http://ns.adobe.com/air/application/32.0\">\r\n  <icon>\r\n"
                        "    <image36x36>icon36.png</image36x36>\r\n    <image48x48> icons/icon48.png </image48x48>\r\n"
                        "  </icon>\r\n</application>\r\n"));
    // Both icons exist on disk in each row, so error 303 can come only from the argument list. The
    // descriptor writes the second path with blanks around it, and they must be cut before the
    // path is matched.
    QVERIFY(WriteFileAtomic(tmp.path() + "/icon36.png", "png"));
    QVERIFY(QDir().mkpath(tmp.path() + "/icons"));
    QVERIFY(WriteFileAtomic(tmp.path() + "/icons/icon48.png", "png"));
    // For -installApp the bundle is an input and has to be there first. In the packaging rows
    // o.aab is the output, so it is not made in advance.
    if (args.first() == "-installApp") QVERIFY(WriteFileAtomic(tmp.path() + "/o.aab", "aab"));
    // The short names in the argument lists, such as c.p12 and a.xml, are resolved against the
    // working folder given here, tmp.path().
    const ProcessOutcome run = Processes().run({AdtPath(Flavour::Linux, sdk), args, tmp.path(), {}});
    QVERIFY(run.started);
    if (error.isEmpty()) {
      QVERIFY2(run.exitCode == 0, run.output.constData());
    } else {
      QCOMPARE(run.exitCode, 2);
      QVERIFY2(run.output.contains(error.toUtf8()), run.output.constData());
    }
  }

  // An App Bundle goes to the device through adt; an APK stays with adb.
  void bundleInstall() {
    QTemporaryDir tmp;
    const QString sdk = tmp.path() + "/AIR SDK";
    QVERIFY(qbtest::MakeAirSdk(sdk, AirSdkAge::Today));
    const QString bundle = tmp.path() + "/out dir/game.aab";
    QVERIFY(QDir().mkpath(tmp.path() + "/out dir"));
    QVERIFY(WriteFileAtomic(bundle, "aab"));
    const ProcessSpec spec = BundleInstallCommand(Flavour::Linux, sdk, tmp.path(), bundle);
    QCOMPARE(spec.arguments,
             (QStringList{"-installApp", "-platform", "android", "-platformsdk", tmp.path(), "-package", bundle}));
    const ProcessOutcome run = Processes().run(spec);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.output.contains("stand-in installed"));
    // With no Android SDK folder the -platformsdk option goes away together with its value; an
    // option left without a value would swallow -package. The Windows command is only compared,
    // not run.
    QCOMPARE(BundleInstallCommand(Flavour::Windows, "C:\\AIR", "", "D:\\g.aab").arguments,
             (QStringList{"-installApp", "-platform", "android", "-package", "D:\\g.aab"}));
  }

  // The build script runs the java of the Java setting, not an older one
  // earlier on the user's PATH, and gives adt its JDK as JAVA_HOME, whatever
  // the folder is called.
  void scriptRunsTheJavaOfTheSetting_data() {
    // The folder names are chosen for what sh would do with them if the script wrote them unquoted
    // or in double quotes.
    QTest::addColumn<QString>("jdk");  // below the temporary folder
    QTest::newRow("plain") << "jdk-17";
    QTest::newRow("blanks and quotes") << "Java 17 'LTS' \"x\"";
    // Command substitution, a separator, a background sign and a variable in one name. If any of
    // the touch commands ran, it would leave a file whose name starts with "pwned".
    QTest::newRow("shell characters") << "jdk $(touch pwned1) `touch pwned2` ; touch pwned3 & $HOME";
  }
  void scriptRunsTheJavaOfTheSetting() {
    QFETCH(QString, jdk);
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/";
    const QString sdk = base + "AIR SDK";
    QVERIFY(qbtest::MakeAirSdk(sdk, AirSdkAge::Today));
    const QString root = base + "game/";
    QVERIFY(QDir().mkpath(root));
    QVERIFY(WriteFileAtomic(root + "application.xml", descriptor("51.2")));
    QVERIFY(WriteFileAtomic(root + "game.swf", "FWS"));
    QVERIFY(WriteFileAtomic(base + "certificate.p12", "p12"));
    // The Java setting is the bin folder with its trailing slash, so JAVA_HOME has to be worked
    // out as the folder above it.
    const QString java = base + jdk + "/bin/";
    // Written to stderr, where the real `java -version` prints its version. The second java,
    // 11.0.2, is the older one that must not be used.
    qbtest::MakeExecutable(java + "java", "#!/bin/sh\necho 'openjdk version \"17.0.15\"' >&2\n");
    qbtest::MakeExecutable(base + "old/bin/java", "#!/bin/sh\necho 'openjdk version \"11.0.2\"' >&2\n");

    BuildScriptInput in;
    in.airSdk = sdk;
    in.java = java;
    in.certificate = base + "certificate.p12";
    in.apkFile = base + "game.apk";
    in.descriptorName = "application.xml";
    in.mainFile = "game.swf";
    in.rootFolder = root;
    in.platformSdk = base + "Android SDK";  // namespace 51.2: a Gradle build
    QVERIFY(QDir().mkpath(in.platformSdk));
    const QString script = root + BuildScriptName(Flavour::Linux);
    QVERIFY(WriteFileAtomic(script, BuildScriptBytes(Flavour::Linux, BuildScriptLines(Flavour::Linux, in))));
    const QString record = base + "adt";
    // Both PATH and JAVA_HOME point at the old Java, so the script has to override the two of
    // them. /usr/bin and /bin stay on the PATH for the tools that the scripts call.
    const ProcessOutcome run = Processes().run(
        {"/bin/sh",
         {script},
         root,
         {{"PATH", base + "old/bin:/usr/bin:/bin"}, {"JAVA_HOME", base + "old"}, {"QB_ADT_RECORD", record}}});
    QVERIFY(run.started);
    QVERIFY2(run.output.contains("stand-in packaged"), run.output.constData());
    const QMap<QString, QString> seen = qbtest::RecordedJava(record);
    QCOMPARE(seen.value("java"), java + "java");
    QCOMPARE(seen.value("JAVA_HOME"), base + jdk);
    // The script runs in root, so a relative touch would leave its file there; the folder above is
    // searched as well.
    QVERIFY(QDir(root).entryList({"pwned*"}).isEmpty());
    QVERIFY(QDir(base).entryList({"pwned*"}).isEmpty());
  }

  // adt installs a bundle only when its app is not on the device: a second
  // install fails (exit 14) until the app is uninstalled by its id. Both runs
  // get the Java setting in their environment.
  void bundleReinstall() {
    QTemporaryDir tmp;
    const QString sdk = tmp.path() + "/AIR SDK";
    QVERIFY(qbtest::MakeAirSdk(sdk, AirSdkAge::Today));
    const QString bundle = tmp.path() + "/game.aab";
    // The bundle names the app's id, the same one that is given to the uninstall command below.
    QVERIFY(WriteFileAtomic(bundle, "stand-in aab package\nid=com.example.Game\n"));
    const QString java = tmp.path() + "/jdk 17/bin/";
    qbtest::MakeExecutable(java + "java", "#!/bin/sh\n");
    // Builds the variables from the Java setting and a PATH. Both commands are given the same
    // ones, since adt needs Java to uninstall as well as to install.
    const QMap<QString, QString> env = AdtEnvironment(Flavour::Linux, java, "/usr/bin:/bin");
    ProcessSpec install = BundleInstallCommand(Flavour::Linux, sdk, "", bundle);
    install.environment = env;
    ProcessSpec uninstall = BundleUninstallCommand(Flavour::Linux, sdk, "", "com.example.Game");
    uninstall.environment = env;
    // The Android SDK folder is empty for this command, so -platformsdk is left out; the Windows
    // command below has a folder and must carry it.
    QCOMPARE(uninstall.arguments, (QStringList{"-uninstallApp", "-platform", "android", "-appid", "com.example.Game"}));
    QCOMPARE(BundleUninstallCommand(Flavour::Windows, "C:\\AIR", "C:\\Sdk", "a.b").arguments,
             (QStringList{"-uninstallApp", "-platform", "android", "-platformsdk", "C:\\Sdk", "-appid", "a.b"}));

    QCOMPARE(Processes().run(install).exitCode, 0);
    // No QB_ADT_RECORD is set for these runs, so the record is looked for at its default place in
    // the SDK folder.
    QCOMPARE(qbtest::RecordedJava(sdk + "/adt").value("java"), java + "java");
    const ProcessOutcome again = Processes().run(install);
    QCOMPARE(again.exitCode, 14);
    QVERIFY2(again.output.contains("already installed"), again.output.constData());
    const ProcessOutcome removed = Processes().run(uninstall);
    QCOMPARE(removed.exitCode, 0);
    QCOMPARE(qbtest::RecordedJava(sdk + "/adt").value("JAVA_HOME"), tmp.path() + "/jdk 17");
    // Installing works again after the uninstall, which shows that exit code 14 came from the
    // installed app and not from the bundle.
    QCOMPARE(Processes().run(install).exitCode, 0);
    // Another app's id removes nothing.
    QCOMPARE(Processes().run(BundleUninstallCommand(Flavour::Linux, sdk, "", "com.example.Other")).exitCode, 14);
    // Still refused, so the app installed above is still there and the failed uninstall of another
    // id did not remove it.
    QCOMPARE(Processes().run(install).exitCode, 14);
  }

  // adt.bat's arguments pass through cmd on Windows: a path that cmd would
  // read as part of the command is refused before anything runs.
  void bundleInstallThroughCmd_data() {
    // The rows hold one special character at a time, so a failure names the character that slipped
    // through.
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("bundle");
    QTest::addColumn<bool>("runs");
    // Blanks and letters outside ASCII are no reason to refuse; neither are the parentheses of the
    // next row, which many Windows program paths contain.
    QTest::newRow("plain") << int(Flavour::Windows) << "D:\\My Games\\Spiel für alle.aab" << true;
    QTest::newRow("parentheses") << int(Flavour::Windows) << "C:\\Program Files (x86)\\g.aab" << true;
    QTest::newRow("ampersand") << int(Flavour::Windows) << "D:\\Tom&calc\\g.aab" << false;
    // cmd replaces %PATH% even between double quotes, so quoting the argument would not keep this
    // path as it is.
    QTest::newRow("percent") << int(Flavour::Windows) << "D:\\%PATH%\\g.aab" << false;
    QTest::newRow("bang") << int(Flavour::Windows) << "D:\\Wow!\\g.aab" << false;
    QTest::newRow("caret") << int(Flavour::Windows) << "D:\\a^b\\g.aab" << false;
    QTest::newRow("pipe") << int(Flavour::Windows) << "D:\\a|b.aab" << false;
    QTest::newRow("line break") << int(Flavour::Windows) << "D:\\a\nb.aab" << false;
    // Without cmd in between, the same characters reach adt unchanged, so the check has to depend
    // on the flavour and not on the path alone.
    QTest::newRow("Linux takes them as they are") << int(Flavour::Linux) << "/home/t/Tom&%PATH%!.aab" << true;
  }
  void bundleInstallThroughCmd() {
    QFETCH(int, flavour);
    QFETCH(QString, bundle);
    QFETCH(bool, runs);
    // The command is only built and checked; no process is started, so the Windows rows run on any
    // platform.
    const ProcessSpec spec = BundleInstallCommand(Flavour(flavour), "C:\\AIR", "", bundle);
    QString error;
    QCOMPARE(CheckBatchRun(Flavour(flavour), spec, &error), runs);
    // A refusal has to quote the path at fault, and an accepted path must not turn up in the error
    // text.
    QCOMPARE(error.contains(bundle), !runs);
    // The SDK's own folder counts too.
    QCOMPARE(CheckBatchRun(Flavour(flavour), BundleInstallCommand(Flavour(flavour), "C:\\A&B", "", "D:\\g.aab"),
                           nullptr),
             Flavour(flavour) == Flavour::Linux);
  }
};

// Runs the tests under QCoreApplication, so no display is needed. The .moc file included after it
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestQuillboxCoreAirSdk)
#include "test_quillbox_core_air_sdk.moc"
