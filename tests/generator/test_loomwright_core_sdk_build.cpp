// The build of an SDK without Ant, outside the window: which build-tools
// version it takes, which build an SDK gets, the tool check in its order,
// the command lines of both systems, and the zip step.
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <zip.h>

#include "build_service.h"
#include "bundle_build.h"
#include "keystore.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "process.h"
#include "sdk_build.h"
#include "stand_ins.h"
#include "text_file.h"
#include "wizard_variant.h"

using namespace lw;
using qb::Flavour;

namespace {

// QVERIFY in a helper returns only from the helper: a failed write marks the test as failed, but
// the calling test runs on to its next line. The default content makes a file that is present and
// not empty, which is what most tests here need of a tool.
void Touch(const QString& path, const QByteArray& bytes = "x") {
  QDir().mkpath(QFileInfo(path).path());
  QVERIFY(qb::WriteFileAtomic(path, bytes));
}

// A build-tools version folder of the Linux layout holding `tools`
// ("aapt2", "aapt", "zipalign", "d8", "apksigner").
void BuildTools(const QString& sdk, const QString& version, const QStringList& tools) {
  const QString folder = sdk + "/build-tools/" + version;
  // The folder is made even for an empty `tools` list, so a row can present a version folder that
  // exists but holds nothing.
  QDir().mkpath(folder);
  for (const QString& tool : tools) {
    // d8 and apksigner are jars under lib/, the others are programs without a suffix directly in
    // the version folder. The lookups under test expect exactly these paths.
    if (tool == "d8" || tool == "apksigner")
      Touch(folder + "/lib/" + tool + ".jar");
    else
      Touch(folder + "/" + tool);
  }
}

// The complete set. A row that wants an incomplete version spells out its own shorter list.
const QStringList kAll{"aapt2", "aapt", "zipalign", "d8", "apksigner"};

// A project on Windows whose values all need quoting on a command line.
BuildRequest WindowsRequest() {
  // Only what the command lines need is set. The store password stays empty, and the package kind
  // stays at its default, which windowsBundleCommandLines changes to a bundle.
  BuildRequest r;
  r.flavour = Flavour::Windows;
  r.tools.sdk = "C:\\sdk";
  r.tools.jdk = "C:\\jdk";
  r.project.project = "LameX";
  r.project.target = "android-34";
  r.project.versionCode = 12;
  // Spaces, quotes, & and $ are characters a shell would act on. The tests expect this text back
  // unchanged as one argument, so quoting added too early would show at once.
  r.project.versionName = "1.2 \"beta\" & $HOME";
  r.project.keyAlias = "my key";
  r.key.storeFile = "C:\\keys\\my keys!\\app.keystore";
  r.key.keyPassword = "key pass";
  return r;
}
// A Windows file name can't hold double quotes, which doesn't matter here: the tests using this
// folder compare argument strings and don't look for it on disk.
const QString kWindowsFolder = "C:\\w\\100% & \"me\"\\LameX";

// Filled in by hand instead of by FindCurrentBuildTools, so the Windows command lines can be
// tested on a system that has no such files.
CurrentBuildTools WindowsTools() {
  CurrentBuildTools tools;
  tools.folder = "C:\\sdk\\build-tools\\35.0.0";
  tools.version = "35.0.0";
  tools.aapt2 = tools.folder + "\\aapt2.exe";
  tools.aapt = tools.folder + "\\aapt.exe";
  tools.zipalign = tools.folder + "\\zipalign.exe";
  tools.d8Jar = tools.folder + "\\lib\\d8.jar";
  tools.apksignerJar = tools.folder + "\\lib\\apksigner.jar";
  return tools;
}

// Returns the unpacked content of one entry and puts its compression method into `method`. If the
// archive or the entry is missing, `method` keeps its old value and the returned text says which
// was missing, so compare the bytes before trusting the method.
QByteArray ZipEntry(const QString& zipPath, const QString& name, int* method) {
  int code = 0;
  zip_t* zip = zip_open(zipPath.toUtf8().constData(), ZIP_RDONLY, &code);
  if (!zip) return "no archive";
  zip_stat_t st;
  QByteArray bytes;
  if (zip_stat(zip, name.toUtf8().constData(), 0, &st) == 0) {
    *method = st.comp_method;
    zip_file_t* file = zip_fopen(zip, name.toUtf8().constData(), 0);
    // `st.size` is the unpacked size, and zip_fread delivers unpacked bytes, so one read of that
    // length gets the whole entry whether it is stored or deflated.
    bytes.resize(qsizetype(st.size));
    zip_fread(file, bytes.data(), st.size);
    zip_fclose(file);
  } else {
    bytes = "no entry";
  }
  zip_close(zip);
  return bytes;
}

// Tools that do in-process what the SDK's do to the files, so the build's
// own work between them can be watched: aapt packs resources.arsc
// compressed (as an older aapt may), javac, d8, zipalign and apksigner
// write what the next step reads.
class StandInTools : public qb::ProcessRunner {
 public:
  // File names of the programs in the order they were started. D8 and apksigner both run through
  // the JDK, so each appears as "java".
  QStringList programs;

