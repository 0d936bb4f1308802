// How adt builds: the process chosen from the AIR SDK's age, the
// descriptor's namespace and android/BuildLegacyAPK and the package kind,
// against the packager's arguments; each line run as a child against the
// stand-in adt, which refuses what adt refuses. And the rest of a build the
// page and the command line share: package paths, the Java adt runs.
#include <QtTest>

#include "air_sdk.h"
#include "air_sdk_stand_in.h"
#include "build_process.h"
#include "config_file.h"
#include "process.h"
#include "stand_ins.h"
#include "text_file.h"
#include "tool_paths.h"
#include "xml_doc.h"

using namespace qb;
using namespace qb::quillbox;
using qbtest::AirSdkAge;

// Lets QVariant hold this enum, so addColumn and QFETCH can carry it through the data tables. The
// macro has to stand at global scope and before the first template that uses the type.
Q_DECLARE_METATYPE(qbtest::AirSdkAge)

namespace {

// Builds a minimal descriptor: ns ends the xmlns address and android is put inside an <android>
// element. An empty android leaves the element out altogether, which is not the same input as an
// empty element. Both values go in through one arg call, so a percent sign in android is not taken
// for another place marker. toLatin1 keeps the bytes in line with the encoding the XML header
// declares; a character outside Latin-1 would become a question mark.
QByteArray descriptor(const QString& ns, const QString& android) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
             "<application xmlns=\"http://ns.adobe.com/air/application/%1\">\r\n"
             "  <id>com.example.Game</id>\r\n  <filename>Game</filename>\r\n"
             "  <initialWindow><content>game.swf</content></initialWindow>\r\n%2</application>\r\n")
      .arg(ns,
           android.isEmpty() ? QString() : QStringLiteral("  <android>") + android + QStringLiteral("</android>\r\n"))
      .toLatin1();
}

}  // namespace

