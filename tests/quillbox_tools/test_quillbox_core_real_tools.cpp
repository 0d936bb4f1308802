// Quillbox against real tools: the Linux build script run by /bin/sh with a
// stand-in packager, the certificate made and opened by the JDK's keytool,
// the shell menu entries as xdg-mime sees them, and the icon pictures.
#include <QtTest>
#include <sys/stat.h>

#include "build_script.h"
#include "certificate.h"
#include "certificate_flow.h"
#include "icon_maker.h"
#include "image_resample.h"
#include "process.h"
#include "recording_runner.h"
#include "stand_ins.h"
#include "require_tool.h"
#include "shell_menu.h"
#include "text_file.h"
#include "tool_paths.h"

using namespace qb;
using namespace qb::quillbox;

namespace {

// Returns what the program printed. When it did not start, the exit code comes back as -1, so a
// caller that compares with 0 fails instead of reading a stale value.
QString runText(const ProcessSpec& spec, int* exitCode = nullptr) {
  const ProcessOutcome outcome = Processes().run(spec);
  if (exitCode) *exitCode = outcome.started ? outcome.exitCode : -1;
  return QString::fromUtf8(outcome.output);
}

// Searched for afresh on each call. The result is empty when the PATH has no keytool, so callers
// test for that before they take its folder.
QString keytool() { return FindOnPath({QStringLiteral("keytool")}); }

// Runs everything as the real runner does and keeps what it was asked;
// programs left alone are started for real too.
class StartRecorder : public qbtest::RecordingRunner {
 public:
  // Both bases are called by qualified name: the first records the request, the second really
  // starts the program, and its result is the one returned. Without the real start,
  // shellMenuFreedesktop would wait in vain for the mime.cache that the started tools write.
  bool startDetached(const ProcessSpec& spec, QString* error) override {
    qbtest::RecordingRunner::startDetached(spec, error);
    return ProcessRunner::startDetached(spec, error);
  }
};

}  // namespace

// QtTest runs the private slots in turn and feeds a slot from its _data twin, one run per row. The
// slots share one process, so those that change the process runner, the umask or the XDG variables
// put them back through scope guards, which also act when a failed check returns early.
class TestQuillboxCoreRealTools : public QObject {
  Q_OBJECT
 private slots:
  void linuxScriptRunsPackagerWithExactArguments();
  void certificateOpensWithItsPassword();
  void certificateFlow_data();
  void certificateFlow();
  void shellMenuFreedesktop();
  void iconSources();
  void roundAndPad();
};