  // Picks the tool by program name where it has one of its own, and by arguments where the program
  // is java. Every call reports success; one that matches no branch, such as apksigner's verify,
  // leaves the files alone.
  qb::ProcessOutcome run(const qb::ProcessSpec& spec, const std::function<void(const QByteArray&)>& onOutput) override {
    const QStringList& a = spec.arguments;
    const QString name = QFileInfo(spec.program).fileName();
    programs << name;
    // The value that follows an option. For an option that isn't there indexOf gives -1 and this
    // returns the first argument, not an empty string, so ask only for options the branch is sure
    // to have.
    const auto after = [&](const QString& option) { return a.value(a.indexOf(option) + 1); };
    if (name == "aapt") {
      int code = 0;
      // The file after -F is the resource package that the build later adds the dex to.
      // ZIP_TRUNCATE starts it afresh if one is there already.
      zip_t* zip = zip_open(after("-F").toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
      // Static because libzip reads the buffer only at zip_close and the 0 passed to
      // zip_source_buffer leaves ownership here. sizeof counts the closing NUL as well, so the
      // entry has 40 bytes for 39 letters and spaces; that is why the tests compare its start
      // only.
      static const char arsc[] = "resources resources resources resources";
      const zip_int64_t i = zip_file_add(zip, "resources.arsc", zip_source_buffer(zip, arsc, sizeof arsc, 0), 0);
      // Deflated on purpose: a build that merely kept the entry as it came would then fail the
      // check for a stored resources.arsc.
      zip_set_file_compression(zip, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
      zip_close(zip);
    } else if (name == "javac") {
      // Lands in the package folder below the -d directory, as javac would place it, so the build
      // has a class file to find for D8.
      Touch(after("-d") + "/com/lame/app/LameX.class");
    } else if (a.contains("com.android.tools.r8.D8")) {
      Touch(after("--output") + "/classes.dex", "dex\n035");
    } else if (name == "zipalign") {
      // The arguments are -p, -f, 4, input, output, so the input is number 3 and the output number
      // 4. A change to ZipalignSpec's order has to be followed here.
      QFile::copy(a.at(3), a.at(4));
    } else if (a.contains("sign")) {
      // apksigner takes its input as the last argument and its output after --out. `contains`
      // compares whole arguments, so the "sign" branch isn't taken for an argument that only has
      // those letters in it.
      QFile::copy(a.last(), after("--out"));
    }
    // The callback may be empty, and calling an empty std::function throws. The line sent here is
    // what runBetweenTheTools later looks for in the shown output.
    if (onOutput) onOutput(name.toUtf8() + " done\n");
    qb::ProcessOutcome outcome;
    // Both fields are set, so the outcome reads as a process that did start and then ended with
    // code 0.
    outcome.started = true;
    outcome.exitCode = 0;
    return outcome;
  }
};

}  // namespace

// Qt Test runs the private slots as tests and takes the rows for `name` from `name_data`. The body
// runs anew for every row, so each row gets its own temporary folder and nothing carries over from
// the row before.
class TestLoomwrightCoreSdkBuild : public QObject {
  Q_OBJECT
 private slots:
  void versionsOrder_data() {
    QTest::addColumn<QString>("older");
    QTest::addColumn<QString>("newer");
    // Compared as text, "9.0.0" would come after "34.0.0" because '9' is greater than '3';
    // compared by number, 9 is less than 34.
    QTest::newRow("numbers, not text") << "9.0.0"
                                       << "34.0.0";
    QTest::newRow("minor") << "34.0.0"
                           << "34.1.0";
    QTest::newRow("pre-release first") << "35.0.0-rc1"
                                       << "35.0.0";
    QTest::newRow("fewer parts") << "30.0"
                                 << "30.0.3";
  }
  void versionsOrder() {
    QFETCH(QString, older);
    QFETCH(QString, newer);
    // Each pair is compared both ways, and the newer one with itself, so a comparison that gives
    // the same sign for either order can't pass.
    QVERIFY(qb::CompareVersions(older, newer) < 0);
    QVERIFY(qb::CompareVersions(newer, older) > 0);
    QCOMPARE(qb::CompareVersions(newer, newer), 0);
  }

  // The newest version that holds everything; a newer one that lacks a
  // tool is passed over; aapt alone will do.
  void buildToolsFound_data() {
    QTest::addColumn<QStringList>("newest");  // tools of 35.0.0
    QTest::addColumn<QStringList>("older");   // tools of 9.0.0
    // The version expected to be chosen; an empty text means that no usable build tools are found.
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("aapt2");
    // The older folder is 9.0.0, which sorts last as text. This row therefore also fails if the
    // versions are compared as text, although both folders are complete.
    QTest::newRow("newest whole") << kAll << kAll << "35.0.0" << true;
    QTest::newRow("newest without d8") << QStringList{"aapt2", "aapt", "zipalign", "apksigner"} << kAll << "9.0.0"
                                       << true;
    QTest::newRow("newest without apksigner") << QStringList{"aapt2", "zipalign", "d8"} << kAll << "9.0.0" << true;
    // aapt2 is missing but the version is still taken: one resource compiler of the two is enough.
    // The last column then expects an empty aapt2 path, which is how a caller can tell that it has
    // to use aapt.
    QTest::newRow("aapt only") << QStringList{"aapt", "zipalign", "d8", "apksigner"} << QStringList() << "35.0.0"
                               << false;
    // With neither aapt2 nor aapt the version is unusable, and the older folder is empty, so there
    // is nothing to fall back on.
    QTest::newRow("no resource compiler") << QStringList{"zipalign", "d8", "apksigner"} << QStringList() << "" << false;
    QTest::newRow("no zipalign") << QStringList{"aapt2", "d8", "apksigner"} << QStringList() << "" << false;
  }
  void buildToolsFound() {
    QFETCH(QStringList, newest);
    QFETCH(QStringList, older);
    QFETCH(QString, version);
    QFETCH(bool, aapt2);
    QTemporaryDir sdk;
    BuildTools(sdk.path(), "35.0.0", newest);
    BuildTools(sdk.path(), "9.0.0", older);
    const CurrentBuildTools tools = FindCurrentBuildTools(Flavour::Linux, sdk.path());
    QCOMPARE(tools.version, version);
    QCOMPARE(tools.found(), !version.isEmpty());
    // The remaining checks compare paths inside the chosen folder, which mean nothing when no
    // version was chosen.
    if (!tools.found()) return;
    QCOMPARE(tools.folder, sdk.path() + "/build-tools/" + version);
    QCOMPARE(tools.aapt2.isEmpty(), !aapt2);
    QCOMPARE(tools.d8Jar, tools.folder + "/lib/d8.jar");
    QCOMPARE(tools.apksignerJar, tools.folder + "/lib/apksigner.jar");
    QCOMPARE(tools.zipalign, tools.folder + "/zipalign");
  }

