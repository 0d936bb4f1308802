// A project is remembered and built again without its window: the wizard
// writes the project file with its build and "Open project..." fills every
// field from it; "Loomwright build <project file>" builds it with the test
// SDK of this machine's tools, in process and as the program itself.
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QLockFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <signal.h>

#include "android_form.h"
#include "ant_build.h"
#include "app_runtime.h"
#include "build_files.h"
#include "builder_settings.h"
#include "loomwright_command_line.h"
#include "dialogs.h"
#include "find_child.h"
#include "kindle_form.h"
#include "launcher_icons.h"
#include "process.h"
#include "program_folder.h"
#include "project_file.h"
#include "recording_desktop.h"
#include "recording_runner.h"
#include "require_tool.h"
#include "signing_fixture.h"
#include "stand_ins.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"
#include "xml_doc.h"
#include "wizard_pages.h"

using qb::DialogRequest;
using qb::Dialogs;
using qbtest::Find;
using qbtest::kHostile;
using qbtest::kKeyPassword;
using qbtest::kStorePassword;

namespace {

QString Run(const QString& program, const QStringList& args, int* code = nullptr) {
  // The exit code is handed out only when a caller asks for it. Callers that pass nothing judge
  // the run by its output alone, so they have to look for text that a failed run would not print.
  const qbtest::ToolRun r = qbtest::RunTool(program, args);
  if (code) *code = r.exitCode;
  return r.output;
}

// Every value a user sets in the wizard that a project file holds.
QStringList FieldValues(QWidget* box) {
  // Each value is kept as "name=value", so comparing two lists shows which field differs.
  // Passwords are left out because a project file does not hold them; the package kind and the
  // content origin are checked by tests of their own.
  QStringList v;
  for (const char* edit : {"APKProject", "APKPath", "APKName", "APKID", "AppURL", "VName", "KeyAlias", "storefile"})
    v << QString("%1=%2").arg(edit, Find<QLineEdit>(box, edit)->text());
  v << "APIBox=" + Find<QComboBox>(box, "APIBox")->currentText();
  for (const char* check : {"LocalApp", "AppFull", "OMenu", "NoCache"})
    v << QString("%1=%2").arg(check).arg(Find<QAbstractButton>(box, check)->isChecked());
  v << QString("VCode=%1").arg(Find<QSpinBox>(box, "VCode")->value());
  return v;
}

// What a command printed, and how it ended.
struct CommandRun {
  // Stays -1 until the command has returned, a value none of the expected exit codes has.
  int code = -1;
  QStringList out;
  QStringList err;
  QStringList prompts;
  // Includes the prompts, so a search for a password also covers the questions that were asked.
  QString all() const { return (out + err + prompts).join('\n'); }
};

// A tool run as lines: program, arguments, folder and environment.
QStringList ToolLines(const qb::ProcessSpec& spec) {
  // One line for each part makes a difference between two runs readable: a changed argument,
  // folder or variable shows as a single line of its own.
  QStringList lines{"program " + spec.program};
  for (const QString& a : spec.arguments) lines << "arg " + a;
  lines << "in " + spec.workingDirectory;
  for (auto it = spec.environment.begin(); it != spec.environment.end(); ++it)
    lines << "env " + it.key() + "=" + it.value();
  return lines;
}

QStringList ToolLines(const QList<qb::ProcessSpec>& runs) {
  QStringList lines;
  // The separator marks where each run ends, so the lines of one run cannot be taken for those of
  // the next.
  for (const qb::ProcessSpec& spec : runs) lines << ToolLines(spec) << "--";
  return lines;
}

}  // namespace