void TestQuillboxCoreRealTools::linuxScriptRunsPackagerWithExactArguments() {
  QTemporaryDir tmp;
  const QString base = tmp.path() + "/";
  // If the shell ever expanded this name, touch would leave a file called CANARY, which the end of
  // the test looks for. The trailing slash matters because the script's name is appended directly.
  const QString root = base + "game $(touch CANARY) `x`/";
  const QString sdk = base + "air sdk 'q' & $HOME";
  QDir().mkpath(root);
  const QString record = base + "args.txt";
  // The stand-in packager writes each argument between brackets.
  qbtest::MakeExecutable(AdtPath(Flavour::Linux, sdk),
                         "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$ADT_RECORD\"\n"
                         "printf 'PATH=%s\\n' \"$PATH\" >> \"$ADT_RECORD\"\n");

  BuildScriptInput in;
  in.airSdk = sdk;
  // The quote inside the value would close a single-quoted string in the script and make the
  // middle part a command of its own, unless it is escaped. The folder need not exist, as it just
  // goes onto PATH.
  in.java = base + "java';touch CANARY;'/bin/";
  in.certificate = base + "cert \"%x%\".p12";
  in.withPassword = true;
  in.apkFile = base + "out dir/$(touch CANARY)|a&b;c.apk";
  in.descriptorName = "application.xml";
  in.mainFile = "g`touch CANARY`.swf";
  // The list is sorted and freed of duplicates here, and the expected arguments are later taken
  // from this same field, so the order agrees. One name holds a line break, which is allowed for
  // the Linux script.
  in.packageEntries = SortPackageList({"icons", "$(touch CANARY)", ";touch CANARY;", "a&touch CANARY", "b|touch CANARY",
                                       "c'touch CANARY'", "d\"e\"", "f\ntouch CANARY", "(g)!^%PATH%\\"});
  const QStringList lines = BuildScriptLines(Flavour::Linux, in);
  const QString script = root + BuildScriptName(Flavour::Linux);
  QVERIFY(WriteFileAtomic(script, BuildScriptBytes(Flavour::Linux, lines)));

  const QString password = "pa$$ 'w\"o`rd;$(touch CANARY)&|";
  QByteArray bytes;
  QVERIFY(ReadFile(script, &bytes));
  // This is the start of the password: the saved script may name the variable but not hold its
  // value.
  QVERIFY(!bytes.contains("pa$$"));
  // A shell would take a carriage return as part of the last word on its line.
  QVERIFY(!bytes.contains('\r'));

  ProcessSpec run{"/bin/sh", {script}, root, {{kPasswordVariable, password}, {"ADT_RECORD", record}}};
  int code = -1;
  const QString output = runText(run, &code);
  QCOMPARE(code, 0);
  QVERIFY2(output.contains(" Batch script to generate signed APK, ready to publish."), qPrintable(output));
  QVERIFY(output.contains("Press Enter to continue"));

  QByteArray recorded;
  QVERIFY(ReadFile(record, &recorded));
  QStringList expected = {"-package",     "-target",    "apk",    "-storetype", "pkcs12",          "-keystore",
                          in.certificate, "-storepass", password, in.apkFile,   in.descriptorName, in.mainFile};
  expected += in.packageEntries;
  QString want;
  // Brackets show where an argument begins and ends. The name with a line break becomes "[f", then
  // "touch CANARY]", and still matches because the expected text is built in the same way.
  for (const QString& a : expected) want += "[" + a + "]\n";
  const QString got = QString::fromUtf8(recorded);
  QVERIFY2(got.startsWith(want), qPrintable(got));
  QVERIFY2(got.contains("PATH=" + in.java + ":"), qPrintable(got));  // Java folder first on PATH

  // The saved script run again by hand, without the console's variable: no
  // -storepass, so the packager asks for the password itself.
  QVERIFY(QFile::remove(record));
  ProcessSpec byHand{"/bin/sh", {script}, root, {{"ADT_RECORD", record}}};
  QCOMPARE(runText(byHand, &code).isEmpty(), false);
  QCOMPARE(code, 0);
  // The value goes first, while the option can still be found: "-storepass" is at index 7, so
  // index 8, the password, is removed, and the next line removes the option itself.
  expected.removeAt(expected.indexOf("-storepass") + 1);
  expected.removeOne("-storepass");
  want.clear();
  for (const QString& a : expected) want += "[" + a + "]\n";
  QVERIFY(ReadFile(record, &recorded));
  QVERIFY2(QString::fromUtf8(recorded).startsWith(want), recorded.constData());

  // Nothing ran a command of its own anywhere below the temporary folder.
  QDirIterator it(base, {"CANARY"}, QDir::Files, QDirIterator::Subdirectories);
  QVERIFY2(!it.hasNext(), qPrintable(it.next()));
  // Covers a command that ran in the test's own working folder, which the search below the
  // temporary folder would miss.
  QVERIFY(!QFileInfo::exists(QDir::currentPath() + "/CANARY"));
}

void TestQuillboxCoreRealTools::certificateOpensWithItsPassword() {
  QB_REQUIRE(!keytool().isEmpty(), "keytool");
  // The trailing slash is part of a Java folder's form here, since program names are appended to
  // it directly.
  const QString javaFolder = QFileInfo(keytool()).absolutePath() + "/";
  QTemporaryDir tmp;
  const QString cert = tmp.path() + "/Certificate/certificate.p12";
  // The bare command is run in this test, so the folder has to be there first. In
  // certificateFlow's "made" row CreateCertificate starts without it.
  QDir().mkpath(tmp.path() + "/Certificate");
  // Comma, plus and double quote have a meaning in a distinguished name. Left unescaped, the comma
  // would end the common name after "Doe".
  const QString name = "Doe, John \"JD\" + Co";
  const QString password = "s3cret pass;$(x)";
  QVERIFY(CheckCertificateInput(name, password, nullptr));
  QString refusal;
  QVERIFY(!CheckCertificateInput(" ", password, &refusal));
  QVERIFY(!refusal.isEmpty());
  refusal.clear();
  // Five characters, one below the minimum of six.
  QVERIFY(!CheckCertificateInput(name, "12345", &refusal));
  QVERIFY(!refusal.isEmpty());

  const ProcessSpec create = CreateCertificateCommand(Flavour::Linux, javaFolder, cert, name, password);
  // This compares whole arguments; certificateFlow also looks for the password inside longer ones.
  QVERIFY(!create.arguments.contains(password));
  int code = -1;
  const QString out = runText(create, &code);
  // The file decides whether the command worked, and keytool's output is shown if it is missing.
  QVERIFY2(QFileInfo::exists(cert), qPrintable(out));

  // With "-storepass:env", keytool reads the password from the environment variable named next,
  // here PW, so this listing keeps it off the command line too.
  ProcessSpec list{keytool(),
                   {"-list", "-v", "-storetype", "pkcs12", "-keystore", cert, "-storepass:env", "PW"},
                   {},
                   {{"PW", password}}};
  const QString listed = runText(list, &code);
  QCOMPARE(code, 0);
  QVERIFY2(listed.contains("Alias name: quillbox"), qPrintable(listed));
  // Two spellings of the same name are accepted: the whole value in quotes with its inner quotes
  // escaped, or the comma escaped by a backslash.
  QVERIFY2(listed.contains("CN=\"Doe, John \\\"JD\\\" + Co\"") || listed.contains("CN=Doe\\, John"),
           qPrintable(listed));
  // The same listing with another password has to fail. Otherwise the success above would not show
  // that the password protects the file.
  list.environment["PW"] = "wrong-password";
  runText(list, &code);
  QVERIFY(code != 0);
}