  void buildPathOfAnSdk_data() {
    QTest::addColumn<bool>("projectTool");
    QTest::addColumn<bool>("oldBuildTools");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("ant");
    QTest::newRow("old SDK") << true << true << false << true;
    // Complete current build tools decide the matter even if tools/android is there too.
    QTest::newRow("old SDK with current build tools") << true << true << true << false;
    QTest::newRow("current SDK") << false << false << true << false;
    // Build tools are there but incomplete, and tools/android is missing. Ant couldn't build with
    // that either, so the answer is the path without Ant.
    QTest::newRow("current SDK that lacks a tool") << false << true << false << false;
    // An empty folder gives Ant, the same answer as for an old SDK. That such a folder is no SDK
    // at all is told by CheckSdkFolder, not by this choice.
    QTest::newRow("no SDK") << false << false << false << true;
  }
  void buildPathOfAnSdk() {
    QFETCH(bool, projectTool);
    QFETCH(bool, oldBuildTools);
    QFETCH(bool, current);
    QFETCH(bool, ant);
    QTemporaryDir sdk;
    if (projectTool) Touch(sdk.path() + "/tools/android");
    // This set lacks d8 and apksigner, so it counts as build tools that are present but not as
    // current ones.
    if (oldBuildTools) BuildTools(sdk.path(), "23.0.3", {"aapt", "zipalign"});
    if (current) BuildTools(sdk.path(), "34.0.0", kAll);
    QCOMPARE(ChooseBuildPath(Flavour::Linux, sdk.path()) == BuildPath::Ant, ant);
  }

  // The tests run in order and the first failure is the one shown.
  void toolCheckInOrder_data() {
    QTest::addColumn<bool>("kindle");
    // What is left out of an otherwise complete setup. Rows that leave out several things prove
    // the order: with build tools, platform and javac all missing, the message has to be the one
    // about the build tools.
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("all there") << false << QStringList() << "";
    QTest::newRow("kindle, all there") << true << QStringList() << "";
    QTest::newRow("no build tools") << false << QStringList{"build-tools", "platform", "javac"}
                                    << "Can't find the Android build tools in";
    QTest::newRow("no platform") << false << QStringList{"platform", "javac"} << "Can't find an Android platform";
    QTest::newRow("no javac") << false << QStringList{"javac", "java"} << "Can't find the /bin/javac in";
    QTest::newRow("no java") << false << QStringList{"java"} << "Can't find the /bin/java in";
    // The same gap as in the next row, but without Kindle it is no problem: the webview jars are
    // asked for only when `kindle` is true.
    QTest::newRow("android needs no webview") << false << QStringList{"webview"} << "";
    QTest::newRow("kindle, no webview") << true << QStringList{"webview"} << "Can't find the /awv_interface.jar in";
    QTest::newRow("kindle, no factory jar")
        << true << QStringList{"factory"} << "Can't find the /awv_android_factory.jar in";
  }
  void toolCheckInOrder() {
    QFETCH(bool, kindle);
    QFETCH(QStringList, missing);
    QFETCH(QString, message);
    QTemporaryDir dir;
    ToolLocations where{dir.path() + "/sdk", dir.path() + "/jdk", QString(), dir.path() + "/awv"};
    if (!missing.contains("build-tools")) BuildTools(where.sdk, "34.0.0", kAll);
    if (!missing.contains("platform")) Touch(where.sdk + "/platforms/android-34/android.jar");
    // A platform folder without android.jar, present in every row. In the row "no platform" it is
    // the only one, so a check that merely looked for an android-* folder would wrongly pass.
    Touch(where.sdk + "/platforms/android-35/not-a-platform");
    if (!missing.contains("javac")) Touch(where.jdk + "/bin/javac");
    if (!missing.contains("java")) Touch(where.jdk + "/bin/java");
    if (!missing.contains("webview")) Touch(where.webView + "/awv_interface.jar");
    // The row "no webview" lacks both jars and expects the message about awv_interface.jar, which
    // shows that this jar is looked for before the factory jar.
    if (!missing.contains("webview") && !missing.contains("factory")) Touch(where.webView + "/awv_android_factory.jar");
    QString problem;
    // The result and the message have to agree: true goes with an empty `problem`, false with a
    // text that names the first thing missing.
    QCOMPARE(CheckCurrentSdkTools(Flavour::Linux, kindle, where, &problem), message.isEmpty());
    if (message.isEmpty()) {
      QCOMPARE(problem, QString());
    } else {
      // Only the start is compared, as the text goes on with more than the row states.
      QVERIFY2(problem.startsWith(message), qPrintable(problem));
    }
    // Build tools and platforms can both be installed with the SDK manager, so these two messages
    // have to carry its command line as well.
    if (missing.contains("build-tools") || missing.contains("platform"))
      QVERIFY2(problem.contains(qb::SdkManagerInstallLine()), qPrintable(problem));
  }

