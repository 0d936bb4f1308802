// "Quillbox build <descriptor>": the Build APK page's build without the
// window, against the stand-in adt (which refuses what adt refuses), the
// real JDK (java -version, and keytool for the certificate and its
// password), run in process and as the program itself for the signals.
#include <QtTest>
#include <csignal>
#include <sys/types.h>

#include "air_sdk_stand_in.h"
#include "build_script.h"
#include "certificate.h"
#include "quillbox_command_line.h"
#include "config_file.h"
#include "process.h"
#include "program_folder.h"
#include "recording_runner.h"
#include "require_tool.h"
#include "play_rules.h"
#include "stand_ins.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"
#include "tool_paths.h"

using namespace qb;
using namespace qb::quillbox;

namespace {

// PKCS12 takes ASCII passwords only; these characters would each mean
// something to a shell.
const QString kPassword = QStringLiteral("c3rt 'pass' $HOME \"q\" `x` %p% !x! \\");

// What one run of the command line left behind. The code starts at -1, a value none of the tests
// expects, until RunCommandLine has returned.
struct CommandRun {
  int code = -1;
  QStringList out, err, prompts;
  // Joins the output lines and then the error lines, so the order between the two streams is lost.
  // It serves failure messages and the search for a printed password, where order does not matter.
  QString all() const { return (out + err).join('\n'); }
};

}  // namespace