// The Configuration page's "Create certificate" from start to end: never
// over an existing file, only with the Java folder's keytool, the two
// passwords equal and usable, and judged by the file keytool leaves.
void TestQuillboxCoreRealTools::certificateFlow_data() {
  QTest::addColumn<QString>(
      "java");  // "jdk": the real keytool; "none"; "silent": exits 0, no file; "broken": cannot start
  QTest::addColumn<bool>("existing");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("again");
  QTest::addColumn<bool>("created");
  QTest::addColumn<QStringList>("log");  // "@": the certificate's path, "~": the Java folder
  // Compared as a prefix, because the system's own reason may follow it. An empty cell means that
  // no error may be reported.
  QTest::addColumn<QString>("error");
  const QString pw = "correct horse";
  QTest::newRow("made") << "jdk" << false << "Jane Doe" << pw << pw << true
                        << QStringList{"The certificate can be read and written by you alone (mode 600).",
                                       "=====[ Certificate created: @ ]======="}
                        << "";
  QTest::newRow("one exists") << "jdk" << true << "Jane Doe" << pw << pw << false
                              << QStringList{"Certificate not created: one already exists at @. Move it away first to "
                                             "make a new one."}
                              << "";
  QTest::newRow("no keytool") << "none" << false << "Jane Doe" << pw << pw << false
                              << QStringList{"Certificate not created: keytool was not found in the Java runtime path "
                                             "(~)."}
                              << "";
  // The second password is the first without its last letter, so a comparison that stopped at the
  // shorter length would miss the difference.
  QTest::newRow("passwords differ") << "jdk" << false << "Jane Doe" << pw << "correct hors" << false
                                    << QStringList{"Certificate not created: the two passwords differ."} << "";
  QTest::newRow("passwords differ in case") << "jdk" << false << "Jane Doe" << pw << "Correct horse" << false
                                            << QStringList{"Certificate not created: the two passwords differ."} << "";
  // Both entries agree, which leaves the length as the sole reason for the refusal.
  QTest::newRow("password too short") << "jdk" << false << "Jane Doe" << "12345" << "12345" << false
                                      << QStringList{"Certificate not created: the password must have at least 6 "
                                                     "characters."}
                                      << "";
  QTest::newRow("blank name") << "jdk" << false << " " << pw << pw << false
                              << QStringList{"Certificate not created: a name is required."} << "";
  QTest::newRow("keytool leaves no file")
      << "silent" << false << "Jane Doe" << pw << pw << false
      << QStringList{"Certificate not created. keytool said:", "keytool error: no room", "bye"} << "";
  // A failed start is reported through the error and leaves the log empty, unlike the refusals
  // above.
  QTest::newRow("keytool cannot start") << "broken" << false << "Jane Doe" << pw << pw << false << QStringList{}
                                        << "Cannot start \"~keytool\": ";
}

