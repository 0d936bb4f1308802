// The Android and Kindle wizard windows: start-up, pages and checks,
// filters, icons, tool pickers and check, target list, settings file and
// keystore creation (with the real JDK keytool).
#include <QApplication>
#include <sys/stat.h>
#include <cerrno>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTabBar>
#include <QStandardPaths>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "android_form.h"
#include "find_child.h"
#include "recording_runner.h"
#include "keystore.h"
#include "kindle_form.h"
#include "wizard_key_filter.h"
#include "require_tool.h"
#include "secret_store.h"
#include "signing_fixture.h"
#include "wizard_fixture.h"
#include "text_file.h"
#include "web_links.h"
#include "xml_doc.h"

using qb::DialogRequest;
using qb::Dialogs;
using namespace wizardtest;

namespace {

// Detached starts (browser, SDK manager) are recorded instead of started.
using qbtest::RecordingRunner;

// The log as lines, with empty ones dropped, so that a check on the count or on the last line is
// not thrown off by them. A line the widget wraps is still one line here, since toPlainText breaks
// at paragraphs and not at the wrapping.
QStringList MemoLines(const TWizardBox& box) {
  return qbtest::Find<QPlainTextEdit>(&box, "CMemo")->toPlainText().split('\n', Qt::SkipEmptyParts);
}

// The texts of the dialogs asked since the last clearAsked, in order. File and folder dialogs are
// in that list too, so tests that drive pickers look at Dialogs::asked() and the kind of each
// request instead.
QStringList Messages() {
  QStringList out;
  for (const DialogRequest& r : Dialogs::asked()) out << r.text;
  return out;
}

// Links are resolved before the folder is taken: with /usr/bin/keytool linked to
// /opt/jdk/bin/keytool the result is /opt/jdk and not /usr. It is empty without a keytool on the
// PATH, and callers pass that to QB_REQUIRE before they set the JDK field.
QString JdkHome() {
  const QString keytool = QStandardPaths::findExecutable(QStringLiteral("keytool"));
  if (keytool.isEmpty()) return QString();
  return QFileInfo(QFileInfo(keytool).canonicalFilePath()).dir().absolutePath().section('/', 0, -2);
}

// The returned pointer owns the window, and the end of the window is part of the tests: the
// settings file is written then. A test that reads that file puts the box into an inner block
// first.
std::unique_ptr<TWizardBox> MakeBox(bool kindle) {
  if (kindle) return std::make_unique<TKindleBox>();
  return std::make_unique<TAndroidBox>();
}

// Sets the fields directly, past the pickers and their dialogs. WebView is looked up first because
// the Android window has no such field (sampleValuesAndContentChoice checks that). Text set this
// way is not a change that makes the window save, as settingsSurviveARestart shows for DroidSDK.
void SetTools(TWizardBox& box, const Installation& in) {
  qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(in.sdk());
  qbtest::Find<QLineEdit>(&box, "JDK")->setText(in.jdk());
  qbtest::Find<QLineEdit>(&box, "ANT")->setText(in.ant());
  if (box.findChild<QLineEdit*>("WebView")) qbtest::Find<QLineEdit>(&box, "WebView")->setText(in.webView());
}

}  // namespace

// Each test builds a temporary Installation, opens a window on it, finds widgets by object name
// and works them by click, key or setText. Results are read from the fields, the page index of
// MyTabs, the log in CMemo, the requests Dialogs recorded and, once the window is gone, the
// settings file. The page indexes are 0 tools (ConfigTab), 1 Keystore, 2 certificate (TabSheet1),
// 3 project (AndroidTab) and 4 FinalTab. QtTest runs init and cleanup around each data row; keys_
// and store_ are the members that outlast a row.
class TestLoomwrightUiWizard : public QObject {
  Q_OBJECT
  std::shared_ptr<RecordingRunner> runner;
  // Lives as long as the test object, unlike the Installation of each test, so a keystore made in
  // here is still there for later rows and tests.
  QTemporaryDir keys_;
  // Two tests use it, and each creates the store when this is still empty, since either may run
  // first or alone.
  QString store_;  // made by keytool on first use