  // An SDK folder that is not set, or that has neither the build tools of
  // today nor tools/android, is named with what either kind needs; the
  // message comes from the check both front ends call.
  void sdkFolderOfNeitherKind_data() {
    QTest::addColumn<QString>("content");  // "" nothing, else a file made in the folder
    QTest::addColumn<bool>("set");
    QTest::addColumn<QString>("message");  // "" no problem of the folder itself
    QTest::newRow("not set") << "" << false << "The Android SDK folder is not set yet.";
    QTest::newRow("empty folder") << "" << true << "Can't find the Android build tools or tools/android";
    QTest::newRow("today's layout without build tools")
        << "platform-tools/adb" << true << "Can't find the Android build tools or tools/android";
    QTest::newRow("older SDK") << "tools/android" << true << "";
    // aapt2 alone is no complete set, yet the folder passes: this check asks which kind of SDK it
    // is, not whether every tool is there.
    QTest::newRow("build-tools folder") << "build-tools/34.0.0/aapt2" << true << "";
  }
  void sdkFolderOfNeitherKind() {
    QFETCH(QString, content);
    QFETCH(bool, set);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The spaces in the folder name matter further down, where the message has to show the path
    // whole and in quotes. A row with `set` false passes a null string and creates nothing.
    const QString sdk = set ? dir.path() + "/S D K" : QString();
    if (set) QDir().mkpath(sdk);
    if (!content.isEmpty()) Touch(sdk + "/" + content);
    QString problem;
    QCOMPARE(CheckSdkFolder(Flavour::Linux, sdk, &problem), message.isEmpty());
    if (message.isEmpty()) {
      QCOMPARE(problem, QString());
      return;
    }
    QVERIFY2(problem.startsWith(message), qPrintable(problem));
    if (set) QVERIFY2(problem.contains("\"" + sdk + "\""), qPrintable(problem));
    // One message serves both kinds of SDK, so it has to name what today's layout needs, what the
    // older one needs, the install command and the oldest version that will do.
    for (const QString& need : {QString("build-tools/<version>"), QString("lib/d8.jar"), QString("lib/apksigner.jar"),
                                QString("tools/android"), qb::SdkManagerInstallLine(), QString(kOldestBuildTools)})
      QVERIFY2(problem.contains(need), qPrintable(need + " in " + problem));
    // What the build's check says for such a folder, for either wizard.
    ToolLocations where{sdk, dir.path() + "/jdk", QString(), QString()};
    // The jdk folder named in `where` was never created, so getting the same text as above also
    // proves that the SDK folder is reported before anything about the JDK, and alike for both
    // wizards.
    for (const WizardKind kind : {WizardKind::Android, WizardKind::Kindle}) {
      QString error;
      QVERIFY(!CheckBuildTools(Flavour::Linux, kind, where, &error));
      QCOMPARE(error, problem);
    }
  }

  // The README and the help say which build tools do, as the code does.
  void docsNameTheOldestBuildTools() {
    const QString truth = QString(kOldestBuildTools) + " and newer";
    // Finds a version claim in either of two wordings: a number followed by "and newer", captured
    // in group 1, or "build-tools from" a number "on", captured in group 2.
    static const QRegularExpression claim(
        QStringLiteral("(\\d+(?:\\.\\d+)*)\\s+and\\s+newer|build-tools\\s+from\\s+(\\d+(?:\\.\\d+)*)\\s+on"));
    for (const char* file : {"README.md", "res/program/Loomwright.html"}) {
      QByteArray bytes;
      QVERIFY2(qb::ReadFile(QString(QB_SOURCE_DIR "/") + file, &bytes), file);
      // simplified() turns line breaks and runs of blanks into single spaces, so a phrase wrapped
      // over two lines in the file is still found.
      const QString text = QString::fromUtf8(bytes).simplified();
      QVERIFY2(text.contains(truth), file);
      // Containing the right sentence isn't enough: every claim in the text is compared, so a
      // second place that still names another version fails and is quoted in the message.
      for (auto it = claim.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Only one of the two groups can match at a time; the other one is empty.
        const QString version = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        QVERIFY2(version == kOldestBuildTools, qPrintable(QString(file) + ": " + m.captured(0)));
      }
    }
    // The wizard's text puts it as "or newer", which the expression above doesn't cover, so it
    // gets a check of its own.
    QVERIFY(AndroidWizard().requiredToolsText.contains(QString("version %1 or newer").arg(kOldestBuildTools)));
  }

  // A failed or stopped build keeps the earlier package: the help says so,
  // as the build's last line does.
  void helpSaysTheEarlierPackageStays() {
    QByteArray bytes;
    QVERIFY(qb::ReadFile(QString(QB_SOURCE_DIR "/res/program/Loomwright.html"), &bytes));
    // The help is read as raw text, markup included, which is why the sentence searched for below
    // contains the tags around the folder name.
    const QString text = QString::fromUtf8(bytes).simplified();
    QVERIFY(!text.contains("no package is left"));
    QVERIFY(text.contains("the package of an earlier build stays in <code>APK-Final</code>"));
  }