class TestQuillboxCliBuildCommand : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  // Outside dir_ because the certificate must outlive the folder that cleanup() deletes after
  // every test.
  QTemporaryDir keys_;
  // Ends in a slash, which the tests rely on when they append "java", ".." or a file name
  // directly.
  QString jdkBin_;

  // Reads dir_, so this and the paths built on it are valid only between init() and cleanup(). In
  // particular they cannot be used in a _data method, which Qt Test calls before init().
  QString base() const { return dir_->path() + "/"; }
  QString airSdk() const { return base() + "AIR SDK"; }
  QString androidSdk() const { return base() + "Android SDK"; }
  // The space and the "$x" would be split or expanded by a shell that got the path unquoted, so
  // every build here also checks the quoting.
  QString root() const { return base() + "my game $x/"; }
  QString certificate() const { return keys_.path() + "/my cert.p12"; }
  QString record() const { return airSdk() + "/adt"; }

  // Replaces the descriptor that init() wrote. An empty `android` leaves the whole <android>
  // element out, rather than writing an empty one.
  void writeDescriptor(const QString& ns, const QString& android = QString()) {
    // Both places are filled by a single arg() call, so a "%1" or "%2" inside a value would stay
    // as it is.
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<application xmlns=\"http://ns.adobe.com/air/application/%1\">\n"
                             "  <id>com.example.Game</id>\n  <filename>Game</filename>\n"
                             "  <initialWindow><content>game.swf</content></initialWindow>\n"
                             "  <icon><image36x36>icons/icon36.png</image36x36></icon>\n%2</application>\n")
                             .arg(ns, android.isEmpty() ? QString() : "  <android>" + android + "</android>\n");
    // A failure here is recorded, but QVERIFY returns from this helper alone; the calling test
    // carries on.
    QVERIFY(WriteFileAtomic(root() + "application.xml", text.toUtf8()));
  }

  // The options every build gets: the tools of this test, less those
  // `options` names itself.
  QStringList tools(const QStringList& options = {}) const {
    // Names and values alternate, and the loop below steps by two to keep each pair together.
    // Asked with {"--java", x}, the result is the other three pairs followed by --java x, so the
    // option is given once and not twice.
    const QStringList all = {"--air-sdk",     airSdk(),     "--java",        jdkBin_,
                             "--android-sdk", androidSdk(), "--certificate", certificate()};
    QStringList kept;
    for (int i = 0; i < all.size(); i += 2)
      if (!options.contains(all[i])) kept << all[i] << all[i + 1];
    return kept + options;
  }

  // Runs the command line in this process. Without `password` the variable is merely not added, so
  // the tests that leave it out need it unset in the environment they are started from. `typed` is
  // the answer to a password prompt; std::nullopt acts as having no terminal.
  CommandRun command(const QStringList& args, const std::optional<QString>& password = kPassword,
                     const std::optional<QString>& typed = std::nullopt) {
    CommandRun r;
    qb::cli::CommandLineIo io;
    // The callbacks write into the local `r`, so `io` must not be used after this method returns.
    io.out = [&r](const QString& line) { r.out << line; };
    io.err = [&r](const QString& line) { r.err << line; };
    // Taken afresh on each call, so a variable set with qputenv() just before command() reaches
    // the tools.
    io.environment = QProcessEnvironment::systemEnvironment();
    if (password) io.environment.insert(kPasswordVariable, *password);
    io.readSecret = [&r, typed](const QString& prompt) -> std::optional<QString> {
      r.prompts << prompt;
      return typed;
    };
    r.code = qb::quillbox::cli::RunCommandLine(args, io);
    return r;
  }

 private slots:
  void initTestCase() {
    const QString java = QStandardPaths::findExecutable("java");
    QB_REQUIRE(!java.isEmpty() && !QStandardPaths::findExecutable("keytool").isEmpty(), "a JDK (java, keytool)");
    // The java on the PATH is often a link, such as /usr/bin/java. Following it gives the JDK's
    // real bin folder, which holds the other tools and whose parent the tests expect as JAVA_HOME.
    jdkBin_ = QFileInfo(QFileInfo(java).canonicalFilePath()).absolutePath() + "/";
    // Made with kPassword, so any other password must fail to open it; the "refused password" row
    // depends on that.
    const ProcessOutcome made =
        Processes().run(CreateCertificateCommand(Flavour::Linux, jdkBin_, certificate(), "Tester", kPassword));
    // The certificate file itself is the proof of success; keytool's output is shown if it is not
    // there.
    QVERIFY2(QFileInfo(certificate()).isFile(), made.output.constData());
  }

  // Runs before every data row, not just every test method, so each row starts from unchanged SDKs
  // and the same four project files.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    SetProgramFolder(base() + "prog");
    QVERIFY(qbtest::MakeAirSdk(airSdk(), qbtest::AirSdkAge::Today));
    QVERIFY(qbtest::MakeBundleAndroidSdk(androidSdk()));
    QVERIFY(QDir().mkpath(root() + "icons"));
    // Lies beside the game's folder, not in it: the "a file outside" row needs a path that exists
    // but is outside the descriptor's folder.
    QVERIFY(QDir().mkpath(base() + "keys"));
    QVERIFY(WriteFileAtomic(root() + "game.swf", "FWS"));
    QVERIFY(WriteFileAtomic(root() + "level1.swf", "FWS"));
    QVERIFY(WriteFileAtomic(root() + "icons/icon36.png", "png"));
    writeDescriptor("51.2");
  }
  // The program folder is reset first, so that it does not point into a folder that has just been
  // deleted. Qt Test calls this after a failed test too.
  void cleanup() {
    SetProgramFolder(QString());
    dir_.reset();
  }

  // A build: the process the descriptor and the choice ask for, the
  // package list (the added files, then the icons the descriptor names), the password in
  // adt's -storepass alone, the package made.
  void builds_data() {
    QTest::addColumn<QString>("ns");
    QTest::addColumn<QString>("android");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("head");  // adt's arguments up to the keystore
    QTest::addColumn<QString>("output");    // below the root folder
    // Whether -platformsdk is expected: the Gradle and App Bundle rows need the Android SDK, the
    // two legacy rows do not.
    QTest::addColumn<bool>("platformSdk");
    QTest::addColumn<QString>("process");  // in what the command said
    QTest::newRow("Gradle APK, namespace 51.2")
        << "51.2"
        << "" << QStringList{"--arch", "all"} << QStringList{"-package", "-target", "apk", "-arch", "all"} << "Game.apk"
        << true << "with the Android build tools and Gradle";
    // No --arch is given here, so this row also fixes the default, armv8.
    QTest::newRow("legacy APK, BuildLegacyAPK")
        << "51.2"
        << "<BuildLegacyAPK>true</BuildLegacyAPK>" << QStringList{}
        << QStringList{"-package", "-target", "apk", "-arch", "armv8"} << "Game.apk" << false << "legacy process";
    QTest::newRow("legacy APK, namespace 32.0")
        << "32.0"
        << "" << QStringList{"--arch", "x86"} << QStringList{"-package", "-target", "apk", "-arch", "x86"} << "Game.apk"
        << false << "legacy process";
    // The expected head has no -arch: a bundle is built without one.
    QTest::newRow("App Bundle by --package")
        << "51.2"
        << "" << QStringList{"--package", "aab"} << QStringList{"-package", "-target", "aab"} << "Game.aab" << true
        << "App Bundle";
    // No --package is given; the .aab ending alone must choose the bundle.
    QTest::newRow("App Bundle by the output's name")
        << "51.2"
        << "" << QStringList{"--output", "out/game.aab"} << QStringList{"-package", "-target", "aab"} << "out/game.aab"
        << true << "App Bundle";
  }
  void builds() {
    QFETCH(QString, ns);
    QFETCH(QString, android);
    QFETCH(QStringList, options);
    QFETCH(QStringList, head);
    QFETCH(QString, output);
    QFETCH(bool, platformSdk);
    QFETCH(QString, process);
    writeDescriptor(ns, android);
    QVERIFY(QDir().mkpath(root() + "out"));
    // Completes the output path now that init() has made the folder.
    for (QString& o : options)
      if (o.startsWith("out/")) o = root() + o;
    auto runner = std::make_shared<qbtest::RecordingRunner>();
    SetProcessRunner(runner);
    const CommandRun r =
        command(QStringList{"build", root() + "application.xml", "--add", root() + "level1.swf"} + tools() + options);
    // Taken out before the first check below. A failing check returns at once, and the recording
    // runner would otherwise stay in place for the tests after this one. The runs stay readable
    // through `runner`.
    SetProcessRunner(nullptr);
    // The password is in the environment of the tools that need it, never
    // in an argument Quillbox gives.
    for (const ProcessSpec& run : runner->runs)
      QVERIFY2(!(QStringList{run.program} + run.arguments).join('\n').contains(kPassword), qPrintable(run.program));
    // The last process started is the build itself, and it gets the password in this variable. On
    // the way to adt it becomes the -storepass argument and the variable is dropped, which the
    // loop at the end checks.
    QCOMPARE(runner->runs.last().environment.value(kPasswordVariable), kPassword);
    QCOMPARE(runner->runs.last().environment.value("JAVA_HOME"), QFileInfo(jdkBin_ + "..").canonicalFilePath());
    // The chosen JDK's bin must come first, so that a java started by its bare name is this one
    // and not another on the PATH.
    QVERIFY(runner->runs.last().environment.value("PATH").startsWith(QDir::toNativeSeparators(jdkBin_) + ":"));
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QVERIFY(r.prompts.isEmpty());
    QVERIFY2(r.out.join('\n').contains(process), qPrintable(r.all()));
    // Called on a list, contains() compares whole lines, so this line must match exactly. The
    // check before it joins the lines first and accepts the text anywhere.
    QVERIFY2(r.out.contains("stand-in packaged " + root() + output), qPrintable(r.all()));
    QCOMPARE(r.out.last(), "Package: " + root() + output);
    QVERIFY(QFileInfo(root() + output).isFile());
    QStringList expected = head;
    // The order is part of the check: signing options, package, descriptor, then the files. The
    // certificate and package paths are absolute, while the descriptor is named relative to its
    // own folder.
    expected << "-storetype"
             << "pkcs12"
             << "-keystore" << certificate() << "-storepass" << kPassword << root() + output << "application.xml";
    // Belongs between the descriptor and the file list, so it has to be appended before the files.
    if (platformSdk) expected << "-platformsdk" << androidSdk();
    // The main file comes from the descriptor's <content>. level1.swf was added by its absolute
    // path but must arrive relative to the descriptor's folder, as that is its name in the
    // package.
    expected << "game.swf"
             << "level1.swf"
             << "icons/icon36.png";
    QCOMPARE(qbtest::RecordedArgs(record()), expected);
    QVERIFY2(!r.all().contains(kPassword), "the password was printed");
    // adt and the process it starts hold the password in no variable.
    for (const QString& env : {record() + ".env", record() + ".child-env"}) {
      const QByteArray seen = qbtest::ReadAll(env);
      // Finding "PATH=" proves that an environment was recorded; an empty file would pass the two
      // other checks.
      QVERIFY2(seen.contains("PATH=") && !seen.contains(kPasswordVariable) && !seen.contains(kPassword.toUtf8()),
               qPrintable(env + "\n" + seen));
    }
  }

  // After the build, the package's own manifest read with the Android SDK's
  // aapt2: the target level and version code Google Play will see, and
  // Play's warning when the target is below its rule of the day.
  void playTargetFromThePackage_data() {
    QTest::addColumn<QString>("package");  // apk, aab
    QTest::addColumn<int>("target");
    QTest::newRow("APK below the rule") << "apk" << 34;
    QTest::newRow("App Bundle below the rule") << "aab" << 34;
    QTest::newRow("APK meeting the rule") << "apk" << qb::PlayTargetRuleOn(QDate::currentDate()).level;
    QTest::newRow("App Bundle meeting the rule") << "aab" << qb::PlayTargetRuleOn(QDate::currentDate()).level;
  }
  void playTargetFromThePackage() {
    QFETCH(QString, package);
    QFETCH(int, target);
    QB_REQUIRE_TOOL("aapt2");
    const QString framework = qbtest::FrameworkResources();
    QB_REQUIRE(!framework.isEmpty(), "the Android framework resources (android-framework-res)");
    QB_REQUIRE_TOOL("zip");
    const QString work = base() + "made/";
    QVERIFY(QDir().mkpath(work + "bundle/base/manifest"));
    QVERIFY(
        WriteFileAtomic(work + "AndroidManifest.xml",
                        QString("<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" "
                                "package=\"com.example.Game\" android:versionCode=\"7\" android:versionName=\"1.0\">"
                                "<uses-sdk android:minSdkVersion=\"21\" android:targetSdkVersion=\"%1\"/>"
                                "<application android:label=\"Game\"/></manifest>")
                            .arg(target)
                            .toUtf8()));
    const bool bundle = package == "aab";
    QStringList link{"link", "--manifest", work + "AndroidManifest.xml", "-I", framework, "-o", work + "made.apk"};
    // Bundles keep the manifest and resource table in protobuf form. With this option aapt2 writes
    // them that way, though still in an APK's layout, which is rearranged below.
    if (bundle) link << "--proto-format";
    const qbtest::ToolRun linked = qbtest::RunTool("aapt2", link);
    QVERIFY2(linked.exitCode == 0, qPrintable(linked.output));
    QString made = work + "made.apk";
    if (bundle) {
      // The bundle's layout: the base module's manifest and resource table.
      const qbtest::ToolRun unzipped = qbtest::RunTool("unzip", {"-q", made, "-d", work + "proto"});
      QVERIFY2(unzipped.exitCode == 0, qPrintable(unzipped.output));
      // rename() does not create folders, so base/manifest was made at the start of the test.
      QVERIFY(QFile::rename(work + "proto/AndroidManifest.xml", work + "bundle/base/manifest/AndroidManifest.xml"));
      QVERIFY(QFile::rename(work + "proto/resources.pb", work + "bundle/base/resources.pb"));
      made = work + "made.aab";
      // Zipped from inside the bundle folder, so that the entry names begin with "base/", the
      // module's name.
      const qbtest::ToolRun zipped = qbtest::RunTool("zip", {"-qr", made, "base"}, work + "bundle");
      QVERIFY2(zipped.exitCode == 0, qPrintable(zipped.output));
    }
    QVERIFY(QFile::link(QStandardPaths::findExecutable("aapt2"), androidSdk() + "/build-tools/35.0.0/aapt2"));
    qputenv("QB_ADT_PACKAGE", made.toUtf8());
    const CommandRun r = command(QStringList{"build", root() + "application.xml", "--package", package} + tools());
    qunsetenv("QB_ADT_PACKAGE");
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QVERIFY2(r.out.contains(QString("Google Play will see: package com.example.Game, target level android-%1, "
                                    "version code 7.")
                                .arg(target)),
             qPrintable(r.all()));
    // Worked out from the same rule the command uses. The comparison below goes both ways: the
    // warning must appear for a low target and must be absent for a sufficient one.
    const bool below = target < qb::PlayTargetRuleOn(QDate::currentDate()).level;
    QCOMPARE(r.err.join('\n').contains(
                 QString("Warning: the target android-%1 is below what Google Play takes").arg(target)),
             below);
    QCOMPARE(r.out.last(), "Package: " + root() + "Game." + package);
  }

  // Without an aapt2 the check is said to be skipped; the build stands.
  void playTargetCheckSkipped() {
    // init() has just made the Android SDK anew, so the aapt2 linked by the test above is gone.
    const CommandRun r = command(QStringList{"build", root() + "application.xml"} + tools());
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QVERIFY2(r.out.contains("The target level Google Play will see was not checked: the Android SDK " + androidSdk() +
                            " has no build-tools/<version>/aapt2."),
             qPrintable(r.all()));
  }

  // Without QUILLBOX_STOREPASS the password is asked on the terminal.
  void asksForThePassword() {
    const CommandRun r = command(QStringList{"build", root() + "application.xml"} + tools(), std::nullopt, kPassword);
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QCOMPARE(r.prompts, QStringList{"Certificate password for my cert.p12: "});
    // Index 10 follows from the default APK build: -package -target apk are 0 to 2, -arch armv8 3
    // and 4, -storetype pkcs12 5 and 6, -keystore and its file 7 and 8, -storepass 9, the password
    // 10. Another argument before it would shift the number.
    QCOMPARE(qbtest::RecordedArgs(record()).value(10), kPassword);
  }

  // What stops a build, with its exit code; adt runs only where it fails
  // itself.
  void refusals_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("password");  // "-": none, and no terminal
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::addColumn<bool>("adtRan");
    QTest::newRow("refused password") << QStringList{} << "wrong one" << 2 << "does not open with this password"
                                      << false;
    QTest::newRow("no password") << QStringList{} << "-" << 2 << "No certificate password: set QUILLBOX_STOREPASS"
                                 << false;
    QTest::newRow("missing adt") << QStringList{"--air-sdk", "nowhere"} << kPassword << 3
                                 << "ADT was not found! Check AIR SDK path" << false;
    QTest::newRow("missing java") << QStringList{"--java", "nowhere"} << kPassword << 3 << "Java was not found!"
                                  << false;
    // "." is the test folder: it exists, but has no platforms in it.
    QTest::newRow("Gradle without platforms")
        << QStringList{"--android-sdk", "."} << kPassword << 3 << "has no platform" << false;
    QTest::newRow("unknown package") << QStringList{"--package", "ipa"} << kPassword << 2
                                     << "--package takes apk or aab" << false;
    QTest::newRow("unknown arch") << QStringList{"--arch", "mips"} << kPassword << 2 << "Unknown architecture \"mips\""
                                  << false;
    QTest::newRow("output of the other kind")
        << QStringList{"--package", "aab", "--output", "g.apk"} << kPassword << 2 << "must end in .aab" << false;
    // /proc exists but takes no new files, not even from root, so the row also holds when the
    // tests run as root.
    QTest::newRow("output folder not writable") << QStringList{"--output", "/proc/g.apk"} << kPassword << 2
                                                << "The output's folder /proc cannot be written" << false;
    QTest::newRow("a file outside") << QStringList{"--add", "keys"} << kPassword << 2
                                    << "is not inside the descriptor's folder" << false;
    QTest::newRow("the main file added") << QStringList{"--add", "my game $x/game.swf"} << kPassword << 2
                                         << "main Flash" << false;
    QTest::newRow("unknown option") << QStringList{"--storepass", "x"} << kPassword << 2 << "Unknown option --storepass"
                                    << false;
    QTest::newRow("missing certificate") << QStringList{"--certificate", "none.p12"} << kPassword << 2
                                         << "none.p12 was not found" << false;
    QTest::newRow("adt fails") << QStringList{"--add", "my game $x/icons"} << kPassword << 1 << "adt did not build"
                               << true;
    // Refused before adt: what adt would refuse, or read as an option.
    QTest::newRow("--arch with AIR 4.0") << QStringList{"--arch", "armv7"} << kPassword << 2
                                         << "--arch needs AIR SDK 33 or newer (adt -arch); this one is 4.0." << false;
    QTest::newRow("a namespace newer than the SDK")
        << QStringList{} << kPassword << 2 << "The descriptor's namespace 52.0 needs AIR SDK 52.0 or newer;" << false;
    QTest::newRow("namespace 51.2 with AIR 4.0 (no airsdk.xml)")
        << QStringList{} << kPassword << 2
        << "the AIR SDK given (--air-sdk, else Quillbox's settings) is one without airsdk.xml (before 33) and knows "
           "namespaces up to 4.0."
        << false;
    QTest::newRow("an icon outside the folder")
        << QStringList{} << kPassword << 2
        << "The icon \"../outside.png\" of the descriptor's <icon> block is not "
           "inside the descriptor's folder"
        << false;
    QTest::newRow("an icon named as an option")
        << QStringList{} << kPassword << 2 << "The icon \"-icon.png\" of the descriptor's <icon> block begins with"
        << false;
    QTest::newRow("an absolute icon") << QStringList{} << kPassword << 2 << "Move the picture into " << false;
    QTest::newRow("--add -dash.png") << QStringList{"--add", "my game $x/-dash.png"} << kPassword << 2
                                     << "\"-dash.png\" begins with \"-\": adt would read it as an option." << false;
    // The message names the file without "./": the path is reduced to what adt would be given
    // before its first character is looked at.
    QTest::newRow("--add ./-dash.png") << QStringList{"--add", "my game $x/./-dash.png"} << kPassword << 2
                                       << "\"-dash.png\" begins with \"-\"" << false;
  }
  // Besides its columns, a row's name decides part of its setup: words such as "AIR 4.0", "newer",
  // "outside", "option" and "absolute" are searched for below. Renaming a row, or using such a
  // word in a new one, changes what is tested.
  void refusals() {
    QFETCH(QStringList, options);
    QFETCH(QString, password);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(bool, adtRan);
    // Relative paths are the test folder's.
    const QString here = QDir::currentPath();
    QDir::setCurrent(base());
    const QString row = QTest::currentDataTag();
    // adt cannot write the package it was given to copy.
    if (adtRan) qputenv("QB_ADT_PACKAGE", (base() + "no such package").toUtf8());
    if (row.contains("AIR 4.0")) {
      QVERIFY(qbtest::MakeAirSdk(base() + "old", qbtest::AirSdkAge::Old));
      // Added to `options` before tools(options) is called, so the usual --air-sdk is left out and
      // the old one takes its place.
      options << "--air-sdk" << base() + "old";
    }
    if (row.contains("newer")) writeDescriptor("52.0");
    if (row.contains("no airsdk.xml")) QVERIFY(QFile::remove(base() + "old/airsdk.xml"));
    // Brings the namespace down to what the old SDK knows; otherwise the build would be refused
    // for its namespace, and the message about --arch would not be reached.
    if (row.contains("--arch with")) writeDescriptor("4.0");
    const QString icon = row.contains("outside")    ? "../outside.png"
                         : row.contains("option")   ? "./-icon.png"
                         : row.contains("absolute") ? root() + "icons/icon36.png"
                                                    : QString();
    if (!icon.isEmpty()) {
      QByteArray text;
      QVERIFY(ReadFile(root() + "application.xml", &text));
      // Edits the descriptor on disk, so it has to come after the writeDescriptor() calls above,
      // which would overwrite it.
      QVERIFY(WriteFileAtomic(root() + "application.xml", text.replace("icons/icon36.png", icon.toUtf8())));
    }
    QVERIFY(WriteFileAtomic(root() + "-dash.png", "png"));
    const CommandRun r = command(QStringList{"build", root() + "application.xml"} + tools(options),
                                 password == "-" ? std::nullopt : std::optional<QString>(password));
    qunsetenv("QB_ADT_PACKAGE");
    // Restored before the checks, which may return early, because the test folder is deleted in
    // cleanup() and the process should not be left inside it.
    QDir::setCurrent(here);
    QVERIFY2(r.code == code, qPrintable(QString("exit %1\n").arg(r.code) + r.all()));
    QVERIFY2(r.err.join('\n').contains(said), qPrintable(r.all()));
    QCOMPARE(qbtest::Ran(record()), adtRan);
    // Holds for the row in which adt ran and failed as well: no package may be left behind.
    QVERIFY(!QFileInfo::exists(root() + "Game.apk"));
  }

  // An old SDK builds APKs only: an App Bundle asked of it is a tool missing.
  void oldSdk() {
    // Built in the same place as the current one from init(), so tools() and record() apply to it
    // unchanged.
    QVERIFY(qbtest::MakeAirSdk(airSdk(), qbtest::AirSdkAge::Old));
    writeDescriptor("4.0");
    CommandRun r = command(QStringList{"build", root() + "application.xml", "--package", "aab"} + tools());
    QCOMPARE(r.code, 3);
    QVERIFY2(r.err.join('\n').contains("App Bundles need AIR SDK 33 or newer; this one is 4.0."), qPrintable(r.all()));
    r = command(QStringList{"build", root() + "application.xml"} + tools());
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    // No --arch given: nothing is said of one.
    QVERIFY2(!r.all().contains("Architecture needs AIR SDK 33"), qPrintable(r.all()));
    // "-storetype" directly after "apk" shows that no default architecture was passed; with one,
    // the fourth argument would be "-arch".
    QCOMPARE(qbtest::RecordedArgs(record()).mid(0, 4), (QStringList{"-package", "-target", "apk", "-storetype"}));
  }

  // The tools come from the window's settings when no option names them.
  void toolsFromTheSettings() {
    // The Android SDK is stored as the path of its adb, while the build needs the SDK's folder.
    // The -platformsdk check below shows that "/platform-tools/adb" is cut off again.
    const QString text = QStringLiteral(
                             "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
                             "    <AIRPath>%1</AIRPath>\r\n    <AndroidSDK>%2/platform-tools/adb</AndroidSDK>\r\n"
                             "    <Java>%3</Java>\r\n    <apkarch>x64</apkarch>\r\n  </setup>\r\n</quillbox>\r\n")
                             .arg(airSdk(), androidSdk(), jdkBin_);
    QVERIFY(WriteFileAtomic(ConfigWritePath(), text.toUtf8()));
    // Makes sure that the file just written is also the one that will be read, and not settings
    // from another place.
    QCOMPARE(ConfigReadPath(), ConfigWritePath());
    const CommandRun r = command({"build", root() + "application.xml", "--certificate", certificate()});
    // Removed before the results are checked, here and after the two runs below, so that a failed
    // check leaves no settings for later tests.
    QVERIFY(QFile::remove(ConfigWritePath()));
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    const QStringList args = qbtest::RecordedArgs(record());
    QCOMPARE(args.mid(3, 2), (QStringList{"-arch", "x64"}));
    QVERIFY2(args.join(' ').contains("-platformsdk " + androidSdk()), qPrintable(args.join(' ')));
    // The package kind kept in the settings, for an output that names none.
    QVERIFY(WriteFileAtomic(ConfigWritePath(),
                            QString(text).replace("</setup>", "  <apktarget>aab</apktarget>\r\n  </setup>").toUtf8()));
    // "out/game" has no ending that would tell the kind, so "aab" from the settings applies, and
    // the name is then refused because it lacks .aab.
    const CommandRun bundle =
        command({"build", root() + "application.xml", "--certificate", certificate(), "--output", base() + "out/game"});
    QVERIFY(QFile::remove(ConfigWritePath()));
    QCOMPARE(bundle.code, 2);
    QVERIFY2(bundle.err.join('\n').contains("must end in .aab for an App Bundle."), qPrintable(bundle.all()));
    // A missing tool names the setting it came from.
    QVERIFY(WriteFileAtomic(ConfigWritePath(), QString(text).replace(airSdk(), base() + "gone").toUtf8()));
    const CommandRun missing = command({"build", root() + "application.xml", "--certificate", certificate()});
    QVERIFY(QFile::remove(ConfigWritePath()));
    QCOMPARE(missing.code, 3);
    QVERIFY2(missing.err.join('\n').contains("comes from Quillbox's settings; give --air-sdk"),
             qPrintable(missing.all()));
  }

  // The program itself: SIGINT or SIGTERM while adt runs ends adt and the
  // process it started, and the program with 128 + the signal. The Java
  // asked for its version does not inherit the password.
  void signalEndsAdt_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGTERM") << int(SIGTERM);
  }
  // Needs the built program, as signals sent to this process would hit the test itself.
  void signalEndsAdt() {
    QFETCH(int, signal);
    const QString program = QStringLiteral(QB_PROGRAM_DIR "/Quillbox");
    QVERIFY(QFileInfo(program).isExecutable());
    // A JDK whose java records its environment before the real one runs.
    const QString jdk = base() + "jdk/bin/";
    QVERIFY(QDir().mkpath(jdk));
    // Links every file of the real JDK except java, whose name must stay free for the recording
    // script written next.
    for (const QString& file : QDir(jdkBin_).entryList(QDir::Files))
      if (file != "java") QVERIFY(QFile::link(jdkBin_ + file, jdk + file));
    const QString javaEnv = base() + "java-env";
    // The script writes its environment to the file, then exec replaces it with the real java, so
    // arguments, output and exit code pass through unchanged. Each start overwrites the file.
    qbtest::MakeExecutable(jdk + "java", "#!/bin/sh\nenv > " + qbtest::ShWord(javaEnv) + "\nexec " +
                                             qbtest::ShWord(jdkBin_ + "java") + " \"$@\"\n");
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Keeps the user's own settings out of the run. The name also serves at the end as the sign
    // that java's environment was recorded.
    env.insert("XDG_CONFIG_HOME", base() + "config");
    env.insert(kPasswordVariable, kPassword);
    env.insert("QB_ADT_HOLD", "120");
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, QStringList{"build", root() + "application.xml"} + tools({"--java", jdk}));
    const QString pids = record() + ".pids";
    // Two process ids are expected, adt's and that of the process it started. Stopping the wait
    // when the program has ended makes an early failure show at once rather than after the full
    // minute.
    QTRY_VERIFY_WITH_TIMEOUT(qbtest::RecordedPids(pids).size() == 2 || p.state() == QProcess::NotRunning, 60000);
    const QList<qint64> tools = qbtest::RecordedPids(pids);
    QVERIFY2(tools.size() == 2, p.readAll());
    // Sent to the program alone, not to its process group, so adt and its child end only if the
    // program ends them.
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(20000));
    const QByteArray err = p.readAllStandardError();
    // A process killed by a signal would be reported as CrashExit. NormalExit shows that the
    // program handled the signal and chose its own code: 130 for SIGINT (128 + 2), 143 for SIGTERM
    // (128 + 15).
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 128 + signal, qPrintable(QString("exit %1\n").arg(p.exitCode()) + err));
    QVERIFY2(err.contains("The build was stopped: adt was ended."), err);
    for (const qint64 pid : tools) QVERIFY2(qbtest::ProcessGone(pid), qPrintable(QString::number(pid)));
    QVERIFY(!QFileInfo::exists(root() + "Game.apk"));
    const QByteArray seen = qbtest::ReadAll(javaEnv);
    QVERIFY2(seen.contains("XDG_CONFIG_HOME=") && !seen.contains(kPasswordVariable), seen);
  }

  // --java takes a JDK's own folder too, and says which java it took.
  void javaOfAJdkFolder_data() {
    QTest::addColumn<QString>("given");  // below the JDK's folder
    QTest::newRow("the JDK's folder") << "";
    QTest::newRow("its bin folder, no separator") << "bin";
    QTest::newRow("its bin folder") << "bin/";
    QTest::newRow("java itself") << "bin/java";
  }
  // All four spellings must lead to the same java and the same JAVA_HOME.
  void javaOfAJdkFolder() {
    QFETCH(QString, given);
    // For a bin folder /opt/jdk/bin/ this gives /opt/jdk/, to which the row's text is appended.
    // The slash is added by hand because canonicalFilePath() returns none.
    const QString jdk = QFileInfo(jdkBin_ + "..").canonicalFilePath() + "/";
    const CommandRun r = command(QStringList{"build", root() + "application.xml"} + tools({"--java", jdk + given}));
    QVERIFY2(r.code == 0, qPrintable(r.all()));
    QVERIFY2(r.out.contains("Java: " + jdk + "bin/java"), qPrintable(r.all()));
    QCOMPARE(qbtest::RecordedJava(record()).value("JAVA_HOME"), QFileInfo(jdk).canonicalFilePath());
  }

  // Settings that cannot be read stop no build whose tools are all given,
  // and are named with a tool that is missing.
  void unreadableSettings_data() {
    QTest::addColumn<bool>("folder");  // config.xml is a folder, else garbage
    QTest::newRow("garbage") << false;
    QTest::newRow("a folder") << true;
  }
  void unreadableSettings() {
    QFETCH(bool, folder);
    const QString path = ConfigWritePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    if (folder)
      QVERIFY(QDir().mkpath(path));
    else
      QVERIFY(WriteFileAtomic(path, "<quillbox><setup><AIRPath>"));
    QCOMPARE(ConfigReadPath(), path);
    // The second message stops after the colon, as the parser's own wording follows and is not
    // checked.
    const QString said = folder ? "The settings file " + path + " is a folder, not a file."
                                : "The settings file can't be read: \"" + path + "\": ";
    const CommandRun built = command(QStringList{"build", root() + "application.xml"} + tools());
    const CommandRun missing =
        command(QStringList{"build", root() + "application.xml", "--certificate", certificate()});
    // Both runs need the unreadable settings, so they are removed only now, yet before the checks
    // that may return early.
    QVERIFY(folder ? QDir(path).removeRecursively() : QFile::remove(path));
    QVERIFY2(built.code == 0, qPrintable(built.all()));
    QVERIFY2(built.err.value(0).startsWith("Warning: " + said), qPrintable(built.all()));
    QVERIFY2(missing.code == 3, qPrintable(missing.all()));
    const qsizetype at = missing.err.indexOf("No AIR SDK is set: give --air-sdk, or set it on the Configuration page.");
    // A position above 0 means that something was reported before this line. The reason must be
    // found from this line onwards, so the warning at the top does not count for it.
    QVERIFY2(at > 0 && missing.err.mid(at).join('\n').contains(said), qPrintable(missing.all()));
  }

  // The program itself: without a command it would open the window, so a
  // mistyped one must end at once, with the hint and exit 2.
  void unknownCommandOpensNoWindow_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("said");
    QTest::newRow("--bogus") << QStringList{"--bogus"} << "Unknown command \"--bogus\".";
    QTest::newRow("biuld") << QStringList{"biuld", "game/application.xml"} << "Unknown command \"biuld\".";
    // Qt would take this option for itself and go on to open the window, so it has to be refused
    // before that.
    QTest::newRow("a Qt option") << QStringList{"-style", "fusion"} << "Unknown command \"-style\".";
  }
  void unknownCommandOpensNoWindow() {
    QFETCH(QStringList, args);
    QFETCH(QString, said);
    // No arguments at all is the one case here that is left to the window; every row's arguments
    // must be claimed by the command line.
    QVERIFY(!qb::quillbox::cli::IsCommandLine({}));
    QVERIFY(qb::quillbox::cli::IsCommandLine(args));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", base() + "config");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QB_PROGRAM_DIR "/Quillbox"), args);
    // An open window would not end by itself, so the time limit is what detects it. The program is
    // then killed before the check reports it, and the exit code is read only once it has ended.
    const bool ended = p.waitForFinished(20000);
    if (!ended) p.kill();
    QVERIFY2(ended, "the window opened");
    QCOMPARE(p.exitCode(), 2);
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // Compared from the very start, so nothing may be printed before the message.
    QVERIFY2(err.startsWith(said + "\nRun \"Quillbox --help\""), qPrintable(err));
  }

  // --help lists the command, its options and the exit codes.
  void help() {
    const CommandRun r = command({"build", "--help"});
    QCOMPARE(r.code, 0);
    const QString text = r.out.join('\n');
    // Pieces of the text rather than the whole of it, so the wording around them can change. A
    // missing piece is printed as the failure message.
    for (const char* part :
         {"Quillbox build <descriptor> [options]", "--output <file>", "--package apk|aab", "--arch <name>",
          "--add <file or folder>", "--air-sdk <folder>", "--java <folder>", "--android-sdk <folder>",
          "--certificate <file>", "QUILLBOX_STOREPASS", "BuildLegacyAPK", "3  a tool is missing",
          "only as its -storepass", "command line", "(ps); it is in no file"})
      QVERIFY2(text.contains(part), part);
    // The same exit code as the program gives in the test above, here from a run in this process.
    QCOMPARE(command({"frobnicate"}).code, 2);
  }
};

// Uses a QCoreApplication, so the tests run without a display. The .moc file included after it is
// needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestQuillboxCliBuildCommand)
#include "test_quillbox_cli_build_command.moc"