void TestQuillboxCoreRealTools::certificateFlow() {
  QFETCH(QString, java);
  QFETCH(bool, existing);
  QFETCH(QString, name);
  QFETCH(QString, password);
  QFETCH(QString, again);
  QFETCH(bool, created);
  QFETCH(QStringList, log);
  QFETCH(QString, error);
  QTemporaryDir tmp;
  // For "none" this folder exists but stays empty, so the missing keytool is the cause of the
  // refusal and not a missing folder.
  QString javaFolder = tmp.path() + "/java/";
  QVERIFY(QDir().mkpath(javaFolder));
  if (java == "jdk") {
    QB_REQUIRE(!keytool().isEmpty(), "keytool");
    javaFolder = QFileInfo(keytool()).absolutePath() + "/";
  } else if (java == "silent" || java == "broken") {
    QVERIFY(
        WriteFileAtomic(javaFolder + "keytool", "#!/bin/sh\necho 'keytool error: no room '\necho\necho bye\nexit 0\n"));
    if (java == "silent")
      QVERIFY(QFile::setPermissions(javaFolder + "keytool", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const QString cert = tmp.path() + "/Certificate/certificate.p12";
  if (existing) {
    QVERIFY(QDir().mkpath(tmp.path() + "/Certificate"));
    QVERIFY(WriteFileAtomic(cert, "the user's own key"));
  }
  auto runner = std::make_shared<qbtest::RecordingRunner>();
  SetProcessRunner(runner);
  // QVERIFY and QCOMPARE return from the function when they fail, so the runner is reset by a
  // guard and not by a last line that might be skipped.
  const auto restore = qScopeGuard([] { SetProcessRunner(nullptr); });

  // keytool follows the umask: the usual one leaves a file others can read.
  const mode_t mask = ::umask(022);
  const auto restoreMask = qScopeGuard([mask] { ::umask(mask); });
  QString refusal;
  // Asked before the certificate is made: afterwards the new file would count as an existing one,
  // and the "made" row would be refused.
  const bool canBeMade = CheckCertificateCanBeMade(Flavour::Linux, cert, javaFolder, &refusal);
  const CertificateOutcome outcome = CreateCertificate(Flavour::Linux, javaFolder, cert, {name, password, again});
  // Fills in this run's paths, which the rows could not know because the temporary folder is
  // created here.
  for (QString& line : log) line.replace("@", cert).replace("~", javaFolder);
  error.replace("~", javaFolder);
  QCOMPARE(outcome.log, log);
  QVERIFY2(error.isEmpty() ? outcome.error.isEmpty() : outcome.error.startsWith(error), qPrintable(outcome.error));
  QCOMPARE(outcome.created, created);
  QCOMPARE(QFileInfo::exists(cert), created || existing);
  // The signing key is closed to other users, whatever the umask.
  if (created)
    QCOMPARE(QFileInfo(cert).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
  // Being there is not enough: the earlier file must keep its content byte for byte.
  if (existing) QCOMPARE(qbtest::ReadAll(cert), QByteArray("the user's own key"));
  // keytool runs only when everything holds, with the password in its
  // environment only.
  const bool ran = java == "silent" || java == "broken" || created;
  // An attempted start counts as a run, so "broken" expects 1 as well. The refused rows expect 0,
  // which shows that the checks come before keytool.
  QCOMPARE(runner->runs.size(), ran ? 1 : 0);
  if (ran) {
    // The arguments are joined so that a password hidden within a longer argument is found too.
    QVERIFY(!runner->runs[0].arguments.join(' ').contains(password));
    QVERIFY(runner->runs[0].environment.values().contains(password));
  }
  // The advance check looks at the existing file and at keytool, not at the typed values: for
  // "password too short" it still says yes, and the refusal comes from CreateCertificate.
  QCOMPARE(canBeMade, !existing && java != "none");
  QCOMPARE(canBeMade, refusal.isEmpty());
  // When the advance check refuses, its message is the very line that CreateCertificate logs.
  if (!canBeMade) QCOMPARE(QStringList{refusal}, log);
}

void TestQuillboxCoreRealTools::shellMenuFreedesktop() {
  // Its own XDG folders, whatever the environment it runs in.
  QTemporaryDir home;
  QVERIFY(home.isValid());
  const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + "/data"));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + "/config"));
  // Set up before the first check that could fail after the variables change, so later tests do
  // not inherit folders that vanish with this one.
  const auto restore = qScopeGuard([&] {
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    SetProcessRunner(nullptr);
  });
  // Asked for after the variables are set, since the two folders are derived from them.
  const QString data = UserDataFolder();
  const QString config = UserConfigFolder();
  QCOMPARE(data, home.path() + "/data");
  QCOMPARE(config, home.path() + "/config");
  QDir().mkpath(config);
  // An association of another type, which registration and removal must both leave as it is.
  const QByteArray before = "[Default Applications]\ntext/html=web.desktop;\n";
  QVERIFY(WriteFileAtomic(config + "/mimeapps.list", before));
  auto runner = std::make_shared<StartRecorder>();
  SetProcessRunner(runner);

  const QString adb = "/opt/my sdk/adb";
  const QString icon = QB_SOURCE_DIR "/res/Res/Android.ico";
  QB_REQUIRE(!FindOnPath({"xdg-mime"}).isEmpty(), "xdg-mime");
  QB_REQUIRE(!FindOnPath({"update-mime-database"}).isEmpty(), "update-mime-database");
  QB_REQUIRE(!FindOnPath({"update-desktop-database"}).isEmpty(), "update-desktop-database");
  QString error;
  QVERIFY2(RegisterShellMenuFreedesktop(adb, icon, &error), qPrintable(error));
  for (const QString& f : ShellMenuFiles()) QVERIFY2(QFileInfo::exists(data + "/" + f), qPrintable(f));
  QByteArray entry;
  QVERIFY(ReadFile(data + "/applications/" + kInstallDesktopFile, &entry));
  // The program path holds a blank and must be quoted, while %f, the desktop entry code for one
  // file, has to stand outside the quotes to be replaced.
  QVERIFY(entry.contains("Exec=\"/opt/my sdk/adb\" install -r %f\n"));
  // The database tools are started, not waited for.
  QVERIFY(runner->runs.isEmpty());
  QCOMPARE(runner->detached.size(), 2);

  // Goes through the process runner like any other run, so it is first called after the check that
  // registration made no waiting runs. The emptied variable keeps xdg-mime from choosing a
  // desktop's own list, and trimming removes the line end.
  auto query = [] {
    return runText({"xdg-mime", {"query", "default", kApkMimeType}, {}, {{"XDG_CURRENT_DESKTOP", ""}}}).trimmed();
  };
  // False as long as the cache file is missing or does not name the type, so it can be polled.
  auto cacheNamesApk = [&] {
    QByteArray cache;
    return ReadFile(data + "/mime/mime.cache", &cache) && cache.contains(kApkMimeType);
  };
  // Needs no waiting: the answer comes from the list and the desktop file, which registration
  // writes itself, not from the cache.
  QCOMPARE(query(), QString::fromLatin1(kInstallDesktopFile));
  // The tool that builds the cache runs on its own, so the test polls for up to 20 seconds.
  QTRY_VERIFY_WITH_TIMEOUT(cacheNamesApk(), 20000);

  // Registering again (every start with the option on) writes nothing and
  // starts nothing.
  const QDateTime old = QDateTime::currentDateTime().addDays(-3);
  // The menu files are named relative to the data folder and become full paths here. The list of
  // defaults lives in the configuration folder and is added by itself.
  QStringList written = ShellMenuFiles();
  for (QString& f : written) f = data + "/" + f;
  written << config + "/mimeapps.list";
  for (const QString& f : written) {
    QFile file(f);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Backdating by three days makes a rewrite visible even within the same second. Qt sets the
    // time through an open file, hence the open above.
    QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
  }
  QByteArray list;
  QVERIFY(ReadFile(config + "/mimeapps.list", &list));
  const qsizetype startsSoFar = runner->detached.size();
  QVERIFY2(RegisterShellMenuFreedesktop(adb, icon, &error), qPrintable(error));
  for (const QString& f : written)
    QVERIFY2(QFileInfo(f).lastModified().secsTo(old) == 0, qPrintable(f + " was rewritten"));
  QCOMPARE(runner->detached.size(), startsSoFar);

  // A default the user chose since is kept.
  const QByteArray chosen = "[Default Applications]\n" + QByteArray(kApkMimeType) + "=org.example.Archive.desktop;\n";
  QVERIFY(WriteFileAtomic(config + "/mimeapps.list", chosen));
  QVERIFY2(RegisterShellMenuFreedesktop(adb, icon, &error), qPrintable(error));
  QVERIFY(ReadFile(config + "/mimeapps.list", &list));
  QCOMPARE(list, chosen);

  // Removal takes out exactly what registration made.
  QVERIFY(WriteFileAtomic(config + "/mimeapps.list", before));
  // Puts the program's own default back into the list just reset. Without it, removal would find
  // nothing to take out there, and comparing with the starting content would prove little.
  QVERIFY2(RegisterShellMenuFreedesktop(adb, icon, &error), qPrintable(error));
  RemoveShellMenuFreedesktop();
  for (const QString& f : ShellMenuFiles()) QVERIFY2(!QFileInfo::exists(data + "/" + f), qPrintable(f));
  QByteArray after;
  QVERIFY(ReadFile(config + "/mimeapps.list", &after));
  QCOMPARE(after, before);
  QVERIFY(query() != QString::fromLatin1(kInstallDesktopFile));
  // Removal has to refresh the cache as well, again in the background.
  QTRY_VERIFY_WITH_TIMEOUT(!cacheNamesApk(), 20000);
}