  // Every tool call on Windows: the Java tools run from their jars with the
  // JDK's java (no .bat, so cmd never reads an argument), class paths with
  // ';', every value one argument as it was typed, no password anywhere.
  void windowsCommandLines() {
    const BuildRequest request = WindowsRequest();
    const SdkBuildPlan plan(request, kWindowsFolder, WindowsTools());
    // The expected paths are built from the folder as the plan holds it, so the comparisons below
    // concern the arguments and not how the plan treats the folder name.
    const QString p = plan.projectFolder;
    QCOMPARE(plan.java, QString("C:\\jdk\\bin\\java.exe"));
    QCOMPARE(plan.platformJar, QString("C:\\sdk\\platforms\\android-34\\android.jar"));
    // The target 34 is taken out of "android-34" and 12 is versionCode as text. aapt2 and the
    // older aapt take these eight arguments in the same form, so both expectations below share the
    // list.
    const QStringList versions{"--min-sdk-version", "8",  "--target-sdk-version", "34",
                               "--version-code",    "12", "--version-name",       "1.2 \"beta\" & $HOME"};
    qb::ProcessSpec s = Aapt2CompileSpec(plan);
    QCOMPARE(s.program, plan.tools.aapt2);
    // The zip written here is the input of the link step, where it comes last.
    QCOMPARE(s.arguments, QStringList({"compile", "--dir", p + "\\res", "-o", p + "\\bin\\compiled-res.zip"}));
    QCOMPARE(s.workingDirectory, p);
    s = Aapt2LinkSpec(plan);
    const QStringList link = QStringList({"link", "-o", p + "\\bin\\resources.ap_", "-I", plan.platformJar,
                                          "--manifest", p + "\\AndroidManifest.xml", "--java", p + "\\gen"}) +
                             versions + QStringList({"-A", p + "\\assets", p + "\\bin\\compiled-res.zip"});
    QCOMPARE(s.arguments, link);
    // aapt compiles and links in one call and writes the same resources.ap_ as aapt2's link step,
    // so the steps after it needn't know which of the two ran.
    s = AaptPackageSpec(plan);
    QCOMPARE(s.program, plan.tools.aapt);
    QCOMPARE(s.arguments, QStringList({"package", "-f", "-m", "-J", p + "\\gen", "-M", p + "\\AndroidManifest.xml",
                                       "-S", p + "\\res", "-A", p + "\\assets", "-I", plan.platformJar, "-F",
                                       p + "\\bin\\resources.ap_"}) +
                              versions);
    s = JavacSpec(plan, {p + "\\src\\LameX.java"}, {p + "\\libs\\a.jar", p + "\\libs\\b.jar"});
    QCOMPARE(s.program, QString("C:\\jdk\\bin\\javac.exe"));
    // The class path is one argument with the platform jar first, then the libraries, joined by
    // ';'. The source files follow the options, and the classes go to bin\classes, where D8 picks
    // them up.
    QCOMPARE(s.arguments, QStringList({"--release", "8", "-encoding", "UTF-8", "-Xlint:-options", "-classpath",
                                       plan.platformJar + ";" + p + "\\libs\\a.jar;" + p + "\\libs\\b.jar", "-d",
                                       p + "\\bin\\classes", p + "\\src\\LameX.java"}));
    // A class name with '$' is normal for nested classes such as those of R, and has to arrive as
    // it is. The library jars are inputs too, as their code also has to end up in the dex.
    s = D8Spec(plan, {p + "\\bin\\classes\\R$string.class", p + "\\libs\\a.jar"});
    QCOMPARE(s.program, plan.java);
    QCOMPARE(s.arguments, QStringList({"-cp", plan.tools.d8Jar, "com.android.tools.r8.D8", "--release", "--min-api",
                                       "8", "--lib", plan.platformJar, "--output", p + "\\bin\\dex",
                                       p + "\\bin\\classes\\R$string.class", p + "\\libs\\a.jar"}));
    s = ZipalignSpec(plan);
    QCOMPARE(s.program, plan.tools.zipalign);
    QCOMPARE(s.arguments,
             QStringList({"-p", "-f", "4", p + "\\bin\\LameX-unaligned.apk", p + "\\bin\\LameX-aligned.apk"}));
    s = ApksignerSignSpec(plan);
    QCOMPARE(s.program, plan.java);
    // The password options name environment variables through the prefix env:, so the command line
    // can be shown or logged without giving a password away.
    QCOMPARE(s.arguments,
             QStringList({"-jar", plan.tools.apksignerJar, "sign", "--ks", request.key.storeFile, "--ks-key-alias",
                          "my key", "--ks-pass", "env:LOOMWRIGHT_KEY_STORE_PASSWORD", "--key-pass",
                          "env:LOOMWRIGHT_KEY_ALIAS_PASSWORD", "--v1-signing-enabled", "true", "--v2-signing-enabled",
                          "true", "--out", p + "\\bin\\LameX-signed.apk", p + "\\bin\\LameX-aligned.apk"}));
    // The spec carries no passwords in its environment either. ApksignerEnvironment makes those
    // variables separately, under the same two names, so a renamed variable has to change in both
    // places.
    QVERIFY(s.environment.isEmpty());
    s = ApksignerVerifySpec(plan);
    QCOMPARE(s.arguments,
             QStringList({"-jar", plan.tools.apksignerJar, "verify", "--verbose", p + "\\bin\\LameX-signed.apk"}));
    QCOMPARE(BuildFilesOf(plan).finalApk, p + "\\APK-Final\\LameX.apk");

    // Without a key password of its own apksigner is not told of one.
    BuildRequest noKey = request;
    // Changed in a copy, since `request` also supplies expected values. Without the option
    // apksigner tries the keystore password for the key.
    noKey.key.keyPassword.clear();
    QVERIFY(!ApksignerSignSpec(SdkBuildPlan(noKey, p, plan.tools)).arguments.contains("--key-pass"));
  }