 private slots:
  // In test mode Dialogs records a request and takes the answer prepared for it instead of opening
  // a box. With no file name prepared, a file dialog counts as cancelled. clearAsked drops what
  // the row before left.
  void init() {
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
    // Ordinary runs are recorded and carried out as well, which is how the keystore tests get
    // keytool's real message and can still inspect its arguments. A fresh runner for each row
    // starts with empty lists.
    runner = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner);
  }
  // The process runner and the write check are global, so one that a test replaced would otherwise
  // change the tests after it.
  void cleanup() {
    qb::SetProcessRunner(nullptr);
    qb::SetWriteCheck(nullptr);
    // A settings file in the user's folder is read before the one in the program folder. One left
    // behind would hide the settings that the next test puts into its own Installation.
    for (const char* file : {"Res/Android.xml", "Res/Kindle.xml"})
      QFile::remove(qb::UserSettingsFile("Loomwright", file));
  }

  // The program folder holds nothing but a settings file that breaks off, so three things fail at
  // the start: Android.core, Android.xml and EmptyProject.png, each reported once and in this
  // order. The window must still come up on its first page, with its title and a full set of
  // icons.
  void startUpFailuresAreReportedOnceAndTheWindowWorks() {
    Installation in;
    QDir().mkpath(in.program());
    qb::SetProgramFolder(in.program());
    Touch(in.program() + "Res/Android.xml", "<Loomwright><Android>");  // not well-formed
    TAndroidBox box;
    const QList<DialogRequest> asked = Dialogs::asked();
    QCOMPARE(asked.size(), 3);
    for (const DialogRequest& r : asked) QCOMPARE(r.kind, DialogRequest::Kind::Error);
    QVERIFY(asked[0].text.contains("Android.core"));
    QVERIFY(asked[1].text.contains("Android.xml"));
    QVERIFY(asked[2].text.contains("EmptyProject.png"));
    // Even without the picture file there are six icons, each as large as LauncherSizes says, so
    // code that takes them by index finds them all.
    QCOMPARE(box.launcherIcons().size(), 6);
    for (int i = 0; i < 6; ++i)
      QCOMPARE(box.launcherIcons()[i].size(), QSize(box.LauncherSizes()[i], box.LauncherSizes()[i]));
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 0);
    QVERIFY(!box.findChild<QTabBar*>());  // no tab headers, hidden or not
    QCOMPARE(box.windowTitle(), QStringLiteral("Android Packager for HTML5/Websites"));
  }

  // A settings file that cannot be read: the message says what happens
  // next, and at the window's end the file is kept aside as .broken and a
  // good one takes its place, with what the fields hold (typed ones too).
  void unreadableSettingsAreKeptAsideAndWrittenAnew_data() {
    QTest::addColumn<bool>("folder");
    QTest::newRow("cut short") << false;
    QTest::newRow("a folder") << true;
  }
  // The rows differ in what sits at the settings path: a file that ends inside an element, or a
  // folder, which cannot be read as a file at all. Both have to be moved aside under the same
  // naming rule.
  void unreadableSettingsAreKeptAsideAndWrittenAnew() {
    QFETCH(bool, folder);
    Installation in;
    in.makeAll();
    const QString path = in.program() + "Res/Android.xml";
    const QByteArray cut = "<Loomwright><Android><AndroidSDK>/s";
    if (folder)
      QVERIFY(QDir().mkpath(path));
    else
      QVERIFY(Touch(path, cut));
    // The name .broken is taken beforehand, so the bad file has to go to the next one,
    // Android.xml.broken-2.
    Touch(path + ".broken", "an earlier one");
    {
      // The inner block ends the window, and that is the moment when the bad file is moved and the
      // new one is written.
      TAndroidBox box;
      QCOMPARE(Dialogs::asked().size(), 1);
      const QString said = Dialogs::lastAsked().text;
      QVERIFY2(said.contains("Android.xml") &&
                   said.endsWith("\rThe window starts without these settings. When it closes, the file is kept aside "
                                 "as \"Android.xml.broken\" and the settings are written anew."),
               qPrintable(said));
      // Typing alone does not make the window save when its settings were read well. Here the file
      // is written in either case, so the typed folder has to be in it.
      qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(in.sdk());  // typed again
    }
    QByteArray earlier, written;
    QVERIFY(qb::ReadFile(path + ".broken", &earlier));
    QCOMPARE(earlier, QByteArray("an earlier one"));  // not replaced: the next name is taken
    if (folder)
      QVERIFY(QFileInfo(path + ".broken-2").isDir());
    else
      QVERIFY(qb::ReadFile(path + ".broken-2", &written) && written == cut);
    QVERIFY(qb::ReadFile(path, &written));
    QVERIFY2(written.contains("<AndroidSDK>" + in.sdk().toUtf8() + "</AndroidSDK>"), written.constData());
    Dialogs::clearAsked();
    // A second window on the same folder proves that the new file can be read: no message comes up
    // and the typed folder is back.
    TAndroidBox again;
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(qbtest::Find<QLineEdit>(&again, "DroidSDK")->text(), in.sdk());
  }

  // With no tools set, showing the window writes its note to the log and asks nothing. The same
  // text comes as a box once Next is pressed; there more text follows after a carriage return,
  // hence startsWith.
  void firstOpeningStaysOnTheToolPage() {
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    QVERIFY(Dialogs::asked().isEmpty());
    QVERIFY(QDir(in.program() + "Res").exists());
    box.show();  // the show sequence: a new user meets the window, not an error box
    QCOMPARE(Messages(), QStringList());
    QVERIFY2(MemoLines(box).contains("The Android SDK folder is not set yet."), qPrintable(MemoLines(box).join('\n')));
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 0);
    QVERIFY(!box.toolsReady());
    // Next with the field still empty says so in a box.
    qbtest::Find<QAbstractButton>(&box, "NextTab1")->click();
    QCOMPARE(Messages().size(), 1);
    QVERIFY2(Messages().first().startsWith("The Android SDK folder is not set yet.\r"), qPrintable(Messages().first()));
    box.hide();
    // Opening the window, a refused Next and hiding it are not changes to save.
    QVERIFY(!box.settingsChanged());
  }

  // Once an SDK folder is given, the opening's note that none is set
  // leaves the log; what else the log said stays. The log wraps its lines.
  void openingNoteGoesOnceTheSdkIsGiven() {
    Installation in;
    in.makeAll();
    TAndroidBox box;
    box.Log(QStringLiteral("earlier line"));
    box.show();
    QVERIFY2(MemoLines(box).contains("The Android SDK folder is not set yet."), qPrintable(MemoLines(box).join('\n')));
    // Prepares the answer for the next dialog: the click on PickDroidFolder takes this folder as
    // if the user had chosen it, fills the field and logs what it found there.
    Dialogs::setNextFileName(in.sdk());
    qbtest::Find<QAbstractButton>(&box, "PickDroidFolder")->click();
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "DroidSDK")->text(), in.sdk());
    const QString log = MemoLines(box).join('\n');
    // Two fragments are looked for because the opening note says more than that no folder is set;
    // no part of it may stay behind. The line logged before it and the picker's own line remain.
    QVERIFY2(!log.contains("not set yet") && !log.contains("An Android SDK of today needs"), qPrintable(log));
    QVERIFY2(log.startsWith("earlier line\n") && log.contains("/tools/android was found."), qPrintable(log));
    QCOMPARE(qbtest::Find<QPlainTextEdit>(&box, "CMemo")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  }

  // The Config page's hints name the platform's own paths, and the Ant
  // field says "Required" only for an older SDK.
  void configHints_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("sdk");  // "", "old" or "current"
    QTest::addColumn<QString>("sdkHint");
    QTest::addColumn<QString>("antHint");
    const QString linuxSdk = "Directory containing Android tools, such as ~/Android/Sdk";
    const QString windowsSdk = "Directory containing Android tools. <SDK Path>\\sdk";
    const QString required = "Required for building projects to Android apps.";
    QTest::newRow("linux, no SDK")
        << false << "" << linuxSdk
        << "Only for an older Android SDK with tools/android; an SDK of today builds without Ant.";
    QTest::newRow("linux, old SDK") << false << "old" << linuxSdk << required;
    QTest::newRow("linux, SDK of today") << false << "current" << linuxSdk
                                         << "Only for an older Android SDK with tools/android; an SDK of today builds "
                                            "without Ant.";
    QTest::newRow("windows, old SDK") << true << "old" << windowsSdk << required;
    QTest::newRow("windows, no SDK") << true << "" << windowsSdk
                                     << "Only for an older Android SDK with tools\\android.bat; an SDK of today "
                                        "builds without Ant.";
  }
  // Brings the window to the flavour and SDK of the row and reads two placeholder texts. The hints
  // have to follow both: with Windows and no SDK nothing edits the field, so setFlavour alone must
  // bring the Windows text.
  void configHints() {
    QFETCH(bool, windows);
    QFETCH(QString, sdk);
    QFETCH(QString, sdkHint);
    QFETCH(QString, antHint);
    Installation in;
    in.makeProgramFolder();
    // With an empty sdk this is just the root with a slash at its end, and it goes unused, because
    // the field then stays empty.
    const QString root = in.root.path() + "/" + sdk;
    // On Linux a backslash is an ordinary character in a file name. The Windows row creates
    // old/tools/android.bat and later renames it to a single file called old\tools\android.bat
    // beside the folder old, so that a lookup with Windows separators finds it.
    const QString tools = windows ? "\\tools\\android.bat" : "/tools/android";
    if (sdk == "old") Touch(root + (windows ? "/tools/android.bat" : "/tools/android"), "", true);
    // This SDK is told from an older one by its files: the four tools are in a build-tools version
    // folder and there is no tools/android.
    if (sdk == "current")
      for (const char* file : {"aapt2", "zipalign", "lib/d8.jar", "lib/apksigner.jar"})
        Touch(root + "/build-tools/34.0.0/" + file, "", true);
    TAndroidBox box;
    if (windows) box.setFlavour(qb::Flavour::Windows);
    // Windows paths are tested on Linux: the separators of the names only.
    if (windows && sdk == "old") QVERIFY(QFile::rename(root + "/tools/android.bat", root + tools));
    if (!sdk.isEmpty()) qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(root);
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "DroidSDK")->placeholderText(), sdkHint);
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "ANT")->placeholderText(), antHint);
  }

  // Each row takes parts away from a complete installation and names the message expected. The
  // remove column lists paths below the installation root joined by a plus sign: awv+ant takes
  // away both the WebView folder and Ant, and an empty text leaves all in place.
  void toolChainCheckOrder_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QString>("remove");
    QTest::addColumn<QString>("message");  // empty: all pass
    const QString buildTools =
        "Can't find the /build-tools/ folder in\rAndroid SDK folder. Please install Android Build Tools";
    const QString adb =
        "Can't find the /platform-tools/adb in\rAndroid SDK folder. Please install Android Platform Tools "
        "from SDK manager.\rYou may also need to install Android 3.2 SDK platform image.\rRead the help "
        "for more information.";
    const QString javac = "Can't find the /bin/javac in\rJava JDK folder. Make sure it's not JRE folder.";
    const QString awv = "Can't find the /awv_interface.jar in\rAmazon WebView API folder.";
    const QString ant = "Can't find the Apache Ant tool.\rClick a download button to get it.";
    QTest::newRow("android ready") << false << ""
                                   << "";
    QTest::newRow("android no build-tools") << false << "sdk/build-tools" << buildTools;
    // The Kindle window does not ask for build-tools, while the same gap stops the Android window
    // in the row before.
    QTest::newRow("kindle no build-tools passes") << true << "sdk/build-tools"
                                                  << "";
    QTest::newRow("android no adb") << false << "sdk/platform-tools" << adb;
    QTest::newRow("android no javac") << false << "jdk/bin/javac" << javac;
    QTest::newRow("android no ant") << false << "ant" << ant;
    // With two parts gone, the message tells the order of the checks: WebView comes before Ant
    // here, and javac before Ant in the last row.
    QTest::newRow("kindle no awv before ant") << true << "awv+ant" << awv;
    QTest::newRow("kindle no factory jar") << true << "awv/awv_android_factory.jar"
                                           << "Can't find the /awv_android_factory.jar in\rAmazon WebView API folder.";
    QTest::newRow("kindle no ant") << true << "ant" << ant;
    QTest::newRow("android no ant, no javac: javac first") << false << "jdk/bin/javac+ant" << javac;
  }
  // Presses Next on the tools page. Passing means no dialog, toolsReady and page 1. Failing means
  // exactly one message and page 0, so the checks have to stop at the first thing they do not
  // find.
  void toolChainCheckOrder() {
    QFETCH(bool, kindle);
    QFETCH(QString, remove);
    QFETCH(QString, message);
    Installation in;
    in.makeAll();
    for (const QString& part : remove.split('+', Qt::SkipEmptyParts)) {
      const QString path = in.root.path() + "/" + part;
      // QFile::remove does not delete folders, so a part that is a folder goes with all that it
      // holds.
      if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
      else
        QFile::remove(path);
    }
    auto box = MakeBox(kindle);
    SetTools(*box, in);
    // Drops whatever was asked while the window was made and filled, so that the comparison below
    // sees the answer to Next alone.
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(box.get(), "NextTab1")->click();
    QCOMPARE(box->toolsReady(), message.isEmpty());
    QCOMPARE(Messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(qbtest::Find<QStackedWidget>(&*box, "MyTabs")->currentIndex(), message.isEmpty() ? 1 : 0);
  }

  // Calls FormShow twice, first with the default keystore in place and then after it was deleted.
  // With the store the window opens on the project page. Without it the window opens on the
  // keystore page, with the file and password fields emptied and a log line that says why.
  void openingWithToolsReadyListsTargetsAndHonoursTheDefaultKeystore() {
    Installation in;
    in.makeAll();
    const QString store = in.root.path() + "/my.keystore";
    Touch(store, "store");
    // Left-overs of the SDK manager and stray folders are no targets.
    Touch(in.sdk() + "/platforms/.temp/android.jar", "PK");
    // This folder has the right kind of name but no android.jar, Backup has neither, and .temp
    // above has the jar but not the name. A target needs both.
    QDir().mkpath(in.sdk() + "/platforms/android-99");
    QDir().mkpath(in.sdk() + "/platforms/Backup");
    {
      TAndroidBox box;
      SetTools(box, in);
      qbtest::Find<QCheckBox>(&box, "DefStore")->setChecked(true);
      qbtest::Find<QLineEdit>(&box, "storefile")->setText(store);
      qbtest::Find<QLineEdit>(&box, "storepass1")->setText("secret");
      // The folder does not exist, and FormShow is expected to empty the field rather than carry
      // the path on.
      qbtest::Find<QLineEdit>(&box, "APKPath")->setText(in.root.path() + "/gone");
      box.FormShow();
      QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);  // keystore page skipped
      QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->count(), 3);
      // The list is in text order, so android-10 comes first and android-8 last, while the choice
      // goes by number: of 8, 10 and 17 it is 17. Choosing the last entry would give android-8.
      QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->itemText(0), QStringLiteral("android-10"));
      QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->itemText(2), QStringLiteral("android-8"));
      QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->currentText(), QStringLiteral("android-17"));  // the newest
      QVERIFY(qbtest::Find<QLineEdit>(&box, "APKPath")->text().isEmpty());

      QFile::remove(store);
      box.FormShow();
      QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
      QCOMPARE(MemoLines(box).last(), QStringLiteral("Can't find saved keystore! Please provide new one"));
      QVERIFY(qbtest::Find<QLineEdit>(&box, "storefile")->text().isEmpty());
      QVERIFY(qbtest::Find<QLineEdit>(&box, "storepass1")->text().isEmpty());
    }
  }

  // Walks through the pages by their buttons with input that is valid, so at the end no dialog may
  // have been asked. The jumps with setCurrentWidget put the window on a page without running the
  // checks of the pages before it.
  void pageTransitions() {
    Installation in;
    in.makeAll();
    TAndroidBox box;
    SetTools(box, in);
    box.FormShow();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
    // Load existing -> project page, with the log lines.
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(in.root.path() + "/a.b/release.JKS");
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText("x");
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
    // The line names the file without its folder and in the spelling it was given. The upper-case
    // JKS passes the extension check, and the dot in the folder a.b does no harm.
    QCOMPARE(MemoLines(box).mid(MemoLines(box).size() - 2),
             (QStringList{"***", "Keystore loaded:\"release.JKS\" and we are ready to rock!"}));
    // Final page Back -> project page.
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "FinalTab"));
    qbtest::Find<QAbstractButton>(&box, "BackTab2")->click();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
    // New keystore -> Certificate page; Back -> Keystore page.
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "Keystore"));
    // The second password field belongs to a new store: it is enabled with NewStore and disabled
    // again with HaveStore further down.
    qbtest::Find<QRadioButton>(&box, "NewStore")->setChecked(true);
    QVERIFY(qbtest::Find<QLineEdit>(&box, "storepass2")->isEnabled());
    // Both fields get the same six characters, the shortest password that Next accepts for a new
    // store.
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText("secret");
    qbtest::Find<QLineEdit>(&box, "storepass2")->setText("secret");
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 2);
    qbtest::Find<QAbstractButton>(&box, "BackTab1")->click();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
    qbtest::Find<QRadioButton>(&box, "HaveStore")->setChecked(true);
    QVERIFY(!qbtest::Find<QLineEdit>(&box, "storepass2")->isEnabled());
    QVERIFY(Dialogs::asked().isEmpty());
  }

  // Every page after the first has a Back button, on the page itself.
  void everyPageAfterTheFirstGoesBack_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("back");
    QTest::addColumn<QString>("to");
    QTest::newRow("keystore") << "Keystore"
                              << "BackTab0"
                              << "ConfigTab";
    QTest::newRow("certificate") << "TabSheet1"
                                 << "BackTab1"
                                 << "Keystore";
    QTest::newRow("project") << "AndroidTab"
                             << "BackTab3"
                             << "Keystore";
    QTest::newRow("build") << "FinalTab"
                           << "BackTab2"
                           << "AndroidTab";
  }
  // The button is searched below the page widget, so one that sits elsewhere in the window does
  // not count. The project page goes back to Keystore and not to the certificate page, since
  // loading an existing store does not pass through that page.
  void everyPageAfterTheFirstGoesBack() {
    QFETCH(QString, page);
    QFETCH(QString, back);
    QFETCH(QString, to);
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    auto* tabs = qbtest::Find<QStackedWidget>(&box, "MyTabs");
    tabs->setCurrentWidget(qbtest::Find<QWidget>(&box, page));
    auto* button = qbtest::Find<QPushButton>(qbtest::Find<QWidget>(&box, page), back);
    QCOMPARE(button->text(), QStringLiteral("Back"));
    button->click();
    QCOMPARE(tabs->currentWidget()->objectName(), to);
    QVERIFY(Dialogs::asked().isEmpty());
  }

  // Back from the project page to the keystore page and to the tools, and
  // forward again: every field of every page is as it was, the chosen
  // target included.
  void goingBackKeepsWhatThePagesHold() {
    // The way is page 1, 3, back to 1 and 0, then forward to 1 and 3 again. Each Next runs its
    // page's checks, and leaving the tools page lists the targets anew, so both must leave the
    // fields alone.
    Installation in;
    in.makeAll();
    TAndroidBox box;
    SetTools(box, in);
    box.FormShow();
    auto* tabs = qbtest::Find<QStackedWidget>(&box, "MyTabs");
    QCOMPARE(tabs->currentIndex(), 1);
    const QString store = in.root.path() + "/release.jks";
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(store);
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText("secret");
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    QCOMPARE(tabs->currentIndex(), 3);
    const QStringList fields{"APKProject", "APKName", "APKID"};
    // setText bypasses the key filters, so APKProject can hold a blank that could not be typed. If
    // the value were filtered again on the way, the comparison below would show it.
    for (const QString& field : fields) qbtest::Find<QLineEdit>(&box, field)->setText(field + " typed");
    // This is not the target the window would choose by itself, so a list that is filled again
    // without keeping the choice would show android-17.
    qbtest::Find<QComboBox>(&box, "APIBox")->setCurrentText("android-8");

    qbtest::Find<QAbstractButton>(&box, "BackTab3")->click();
    QCOMPARE(tabs->currentIndex(), 1);
    qbtest::Find<QAbstractButton>(&box, "BackTab0")->click();
    QCOMPARE(tabs->currentIndex(), 0);
    qbtest::Find<QAbstractButton>(&box, "NextTab1")->click();
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storefile")->text(), store);
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storepass1")->text(), QStringLiteral("secret"));
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    QCOMPARE(tabs->currentIndex(), 3);
    for (const QString& field : fields) QCOMPARE(qbtest::Find<QLineEdit>(&box, field)->text(), field + " typed");
    QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->currentText(), QStringLiteral("android-8"));
    QVERIFY(Dialogs::asked().isEmpty());
  }

  // A default keystore whose stored password cannot be unlocked (another
  // computer, a new home folder) opens on the keystore page, where the
  // password is typed, not on the project page.
  void lockedStorePasswordOpensOnTheKeystorePage() {
    // Opens the same settings twice, with the user's key file and without it. The first opening
    // ends on the project page and so proves that the settings are complete. What sends the second
    // one to the keystore page is then the lost key alone.
    Installation in;
    in.makeAll();
    const QString store = in.root.path() + "/release.jks";
    Touch(store, "store");
    // Sealing can fail, so the result is checked before it is used.
    const auto sealed = lw::ProtectPassword(QStringLiteral("store secret"));
    QVERIFY(sealed);
    // In this file -1 stands for a ticked box and 0 for one that is not ticked.
    Touch(in.program() + "Res/Android.xml",
          ("<Loomwright><Android><AndroidSDK>" + in.sdk() + "</AndroidSDK><JDK>" + in.jdk() + "</JDK><Ant>" + in.ant() +
           "</Ant><Keystore>" + store + "</Keystore><SavedPass>-1</SavedPass><StorePass>" + *sealed +
           "</StorePass><DefaultStore>-1</DefaultStore></Android></Loomwright>")
              .toUtf8());
    {
      TAndroidBox box;
      box.FormShow();
      QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
    }
    QVERIFY(QFile::remove(lw::SecretKeyPath()));
    TAndroidBox box;
    box.FormShow();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
    // The store path and the default tick are kept, so the user has just the password to type.
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storefile")->text(), store);
    QVERIFY(qbtest::Find<QCheckBox>(&box, "DefStore")->isChecked());
    QVERIFY(qbtest::Find<QLineEdit>(&box, "storepass1")->text().isEmpty());
    QVERIFY(MemoLines(box).first().startsWith("Can't unlock the saved keystore password: "));
  }

  // "Load existing keystore" opens the store with the password typed (and
  // looks for the key, when its alias is known) with the real keytool; the
  // password reaches keytool through its environment alone.
  void loadingAKeystoreTriesItsPassword_data() {
    QTest::addColumn<QString>("file");  // empty: a keystore made by keytool
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("message");   // how the message starts; empty: loaded
    QTest::addColumn<QString>("lastLine");  // of the log, when loaded
    const QString loaded = "Keystore loaded:\"app.keystore\" and we are ready to rock!";
    // The wizard's own line, then keytool's words for a password that does not fit. The comparison
    // looks at the start of the message, so what follows the last carriage return is left open.
    const QString wrong =
        "Can't open the keystore \"app.keystore\":\rKeystore was tampered with, or password was "
        "incorrect\r";
    QTest::newRow("right password and key") << "" << qbtest::kStorePassword << qbtest::kKeyAlias << "" << loaded;
    QTest::newRow("right password, no key named yet") << "" << qbtest::kStorePassword << ""
                                                      << "" << loaded;
    // A key that the store lacks does not hold the user up: the page changes, and the log ends
    // with MissingKeyLine instead of the usual line.
    QTest::newRow("right password, a key the store lacks") << "" << qbtest::kStorePassword << "other key"
                                                           << "" << lw::MissingKeyLine("other key");
    QTest::newRow("wrong password") << ""
                                    << "wrong password" << qbtest::kKeyAlias << wrong << "";
    // The password is judged first: the message starts as in the row before, although the key is
    // not in the store either.
    QTest::newRow("wrong password, a key the store lacks") << ""
                                                           << "wrong password"
                                                           << "other key" << wrong << "";
    // The keystore's two passwords differ, so the one for the key must not open the store.
    QTest::newRow("the key's password for the store") << "" << qbtest::kKeyPassword << qbtest::kKeyAlias << wrong << "";
    QTest::newRow("no such file") << "gone.keystore" << qbtest::kStorePassword << ""
                                  << "Can't open the keystore \"gone.keystore\":\r"
                                  << "";
  }
  // The JDK field points at the real JDK, while the Installation provides no more than the program
  // folder. Success is page 3 with no dialog; a refusal is page 1 with one message and an
  // unchanged log.
  void loadingAKeystoreTriesItsPassword() {
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(QString, alias);
    QFETCH(QString, message);
    QFETCH(QString, lastLine);
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool)");
    if (store_.isEmpty()) {
      const QString path = keys_.path() + "/app.keystore";
      // The fixture returns a problem as text, and an empty text is success. store_ is set after
      // this check, so a keystore that failed to be made is not taken up by the next row.
      const QString problem = qbtest::MakeSigningKeystore(path);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
      store_ = path;
    }
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
    // An empty file column means the shared keystore. gone.keystore is a path below the
    // installation where nothing was created.
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(file.isEmpty() ? store_ : in.root.path() + "/" + file);
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText(password);
    qbtest::Find<QLineEdit>(&box, "KeyAlias")->setText(alias);
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "Keystore"));
    // A marker in the log: after a refusal the log must hold this line and no other, since the
    // cause goes into the dialog.
    box.Log(QStringLiteral("before"));
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    if (message.isEmpty()) {
      QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
      QVERIFY2(Dialogs::asked().isEmpty(), qPrintable(Messages().join('\n')));
      QCOMPARE(MemoLines(box).last(), lastLine);
    } else {
      QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
      QCOMPARE(Messages().size(), 1);
      QVERIFY2(Messages().first().startsWith(message), qPrintable(Messages().first()));
      QCOMPARE(MemoLines(box), QStringList{"before"});
    }
    QVERIFY(!runner->runs.isEmpty());
    // Each recorded run has to be a -list by the chosen JDK's keytool with the password taken from
    // a variable, whether the row succeeds or is refused.
    for (const qb::ProcessSpec& run : runner->runs) {
      QCOMPARE(run.program, jdk + "/bin/keytool");
      QCOMPARE(run.arguments.first(), QStringLiteral("-list"));
      QVERIFY(run.arguments.contains("-storepass:env"));
    }
    // Hands over the runs, the messages and log in one text, and the installation folder. An empty
    // answer is the pass.
    const QString trace =
        qbtest::PasswordTrace(runner->runs, Messages().join('\n') + MemoLines(box).join('\n'), in.root.path());
    QVERIFY2(trace.isEmpty(), qPrintable(trace));
  }

  // The tools given on a first visit: the project page then lists the
  // targets, with the newest chosen and every name shown whole.
  void targetListOnTheFirstVisit() {
    Installation in;
    in.makeAll();
    // The name ends in a suffix instead of a bare number and must still be ranked by its level: 18
    // is above 17, so this target becomes the chosen one.
    Touch(in.sdk() + "/platforms/android-18-ext3/android.jar", "PK");
    TAndroidBox box;
    box.show();  // no tools yet: the Config page
    auto* tabs = qbtest::Find<QStackedWidget>(&box, "MyTabs");
    QCOMPARE(tabs->currentIndex(), 0);
    auto* targets = qbtest::Find<QComboBox>(&box, "APIBox");
    // Without an SDK the list is empty, so the entries seen later come from pressing Next on the
    // tools page.
    QCOMPARE(targets->count(), 0);
    SetTools(box, in);
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&box, "NextTab1")->click();
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(targets->count(), 4);
    QCOMPARE(targets->currentText(), QStringLiteral("android-18-ext3"));  // built for API level 18
    tabs->setCurrentWidget(qbtest::Find<QWidget>(&box, "AndroidTab"));
    // At its smallest size the window leaves the list the least room. processEvents lets the
    // layout settle before widths are measured.
    box.resize(box.minimumSize());
    QApplication::processEvents();
    for (int i = 0; i < targets->count(); ++i) {
      targets->setCurrentIndex(i);
      // Asks the style for the part of the combo box that shows the text, without frame and arrow,
      // and compares its width with that of the name in the same font. The width of the whole
      // widget would pass names that run under the arrow.
      QStyleOptionComboBox option;
      option.initFrom(targets);
      option.currentText = targets->currentText();
      const QRect field =
          targets->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, targets);
      const int needed = targets->fontMetrics().horizontalAdvance(targets->currentText());
      QVERIFY2(field.width() >= needed, qPrintable(QStringLiteral("%1 needs %2 pixels, the list shows %3")
                                                       .arg(targets->currentText())
                                                       .arg(needed)
                                                       .arg(field.width())));
    }
    // The SDK changed on a later visit: listed again when the Config page
    // is left, the target chosen before kept while it is there.
    targets->setCurrentText("android-10");
    // Now there are five targets: 8, 10, 17, 18-ext3 and 19. The chosen android-10 stays, although
    // 19 is newer.
    Touch(in.sdk() + "/platforms/android-19/android.jar", "PK");
    tabs->setCurrentIndex(0);
    qbtest::Find<QAbstractButton>(&box, "NextTab1")->click();
    QCOMPARE(targets->count(), 5);
    QCOMPARE(targets->currentText(), QStringLiteral("android-10"));
    // With its folder gone the earlier choice cannot be kept, and the newest of the remaining four
    // is taken, android-19.
    QDir(in.sdk() + "/platforms/android-10").removeRecursively();
    // The window has already left the tools page, but click() works on an enabled button whether
    // it is shown or not.
    qbtest::Find<QAbstractButton>(&box, "NextTab1")->click();
    QCOMPARE(targets->count(), 4);
    QCOMPARE(targets->currentText(), QStringLiteral("android-19"));
  }

  // Letters outside ASCII cannot be typed into the project name; the log
  // says why, once. The package keeps them: its check refuses the name
  // with the reason (projectChecks), as the command line does, instead of
  // building another name than the one typed.
  void projectNameSaysWhyALetterIsLeftOut() {
    const QString field = "APKProject", named = "project name";
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    auto* name = qbtest::Find<QLineEdit>(&box, field);
    name->clear();
    // QTest::keyClicks is made for ASCII text, so each character is sent as a key event that
    // carries its own text. Setting the text as a whole would not pass the key filter.
    const auto type = [name](const QString& text) {
      for (QChar c : text) QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    // The blank and the exclamation mark are dropped without a word, as neither is a letter.
    type("My Game!2");  // no letters refused: nothing to say
    QCOMPARE(name->text(), QStringLiteral("MyGame2"));
    QCOMPARE(MemoLines(box), QStringList());
    name->clear();
    // The umlaut is left out while the letters around it stay. The log line has to name the
    // letter, the reason and the field.
    type(QString::fromUtf8("My G\u00e4me"));
    QCOMPARE(name->text(), QStringLiteral("MyGme"));
    const QStringList said = MemoLines(box);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(QString::fromUtf8("\"\u00e4\"")) && said.first().contains("ASCII") &&
                 said.first().contains(named),
             qPrintable(said.first()));
    // Two more letters outside ASCII are refused, and the log still holds the one line from
    // before.
    type(QString::fromUtf8("\u65e5\u00f6"));
    QCOMPARE(MemoLines(box), said);
    auto* package = qbtest::Find<QLineEdit>(&box, "APKID");
    package->clear();
    // The package field has another rule: the accented letter and the hyphen go in, the
    // exclamation mark does not, and nothing is logged.
    for (QChar c : QString::fromUtf8("org.h\u00e9llo-beta!"))
      QTest::sendKeyEvent(QTest::Click, package, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(package->text(), QString::fromUtf8("org.h\u00e9llo-beta"));
    QCOMPARE(MemoLines(box), said);
    QVERIFY(Dialogs::asked().isEmpty());
  }

  // The keyboard reaches no page past a failed check: page-switching keys
  // of tab controls do nothing, Enter and Return in a field press the page's
  // Next (whose checks then refuse), Escape leaves the wizard open, and no
  // key opens a file or folder dialog.
  void keysReachNoPagePastAFailedCheck_data() {
    QTest::addColumn<int>("page");        // 0: tools missing; 1: no keystore; 3: empty project; 4: last page
    QTest::addColumn<QString>("target");  // widget the keys go to
    QTest::addColumn<QStringList>("keys");
    const QStringList switching{"Ctrl+Tab",       "Ctrl+Tab",     "Ctrl+Shift+Backtab",
                                "Ctrl+Shift+Tab", "Ctrl+PgDown",  "Ctrl+PgDown",
                                "Ctrl+PgUp",      "Alt+Right",    "Alt+PgDown",
                                "Ctrl+Right",     "Tab",          "Ctrl+Tab",
                                "Meta+Tab",       "Ctrl+Alt+Tab", "Ctrl+4",
                                "Alt+4",          "F6",           "Ctrl+F6"};
    const QStringList confirming{"Return", "Enter", "Ctrl+Return", "Ctrl+Tab", "Return", "Escape", "Ctrl+Tab"};
    // Rows are built as page by target by key list. Page 2 is not among them. On each page the
    // targets are one field, the tab widget, the window itself and one button.
    for (int page : {0, 1, 3, 4}) {
      const QString field = page == 0 ? "DroidSDK" : page == 1 ? "storepass1" : page == 3 ? "APKProject" : "VName";
      const QString button = page == 0   ? "PickDroidFolder"
                             : page == 1 ? "ShowPass"
                             : page == 3 ? "ReloadAPIS"
                                         : "BackTab2";
      for (const QString& target : {field, QString("MyTabs"), QString("wizard"), button}) {
        QTest::addRow("page %d, %s, switching keys", page, qPrintable(target)) << page << target << switching;
        // A focused button takes Enter as a press of itself, which may change the page or open a
        // dialog, so the confirming keys are not sent to the buttons.
        if (target != button)
          QTest::addRow("page %d, %s, Enter and Escape", page, qPrintable(target)) << page << target << confirming;
      }
    }
  }
  // Sends the whole key list to one widget and expects the same page and an open window after each
  // key. The window is not set back between keys, so an effect that needs several presses would
  // show as well.
  void keysReachNoPagePastAFailedCheck() {
    QFETCH(int, page);
    QFETCH(QString, target);
    QFETCH(QStringList, keys);
    Installation in;
    in.makeProgramFolder();
    // Page 0 needs the tools to be absent and the later pages need them present, since the opening
    // moves on to page 1 as soon as they are ready.
    if (page > 0) {
      in.makeSdk();
      in.makeJdk();
      in.makeAnt();
    }
    TAndroidBox box;
    if (page > 0) SetTools(box, in);
    box.show();  // the show sequence: page 0 without tools, page 1 with them
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), page > 0 ? 1 : 0);
    if (page >= 3) {
      // An empty project name is something the checks of page 3 refuse. The index is then set
      // directly, because the keystore page's checks would not let the window get that far.
      qbtest::Find<QLineEdit>(&box, "APKProject")->clear();
      qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentIndex(page);
    }
    // The target wizard is not looked up by name; it stands for the window itself.
    QWidget* widget = target == "wizard" ? static_cast<QWidget*>(&box) : box.findChild<QWidget*>(target);
    QVERIFY(widget);
    for (const QString& key : keys) {
      // Turns a text such as Ctrl+Shift+Tab into a key and its modifiers. A misspelt name gives
      // Key_unknown, which the next line catches; otherwise the row would pass without testing its
      // key.
      const QKeyCombination combination = QKeySequence(key)[0];
      QVERIFY2(combination.key() != Qt::Key_unknown, qPrintable(key));
      // Cleared before each key, so that a dialog is blamed on the key that caused it.
      Dialogs::clearAsked();
      QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
      QVERIFY2(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex() == page,
               qPrintable(key + " changed the page"));
      QVERIFY2(box.isVisible(), qPrintable(key + " closed the wizard"));
      for (const DialogRequest& r : Dialogs::asked())
        QVERIFY2(r.kind != DialogRequest::Kind::Folder && r.kind != DialogRequest::Kind::OpenFile &&
                     r.kind != DialogRequest::Kind::SaveFile,
                 qPrintable(key + " opened a dialog: " + r.caption));
      // Enter in a field or on the wizard goes through the page's checks.
      const bool enter = combination.keyboardModifiers() == Qt::NoModifier &&
                         (combination.key() == Qt::Key_Return || combination.key() == Qt::Key_Enter);
      // Plain Return or Enter must have run the checks, seen by at least one dialog; on page 4 it
      // must ask nothing. Ctrl+Return does not count as Enter here, so for that key the page, the
      // open window and the absence of file dialogs are all that is checked.
      if (enter && page < 4) QVERIFY2(!Dialogs::asked().isEmpty(), "the page's checks did not run");
      if (enter && page == 4) QVERIFY(Dialogs::asked().isEmpty());
    }
    QVERIFY(runner->detached.isEmpty() || page == 3);  // only the SDK manager, for the missing target
  }

  // Enter in a field of a page whose checks pass is the page's Next.
  void enterGoesForwardWhenTheChecksPass() {
    // All tools are there and the store fields are filled, so Return in the password field has to
    // do what a click on NextTab2 does.
    Installation in;
    in.makeAll();
    TAndroidBox box;
    SetTools(box, in);
    box.show();
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 1);
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(in.root.path() + "/release.jks");
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText("secret");
    QTest::keyClick(qbtest::Find<QLineEdit>(&box, "storepass1"), Qt::Key_Return);
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
    QVERIFY(Dialogs::asked().isEmpty());
    // The default button changes with the page. On the project page it is NextTab4, so Enter in a
    // field there goes through that button.
    QVERIFY(qbtest::Find<QPushButton>(&box, "NextTab4")->isDefault());
    // A focused button still answers Enter itself, like Space.
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "FinalTab"));
    // The key goes to the Back button itself, and the window has to go from page 4 to page 3 as
    // after a click.
    QTest::keyClick(qbtest::Find<QPushButton>(&box, "BackTab2"), Qt::Key_Return);
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);
  }

  // The columns are new or existing store, file, both passwords and the message; an empty message
  // means that Next goes on. For an existing store the second password may stay empty.
  void keystorePageChecks_data() {
    QTest::addColumn<bool>("newStore");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pass1");
    QTest::addColumn<QString>("pass2");
    QTest::addColumn<QString>("message");
    const QString tooShort = "Your password is too short.\rIt must be at least 6 symbols";
    const QString extension =
        "Can't continue. Please load or create keystore file.\rAlso make sure your keystore ends "
        "with correct file extension.";
    const QString mismatch = "Your passwords doesn't match.\rWe can't continue.";
    const QString noPass = "Please provide keystore password!";
    // The limit is six characters: five are refused here and six pass in the next row.
    QTest::newRow("new, 5 characters") << true << "/k/a.keystore"
                                       << "12345"
                                       << "12345" << tooShort;
    QTest::newRow("new, 6 characters") << true << "/k/a.keystore"
                                       << "123456"
                                       << "123456"
                                       << "";
    // Two blanks, a digit and two blanks make five characters, one below the limit.
    QTest::newRow("new, blanks count") << true << "/k/a.keystore"
                                       << "  1  "
                                       << "  1  " << tooShort;
    // Password and file are both unfit here, and the message for the password comes first.
    QTest::newRow("new, short before extension") << true << ""
                                                 << "1"
                                                 << "1" << tooShort;
    QTest::newRow("PKCS12 .p12 accepted") << false << "/k/a.p12"
                                          << "pw"
                                          << ""
                                          << "";
    QTest::newRow("txt refused") << false << "/k/a.txt"
                                 << "pw"
                                 << "" << extension;
    QTest::newRow("no file") << false << ""
                             << "pw"
                             << "" << extension;
    // The extension is taken from the file name alone. The dot in the folder k.jks does not make
    // the file store a keystore.
    QTest::newRow("dot in folder only") << false << "/k.jks/store"
                                        << "pw"
                                        << "" << extension;
    // The extension is compared without regard to case.
    QTest::newRow("BKS accepted") << false << "/k/a.BKS"
                                  << "pw"
                                  << ""
                                  << "";
    QTest::newRow("new, mismatch") << true << "/k/a.jks"
                                   << "123456"
                                   << "123457" << mismatch;
    // A password of blanks counts as none when a store is loaded.
    QTest::newRow("load, blank password") << false << "/k/a.jks"
                                          << "   "
                                          << "" << noPass;
  }
  // Puts the window on the keystore page and presses Next. Success leads to page 2 for a new store
  // and to page 3 for an existing one; a refusal stays on page 1 with exactly one message.
  void keystorePageChecks() {
    QFETCH(bool, newStore);
    QFETCH(QString, file);
    QFETCH(QString, pass1);
    QFETCH(QString, pass2);
    QFETCH(QString, message);
    Installation in;
    in.makeProgramFolder();
    // The files in the rows do not exist. With the JDK that the Installation makes, loading them
    // passes all the same, so the rows test the page's own rules and not keytool's.
    in.makeJdk();
    TAndroidBox box;
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(in.jdk());
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "Keystore"));
    qbtest::Find<QRadioButton>(&box, newStore ? "NewStore" : "HaveStore")->setChecked(true);
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(file);
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText(pass1);
    qbtest::Find<QLineEdit>(&box, "storepass2")->setText(pass2);
    qbtest::Find<QAbstractButton>(&box, "NextTab2")->click();
    QCOMPARE(Messages(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), message.isEmpty() ? (newStore ? 2 : 3) : 1);
  }

  void keystoreFileDialogs() {
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    // No file name is prepared, so the dialog ends as cancelled and must leave both the field and
    // the changed mark alone.
    qbtest::Find<QAbstractButton>(&box, "OpenKeystore")->click();  // cancelled
    QVERIFY(qbtest::Find<QLineEdit>(&box, "storefile")->text().isEmpty());
    QVERIFY(!box.settingsChanged());
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::OpenFile);
    QCOMPARE(Dialogs::lastAsked().filter, QStringLiteral("Java Keystore|*.keystore;*.jks;*.bks;*.p12;*.pfx"));
    QCOMPARE(Dialogs::lastAsked().defaultExt, QStringLiteral(".keystore"));
    qbtest::Find<QRadioButton>(&box, "NewStore")->setChecked(true);
    Dialogs::setNextFileName("/tmp/new.keystore");
    qbtest::Find<QAbstractButton>(&box, "OpenKeystore")->click();
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::SaveFile);
    // The dialog for a new store leaves out *.bks, which the dialog for loading offers.
    QCOMPARE(Dialogs::lastAsked().filter, QStringLiteral("Java Keystore|*.keystore;*.jks;*.p12;*.pfx"));
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storefile")->text(), QStringLiteral("/tmp/new.keystore"));
    QVERIFY(box.settingsChanged());

    // A name typed without ".keystore" over an existing store: the question
    // is about that store; "No" keeps it out of the field.
    const QString existing = in.root.path() + "/release.keystore";
    // The name picked below is release. The default extension makes it release.keystore, and as
    // this file exists, the wizard has to ask before it takes the name.
    QVERIFY(qb::WriteFileAtomic(existing, "store"));
    qbtest::Find<QLineEdit>(&box, "storefile")->clear();
    Dialogs::clearAsked();
    Dialogs::setNextFileName(in.root.path() + "/release");
    Dialogs::setNextAnswer(QMessageBox::No);
    qbtest::Find<QAbstractButton>(&box, "OpenKeystore")->click();
    QCOMPARE(Dialogs::asked().size(), 3);  // dialog, question, dialog again (cancelled)
    QCOMPARE(Dialogs::asked().at(1).kind, DialogRequest::Kind::Question);
    QCOMPARE(Dialogs::asked().at(1).text,
             QStringLiteral("release.keystore already exists.\rDo you want to replace it?"));
    // After No the dialog opens again at the store in question. One name was prepared and is used
    // up, so this second dialog ends as cancelled and the field stays empty.
    QCOMPARE(Dialogs::asked().at(2).openAt, existing);
    QVERIFY(qbtest::Find<QLineEdit>(&box, "storefile")->text().isEmpty());
    Dialogs::clearAsked();
    Dialogs::setNextFileName(in.root.path() + "/release");
    Dialogs::setNextAnswer(QMessageBox::Yes);
    qbtest::Find<QAbstractButton>(&box, "OpenKeystore")->click();
    // After Yes the name is taken with the extension added, the same path the question was about.
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storefile")->text(), existing);
  }

  // Types into the filtered fields and reads back what was let through, then gives the two spin
  // boxes values outside their ranges.
  void characterFilters() {
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    // The fields are emptied first, so that the texts compared below hold the typed characters
    // alone.
    qbtest::Find<QLineEdit>(&box, "APKID")->setText(QString());
    qbtest::Find<QLineEdit>(&box, "APKProject")->setText(QString());
    qbtest::Find<QLineEdit>(&box, "VName")->setText(QString());
    // Blank and exclamation mark are dropped, while dot, hyphen and underscore stay.
    QTest::keyClicks(qbtest::Find<QLineEdit>(&box, "APKID"), "com.my-app_1 x!");
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "APKID")->text(), QStringLiteral("com.my-app_1x"));
    // The project name takes the dot and the underscore but not the hyphen, unlike the package
    // above.
    QTest::keyClicks(qbtest::Find<QLineEdit>(&box, "APKProject"), "My-Pro.ject_2");
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "APKProject")->text(), QStringLiteral("MyPro.ject_2"));
    // The letters are dropped and digits and dots stay. Backspace must get past the filter, or a
    // typed version could not be corrected.
    QTest::keyClicks(qbtest::Find<QLineEdit>(&box, "VName"), "1.a2b");
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "VName")->text(), QStringLiteral("1.2"));
    QTest::keyClick(qbtest::Find<QLineEdit>(&box, "VName"), Qt::Key_Backspace);
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "VName")->text(), QStringLiteral("1."));
    // Small letters are turned into capitals instead of being refused.
    QTest::keyClicks(qbtest::Find<QLineEdit>(&box, "country"), "fr");
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "country")->text(), QStringLiteral("FR"));
    // QSpinBox moves a value outside its range to the nearest bound: 0 becomes 1 here, 2100000001
    // becomes 2100000000 below, and 24 years become 25.
    qbtest::Find<QSpinBox>(&box, "VCode")->setValue(0);
    QCOMPARE(qbtest::Find<QSpinBox>(&box, "VCode")->value(), 1);
    // The project file's and the command line's bound.
    qbtest::Find<QSpinBox>(&box, "VCode")->setValue(250);
    QCOMPARE(qbtest::Find<QSpinBox>(&box, "VCode")->value(), 250);
    qbtest::Find<QSpinBox>(&box, "VCode")->setValue(2100000001);
    QCOMPARE(qbtest::Find<QSpinBox>(&box, "VCode")->value(), 2100000000);
    qbtest::Find<QSpinBox>(&box, "yearsvalue")->setValue(24);
    QCOMPARE(qbtest::Find<QSpinBox>(&box, "yearsvalue")->value(), 25);
  }

  // Which key presses the character filters look at: everything a line
  // edit would insert, including AltGr, which Windows delivers as Ctrl+Alt.
  void typedTextRule_data() {
    // The modifiers travel through the table as an int and are turned back into
    // Qt::KeyboardModifiers in the test.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("types");
    QTest::newRow("plain") << int(Qt::NoModifier) << "@" << true;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << "A" << true;
    // Ctrl without Alt marks a shortcut, while Ctrl together with Alt is AltGr and types a
    // character, so the rule has to look at the two together.
    QTest::newRow("AltGr as Ctrl+Alt") << int(Qt::ControlModifier | Qt::AltModifier) << "@" << true;
    QTest::newRow("AltGr+Shift") << int(Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) << "\\" << true;
    QTest::newRow("alt") << int(Qt::AltModifier) << "x" << true;
    QTest::newRow("keypad") << int(Qt::KeypadModifier) << "5" << true;
    QTest::newRow("two characters") << int(Qt::NoModifier) << "a@" << true;
    QTest::newRow("ctrl shortcut") << int(Qt::ControlModifier) << "a" << false;
    QTest::newRow("ctrl+shift shortcut") << int(Qt::ControlModifier | Qt::ShiftModifier) << "Z" << false;
    QTest::newRow("ctrl on the keypad") << int(Qt::ControlModifier | Qt::KeypadModifier) << "5" << false;
    // The zero width non-joiner (U+200C) counts as text even with Ctrl and Shift held, while Z
    // with the same modifiers is a shortcut.
    QTest::newRow("ctrl+shift format character")
        << int(Qt::ControlModifier | Qt::ShiftModifier) << QString(QChar(0x200C)) << true;
    // Backspace (code 8) and Delete (code 127) come with a text of one control character. They
    // edit and do not type, so the filters must let them go by.
    QTest::newRow("backspace") << int(Qt::NoModifier) << "\b" << false;
    QTest::newRow("delete") << int(Qt::NoModifier) << QString(QChar(127)) << false;
    QTest::newRow("no text") << int(Qt::NoModifier) << "" << false;
  }
  // Calls the rule by itself, without a window or a key event, so the way Windows delivers AltGr
  // can be tested on other platforms too.
  void typedTextRule() {
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, types);
    QCOMPARE(TCharFilter::TypesText(Qt::KeyboardModifiers(modifiers), text), types);
  }

  void altGrCharactersAreFiltered_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("package") << "APKID";
    QTest::newRow("project") << "APKProject";
    QTest::newRow("version") << "VName";
  }
  // Each field starts at 1, a character all three accept. The keys that follow should be refused,
  // so any addition to the 1 is seen at once.
  void altGrCharactersAreFiltered() {
    QFETCH(QString, field);
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    auto* edit = box.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    edit->setText("1");
    // Puts the cursor behind the 1 with nothing selected; a selected text would be replaced by the
    // next character.
    edit->end(false);
    const Qt::KeyboardModifiers altGr = Qt::ControlModifier | Qt::AltModifier;
    for (char c : {'@', '\\', '{', '|', '~', '$'}) QTest::keyClick(edit, c, altGr);
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8("\xC3\xA9"), Qt::NoModifier);
    // The package keeps a letter outside ASCII: its check names it.
    QCOMPARE(edit->text(), field == "APKID" ? QString::fromUtf8("1\xC3\xA9") : QStringLiteral("1"));
    edit->setText("1");
    // One key event can carry several characters. The 2 alone would be accepted, but together with
    // the @ the event is refused as a whole.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("2@"), Qt::NoModifier);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, '2', altGr);  // an accepted character typed with AltGr still goes in
    QCOMPARE(edit->text(), QStringLiteral("12"));
    // Ctrl shortcuts still reach the field: select all, then delete.
    QTest::keyClick(edit, 'a', Qt::ControlModifier);
    // With all text selected one Backspace empties the field. If the filter had swallowed Ctrl+A,
    // the text 12 would have become 1.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString());
  }

  void helpOpensThePlatformsHelpFile() {
    Installation in;
    in.makeProgramFolder();
    // The file name depends on the platform the test runs on. The file has to exist, because
    // without it the button gives a message instead, as the help row of messagesAndButtons_data
    // shows.
    const QString help = qb::ProgramFile(lw::links::HelpFileName(qb::HostFlavour()));
    QVERIFY(Touch(help, "<html></html>"));
    TAndroidBox box;
    qbtest::Find<QAbstractButton>(&box, "ShowHelper")->click();
    QVERIFY(Dialogs::asked().isEmpty());
    QCOMPARE(runner->detached.size(), 1);
    // The last argument names the file to open. Which program is started for it is not checked.
    QCOMPARE(runner->detached.first().arguments.last(), help);
  }

  void iconPicking_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");
    // A height of 100 is below 144 as well, so this picture breaks both rules, and the one about
    // the square shape is told. The test puts the picture's path in place of {file}.
    QTest::newRow("200x100: square message first")
        << QSize(200, 100) << "Application icon must be square image.\r\"{file}\" is 200x100 pixels.";
    QTest::newRow("143: too small")
        << QSize(143, 143)
        << "Image is too small! It must be at least 144x144px size.\rDon't give up and provide me a new image";
    QTest::newRow("144: accepted") << QSize(144, 144) << "";
  }
  // The preview shows the icon the app gets: a refused picture neither
  // shows nor replaces the one accepted before.
  void iconPicking() {
    QFETCH(QSize, size);
    QFETCH(QString, message);
    Installation in;
    in.makeProgramFolder();
    TAndroidBox box;
    // Two colours tell the pictures apart: the colour of a pixel later says which of them the
    // window uses.
    const QColor earlier(200, 0, 200), picked(0, 200, 0);
    // The colour makes the file name, so the two pictures get separate files: 200, 0, 200 is
    // #c800c8 and gives iconc800c8.png.
    const auto fileOf = [&](QColor color) {
      return in.root.path() + QStringLiteral("/icon%1.png").arg(color.name().mid(1));
    };
    // Saves a picture, prepares it as the dialog's answer and presses the button. A QVERIFY that
    // fails in here leaves the lambda alone; the test goes on, already marked as failed.
    const auto pick = [&](QSize pictureSize, QColor color) {
      const QString file = fileOf(color);
      QVERIFY(qb::SavePng(Picture(pictureSize.width(), pictureSize.height(), color), file));
      Dialogs::setNextFileName(file);
      qbtest::Find<QAbstractButton>(&box, "SelectIconBtn")->click();
    };
    // This first picture is accepted, so that a refusal of the second has something to keep.
    pick(QSize(150, 150), earlier);
    QCOMPARE(Dialogs::asked().size(), 1);  // accepted: the dialog alone
    Dialogs::clearAsked();
    pick(size, picked);
    QCOMPARE(Dialogs::asked().first().filter, QStringLiteral("Portable Network Graphic (*.png)|*.png"));
    const QColor used = message.isEmpty() ? picked : earlier;
    if (!message.isEmpty())
      QCOMPARE(Dialogs::lastAsked().text, QString(message).replace("{file}", fileOf(picked)));
    else
      QCOMPARE(Dialogs::asked().size(), 1);
    // The picture held by the window, the middle of the preview and the smallest launcher icon are
    // all checked for the colour, so the three cannot drift apart when a file is refused.
    QCOMPARE(QColor(box.iconPicture().pixel(10, 10)), used);
    const QImage preview = qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().toImage();
    QCOMPARE(QColor(preview.pixel(preview.width() / 2, preview.height() / 2)), used);
    QList<int> sizes;
    for (const QImage& icon : box.launcherIcons()) {
      QCOMPARE(icon.width(), icon.height());
      sizes << icon.width();
    }
    // The largest icon comes first, so index 5 is the one of 36 pixels, and the point 18, 18 is
    // its middle.
    QCOMPARE(sizes, (QList<int>{192, 144, 96, 72, 48, 36}));
    QCOMPARE(QColor(box.launcherIcons()[5].pixel(18, 18)), used);
  }

  // Uses the Kindle window because it has the WebView picker besides the others. Files are taken
  // out of a complete installation, the folder is picked, and then the log, the field and the
  // changed mark are read.
  void pickersLogWithTimeStamps() {
    Installation in;
    in.makeAll();
    auto kindle = MakeBox(true);
    TWizardBox& box = *kindle;
    // Leaves the form of the date open. Required are a first character that is not a blank and,
    // after a space, a time such as 9:05:07.
    const QRegularExpression stamp("^\\S.* \\d{1,2}:\\d{2}:\\d{2}");
    // SDK folder without tools/android but with adb.
    QFile::remove(in.sdk() + "/tools/android");
    Dialogs::setNextFileName(in.sdk());
    qbtest::Find<QAbstractButton>(&box, "PickDroidFolder")->click();
    // Both findings are logged, but adb alone is not enough to take the folder: the field stays
    // empty and nothing counts as changed.
    QStringList lines = MemoLines(box);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(stamp) && lines[0].endsWith(": /tools/android was not found. Check the path!"),
             qPrintable(lines[0]));
    QVERIFY(lines[1].contains(stamp) && lines[1].endsWith(": /platform-tools/adb was found."));
    QVERIFY(qbtest::Find<QLineEdit>(&box, "DroidSDK")->text().isEmpty());
    QVERIFY(!box.settingsChanged());
    // Cancelled: nothing logged.
    qbtest::Find<QAbstractButton>(&box, "PickDroidFolder")->click();
    QCOMPARE(MemoLines(box).size(), 2);
    // JDK without jarsigner: two lines, JDK set.
    qbtest::Find<QPlainTextEdit>(&box, "CMemo")->clear();
    // A JDK folder is taken when javac and keytool are found. No line in the log speaks of
    // jarsigner.
    QFile::remove(in.jdk() + "/bin/jarsigner");
    Dialogs::setNextFileName(in.jdk());
    qbtest::Find<QAbstractButton>(&box, "PickJDKFolder")->click();
    lines = MemoLines(box);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].contains(stamp) && lines[0].endsWith(": /bin/javac Java compiler found"));
    QVERIFY(lines[1].endsWith(": /bin/keytool Certificate builder found"));
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "JDK")->text(), in.jdk());
    QVERIFY(box.settingsChanged());
    // WebView folder without the factory library.
    qbtest::Find<QPlainTextEdit>(&box, "CMemo")->clear();
    QFile::remove(in.webView() + "/awv_android_factory.jar");
    Dialogs::setNextFileName(in.webView());
    qbtest::Find<QAbstractButton>(&box, "OpenWebJar")->click();
    lines = MemoLines(box);
    // The first jar is reported as found and the second as not found, and a third line says what
    // follows from that.
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].endsWith(":\"awv_interface.jar\" Amazon Web View API Found"));
    QVERIFY(lines[1].endsWith(":\"awv_android_factory.jar\" was not found. Check the path!"));
    QVERIFY(lines[2].contains(stamp) &&
            lines[2].endsWith(":Without AmazonWebKitFactories library you may not able to build apps!"));
    QVERIFY(qbtest::Find<QLineEdit>(&box, "WebView")->text().isEmpty());  // the build needs both jars
    // With the second jar back, the same folder is accepted.
    Touch(in.webView() + "/awv_android_factory.jar", "PK");
    Dialogs::setNextFileName(in.webView());
    qbtest::Find<QAbstractButton>(&box, "OpenWebJar")->click();
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "WebView")->text(), in.webView());
    // Ant.
    qbtest::Find<QPlainTextEdit>(&box, "CMemo")->clear();
    Dialogs::setNextFileName(in.ant());
    qbtest::Find<QAbstractButton>(&box, "OpenANT")->click();
    // The dialog for Ant asks for a file and proposes ant as its name.
    QCOMPARE(Dialogs::lastAsked().fileName, QStringLiteral("ant"));
    QVERIFY(MemoLines(box).first().endsWith(": Ant build tool added"));
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "ANT")->text(), in.ant());
  }

  // Presses Reload in three states of the SDK: targets installed, an empty platforms folder, and a
  // tool that cannot start. The first two show the tool's listing in the log, the last leaves the
  // wizard's own notice there.
  void reloadShowsTheSdkListing() {
    Installation in;
    in.makeAll();
    qb::SetProcessRunner(nullptr);  // the stand-in android really runs
    TAndroidBox box;
    SetTools(box, in);
    // This line must be gone afterwards, because the listing replaces the log.
    box.Log(QStringLiteral("old line"));
    qbtest::Find<QAbstractButton>(&box, "ReloadAPIS")->click();
    // The log shows the tool's output in the order it came, 8, 10, 17, whereas the list box sorts
    // by text and chooses the newest by number.
    QCOMPARE(MemoLines(box), (QStringList{"Installed platforms:", "android-8", "android-10", "android-17"}));
    QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->currentText(), QStringLiteral("android-17"));

    // Empty platforms folder: the notice lines are replaced by the listing.
    QDir(in.sdk() + "/platforms").removeRecursively();
    // The folder is made again without content, so the tool still runs but the list box gets no
    // entry.
    QDir().mkpath(in.sdk() + "/platforms");
    qbtest::Find<QAbstractButton>(&box, "ReloadAPIS")->click();
    QCOMPARE(qbtest::Find<QComboBox>(&box, "APIBox")->count(), 0);
    QCOMPARE(MemoLines(box).first(), QStringLiteral("Installed platforms:"));
    QVERIFY(
        !qbtest::Find<QPlainTextEdit>(&box, "CMemo")->toPlainText().contains("No Android platform images installed!"));

    // A tool that cannot start: reported, the notice lines stay.
    QFile::remove(in.sdk() + "/tools/android");
    qbtest::Find<QPlainTextEdit>(&box, "CMemo")->clear();
    Dialogs::clearAsked();
    // The tool is gone now. With no listing to take their place the two notice lines stay, and one
    // error box names the program that did not start.
    qbtest::Find<QAbstractButton>(&box, "ReloadAPIS")->click();
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY(Dialogs::lastAsked().text.contains(in.sdk() + "/tools/android"));
    QCOMPARE(MemoLines(box), (QStringList{"No Android platform images installed!",
                                          "Click \"Manage\" and install Android 3.2 or newer SDK platform."}));
  }

  // Opens two windows one after the other on the same folder. The first saves when it closes. The
  // second reads everything back, counts nothing as changed, and must leave the file the same byte
  // for byte.
  void settingsSurviveARestart() {
    Installation in;
    in.makeAll();
    const QString path = in.program() + "Res/Kindle.xml";
    {
      auto box = MakeBox(true);
      SetTools(*box, in);
      Dialogs::setNextFileName(in.webView());
      qbtest::Find<QAbstractButton>(box.get(), "OpenWebJar")->click();  // marks the settings changed
      Touch(in.root.path() + "/k/store.jks", "store");                  // only a store that is there is the default
      qbtest::Find<QLineEdit>(&*box, "storefile")->setText(in.root.path() + "/k/store.jks");
      // Blanks at both ends and an ampersand have to come back unchanged after sealing, writing as
      // XML and reading.
      qbtest::Find<QLineEdit>(&*box, "storepass1")->setText(" my store & pass ");
      qbtest::Find<QCheckBox>(&*box, "DefStore")->setChecked(true);
      qbtest::Find<QLineEdit>(&*box, "KeyAlias")->setText("alias");
      qbtest::Find<QLineEdit>(&*box, "PassEdit")->setText("key pass");
      qbtest::Find<QCheckBox>(&*box, "SavePass")->setChecked(true);
    }
    QByteArray written;
    QVERIFY(qb::ReadFile(path, &written));
    // The layout of the file is checked too: the encoding in the header, line ends of CR LF, and
    // an element called Android even in the Kindle settings.
    QVERIFY(written.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Loomwright>\r\n  <Android>\r\n"));
    QVERIFY(written.contains("<API>" + in.webView().toUtf8() + "</API>"));
    // Both passwords are kept, as SavePass is ticked, but their plain text must not be in the
    // file. The second window shows that they can be read back.
    QVERIFY(!written.contains("my store"));
    QVERIFY(!written.contains("key pass"));
    QVERIFY(written.contains("<DefaultStore>-1</DefaultStore>"));
    {
      auto box = MakeBox(true);
      QCOMPARE(qbtest::Find<QLineEdit>(&*box, "DroidSDK")->text(), in.sdk());
      QCOMPARE(qbtest::Find<QLineEdit>(&*box, "WebView")->text(), in.webView());
      QCOMPARE(qbtest::Find<QLineEdit>(&*box, "storepass1")->text(), QStringLiteral(" my store & pass "));
      QCOMPARE(qbtest::Find<QLineEdit>(&*box, "PassEdit")->text(), QStringLiteral("key pass"));
      QCOMPARE(qbtest::Find<QLineEdit>(&*box, "KeyAlias")->text(), QStringLiteral("alias"));
      QVERIFY(qbtest::Find<QCheckBox>(&*box, "DefStore")->isChecked());
      QVERIFY(qbtest::Find<QCheckBox>(&*box, "SavePass")->isChecked());
      QVERIFY(!box->settingsChanged());                                       // loading is no change
      qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText("/typed/by/hand");  // typing alone is no change either
    }
    QByteArray again;
    QVERIFY(qb::ReadFile(path, &again));
    // Had the second window saved, /typed/by/hand would now stand in the file.
    QCOMPARE(again, written);
  }

  // The first window runs with a write check that says no to every path, the second with the
  // default check. In both cases the shipped file must stay as installed and the user's copy must
  // take the change.
  void settingsGoToTheUserFolderWhenTheProgramFolderCannotBeWritten() {
    Installation in;
    in.makeAll();
    const QString shipped = in.program() + "Res/Android.xml";
    const QString user = qb::UserSettingsFile("Loomwright", "Res/Android.xml");
    // Makes sure that the user's copy lies below the configuration folder set in the environment.
    QVERIFY(user.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Loomwright/"));
    const QByteArray installed = "<Loomwright><Android><AndroidSDK>/shipped/sdk</AndroidSDK></Android></Loomwright>";
    Touch(shipped, installed);
    // An installation for all users: its folder is not theirs to write.
    qb::SetWriteCheck([](const QString&) { return false; });
    {
      // There is no user's copy yet, so this window reads the shipped settings.
      TAndroidBox box;
      QCOMPARE(qbtest::Find<QLineEdit>(&box, "DroidSDK")->text(), QStringLiteral("/shipped/sdk"));
      Dialogs::setNextFileName(in.sdk());
      // Picking the folder marks the settings as changed, and that makes the window save when the
      // block ends.
      qbtest::Find<QAbstractButton>(&box, "PickDroidFolder")->click();
      QVERIFY(box.settingsChanged());
    }
    for (const DialogRequest& r : Dialogs::asked())  // no write error at the end
      QVERIFY2(r.kind != DialogRequest::Kind::Error, qPrintable(r.text));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(shipped, &bytes));
    QCOMPARE(bytes, installed);
    QVERIFY(qb::ReadFile(user, &bytes));
    QVERIFY(bytes.contains("<AndroidSDK>" + in.sdk().toUtf8() + "</AndroidSDK>"));
    // The next run reads the user's copy first, and keeps writing it even
    // where the program folder could be written.
    qb::SetWriteCheck(nullptr);
    {
      TAndroidBox box;
      QCOMPARE(qbtest::Find<QLineEdit>(&box, "DroidSDK")->text(), in.sdk());
      // The tick gives this window a change to save. The change is then looked for in the user's
      // copy, while the shipped file is compared once more with its first content.
      qbtest::Find<QCheckBox>(&box, "SavePass")->setChecked(true);
    }
    QVERIFY(qb::ReadFile(shipped, &bytes));
    QCOMPARE(bytes, installed);
    QVERIFY(qb::ReadFile(user, &bytes));
    QVERIFY(bytes.contains("<SavedPass>-1</SavedPass>"));
  }

  // Opens settings with a foreign root name, a password in plain base64, an element the wizard
  // does not know, and an API folder, for which the Android window has no field. Closing the
  // window has to bring the file into the wizard's own form.
  void plainBase64PasswordAndUnknownElements() {
    Installation in;
    in.makeProgramFolder();
    const QString path = in.program() + "Res/Android.xml";
    Touch(path,
          "<Other><Android><StorePass>c2VjcmV0MQ==</StorePass><Hand>x</Hand><API>/a</API>"
          "<SavedPass>0</SavedPass></Android><Sibling/></Other>");
    {
      TAndroidBox box;
      QCOMPARE(qbtest::Find<QLineEdit>(&box, "storepass1")->text(), QStringLiteral("secret1"));
      qbtest::Find<QLineEdit>(&box, "KeyAlias")->setText("k");  // SavePass unchecked: not stored
      qbtest::Find<QLineEdit>(&box, "PassEdit")->setText("keypass");
    }
    QByteArray written;
    QVERIFY(qb::ReadFile(path, &written));
    // The root gets the wizard's name. Sibling is carried over and written ahead of Android,
    // whereas Hand, inside Android, is dropped.
    QVERIFY(written.contains("<Loomwright>\r\n  <Sibling/>\r\n  <Android>"));
    QVERIFY(!written.contains("Hand"));
    QVERIFY(!written.contains("<API"));
    QVERIFY(!written.contains("KeyAlias"));
    QVERIFY(!written.contains("c2VjcmV0MQ=="));
    QVERIFY(!written.contains("StorePass"));  // SavedPass 0: not kept at all
    // The password was filled in at the first opening, but it was not to be remembered, so the
    // next window finds none.
    TAndroidBox reloaded;
    QCOMPARE(qbtest::Find<QLineEdit>(&reloaded, "storepass1")->text(), QString());
  }

  // No password reaches the file unless "Remember password" is ticked, in
  // either wizard; one kept there without it (an older file) is gone after
  // the run, though nothing was changed.
  void passwordsAreSavedOnlyWhenRemembered_data() {
    QTest::addColumn<bool>("kindle");
    QTest::newRow("android") << false;
    QTest::newRow("kindle") << true;
  }
  // Saves and reopens twice, without and with the tick, and compares the elements and the file
  // mode each time. At the end comes a file that holds a password although its own setting says
  // not to remember it.
  void passwordsAreSavedOnlyWhenRemembered() {
    QFETCH(bool, kindle);
    Installation in;
    in.makeProgramFolder();
    const QString path = in.program() + (kindle ? "Res/Kindle.xml" : "Res/Android.xml");
    // With 022 a new file made with mode 666 gets 644. That is the mode expected without a
    // password; with one it has to be 600. The mask 0x0FFF used below keeps Qt's bits for user,
    // group and others and drops its separate owner bits.
    const mode_t umask = ::umask(022);
    // The round without the tick comes first, so in the second round the mode has to become
    // tighter on a file that is already there with 644.
    for (const bool remember : {false, true}) {
      {
        auto box = MakeBox(kindle);
        qbtest::Find<QLineEdit>(box.get(), "storepass1")->setText("store secret");
        qbtest::Find<QCheckBox>(box.get(), "DefStore")->setChecked(true);
        qbtest::Find<QLineEdit>(box.get(), "KeyAlias")->setText("k");
        qbtest::Find<QLineEdit>(box.get(), "PassEdit")->setText("key secret");
        qbtest::Find<QCheckBox>(box.get(), "SavePass")->setChecked(remember);
        // The values set above count as a change, so the window saves when the inner block ends.
        QVERIFY(box->settingsChanged());
      }
      QByteArray written;
      QVERIFY(qb::ReadFile(path, &written));
      QVERIFY(written.contains(remember ? "<SavedPass>-1</SavedPass>" : "<SavedPass>0</SavedPass>"));
      QCOMPARE(written.contains("<StorePass>"), remember);
      QCOMPARE(written.contains("<KeyPass>"), remember);
      // A file that holds a password, sealed or not, is the user's alone.
      QCOMPARE(QFile::permissions(path) & 0x0FFF,
               QFileDevice::ReadUser | QFileDevice::WriteUser |
                   (remember ? QFileDevice::Permissions() : QFileDevice::ReadGroup | QFileDevice::ReadOther));
      // Opened again on the file just written: a remembered password comes back, and otherwise the
      // field is empty.
      auto box = MakeBox(kindle);
      QCOMPARE(qbtest::Find<QLineEdit>(box.get(), "storepass1")->text(),
               remember ? QStringLiteral("store secret") : QString());
    }
    // This password is properly sealed, but SavedPass is 0 beside it. The window is opened and
    // closed without a change, and the password still has to disappear.
    const auto sealed = lw::ProtectPassword(QStringLiteral("old secret"));
    QVERIFY(sealed);
    Touch(path, "<Loomwright><Android><SavedPass>0</SavedPass><StorePass>" + sealed->toLatin1() +
                    "</StorePass><DefaultStore>0</DefaultStore></Android></Loomwright>");
    { auto box = MakeBox(kindle); }
    QByteArray rewritten;
    QVERIFY(qb::ReadFile(path, &rewritten));
    QVERIFY2(!rewritten.contains("StorePass") && !rewritten.contains(sealed->toLatin1()), rewritten.constData());
    QVERIFY(rewritten.contains("<SavedPass>0</SavedPass>"));
    ::umask(umask);
  }

  void passwordsThatCannotBeUnlockedAreNotFilledIn() {
    Installation in;
    in.makeProgramFolder();
    // Both passwords are sealed with the key this user has now, so the first window can unlock
    // them.
    const auto store = lw::ProtectPassword(QStringLiteral("store secret"));
    const auto key = lw::ProtectPassword(QStringLiteral("key secret"));
    QVERIFY(store && key);
    const QString path = in.program() + "Res/Android.xml";
    Touch(path, "<Loomwright><Android><StorePass>" + store->toLatin1() +
                    "</StorePass><SavedPass>-1</SavedPass>"
                    "<KeyAlias>k</KeyAlias><KeyPass>" +
                    key->toLatin1() + "</KeyPass></Android></Loomwright>");
    {
      // Shows that the settings are good: both fields are filled and the log is empty. What
      // differs for the second window is the key file alone.
      TAndroidBox box;
      QCOMPARE(qbtest::Find<QLineEdit>(&box, "storepass1")->text(), QStringLiteral("store secret"));
      QCOMPARE(qbtest::Find<QLineEdit>(&box, "PassEdit")->text(), QStringLiteral("key secret"));
      QCOMPARE(MemoLines(box), QStringList());
    }
    // The user's key is gone (another user, another computer): the fields
    // stay empty and the log says why.
    QVERIFY(QFile::remove(lw::SecretKeyPath()));
    TAndroidBox box;
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "storepass1")->text(), QString());
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "PassEdit")->text(), QString());
    // The alias is not sealed, so it is filled in without the key.
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "KeyAlias")->text(), QStringLiteral("k"));
    const QStringList lines = MemoLines(box);
    QCOMPARE(lines.size(), 2);
    // The store's line comes first and has to name the key file, which tells the user what was
    // looked for.
    QVERIFY2(lines[0].startsWith("Can't unlock the saved keystore password: ") &&
                 lines[0].contains(lw::SecretKeyPath()),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith("Can't unlock the saved key password: "), qPrintable(lines[1]));
    QVERIFY(Dialogs::asked().isEmpty());
  }

  // One window goes through five attempts: a country code that is too short, a success, the same
  // alias again, a JDK folder without keytool, and a keytool that may not be run. Each starts from
  // the state the one before left, so their order counts.
  void keyCreationWithTheRealKeytool() {
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool)");
    Installation in;
    in.makeProgramFolder();
    // Puts the default runner back, as this test does not look at recorded runs.
    qb::SetProcessRunner(nullptr);
    TAndroidBox box;
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
    qbtest::Find<QRadioButton>(&box, "NewStore")->setChecked(true);
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(in.root.path() + "/new store.keystore");
    // Quotes, blanks, the ampersand and the dollar sign would be changed by a shell on the way to
    // keytool. storepass2 stays empty: the jump to the certificate page goes past the check that
    // compares the two.
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText("store \"pass\" & $x");
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "TabSheet1"));
    qbtest::Find<QLineEdit>(&box, "kalias")->setText("my alias");
    qbtest::Find<QLineEdit>(&box, "keypass1")->setText("key %pass%");
    qbtest::Find<QLineEdit>(&box, "keypass2")->setText("key %pass%");
    qbtest::Find<QLineEdit>(&box, "fullname")->setText("John Smith");
    qbtest::Find<QLineEdit>(&box, "org")->setText("Acme, Inc.");
    qbtest::Find<QLineEdit>(&box, "country")->setText("US");
    box.Log(QStringLiteral("before"));

    // A failing check changes nothing.
    qbtest::Find<QLineEdit>(&box, "country")->setText("U");
    // One letter is not a country code. The check has to stop before keytool runs, so the page,
    // the signing fields and the disk are all as before.
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("Please specify country code!\rThis is required field."));
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 2);
    QVERIFY(qbtest::Find<QLineEdit>(&box, "KeyAlias")->text().isEmpty());
    QVERIFY(!QFileInfo::exists(qbtest::Find<QLineEdit>(&box, "storefile")->text()));

    qbtest::Find<QLineEdit>(&box, "country")->setText("US");
    // Fixed for the creation so that the mode does not depend on who runs the test. 022 would
    // leave a new file readable for group and others, so the mode 600 has to come from the wizard.
    const mode_t umask = ::umask(022);
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    ::umask(umask);
    // A success replaces the log, so the line logged before is gone.
    QCOMPARE(MemoLines(box),
             (QStringList{"New keystore created sucessfully!", "Only you can read the keystore (file mode 600)."}));
    // The upload key is the user's alone, whatever the umask (022 here).
    QCOMPARE(QFile::permissions(qbtest::Find<QLineEdit>(&box, "storefile")->text()) & 0x0FFF,
             QFileDevice::ReadUser | QFileDevice::WriteUser);  // group and others: nothing
    // The alias and the key password move on to the signing fields, and the user does not have to
    // type them again.
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "KeyAlias")->text(), QStringLiteral("my alias"));
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "PassEdit")->text(), QStringLiteral("key %pass%"));
    QVERIFY(!qbtest::Find<QCheckBox>(&box, "SavePass")->isChecked());  // the user's choice, untouched
    QVERIFY(box.settingsChanged());
    QCOMPARE(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex(), 3);

    // Again with the same alias: keytool refuses, the store is unchanged,
    // and that is not reported as success: keytool's cause follows.
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    // A failure adds to the log instead of replacing it: the two lines of the first creation stay,
    // three general lines follow, and the sixth is keytool's own.
    const QStringList said = MemoLines(box);
    QCOMPARE(said.mid(0, 5),
             (QStringList{"New keystore created sucessfully!", "Only you can read the keystore (file mode 600).",
                          "Can not create keystore!", "Make sure your password doesn't contain illegal symbols",
                          "Also make sure keystore directory is not \"read-only\""}));
    QCOMPARE(said.size(), 6);
    QVERIFY2(said.last().startsWith("keytool: ") && said.last().contains("already exists"), qPrintable(said.last()));

    // No keytool at all: an error naming it; the log stays as it was.
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(in.root.path() + "/nojdk");
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY(Dialogs::lastAsked().text.contains(in.root.path() + "/nojdk/bin/keytool"));
    // ENOENT is the system's error for a program that is not there. The attempt after this one
    // finds a keytool without the right to run and has to end with EACCES.
    QVERIFY2(Dialogs::lastAsked().text.endsWith(QStringLiteral("(system error %1)").arg(ENOENT)),
             qPrintable(Dialogs::lastAsked().text));
    // The message names the program, but the key password given to it must not appear.
    QVERIFY(!Dialogs::lastAsked().text.contains("key %pass%"));
    QCOMPARE(MemoLines(box), said);
    // A keytool that may not be run.
    Touch(in.root.path() + "/badjdk/bin/keytool", "#!/bin/sh\n", false);
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(in.root.path() + "/badjdk");
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    QVERIFY2(Dialogs::lastAsked().text.endsWith(QStringLiteral("(system error %1)").arg(EACCES)),
             qPrintable(Dialogs::lastAsked().text));
  }

  // After a keystore is created or loaded, in either wizard, the passwords
  // reach the settings file only when the user ticked "Remember password";
  // the wizard never ticks (or unticks) it.
  void noPasswordIsSavedUnlessTheUserTicksTheBox_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("ticked");
    // Two windows, two ways to get a store and two states of the box give eight rows.
    for (const bool kindle : {false, true})
      for (const bool create : {false, true})
        for (const bool ticked : {false, true})
          QTest::addRow("%s, %s, %s", kindle ? "kindle" : "android", create ? "created" : "loaded",
                        ticked ? "ticked" : "not ticked")
              << kindle << create << ticked;
  }
  void noPasswordIsSavedUnlessTheUserTicksTheBox() {
    QFETCH(bool, kindle);
    QFETCH(bool, create);
    QFETCH(bool, ticked);
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool)");
    // The rows that create a store do not need the shared one, so it is made for the loading rows,
    // by the first of them that runs.
    if (!create && store_.isEmpty()) {
      const QString path = keys_.path() + "/app.keystore";
      const QString problem = qbtest::MakeSigningKeystore(path);
      QVERIFY2(problem.isEmpty(), qPrintable(problem));
      store_ = path;
    }
    Installation in;
    in.makeProgramFolder();
    qb::SetProcessRunner(nullptr);
    {
      auto box = MakeBox(kindle);
      qbtest::Find<QLineEdit>(box.get(), "JDK")->setText(jdk);
      // The box is set before the store is made or loaded and read again afterwards, so a wizard
      // that changes it by itself is caught in both states.
      qbtest::Find<QCheckBox>(box.get(), "SavePass")->setChecked(ticked);
      if (create) {
        qbtest::Find<QRadioButton>(box.get(), "NewStore")->setChecked(true);
        qbtest::Find<QLineEdit>(box.get(), "storefile")->setText(in.root.path() + "/new.jks");
        qbtest::Find<QLineEdit>(box.get(), "storepass1")->setText(qbtest::kStorePassword);
        qbtest::Find<QLineEdit>(box.get(), "storepass2")->setText(qbtest::kStorePassword);
        // Goes straight to the certificate page, without the checks of the keystore page.
        box->showPage(WizardPage::Certificate);
        qbtest::Find<QLineEdit>(box.get(), "kalias")->setText(qbtest::kKeyAlias);
        qbtest::Find<QLineEdit>(box.get(), "keypass1")->setText(qbtest::kKeyPassword);
        qbtest::Find<QLineEdit>(box.get(), "keypass2")->setText(qbtest::kKeyPassword);
        qbtest::Find<QLineEdit>(box.get(), "fullname")->setText("John Smith");
        qbtest::Find<QLineEdit>(box.get(), "country")->setText("US");
        qbtest::Find<QAbstractButton>(box.get(), "NextTab3")->click();
      } else {
        qbtest::Find<QLineEdit>(box.get(), "storefile")->setText(store_);
        qbtest::Find<QLineEdit>(box.get(), "storepass1")->setText(qbtest::kStorePassword);
        qbtest::Find<QLineEdit>(box.get(), "KeyAlias")->setText(qbtest::kKeyAlias);
        qbtest::Find<QLineEdit>(box.get(), "PassEdit")->setText(qbtest::kKeyPassword);
        box->showPage(WizardPage::Keystore);
        qbtest::Find<QAbstractButton>(box.get(), "NextTab2")->click();
      }
      // Both ways end on the project page, which shows that the store was really made or loaded.
      // Otherwise the rows without the tick could pass just because nothing had been filled in.
      QCOMPARE(box->currentPage(), WizardPage::Project);
      QCOMPARE(qbtest::Find<QCheckBox>(box.get(), "SavePass")->isChecked(), ticked);
    }
    QByteArray settings;
    QVERIFY(qb::ReadFile(in.program() + (kindle ? "Res/Kindle.xml" : "Res/Android.xml"), &settings));
    // The store's path is kept in each row. The two passwords and the alias follow the tick.
    QVERIFY(settings.contains("<Keystore>"));
    QCOMPARE(settings.contains("<StorePass>"), ticked);
    QCOMPARE(settings.contains("<KeyPass>"), ticked);
    QCOMPARE(settings.contains("<KeyAlias>"), ticked);
  }

  // A new keystore keytool does not make: the Certificate page stays, with
  // keytool's own cause; the store is neither carried on nor remembered. A
  // PKCS12 password keytool would refuse is refused before it runs.
  void failedKeystoreCreationStays_data() {
    QTest::addColumn<QString>("store");  // below the test's folder
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("refusal");  // the message before keytool; empty: keytool runs
    QTest::addColumn<QString>("cause");    // keytool's, in the log; empty: the store is made
    // The message names the first character that does not fit, here the first of the two umlauts.
    QTest::newRow("PKCS12, a letter outside ASCII")
        << "new.p12" << QString::fromUtf8("p\u00e4ssw\u00f6rd1")
        << QString::fromUtf8(
               "This keystore password can't protect a PKCS12 keystore (new.p12): keytool takes only "
               "ASCII letters, digits, blanks and punctuation for one, and the password holds \"\u00e4\".")
        << "";
    // The wizard has nothing against this name, so keytool runs, and its own cause has to reach
    // the log.
    QTest::newRow("a folder that is not there") << "missing/new.jks"
                                                << "store pass"
                                                << ""
                                                << "No such file";
    // The key of a PKCS12 store has the store's password: that one is
    // carried on to the signing fields.
    QTest::newRow("PKCS12, ASCII") << "new.p12"
                                   << "st$re pass"
                                   << ""
                                   << "";
  }
  // Three outcomes share one setup: refused before keytool runs (refusal is set), refused by
  // keytool (cause is set), or made (both are empty).
  void failedKeystoreCreationStays() {
    QFETCH(QString, store);
    QFETCH(QString, password);
    QFETCH(QString, refusal);
    QFETCH(QString, cause);
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool)");
    Installation in;
    in.makeProgramFolder();
    const QString path = in.root.path() + "/" + store;
    {
      TAndroidBox box;
      qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
      qbtest::Find<QRadioButton>(&box, "NewStore")->setChecked(true);
      qbtest::Find<QLineEdit>(&box, "storefile")->setText(path);
      // Ticked on purpose: after a failure the settings must still not name a default store.
      qbtest::Find<QCheckBox>(&box, "DefStore")->setChecked(true);
      qbtest::Find<QLineEdit>(&box, "storepass1")->setText(password);
      qbtest::Find<QLineEdit>(&box, "storepass2")->setText(password);
      box.showPage(WizardPage::Certificate);
      qbtest::Find<QLineEdit>(&box, "kalias")->setText("my alias");
      qbtest::Find<QLineEdit>(&box, "keypass1")->setText("key pass1");
      qbtest::Find<QLineEdit>(&box, "keypass2")->setText("key pass1");
      qbtest::Find<QLineEdit>(&box, "fullname")->setText("John Smith");
      qbtest::Find<QLineEdit>(&box, "country")->setText("US");
      box.Log(QStringLiteral("before"));
      Dialogs::clearAsked();
      qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
      const QStringList said = MemoLines(box);
      if (refusal.isEmpty() && cause.isEmpty()) {
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(said.join('\n')));
        QCOMPARE(box.currentPage(), WizardPage::Project);
        // The key password typed on the page was key pass1. What arrives in the signing field is
        // the store's password instead.
        QCOMPARE(qbtest::Find<QLineEdit>(&box, "PassEdit")->text(), password);
        // Ends the row in which the store was made; what follows is about failures.
        return;
      }
      QVERIFY(!QFileInfo::exists(path));
      QCOMPARE(box.currentPage(), WizardPage::Certificate);
      QVERIFY(qbtest::Find<QLineEdit>(&box, "KeyAlias")->text().isEmpty());
      QVERIFY(qbtest::Find<QLineEdit>(&box, "PassEdit")->text().isEmpty());
      QCOMPARE(said.first(), QStringLiteral("before"));  // the log is kept
      if (!refusal.isEmpty()) {
        QCOMPARE(Dialogs::asked().size(), 1);
        QVERIFY2(Dialogs::lastAsked().text.startsWith(refusal), qPrintable(Dialogs::lastAsked().text));
        QVERIFY(runner->runs.isEmpty());  // keytool did not run
      } else {
        // When keytool itself refuses, the cause is told in the log and no box opens. One run is
        // expected, so the wizard does not try again.
        QVERIFY(Dialogs::asked().isEmpty());
        QCOMPARE(runner->runs.size(), 1);
        QVERIFY2(said.last().startsWith("keytool: ") && said.last().contains(cause), qPrintable(said.join('\n')));
      }
    }
    // The settings written at the end remember no store that is not there,
    // nor that one is the default: the next start does not miss it.
    QByteArray settings;
    QVERIFY(qb::ReadFile(in.program() + "Res/Android.xml", &settings));
    // The two failing rows use new.p12 and missing/new.jks, so the text new. finds either of them
    // in the settings.
    QVERIFY2(!settings.contains("new."), settings);
    QVERIFY2(settings.contains("<DefaultStore>0</DefaultStore>"), settings);
    // With the tools in place the next opening gets past the tools page to the point where a
    // remembered store would be looked for and reported as not found.
    in.makeSdk();
    in.makeJdk();
    in.makeAnt();
    TAndroidBox again;
    SetTools(again, in);
    again.FormShow();
    QVERIFY(again.toolsReady());
    QVERIFY2(!MemoLines(again).join('\n').contains("Can't find saved keystore!"),
             qPrintable(MemoLines(again).join('\n')));
  }

  // An empty caption is not compared, an empty text means that no dialog may appear, and an empty
  // opened means that nothing may be started.
  void messagesAndButtons_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");
    QTest::newRow("android api info")
        << false << "SpeedButton1"
        << "Required Android tools"
        << "You need to have installed at least API Level 8 Froyo.\rThis is required for Google Play Services Froyo. "
           "You app will work with older version of Android."
        << "";
    // The same button as in the row before, but the Kindle window gives a higher API level and
    // another reason.
    QTest::newRow("kindle api info")
        << true << "SpeedButton1"
        << "Required Android tools"
        << "You need to have installed at least API Level 13 Honeycomb 3.2.\rThis is required for Google AdMob. You "
           "app will work with older version of Android."
        << "";
    QTest::newRow("kindle required tools")
        << true << "RAndTools"
        << "Required Android tools"
        // This platform's tool paths.
        << "With an Android SDK installed today (the command-line tools, without tools/android and Ant), install a "
           "build-tools version 28.0.1 or newer (it holds aapt2 or aapt, zipalign, d8 and apksigner), at least one "
           "SDK platform and the platform tools, and use a JDK 11 or newer; Ant is not needed:\rsdkmanager "
           "\"build-tools;36.0.0\" \"platforms;android-36\" \"platform-tools\"\r\rWith an older SDK that has "
           "tools/android and is built with Ant:\rBefore you continue,you need open Android SDK manager and install "
           "these tools: .\r*Android SDK Build-tools\r*Android SDK Platform-tools\r*Android 4.2.2(API 17)/SDK "
           "Platform\r*Android Support Library"
        << "";
    // The program folder made for the test holds no help file, so the button ends in this message
    // and nothing is started.
    QTest::newRow("help missing")
        << false << "ShowHelper"
        << ""
        << "Can't find the Loomwright help file.\rPlease reinstall the application and try again."
        << "";
    // This button does two things, a hint in a box and a web page, so both columns are filled.
    QTest::newRow("ant download") << false << "DownloadAnt"
                                  << ""
                                  << "You may also find Ant in Elicpse/plugins folder"
                                  << "https://ant.apache.org/";
    QTest::newRow("kindle webview download: no message") << true << "DownloadAnt1"
                                                         << ""
                                                         << ""
                                                         << "https://developer.amazon.com";
  }
  // Presses one button in a fresh window, then compares the dialog asked and the detached start
  // that was recorded.
  void messagesAndButtons() {
    QFETCH(bool, kindle);
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QFETCH(QString, opened);
    Installation in;
    in.makeProgramFolder();
    auto box = MakeBox(kindle);
    qbtest::Find<QAbstractButton>(box.get(), button)->click();
    if (text.isEmpty()) {
      QVERIFY(Dialogs::asked().isEmpty());
    } else {
      QCOMPARE(Dialogs::lastAsked().text, text);
      if (!caption.isEmpty()) {
        QCOMPARE(Dialogs::lastAsked().caption, caption);
        QCOMPARE(Dialogs::lastAsked().icon, QMessageBox::Information);
      }
    }
    if (opened.isEmpty()) {
      QVERIFY(runner->detached.isEmpty());
    } else {
      QCOMPARE(runner->detached.size(), 1);
      // The address is the last argument, and comparing its start leaves room for a longer one.
      QVERIFY(runner->detached.first().arguments.last().startsWith(opened));
    }
  }

  // Image3 fills the project fields with sample values in the Android window and leaves APKProject
  // empty in the Kindle window.
  void sampleValuesAndContentChoice() {
    Installation in;
    in.makeProgramFolder();
    TAndroidBox android;
    qbtest::Find<QAbstractButton>(&android, "Image3")->click();
    QCOMPARE(qbtest::Find<QLineEdit>(&android, "APKProject")->text(), QStringLiteral("LameX"));
    QCOMPARE(qbtest::Find<QLineEdit>(&android, "APKID")->text(), QStringLiteral("com.lame.app"));
    QVERIFY(qbtest::Find<QCheckBox>(&android, "OMenu")->isChecked());
    // Each choice puts its own starting value into AppURL and replaces the one the other choice
    // left.
    qbtest::Find<QRadioButton>(&android, "LocalApp")->setChecked(true);
    QCOMPARE(qbtest::Find<QLineEdit>(&android, "AppURL")->text(), QStringLiteral("index.html"));
    qbtest::Find<QRadioButton>(&android, "OnlineApp")->setChecked(true);
    QCOMPARE(qbtest::Find<QLineEdit>(&android, "AppURL")->text(), QStringLiteral("http://"));
    TKindleBox kindle;
    qbtest::Find<QAbstractButton>(&kindle, "Image3")->click();
    QVERIFY(qbtest::Find<QLineEdit>(&kindle, "APKProject")->text().isEmpty());
    QCOMPARE(kindle.windowTitle(), QStringLiteral("Kindle FireOS Packager for HTML5/Websites"));
    // SetTools relies on this difference when it looks for the field before filling it.
    QVERIFY(kindle.findChild<QLineEdit*>("WebView"));
    QVERIFY(!android.findChild<QLineEdit*>("WebView"));
  }

  // The start is detached, so it appears in the runner's list and no window opens. The android
  // tool of an older SDK opens its manager when it gets no arguments, which is why the list of
  // arguments has to be empty.
  void sdkManagerOpensTheSdkTool() {
    Installation in;
    in.makeAll();
    TAndroidBox box;
    SetTools(box, in);
    qbtest::Find<QAbstractButton>(&box, "ManageAPIS")->click();
    QCOMPARE(runner->detached.size(), 1);
    QCOMPARE(runner->detached.first().program, in.sdk() + "/tools/android");
    QVERIFY(runner->detached.first().arguments.isEmpty());
  }
};

QTEST_MAIN(TestLoomwrightUiWizard)
#include "test_loomwright_ui_wizard.moc"