// initTestCase makes the SDK, the WebView jars, the keystore and the icon once, and all tests
// share them. A test that changes one of them, as with the d8 switch or an extra platform, has to
// undo that before it ends.
class TestLoomwrightUiProjectBuild : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString sdk_;
  QString d8Fail_;
  QString d8Record_;
  QString awv_;
  QString keystore_;
  QString jdk_;
  QString icon_;
  // Shared between the process layer, which starts tools through it, and the tests, which read its
  // `runs` and `detached`. init makes a new one for each test.
  std::shared_ptr<qbtest::RecordingRunner> runner_;

  // The wizard's pages filled with values none of which is a default,
  // ready to build.
  std::unique_ptr<TWizardBox> filledWizard(bool kindle, const QString& workspace, int level = 34) {
    std::unique_ptr<TWizardBox> box;
    if (kindle)
      box = std::make_unique<TKindleBox>();
    else
      box = std::make_unique<TAndroidBox>();
    // The workspace has to exist before the pages are filled and the build is started.
    QDir().mkpath(workspace);
    Find<QLineEdit>(box.get(), "DroidSDK")->setText(sdk_);
    Find<QLineEdit>(box.get(), "JDK")->setText(jdk_);
    if (kindle) Find<QLineEdit>(box.get(), "WebView")->setText(awv_);
    qbtest::FillProjectPage(box.get(), workspace, "Lame & \"X\"", "android-17");
    // FillProjectPage chose android-17. The wanted level is added as an item first, because a
    // combo box that cannot be edited ignores a current text that is not in its list.
    Find<QComboBox>(box.get(), "APIBox")->addItem(QString("android-%1").arg(level));
    Find<QComboBox>(box.get(), "APIBox")->setCurrentText(QString("android-%1").arg(level));
    // The answer of the file dialog is set before the click, as the click asks the dialog at once
    // and reads this name.
    Dialogs::setNextFileName(icon_);
    Find<QAbstractButton>(box.get(), "SelectIconBtn")->click();
    // Pressed only after the project page and its icon are filled in; the signing and version
    // fields come after it.
    Find<QAbstractButton>(box.get(), "NextTab4")->click();
    Find<QLineEdit>(box.get(), "storefile")->setText(keystore_);
    Find<QLineEdit>(box.get(), "storepass1")->setText(kStorePassword);
    Find<QLineEdit>(box.get(), "KeyAlias")->setText(qbtest::kKeyAlias);
    Find<QLineEdit>(box.get(), "PassEdit")->setText(kKeyPassword);
    Find<QSpinBox>(box.get(), "VCode")->setValue(7);
    Find<QLineEdit>(box.get(), "VName")->setText("2.1");
    Find<QCheckBox>(box.get(), "AppFull")->setChecked(true);
    Find<QCheckBox>(box.get(), "OMenu")->setChecked(true);
    Find<QCheckBox>(box.get(), "NoCache")->setChecked(false);
    const QString project = workspace + "/LameX";
    // The start page is a real file in the project's assets, and its name holds a space, so the
    // local address is tried with a character that links and shells treat specially.
    QDir().mkpath(project + "/assets");
    qb::WriteFileAtomic(project + "/assets/start page.html", "<html/>");
    Find<QRadioButton>(box.get(), "LocalApp")->setChecked(true);
    Find<QLineEdit>(box.get(), "AppURL")->setText("start page.html");
    return box;
  }

  // A project file as the wizard writes it, for the command line.
  QString writeProject(const QString& workspace, bool kindle = false, const QString& target = "android-34",
                       bool icon = false) {
    // Only what differs from the defaults of lw::Project is set, so rows that change a text of the
    // file, such as its NoCache, depend on those defaults. An empty path is returned when the icon
    // or the file could not be written.
    lw::Project p;
    p.kind = kindle ? lw::WizardKind::Kindle : lw::WizardKind::Android;
    p.project = "LameX";
    p.appName = "Lame & \"X\"";
    p.packageId = "com.lame.app";
    p.target = target;
    p.appUrl = "http://example.com/app";
    p.versionCode = 7;
    p.versionName = "2.1";
    p.keystore = keystore_;
    p.keyAlias = qbtest::kKeyAlias;
    const QString folder = workspace + "/LameX";
    QDir().mkpath(folder);
    // The picture is copied under the fixed name the project stores, so the project file refers to
    // it relative to its own folder.
    if (icon) {
      p.icon = lw::kProjectIconFile;
      if (!QFile::copy(icon_, folder + "/" + p.icon)) return {};
    }
    const QString path = lw::ProjectFilePath(folder, p.project);
    if (!lw::WriteProjectFile(path, p, nullptr)) return {};
    return path;
  }

  QProcessEnvironment passwords(bool key = true) {
    // Starts from an empty environment and not from the machine's, so variables of the same names
    // set by the user cannot change a result. Without `key` only the keystore's password is there.
    QProcessEnvironment env;
    env.insert("LOOMWRIGHT_STOREPASS", kStorePassword);
    if (key) env.insert("LOOMWRIGHT_KEYPASS", kKeyPassword);
    return env;
  }

  // Runs the command line in process; `answers` are typed at its prompts
  // (none: there is no terminal).
  CommandRun command(const QStringList& args, const QProcessEnvironment& env, QStringList answers = {},
                     bool terminal = false) {
    // The callbacks write into this result by reference, so it has to live until RunCommandLine
    // has returned.
    CommandRun r;
    qb::cli::CommandLineIo io;
    io.out = [&r](const QString& line) { r.out << line; };
    io.err = [&r](const QString& line) { r.err << line; };
    io.environment = env;
    // The prompt is recorded before anything else, so tests can tell that a question was asked
    // even when there is no terminal to answer it.
    io.readSecret = [&r, &answers, terminal](const QString& prompt) -> std::optional<QString> {
      r.prompts << prompt;
      // No value means that there is no terminal. That differs from an empty text, which is what a
      // user gives by pressing Enter, and which also comes back once the prepared answers are used
      // up.
      if (!terminal) return std::nullopt;
      return answers.isEmpty() ? QString() : answers.takeFirst();
    };
    r.code = lw::cli::RunCommandLine(args, io);
    return r;
  }

  // No password in any argument the tools got, in what was printed, or in
  // any file below `folder`.
  void checkNoPasswordLeft(const QString& printed, const QString& folder) {
    // Looks at the runs that were waited for and at the detached ones. The helper gives a
    // description of the first trace it finds, so an empty text is the good result.
    const QString trace = qbtest::PasswordTrace(runner_->runs + runner_->detached, printed, folder);
    QVERIFY2(trace.isEmpty(), qPrintable(trace));
  }

  void checkPackage(const QString& apk, const QString& version) {
    // Serves builds for API level 34 only, as the target is fixed below. The caller gives the
    // version as aapt prints it after the package name, for example versionCode='7'
    // versionName='2.1'.
    int code = 0;
    const QString certs = Run("apksigner", {"verify", "--verbose", "--print-certs", apk}, &code);
    QVERIFY2(code == 0 && certs.contains("Verified using v2 scheme (APK Signature Scheme v2): true"),
             qPrintable(certs));
    const QString badging = Run("aapt", {"dump", "badging", apk});
    QVERIFY2(badging.contains("package: name='com.lame.app' " + version), qPrintable(badging));
    QVERIFY2(badging.contains("targetSdkVersion:'34'"), qPrintable(badging));
    // aapt prints the quotes inside the label with a backslash before each, so the text to find is
    // Lame & \"X\" and not the plain name.
    QVERIFY2(badging.contains("application-label:'Lame & \\\"X\\\"'"), qPrintable(badging));
    QVERIFY2(badging.contains("launchable-activity: name='com.lame.app.LameX'"), qPrintable(badging));
  }

 private slots:
  void initTestCase() {
    QB_REQUIRE_TOOL("keytool");
    QB_REQUIRE_TOOL("apksigner");
    QB_REQUIRE_TOOL("aapt");
    QB_REQUIRE_TOOL("zipalign");
    // In test mode the dialogs are answered from prepared values and recorded, and none waits for
    // a user. It has to be on before the first window is used.
    Dialogs::setTestMode(true);
    // The wizard's program folder is set up below root_, so the settings files that the windows
    // write land in the temporary folder.
    const QString copyProblem = qbtest::UseWizardProgramFolder(root_.path() + "/prog");
    QVERIFY2(copyProblem.isEmpty(), qPrintable(copyProblem));
    // Keeps the configuration of the user who runs the tests out of play, both for reading and for
    // writing.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.path() + "/config"));

    qbtest::TestSdkOptions options;
    // Appended to the default platforms, which stay: most tests build for android-34 and the one
    // on phone behaviour needs 36.
    options.platforms << 36;
    const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(root_.path() + "/SDK" + kHostile, options);
    QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
    sdk_ = sdk.folder;
    d8Fail_ = sdk.d8FailSwitch;
    d8Record_ = sdk.d8Record;
    awv_ = root_.path() + "/awv" + kHostile;
    const QString awvError = qbtest::MakeAmazonWebViewJars(awv_);
    QVERIFY2(awvError.isEmpty(), qPrintable(awvError));
    jdk_ = qbtest::JdkFolder();
    QVERIFY(QFileInfo(jdk_ + "/bin/java").isFile());

    keystore_ = root_.path() + "/keys" + kHostile + "/app.keystore";
    // The helper returns a problem text, empty on success. The store and the key have different
    // passwords, which the rows about a missing or wrong key password depend on.
    const QString keyProblem = qbtest::MakeSigningKeystore(keystore_);
    QVERIFY2(keyProblem.isEmpty(), qPrintable(keyProblem));

    icon_ = root_.path() + "/pictures" + kHostile + "/icon.png";
    QDir().mkpath(QFileInfo(icon_).path());
    QImage icon(160, 160, QImage::Format_ARGB32);
    icon.fill(QColor(10, 120, 200));
    // The line runs from corner to corner before the circle is cut out, so the cut also removes
    // its ends. The circle has radius 70 around (80, 80): the corner (0, 0) gives 6400 + 6400 =
    // 12800, more than 4900, and becomes transparent, while (80, 20) gives 3600 and stays.
    for (int i = 0; i < 160; ++i) icon.setPixelColor(i, i, Qt::yellow);
    // Round, so the adaptive icon's background shows around it.
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 160; ++x)
        if ((x - 80) * (x - 80) + (y - 80) * (y - 80) > 70 * 70) icon.setPixelColor(x, y, Qt::transparent);
    QVERIFY(icon.save(icon_, "PNG"));
  }

  // Qt calls this before each data row as well. The settings are removed so that no row finds the
  // tools of an earlier one, and the new runner starts with empty lists, so what it holds belongs
  // to this row.
  void init() {
    // The wizards of earlier tests wrote their settings when they closed.
    QFile::remove(qb::ProgramFile("Res/Android.xml"));
    QFile::remove(qb::ProgramFile("Res/Kindle.xml"));
    Dialogs::clearAsked();
    runner_ = std::make_shared<qbtest::RecordingRunner>();
    qb::SetProcessRunner(runner_);
  }
  // Takes this row's runner out of the process layer again, also after a row that failed.
  void cleanup() { qb::SetProcessRunner(nullptr); }

  // The wizard's build writes the project file; a fresh window opened on it
  // shows every field as it was, the picked icon included, and the window
  // asks for the password of the project's keystore.
  void wizardProjectReopensAsItWas_data() {
    QTest::addColumn<bool>("kindle");
    QTest::newRow("android") << false;
    QTest::newRow("kindle") << true;
  }
  void wizardProjectReopensAsItWas() {
    QFETCH(bool, kindle);
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    std::unique_ptr<TWizardBox> built = filledWizard(kindle, workspace);
    // The colour behind the adaptive icon, picked on the project page.
    const auto masked = [](TWizardBox* box, const char* name) { return Find<QLabel>(box, name)->pixmap().toImage(); };
    // Taken before a colour is picked, to be compared at the end with the preview after the return
    // to the edge colour.
    const QImage edgeRound = masked(built.get(), "AdaptivePrevRound");
    QVERIFY(!Find<QAbstractButton>(built.get(), "IconBackgroundEdge")->isEnabled());
    // The three parts 0x12, 0x34 and 0x56 must appear as #123456 in the project file and in the
    // generated resource.
    Dialogs::setNextColor(QColor(0x12, 0x34, 0x56));
    Find<QAbstractButton>(built.get(), "IconBackground")->click();
    QVERIFY(masked(built.get(), "AdaptivePrevRound") != edgeRound);
    QVERIFY(Find<QAbstractButton>(built.get(), "IconBackgroundEdge")->isEnabled());
    // A monochrome icon of its own, next to the icon.
    QImage mono(160, 160, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the bar is drawn. The bar is 20
    // pixels wide and 100 high, from (70, 30) to (89, 129).
    mono.fill(Qt::transparent);
    for (int y = 30; y < 130; ++y)
      for (int x = 70; x < 90; ++x) mono.setPixel(x, y, qRgba(255, 255, 255, 255));
    QVERIFY(mono.save(work.path() + "/mono.png"));
    // The preview made from the icon, kept to show that a refused picture leaves it alone and that
    // an accepted one changes it.
    const QImage fromIcon = masked(built.get(), "MonochromePrev");
    QVERIFY(!Find<QAbstractButton>(built.get(), "MonochromeFromIcon")->isEnabled());
    // A picture the icon's rules refuse is refused, and changes nothing.
    QVERIFY(mono.copy(0, 0, 160, 100).save(work.path() + "/wide.png"));
    // The picture offered next is 160 by 100 pixels, cut from the square one, so its shape is the
    // only thing wrong with it. The record is cleared so that the last dialog is the refusal.
    Dialogs::clearAsked();
    Dialogs::setNextFileName(work.path() + "/wide.png");
    Find<QAbstractButton>(built.get(), "SelectMonochromeBtn")->click();
    QVERIFY2(Dialogs::lastAsked().text.startsWith("The monochrome icon \"" + work.path() +
                                                  "/wide.png\" can't be used: "
                                                  "Application icon must be square image."),
             qPrintable(Dialogs::lastAsked().text));
    QCOMPARE(masked(built.get(), "MonochromePrev"), fromIcon);
    QVERIFY(!Find<QAbstractButton>(built.get(), "MonochromeFromIcon")->isEnabled());
    Dialogs::setNextFileName(work.path() + "/mono.png");
    Find<QAbstractButton>(built.get(), "SelectMonochromeBtn")->click();
    QVERIFY(masked(built.get(), "MonochromePrev") != fromIcon);
    QVERIFY(Find<QAbstractButton>(built.get(), "MonochromeFromIcon")->isEnabled());
    Dialogs::clearAsked();
    // The checks that follow read the project file and the package at once, so they count on the
    // click returning only after the build has ended.
    Find<QAbstractButton>(built.get(), "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    const QString projectFile = workspace + "/LameX/LameX.lwproj";
    QVERIFY(QFileInfo(projectFile).isFile());
    QVERIFY(QFileInfo(workspace + "/LameX/" + lw::kProjectIconFile).isFile());
    QVERIFY(QFileInfo(workspace + "/LameX/APK-Final/LameX.apk").isFile());
    const QByteArray written = qbtest::ReadAll(projectFile);
    // Both passwords are searched as UTF-8 bytes, in the whole file and not only in the fields
    // where one might expect them.
    QVERIFY2(!written.contains(kStorePassword.toUtf8()) && !written.contains(kKeyPassword.toUtf8()), written);
    QVERIFY2(written.contains("<IconBackground>#123456</IconBackground>"), written);
    QVERIFY(qbtest::ReadAll(workspace + "/LameX/res/values/ic_launcher.xml").contains("#123456"));
    QVERIFY2(written.contains("<MonochromeIcon>launcher-monochrome.png</MonochromeIcon>"), written);
    // Both pictures are brought to the same pixel format first, as a loaded PNG may come in
    // another one and only the pixels matter here. The layer's 432 pixels below are 108 units at
    // the factor 4 of xxxhdpi.
    QCOMPARE(QImage(workspace + "/LameX/" + lw::kProjectMonochromeFile).convertToFormat(QImage::Format_ARGB32), mono);
    QCOMPARE(QImage(workspace + "/LameX/res/mipmap-xxxhdpi/ic_launcher_monochrome.png")
                 .convertToFormat(QImage::Format_ARGB32),
             lw::OwnMonochrome(mono, 432).convertToFormat(QImage::Format_ARGB32));

    // The first window stays open beside the new one, because its fields, icons and previews are
    // what the new one is compared with.
    std::unique_ptr<TWizardBox> fresh;
    if (kindle)
      fresh = std::make_unique<TKindleBox>();
    else
      fresh = std::make_unique<TAndroidBox>();
    // The platforms of the SDK are loaded before the project is opened, so that its target is
    // among the choices. The page is set by hand, as the user would be on it when opening a
    // project.
    Find<QLineEdit>(fresh.get(), "DroidSDK")->setText(sdk_);
    Find<QAbstractButton>(fresh.get(), "ReloadAPIS")->click();
    Find<QStackedWidget>(fresh.get(), "MyTabs")->setCurrentWidget(Find<QWidget>(fresh.get(), "AndroidTab"));
    Dialogs::clearAsked();
    Dialogs::setNextFileName(projectFile);
    Find<QAbstractButton>(fresh.get(), "OpenProject")->click();
    QCOMPARE(Dialogs::asked().size(), 1);  // the file dialog, no message
    QCOMPARE(Dialogs::asked().first().kind, DialogRequest::Kind::OpenFile);

    // The whole list is compared, so a field that the project file drops or that the window does
    // not fill fails here by its name.
    QCOMPARE(FieldValues(fresh.get()), FieldValues(built.get()));
    // The opened target is at once the one the page gives the build and
    // the project file.
    QCOMPARE(fresh->apiLevel(), built->apiLevel());
    QCOMPARE(fresh->launcherIcons().size(), 6);
    for (int i = 0; i < 6; ++i) QCOMPARE(fresh->launcherIcons()[i], built->launcherIcons()[i]);
    for (const char* preview : {"AdaptivePrevRound", "AdaptivePrevSquircle", "MonochromePrev"})
      QCOMPARE(masked(fresh.get(), preview), masked(built.get(), preview));
    // Back to the monochrome layer made from the icon.
    Find<QAbstractButton>(fresh.get(), "MonochromeFromIcon")->click();
    // Shows that the layer made from the icon really differs from the picked picture. Without
    // that, the equal previews above would prove little.
    QVERIFY(masked(fresh.get(), "MonochromePrev") != masked(built.get(), "MonochromePrev"));
    QVERIFY(!Find<QAbstractButton>(fresh.get(), "MonochromeFromIcon")->isEnabled());
    // Back to the picture's edge colour.
    Find<QAbstractButton>(fresh.get(), "IconBackgroundEdge")->click();
    QCOMPARE(masked(fresh.get(), "AdaptivePrevRound"), edgeRound);
    QVERIFY(!Find<QAbstractButton>(fresh.get(), "IconBackgroundEdge")->isEnabled());
    // The keystore's password is not in the file: the window goes to the
    // keystore page for it, the key's password is for the user to give.
    QCOMPARE(Find<QStackedWidget>(fresh.get(), "MyTabs")->currentWidget()->objectName(), QString("Keystore"));
    // Both password fields must be empty, and the existing store must be chosen, so that the user
    // only has to type the passwords.
    QVERIFY(Find<QLineEdit>(fresh.get(), "storepass1")->text().isEmpty());
    QVERIFY(Find<QLineEdit>(fresh.get(), "PassEdit")->text().isEmpty());
    QVERIFY(Find<QRadioButton>(fresh.get(), "HaveStore")->isChecked());
    const QString log = Find<QPlainTextEdit>(fresh.get(), "CMemo")->toPlainText();
    QVERIFY2(log.contains("Project opened: " + projectFile), qPrintable(log));
  }

  // The Android wizard's last page chooses the package: the bundle is
  // built, its summary ends the log, and the project file keeps the
  // choice for the next opening. The Kindle wizard has no such choice.
  void wizardBuildsTheBundle() {
    QB_REQUIRE_TOOL("jarsigner");
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    std::unique_ptr<TWizardBox> built = filledWizard(false, workspace);
    // Index 0 is the APK and index 1 the bundle. The texts are checked before the index is used,
    // so a changed order fails here and not with an odd package later.
    auto* package = Find<QComboBox>(built.get(), "PackageBox");
    QCOMPARE(package->currentText(), QString("APK"));
    QCOMPARE(package->itemText(1), QString("App Bundle (.aab) for Google Play"));
    package->setCurrentIndex(1);
    Dialogs::clearAsked();
    Find<QAbstractButton>(built.get(), "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    const QString aab = workspace + "/LameX/APK-Final/LameX.aab";
    QVERIFY(QFileInfo(aab).isFile());
    // The choice replaces the APK and does not add to it, so only the bundle may lie in the final
    // folder.
    QVERIFY(!QFileInfo::exists(workspace + "/LameX/APK-Final/LameX.apk"));
    const QString log = Find<QPlainTextEdit>(built.get(), "CMemo")->toPlainText();
    QVERIFY2(log.contains("Google Play readiness:\n  Package name: com.lame.app\n"), qPrintable(log));
    QVERIFY2(log.contains("  App Bundle: " + aab + "\n"), qPrintable(log));
    QVERIFY2(log.contains("Warning: the target android-34 is below what Google Play takes"), qPrintable(log));
    // The log ends with what Play will say of the upload, after the package.
    const QStringList lines = log.split('\n');
    // Only the last two lines are taken, so text or an empty line after Google Play's verdict
    // would fail the comparison.
    QCOMPARE(lines.mid(lines.size() - 2),
             QStringList({"The signed package: " + aab,
                          "Google Play will refuse this App Bundle: it targets android-34, and since 2026-08-31 "
                          "Google Play takes only uploads that target android-36 or higher. Set the target to "
                          "android-36 or higher and build again."}));
    const QString projectFile = workspace + "/LameX/LameX.lwproj";
    QVERIFY(qbtest::ReadAll(projectFile).contains("<Package>aab</Package>"));
    checkNoPasswordLeft(log, workspace);

    // Opened on the project file alone, with the SDK typed in as for any new window, so the
    // package choice can only have come from the file.
    TAndroidBox fresh;
    Find<QLineEdit>(&fresh, "DroidSDK")->setText(sdk_);
    Find<QAbstractButton>(&fresh, "ReloadAPIS")->click();
    Find<QStackedWidget>(&fresh, "MyTabs")->setCurrentWidget(Find<QWidget>(&fresh, "AndroidTab"));
    Dialogs::setNextFileName(projectFile);
    Find<QAbstractButton>(&fresh, "OpenProject")->click();
    QCOMPARE(Find<QComboBox>(&fresh, "PackageBox")->currentIndex(), 1);

    TKindleBox kindle;
    // Asked through Qt directly, as findChild gives a null pointer for a child that is not there,
    // and its absence is the expected result.
    QVERIFY(!kindle.findChild<QComboBox*>("PackageBox"));
  }

  // A file the window cannot take gives a message and leaves every field
  // as it was.
  void brokenProjectChangesNothing_data() {
    // The texts to find have to match the file that writeProject makes, letter for letter. A
    // change there or in the file format calls for a change here.
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<QString>("message");
    QTest::newRow("future version") << "version=\"1\">"
                                    << "version=\"3\">"
                                    << "newer Loomwright (project format 3)";
    QTest::newRow("missing field") << "<AppName>Lame &amp; \"X\"</AppName>"
                                   << ""
                                   << "no field \"AppName\"";
    // The switch is on in a fresh project and is written as -1, so a word in its place is a value
    // of the wrong type.
    QTest::newRow("wrong type") << "<NoCache>-1</NoCache>"
                                << "<NoCache>often</NoCache>"
                                << "not \"often\"";
    QTest::newRow("unknown variant") << "<Variant>Android</Variant>"
                                     << "<Variant>Tizen</Variant>"
                                     << "unknown variant \"Tizen\"";
    QTest::newRow("the other wizard's") << "<Variant>Android</Variant>"
                                        << "<Variant>Kindle</Variant>"
                                        << "This is a Kindle Fire project: open it in the Kindle FireOS Packager.";
    // One above the highest version code, 2100000000, so the row tests the border itself.
    QTest::newRow("version code above Android's") << "<VersionCode>7</VersionCode>"
                                                  << "<VersionCode>2100000001</VersionCode>"
                                                  << "from 1 to 2100000000, not \"2100000001\"";
  }
  void brokenProjectChangesNothing() {
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString path = writeProject(work.path());
    QString text = QString::fromUtf8(qbtest::ReadAll(path));
    // Makes sure that the text is there before it is replaced. Otherwise the replacement would do
    // nothing, and an intact project would be opened.
    QVERIFY2(text.contains(find), qPrintable(text));
    QVERIFY(qb::WriteFileAtomic(path, text.replace(find, replace).toUtf8()));

    TAndroidBox box;
    // The fields are filled with values that the project file does not have, so a field
    // overwritten from the file cannot look unchanged.
    qbtest::FillProjectPage(&box, work.path() + "/other", "Other", "android-34");
    Find<QLineEdit>(&box, "storefile")->setText("/keys/other.jks");
    Find<QLineEdit>(&box, "storepass1")->setText("secret");
    const QStringList before = FieldValues(&box);
    const QImage icon = box.launcherIcons().first();
    Dialogs::clearAsked();
    Dialogs::setNextFileName(path);
    Find<QAbstractButton>(&box, "OpenProject")->click();
    // One dialog to pick the file and one with the error; a second message for the same problem
    // would make three.
    QCOMPARE(Dialogs::asked().size(), 2);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains(message), qPrintable(Dialogs::lastAsked().text));
    QCOMPARE(FieldValues(&box), before);
    QCOMPARE(box.launcherIcons().first(), icon);
    // The password is not among the values of FieldValues, so it is compared by itself.
    QCOMPARE(Find<QLineEdit>(&box, "storepass1")->text(), QString("secret"));
    // A project that opens leads to the keystore page, so staying on this one is a further sign
    // that the file was refused.
    QCOMPARE(Find<QStackedWidget>(&box, "MyTabs")->currentWidget()->objectName(), QString("AndroidTab"));
  }

  // A project of a later release (version code above 100) opens with its
  // version code, as the command line builds it.
  void laterReleaseOpens() {
    QTemporaryDir work;
    const QString path = writeProject(work.path());
    QString text = QString::fromUtf8(qbtest::ReadAll(path));
    QVERIFY(qb::WriteFileAtomic(
        path, text.replace("<VersionCode>7</VersionCode>", "<VersionCode>250</VersionCode>").toUtf8()));
    TAndroidBox box;
    qbtest::FillProjectPage(&box, work.path() + "/other", "Other", "android-34");
    Dialogs::clearAsked();
    Dialogs::setNextFileName(path);
    Find<QAbstractButton>(&box, "OpenProject")->click();
    QVERIFY2(Dialogs::asked().size() == 1, qPrintable(Dialogs::lastAsked().text));  // the file dialog, no message
    // A spin box cuts a value down to its maximum without a word, so a limit of 100 would show 100
    // here and the next build would go out with it.
    QCOMPARE(Find<QSpinBox>(&box, "VCode")->value(), 250);
  }

  // The build's check holds every field rule for both front ends: a
  // version name the command line refuses (pasted into the window, where
  // the filter does not see it) is refused by the window's build too, and
  // nothing is built or remembered.
  void versionNameRefusedByBothFrontEnds_data() {
    QTest::addColumn<bool>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    // Each name goes through both ways with the same expected text, so a rule held by one front
    // end only, or worded differently, fails one of the two rows.
    for (const bool window : {true, false}) {
      const char* where = window ? "window" : "command line";
      QTest::addRow("%s, empty", where) << window << ""
                                        << "The version name \"\" needs at least one digit, like 1.0.";
      QTest::addRow("%s, a dot", where) << window << "."
                                        << "The version name \".\" needs at least one digit, like 1.0.";
      QTest::addRow("%s, letters", where) << window << "beta"
                                          << "The version name \"beta\" may hold only digits and dots, like 1.0.2.";
    }
  }
  void versionNameRefusedByBothFrontEnds() {
    QFETCH(bool, window);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    if (window) {
      std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
      Find<QLineEdit>(box.get(), "VName")->setText(name);  // as Ctrl+V leaves it
      Dialogs::clearAsked();
      // Forgets whatever ran while the window was being filled, so the empty list below speaks of
      // the click alone.
      runner_->runs.clear();
      Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
      QCOMPARE(Dialogs::asked().size(), 1);
      QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
      QCOMPARE(Dialogs::lastAsked().text, message);
      QVERIFY(runner_->runs.isEmpty());
      QVERIFY(!QFileInfo::exists(workspace + "/LameX/LameX.lwproj"));
    } else {
      const QString path = writeProject(workspace);
      const CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_, "--version-name", name}, passwords());
      QCOMPARE(r.code, int(qb::cli::BadInput));
      QCOMPARE(r.err, QStringList{message});
      // The refusal has to come before even keytool is started.
      QVERIFY(runner_->runs.isEmpty());
    }
    QVERIFY(!QFileInfo::exists(workspace + "/LameX/APK-Final/LameX.apk"));
  }

  // A picture over Qt's allocation limit is named with its size and the
  // limit, read before it is decoded, in the window and on the command line.
  void pictureOverTheLimitIsNamed_data() {
    QTest::addColumn<bool>("window");
    QTest::newRow("window") << true;
    QTest::newRow("command line") << false;
  }
  void pictureOverTheLimitIsNamed() {
    QFETCH(bool, window);
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    // The project gets its normal icon first; the file is then overwritten under the same name, so
    // the project still points at it.
    const QString path = writeProject(workspace, false, "android-34", true);
    const QString picture = workspace + "/LameX/" + lw::kProjectIconFile;
    // At 4 bytes for each pixel this picture takes 4,000,000 bytes once decoded, well above the
    // limit of 1 MB set below, although the PNG of a single colour is small.
    QImage big(1000, 1000, QImage::Format_ARGB32);
    big.fill(Qt::red);
    QVERIFY(big.save(picture, "PNG"));
    // The limit holds for the whole process and not for one reader, so the old value is kept for
    // the tests that follow.
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);  // MB: a 1000x1000 picture needs 4
    // Restores the limit when the test is left in any way. The check macros return from the
    // function at once, so a line at its end would be skipped on a failure.
    const auto restore = qScopeGuard([limit] { QImageReader::setAllocationLimit(limit); });
    QString said;
    if (window) {
      TAndroidBox box;
      Dialogs::clearAsked();
      Dialogs::setNextFileName(picture);
      Find<QAbstractButton>(&box, "SelectIconBtn")->click();
      QCOMPARE(Dialogs::asked().size(), 2);
      QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
      said = Dialogs::lastAsked().text;
    } else {
      const CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
      QCOMPARE(r.code, int(qb::cli::BadInput));
      said = r.err.join('\n');
    }
    // The message turns the limit into a size one can picture: 1 MB is 1048576 bytes, or 262144
    // pixels of 4 bytes, which is 512 by 512.
    QVERIFY2(said.contains(QDir::toNativeSeparators(picture)) && said.contains("it is 1000x1000 pixels") &&
                 said.contains("the 1 MB a picture may take once read (about 512x512 pixels"),
             qPrintable(said));
  }

  // A platform of SDK extensions (android-34-ext12) is built for its API
  // level against its own android.jar, from the window and the command line.
  void extensionPlatformBuilds_data() {
    QTest::addColumn<bool>("window");
    QTest::newRow("window") << true;
    QTest::newRow("command line") << false;
  }
  void extensionPlatformBuilds() {
    QFETCH(bool, window);
    // The extra platform goes into the SDK that all tests share, as a folder with nothing but its
    // own android.jar.
    const QString ext = sdk_ + "/platforms/android-34-ext12";
    QVERIFY(QDir().mkpath(ext));
    // Set up before the jar is copied, so that the folder goes away even if the copy or a later
    // check fails and the other tests do not see it.
    const auto removeExt = qScopeGuard([&ext] { QDir(ext).removeRecursively(); });
    QVERIFY(QFile::copy(sdk_ + "/platforms/android-34/android.jar", ext + "/android.jar"));
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    const QString apk = workspace + "/LameX/APK-Final/LameX.apk";
    if (window) {
      std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
      Find<QComboBox>(box.get(), "APIBox")->addItem("android-34-ext12");
      Find<QComboBox>(box.get(), "APIBox")->setCurrentText("android-34-ext12");
      // filledWizard has already left the project page, so the window goes back to it and Next is
      // pressed again, this time with the extension platform chosen.
      box->showPage(WizardPage::Project);
      Dialogs::clearAsked();
      Find<QAbstractButton>(box.get(), "NextTab4")->click();
      QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::lastAsked().text));
      QCOMPARE(box->currentPage(), WizardPage::Build);
      // The level is the number after "android-", without the extension: android-34-ext12 gives
      // 34.
      QCOMPARE(box->apiLevel(), 34);
      Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
      QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::lastAsked().text));
    } else {
      const QString path = writeProject(workspace, false, "android-34-ext12");
      const CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
      QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    }
    QVERIFY(QFileInfo(apk).isFile());
    checkPackage(apk, "versionCode='7' versionName='2.1'");
    // Collected over all runs, as not every tool gets the platform's jar, but at least one must
    // have been given this one.
    bool extJar = false;
    for (const qb::ProcessSpec& run : runner_->runs) {
      extJar = extJar || run.arguments.contains(ext + "/android.jar");
      // The slash at the end matters: /platforms/android-34/ does not occur in
      // /platforms/android-34-ext12/, so only the use of the plain platform is caught.
      QVERIFY2(!run.arguments.join(' ').contains("/platforms/android-34/"), qPrintable(run.arguments.join(' ')));
    }
    QVERIFY(extJar);
  }

  // "Loomwright build": the signed, verified package of the project, with
  // this release's version code when one is given; the passwords from the
  // environment or typed at the prompts, never in an argument, a file or
  // what was printed.
  void commandLineBuildsTheProject_data() {
    // Some words in these lists are no options: "settings", "pkcs12", "newline" and "{mono}" tell
    // the test what to prepare, and it takes them out or replaces them before the command runs.
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<bool>("typed");  // the passwords typed at the prompts
    QTest::addColumn<QString>("version");
    QTest::newRow("as the project says") << false << QStringList() << false << "versionCode='7' versionName='2.1'";
    QTest::newRow("tools of the wizard's settings")
        << false << QStringList{"settings"} << false << "versionCode='7' versionName='2.1'";
    // Gives one option with its value as the next argument and the other with an equals sign, so
    // both ways of writing are covered.
    QTest::newRow("release version") << false << QStringList{"--version-code", "250", "--version-name=2.2"} << false
                                     << "versionCode='250' versionName='2.2'";
    QTest::newRow("passwords typed") << false << QStringList() << true << "versionCode='7' versionName='2.1'";
    QTest::newRow("kindle") << true << QStringList{"--webview", awv_} << false << "versionCode='7' versionName='2.1'";
    // A PKCS12 store made by keytool signs too: its key has the store's
    // password, so only that one is given.
    QTest::newRow("PKCS12 keystore") << false << QStringList{"pkcs12"} << false << "versionCode='7' versionName='2.1'";
    // The mixed case of the letters is deliberate: the resource must hold the colour as #aabb0c.
    QTest::newRow("icon background") << false << QStringList{"--icon-background", "#AaBb0C"} << false
                                     << "versionCode='7' versionName='2.1'";
    // A line break in the workspace's name does not split the last line.
    QTest::newRow("line break in the workspace")
        << false << QStringList{"newline"} << false << "versionCode='7' versionName='2.1'";
    QTest::newRow("monochrome icon") << false << QStringList{"--monochrome-icon", "{mono}"} << false
                                     << "versionCode='7' versionName='2.1'";
  }
  void commandLineBuildsTheProject() {
    QFETCH(bool, kindle);
    QFETCH(QStringList, extra);
    QFETCH(bool, typed);
    QFETCH(QString, version);
    QTemporaryDir work;
    // removeAll returns how many entries it took out, so one call both notices the marker and
    // keeps it from reaching the command.
    const bool newline = extra.removeAll("newline") > 0;
    const QString workspace = work.path() + "/out" + kHostile + (newline ? "\nnext" : "");
    const QString path = writeProject(workspace, kindle, "android-34", true);
    QVERIFY(!path.isEmpty());
    const QString apk = workspace + "/LameX/APK-Final/LameX.apk";

    // The two tools are given in the two forms an option can have, apart and with an equals sign.
    QStringList tools{"--sdk", sdk_, "--jdk=" + jdk_};
    if (extra == QStringList{"settings"}) {
      // The tools as the wizard saved them, the keystore and alias from the project.
      pugi::xml_document doc;
      lw::BuilderSettings settings;
      settings.androidSdk = sdk_;
      settings.jdk = jdk_;
      // Names a keystore that is not there. The build can succeed only if it takes the keystore of
      // the project and not the one in the settings.
      settings.keystore = "/elsewhere/other.keystore";
      lw::WriteBuilderSettings(doc, settings, false, [](const QString&) { return std::nullopt; });
      QVERIFY(qb::xml::SaveFile(doc, qb::ProgramFile("Res/Android.xml")));
      // Without the two options the SDK and the JDK can come from nowhere but the settings file
      // written above.
      tools.clear();
      extra.clear();
    }
    // When the passwords are typed, the environment is left empty, so that the command has to ask
    // for both.
    QProcessEnvironment env = typed ? QProcessEnvironment() : passwords();
    // The JDK's PKCS12 store takes ASCII passwords only.
    const QString asciiPassword = QStringLiteral("st$re %p% !x! \"q\"");
    if (extra == QStringList{"pkcs12"}) {
      const QString store = work.path() + "/keys" + kHostile + "/app.p12";
      QDir().mkpath(QFileInfo(store).path());
      const QString made = Run("keytool", {"-genkeypair", "-keyalg", "RSA", "-keysize", "2048", "-dname",
                                           "cn=Lame, c=LV", "-alias", qbtest::kKeyAlias, "-keystore", store,
                                           "-storetype", "PKCS12", "-storepass", asciiPassword, "-validity", "9125"});
      QVERIFY2(QFileInfo(store).isFile(), qPrintable(made));
      extra = QStringList{"--keystore", store};
      // Replaces the usual password with the one of this store. The key's variable is removed, so
      // the command has to try the store's password for the key.
      env.insert("LOOMWRIGHT_STOREPASS", asciiPassword);
      env.remove("LOOMWRIGHT_KEYPASS");
    }
    // A half transparent bar, 110 pixels wide and 40 high, on a transparent ground. It is drawn in
    // all rows but saved only for the one that uses it.
    QImage mono(150, 150, QImage::Format_ARGB32);
    mono.fill(Qt::transparent);
    for (int y = 20; y < 60; ++y)
      for (int x = 20; x < 130; ++x) mono.setPixel(x, y, qRgba(0, 0, 0, 200));
    // indexOf gives -1 when the marker is missing. Otherwise its place in the list is known, and
    // the real path goes there, right behind its option.
    if (const qsizetype at = extra.indexOf("{mono}"); at >= 0) {
      QVERIFY(mono.save(work.path() + "/mono.png"));
      extra[at] = work.path() + "/mono.png";
    }
    // The answers stand in the order of the questions, the keystore's password first and the key's
    // second. They are used only when `typed` says that there is a terminal.
    const CommandRun r =
        command(QStringList{"build", path} + tools + extra, env, {kStorePassword, kKeyPassword}, typed);
    // The PKCS12 row has a password of its own, so its absence from the output is checked here by
    // itself.
    QVERIFY(!r.all().contains(asciiPassword));
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QVERIFY(r.err.isEmpty());
    // A line break in the path is printed as a backslash and an n, so that a script reading the
    // last line gets the whole path.
    QCOMPARE(r.out.last(), "Signed package: " + QString(apk).replace("\n", "\\n"));
    // Leaves off the first letter to count the text both at the start of a line and inside a
    // sentence, with a capital or a small s.
    QCOMPARE(r.all().count("igned package: "), 1);  // named once
    for (int step = 1; step <= 5; ++step) QVERIFY2(r.out.join('\n').contains(QString("Step %1 of 5").arg(step)), "");
    QVERIFY(r.out.contains("stand-in d8 wrote classes.dex"));  // the tools' own output
    // Two prompts when the passwords are typed, one for the store and one for the key, and none
    // when the environment gives them.
    QCOMPARE(r.prompts.size(), typed ? 2 : 0);
    checkPackage(apk, version);
    // The launcher icons are made from the project's picture.
    const QImage launcher(workspace + "/LameX/res/drawable-xxxhdpi/ic_launcher.png");
    // The first icon of the list is the one for xxxhdpi. Making it again from the original picture
    // proves that the build used the project's icon and not a default one.
    QCOMPARE(launcher.convertToFormat(QImage::Format_ARGB32),
             lw::MakeLauncherIcons(QImage(icon_)).first().convertToFormat(QImage::Format_ARGB32));
    // The adaptive icon's background: the option's, else the picture's edge.
    const qsizetype backgroundAt = extra.indexOf("--icon-background");
    // The option's colour is expected in small letters. In the other rows it is worked out from
    // the picture with the same functions the program has.
    const QString background =
        backgroundAt >= 0 ? "#aabb0c" : lw::IconBackgroundText(lw::PictureEdgeColour(QImage(icon_)));
    QVERIFY2(qbtest::ReadAll(workspace + "/LameX/res/values/ic_launcher.xml").contains(background.toUtf8()),
             qPrintable(background));
    QCOMPARE(QImage(workspace + "/LameX/APK-Final/LameX-play-512.png").size(), QSize(512, 512));
    // The monochrome layer: the option's picture, else made from the icon.
    const QImage monochromeLayer(workspace + "/LameX/res/mipmap-xxxhdpi/ic_launcher_monochrome.png");
    // Without a picture of its own, the layer is worked out from the icon and the background
    // colour, so a wrong background would show here as well.
    QCOMPARE(monochromeLayer.convertToFormat(QImage::Format_ARGB32),
             (extra.contains("--monochrome-icon") ? lw::OwnMonochrome(mono, 432)
                                                  : lw::AdaptiveMonochrome(QImage(icon_), QColor(background), 432))
                 .convertToFormat(QImage::Format_ARGB32));
    // The command line does not change the project.
    lw::ProjectFileRead read = lw::ReadProjectFile(path);
    QVERIFY(read.project);
    // The row with --version-code 250 comes through here too: its package has 250, but the project
    // file must still say 7.
    QCOMPARE(read.project->versionCode, 7);
    QCOMPARE(read.project->iconBackground, QString());
    checkNoPasswordLeft(r.all(), workspace);
  }

  // What the app does on a phone, chosen in the wizard and on the command
  // line: a new project serves its local pages from https and opens other
  // sites in the browser; the project file keeps the choices, the options
  // replace them for one build, and the page says what switching an
  // existing project to https does to its players' saves.
  void phoneChoicesByBothFrontEnds() {
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    // Level 36 is used here and not the usual 34, and the target is read back from the package
    // below.
    std::unique_ptr<TWizardBox> built = filledWizard(false, workspace, 36);
    // The first entry is https and the second is file. These are the choices of a new project,
    // checked before anything is changed.
    QCOMPARE(Find<QComboBox>(built.get(), "ContentOrigin")->currentIndex(), 0);
    QVERIFY(Find<QCheckBox>(built.get(), "ExternalLinks")->isChecked());
    QVERIFY(!Find<QCheckBox>(built.get(), "GameApp")->isChecked());
    QCOMPARE(Find<QComboBox>(built.get(), "OrientationBox")->currentIndex(), 0);
    QVERIFY(Find<QLabel>(built.get(), "ContentOriginNote")->text().isEmpty());
    Dialogs::clearAsked();
    Find<QAbstractButton>(built.get(), "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    const QString project = workspace + "/LameX";
    QVERIFY(QFileInfo(project + "/APK-Final/LameX.apk").isFile());
    // Sources lie in the folder of the package. The file compared next ends with a line break, so
    // splitting it leaves one empty text at the end, which the added QString() stands for.
    const QString sources = project + "/src/com/lame/app/";
    // The server the browser test runs behind its bridge, for this package.
    QCOMPARE(QString::fromUtf8(qbtest::ReadAll(sources + "LocalContent.java")).split("\r\n"),
             lw::LocalContentSourceLines("com.lame.app") << QString());
    QVERIFY(QFileInfo(sources + "LinkRouter.java").isFile());
    QVERIFY2(Run("aapt", {"dump", "badging", project + "/APK-Final/LameX.apk"}).contains("targetSdkVersion:'36'"),
             "the target");
    QString activity = QString::fromUtf8(qbtest::ReadAll(sources + "LameX.java"));
    QVERIFY(activity.contains("return localContent.serve(request);"));
    QVERIFY(activity.contains("BackCallback.register(this"));
    // The second value says whether foreign links go to the browser: true here, and false after
    // the build with --external-links inside.
    QVERIFY(activity.contains("new LinkRouter(homeUrl, true)"));
    const QString log = Find<QPlainTextEdit>(built.get(), "CMemo")->toPlainText();
    QVERIFY2(log.contains("Local content: served from https://appassets.androidplatform.net/assets/start page.html"),
             qPrintable(log));
    // The choices are written out even where they are the defaults, so the file shows in plain
    // words how the app will behave.
    const QByteArray file = qbtest::ReadAll(project + "/LameX.lwproj");
    QVERIFY2(file.contains("<ContentOrigin>https</ContentOrigin>") &&
                 file.contains("<ExternalLinks>browser</ExternalLinks>") && file.contains("<Game>0</Game>") &&
                 file.contains("<Orientation>any</Orientation>"),
             file);

    // The command line: the options replace the project's choices for one build.
    const CommandRun r = command({"build", project + "/LameX.lwproj", "--sdk", sdk_, "--jdk", jdk_, "--content-origin",
                                  "file", "--external-links", "inside", "--game", "--orientation", "portrait"},
                                 passwords());
    // This build runs in the project folder of the window's build, so it also shows what happens
    // to files that an earlier build left there.
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QVERIFY2(r.all().contains("Game: the screen stays on"), qPrintable(r.all()));
    QVERIFY(!QFileInfo::exists(sources + "LocalContent.java"));  // the earlier build's, removed
    activity = QString::fromUtf8(qbtest::ReadAll(sources + "LameX.java"));
    QVERIFY(!activity.contains("localContent"));
    QVERIFY(activity.contains("new LinkRouter(homeUrl, false)"));
    QVERIFY(activity.contains("FLAG_KEEP_SCREEN_ON"));
    const QString tree = Run("aapt", {"dump", "xmltree", project + "/APK-Final/LameX.apk", "AndroidManifest.xml"});
    // Two of the options are read back from the finished manifest: --game gives the category 0,
    // and --orientation portrait gives the value 0xc.
    QVERIFY2(tree.contains("A: android:appCategory(0x01010545)=(type 0x10)0x0"), qPrintable(tree));
    QVERIFY2(tree.contains("A: android:screenOrientation(0x0101001e)=(type 0x10)0xc"), qPrintable(tree));
    // The options counted for one build only: the package was made with file, and the project
    // still says https.
    QCOMPARE(lw::ReadProjectFile(project + "/LameX.lwproj").project->contentOrigin, lw::ContentOrigin::Https);

    // An existing project built with file:// that is switched to https
    // warns about the saves.
    lw::Project old = *lw::ReadProjectFile(project + "/LameX.lwproj").project;
    // Turns the project into one that was built with file, so that the window has something to
    // switch away from.
    old.contentOrigin = lw::ContentOrigin::File;
    QVERIFY(lw::WriteProjectFile(project + "/LameX.lwproj", old, nullptr));
    TAndroidBox fresh;
    Find<QLineEdit>(&fresh, "DroidSDK")->setText(sdk_);
    Find<QAbstractButton>(&fresh, "ReloadAPIS")->click();
    Find<QStackedWidget>(&fresh, "MyTabs")->setCurrentWidget(Find<QWidget>(&fresh, "AndroidTab"));
    Dialogs::setNextFileName(project + "/LameX.lwproj");
    Find<QAbstractButton>(&fresh, "OpenProject")->click();
    auto* origin = Find<QComboBox>(&fresh, "ContentOrigin");
    // The note stays empty after opening, because showing the stored choice is not a switch. It
    // has to appear only when the choice is changed.
    QCOMPARE(origin->currentIndex(), 1);
    QVERIFY(Find<QLabel>(&fresh, "ContentOriginNote")->text().isEmpty());
    // Changing the index is enough to bring up the warning; no build and no other button is
    // needed.
    origin->setCurrentIndex(0);
    QVERIFY2(Find<QLabel>(&fresh, "ContentOriginNote")->text().contains("saved games"),
             qPrintable(Find<QLabel>(&fresh, "ContentOriginNote")->text()));

    // Kindle Fire keeps file://, and its page says why.
    TKindleBox kindle;
    // The choice is shown but locked to the second entry, so the user sees what applies and can
    // read the reason next to it.
    QVERIFY(!Find<QComboBox>(&kindle, "ContentOrigin")->isEnabled());
    QCOMPARE(Find<QComboBox>(&kindle, "ContentOrigin")->currentIndex(), 1);
    QVERIFY(Find<QLabel>(&kindle, "ContentOriginNote")->text().contains("Amazon WebView"));
  }

  // Each way a build cannot start, or fails, has its exit code and message,
  // and nothing is built.
  void commandLineExitCodes_data() {
    QTest::addColumn<QStringList>("args");  // "{project}" stands for the project file
    QTest::addColumn<bool>("withPasswords");
    // The codes fall into three groups: 1 when a tool failed during the build, 2 for bad input,
    // and 3 for a tool or platform that is not there.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // Good tools for the rows that are about something else, so that no row fails for a missing
    // SDK or JDK before it reaches its own point.
    const QStringList tools{"--sdk", sdk_, "--jdk", jdk_};
    QTest::newRow("unknown command") << QStringList{"bulid", "{project}"} << true << 2 << "Unknown command \"bulid\"";
    // There is no option for a password, in keeping with the rule checked all over this class that
    // none may stand in an argument.
    QTest::newRow("a password option") << QStringList{"build", "{project}", "--storepass", "x"} + tools << true << 2
                                       << "Unknown option --storepass for build.";
    QTest::newRow("no project") << QStringList{"build"} + tools << true << 2 << "takes one project file";
    // The word after --sdk is itself an option, so it must not be swallowed as the folder; the
    // message names the option that lacks its value.
    QTest::newRow("an option as a value") << QStringList{"build", "{project}", "--sdk", "--jdk", jdk_} << true << 2
                                          << "Option --sdk needs a value <folder>.";
    QTest::newRow("two projects") << QStringList{"build", "{project}", "{project}"} + tools << true << 2
                                  << "takes one project file";
    QTest::newRow("option without value")
        << QStringList{"build", "{project}", "--sdk"} << true << 2 << "Option --sdk needs a value <folder>.";
    QTest::newRow("missing project file")
        << QStringList{"build", "/nowhere/LameX.lwproj"} + tools << true << 2 << "Cannot read";
    QTest::newRow("version code 0") << QStringList{"build", "{project}", "--version-code", "0"} + tools << true << 2
                                    << "must be a whole number from 1 to 2100000000, not \"0\"";
    QTest::newRow("version name of letters") << QStringList{"build", "{project}", "--version-name", "2.x"} + tools
                                             << true << 2 << "may hold only digits and dots";
    QTest::newRow("icon background no colour") << QStringList{"build", "{project}", "--icon-background", "blue"} + tools
                                               << true << 2 << "The icon background \"blue\" is no colour";
    QTest::newRow("content origin of no kind") << QStringList{"build", "{project}", "--content-origin", "ftp"} + tools
                                               << true << 2 << "--content-origin takes https or file, not \"ftp\"";
    QTest::newRow("links of no kind") << QStringList{"build", "{project}", "--external-links=outside"} + tools << true
                                      << 2 << "--external-links takes browser or inside, not \"outside\"";
    QTest::newRow("orientation of no kind") << QStringList{"build", "{project}", "--orientation", "up"} + tools << true
                                            << 2 << "--orientation takes any, portrait or landscape, not \"up\"";
    // Neither of the two wins by its place in the line. Giving both is refused.
    QTest::newRow("game and no game") << QStringList{"build", "{project}", "--game", "--no-game"} + tools << true << 2
                                      << "--game and --no-game can't both be given.";
    QTest::newRow("no password, no terminal")
        << QStringList{"build", "{project}"} + tools << false << 2 << "No keystore password: set LOOMWRIGHT_STOREPASS";
    // A published package can never change: a letter outside ASCII is
    // refused with why, never left out.
    QTest::newRow("package with a letter outside ASCII")
        << QStringList{"build", "{project}", "--non-ascii-package"} + tools << true << 2
        << QString::fromUtf8("Invalid package name \"com.trial.g\u00e4me\"!\n") + "Every part between the dots";
    QTest::newRow("package with a letter outside ASCII, the reason")
        << QStringList{"build", "{project}", "--non-ascii-package"} + tools << true << 2
        << QString::fromUtf8("\"\u00e4\" is a letter outside ASCII.");
    // Refused before any tool: a project named like a class its activity
    // uses, a field given twice, a package no file system holds.
    QTest::newRow("project named like a class the activity uses")
        << QStringList{"build", "{named Bundle}"} + tools << true << 2
        << "The project name \"Bundle\" can't be used: it is also the Java class name of the activity, and the "
           "activity uses \"Bundle\" (android.os.Bundle).";
    QTest::newRow("package given twice") << QStringList{"build", "{project}", "--package-twice"} + tools << true << 2
                                         << "The field \"PackageId\" is in the project file 2 times";
    QTest::newRow("package of 100000 letters") << QStringList{"build", "{project}", "--long-package"} + tools << true
                                               << 2 << "of the package name is 100000 letters long";
    QTest::newRow("monochrome icon missing")
        << QStringList{"build", "{project}", "--monochrome-icon", "/nowhere/m.png"} + tools << true << 2
        << "The monochrome icon \"/nowhere/m.png\" can't be used";
    // A project that names no key: the options that give one.
    QTest::newRow("no keystore, no alias")
        << QStringList{"build", "{project}", "--no-key-in-project"} + tools << true << 2
        << "No keystore: give --keystore, or build the project once in the wizard.\nNo key alias: give --alias.";
    QTest::newRow("keystore missing") << QStringList{"build", "{project}", "--keystore", "/nowhere/k.jks"} + tools
                                      << true << 2 << "Can't find the keystore";
    // init has removed the settings file, so without --sdk there is no other place from which the
    // folder could come.
    QTest::newRow("no SDK") << QStringList{"build", "{project}", "--jdk", jdk_} << true << 3 << "No Android SDK is set";
    QTest::newRow("SDK without tools") << QStringList{"build", "{project}", "--sdk", "{empty}", "--jdk", jdk_} << true
                                       << 3 << "Can't find the Android build tools or tools/android in the Android SDK";
    // The marker writes a settings file whose SDK folder is empty. The message has to say where
    // the folder came from, as the user did not type it on this line.
    QTest::newRow("SDK of the settings without tools")
        << QStringList{"build", "{project}", "--settings-empty-sdk"} << true << 3
        << "comes from the Android wizard's settings; give --sdk to use "
           "another.";
    QTest::newRow("no JDK") << QStringList{"build", "{project}", "--sdk", sdk_, "--jdk", "{empty}"} << true << 3
                            << "Can't find the /bin/javac in";
    // The command line names the location it looked in and its option.
    QTest::newRow("no JDK, the folder and option named")
        << QStringList{"build", "{project}", "--sdk", sdk_, "--jdk", "{empty}"} << true << 3
        << "Can't find the /bin/javac in\nJava JDK folder. Make sure it's not JRE folder.\nThe JDK folder looked in: "
           "\"{empty}\" (--jdk gives another).";
    QTest::newRow("kindle, the WebView folder and option named")
        << QStringList{"build", "{kindle}", "--webview", "{empty}"} + tools << true << 3
        << "Can't find the /awv_interface.jar in\nAmazon WebView API folder.\nThe Amazon WebView folder looked in: "
           "\"{empty}\" (--webview gives another).";
    // The project asks for android-30, which the shared SDK does not have, while the project file
    // itself is in order.
    QTest::newRow("target not installed")
        << QStringList{"build", "{project30}"} + tools << true << 3 << "target android-30 is not installed";
    QTest::newRow("kindle without webview")
        << QStringList{"build", "{kindle}"} + tools << true << 3 << "Can't find the /awv_interface.jar in";
    QTest::newRow("d8 fails") << QStringList{"build", "{project}", "--d8-fails"} + tools << true << 1
                              << "The build stopped at step 3 of 5";
    // Without a key password the store's is tried (this key has its own),
    // and nobody is asked: a script that sets one variable does not hang.
    // A key password the keystore refuses is bad input found before any
    // tool runs (keytool proves it): its cause, and the variable to set.
    const QString keyRefused =
        "The password of the key \"lame key\" is wrong:\n"
        "Cannot recover key\n\nSet LOOMWRIGHT_KEYPASS to the key's password";
    // Both rows expect the same text, because a missing key password and a wrong one end the same
    // way: the key does not open, and the variable to set is named.
    QTest::newRow("only the keystore password")
        << QStringList{"build", "{project}", "--no-key-password"} + tools << true << 2 << keyRefused;
    QTest::newRow("wrong key password") << QStringList{"build", "{project}", "--wrong-key"} + tools << true << 2
                                        << keyRefused;
    // keytool opens the store before the build: a password it refuses, or a
    // key it lacks, is bad input found before any step.
    QTest::newRow("wrong keystore password")
        << QStringList{"build", "{project}", "--wrong-store"} + tools << true << 2
        << "Can't open the keystore \"app.keystore\":\nKeystore was tampered with, or password was incorrect\n"
           "Check its password, and that the file is a keystore.\nSet LOOMWRIGHT_STOREPASS to the keystore's "
           "password";
    QTest::newRow("alias the store lacks")
        << QStringList{"build", "{project}", "--alias", "nosuch"} + tools << true << 2
        << "The keystore \"app.keystore\" holds no key \"nosuch\": give --alias with the alias of one of its keys.";
  }
  void commandLineExitCodes() {
    QFETCH(QStringList, args);
    QFETCH(bool, withPasswords);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString project = writeProject(work.path() + "/a");
    QProcessEnvironment env = withPasswords ? passwords() : QProcessEnvironment();
    QStringList resolved;
    // Words in braces become paths. Words such as --wrong-key or --long-package only prepare a
    // file or the environment and are dropped; everything else goes to the command as it stands,
    // in the same order.
    for (const QString& a : args) {
      if (a == "{project}")
        resolved << project;
      else if (a == "{project30}")
        resolved << writeProject(work.path() + "/b", false, "android-30");
      else if (a == "{kindle}")
        resolved << writeProject(work.path() + "/c", true);
      else if (a == "{empty}")
        resolved << work.path() + "/empty";
      else if (a == "--d8-fails")
        QVERIFY(qb::WriteFileAtomic(d8Fail_, ""));
      else if (a == "--wrong-key")
        env.insert("LOOMWRIGHT_KEYPASS", "not the key's");
      else if (a == "--no-key-password")
        env.remove("LOOMWRIGHT_KEYPASS");
      else if (a == "--settings-empty-sdk") {
        // Written at the place where the program looks for the Android wizard's settings. The JDK
        // in it is good, so the SDK is the only thing to complain about.
        pugi::xml_document doc;
        lw::BuilderSettings settings;
        settings.androidSdk = work.path() + "/empty";
        settings.jdk = jdk_;
        lw::WriteBuilderSettings(doc, settings, false, [](const QString&) { return std::nullopt; });
        QVERIFY(qb::xml::SaveFile(doc, qb::ProgramFile("Res/Android.xml")));
      } else if (a == "--wrong-store")
        env.insert("LOOMWRIGHT_STOREPASS", "not the store's");
      else if (a == "{named Bundle}") {
        // The usual project is written to d/LameX, and its text is saved with the new name as
        // d/Bundle/Bundle.lwproj, so the folder, the file and the name inside agree.
        QVERIFY(QDir().mkpath(work.path() + "/d/Bundle"));
        resolved << work.path() + "/d/Bundle/Bundle.lwproj";
        QVERIFY(
            qb::WriteFileAtomic(resolved.last(), QString::fromUtf8(qbtest::ReadAll(writeProject(work.path() + "/d")))
                                                     .replace("<Project>LameX<", "<Project>Bundle<")
                                                     .toUtf8()));
      } else if (a == "--package-twice" || a == "--long-package") {
        // The text to find ends with the opening bracket of the closing tag, and both replacements
        // end with it as well, so the XML stays well formed whatever is put in.
        QString text = QString::fromUtf8(qbtest::ReadAll(project));
        QVERIFY(qb::WriteFileAtomic(
            project, text.replace("<PackageId>com.lame.app<",
                                  a == "--long-package" ? "<PackageId>com." + QString(100000, 'a') + "<"
                                                        : "<PackageId>com.lame.app</PackageId><PackageId>com.lame.b<")
                         .toUtf8()));
      } else if (a == "--no-key-in-project") {
        // Leaves both elements in the file but empty, which is how a project without a key looks.
        QString text = QString::fromUtf8(qbtest::ReadAll(project));
        text.replace(QRegularExpression("<Keystore>[^<]*</Keystore>"), "<Keystore/>")
            .replace(QRegularExpression("<KeyAlias>[^<]*</KeyAlias>"), "<KeyAlias/>");
        QVERIFY(qb::WriteFileAtomic(project, text.toUtf8()));
      } else if (a == "--non-ascii-package") {
        // The letter is written as the character reference &#228;, which an XML reader turns into
        // ä. The file itself stays plain ASCII.
        QString text = QString::fromUtf8(qbtest::ReadAll(project));
        QVERIFY(qb::WriteFileAtomic(
            project, text.replace("<PackageId>com.lame.app<", "<PackageId>com.trial.g&#228;me<").toUtf8()));
      } else
        resolved << a;
    }
    // The folder exists but holds nothing, so the rows that use it are about missing tools and not
    // about a missing folder.
    QDir().mkpath(work.path() + "/empty");
    const CommandRun r = command(resolved, env);
    // Removed right after the command and before the first check, since a failing check leaves the
    // function and the switch would then break all later builds.
    QFile::remove(d8Fail_);
    QVERIFY2(r.code == code, qPrintable(QString("exit %1\n").arg(r.code) + r.all()));
    // The expected text has the same placeholder as the arguments, because the temporary folder is
    // not known when the rows are made.
    message.replace("{empty}", work.path() + "/empty");
    QVERIFY2(r.err.join('\n').contains(message), qPrintable(r.all()));
    // Where the build stopped is said once.
    if (message.startsWith("The build stopped")) QCOMPARE(r.all().count("The build stopped at"), 1);
    // Before the build only keytool may run (to open the store and the key).
    if (code != qb::cli::ToolFailed)
      for (const qb::ProcessSpec& run : runner_->runs)
        QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
    // Holds also for the rows where only the key's password is missing: with the store's password
    // in the environment nobody is asked.
    if (withPasswords) QVERIFY2(r.prompts.isEmpty(), qPrintable(r.prompts.join('\n')));
    // A build that fails on the way may leave unfinished packages in its work folders. What counts
    // is that nothing named as a final package exists.
    QDirIterator it(work.path(), {"*.apk"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString apk = it.next();
      QVERIFY2(!apk.contains("/APK-Final/"), qPrintable(apk));
    }
    checkNoPasswordLeft(r.all(), work.path());
  }

  // Relative paths: an option's from the folder the command runs in, the
  // project file's keystore from the project file's folder (the window
  // opens it there too); the tools, which run in the project folder, get
  // them whole.
  void relativePathsBuild_data() {
    // Qt pairs a data function with its test by name, so this belongs to relativePathsBuild, which
    // stands further down after two other tests.
    QTest::addColumn<bool>("projectKeystore");
    QTest::addColumn<bool>("window");
    QTest::newRow("options, from the working folder") << false << false;
    QTest::newRow("the project's keystore, from its folder") << true << false;
    QTest::newRow("the window's fields, from the working folder") << false << true;
  }
  // Settings the window cannot read (cut short, a folder in the file's
  // place) do not stop a build whose options give the tools: a warning
  // names the file.
  void unreadableSettingsDoNotStopTheCommandLine_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("cut short") << false;
    QTest::newRow("a folder") << true;
  }
  void unreadableSettingsDoNotStopTheCommandLine() {
    QFETCH(bool, folder);
    // The same path is made once as a folder and once as a broken file, as the two fail to read in
    // different ways.
    const QString settings = qb::ProgramFile("Res/Android.xml");
    if (folder)
      QVERIFY(QDir().mkpath(settings));
    else
      QVERIFY(qb::WriteFileAtomic(settings, "<Loomwright><Android><AndroidSDK>/s"));
    // Tries both ways of removal, because the path may be a folder or a file. init only removes
    // files, so a folder left here would spoil every later test that uses the settings.
    const auto clean = qScopeGuard([&settings] {
      QDir(settings).removeRecursively();
      QFile::remove(settings);
    });
    QTemporaryDir work;
    const QString path = writeProject(work.path() + "/out");
    const CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    // The build succeeds, yet the warning goes to the error output and names the file, so a user
    // learns why the settings had no effect.
    QVERIFY2(r.err.join('\n').contains("Warning: the settings can't be read, so the build goes on without them: ") &&
                 r.err.join('\n').contains(QDir::toNativeSeparators(settings)),
             qPrintable(r.all()));
    QVERIFY(QFileInfo(work.path() + "/out/LameX/APK-Final/LameX.apk").isFile());
  }

  // A build from the window keeps a relative <Keystore> relative, and writes
  // a store picked in or beside the project relative to it, as the icon;
  // a store elsewhere by its full path.
  void theWindowKeepsTheKeystoreRelative_data() {
    QTest::addColumn<QString>("store");     // below the test's folder
    QTest::addColumn<QString>("written");   // <Keystore> before the build; empty: the full path
    QTest::addColumn<QString>("expected");  // after it; empty: the full path
    QTest::newRow("relative, two levels up") << "keys2/other.jks"
                                             << "../../keys2/other.jks"
                                             << "../../keys2/other.jks";
    QTest::newRow("picked inside") << "out/LameX/keys/release.jks"
                                   << ""
                                   << "keys/release.jks";
    QTest::newRow("picked beside") << "out/keys/release.jks"
                                   << ""
                                   << "../keys/release.jks";
    QTest::newRow("picked elsewhere") << "keys2/other.jks"
                                      << ""
                                      << "";
  }
  void theWindowKeepsTheKeystoreRelative() {
    QFETCH(QString, store);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    const QString path = writeProject(workspace);
    const QString file = work.path() + "/" + store;
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    QVERIFY(QFile::copy(keystore_, file));
    // A relative path counts from the project's folder. From out/LameX the text
    // ../../keys2/other.jks goes up twice, to the test's folder, and from there to keys2.
    if (!written.isEmpty()) {
      QString text = QString::fromUtf8(qbtest::ReadAll(path));
      // Cuts out what stands between the two tags: the first call drops all up to the opening one,
      // and the second keeps what comes before the closing one.
      const QString old = text.section("<Keystore>", 1).section("</Keystore>", 0, 0);
      QVERIFY(qb::WriteFileAtomic(path, text.replace(old, written).toUtf8()));
    }
    std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
    // Always the full path, as a file dialog would give it. Whether it is stored relative is then
    // the decision of the build.
    Find<QLineEdit>(box.get(), "storefile")->setText(file);
    Dialogs::clearAsked();
    Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::lastAsked().text));
    const QString after =
        QString::fromUtf8(qbtest::ReadAll(path)).section("<Keystore>", 1).section("</Keystore>", 0, 0);
    // An empty expectation stands for the full path, which cannot be written in the table because
    // the temporary folder is not known there.
    QCOMPARE(after, expected.isEmpty() ? file : expected);
    const lw::ProjectFileRead read = lw::ReadProjectFile(path);
    QVERIFY(read.project);
    // Whatever form is stored, reading the file must lead back to the same keystore, given here
    // without any ".." steps.
    QCOMPARE(read.keystorePath, QDir::cleanPath(file));
  }

  void relativePathsBuild() {
    QFETCH(bool, projectKeystore);
    QFETCH(bool, window);
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    const QString path = writeProject(workspace);
    // The working folder lies apart from the project and the tools, so a path resolved from the
    // wrong folder does not lead to the file.
    const QString here = work.path() + "/elsewhere/below";
    QVERIFY(QDir().mkpath(here));
    const QDir cwd(here);
    QStringList args{"build", cwd.relativeFilePath(path), "--sdk", cwd.relativeFilePath(sdk_),
                     "--jdk", cwd.relativeFilePath(jdk_)};
    const QString kept = workspace + "/LameX/keys/release.keystore";
    if (projectKeystore) {
      QVERIFY(QDir().mkpath(QFileInfo(kept).path()));
      QVERIFY(QFile::copy(keystore_, kept));
      QString text = QString::fromUtf8(qbtest::ReadAll(path));
      // A second project with nothing but the keystore is written out to learn how its path looks
      // in the file. The hostile folder name is escaped there, so the plain path would not be
      // found in the text.
      lw::Project p;
      p.keystore = keystore_;
      const QString written =
          QString::fromUtf8(lw::ProjectFileContent(p)).section("<Keystore>", 1).section("</Keystore>", 0, 0);
      QVERIFY2(text.contains(written), qPrintable(text));
      QVERIFY(qb::WriteFileAtomic(path, text.replace(written, "keys/release.keystore").toUtf8()));
    } else {
      args << "--keystore" << cwd.relativeFilePath(keystore_);
    }
    // The working folder belongs to the whole process. The guard below puts it back even if a
    // check fails, or the other tests would run from a folder that is deleted.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(here));
    const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
    if (window) {
      std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
      // filledWizard has put in full paths, so the three fields are overwritten with relative ones
      // once the other pages are ready.
      Find<QLineEdit>(box.get(), "DroidSDK")->setText(cwd.relativeFilePath(sdk_));
      Find<QLineEdit>(box.get(), "JDK")->setText(cwd.relativeFilePath(jdk_));
      Find<QLineEdit>(box.get(), "storefile")->setText(cwd.relativeFilePath(keystore_));
      Dialogs::clearAsked();
      runner_->runs.clear();
      Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
      QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::lastAsked().text));
      // The project file records the keystore whole.
      const lw::ProjectFileRead read = lw::ReadProjectFile(path);
      QVERIFY(read.project);
      QCOMPARE(read.project->keystore, keystore_);
    } else {
      const CommandRun r = command(args, passwords());
      QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    }
    QVERIFY(QFileInfo(workspace + "/LameX/APK-Final/LameX.apk").isFile());
    const QString store = projectKeystore ? kept : keystore_;
    // Counts the signing runs, because the loop would pass without checking any keystore if no run
    // had the --ks option.
    int signings = 0;
    for (const qb::ProcessSpec& run : runner_->runs) {
      // The tools are started with the project folder as their own working folder, so a program
      // path that is relative to another one would not be found.
      QVERIFY2(QFileInfo(run.program).isAbsolute(), qPrintable(run.program));
      if (!run.arguments.contains("--ks")) continue;
      ++signings;
      QVERIFY2(run.arguments.contains(store), qPrintable(run.arguments.join(' ')));
    }
    QVERIFY(signings > 0);
    // The rest concerns the keystore in the project file. It shows that the window resolves the
    // path from the same folder as the command line.
    if (!projectKeystore) return;
    TAndroidBox box;
    qbtest::FillProjectPage(&box, work.path() + "/other", "Other", "android-34");
    Dialogs::setNextFileName(path);
    Find<QAbstractButton>(&box, "OpenProject")->click();
    QCOMPARE(Find<QLineEdit>(&box, "storefile")->text(), kept);
  }

  // A missing tool is named with where the settings gave its own location,
  // never with the settings' other tools.
  void missingToolNamesOnlyItsOwnSetting_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");  // "" : no settings line
    QTest::addColumn<QString>("unnamed");
    QTest::newRow("--sdk without tools") << QStringList{"--sdk", "{empty}"} << ""
                                         << "The JDK folder";
    QTest::newRow("settings' SDK without tools") << QStringList() << "The Android SDK folder \"{empty}\" comes from"
                                                 << "The JDK folder";
    QTest::newRow("--jdk without javac") << QStringList{"--sdk", sdk_, "--jdk", "{empty}"} << ""
                                         << "comes from the Android wizard's settings";
  }
  void missingToolNamesOnlyItsOwnSetting() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    QFETCH(QString, unnamed);
    QTemporaryDir work;
    const QString empty = work.path() + "/empty";
    QVERIFY(QDir().mkpath(empty));
    pugi::xml_document doc;
    lw::BuilderSettings settings;
    // The settings pair an SDK without tools with a JDK that works. So each row can check which of
    // the two is blamed.
    settings.androidSdk = empty;
    settings.jdk = jdk_;
    lw::WriteBuilderSettings(doc, settings, false, [](const QString&) { return std::nullopt; });
    QVERIFY(qb::xml::SaveFile(doc, qb::ProgramFile("Res/Android.xml")));
    // Fills in the folder inside the arguments; the expected text below gets the same treatment,
    // so the two match.
    args.replaceInStrings("{empty}", empty);
    const CommandRun r = command(QStringList{"build", writeProject(work.path() + "/a")} + args, passwords());
    QVERIFY2(r.code == qb::cli::MissingTool, qPrintable(r.all()));
    const QString err = r.err.join('\n');
    // An empty text means that the folder came from an option, and then the error must not speak
    // of the settings at all.
    if (!named.isEmpty())
      QVERIFY2(err.contains(QString(named).replace("{empty}", empty)), qPrintable(err));
    else
      QVERIFY2(!err.contains("settings"), qPrintable(err));
    QVERIFY2(!err.contains(unnamed), qPrintable(err));
  }

  // A rebuild replaces and removes only the files the build wrote: after a
  // change of package the old activity is gone, while the user's own source
  // and jar stay, are named in the log, and are compiled in.
  void rebuildKeepsTheUsersFiles() {
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    const QString path = writeProject(workspace);
    const QString p = workspace + "/LameX";
    CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QVERIFY(QFileInfo(p + "/src/com/lame/app/LameX.java").isFile());

    const QByteArray keep = "package com.user;\npublic class Keep { public static int answer() { return 42; } }\n";
    // The user's files are added after the first build and outside the package folder it wrote, so
    // the second build meets files that are not its own.
    QVERIFY(QDir().mkpath(p + "/src/com/user"));
    QVERIFY(qb::WriteFileAtomic(p + "/src/com/user/Keep.java", keep));
    QVERIFY(QFile::copy(awv_ + "/awv_android_factory.jar", p + "/libs/user.jar"));
    const QByteArray jar = qbtest::ReadAll(p + "/libs/user.jar");
    lw::ProjectFileRead read = lw::ReadProjectFile(path);
    QVERIFY(read.project);
    // A new package moves the activity to another folder. Were the old source left in place, both
    // versions would be compiled into the app.
    read.project->packageId = "com.lame.other";
    QVERIFY(lw::WriteProjectFile(path, *read.project, nullptr));

    r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QVERIFY(!QFileInfo::exists(p + "/src/com/lame/app/LameX.java"));
    // The folder has to go as well, as it is empty once the generated source is removed.
    QVERIFY(!QFileInfo::exists(p + "/src/com/lame/app"));
    QVERIFY(QFileInfo(p + "/src/com/lame/other/LameX.java").isFile());
    QCOMPARE(qbtest::ReadAll(p + "/src/com/user/Keep.java"), keep);
    QCOMPARE(qbtest::ReadAll(p + "/libs/user.jar"), jar);
    QVERIFY2(r.out.contains("Kept your file libs/user.jar: the build did not write it."), qPrintable(r.all()));
    QVERIFY2(r.out.contains("Kept your file src/com/user/Keep.java: the build did not write it."), qPrintable(r.all()));
    QVERIFY(QFileInfo(p + "/bin/classes/com/user/Keep.class").isFile());
    // Shows that the kept jar is more than left in place: it is handed to d8 and so goes into the
    // app.
    QVERIFY2(qbtest::RecordedArgs(d8Record_).contains(p + "/libs/user.jar"),
             qPrintable(qbtest::RecordedArgs(d8Record_).join('\n')));
    const QString badging = Run("aapt", {"dump", "badging", workspace + "/LameX/APK-Final/LameX.apk"});
    QVERIFY2(badging.contains("package: name='com.lame.other'"), qPrintable(badging));
  }

  // A build that fails leaves the earlier package byte for byte, and its
  // last line says so, with the package's date.
  void failedBuildKeepsThePackage_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("code");
    QTest::newRow("d8 fails") << "--d8-fails" << int(qb::cli::ToolFailed);
    // A line break in the workspace's name does not split the last line.
    QTest::newRow("d8 fails, a line break in the workspace") << "--d8-fails\n" << int(qb::cli::ToolFailed);
  }
  void failedBuildKeepsThePackage() {
    QFETCH(QString, failure);
    QFETCH(int, code);
    QTemporaryDir work;
    // The line break at the end of the text is a marker for the workspace's name. It is cut off
    // before the text is compared with the known failures.
    const bool newline = failure.endsWith('\n');
    if (newline) failure.chop(1);
    const QString workspace = work.path() + "/out" + kHostile + (newline ? "\nnext" : "");
    const QString path = writeProject(workspace);
    const QString apk = workspace + "/LameX/APK-Final/LameX.apk";
    CommandRun r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_}, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    // The bytes and the date are read before the second build, as they are what that build could
    // change.
    const QByteArray earlier = qbtest::ReadAll(apk);
    const QDateTime date = QFileInfo(apk).lastModified();

    QProcessEnvironment env = passwords();
    if (failure == "--d8-fails") QVERIFY(qb::WriteFileAtomic(d8Fail_, ""));
    if (failure == "--wrong-key") env.insert("LOOMWRIGHT_KEYPASS", "not the key's");
    // The version code 9 would make a new package differ from the first, so equal bytes prove that
    // the earlier file was left alone.
    r = command({"build", path, "--sdk", sdk_, "--jdk", jdk_, "--version-code", "9"}, env);
    QFile::remove(d8Fail_);
    QVERIFY2(r.code == code, qPrintable(r.all()));
    // Compared as a plain truth value, so a failure does not print the bytes of a whole package.
    QVERIFY(qbtest::ReadAll(apk) == earlier);
    QCOMPARE(r.err.last(), "The package in APK-Final is the earlier one, of " + date.toString("yyyy-MM-dd HH:mm:ss") +
                               ": " + QString(apk).replace("\n", "\\n"));
  }

  // Two builds of one project at once, as two programs: one builds the
  // package, the other refuses at once and names the running one.
  void twoBuildsAtOnce() {
    const QString program = QStringLiteral(QB_PROGRAM_DIR "/Loomwright");
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    const QString path = writeProject(workspace);
    const QString lock = lw::BuildLockPath(workspace + "/LameX");
    // Starts from the real environment, because here the program runs as a process of its own and
    // needs the path and the locale, unlike the runs in process.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", work.path() + "/config");
    env.insert("LOOMWRIGHT_STOREPASS", kStorePassword);
    env.insert("LOOMWRIGHT_KEYPASS", kKeyPassword);
    const QStringList args{"build", path, "--sdk", sdk_, "--jdk", jdk_};
    QProcess first;
    first.setProcessEnvironment(env);
    first.setStandardInputFile(QProcess::nullDevice());
    first.start(program, args);
    QVERIFY(first.waitForStarted());
    const qint64 firstPid = first.processId();
    // The second build may start only when the first holds the lock; otherwise either of them
    // could win and the roles below would be unclear.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 60000);

    QProcess second;
    second.setProcessEnvironment(env);
    second.setStandardInputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    second.start(program, args);
    QVERIFY(second.waitForFinished(30000));
    const qint64 refusedAfter = clock.elapsed();
    const QByteArray refusal = second.readAllStandardError();
    // Asked right after the second program ended. If the first had finished by then, the refusal
    // would say nothing about two builds at the same time.
    QVERIFY2(first.state() == QProcess::Running, "the first build ended before the second was refused");
    QVERIFY(first.waitForFinished(300000));
    const QByteArray built = first.readAllStandardOutput() + first.readAllStandardError();
    QVERIFY2(first.exitCode() == 0, built);
    QVERIFY2(second.exitCode() == 1, refusal);
    // The refusal must give the process number of the first program, taken while it was running,
    // so the user can find the build that is in the way.
    QVERIFY2(refusal.contains(QString("Another build of this project is running: process %1 (Loomwright) on ")
                                  .arg(firstPid)
                                  .toLocal8Bit()),
             refusal);
    // Ten seconds is far less than the first build may take, so the second has refused and not
    // waited for the lock.
    QVERIFY2(refusedAfter < 10000, qPrintable(QString::number(refusedAfter)));
    checkPackage(workspace + "/LameX/APK-Final/LameX.apk", "versionCode='7' versionName='2.1'");
    // The lock file goes away with the build, or the next one would have to find out whether its
    // owner still lives.
    QVERIFY(!QFileInfo::exists(lock));
  }

  // The passwords given to the program leave its environment as it reads
  // them: what /proc/<pid>/environ shows of it while its tools run (here
  // keytool, the first, looks) holds neither.
  void thePasswordsLeaveTheProgramsEnvironment() {
    const QString program = QStringLiteral(QB_PROGRAM_DIR "/Loomwright");
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    const QString path = writeProject(workspace);
    // The JDK as it is, but for a keytool that first copies what its
    // parent's environment shows.
    const QString jdk = work.path() + "/jdk";
    const QString seen = work.path() + "/parent-environ";
    QVERIFY(QDir().mkpath(jdk + "/bin"));
    // All but the bin folder is linked. That one is made anew, so that a single tool in it can be
    // replaced without touching the real JDK.
    for (const QFileInfo& entry : QDir(jdk_).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot))
      if (entry.fileName() != "bin") QVERIFY(QFile::link(entry.absoluteFilePath(), jdk + "/" + entry.fileName()));
    for (const QFileInfo& tool : QDir(jdk_ + "/bin").entryInfoList(QDir::Files))
      if (tool.fileName() != "keytool") QVERIFY(QFile::link(tool.absoluteFilePath(), jdk + "/bin/" + tool.fileName()));
    // The script copies its parent's environment, where zero bytes part the entries, as lines of
    // text. It appends, because keytool may run more than once, and then exec puts the real
    // keytool in its place, so arguments and exit code pass through.
    QVERIFY(qb::WriteFileAtomic(jdk + "/bin/keytool", "#!/bin/sh\ntr '\\000' '\\n' < /proc/$PPID/environ >> '" +
                                                          seen.toUtf8() + "'\nexec '" + jdk_.toUtf8() +
                                                          "/bin/keytool' \"$@\"\n"));
    // A freshly written file is not executable, so the owner's right is added to those it already
    // has.
    QVERIFY(QFile::setPermissions(jdk + "/bin/keytool", QFile::permissions(jdk + "/bin/keytool") | QFile::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", work.path() + "/config");
    env.insert("LOOMWRIGHT_STOREPASS", kStorePassword);
    env.insert("LOOMWRIGHT_KEYPASS", kKeyPassword);
    QProcess build;
    build.setProcessEnvironment(env);
    build.setStandardInputFile(QProcess::nullDevice());
    build.start(program, {"build", path, "--sdk", sdk_, "--jdk", jdk});
    QVERIFY(build.waitForFinished(300000));
    const QByteArray said = build.readAllStandardOutput() + build.readAllStandardError();
    QVERIFY2(build.exitCode() == 0, said);
    const QByteArray environ = qbtest::ReadAll(seen);
    // Proves that the record is a real environment, with PATH as its first entry or a later one.
    // An empty record would hold no password either.
    QVERIFY2(environ.contains("\nPATH=") || environ.startsWith("PATH="), environ);
    // On Linux this file shows the memory in which the environment was handed over, so removing a
    // variable by name is not enough: its bytes have to be gone.
    QVERIFY(!environ.contains(kStorePassword.toUtf8()));
    QVERIFY(!environ.contains(kKeyPassword.toUtf8()));
  }

  // The wizard refuses too while another build holds the project.
  void wizardRefusesWhileAnotherBuildRuns() {
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
    // The test itself takes the lock that a running build would hold, so the message below must
    // give this process's own number.
    QLockFile other(lw::BuildLockPath(workspace + "/LameX"));
    QVERIFY(other.tryLock(0));
    Dialogs::clearAsked();
    // What ran while the window was being filled does not count for the check that only keytool
    // was started.
    runner_->runs.clear();
    Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY2(
        Dialogs::lastAsked().text.contains(
            QString("Another build of this project is running: process %1").arg(QCoreApplication::applicationPid())),
        qPrintable(Dialogs::lastAsked().text));
    // Only keytool ran, to open the store before the build.
    for (const qb::ProcessSpec& run : runner_->runs)
      QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
    QVERIFY(!QFileInfo::exists(workspace + "/LameX/APK-Final/LameX.apk"));
  }

  // An SDK of the Ant days: the SDK's project tool, then Ant waited for with
  // its output printed, the passwords in Ant's environment alone, and the
  // package judged by the file Ant leaves (never by an earlier build's).
  void commandLineBuildsWithAnt_data() {
    // The body of a shell script that plays Ant. Rows differ in whether it leaves a package and in
    // its exit code, the two things by which the build judges it.
    QTest::addColumn<QByteArray>("antDoes");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("package built") << QByteArray(
                                          "for a; do case \"$a\" in -Dout.final.file=*) "
                                          "printf new > \"${a#-Dout.final.file=}\";; esac; done")
                                   << 0 << "Signed package: ";
    // The package is made and Ant still ends with 1. The exit code decides, so this has to count
    // as a failure.
    QTest::newRow("Ant fails after its package") << QByteArray(
                                                        "for a; do case \"$a\" in -Dout.final.file=*) "
                                                        ": > \"${a#-Dout.final.file=}\";; esac; done; exit 1")
                                                 << 1 << "Ant ended with exit code 1";
    QTest::newRow("Ant fails") << QByteArray("exit 1") << 1 << "Ant ended with exit code 1";
    // An empty script ends with 0 and writes nothing, so the missing package is the only sign of
    // the failure.
    QTest::newRow("Ant leaves no package") << QByteArray() << 1 << "Ant ended without the package";
  }
  void commandLineBuildsWithAnt() {
    QFETCH(QByteArray, antDoes);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString sdk = work.path() + "/old SDK" + kHostile;
    const QString rec = work.path() + "/rec-";
    // Plays the old project tool: it picks the values behind --path and --package, turns the dots
    // of the package into folders, com.lame.app into com/lame/app, and makes the folders and the
    // build.xml that the build goes on with.
    qbtest::StandIn(sdk + "/tools/android", rec + "android",
                    "while [ $# -gt 0 ]; do [ \"$1\" = --path ] && path=$2; [ \"$1\" = --package ] && package=$2; "
                    "shift; done\n"
                    "mkdir -p \"$path/src/$(printf '%s' \"$package\" | tr . /)\"\n"
                    "for d in src res/layout res/values libs bin; do mkdir -p \"$path/$d\"; done\n"
                    "printf '<project/>\\n' > \"$path/build.xml\"");
    qbtest::MakeExecutable(sdk + "/platform-tools/adb", "#!/bin/sh\n");
    // The build tools are an empty folder, so together with tools/android this is an SDK that can
    // build only through Ant.
    QDir().mkpath(sdk + "/build-tools/23.0.3");
    QDir().mkpath(sdk + "/platforms/android-34");
    const QString ant = work.path() + "/ant" + kHostile + "/bin/ant";
    qbtest::StandIn(ant, rec + "ant", antDoes);
    const QString workspace = work.path() + "/out" + kHostile;
    const QString path = writeProject(workspace);
    const QString project = workspace + "/LameX";
    QDir().mkpath(project + "/APK-Final");
    // Lies where the finished package goes, so that a build that wrongly takes an old file for its
    // result would be noticed.
    QVERIFY(qb::WriteFileAtomic(project + "/APK-Final/LameX.apk", "an earlier build"));

    const CommandRun r = command({"build", path, "--sdk", sdk, "--jdk", jdk_, "--ant", ant}, passwords());
    QVERIFY2(r.code == code, qPrintable(QString("exit %1\n").arg(r.code) + r.all()));
    QVERIFY2(r.all().contains(message), qPrintable(r.all()));
    QVERIFY(r.out.contains("stand-in ran"));  // Ant's own output
    // The file that Ant is to write lies in bin and not in the final folder, so the earlier
    // package is not touched while Ant works.
    QCOMPARE(qbtest::RecordedArgs(rec + "ant"),
             QStringList({"-Dout.final.file=" + project + "/bin/LameX-final.apk", "clean", "release"}));
    QCOMPARE(QString::fromUtf8(qbtest::ReadAll(rec + "ant.cwd")).trimmed(), project);
    const QMap<QString, QString> antEnv = qbtest::RecordedEnv(rec + "ant");
    // The folder has a slash at its end, which is part of the value that Ant gets.
    QCOMPARE(antEnv.value("JAVA_HOME"), jdk_ + "/");
    // The password is turned into the form that Ant's environment needs, and the same function
    // makes the expected value here.
    QCOMPARE(antEnv.value("LOOMWRIGHT_KEY_STORE_PASSWORD"), lw::AntEnvironmentText(kStorePassword));
    QCOMPARE(antEnv.value("LOOMWRIGHT_KEY_ALIAS_PASSWORD"), lw::AntEnvironmentText(kKeyPassword));
    QVERIFY(qbtest::RecordedArgs(rec + "android").join(' ').contains("--target android-34 --name LameX"));
    // The project tool runs before Ant and has no use for the passwords, so it must not see them.
    QVERIFY(!qbtest::RecordedEnv(rec + "android").contains("LOOMWRIGHT_KEY_STORE_PASSWORD"));
    // The earlier package stays until Ant has made a new one.
    QCOMPARE(qbtest::ReadAll(project + "/APK-Final/LameX.apk"), QByteArray(code == 0 ? "new" : "an earlier build"));
    if (code == 0)
      QCOMPARE(r.out.last(), "Signed package: " + project + "/APK-Final/LameX.apk");
    else
      QVERIFY2(r.err.last().startsWith("The package in APK-Final is the earlier one, of "), qPrintable(r.all()));
    // Ant's project has the icons of today's devices (target 34) but no
    // store icon: that comes with the builds of today's SDK.
    QVERIFY(QFileInfo(project + "/res/drawable-xxxhdpi/ic_launcher.png").isFile());
    QVERIFY(QFileInfo(project + "/res/mipmap-anydpi-v26/ic_launcher.xml").isFile());
    QVERIFY(!QFileInfo::exists(project + "/APK-Final/LameX-play-512.png"));
    checkNoPasswordLeft(r.all(), project);
  }

  // One project built from the window and then from its project file on
  // the command line: the tools run with the same lines, on the build of a
  // current SDK and on the Ant build (whose Ant the window leaves to a
  // console, which gets the folder and passwords the command's Ant gets).
  void windowAndCommandLineRunTheSameTools_data() {
    QTest::addColumn<bool>("ant");
    QTest::newRow("current SDK") << false;
    QTest::newRow("Ant") << true;
  }
  void windowAndCommandLineRunTheSameTools() {
    QFETCH(bool, ant);
    QTemporaryDir work;
    // Stands in for the desktop for as long as it lives and records the consoles that the window
    // opens, instead of opening any.
    qbtest::InstalledDesktop desktop;
    QString sdk = sdk_, antPath;
    if (ant) {
      sdk = work.path() + "/old SDK" + kHostile;
      qbtest::StandIn(sdk + "/tools/android", work.path() + "/rec-android",
                      "while [ $# -gt 0 ]; do [ \"$1\" = --path ] && path=$2; [ \"$1\" = --package ] && package=$2; "
                      "shift; done\n"
                      "mkdir -p \"$path/src/$(printf '%s' \"$package\" | tr . /)\"\n"
                      "for d in src res/layout res/values libs bin; do mkdir -p \"$path/$d\"; done\n"
                      "printf '<project/>\\n' > \"$path/build.xml\"");
      qbtest::MakeExecutable(sdk + "/platform-tools/adb", "#!/bin/sh\n");
      QDir().mkpath(sdk + "/build-tools/23.0.3");
      QDir().mkpath(sdk + "/platforms/android-34");
      antPath = work.path() + "/ant" + kHostile + "/bin/ant";
      qbtest::StandIn(antPath, work.path() + "/rec-ant");
    }
    const QString workspace = work.path() + "/out" + kHostile;
    std::unique_ptr<TWizardBox> box = filledWizard(false, workspace);
    Find<QLineEdit>(box.get(), "DroidSDK")->setText(sdk);
    Find<QLineEdit>(box.get(), "ANT")->setText(antPath);
    Dialogs::clearAsked();
    Find<QAbstractButton>(box.get(), "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Dialogs::asked().isEmpty() ? "" : Dialogs::lastAsked().text));
    // Turned into lines before the list is cleared for the second build, which uses the same
    // runner.
    const QStringList fromWindow = ToolLines(runner_->runs);
    QVERIFY(!runner_->runs.isEmpty());

    runner_->runs.clear();
    const QString project = workspace + "/LameX";
    const CommandRun r =
        command({"build", project + "/LameX.lwproj", "--sdk", sdk, "--jdk", jdk_, "--ant", antPath}, passwords());
    QVERIFY2(r.code == (ant ? 1 : 0), qPrintable(r.all()));  // the stand-in Ant leaves no package
    QList<qb::ProcessSpec> commandRuns = runner_->runs;
    if (ant) {
      QCOMPARE(desktop->consoles.size(), 1);
      // Ant is the last run of the command line. The window has no such run, as it gave Ant to a
      // console, so it is taken off before the lists are compared and checked against that
      // console.
      const qb::ProcessSpec antRun = commandRuns.takeLast();
      QCOMPARE(antRun.program, antPath);
      QCOMPARE(antRun.workingDirectory, desktop->consoles.first().folder);
      // Goes through the console's variables only: each must reach the command's Ant with the same
      // value, while that one may have more.
      for (auto it = desktop->consoles.first().environment.begin(); it != desktop->consoles.first().environment.end();
           ++it)
        QCOMPARE(antRun.environment.value(it.key()), it.value());
    }
    QCOMPARE(ToolLines(commandRuns), fromWindow);
  }

  // SIGINT or SIGTERM sent to the program alone while javac runs: the
  // tool and the process it started end with the program (killed when
  // they ignore SIGTERM), no package is left, and the exit code is 128 +
  // the signal's number.
  void programStopsOnSignal_data() {
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("ignoreTerm");
    QTest::addColumn<bool>("bundle");
    QTest::newRow("SIGINT") << int(SIGINT) << false << false;
    QTest::newRow("SIGTERM") << int(SIGTERM) << false << false;
    QTest::newRow("SIGTERM, the tool ignores it") << int(SIGTERM) << true << false;
    QTest::newRow("SIGINT, an App Bundle") << int(SIGINT) << false << true;
  }
  void programStopsOnSignal() {
    QFETCH(int, signal);
    QFETCH(bool, ignoreTerm);
    QFETCH(bool, bundle);
    const QString program = QStringLiteral(QB_PROGRAM_DIR "/Loomwright");
    QTemporaryDir work;
    const QString path = writeProject(work.path() + "/out");
    const QString project = work.path() + "/out/LameX";
    // The replaced javac writes two process numbers here, its own and that of a process it
    // started, and then waits.
    const QString pids = work.path() + "/javac-pids";
    const QString jdkError = qbtest::MakeWaitingJdk(work.path() + "/jdk", jdk_, pids, ignoreTerm);
    QVERIFY2(jdkError.isEmpty(), qPrintable(jdkError));

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", work.path() + "/config");
    env.insert("LOOMWRIGHT_STOREPASS", kStorePassword);
    env.insert("LOOMWRIGHT_KEYPASS", kKeyPassword);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, QStringList{"build", path, "--sdk", sdk_, "--jdk", work.path() + "/jdk"} +
                         (bundle ? QStringList{"--package", "aab"} : QStringList()));
    // Waits for both numbers, but stops as soon as the program has ended, so a build that fails
    // early is reported at once and not after three minutes.
    QTRY_VERIFY_WITH_TIMEOUT(qbtest::RecordedPids(pids).size() == 2 || p.state() == QProcess::NotRunning, 180000);
    const QList<qint64> tools = qbtest::RecordedPids(pids);
    QVERIFY2(tools.size() == 2, p.readAll());
    // The signal goes to the one process and not to its group. The tools do not get it from the
    // system, so the program itself has to end them.
    QCOMPARE(::kill(pid_t(p.processId()), signal), 0);
    QVERIFY(p.waitForFinished(20000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    // By the custom of shells, SIGINT with number 2 gives 130 and SIGTERM with number 15 gives
    // 143.
    QVERIFY2(p.exitCode() == 128 + signal, qPrintable(QString("exit %1\n").arg(p.exitCode()) + err));
    QVERIFY2(err.contains("The build was stopped at step 2 of 5"), err);
    for (const qint64 pid : tools) QVERIFY2(qbtest::ProcessGone(pid), qPrintable(QString::number(pid)));
    QVERIFY(!QFileInfo::exists(project + "/APK-Final/LameX.apk"));
    // javac was stopped in the middle of its step, so no class file may be left that a later build
    // could take for complete.
    QVERIFY(QDir(project + "/bin/classes").isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    // Covers the whole project and not just the final folder, so unfinished packages in the work
    // folders count as well.
    QDirIterator it(project, {"*.apk", "*.aab"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
  }

  // "--package aab" builds the App Bundle; real tools read it back: its
  // entries, the base module turned into an APK by aapt2 and read by aapt,
  // jarsigner's verification, dexdump and protoc. The last lines say what
  // Google Play will see.
  // --package replaces the project's choice for one build, also a Kindle
  // project's "aab" that the file may not hold.
  void packageOptionOverridesTheProject_data() {
    QTest::addColumn<bool>("kindle");
    QTest::newRow("android") << false;
    QTest::newRow("kindle") << true;
  }
  void packageOptionOverridesTheProject() {
    QFETCH(bool, kindle);
    QB_REQUIRE_TOOL("aapt2");
    QTemporaryDir work;
    const QString workspace = work.path() + "/out";
    const QString path = writeProject(workspace, kindle, "android-34", true);
    QVERIFY(!path.isEmpty());
    QByteArray text = qbtest::ReadAll(path);
    QVERIFY(text.contains("<Package>apk</Package>"));
    // The choice is changed in the text of the file and not through lw::Project, so that a Kindle
    // project can be given a value it may not hold.
    text.replace("<Package>apk</Package>", "<Package>aab</Package>");
    QVERIFY(qb::WriteFileAtomic(path, text));
    const QString project = workspace + "/LameX";
    QStringList args{"build", path, "--sdk", sdk_, "--jdk", jdk_};
    // For Kindle the same command is first run without the option. Its refusal shows that the
    // success below is owed to --package.
    if (kindle) {
      args << "--webview" << awv_;
      // Without the option the file is refused, as it says.
      const CommandRun refused = command(args, passwords());
      QCOMPARE(refused.code, int(qb::cli::BadInput));
      QVERIFY2(refused.all().contains("its field \"Package\" must be \"apk\""), qPrintable(refused.all()));
    }
    const CommandRun r = command(args + QStringList{"--package", "apk"}, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QCOMPARE(r.out.last(), "Signed package: " + project + "/APK-Final/LameX.apk");
    QVERIFY(!QFileInfo::exists(project + "/APK-Final/LameX.aab"));
    // The bundle needs its resources as protocol buffers and asks aapt2 for them with this option,
    // so its absence shows that the APK's way was taken.
    QVERIFY2(!r.out.join('\n').contains("--proto-format"), qPrintable(r.all()));
    // The project file keeps its own choice.
    QVERIFY(qbtest::ReadAll(path).contains("<Package>aab</Package>"));
  }

  // The key decides the signature: EC and DSA keys sign a bundle (jarsigner
  // verifies it), the summary names the key and flags RSA-1024; an APK from
  // API level 8 cannot take an EC signature and is refused before any tool.
  void theKeyDecidesTheSignature_data() {
    // The values go to keytool as they are. The rows cover three kinds of key and one RSA key that
    // is allowed but too short to pass without a remark.
    QTest::addColumn<QStringList>("key");  // keytool -genkeypair's key options
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("said");  // the summary's key line, or the refusal
    QTest::newRow("EC bundle") << QStringList{"-keyalg", "EC", "-groupname", "secp256r1"} << "aab"
                               << "  Signing key: EC, 256 bits";
    QTest::newRow("DSA bundle") << QStringList{"-keyalg", "DSA", "-keysize", "2048"} << "aab"
                                << "  Signing key: DSA, 2048 bits";
    QTest::newRow("RSA-1024 bundle") << QStringList{"-keyalg", "RSA", "-keysize", "1024"} << "aab"
                                     << "  Signing key: RSA, 1024 bits: a security risk; make a new upload key of "
                                        "2048 bits or more.";
    // The two limits decide: Android takes EC signatures on an APK from level 18, and this project
    // installs from level 8. With a bundle the same key is fine, as the first row shows.
    QTest::newRow("EC APK") << QStringList{"-keyalg", "EC", "-groupname", "secp256r1"} << "apk"
                            << "The key \"lame key\" is an EC key: Android takes an APK signed with one from API "
                               "level 18 (Android 4.3) on, and this APK installs from API level 8.\nSign it with an "
                               "RSA key, or build an App Bundle.";
  }
  void theKeyDecidesTheSignature() {
    QFETCH(QStringList, key);
    QFETCH(QString, package);
    QFETCH(QString, said);
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE_TOOL("jarsigner");
    QTemporaryDir work;
    const QString store = work.path() + "/keys/other.jks";
    QDir().mkpath(work.path() + "/keys");
    // The passwords reach keytool through the variables S and K. The JKS format is chosen because
    // there the key can have a password of its own, different from the store's.
    const qbtest::ToolRun made = qbtest::RunTool("keytool",
                                                 QStringList{"-genkeypair"} + key +
                                                     QStringList{"-alias", qbtest::kKeyAlias, "-dname", "cn=Lame",
                                                                 "-validity", "10000", "-storetype", "JKS", "-keystore",
                                                                 store, "-storepass:env", "S", "-keypass:env", "K"},
                                                 QString(), {{"S", kStorePassword}, {"K", kKeyPassword}});
    QVERIFY2(made.exitCode == 0, qPrintable(made.output));
    const QString path = writeProject(work.path() + "/out");
    runner_->runs.clear();
    const CommandRun r =
        command({"build", path, "--sdk", sdk_, "--jdk", jdk_, "--keystore", store, "--package", package}, passwords());
    // The kind of the key is known only after keytool has read the store, so keytool may have run,
    // but no tool that builds anything.
    if (package == "apk") {
      QCOMPARE(r.code, int(qb::cli::BadInput));
      QVERIFY2(r.err.join('\n').contains(said), qPrintable(r.all()));
      for (const qb::ProcessSpec& run : runner_->runs)
        QVERIFY2(run.program.endsWith("/keytool"), qPrintable(run.program));
      return;
    }
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    // Searches for a complete line of the output, so a remark added to a good key, or one missing
    // from the short RSA key, fails.
    QVERIFY2(r.out.contains(said), qPrintable(r.all()));
    const QString aab = work.path() + "/out/LameX/APK-Final/LameX.aab";
    const qbtest::ToolRun verified = qbtest::RunTool("jarsigner", {"-verify", "-verbose", aab});
    QVERIFY2(verified.exitCode == 0 && verified.output.contains("jar verified."), qPrintable(verified.output));
  }

  void commandLineBuildsTheBundle_data() {
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("packageElement");  // of the project file; empty: as written ("apk")
    QTest::newRow("--package aab") << QStringList{"--package", "aab"} << "";
    QTest::newRow("the project's choice") << QStringList() << "aab";
    // The choice counts in capitals too, and the whole build has to go through as with small
    // letters.
    QTest::newRow("the project's choice, in capitals") << QStringList() << "AAB";
  }
  void commandLineBuildsTheBundle() {
    QFETCH(QStringList, extra);
    QFETCH(QString, packageElement);
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE_TOOL("jarsigner");
    QB_REQUIRE_TOOL("dexdump");
    QB_REQUIRE_TOOL("protoc");
    QB_REQUIRE_TOOL("unzip");
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    const QString path = writeProject(workspace, false, "android-34", true);
    QVERIFY(!path.isEmpty());
    if (!packageElement.isEmpty()) {
      QByteArray text = qbtest::ReadAll(path);
      text.replace("<Package>apk</Package>", "<Package>" + packageElement.toLatin1() + "</Package>");
      QVERIFY(qb::WriteFileAtomic(path, text));
    }
    const QString project = workspace + "/LameX";
    // A user's own sound file, put there before the build. It has to turn up in the base module,
    // and its type must be on the list of files that stay uncompressed.
    QDir().mkpath(project + "/assets/sounds");
    QVERIFY(qb::WriteFileAtomic(project + "/assets/sounds/jump.ogg", QByteArray(300, 'o')));
    const QString aab = project + "/APK-Final/LameX.aab";
    const CommandRun r = command(QStringList{"build", path, "--sdk", sdk_, "--jdk", jdk_} + extra, passwords());
    QVERIFY2(r.code == qb::cli::Success, qPrintable(r.all()));
    QCOMPARE(r.out.last(), "Signed package: " + aab);
    QVERIFY(!QFileInfo::exists(project + "/APK-Final/LameX.apk"));
    for (int step = 1; step <= 5; ++step) QVERIFY(r.out.join('\n').contains(QString("Step %1 of 5").arg(step)));
    QVERIFY2(r.out.join('\n').contains("--proto-format"), qPrintable(r.all()));

    // The entries: the base module and the bundle's own files, nothing at the root.
    int code = 0;
    // With -Z1 unzip prints just the names, one on each line, so the list can be searched for
    // whole entries.
    const QStringList entries = Run("unzip", {"-Z1", aab}, &code).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(code, 0);
    for (const QString entry : {"base/manifest/AndroidManifest.xml", "base/resources.pb", "base/dex/classes.dex",
                                "base/assets/sounds/jump.ogg", "BundleConfig.pb", "META-INF/MANIFEST.MF"})
      QVERIFY2(entries.contains(entry), qPrintable(entry + "\n" + entries.join('\n')));
    QVERIFY(!entries.filter(QRegularExpression("^base/res/layout/.+\\.xml$")).isEmpty());
    QVERIFY(!entries.contains("AndroidManifest.xml"));
    // Everything in the bundle has to belong to the base module, the bundle's configuration or the
    // signature. A file anywhere else would be a leftover.
    for (const QString& entry : entries)
      QVERIFY2(entry.startsWith("base/") || entry == "BundleConfig.pb" || entry.startsWith("META-INF/"),
               qPrintable(entry));

    const qbtest::ToolRun verified = qbtest::RunTool("jarsigner", {"-verify", "-verbose", aab});
    QVERIFY2(verified.exitCode == 0 && verified.output.contains("jar verified."), qPrintable(verified.output));
    QVERIFY2(!verified.output.contains("unsigned"), qPrintable(verified.output));
    // Entries without Unix permissions, as jar writes them: nothing the
    // signature leaves unprotected.
    QVERIFY2(!verified.output.contains("POSIX"), qPrintable(verified.output));

    // The base module as an APK of protocol-buffer resources, turned into binary ones.
    const QString unpacked = work.path() + "/unpacked";
    Run("unzip", {"-q", aab, "-d", unpacked}, &code);
    QCOMPARE(code, 0);
    const QString module = unpacked + "/module";
    // In a bundle the manifest lies in a folder of its own, while an APK has it at the root. The
    // manifest, the resource table and the res folder are moved into that layout; the dex stays
    // where it is for the check further down.
    QVERIFY(QDir().mkpath(module));
    QVERIFY(QFile::rename(unpacked + "/base/manifest/AndroidManifest.xml", module + "/AndroidManifest.xml"));
    QVERIFY(QFile::rename(unpacked + "/base/resources.pb", module + "/resources.pb"));
    QVERIFY(QFile::rename(unpacked + "/base/res", module + "/res"));
    const QString protoApk = work.path() + "/proto.apk", binaryApk = work.path() + "/binary.apk";
    // Run inside the module's folder, so that the entries get names like res/layout and not the
    // full path of the temporary folder.
    const qbtest::ToolRun zipped = qbtest::RunTool("zip", {"-qr", protoApk, "."}, module);
    QVERIFY2(zipped.exitCode == 0, qPrintable(zipped.output));
    const qbtest::ToolRun converted =
        qbtest::RunTool("aapt2", {"convert", "--output-format", "binary", "-o", binaryApk, protoApk});
    QVERIFY2(converted.exitCode == 0, qPrintable(converted.output));
    const QString badging = Run("aapt", {"dump", "badging", binaryApk});
    QVERIFY2(badging.contains("package: name='com.lame.app' versionCode='7' versionName='2.1'"), qPrintable(badging));
    QVERIFY2(badging.contains("targetSdkVersion:'34'"), qPrintable(badging));
    QVERIFY2(badging.contains("application-label:'Lame & \\\"X\\\"'"), qPrintable(badging));
    QVERIFY2(badging.contains("launchable-activity: name='com.lame.app.LameX'"), qPrintable(badging));
    // Target 34: the adaptive launcher icon with its three layers.
    const QString icon = Run("aapt", {"dump", "xmltree", binaryApk, "res/mipmap-anydpi-v26/ic_launcher.xml"});
    // The three layers must come in this order, each followed by a drawable of the app itself: its
    // resource IDs begin with 0x7f.
    static const QRegularExpression layers(
        "E: adaptive-icon[^\\n]*\\n\\s*E: background[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+\\n"
        "\\s*E: foreground[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+\\n"
        "\\s*E: monochrome[^\\n]*\\n\\s*A: android:drawable[^\\n]*=@0x7f[0-9a-f]+");
    QVERIFY2(layers.match(icon).hasMatch(), qPrintable(icon));

    const qbtest::ToolRun dex = qbtest::RunTool("dexdump", {unpacked + "/base/dex/classes.dex"});
    QVERIFY2(dex.exitCode == 0, qPrintable(dex.output));
    // protoc reads the message from standard input, so a shell does the redirection. The second
    // "sh" is the script's own name, $1 the folder of the description and $2 the configuration
    // file.
    const qbtest::ToolRun config = qbtest::RunTool(
        "sh", {"-c", "protoc --proto_path=\"$1\" --decode=android.bundle.BundleConfig bundle_config.proto < \"$2\"",
               "sh", QB_TEST_DATA_DIR "/bundle", unpacked + "/BundleConfig.pb"});
    QVERIFY2(config.exitCode == 0 && config.output.contains("bundletool {\n  version: \"") &&
                 config.output.contains("uncompressed_glob: \"assets/**.[oO][gG][gG]\""),
             qPrintable(config.output));

    // The summary, with the certificate keytool lists, and the target
    // below today's rule as a warning.
    const QString listing = Run("keytool", {"-list", "-v", "-keystore", keystore_, "-alias", qbtest::kKeyAlias,
                                            "-storepass", kStorePassword});
    // The fingerprint has 32 bytes as two digits each, with 31 colons between them, which makes 64
    // + 31 = 95 characters.
    const QString fingerprint = QRegularExpression("SHA256: ([0-9A-F:]{95})").match(listing).captured(1);
    QVERIFY2(!fingerprint.isEmpty(), qPrintable(listing));
    const QString out = r.out.join('\n');
    const QString storeIcon = project + "/APK-Final/LameX-play-512.png";
    // The complete end of the output, in order. It is compared as a whole, so a further line among
    // these or after them fails.
    const QStringList summary{
        "Google Play readiness:",
        "  Package name: com.lame.app",
        "  Version code: 7, version name: 2.1",
        "  Target level: android-34, below Google Play's rule (android-36 or higher since 2026-08-31).",
        "  Signing certificate SHA-256: " + fingerprint,
        "  Signing key: RSA, 2048 bits",
        "  App Bundle: " + aab,
        "  Store icon (512 x 512): " + storeIcon,
        "Signed package: " + aab};
    QCOMPARE(r.out.mid(r.out.size() - summary.size()), summary);
    // After the package, last: Play will not take this target.
    QCOMPARE(r.err.last(), QString("Google Play will refuse this App Bundle: it targets android-34, and since "
                                   "2026-08-31 Google Play takes only uploads that target android-36 or higher. Set "
                                   "the target to android-36 or higher and build again."));
    QVERIFY2(out.contains("Warning: the target android-34 is below what Google Play takes"), qPrintable(out));
    // The store icon is written with the bundle, as with an APK.
    QCOMPARE(QImage(storeIcon).size(), QSize(512, 512));
    checkNoPasswordLeft(r.all(), workspace);
    // jarsigner got the passwords through its environment only.
    bool signedByJarsigner = false;
    // Looks only at the run that signs. Other calls of jarsigner have no -signedjar and are passed
    // over, and the flag makes sure that such a run was found.
    for (const qb::ProcessSpec& spec : runner_->runs) {
      if (QFileInfo(spec.program).fileName() != "jarsigner" || !spec.arguments.contains("-signedjar")) continue;
      signedByJarsigner = true;
      QVERIFY(spec.arguments.contains("-storepass:env") && spec.arguments.contains("-keypass:env"));
      // The four arguments from -sigalg on are the two algorithms with their values, as they have
      // to be for the RSA key of this keystore.
      QCOMPARE(spec.arguments.mid(spec.arguments.indexOf("-sigalg"), 4),
               QStringList({"-sigalg", "SHA256withRSA", "-digestalg", "SHA-256"}));
    }
    QVERIFY(signedByJarsigner);
  }

  // A bundle the SDK cannot make is refused before any tool runs, naming
  // what to install; a refused password names the password.
  void bundleRefusals_data() {
    QTest::addColumn<QString>("sdk");  // "old": tools/android only; "aapt": build tools without aapt2
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("old SDK through Ant") << "old" << QStringList() << 3
                                         << "An App Bundle needs the build tools of today; this Android SDK builds "
                                            "through Ant, which makes APKs only.\nInstall build tools of today with "
                                            "the SDK's command-line tools:\nsdkmanager \"build-tools;36.0.0\"";
    QTest::newRow("build tools without aapt2")
        << "aapt" << QStringList() << 3 << "An App Bundle needs aapt2 of the build tools";
    QTest::newRow("a Kindle project") << "kindle" << QStringList() << 2 << "A Kindle Fire project is built as an APK";
    QTest::newRow("an unknown package kind")
        << "" << QStringList{"--package", "zip"} << 2 << "--package takes apk or aab, not \"zip\".";
    // The keystore is opened before anything is built.
    QTest::newRow("wrong keystore password") << "" << QStringList{"--wrong-store"} << 2
                                             << "Can't open the keystore \"app.keystore\":\n"
                                                "Keystore was tampered with, or password was incorrect";
    QTest::newRow("wrong key password") << "" << QStringList{"--wrong-key"} << 2
                                        << "The password of the key \"lame key\" is wrong:";
    QTest::newRow("no key password") << "" << QStringList{"--no-key-password"} << 2
                                     << "The password of the key \"lame key\" is wrong:";
  }
  void bundleRefusals() {
    QFETCH(QString, sdk);
    QFETCH(QStringList, extra);
    QFETCH(int, code);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString path = writeProject(work.path() + "/a", sdk == "kindle");
    QString sdkFolder = sdk_;
    // Nothing but the old project tool: enough to be taken for an SDK that builds through Ant, and
    // so refused for a bundle.
    if (sdk == "old") {
      sdkFolder = work.path() + "/old-sdk";
      QDir().mkpath(sdkFolder + "/tools");
      QVERIFY(qb::WriteFileAtomic(sdkFolder + "/tools/android", "#!/bin/sh\n"));
    } else if (sdk == "aapt") {
      // A complete SDK of today without aapt2, made for this row alone, since the shared one must
      // keep its tool.
      qbtest::TestSdkOptions options;
      options.aapt2 = false;
      const qbtest::TestSdk made = qbtest::MakeCurrentSdk(work.path() + "/aapt-sdk", options);
      QVERIFY2(made.error.isEmpty(), qPrintable(made.error));
      sdkFolder = made.folder;
    }
    QProcessEnvironment env = passwords();
    QStringList args{"build", path, "--sdk", sdkFolder, "--jdk", jdk_};
    // The bundle is asked for in all rows but the one that brings a package kind of its own.
    if (!extra.contains("--package"))
      args << "--package"
           << "aab";
    // The three password words change the environment and are dropped; the rest are real options.
    for (const QString& a : extra) {
      if (a == "--wrong-store")
        env.insert("LOOMWRIGHT_STOREPASS", "not the store's");
      else if (a == "--wrong-key")
        env.insert("LOOMWRIGHT_KEYPASS", "not the key's");
      else if (a == "--no-key-password")
        env.remove("LOOMWRIGHT_KEYPASS");
      else
        args << a;
    }
    if (sdk == "kindle") args << "--webview" << awv_;
    const CommandRun r = command(args, env);
    QVERIFY2(r.code == code, qPrintable(QString("exit %1\n").arg(r.code) + r.all()));
    QVERIFY2(r.err.join('\n').contains(message), qPrintable(r.all()));
    // These rows need keytool to find the wrong password, so a run is expected there. In all the
    // others no tool may have been started.
    const bool signing =
        extra.contains("--wrong-store") || extra.contains("--wrong-key") || extra.contains("--no-key-password");
    if (!signing) QVERIFY2(runner_->runs.isEmpty(), qPrintable(ToolLines(runner_->runs).join('\n')));
    // Looks for a bundle in a final folder only, so a half-made one elsewhere does not count as a
    // result.
    QDirIterator it(work.path(), {"*.aab"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString aab = it.next();
      QVERIFY2(!aab.contains("/APK-Final/"), qPrintable(aab));
    }
    checkNoPasswordLeft(r.all(), work.path());
  }

  // The program itself: no window, its output on standard output, its exit
  // codes, and the passwords handed to the signing tool alone (no other
  // tool inherits them from the program's environment).
  void programBuildsWithoutItsWindow() {
    const QString program = QStringLiteral(QB_PROGRAM_DIR "/Loomwright");
    QVERIFY(QFileInfo(program).isExecutable());
    QTemporaryDir work;
    const QString workspace = work.path() + "/out" + kHostile;
    const QString path = writeProject(workspace);
    const QString record = work.path() + "/javac-env";
    // A JDK whose javac records its environment before the real one runs.
    const QString jdk = work.path() + "/jdk";
    QDir().mkpath(jdk + "/bin");
    // Links to all tools of the real JDK, so the program finds a complete bin folder and one of
    // them can be replaced.
    for (const QString& tool : QDir(jdk_ + "/bin").entryList(QDir::Files))
      QVERIFY(QFile::link(jdk_ + "/bin/" + tool, jdk + "/bin/" + tool));
    // The link has to go before the script is written, so that the script takes its place and the
    // real javac behind it is not touched.
    QFile::remove(jdk + "/bin/javac");
    // Writes down its environment and then becomes the real javac, so the build goes on as usual.
    // The paths are quoted for the shell by ShWord.
    qbtest::MakeExecutable(jdk + "/bin/javac", "#!/bin/sh\nenv > " + qbtest::ShWord(record) + "\nexec " +
                                                   qbtest::ShWord(jdk_ + "/bin/javac") + " \"$@\"\n");

    // Runs the program once with a chosen environment and returns its exit code, with both outputs
    // kept apart. A crash gives -1, which none of the comparisons below expects.
    auto run = [&](const QStringList& args, bool withPasswords, QByteArray* out, QByteArray* err) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.remove("DISPLAY");
      env.remove("WAYLAND_DISPLAY");
      env.insert("QT_QPA_PLATFORM", "xcb");  // a window would fail: there is no display
      env.insert("XDG_CONFIG_HOME", work.path() + "/config");
      if (withPasswords) {
        env.insert("LOOMWRIGHT_STOREPASS", kStorePassword);
        env.insert("LOOMWRIGHT_KEYPASS", kKeyPassword);
      }
      p.setProcessEnvironment(env);
      p.setStandardInputFile(QProcess::nullDevice());
      p.start(program, args);
      p.waitForFinished(300000);
      *out = p.readAllStandardOutput();
      *err = p.readAllStandardError();
      return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QByteArray out, err;
    QCOMPARE(run({"--help"}, false, &out, &err), 0);
    QVERIFY2(out.contains("Loomwright build <project file>") && out.contains("--version-code <N>") &&
                 out.contains("Loomwright manifest firefox|chrome|amazon"),
             out);
    // No password is set and the input is the null device, so the program has to give up with bad
    // input and not wait for an answer.
    QCOMPARE(run({"build", path, "--sdk", sdk_, "--jdk", jdk}, false, &out, &err), 2);
    QVERIFY2(err.contains("No keystore password"), err);
    // The temporary folder holds no build tools, so this is the case of a missing tool. The
    // passwords are there and cannot be the reason.
    QCOMPARE(run({"build", path, "--sdk", work.path(), "--jdk", jdk}, true, &out, &err), 3);

    QCOMPARE(run({"build", path, "--sdk", sdk_, "--jdk", jdk, "--version-code", "300"}, true, &out, &err), 0);
    const QString apk = workspace + "/LameX/APK-Final/LameX.apk";
    // The package's line is the very end of the output, line break included, so a script can rely
    // on it.
    QVERIFY2(out.endsWith(("Signed package: " + apk + "\n").toLocal8Bit()), out + err);
    checkPackage(apk, "versionCode='300' versionName='2.1'");
    for (const QString& secret : {kStorePassword, kKeyPassword})
      QVERIFY(!out.contains(secret.toLocal8Bit()) && !err.contains(secret.toLocal8Bit()));
    const QByteArray javacEnv = qbtest::ReadAll(record);
    // An empty record would pass the next check without proving anything, so it is ruled out
    // first.
    QVERIFY(!javacEnv.isEmpty());
    // Searches for the common beginning of the names, so no variable of the program at all may
    // reach javac, whatever it holds.
    QVERIFY2(!javacEnv.contains("LOOMWRIGHT_"), javacEnv);
  }
};

// This main makes a full GUI application, as the tests open the wizard's windows.
QTEST_MAIN(TestLoomwrightUiProjectBuild)
#include "test_loomwright_ui_project_build.moc"