  // The bundle's tool calls on Windows: aapt2 links in protocol-buffer
  // form, jarsigner signs with SHA-256 and takes the passwords by name of
  // a variable, the certificate is listed the same way.
  void windowsBundleCommandLines() {
    BuildRequest request = WindowsRequest();
    request.project.package = PackageKind::Bundle;
    const SdkBuildPlan plan(request, kWindowsFolder, WindowsTools());
    const QString p = plan.projectFolder;
    QCOMPARE(plan.jarsigner, QString("C:\\jdk\\bin\\jarsigner.exe"));
    const QStringList link = Aapt2LinkSpec(plan).arguments;
    // The flag is expected right after "link", and the next check makes sure that it isn't added a
    // second time.
    QCOMPARE(link.mid(0, 4), QStringList({"link", "--proto-format", "-o", p + "\\bin\\resources.ap_"}));
    QCOMPARE(link.count("--proto-format"), 1);
    const BuildRequest apk = WindowsRequest();
    QVERIFY(!Aapt2LinkSpec(SdkBuildPlan(apk, p, plan.tools)).arguments.contains("--proto-format"));
    qb::ProcessSpec s = JarsignerSignSpec(plan);
    QCOMPARE(s.program, plan.jarsigner);
    // jarsigner takes the archive and then the alias as plain arguments after the options, so the
    // alias has to come last. The signed bundle goes to a file of its own and the unsigned one
    // remains.
    QCOMPARE(s.arguments, QStringList({"-keystore", request.key.storeFile, "-storepass:env",
                                       "LOOMWRIGHT_KEY_STORE_PASSWORD", "-keypass:env", "LOOMWRIGHT_KEY_ALIAS_PASSWORD",
                                       "-sigalg", "SHA256withRSA", "-digestalg", "SHA-256", "-signedjar",
                                       p + "\\bin\\LameX-signed.aab", p + "\\bin\\LameX-unsigned.aab", "my key"}));
    QVERIFY(s.environment.isEmpty());
    QCOMPARE(JarsignerVerifySpec(plan).arguments, QStringList({"-verify", p + "\\bin\\LameX-signed.aab"}));
    QCOMPARE(BuildFilesOf(plan).finalBundle, p + "\\APK-Final\\LameX.aab");
    BuildRequest noKey = request;
    noKey.key.keyPassword.clear();
    QVERIFY(!JarsignerSignSpec(SdkBuildPlan(noKey, p, plan.tools)).arguments.contains("-keypass:env"));
    s = CertificateListSpec(Flavour::Windows, "C:\\jdk", request.key.storeFile, "my key");
    QCOMPARE(s.program, QString("C:\\jdk\\bin\\keytool.exe"));
    // The two -J options fix keytool's language to English. Its listing is translated otherwise,
    // and a reader of the output would then depend on the system's language.
    QCOMPARE(s.arguments, QStringList({"-J-Duser.language=en", "-J-Duser.country=US", "-list", "-v", "-keystore",
                                       request.key.storeFile, "-alias", "my key", "-storepass:env",
                                       "LOOMWRIGHT_KEY_STORE_PASSWORD"}));
    // An EC or DSA key signs with its own algorithm.
    SdkBuildPlan ec = plan;
    // Changed in a copy of the plan. The plan itself, with no algorithm set, signed with
    // SHA256withRSA above, so the different result can only come from this assignment.
    ec.signatureAlgorithm = SignatureAlgorithmFor({QStringLiteral("EC"), 256});
    const QStringList ecArgs = JarsignerSignSpec(ec).arguments;
    QCOMPARE(ecArgs.at(ecArgs.indexOf("-sigalg") + 1), QStringLiteral("SHA256withECDSA"));
  }

  void linuxNames() {
    // The tool names are relative to the version folder, while the name of java starts with a
    // slash because it is appended to the JDK folder.
    const BuildToolsNames n = BuildToolsFileNames(Flavour::Linux);
    QCOMPARE(QStringList({n.aapt2, n.aapt, n.zipalign, n.d8Jar, n.apksignerJar, n.java}),
             QStringList({"aapt2", "aapt", "zipalign", "lib/d8.jar", "lib/apksigner.jar", "/bin/java"}));
    BuildRequest request = WindowsRequest();
    request.flavour = Flavour::Linux;
    const SdkBuildPlan plan(request, "/w/a b/LameX", WindowsTools());
    // Argument 6 is the class path: --release, 8, -encoding, UTF-8, -Xlint:-options and -classpath
    // take the places 0 to 5. On Linux its parts are joined by ':'.
    QCOMPARE(JavacSpec(plan, {}, {"/l/a.jar"}).arguments.at(6), plan.platformJar + ":/l/a.jar");
    QCOMPARE(BuildFilesOf(plan).finalApk, QString("/w/a b/LameX/APK-Final/LameX.apk"));
  }

  void apksignerEnvironment_data() {
    QTest::addColumn<QString>("store");
    QTest::addColumn<QString>("key");
    // Listed in alphabetical order, as QMap returns its keys sorted: ALIAS comes before STORE.
    QTest::addColumn<QStringList>("names");
    QTest::newRow("both, as typed") << " st$re %p! "
                                    << "k\"ey ä"
                                    << QStringList{"LOOMWRIGHT_KEY_ALIAS_PASSWORD", "LOOMWRIGHT_KEY_STORE_PASSWORD"};
    // A key password of blanks only counts as not given, so its variable is left out altogether
    // and not set to blanks.
    QTest::newRow("blank key") << "store"
                               << "  " << QStringList{"LOOMWRIGHT_KEY_STORE_PASSWORD"};
  }
  void apksignerEnvironment() {
    QFETCH(QString, store);
    QFETCH(QString, key);
    QFETCH(QStringList, names);
    const QMap<QString, QString> env = ApksignerEnvironment(store, key);
    QCOMPARE(env.keys(), names);
    // apksigner reads the variables as they are: no doubling as for Ant.
    QCOMPARE(env.value("LOOMWRIGHT_KEY_STORE_PASSWORD"), store);
    // The first row's leading and trailing blanks, quote and umlaut have to survive: trimming may
    // serve to find out whether a password is blank but mustn't change its value.
    if (names.size() == 2) QCOMPARE(env.value("LOOMWRIGHT_KEY_ALIAS_PASSWORD"), key);
  }