// QtTest runs each private slot as a test, and a slot ending in _data first fills the table of
// rows for the slot of the same name. The class has no fields, and a test that needs files makes
// its own temporary folder, so no test depends on what another left behind or on the order they
// run in.
class TestQuillboxCoreBuildProcess : public QObject {
  Q_OBJECT
 private slots:
  // The process choice: (SDK, namespace, android block, package kind) ->
  // adt's line. "S" stands for the Android SDK of -platformsdk.
  void processChoice_data() {
    // QFETCH has to name these columns with exactly these types. A plain string literal streamed
    // into a row is stored as a QString, but a bool or an enum has to be streamed as itself.
    QTest::addColumn<AirSdkAge>("age");
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("android");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("gradle");
    QTest::addColumn<bool>("archEnabled");
    // The part shared by the expected lines. It ends in "o." so that each row goes on with the
    // extension: "apk a.xml" makes "o.apk a.xml". The question mark stands where the password
    // goes. In the rows + binds tighter than <<, so the line is joined before it is streamed as
    // one value.
    const QString key = "-storetype pkcs12 -keystore c.p12 -storepass ? o.";
    QTest::newRow("old SDK: APK, no -arch") << AirSdkAge::Old << "4.0"
                                            << ""
                                            << "apk"
                                            << "-package -target apk " + key + "apk a.xml game.swf" << false << false;
    // The kind that comes out may differ from the kind asked for: aab goes in, yet the target and
    // the output's extension are both apk.
    QTest::newRow("old SDK: a bundle asked, an APK built")
        << AirSdkAge::Old << "4.0"
        << ""
        << "aab"
        << "-package -target apk " + key + "apk a.xml game.swf" << false << false;
    QTest::newRow("today, namespace 32.0: legacy APK")
        << AirSdkAge::Today << "32.0"
        << ""
        << "apk"
        << "-package -target apk -arch armv8 " + key + "apk a.xml game.swf" << false << true;
    // With the next row this pins the boundary: namespace 33.0 still takes the legacy process,
    // 33.1 takes Gradle. A comparison on the major number alone would fail one of the two.
    QTest::newRow("today, namespace 33.0: legacy APK")
        << AirSdkAge::Today << "33.0"
        << ""
        << "apk"
        << "-package -target apk -arch armv8 " + key + "apk a.xml game.swf" << false << true;
    // -platformsdk and its folder come after the descriptor and before the packaged files. The
    // order of the arguments is part of what is compared.
    QTest::newRow("today, namespace 33.1: Gradle APK")
        << AirSdkAge::Today << "33.1"
        << ""
        << "apk"
        << "-package -target apk -arch armv8 " + key + "apk a.xml -platformsdk S game.swf" << true << true;
    QTest::newRow("today, namespace 51.2: Gradle APK")
        << AirSdkAge::Today << "51.2"
        << "<BuildLegacyAPK>false</BuildLegacyAPK>"
        << "apk"
        << "-package -target apk -arch armv8 " + key + "apk a.xml -platformsdk S game.swf" << true << true;
    QTest::newRow("today, 51.2, BuildLegacyAPK: legacy APK")
        << AirSdkAge::Today << "51.2"
        << "<BuildLegacyAPK>true</BuildLegacyAPK>"
        << "apk"
        << "-package -target apk -arch armv8 " + key + "apk a.xml game.swf" << false << true;
    // A bundle takes no -arch, though the test asks for armv8 in every row; the choice is dropped
    // and the architecture is reported as not choosable.
    QTest::newRow("today, 51.2: bundle") << AirSdkAge::Today << "51.2"
                                         << ""
                                         << "aab"
                                         << "-package -target aab " + key + "aab a.xml -platformsdk S game.swf" << true
                                         << false;
    QTest::newRow("today, 51.2, BuildLegacyAPK: a bundle is Gradle all the same")
        << AirSdkAge::Today << "51.2"
        << "<BuildLegacyAPK>true</BuildLegacyAPK>"
        << "aab"
        << "-package -target aab " + key + "aab a.xml -platformsdk S game.swf" << true << false;
    // The namespace matters for an APK only: 4.0 is far below the Gradle boundary, yet a bundle is
    // still built by Gradle.
    QTest::newRow("today, namespace 4.0: bundle")
        << AirSdkAge::Today << "4.0"
        << ""
        << "aab"
        << "-package -target aab " + key + "aab a.xml -platformsdk S game.swf" << true << false;
  }
  void processChoice() {
    QFETCH(AirSdkAge, age);
    QFETCH(QString, ns);
    QFETCH(QString, android);
    QFETCH(QString, kind);
    QFETCH(QString, line);
    QFETCH(bool, gradle);
    QFETCH(bool, archEnabled);
    const AirSdkInfo sdk = ReadAirSdkXml(qbtest::ReadAll(qbtest::AirSdkXmlFixture(age)));
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, descriptor(ns, android)));
    const DescriptorBuildFacts facts = ReadDescriptorBuildFacts(doc.document_element());
    // Without this a descriptor that was not understood could still pass the legacy rows on
    // default values.
    QVERIFY(facts.read);
    const BuildProcess process = ChooseBuildProcess(sdk, facts, {PackageKindFromName(kind), "armv8"});
    QCOMPARE(process.gradle, gradle);
    QCOMPARE(process.archChoosable, archEnabled);
    // The architecture is filled in exactly when it may be chosen, so code that builds the line
    // can go by an empty arch alone to leave -arch out.
    QCOMPARE(!process.arch.isEmpty(), archEnabled);
    // The hint says which process, and what it needs.
    QVERIFY2(process.hint.contains("Gradle") == gradle, qPrintable(process.hint));
    QVERIFY2(gradle ? process.hint.contains("Android SDK and a JDK 17") : process.hint.contains("legacy process"),
             qPrintable(process.hint));
    // Reached by the old SDK rows only. There the hint has to say that bundles are out of reach,
    // and the note beside the architecture has to mention 33.
    if (!process.modernSdk)
      QVERIFY2(process.hint.contains("APKs only") && process.archNote.contains("33"), qPrintable(process.hint));

    BuildScriptInput in;
    in.certificate = "c.p12";
    in.withPassword = true;
    // The extension is taken from the process that was chosen, not from the row's kind. In the row
    // that asks an old SDK for a bundle this gives o.apk, as the expected line has it.
    in.apkFile = "o." + PackageTargetName(process.kind);
    in.descriptorName = "a.xml";
    in.mainFile = "game.swf";
    // Has to come before PackagerArguments, which reads the finished input. "S" is handed over in
    // every row, but only the Gradle lines contain it, so a legacy process must leave it out.
    ApplyBuildProcess(process, "S", &in);
    QStringList args = PackagerArguments(in);
    // The slot is the argument right after -storepass. For the old SDK line, -package is 0 and
    // -storepass is 7, so the slot is 8; with "-arch armv8" in front it is 10. The cast is there
    // because QCOMPARE wants both sides of one type and indexOf may return a wider one.
    QCOMPARE(PasswordSlot(args), int(args.indexOf("-storepass")) + 1);
    // Whatever PackagerArguments puts in the slot is overwritten, so the comparison below does not
    // depend on its placeholder.
    args[PasswordSlot(args)] = "?";
    // Joining with blanks loses nothing here, because none of the test's names contains one.
    QCOMPARE(args.join(' '), line);
  }

  // Every line of the table run as a child against the stand-in adt: it
  // packages, with the password put in its place from the environment.
  void processChoiceAgainstStandIn_data() { processChoice_data(); }
  // Uses the same rows but not their line, gradle and archEnabled columns: here the proof is that
  // the child accepts the arguments and receives them unchanged.
  void processChoiceAgainstStandIn() {
    QFETCH(AirSdkAge, age);
    QFETCH(QString, ns);
    QFETCH(QString, android);
    QFETCH(QString, kind);
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/";
    // The blank here, and the blank and dollar sign in the game's folder below, are deliberate: a
    // path that is split or expanded on its way to the child makes the run fail.
    const QString airSdk = base + "AIR SDK";
    QVERIFY(qbtest::MakeAirSdk(airSdk, age));
    const QString androidSdk = base + "Android SDK";
    // Made for the legacy rows too, so every row can hand the same folder to ApplyBuildProcess and
    // leave it to the process whether it is used.
    QVERIFY(qbtest::MakeBundleAndroidSdk(androidSdk));
    const QString root = base + "my game $x/";
    QVERIFY(QDir().mkpath(root + "icons"));
    QVERIFY(WriteFileAtomic(root + "application.xml", descriptor(ns, android)));
    QVERIFY(WriteFileAtomic(root + "game.swf", "FWS"));
    QVERIFY(WriteFileAtomic(base + "c.p12", "p12"));

    // Both inputs are read from disk this time, the SDK from its folder and the descriptor from
    // its file, so the file readers are tested along with the choice.
    const BuildProcess process =
        ChooseBuildProcess(ReadAirSdk(Flavour::Linux, airSdk), ReadDescriptorBuildFile(root + "application.xml"),
                           {PackageKindFromName(kind), "armv8"});
    BuildScriptInput in;
    in.airSdk = airSdk;
    in.certificate = base + "c.p12";
    in.withPassword = true;
    in.apkFile = base + "game." + PackageTargetName(process.kind);
    in.descriptorName = "application.xml";
    in.mainFile = "game.swf";
    in.packageEntries = {"icons"};
    in.rootFolder = root;
    ApplyBuildProcess(process, androidSdk, &in);
    // Blanks, both kinds of quotes, a variable and backticks: a shell that took this text unquoted
    // would split it, expand $HOME or try to run x. It has to reach adt letter for letter.
    const QString password = "p 'w' $HOME \"q\" `x`";
    ProcessSpec spec = PackagerProcess(Flavour::Linux, in, password, {});
    // Other processes can see a command line, so the password must travel in the environment.
    // Joining the arguments also finds a password that was split at its blanks.
    QVERIFY2(!spec.arguments.join(' ').contains(password), "the password is an argument");
    spec.environment.insert("QB_ADT_RECORD", base + "adt");
    const ProcessOutcome run = Processes().run(spec);
    // Both halves are needed: exit code 0 shows that nothing was refused, and the file shows that
    // a package was written under the expected name.
    QVERIFY2(run.exitCode == 0 && QFileInfo::exists(in.apkFile), run.output.constData());
    // The expected arguments are the ones the spec was made from, with the real password in the
    // slot. A match shows that it was put back in the right place and that no other argument
    // changed.
    QStringList expected = PackagerArguments(in);
    expected[PasswordSlot(expected)] = password;
    QCOMPARE(qbtest::RecordedArgs(base + "adt"), expected);
  }

  // The stand-in refuses a Gradle APK without -platformsdk, as adt does.
  void gradleApkNeedsPlatformSdk() {
    // Builds the arguments by hand, because ChooseBuildProcess and ApplyBuildProcess would add the
    // missing option. Namespace 51.2 without BuildLegacyAPK is what makes this APK a Gradle one.
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/";
    QVERIFY(qbtest::MakeAirSdk(base + "sdk", AirSdkAge::Today));
    QVERIFY(WriteFileAtomic(base + "a.xml", descriptor("51.2", "")));
    QVERIFY(WriteFileAtomic(base + "game.swf", "FWS"));
    QVERIFY(WriteFileAtomic(base + "c.p12", "p12"));
    const QStringList args = {"-package", "-target",   "apk",   "-arch", "armv8", "-storetype",
                              "pkcs12",   "-keystore", "c.p12", "o.apk", "a.xml", "game.swf"};
    const ProcessOutcome run = Processes().run({AdtPath(Flavour::Linux, base + "sdk"), args, base, {}});
    QCOMPARE(run.exitCode, 2);
    // The message is checked as well as the code, since an exit code alone would not show that the
    // missing Android SDK was the reason.
    QVERIFY2(run.output.contains("Android Gradle-Based Package needs an Android SDK path"), run.output.constData());
  }

  // A descriptor's buildArchitectures wins over the Architecture box, and
  // the page says so beside it.
  void descriptorArchitectures() {
    pugi::xml_document doc;
    // The blanks around the list are there on purpose: the value compared below is trimmed.
    QVERIFY(xml::LoadBytes(doc, descriptor("51.2", "<buildArchitectures> armv7,armv8 </buildArchitectures>")));
    const AirSdkInfo sdk = ReadAirSdkXml(qbtest::ReadAll(qbtest::AirSdkXmlFixture(AirSdkAge::Today)));
    const BuildProcess apk =
        ChooseBuildProcess(sdk, ReadDescriptorBuildFacts(doc.document_element()), {PackageKind::Apk, "x86"});
    QCOMPARE(apk.descriptorArchitectures, QString("armv7,armv8"));
    QVERIFY2(apk.archNote.contains("armv7,armv8") && apk.archNote.contains("win"), qPrintable(apk.archNote));
    // The user's own choice is still kept in arch, so x86 here does not mean the package is built
    // for x86. Code that shows or reports the architecture has to look at descriptorArchitectures
    // too.
    QCOMPARE(apk.arch, QString("x86"));
    // A default xml_node is pugixml's null handle, as when no descriptor has been read. Reading
    // facts from it has to work and gives no architectures, hence no note.
    const BuildProcess none =
        ChooseBuildProcess(sdk, ReadDescriptorBuildFacts(pugi::xml_node()), {PackageKind::Apk, "x86"});
    QVERIFY(none.archNote.isEmpty());
  }

  // A row's error is the beginning of the expected message, and an empty one means the choices are
  // accepted. An empty arch is accepted for a bundle, which has no architecture to choose.
  void buildChoicesChecked_data() {
    QTest::addColumn<AirSdkAge>("age");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("arch");
    QTest::addColumn<QString>("error");
    QTest::newRow("today, apk") << AirSdkAge::Today << "apk"
                                << "all"
                                << "";
    QTest::newRow("today, aab") << AirSdkAge::Today << "aab"
                                << ""
                                << "";
    QTest::newRow("old, apk") << AirSdkAge::Old << "apk"
                              << "armv8"
                              << "";
    // This check refuses what ChooseBuildProcess would turn into an APK without an error, so a
    // caller that must not swap the kind has to ask here first. The 4.0 is the version the old
    // fixture gives.
    QTest::newRow("old, aab") << AirSdkAge::Old << "aab"
                              << ""
                              << "App Bundles need AIR SDK 33 or newer; this one is 4.0.";
    QTest::newRow("unknown arch") << AirSdkAge::Today << "apk"
                                  << "arm64"
                                  << "Unknown architecture \"arm64\"";
  }
  void buildChoicesChecked() {
    QFETCH(AirSdkAge, age);
    QFETCH(QString, kind);
    QFETCH(QString, arch);
    QFETCH(QString, error);
    const AirSdkInfo sdk = ReadAirSdkXml(qbtest::ReadAll(qbtest::AirSdkXmlFixture(age)));
    QString said;
    QCOMPARE(CheckBuildChoices(sdk, {PackageKindFromName(kind), arch}, &said), error.isEmpty());
    // When the choices are accepted the message has to stay empty, so a caller may take any text
    // in it for a refusal.
    QVERIFY2(error.isEmpty() ? said.isEmpty() : said.startsWith(error), qPrintable(said));
  }

  // The output's extension follows a change of package kind; any other
  // name is the user's and stays.
  void outputFollowsPackageKind_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("result");
    QTest::newRow("apk to aab") << "/out/game.apk"
                                << "aab"
                                << "/out/game.aab";
    QTest::newRow("aab to apk") << "/out/game.aab"
                                << "apk"
                                << "/out/game.apk";
    QTest::newRow("already fits") << "/out/game.aab"
                                  << "aab"
                                  << "/out/game.aab";
    QTest::newRow("other extension") << "/out/game.zip"
                                     << "aab"
                                     << "/out/game.zip";
    QTest::newRow("no extension") << "/out/game"
                                  << "apk"
                                  << "/out/game";
    // The extension is swapped even when nothing stands before the dot.
    QTest::newRow("only the extension") << "/out/.apk"
                                        << "aab"
                                        << "/out/.aab";
    // Extensions are compared letter for letter, so .APK counts as a name of the user's own and is
    // not changed.
    QTest::newRow("letter case differs") << "/out/game.APK"
                                         << "aab"
                                         << "/out/game.APK";
    // The dot belongs to the folder. Only the last part of the path is looked at, and "game" has
    // no extension to change.
    QTest::newRow("dot in a folder") << "/out.apk/game"
                                     << "aab"
                                     << "/out.apk/game";
    QTest::newRow("empty") << ""
                           << "aab"
                           << "";
  }
  void outputFollowsPackageKind() {
    QFETCH(QString, output);
    QFETCH(QString, kind);
    // QTEST fetches the "result" column itself, which is why no QFETCH names it above.
    QTEST(OutputForPackage(output, PackageKindFromName(kind)), "result");
  }

  // What the Build APK page needs before anything else is looked at.
  void buildFieldsGiven_data() {
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("mainFile");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("given");
    QTest::newRow("apk") << "/g/app.xml"
                         << "/o/game.apk"
                         << "game.swf"
                         << "apk" << true;
    QTest::newRow("aab") << "/g/app.xml"
                         << "/o/game.aab"
                         << "game.swf"
                         << "aab" << true;
    // An output whose extension does not fit the kind counts as not given, just like an empty one.
    // The row after it checks the same the other way round.
    QTest::newRow("aab output for an apk") << "/g/app.xml"
                                           << "/o/game.aab"
                                           << "game.swf"
                                           << "apk" << false;
    QTest::newRow("apk output for an aab") << "/g/app.xml"
                                           << "/o/game.apk"
                                           << "game.swf"
                                           << "aab" << false;
    QTest::newRow("no output") << "/g/app.xml"
                               << ""
                               << "game.swf"
                               << "apk" << false;
    QTest::newRow("no main file") << "/g/app.xml"
                                  << "/o/game.apk"
                                  << ""
                                  << "apk" << false;
    QTest::newRow("no descriptor") << ""
                                   << "/o/game.apk"
                                   << "game.swf"
                                   << "apk" << false;
    QTest::newRow("descriptor not xml") << "/g/app.txt"
                                        << "/o/game.apk"
                                        << "game.swf"
                                        << "apk" << false;
    // The descriptor's extension is compared letter for letter too, even where the file system
    // would treat both names as one.
    QTest::newRow("descriptor XML in capitals") << "/g/app.XML"
                                                << "/o/game.apk"
                                                << "game.swf"
                                                << "apk" << false;
    // The extension has to end the file's name; ".xml" in the folder's name does not count.
    QTest::newRow("xml only in the folder") << "/g.xml/app"
                                            << "/o/game.apk"
                                            << "game.swf"
                                            << "apk" << false;
  }
  void buildFieldsGiven() {
    QFETCH(QString, descriptor);
    QFETCH(QString, output);
    QFETCH(QString, mainFile);
    QFETCH(QString, kind);
    QFETCH(bool, given);
    QCOMPARE(BuildFieldsGiven(descriptor, output, mainFile, PackageKindFromName(kind)), given);
    // Once the output and the main file are in order, the descriptor alone decides.
    // IsDescriptorPath must then give the same answer as the whole check, or the two would
    // disagree about the same path.
    if (!output.isEmpty() && !mainFile.isEmpty() && OutputFitsPackage(output, PackageKindFromName(kind)))
      QCOMPARE(IsDescriptorPath(descriptor), given);
  }

  // A folder picked for the package list goes in by its name.
  void packageFolderChoice_data() {
    // The flavour travels as an int and is cast back in the test, because only AirSdkAge is
    // declared as a metatype in this file. Passing it as a value lets the Windows rules be tested
    // on any system.
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("entry");  // "": refused
    const int linux = int(Flavour::Linux), windows = int(Flavour::Windows);
    QTest::newRow("a folder") << linux << "/home/me/game/icons"
                              << "icons";
    QTest::newRow("trailing slash") << linux << "/home/me/game/icons/"
                                    << "icons";
    QTest::newRow("two trailing slashes") << linux << "/home/me/game/icons//"
                                          << "icons";
    // On Linux a backslash is an ordinary character in a name, so it stays in the entry. The
    // Windows rows strip it as a separator.
    QTest::newRow("backslash is a letter on Linux") << linux << "/home/me/game/icons\\"
                                                    << "icons\\";
    QTest::newRow("Windows folder") << windows << "C:\\game\\icons"
                                    << "icons";
    QTest::newRow("Windows trailing backslash") << windows << "C:\\game\\icons\\"
                                                << "icons";
    // Trailing separators of both kinds are stripped together, and the name starts after the last
    // separator that is left: "icons/\" ends up as "icons".
    QTest::newRow("Windows mixed separators") << windows << "C:/game\\icons/\\"
                                              << "icons";
    QTest::newRow("a blank") << linux << "/home/me/game/my icons"
                             << "";
    QTest::newRow("the root") << linux << "/"
                              << "";
    QTest::newRow("the root twice") << linux << "//"
                                    << "";
    // With the separator gone only "C:" is left, which is a drive and not a folder's name, so it
    // is refused like the root.
    QTest::newRow("a drive") << windows << "C:\\"
                             << "";
    QTest::newRow("a drive, forward slash") << windows << "D:/"
                                            << "";
    QTest::newRow("empty") << linux << ""
                           << "";
  }
  void packageFolderChoice() {
    QFETCH(int, flavour);
    QFETCH(QString, folder);
    QFETCH(QString, entry);
    // A starting value the function would never produce: if it is still there after a refusal, the
    // entry was not touched.
    QString got = "unchanged", error;
    QCOMPARE(CheckPackageFolderChoice(Flavour(flavour), folder, &got, &error), !entry.isEmpty());
    if (entry.isEmpty()) {
      QCOMPARE(got, QString("unchanged"));
      QCOMPARE(error, QString::fromLatin1(kUnsafeFolderName));
    } else {
      QCOMPARE(got, entry);
      QVERIFY(error.isEmpty());
    }
  }

  void packagePaths_data() {
    // A row has either an entry or an error. The entry is expected to be empty after a refusal,
    // unlike in the folder choice above, where the old text stays.
    QTest::addColumn<QString>("path");  // below the temporary folder; "root/" is the descriptor's
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("error");
    QTest::newRow("a folder") << "root/icons"
                              << "icons"
                              << "";
    QTest::newRow("a file") << "root/level1.swf"
                            << "level1.swf"
                            << "";
    QTest::newRow("deeper") << "root/icons/icon36.png"
                            << "icons/icon36.png"
                            << "";
    QTest::newRow("outside") << "other.swf"
                             << ""
                             << "is not inside the descriptor's folder";
    // The path has no trailing slash while the folder passed in has one. Both mean the same
    // folder, which does not lie inside itself.
    QTest::newRow("the root itself") << "root"
                                     << ""
                                     << "is not inside the descriptor's folder";
    QTest::newRow("missing") << "root/nothing.swf"
                             << ""
                             << "was not found";
    QTest::newRow("the descriptor") << "root/application.xml"
                                    << ""
                                    << "descriptor inside the APK";
    QTest::newRow("the main file") << "root/game.swf"
                                   << ""
                                   << "main Flash";
    QTest::newRow("a certificate") << "root/key.p12"
                                   << ""
                                   << "certificate";
    QTest::newRow("a blank") << "root/my level.swf"
                             << ""
                             << "Check your file name";
    QTest::newRow("a blank in a folder") << "root/my icons"
                                         << ""
                                         << "Check your folder name";
    // adt would read an entry beginning with '-' as an option; below a
    // folder such a name is a file's.
    QTest::newRow("a dash") << "root/-dash.png"
                            << ""
                            << "\"-dash.png\" begins with \"-\": adt would read it as an option.";
    // The path is cleaned before the dash is looked for; a check on the raw text would see "./"
    // and let the name through.
    QTest::newRow("a dash through ./") << "root/./-dash.png"
                                       << ""
                                       << "\"-dash.png\" begins with \"-\"";
    QTest::newRow("a dash folder") << "root/-levels"
                                   << ""
                                   << "\"-levels\" begins with \"-\"";
    QTest::newRow("a dash below a folder") << "root/icons/-x.png"
                                           << "icons/-x.png"
                                           << "";
  }
  void packagePaths() {
    QFETCH(QString, path);
    QFETCH(QString, entry);
    QFETCH(QString, error);
    QTemporaryDir tmp;
    const QString base = tmp.path() + "/";
    QVERIFY(QDir().mkpath(base + "root/icons"));
    QVERIFY(QDir().mkpath(base + "root/my icons"));
    QVERIFY(QDir().mkpath(base + "root/-levels"));
    // Every file a row names is made here except root/nothing.swf, which has to be missing for its
    // row.
    for (const char* file :
         {"root/level1.swf", "root/icons/icon36.png", "other.swf", "root/application.xml", "root/game.swf",
          "root/key.p12", "root/my level.swf", "root/-dash.png", "root/icons/-x.png"})
      QVERIFY(WriteFileAtomic(base + file, "x"));
    QString got, said;
    QCOMPARE(CheckPackagePath(base + path, base + "root/", base + "root/application.xml", "game.swf", &got, &said),
             error.isEmpty());
    QCOMPARE(got, entry);
    QVERIFY2(said.contains(error), qPrintable(said));
    // The list is sorted; an icon the descriptor names joins it unless an
    // entry holds it already (on Windows whatever the letter case).
    const QStringList icons{"icons/icon36.png", "icon48.png"};
    // The icon goes after the sorted entries and is not sorted in with them: by letters icon48.png
    // would come before icons.
    QCOMPARE(BuildPackageList(Flavour::Linux, {"b.swf", "icons", "a.swf"}, icons),
             (QStringList{"a.swf", "b.swf", "icons", "icon48.png"}));
    // On Linux "Icons" is another folder, so it does not cover icons/icon36.png and both icons are
    // added. That "b.swf" comes before "Icons" shows the sorting ignores letter case; by character
    // code the capital would come first.
    QCOMPARE(BuildPackageList(Flavour::Linux, {"b.swf", "Icons"}, icons),
             (QStringList{"b.swf", "Icons", "icons/icon36.png", "icon48.png"}));
    // The same input under the Windows rules: "Icons" covers icons/icon36.png, so only icon48.png
    // is added.
    QCOMPARE(BuildPackageList(Flavour::Windows, {"b.swf", "Icons"}, icons),
             (QStringList{"b.swf", "Icons", "icon48.png"}));
  }

  // The icons PackageEntries leaves out are each named, with the way out;
  // the ones adt is given raise nothing.
  void iconsLeftOut_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("said");  // "": packaged
    const int lx = int(Flavour::Linux), win = int(Flavour::Windows);
    // The message carries its line breaks as \r, so the expected text needs them in the same
    // places. The /g/ in it is the folder the test passes in.
    const QString outside = "is not inside the descriptor's folder /g/:\radt packages files from there only";
    const QString dash = "begins with \"-\", which adt reads as an option.\rMove the picture into a folder inside /g/";
    QTest::newRow("beside the descriptor") << lx << "icon36.png"
                                           << "";
    QTest::newRow("in a folder") << lx << "icons/icon36.png"
                                 << "";
    QTest::newRow("a dash below a folder") << lx << "icons/-36.png"
                                           << "";
    QTest::newRow("above") << lx << "../icon36.png" << outside;
    // Begins inside the folder but leaves it: icons and the first ".." cancel out, which leaves
    // ../icon36.png. Looking at the first part of the path alone would miss this.
    QTest::newRow("out through a folder") << lx << "icons/../../icon36.png" << outside;
    QTest::newRow("absolute") << lx << "/home/me/icon36.png" << outside;
    QTest::newRow("a dash") << lx << "-icon36.png" << dash;
    QTest::newRow("a dash through ./") << lx << "./-icon36.png" << dash;
    QTest::newRow("a Windows drive") << win << "C:\\pics\\icon36.png"
                                     << "is not inside the descriptor's folder";
  }
  void iconsLeftOut() {
    QFETCH(int, flavour);
    QFETCH(QString, icon);
    QFETCH(QString, said);
    const Flavour f = Flavour(flavour);
    // kept.png goes along in every row, so a bad icon has to be reported without taking the good
    // one with it.
    const QStringList problems = IconPackageProblems(f, {"kept.png", icon}, "/g/");
    QCOMPARE(problems.size(), said.isEmpty() ? 0 : 1);
    // The two functions have to agree: an icon that is left out of the entries is reported, and
    // one that is reported is left out. With one bad icon of two there is one problem and one
    // entry.
    QCOMPARE(PackageEntries(f, {}, {"kept.png", icon}).size(), said.isEmpty() ? 2 : 1);
    if (!said.isEmpty()) {
      QVERIFY2(problems.first().contains(said), qPrintable(problems.first()));
      QVERIFY2(problems.first().contains("name it there in <icon>, and build again."), qPrintable(problems.first()));
    }
  }

  // A descriptor or main file named as adt would read an option stops the
  // build with the others.
  void buildInputsNamedAsOptions() {
    // All four files exist, so a complaint can only come from the leading dash and not from a
    // missing file.
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/";
    QVERIFY(WriteFileAtomic(root + "-app.xml", "x"));
    QVERIFY(WriteFileAtomic(root + "-game.swf", "x"));
    QVERIFY(WriteFileAtomic(root + "app.xml", "x"));
    QVERIFY(WriteFileAtomic(root + "game.swf", "x"));
    QCOMPARE(BuildInputProblems(root + "app.xml", "game.swf"), QStringList());
    // The descriptor is given with its folder and the main file without, yet for both it is the
    // bare name that is checked. The problems come in a fixed order, the descriptor's first.
    const QStringList problems = BuildInputProblems(root + "-app.xml", "-game.swf");
    QCOMPARE(problems.size(), 2);
    QVERIFY(problems[0].startsWith("\"-app.xml\" begins with \"-\""));
    QVERIFY(problems[1].startsWith("\"-game.swf\" begins with \"-\""));
  }

  // The Java folder of a setting written with or without its separator, and
  // of a --java that names a JDK, its bin folder or java itself.
  void javaFolderOfChoice_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("text");    // JavaFolderText
    QTest::addColumn<QString>("folder");  // JavaFolderOfChoice, with /jdk/bin/java present
    const int lx = int(Flavour::Linux), win = int(Flavour::Windows);
    QTest::newRow("bin with separator") << lx << "/jdk/bin/"
                                        << "/jdk/bin/"
                                        << "/jdk/bin/";
    QTest::newRow("bin without") << lx << "/jdk/bin"
                                 << "/jdk/bin/"
                                 << "/jdk/bin/";
    QTest::newRow("the JDK") << lx << "/jdk"
                             << "/jdk/"
                             << "/jdk/bin/";
    QTest::newRow("the JDK with separator") << lx << "/jdk/"
                                            << "/jdk/"
                                            << "/jdk/bin/";
    // Shows how the two functions differ: JavaFolderText only adds a separator to the text, even
    // after a file's name, while JavaFolderOfChoice asks what exists and finds the folder that
    // holds java.
    QTest::newRow("java itself") << lx << "/jdk/bin/java"
                                 << "/jdk/bin/java/"
                                 << "/jdk/bin/";
    // When no java is found the choice is not refused; the given folder comes back with its
    // separator.
    QTest::newRow("nothing there") << lx << "/nowhere"
                                   << "/nowhere/"
                                   << "/nowhere/";
    QTest::newRow("empty") << lx << ""
                           << ""
                           << "";
    QTest::newRow("Windows bin") << win << "C:\\jdk\\bin"
                                 << "C:\\jdk\\bin\\"
                                 << "C:\\jdk\\bin\\";
    // On Windows a forward slash already counts as the separator, so no backslash is added after
    // it, and the slashes within the path stay as they were written.
    QTest::newRow("Windows forward slash") << win << "C:/jdk/bin/"
                                           << "C:/jdk/bin/"
                                           << "C:/jdk/bin/";
  }
  void javaFolderOfChoice() {
    QFETCH(int, flavour);
    QFETCH(QString, given);
    const Flavour f = Flavour(flavour);
    QTEST(JavaFolderText(f, given), "text");
    // Stands in for the file system, so neither a JDK nor Windows is needed. "/jdk" is not in it
    // but "/jdk/bin/java" is, so the answer is "/jdk/bin/".
    const FileExists exists = [](const QString& path) {
      return path == "/jdk/bin/java" || path == "C:\\jdk\\bin\\java.exe" || path == "C:/jdk/bin/java.exe";
    };
    QTEST(JavaFolderOfChoice(f, given, exists), "folder");
  }

  // A settings file that is a folder or not XML is named; none is Missing.
  void settingsFileLoad() {
    QTemporaryDir tmp;
    pugi::xml_document doc;
    QString problem;
    QCOMPARE(LoadConfigFile(tmp.filePath("config.xml"), doc, &problem), SettingsLoad::Missing);
    // A missing file is the normal state before any settings are saved, so it brings no message.
    QVERIFY(problem.isEmpty());
    // Makes a folder under the very name that was missing a moment ago, so only the kind of thing
    // found there has changed.
    QVERIFY(QDir().mkpath(tmp.filePath("config.xml")));
    QCOMPARE(LoadConfigFile(tmp.filePath("config.xml"), doc, &problem), SettingsLoad::Unreadable);
    QCOMPARE(problem, "The settings file " + tmp.filePath("config.xml") + " is a folder, not a file.");
    QVERIFY(WriteFileAtomic(tmp.filePath("bad.xml"), "<quillbox><setup>"));
    QCOMPARE(LoadConfigFile(tmp.filePath("bad.xml"), doc, &problem), SettingsLoad::Unreadable);
    QVERIFY2(problem.startsWith("The settings file can't be read: \"" + tmp.filePath("bad.xml") + "\": "),
             qPrintable(problem));
    QVERIFY(WriteFileAtomic(tmp.filePath("good.xml"), "<quillbox><setup><Java>/jdk/bin</Java></setup></quillbox>"));
    QCOMPARE(LoadConfigFile(tmp.filePath("good.xml"), doc, &problem), SettingsLoad::Read);
    // The file holds "/jdk/bin" and the value read back ends in a separator, so code that uses the
    // setting can append a file name directly. The "none" would show that no value was read.
    QCOMPARE(ReadConfigDoc(doc).java.value_or("none"), QStringLiteral("/jdk/bin/"));
  }

  // The main content picked for a descriptor: a path below its folder is
  // kept ('/' separated), a file elsewhere gives its name alone.
  void contentPaths_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("descriptor");
    QTest::addColumn<QString>("content");
    QTest::newRow("beside the descriptor") << "game/game.swf"
                                           << "game/app.xml"
                                           << "game.swf";
    QTest::newRow("a subfolder") << "game dir/other.swf"
                                 << "app-top.xml"
                                 << "game dir/other.swf";
    QTest::newRow("two folders down") << "a/b/c/d.swf"
                                      << "a/app.xml"
                                      << "b/c/d.swf";
    QTest::newRow("a folder beside") << "other/x.swf"
                                     << "game/app.xml"
                                     << "x.swf";
    // "gamex" begins with "game", so a comparison of the bare folder names would take the file for
    // one inside. The separator has to be part of the comparison.
    QTest::newRow("a folder of a longer name") << "gamex/x.swf"
                                               << "game/app.xml"
                                               << "x.swf";
    QTest::newRow("above the descriptor") << "x.swf"
                                          << "game/app.xml"
                                          << "x.swf";
    QTest::newRow("no descriptor") << "game/levels/one.swf"
                                   << ""
                                   << "one.swf";
  }
  void contentPaths() {
    QFETCH(QString, picked);
    QFETCH(QString, descriptor);
    QTemporaryDir tmp;
    // None of these files is made, so the answer has to come from the paths alone. An empty
    // descriptor is passed on as empty, because filePath would turn it into a path in the
    // temporary folder.
    QTEST(ContentPathFor(tmp.filePath(picked), descriptor.isEmpty() ? QString() : tmp.filePath(descriptor)), "content");
  }

  // The package list against another descriptor's folder: what is not
  // below it is dropped, in the list's order.
  void packageListSplit() {
    QTemporaryDir tmp;
    const QString root = tmp.path() + "/new/";
    QVERIFY(QDir().mkpath(root + "icons") && QDir().mkpath(tmp.path() + "/old/pics"));
    QVERIFY(WriteFileAtomic(root + "levels.dat", "1"));
    // Each entry to be dropped fails in its own way: "pics" exists only in the old folder, "Icons"
    // differs in letter case, which counts on Linux, and "icons/none.png" is missing although its
    // folder is kept.
    const QStringList entries{"icons", "levels.dat", "pics", "Icons", "icons/none.png"};
    const PackageListSplit split = SplitPackageList(entries, root);
    QCOMPARE(split.kept, (QStringList{"icons", "levels.dat"}));
    QCOMPARE(split.dropped, (QStringList{"pics", "Icons", "icons/none.png"}));
    QCOMPARE(SplitPackageList(entries, tmp.path() + "/old/").kept, QStringList{"pics"});
    // With no descriptor folder there is nothing for an entry to lie in, so the whole list is
    // dropped.
    QCOMPARE(SplitPackageList(entries, QString()).dropped, entries);
  }

  // A folder that cannot be written is found before adt: /proc refuses a
  // new file even to root.
  void outputFolder_data() {
    // An @ at the start of an output stands for the temporary folder, whose path is not known
    // until the test runs.
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    QTest::newRow("a writable folder") << "@/out/game.apk"
                                       << "";
    // A folder that does not exist is not an error for this check, which speaks up only about one
    // that is there and refuses a file.
    QTest::newRow("a folder that does not exist") << "@/none/game.apk"
                                                  << "";
    QTest::newRow("a folder that cannot be written")
        << "/proc/game.apk"
        << "The output's folder /proc cannot be written: adt could not save the package there. Choose another "
           "folder for it.";
  }
  void outputFolder() {
    QFETCH(QString, output);
    QFETCH(QString, error);
    QTemporaryDir tmp;
    QVERIFY(QDir().mkpath(tmp.path() + "/out"));
    output.replace("@", tmp.path());
    QString said;
    QCOMPARE(CheckOutputFolder(output, &said), error.isEmpty());
    QCOMPARE(said, error);
    // Nothing is left behind.
    QCOMPARE(QDir(tmp.path() + "/out").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
  }

  void buildStoppedLine() {
    // Folds a message of several lines into one: the lone \r and the \r\n pair each become a
    // single blank, and the blank at the end is cut off.
    QCOMPARE(BuildStoppedLine("Needs AIR SDK 52.0;\rthis one is 51.2.\r\nInstall it. "),
             QStringLiteral("Build stopped: Needs AIR SDK 52.0; this one is 51.2. Install it."));
  }
};

// Runs the tests with a QCoreApplication and no GUI, so no display is needed. The .moc include
// after it is required because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestQuillboxCoreBuildProcess)
#include "test_quillbox_core_build_process.moc"