void TestQuillboxCoreRealTools::iconSources() {
  auto square = [](int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::red);
    return img;
  };
  // The limit lies between 32 and 33 pixels: a side of 32 is refused and 33 is the smallest size
  // shown to pass.
  QVERIFY(!IsUsableIconSource(square(32, 32)));
  QVERIFY(IsUsableIconSource(square(33, 33)));
  // Large enough on both sides, but refused because it is not square.
  QVERIFY(!IsUsableIconSource(square(200, 100)));
  QVERIFY(!IsUsableIconSource(QImage()));
  // The smallest accepted picture is enlarged to the full 150 x 150.
  const QImage scaled = ScaledIcon(square(33, 33));
  QCOMPARE(scaled.size(), QSize(150, 150));
  QCOMPARE(QColor(scaled.pixel(75, 75)), QColor(Qt::red));
  // The shipped .apk icon loads as a picture.
  QVERIFY(!LoadPicture(QB_SOURCE_DIR "/res/Res/Android.ico").isNull());
}

void TestQuillboxCoreRealTools::roundAndPad() {
  QImage source(150, 150, QImage::Format_ARGB32);
  source.fill(QColor(0, 0, 255));
  auto alpha = [](const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); };

  // The arguments after the picture are the padding and the corner radius. With both at 0 the
  // corners stay opaque.
  const QImage square = RoundedIcon(source, 0, 0);
  QCOMPARE(alpha(square, 0, 0), 255);
  QCOMPARE(alpha(square, 149, 149), 255);

  // Radius 75: a circle.
  const QImage circle = RoundedIcon(source, 0, 75);
  QCOMPARE(alpha(circle, 75, 75), 255);
  // 74 px from the centre, just inside the radius.
  QCOMPARE(alpha(circle, 75, 1), 255);
  QCOMPARE(alpha(circle, 1, 75), 255);
  QCOMPARE(alpha(circle, 10, 10), 0);  // 92 px from the centre
  QCOMPARE(alpha(circle, 139, 139), 0);
  QCOMPARE(alpha(circle, 18, 18), 0);    // 80 px from the centre
  QCOMPARE(alpha(circle, 26, 26), 255);  // 69 px from the centre
  QCOMPARE(QColor(circle.pixel(75, 75)), QColor(0, 0, 255));

  // Padding 120: a 30 x 30 picture at (60, 60).
  const QImage padded = PaddedIcon(source, 120);
  // Padding shrinks the picture, not the canvas: 150 - 120 leaves 30 pixels, with 60 on each side,
  // so columns and rows 60 to 89 are covered.
  QCOMPARE(padded.size(), QSize(150, 150));
  QCOMPARE(alpha(padded, 60, 60), 255);
  QCOMPARE(alpha(padded, 89, 89), 255);
  // This and the next two points lie one pixel beyond the left, right and lower edges.
  QCOMPARE(alpha(padded, 59, 60), 0);
  QCOMPARE(alpha(padded, 90, 89), 0);
  QCOMPARE(alpha(padded, 60, 90), 0);
  // Rounding afterwards keeps the same inset.
  const QImage paddedRound = RoundedIcon(padded, 120, 0);
  QCOMPARE(alpha(paddedRound, 60, 60), 255);
  QCOMPARE(alpha(paddedRound, 59, 59), 0);

  // The offset of 53 centres the circle: (256 - 150) / 2.
  const QImage zone = ComposeOnBackground(QSize(256, 256), QColor(0x19, 0x19, 0x19), circle, QPoint(53, 53));
  // Point (5, 5) of the circle picture is about 99 px from its centre, so it is transparent and
  // the background must show through.
  QCOMPARE(QColor(zone.pixel(53 + 5, 53 + 5)), QColor(0x19, 0x19, 0x19));
  QCOMPARE(QColor(zone.pixel(53 + 75, 53 + 75)), QColor(0, 0, 255));
}

// Supplies main(). The .moc include below it is needed because the Q_OBJECT class is declared in a
// .cpp file.
QTEST_MAIN(TestQuillboxCoreRealTools)
#include "test_quillbox_core_real_tools.moc"