  void javaToolsReadUtf8_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QStringList>("variables");  // name=value
    // True if LC_ALL=C.UTF-8 is to be added, which is the case on Linux when the language in
    // effect isn't a UTF-8 one.
    QTest::addColumn<bool>("added");
    QTest::newRow("UTF-8 language") << int(Flavour::Linux) << QStringList{"LANG=C.UTF-8"} << false;
    QTest::newRow("utf8 spelling") << int(Flavour::Linux) << QStringList{"LANG=de_DE.utf8"} << false;
    QTest::newRow("UTF-8 with modifier") << int(Flavour::Linux) << QStringList{"LANG=sr_RS.UTF-8@latin"} << false;
    QTest::newRow("no locale at all") << int(Flavour::Linux) << QStringList() << true;
    QTest::newRow("C") << int(Flavour::Linux) << QStringList{"LANG=C"} << true;
    QTest::newRow("Latin-1") << int(Flavour::Linux) << QStringList{"LANG=en_US.ISO-8859-1"} << true;
    // The order is LC_ALL, then LC_CTYPE, then LANG, and the first one that is set decides. POSIX
    // in LC_ALL therefore counts although LANG names a UTF-8 locale.
    QTest::newRow("LC_ALL wins") << int(Flavour::Linux) << QStringList{"LC_ALL=POSIX", "LANG=en_US.UTF-8"} << true;
    QTest::newRow("LC_CTYPE before LANG")
        << int(Flavour::Linux) << QStringList{"LC_CTYPE=en_US.UTF-8", "LANG=C"} << false;
    // An empty variable is skipped and the next one asked, so LANG decides here and nothing has to
    // be added.
    QTest::newRow("empty LC_ALL is unset") << int(Flavour::Linux) << QStringList{"LC_ALL=", "LANG=C.UTF-8"} << false;
    QTest::newRow("windows") << int(Flavour::Windows) << QStringList() << false;
  }
  void javaToolsReadUtf8() {
    QFETCH(int, flavour);
    QFETCH(QStringList, variables);
    QFETCH(bool, added);
    // Starts out empty and doesn't copy the environment of the test process, so the result doesn't
    // depend on the locale of the machine running the tests.
    QProcessEnvironment env;
    // Cut at the first '=' only. "LC_ALL=" gives an empty value that is still inserted, which
    // makes the case of a variable that is set but empty.
    for (const QString& v : variables) env.insert(v.section('=', 0, 0), v.section('=', 1));
    const QMap<QString, QString> expected =
        added ? QMap<QString, QString>{{"LC_ALL", "C.UTF-8"}} : QMap<QString, QString>();
    QCOMPARE(JavaLocaleEnvironment(Flavour(flavour), env), expected);
  }

  // apksigner's output when the keystore refuses a password (as the real
  // one prints it for JKS and PKCS12 keystores): which password, the
  // causes without the exception names and stack frames; other failures
  // name no password.
  void signingRefusal_data() {
    QTest::addColumn<QString>("output");
    QTest::addColumn<int>("password");
    QTest::addColumn<QStringList>("causes");
    // A stack frame line with its leading tab, put between the messages to prove that such lines
    // don't end up among the causes.
    const QString at = "\tat java.base/sun.security.provider.JavaKeyStore.engineLoad(JavaKeyStore.java:813)\n";
    // One cause is expected although a "Caused by" line follows: for the keystore password the
    // first message says it all. For a refused key password, two rows down, the deeper cause is
    // listed as well.
    QTest::newRow("JKS, keystore password")
        << "Failed to load signer \"signer #1\"\n"
           "java.io.IOException: Keystore was tampered with, or password was incorrect\n" +
               at + "Caused by: java.security.UnrecoverableKeyException: Password verification failed\n" + at
        << int(RefusedPassword::Store) << QStringList{"Keystore was tampered with, or password was incorrect"};
    QTest::newRow("PKCS12, keystore password")
        << "java.io.IOException: keystore password was incorrect\n"
           "Caused by: java.security.UnrecoverableKeyException: failed to decrypt safe contents entry\n"
        << int(RefusedPassword::Store) << QStringList{"keystore password was incorrect"};
    // Only the exception's class name in front is cut off. The rest of the message stays whole,
    // with its quotes and its closing question.
    QTest::newRow("JKS, key password")
        << "Failed to load signer \"signer #1\"\n"
           "java.io.IOException: Failed to obtain key with alias \"lame key\" from app.keystore. Wrong password?\n" +
               at + "Caused by: java.security.UnrecoverableKeyException: Cannot recover key\n" + at + "\t... 4 more\n"
        << int(RefusedPassword::Key)
        << QStringList{"Failed to obtain key with alias \"lame key\" from app.keystore. Wrong password?",
                       "Cannot recover key"};
    // Here apksigner asked for the key password itself and found its input closed. The prompt it
    // printed first mentions a password too but isn't one of the causes.
    QTest::newRow("key password not given")
        << "Key \"a\" password for signer #1: \nFailed to load signer \"signer #1\"\n"
           "java.io.IOException: Failed to read Key \"a\" password for signer #1: standard input closed\n"
        << int(RefusedPassword::Key)
        << QStringList{"Failed to read Key \"a\" password for signer #1: standard input closed"};
    // Starts like the refusals above, so "Failed to load signer" alone mustn't be read as a wrong
    // password.
    QTest::newRow("alias missing") << "Failed to load signer \"signer #1\": k.jks entry \"x\" does not contain a key\n"
                                   << int(RefusedPassword::None) << QStringList();
  }
  void signingRefusal() {
    QFETCH(QString, output);
    QFETCH(int, password);
    QFETCH(QStringList, causes);
    // The output ends in a line break, so the split gives an empty last line, which has to be
    // passed over.
    const SigningRefusal refusal = ReadSigningRefusal(output.split('\n'));
    QCOMPARE(int(refusal.password), password);
    QCOMPARE(refusal.causes, causes);
  }

  void shownCommandLine() {
    qb::ProcessSpec s;
    s.program = "/sdk tools/aapt2";
    s.arguments = {"link", "a \"b\"", "", "x'y", "plain$"};
    // An argument is put in quotes if it is empty or holds a space, a quote or an apostrophe, and
    // quotes inside are doubled: a "b" becomes "a ""b""". A lone '$' needs none. The empty
    // argument has to show as a pair of quotes, else it would vanish from the line.
    QCOMPARE(ShownCommandLine(s), QString("\"/sdk tools/aapt2\" link \"a \"\"b\"\"\" \"\" \"x'y\" plain$"));
  }

  // The run between the tools: the project written, the steps in order, the
  // dex added, resources.arsc stored whatever the resource compiler did, the
  // package moved to APK-Final.
  void runBetweenTheTools() {
    QTemporaryDir dir;
    const QString sdk = dir.filePath("sdk"), jdk = dir.filePath("jdk");
    // aapt2 is left out so that the build falls back to aapt, the resource compiler StandInTools
    // has a branch for.
    BuildTools(sdk, "34.0.0", {"aapt", "zipalign", "d8", "apksigner"});
    Touch(sdk + "/platforms/android-34/android.jar");
    Touch(jdk + "/bin/javac");
    Touch(jdk + "/bin/java");
    BuildRequest request;
    request.flavour = Flavour::Linux;
    request.tools.sdk = sdk;
    request.tools.jdk = jdk;
    request.workspace = dir.path();
    request.project.project = "LameX";
    request.project.appName = "Lame X";
    request.project.packageId = "com.lame.app";
    request.project.target = QStringLiteral("android-%1").arg(34);
    request.project.appUrl = "https://example.com/";
    request.icons.launcher = lwg::LauncherIcons();
    request.key.storeFile = dir.filePath("app.keystore");
    request.project.keyAlias = "lame";
    request.key.storePassword = "store pass";
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(lwg::DataDir() + "/templates")));
    // Held here as well as by the runner setting, so the list of programs can still be read after
    // the runner has been taken out again.
    auto tools = std::make_shared<StandInTools>();
    qb::SetProcessRunner(tools);
    QStringList shown;
    const SdkBuildResult result = RunSdkBuild(request, FindCurrentBuildTools(Flavour::Linux, sdk),
                                              lwg::ExtractFrom(pak), [&](const QString& line) { shown << line; });
    qb::SetProcessRunner(nullptr);

    QVERIFY2(result.ok, qPrintable(result.error));
    const QString apk = dir.filePath("LameX/APK-Final/LameX.apk");
    QCOMPARE(result.package, apk);
    QVERIFY(QFileInfo(dir.filePath("LameX/AndroidManifest.xml")).isFile());
    // The three java calls are D8, then apksigner's sign and its verify. Signing has to come after
    // zipalign, because moving the entries afterwards would break the v2 signature.
    QCOMPARE(tools->programs, QStringList({"aapt", "javac", "java", "zipalign", "java", "java"}));
    QVERIFY(shown.contains("zipalign done"));
    int method = -1;
    QCOMPARE(ZipEntry(apk, "classes.dex", &method), QByteArray("dex\n035"));
    QVERIFY(ZipEntry(apk, "resources.arsc", &method).startsWith("resources"));
    QCOMPARE(method, ZIP_CM_STORE);
  }

  // The dex is added compressed, resources.arsc ends up stored as current
  // platforms require, and a failure leaves the archive as it was.
  void zipStep() {
    QTemporaryDir dir;
    // The umlaut, the blank and the & check that the path gets through to libzip, which takes it
    // as UTF-8 bytes.
    const QString apk = dir.filePath("ä & b/app.apk");
    QDir().mkpath(QFileInfo(apk).path());
    {
      int code = 0;
      zip_t* zip = zip_open(apk.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
      QVERIFY(zip);
      static const char arsc[] = "resources resources resources resources";
      zip_int64_t i = zip_file_add(zip, "resources.arsc", zip_source_buffer(zip, arsc, sizeof arsc, 0), 0);
      zip_set_file_compression(zip, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
      // libzip writes the archive only on closing, so this is where a failure to create it would
      // show.
      QCOMPARE(zip_close(zip), 0);
    }
    int method = -1;
    ZipEntry(apk, "resources.arsc", &method);
    // Makes sure of the starting point: if the entry were stored already, the check after AddToZip
    // would prove nothing.
    QCOMPARE(method, ZIP_CM_DEFLATE);
    // The explicit length 8 keeps the NUL that ends the dex header's magic; without it the text
    // would stop at 7 bytes. The 4000 equal bytes behind it compress well.
    const QByteArray dexBytes = QByteArray("dex\n035\0", 8) + QByteArray(4000, 'd');
    Touch(dir.filePath("classes.dex"), dexBytes);
    QString error;
    // Takes the entries to add as name and source file, then the name of the entry that has to end
    // up stored.
    QVERIFY2(AddToZip(apk, {{"classes.dex", dir.filePath("classes.dex")}}, "resources.arsc", &error),
             qPrintable(error));
    QCOMPARE(ZipEntry(apk, "classes.dex", &method), dexBytes);
    QCOMPARE(method, ZIP_CM_DEFLATE);
    QVERIFY(ZipEntry(apk, "resources.arsc", &method).startsWith("resources"));
    QCOMPARE(method, ZIP_CM_STORE);

    // The whole file is kept for comparison, so even a rewritten archive with the same entries
    // would count as a change.
    const QByteArray before = qbtest::ReadAll(apk);
    QVERIFY(!AddToZip(apk, {{"classes2.dex", dir.filePath("missing.dex")}}, "resources.arsc", &error));
    QVERIFY2(error.contains("app.apk"), qPrintable(error));
    QCOMPARE(qbtest::ReadAll(apk), before);
    // An archive that doesn't exist is a failure and no request to create one, even with nothing
    // to add and no entry to store.
    QVERIFY(!AddToZip(dir.filePath("none.apk"), {}, QString(), &error));
  }
};

// The class with Q_OBJECT is declared in this .cpp and not in a header, so moc's output has to be
// included below it; without that the program wouldn't link.
QTEST_MAIN(TestLoomwrightCoreSdkBuild)
#include "test_loomwright_core_sdk_build.moc"
