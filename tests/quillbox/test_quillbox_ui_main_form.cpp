// Quillbox's main window: start-up, toolbar, help and sister program, the
// Application XML page (load, SDK rules, generate, check) and the Android
// manifest editor's flow into generated descriptors.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>

#include "air_sdk.h"
#include "build_script.h"
#include "code_form.h"
#include "dialogs.h"
#include "main_form.h"
#include "notice.h"
#include "process.h"
#include "program_folder.h"
#include "quillbox_controls.h"
#include "recording_runner.h"
#include "stand_ins.h"
#include "temp_program_folder.h"
#include "tool_paths.h"
#include "text_file.h"
#include "xml_doc.h"

using qb::DialogRequest;
using qb::Dialogs;

namespace {

// These files are shared by the tests, which work on copies made by copyData, so a test may change
// or overwrite what it loads.
QString dataFile(const QString& name) { return QStringLiteral(QB_TEST_DATA_DIR "/quillbox/") + name; }

// A copy of what one notice shows. Tests compare these records instead of the notice windows,
// which can be deleted between two steps. The numbers are given in the order icon, corner, margin,
// seconds.
struct NoticeParams {
  QString title;
  QString text;
  int icon, corner, margin, seconds;
};

// QCOMPARE on lists of these records needs an equality operator for the element type; every field
// takes part, so a notice with the right text in the wrong corner still fails.
bool operator==(const NoticeParams& a, const NoticeParams& b) {
  return a.title == b.title && a.text == b.text && a.icon == b.icon && a.corner == b.corner && a.margin == b.margin &&
         a.seconds == b.seconds;
}

// Keeps the order of Notice::live, so a test that compares whole lists also checks in which order
// the notices came and that there was no further one.
QList<NoticeParams> liveNotices() {
  QList<NoticeParams> list;
  for (qb::Notice* n : qb::Notice::live())
    list << NoticeParams{n->title(), n->text(), n->iconIndex(), n->corner(), n->margin(), n->seconds()};
  return list;
}

// The text of the <android> element of a descriptor file.
QString androidOf(const QString& path) {
  // Parses the file from disk, apart from the window's own document, so it tells what was really
  // written.
  pugi::xml_document doc;
  if (!qb::xml::LoadFile(doc, path)) return QStringLiteral("<unreadable>");
  return qb::xml::ElementToText(doc.document_element().child("android"));
}

// Icon 0, corner 2, margin 10 and 61 seconds. The "\r" in the text is a line break of the notice,
// and the comparison is exact, so it must not be turned into "\n".
const NoticeParams kNoAndroid{QStringLiteral("Android options missing"),
                              QStringLiteral("I can't find Android records in app XML\rDefault Android permissions "
                                             "and settings will be added."),
                              0,
                              2,
                              10,
                              61};

}  // namespace

// init gives each test row a fresh program folder with settings, and cleanup takes it away. The
// window is not made there: a test calls make when its files are in place, because start-up
// already looks at them. From then on the tests work through the controls, queue the answers for
// dialogs before the click that opens them, and look at Dialogs::asked, the live notices and the
// recording runner for what happened.
class TestQuillboxUiMainForm : public QObject {
  Q_OBJECT
 private:
  std::unique_ptr<qbtest::TempProgramFolder> dir;
  // Shared with the program, which gets the same object through SetProcessRunner, so the test can
  // read afterwards what was to be started.
  std::shared_ptr<qbtest::RecordingRunner> runner;
  std::unique_ptr<TMainForm> form;
  // Made from the window and used to reach its controls, so it must be let go before the window is
  // deleted.
  std::unique_ptr<QuillboxControls> ui;
  // A plain pointer because the window is its parent and deletes it; it is valid from make until
  // cleanup.
  TManifestBox* box = nullptr;

  // An absolute path inside the temporary program folder, so that files a test writes end up where
  // they are removed with it.
  QString prog(const QString& rel) const { return dir->filePath(rel); }
  // A failing QVERIFY returns from this helper and not from the test that called it; the test is
  // marked as failed but runs on. The same holds for copyData.
  void writeFile(const QString& rel, const QByteArray& bytes) { QVERIFY(qb::WriteFileAtomic(prog(rel), bytes)); }
  void copyData(const QString& name, const QString& rel) {
    // QFile::copy does not replace an existing file, so an older copy goes first. The permissions
    // come along with the copy and are reset, as tests overwrite or change these files.
    QFile::remove(prog(rel));
    QVERIFY(QFile::copy(dataFile(name), prog(rel)));
    QFile::setPermissions(prog(rel), QFile::ReadOwner | QFile::WriteOwner);
  }
  // A settings file naming stand-ins for every tool the start-up checks.
  void writeSettingsWithTools() {
    const qb::Flavour f = qb::HostFlavour();
    // The Java folder ends in a slash and the SDK folder does not. Both are written into the
    // settings in the form in which they are passed to the path functions here.
    const QString sdk = prog("sdk"), java = prog("java") + "/", adb = prog("adb/adb");
    for (const QString& tool :
         {qb::quillbox::AdtPath(f, sdk), qb::quillbox::AdlPath(f, sdk), qb::quillbox::JavaExePath(f, java), adb,
          qb::quillbox::CertificatePath(f, qb::ProgramFolder())}) {
      // The tools lie in subfolders that do not exist yet, and writing a file does not create
      // them.
      QDir().mkpath(QFileInfo(tool).absolutePath());
      QVERIFY(qb::WriteFileAtomic(tool, "#!/bin/sh\n"));
      QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // %1 is adb, %2 the SDK and %3 Java, in the order of the arguments. One call of arg with three
    // texts fills them in a single pass, so a per cent sign inside a path is not taken for a
    // place-holder.
    const QString config = QStringLiteral(
                               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
                               "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                               "    <deploy>0</deploy>\r\n  </setup>\r\n</quillbox>\r\n")
                               .arg(adb, sdk, java);
    writeFile(QStringLiteral("config.xml"), config.toUtf8());
  }
  // The window and its manifest editor, as main() makes them; what the
  // window's start-up said is dropped so that each test sees its own.
  void make() {
    // The order matters. The window's start-up runs in its constructor, and its dialogs and
    // notices are dropped right after. The editor is made after that, so what it has to say about
    // a missing default manifest is still there for the test.
    form = std::make_unique<TMainForm>();
    ui = std::make_unique<QuillboxControls>(form.get());
    Dialogs::clearAsked();
    qDeleteAll(qb::Notice::live());
    box = new TManifestBox(form.get());
    form->attachManifestBox(box);
  }
  void load(const QString& path) {
    // The answer is queued before the click because the file dialog is asked for while click runs.
    Dialogs::setNextFileName(path);
    ui->LoadXML->click();
  }
  // Fills the required fields and generates to `path`.
  void generate(const QString& path) {
    // Fills just the fields that are empty, so a descriptor loaded before keeps its own values and
    // can be generated unchanged. The path is queued last, for the save dialog that the click asks
    // for.
    if (ui->IDEdit->text().isEmpty()) ui->IDEdit->setText(QStringLiteral("com.example.Game"));
    if (ui->AppFilename->text().isEmpty()) ui->AppFilename->setText(QStringLiteral("Game"));
    if (ui->ContentField->text().isEmpty()) ui->ContentField->setText(QStringLiteral("Game.swf"));
    Dialogs::setNextFileName(path);
    ui->GenXML->click();
  }
  // Opens the manifest editor; `act` runs on the open editor.
  void editManifest(const std::function<void()>& act) {
    // The click does not return while the editor is open, so the work is queued first: the timer
    // fires in the editor's own event loop. The lambda may use local variables by reference
    // because it has run by the time click returns.
    bool ran = false;
    QTimer::singleShot(0, box, [&] {
      QVERIFY(box->isVisible());
      act();
      ran = true;
      // If `act` neither accepted nor cancelled, the editor is closed here, since otherwise the
      // click would go on waiting and the test would hang.
      if (box->isVisible()) box->reject();
    });
    ui->DroidInfo->click();
    // Shows that the editor opened and that the checks inside `act` were reached; without it a
    // button that does nothing would pass.
    QVERIFY(ran);
  }
  QString templateAndroid() const {
    // The descriptor template compiled into the program, not Res/DefaultAndroid.xml, which fills
    // the editor at the start and is read from the program folder.
    QFile f(QStringLiteral(":/AndroidManifest"));
    f.open(QIODevice::ReadOnly);
    pugi::xml_document doc;
    qb::xml::LoadBytes(doc, f.readAll());
    return qb::xml::ElementToText(doc.document_element().child("android"));
  }

 private slots:
  // Qt Test calls this before each test and each data row. The settings and the default manifest
  // are written here, before a window exists, because start-up reads them.
  void init() {
    dir = std::make_unique<qbtest::TempProgramFolder>();
    QVERIFY(dir->isValid());
    QDir(dir->path()).mkpath(QStringLiteral("Res"));
    QVERIFY(QFile::copy(QStringLiteral(QB_SOURCE_DIR "/res/Res/DefaultAndroid.xml"), prog("Res/DefaultAndroid.xml")));
    writeSettingsWithTools();
    // Dialogs are answered from the queue and recorded instead of waiting for a user. The record
    // is emptied so that a test counts its own dialogs.
    Dialogs::setTestMode(true);
    Dialogs::clearAsked();
    runner = std::make_shared<qbtest::RecordingRunner>();
    runner->runWaited = false;
    // Programs the window would start in the background are noted in `detached` instead, so no
    // browser or other program opens during a test.
    qb::SetProcessRunner(runner);
  }
  // Runs after a failed test as well. The controls go before the window, and the window takes the
  // editor with it, so `box` is just cleared. The folder goes last, when nothing is left that
  // could still use it.
  void cleanup() {
    ui.reset();
    form.reset();
    box = nullptr;
    qDeleteAll(qb::Notice::live());
    qb::SetProcessRunner(nullptr);
    dir.reset();
  }

  // ---- window ----

  void startupPage_data() {
    // With settings the program opens on page 1, the Application XML page; without them on page 3,
    // the Configuration page, with the toolbar hidden until there is something to work with.
    QTest::addColumn<bool>("settings");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("barHidden");
    QTest::newRow("settings file") << true << 1 << false;
    QTest::newRow("no settings file") << false << 3 << true;
  }
  void startupPage() {
    QFETCH(bool, settings);
    // init wrote the settings, so the row without them removes the file before the window is made.
    if (!settings) QFile::remove(prog("config.xml"));
    // The window is made here and not by make, because make drops the dialogs of start-up and this
    // test wants to see them.
    TMainForm window;
    const QuillboxControls controls(&window);
    // QTEST compares with the column of that name in the current data row, so these two need no
    // QFETCH.
    QTEST(controls.MyTabs->currentIndex(), "page");
    QTEST(controls.MainBar->isHidden(), "barHidden");
    QCOMPARE(controls.MyTabs->count(), 5);
    QCOMPARE(window.size(), QSize(604, 561));
    if (settings) QVERIFY(Dialogs::asked().isEmpty());
    QVERIFY(runner->detached.isEmpty());  // start-up starts nothing
  }

  void startupState() {
    make();
    QVERIFY(ui->AppXML->text().isEmpty());
    QVERIFY(ui->AppXML->isReadOnly());
    QVERIFY(!ui->ValidateXML->isEnabled());
    QVERIFY(ui->XMLTab->document().loadedPath().isEmpty());
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("3.7"));
    QCOMPARE(ui->RatioBox->currentText(), QStringLiteral("any"));
    QCOMPARE(ui->RenderBox->currentText(), QStringLiteral("auto"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("1.0.0"));
    QCOMPARE(ui->PassEdit->echoMode(), QLineEdit::Password);
    ui->PassEdit->setText(QStringLiteral("pw"));
    // Two characters give two asterisks. The mask is the program's own and not the sign of the
    // desktop style, which is often a dot.
    QCOMPARE(ui->PassEdit->displayText(), QStringLiteral("**"));
    ui->PassEdit->clear();
    QCOMPARE(ui->Java->placeholderText(), QStringLiteral("Java Runtime path"));
    // Help, then the sister program, at the toolbar's right.
    QLayout* bar = ui->MainBar->layout();
    // The sister program's button stands directly behind Help and is the last entry of the
    // toolbar's layout.
    QCOMPARE(bar->indexOf(ui->HelpButton1), bar->indexOf(ui->HelpButton) + 1);
    QCOMPARE(bar->indexOf(ui->HelpButton1), bar->count() - 1);
    QVERIFY(!box->ReloadManifes->isEnabled());
    QVERIFY(!box->ManifestAccepted);
    // The editor opens with the default manifest file exactly as it is on disk. Since nothing was
    // accepted, this text does not go into a generated descriptor yet.
    QCOMPARE(box->text(), (QString::fromUtf8([&] {
               QByteArray b;
               qb::ReadFile(prog("Res/DefaultAndroid.xml"), &b);
               return b;
             }())));
    // Still "*" once shown on its page.
    form->show();
    // The password field is on this page, so the page must be in front for the field to be shown
    // and styled.
    ui->APKTabButton->click();
    ui->PassEdit->setText(QStringLiteral("pw"));
    QCOMPARE(ui->PassEdit->displayText(), QStringLiteral("**"));
  }

  void showRaisesLoomwrightNotice() {
    make();
    // make dropped the notices of start-up, so the one found after show must have been raised by
    // showing the window.
    QVERIFY(qb::Notice::live().isEmpty());
    form->show();
    QCOMPARE(liveNotices(),
             (QList<NoticeParams>{{QStringLiteral("Loomwright"),
                                   QStringLiteral("Not Adobe AIR mobile developer?\rCheckout Loomwright app builder "
                                                  "for HTML5/Flash apps development. It's included with Quillbox."),
                                   2, 2, 10, 10}}));
    // At its left, the picture of its icon index (the orange cube).
    const auto* picture = qb::Notice::live().first()->findChild<QLabel*>(QStringLiteral("NoticeIcon"));
    QVERIFY(picture);
    // The picture is compared pixel by pixel with the one drawn for index 2 at size 50. The second
    // check rules out that all indexes give the same picture, in which case the first would say
    // nothing.
    QCOMPARE(picture->pixmap().toImage(), qb::NoticeIcon(2, 50).toImage());
    QVERIFY(picture->pixmap().toImage() != qb::NoticeIcon(0, 50).toImage());
  }

  void pageButtons() {
    make();
    // Both arrays are in tab order, so one index stands for the button, its page and the number in
    // MyTabs. A page moved in the window has to move here as well.
    QToolButton* buttons[] = {ui->APKTabButton, ui->XMLTabButton, ui->IconTabButton, ui->ConfigButton, ui->TestButton};
    QWidget* pages[] = {ui->APKTab, ui->XMLTab, ui->IconTab, ui->ConfigTab, ui->TestTab};
    for (int i = 4; i >= 0; --i) {
      buttons[i]->click();
      QCOMPARE(ui->MyTabs->currentIndex(), i);
      QCOMPARE(ui->MyTabs->currentWidget(), pages[i]);
    }
  }

  void fileNamesPerFlavour() {
    // The platform is passed in, so the names for Windows can be checked on Linux and the other
    // way round.
    QCOMPARE(TMainForm::HelpFileName(qb::Flavour::Windows), QStringLiteral("Quillbox_Help.chm"));
    QCOMPARE(TMainForm::HelpFileName(qb::Flavour::Linux), QStringLiteral("Quillbox_Help.html"));
    QCOMPARE(TMainForm::SisterProgramName(qb::Flavour::Windows), QStringLiteral("Loomwright.exe"));
    QCOMPARE(TMainForm::SisterProgramName(qb::Flavour::Linux), QStringLiteral("Loomwright"));
  }

  // Help button and F1 (on any page, from any widget) do the same.
  void help_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("how");  // 0 button, 1 F1 in a field, 2 F1 on the Install page
    // Two states of the help file and three ways to ask for it give six rows.
    for (bool present : {true, false})
      for (int how = 0; how < 3; ++how)
        QTest::addRow("%s, %s", present ? "present" : "missing",
                      how == 0   ? "button"
                      : how == 1 ? "F1 field"
                                 : "F1 page 4")
            << present << how;
  }
  void help() {
    QFETCH(bool, present);
    QFETCH(int, how);
    const QString helpFile = qb::ProgramFolder() + TMainForm::HelpFileName(qb::HostFlavour());
    // Put in place before the window is made; without it the same three ways have to end in the
    // message.
    if (present) writeFile(TMainForm::HelpFileName(qb::HostFlavour()), "<html></html>");
    make();
    if (how == 0) {
      ui->HelpButton->click();
    } else if (how == 1) {
      QTest::keyClick(ui->IDEdit, Qt::Key_F1);
      // The key is taken for help and leaves nothing in the field that had the focus.
      QVERIFY(ui->IDEdit->text().isEmpty());
    } else {
      ui->TestButton->click();
      // The key goes to the page itself and not to a field, so help has to work from a plain
      // container too.
      QTest::keyClick(ui->MyTabs->currentWidget(), Qt::Key_F1);
    }
    if (present) {
      QVERIFY(Dialogs::asked().isEmpty());
      QCOMPARE(runner->detached.size(), 1);
      // The file is handed to the desktop's opener with its full path as the single argument, and
      // the runner notes the call instead of making it.
      QCOMPARE(runner->detached[0].program, QStringLiteral("xdg-open"));
      QCOMPARE(runner->detached[0].arguments, QStringList{helpFile});
    } else {
      QVERIFY(runner->detached.isEmpty());
      QCOMPARE(Dialogs::asked().size(), 1);
      QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Message);
      QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("Help file is missing. Try to reinstall application"));
    }
  }

  void otherKeysPassOn() {
    make();
    // The counterpart of the help test: letters reach the field, and F2 neither changes it nor
    // opens anything.
    QTest::keyClicks(ui->IDEdit, QStringLiteral("com.x"));
    QTest::keyClick(ui->IDEdit, Qt::Key_F2);
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("com.x"));
    QVERIFY(runner->detached.isEmpty());
    QVERIFY(Dialogs::asked().isEmpty());
  }

  void sisterProgram_data() {
    QTest::addColumn<bool>("present");
    QTest::newRow("present") << true;
    QTest::newRow("missing") << false;
  }
  void sisterProgram() {
    QFETCH(bool, present);
    const QString name = TMainForm::SisterProgramName(qb::HostFlavour());
    // The runner just records the start, so a file of the right name is enough to stand for the
    // program.
    if (present) writeFile(name, "#!/bin/sh\n");
    make();
    ui->HelpButton1->click();
    if (present) {
      QVERIFY(Dialogs::asked().isEmpty());
      QCOMPARE(runner->detached.size(), 1);
      // The sister program is started by its full path in the program folder, without arguments,
      // so neither the search path nor the current folder has a say.
      QCOMPARE(runner->detached[0].program, qb::ProgramFolder() + name);
      QVERIFY(runner->detached[0].arguments.isEmpty());
    } else {
      QVERIFY(runner->detached.isEmpty());
      QCOMPARE(Dialogs::asked().size(), 1);
      QCOMPARE(Dialogs::lastAsked().text,
               QStringLiteral("Can't find the Loomwright application.\rPlease reinstall the Quillbox from downloaded "
                              "archive"));
    }
  }

  // ---- manifest editor ----

  void missingDefaultManifest() {
    // Removed after init and before make, because the editor reads the file when it is made.
    QFile::remove(prog("Res/DefaultAndroid.xml"));
    const QString expected = QStringLiteral("Can't find a default Android manifest file :\r") + qb::ProgramFolder() +
                             "Res/DefaultAndroid.xml";
    make();
    // This one message comes from making the editor: make emptied the record after the window's
    // start-up and before the editor.
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().text, expected);
    QVERIFY(box->text().isEmpty());
    // Some text is needed in the editor to show that the button, failing to find the file, does
    // not empty it.
    box->CodePad->setPlainText(QStringLiteral("<android/>"));
    box->DefaultManifest->click();
    QCOMPARE(Dialogs::asked().size(), 2);
    QCOMPARE(Dialogs::lastAsked().text, expected);
    QCOMPARE(box->text(), QStringLiteral("<android/>"));  // left unchanged
  }

  void editorRestoresDescriptorBlock() {
    make();
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    // Restoring the descriptor's block is possible once a descriptor is loaded; before that the
    // button is disabled.
    QVERIFY(box->ReloadManifes->isEnabled());
    const QString block = androidOf(prog("epic.xml"));
    QCOMPARE(box->text(), block);
    // One button brings back the block of the loaded descriptor, the other the default manifest
    // from the program folder. Both replace the whole text.
    box->CodePad->setPlainText(QStringLiteral("edited"));
    box->ReloadManifes->click();
    QCOMPARE(box->text(), block);
    box->DefaultManifest->click();
    QVERIFY(box->text().contains(QStringLiteral("ACCESS_FINE_LOCATION")));
  }

  void droidInfoNotice() {
    make();
    // The notice is looked at while the editor is open. `act` ends with Cancel, so the check after
    // it shows that opening and leaving the editor accepts nothing.
    editManifest([&] {
      QCOMPARE(liveNotices().size(), 1);
      QCOMPARE(liveNotices().first(),
               (NoticeParams{QStringLiteral("Be careful"),
                             QStringLiteral("This feature is for advanced users which want to add\rextra Android "
                                            "permissions needed by application!"),
                             1, 1, 15, 5}));
      box->CancelBtn->click();
    });
    QVERIFY(!box->ManifestAccepted);
  }

  // Where the generated <android> block comes from.
  void androidBlockPrecedence_data() {
    QTest::addColumn<QString>("loaded");    // "", or a data file loaded first
    QTest::addColumn<QString>("flow");      // editor steps: O = edit+OK, C = edit+Cancel, L = load epic again
    QTest::addColumn<QString>("expected");  // template, file, ok1, ok2, cancel1
    QTest::newRow("nothing loaded") << ""
                                    << ""
                                    << "template";
    QTest::newRow("loaded with block") << "epic_game.xml"
                                       << ""
                                       << "file";
    QTest::newRow("loaded without block") << "no_android.xml"
                                          << ""
                                          << "template";
    // Cancel without an earlier OK leaves the editor out of it, and the block comes from the file.
    QTest::newRow("cancel only") << "epic_game.xml"
                                 << "C"
                                 << "file";
    QTest::newRow("ok") << ""
                        << "O"
                        << "ok1";
    // OK switches to the editor's text for good, and Cancel does not bring the older text back.
    // After "O" with ok1 and "C" with cancel1, the editor holds cancel1, and that is what is
    // generated.
    QTest::newRow("ok then cancel keeps later edits") << ""
                                                      << "OC"
                                                      << "cancel1";
    QTest::newRow("ok twice") << "epic_game.xml"
                              << "OO"
                              << "ok2";
    // Loading a descriptor ends the use of the accepted text: after "OL" the block is that of the
    // newly loaded file.
    QTest::newRow("load after ok") << ""
                                   << "OL"
                                   << "file";
  }
  void androidBlockPrecedence() {
    QFETCH(QString, loaded);
    QFETCH(QString, flow);
    QFETCH(QString, expected);
    make();
    copyData("epic_game.xml", "epic.xml");
    if (!loaded.isEmpty()) {
      copyData(loaded, "loaded.xml");
      load(prog("loaded.xml"));
    }
    // Three different blocks, so the generated file tells which step it came from.
    const QMap<QString, QString> texts{{"ok1", "<android><colorDepth>32bit</colorDepth></android>"},
                                       {"ok2", "<android>\n  <containsVideo>true</containsVideo>\n</android>"},
                                       {"cancel1", "<android><!-- after cancel --></android>"}};
    int oks = 0;
    for (QChar step : flow) {
      if (step == 'L') {
        load(prog("epic.xml"));
        continue;
      }
      editManifest([&] {
        if (step == 'O') {
          // The count goes up before it is compared, so the first OK enters ok1 and a second one
          // ok2.
          box->CodePad->setPlainText(texts.value(++oks == 1 ? "ok1" : "ok2"));
          box->OKBtn->click();
        } else {
          box->CodePad->setPlainText(texts.value("cancel1"));
          box->CancelBtn->click();
        }
      });
    }
    // Loading asked for a file too. With that forgotten, exactly one dialog may remain after
    // generating, the one for saving.
    Dialogs::clearAsked();
    generate(prog("out.xml"));
    QVERIFY2(Dialogs::asked().size() == 1, "only the save dialog");
    QString want;
    if (expected == "template") {
      want = templateAndroid();
    } else if (expected == "file") {
      // A flow with "L" loaded epic.xml last, the others the file named in the row.
      want = androidOf(prog(flow.contains('L') ? "epic.xml" : "loaded.xml"));
    } else {
      // The editor texts are parsed and written out again before the comparison, so that they have
      // the form androidOf gives and differences in mere layout do not count.
      pugi::xml_document doc;
      QVERIFY(qb::xml::ParseElementText(doc, texts.value(expected)));
      want = qb::xml::ElementToText(doc.document_element());
    }
    QCOMPARE(androidOf(prog("out.xml")), want);
  }

  // The loaded file is read again at each generation.
  void androidBlockReadAgain() {
    make();
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("epic.xml"), &bytes));
    // The copy is changed on disk after it was loaded and is not loaded again. 32bit can reach the
    // output just if the block is read anew when generating.
    bytes.replace("16bit", "32bit");
    writeFile("epic.xml", bytes);
    generate(prog("out.xml"));
    QVERIFY(androidOf(prog("out.xml")).contains(QStringLiteral("<colorDepth>32bit</colorDepth>")));
  }

  void badEditorTextWritesNothing_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // The element is android and well-formed, but 200000 levels deep, more than code that calls
    // itself per level could follow without running out of stack. It must be refused with a
    // message that says "nested".
    QTest::newRow("nested 200000 deep") << QStringLiteral("<android>\n") + QStringLiteral("<a>\n").repeated(200000) +
                                               QStringLiteral("</a>\n").repeated(200000) + QStringLiteral("</android>")
                                        << "nested";
    QTest::newRow("not well-formed") << "<android><manifestAdditions></android>"
                                     << "mismatch";
    // Well-formed, but the root is not android. The message has to name the element that was
    // found.
    QTest::newRow("other element") << "<manifest/>"
                                   << "<manifest>";
    QTest::newRow("two elements") << "<android/><android/>"
                                  << "more than one";
  }
  void badEditorTextWritesNothing() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    make();
    // The target already holds something, so a refused generation can be shown to leave it alone.
    writeFile("application.xml", "old descriptor");
    editManifest([&] {
      box->CodePad->setPlainText(text);
      // OK takes the text as it is, and the check comes when generating. Hence the error is looked
      // for after generate and not here.
      box->OKBtn->click();
    });
    Dialogs::clearAsked();
    generate(prog("application.xml"));
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains(problem, Qt::CaseInsensitive), qPrintable(Dialogs::lastAsked().text));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("application.xml"), &bytes));
    QCOMPARE(bytes, QByteArray("old descriptor"));
    // The page must not name a file that was not written, and the window must stay on the
    // Application XML page.
    QVERIFY(ui->AppXML->text().isEmpty());
    QCOMPARE(ui->MyTabs->currentIndex(), 1);
  }

  // ---- loading ----

  void loadDescriptor() {
    make();
    copyData("epic_game.xml", "epic.xml");
    // An entry of the descriptor's folder stays in the list.
    QVERIFY(qb::WriteFileAtomic(prog("level1.swf"), "FWS"));
    ui->FileBox->addItem(QStringLiteral("level1.swf"));
    load(prog("epic.xml"));
    const DialogRequest open = Dialogs::asked().first();
    QCOMPARE(open.kind, DialogRequest::Kind::OpenFile);
    QCOMPARE(open.caption, QStringLiteral("Open existing file..."));
    QCOMPARE(open.filter, QStringLiteral("XML Descriptor (*.xml)|*.xml"));
    // One dialog in total: loading a complete descriptor raises no message, and no notice either.
    QCOMPARE(Dialogs::asked().size(), 1);
    QVERIFY(qb::Notice::live().isEmpty());
    QCOMPARE(ui->AppXML->text(), prog("epic.xml"));
    QCOMPARE(ui->XMLTab->document().loadedPath(), prog("epic.xml"));
    QVERIFY(ui->ValidateXML->isEnabled());
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("3.3"));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("com.example.EpicGame"));
    QCOMPARE(ui->AppFilename->text(), QStringLiteral("EpicGame"));
    // Letters outside ASCII and the ampersand have to arrive as characters, not as bytes or as an
    // entity.
    QCOMPARE(ui->NameField->text(), QStringLiteral("Épic Gäme & Co"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("2.0.15"));
    QCOMPARE(ui->DescEdit->text(), QStringLiteral("8-Bit Arcade game"));
    QCOMPARE(ui->CopyEdit->text(), QStringLiteral("Copyright 2026 example.com"));
    QCOMPARE(ui->ContentField->text(), QStringLiteral("EpicGame.swf"));
    QCOMPARE(ui->MainFile->text(), QStringLiteral("EpicGame.swf"));
    QCOMPARE(ui->RatioBox->currentText(), QStringLiteral("portrait"));
    QCOMPARE(ui->RenderBox->currentText(), QStringLiteral("gpu"));
    QVERIFY(ui->AOrients->isChecked());
    QVERIFY(ui->Fullscreen->isChecked());
    // The list ends up with the descriptor's "icons" folder first and the entry that was there
    // before behind it.
    QStringList files;
    for (int i = 0; i < ui->FileBox->count(); ++i) files << ui->FileBox->item(i)->text();
    QCOMPARE(files, (QStringList{"icons", "level1.swf"}));
  }

  // Missing fields: one notice each, the page keeps what it had; missing
  // optional parts reset their fields.
  void loadIncompleteDescriptor() {
    make();
    // Each field first gets a value that differs from its default, so the checks below can tell a
    // kept field from a reset one. For example, id and name stay, while version 9.9 goes back to
    // 1.0.0.
    ui->IDEdit->setText(QStringLiteral("kept.id"));
    ui->NameField->setText(QStringLiteral("Kept name"));
    ui->DescEdit->setText(QStringLiteral("old description"));
    ui->AppVersion->setText(QStringLiteral("9.9"));
    ui->AOrients->setChecked(true);
    ui->Fullscreen->setChecked(true);
    ui->RenderBox->setCurrentText(QStringLiteral("gpu"));
    copyData("no_android.xml", "plain.xml");
    load(prog("plain.xml"));
    const QString problem = QStringLiteral("I think we have a problem!");
    // The notices come in this order: id, name, then the missing Android block. As whole lists are
    // compared, a further one, say for filename, would fail the test.
    QCOMPARE(liveNotices(),
             (QList<NoticeParams>{
                 {problem, QStringLiteral("Your provided XML file doesn't\rhave a <id> value! Please fix it."), 1, 2,
                  10, 61},
                 {problem, QStringLiteral("Your provided XML file doesn't\rhave a <name> value! Please fix it."), 1, 2,
                  10, 61},
                 kNoAndroid}));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("kept.id"));
    QCOMPARE(ui->NameField->text(), QStringLiteral("Kept name"));
    QCOMPARE(ui->AppFilename->text(), QStringLiteral("NoAndroid"));
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("2.6"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("1.0.0"));
    QVERIFY(ui->DescEdit->text().isEmpty());
    QCOMPARE(ui->RatioBox->currentText(), QStringLiteral("any"));
    QCOMPARE(ui->RenderBox->currentText(), QStringLiteral("auto"));
    QVERIFY(!ui->AOrients->isChecked());
    QVERIFY(!ui->Fullscreen->isChecked());
    // Loading selects the version without the SDK rules: "direct" still offered.
    QVERIFY(ui->RenderBox->findText(QStringLiteral("direct")) >= 0);
    QCOMPARE(box->text(), templateAndroid());
    QVERIFY(box->ReloadManifes->isEnabled());
    // The file has no block, so restoring it gives the built-in one that was taken in its place.
    box->CodePad->clear();
    box->ReloadManifes->click();
    QCOMPARE(box->text(), templateAndroid());
  }

  void loadWithoutFilename() {
    make();
    ui->AppFilename->setText(QStringLiteral("kept"));
    // All but the filename is there, the android element included, so the one notice expected is
    // the one for filename.
    writeFile("nofile.xml",
              "<application xmlns=\"http://ns.adobe.com/air/application/3.7\"><id>a</id><name>c</name>"
              "<android/></application>");
    load(prog("nofile.xml"));
    QCOMPARE(
        liveNotices(),
        (QList<NoticeParams>{{QStringLiteral("I think we have a problem!"),
                              QStringLiteral("Your provided XML file doesn't\rhave a <filename> value! Please fix it."),
                              1, 2, 10, 61}}));
    QCOMPARE(ui->AppFilename->text(), QStringLiteral("kept"));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("a"));
  }

  void loadOtherVersion() {
    make();
    writeFile("v5.xml",
              "<application xmlns=\"http://ns.adobe.com/air/application/5.0\"><id>a</id><filename>b</filename>"
              "<name>c</name><android/></application>");
    // A position other than the one at start-up, so a reset of the box would be seen. Setting the
    // index from code does not run the SDK rules.
    ui->AirBox->setCurrentIndex(4);
    // A namespace that is no version of the list's kind leaves the box alone.
    writeFile("other.xml",
              "<application xmlns=\"http://example.com/app/\"><id>a</id><filename>b</filename>"
              "<name>c</name><android/></application>");
    load(prog("other.xml"));
    QCOMPARE(ui->AirBox->currentIndex(), 4);
    QCOMPARE(ui->AirBox->count(), 14);
    // A version the list lacks joins it in order and is selected, and the
    // next generation keeps it.
    load(prog("v5.xml"));
    // The list had 14 entries. 5.0 becomes the fifteenth, at index 14, and is the selected one.
    QCOMPARE(ui->AirBox->currentText(), QStringLiteral("5.0"));
    QCOMPARE(ui->AirBox->count(), 15);
    QCOMPARE(ui->AirBox->itemText(14), QStringLiteral("5.0"));
    // The tools' AIR SDK has no airsdk.xml, as SDKs before 33 ship: it knows
    // the namespaces up to 4.0, and 5.0 is named as too new for it.
    const QList<NoticeParams> notices = liveNotices();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices.first().title, qb::quillbox::NamespaceNoticeTitle());
    QVERIFY2(notices.first().text.contains("namespace 5.0 needs AIR SDK 5.0 or newer;\rthe AIR SDK set on the "
                                           "Configuration page is one without airsdk.xml (before 33) and knows "
                                           "namespaces up to 4.0."),
             qPrintable(notices.first().text));
    // The namespace notice is a warning and does not stop the generation: the file still gets the
    // version that was loaded.
    generate(prog("out5.xml"));
    QByteArray out;
    QVERIFY(qb::ReadFile(prog("out5.xml"), &out));
    QVERIFY2(out.contains("xmlns=\"http://ns.adobe.com/air/application/5.0\""), out.constData());
  }

  void loadNotADescriptor() {
    make();
    ui->IDEdit->setText(QStringLiteral("kept"));
    const QString before = box->text();
    // Well-formed XML with another root element. It takes a notice and not an error dialog, and no
    // part of it reaches the page, although it has an id.
    writeFile("other.xml", "<descriptor><id>x</id></descriptor>");
    load(prog("other.xml"));
    QCOMPARE(liveNotices(),
             (QList<NoticeParams>{{QStringLiteral("I think we have a problem!"),
                                   QStringLiteral("Your provided XML file doesn't\rseems to be correct Adobe AIR "
                                                  "application descriptor! Please provide the correct file."),
                                   1, 2, 10, 61}}));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("kept"));
    QCOMPARE(box->text(), before);
    QVERIFY(!box->ReloadManifes->isEnabled());
  }

  void loadMalformed_data() {
    // The same load is reached by two buttons, which differ in what the path field shows when it
    // fails.
    QTest::addColumn<bool>("viaOpen");
    QTest::newRow("Load From File") << false;
    QTest::newRow("Open") << true;
  }
  void loadMalformed() {
    QFETCH(bool, viaOpen);
    make();
    // A good descriptor is loaded first, so the test can show that the failed load takes nothing
    // of it away.
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    copyData("malformed.xml", "bad.xml");
    Dialogs::clearAsked();
    Dialogs::setNextFileName(prog("bad.xml"));
    (viaOpen ? ui->BGRAButton1 : ui->LoadXML)->click();
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QVERIFY2(Dialogs::lastAsked().text.contains(QStringLiteral("bad.xml")), qPrintable(Dialogs::lastAsked().text));
    // The message has to name the file and the place in it, so that the user can find the fault.
    QVERIFY(Dialogs::lastAsked().text.contains(QStringLiteral("line 5")));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("com.example.EpicGame"));
    // "Open" shows the chosen path even though loading fails; "Load From File" keeps the path of
    // the last good file. The document itself stays with epic.xml in both cases.
    QCOMPARE(ui->AppXML->text(), prog(viaOpen ? "bad.xml" : "epic.xml"));
    // The Android block still comes from the last good file.
    QCOMPARE(ui->XMLTab->document().loadedPath(), prog("epic.xml"));
    generate(prog("out.xml"));
    QCOMPARE(androidOf(prog("out.xml")), androidOf(prog("epic.xml")));
  }

  // A descriptor nested to any depth is refused with a message that names
  // it; the page and the Android block stay those of the last good file.
  void loadDeepDescriptor_data() {
    QTest::addColumn<bool>("viaOpen");
    QTest::newRow("Load From File") << false;
    QTest::newRow("Open") << true;
  }
  void loadDeepDescriptor() {
    QFETCH(bool, viaOpen);
    make();
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    // Each level takes seven bytes for its two tags, which makes the file about 1.4 MB: quick to
    // write, but far too deep for code that calls itself once per level.
    constexpr int kLevels = 200000;
    writeFile("deep.xml",
              "<?xml version=\"1.0\"?>\r\n<application xmlns=\"http://ns.adobe.com/air/application/3.7\">"
              "<id>deep</id><filename>d</filename><name>d</name><android>" +
                  QByteArray("<a>").repeated(kLevels) + QByteArray("</a>").repeated(kLevels) +
                  "</android></application>\r\n");
    Dialogs::clearAsked();
    Dialogs::setNextFileName(prog("deep.xml"));
    (viaOpen ? ui->BGRAButton1 : ui->LoadXML)->click();
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    const QString message = Dialogs::lastAsked().text;
    // The reason has to be named as well as the file, since this XML is well-formed and a message
    // about syntax would mislead.
    QVERIFY2(message.contains(QStringLiteral("deep.xml")) && message.contains(QStringLiteral("nested")),
             qPrintable(message));
    QCOMPARE(ui->IDEdit->text(), QStringLiteral("com.example.EpicGame"));
    QCOMPARE(ui->XMLTab->document().loadedPath(), prog("epic.xml"));
    QCOMPARE(box->text(), androidOf(prog("epic.xml")));
    generate(prog("out.xml"));
    QCOMPARE(androidOf(prog("out.xml")), androidOf(prog("epic.xml")));
  }

  // The typing limit of the version field does not cut a loaded version.
  void loadKeepsLongVersion() {
    make();
    // The version has 12 characters, one more than the field lets a user type. QLineEdit cuts a
    // text set from code at the same limit, so the limit must give way when loading.
    writeFile("long.xml",
              "<application xmlns=\"http://ns.adobe.com/air/application/3.7\"><id>a</id>"
              "<filename>b</filename><name>c</name><versionNumber>100.200.3000</versionNumber>"
              "<initialWindow><content>g.swf</content></initialWindow><android/></application>");
    load(prog("long.xml"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("100.200.3000"));
    generate(prog("out.xml"));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("out.xml"), &bytes));
    QVERIFY2(bytes.contains("<versionNumber>100.200.3000</versionNumber>"), bytes.constData());
    // After a short one, typing stops at 11 characters again.
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("2.0.15"));
    // Puts the cursor behind the text without selecting it, so the typed digits are appended.
    ui->AppVersion->end(false);
    QTest::keyClicks(ui->AppVersion, QStringLiteral("1234567"));
    // "2.0.15" has six characters, which leaves room for five of the seven digits typed; 6 and 7
    // are dropped.
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("2.0.1512345"));
  }

  // The manifest block's CDATA keeps its CR LF line ends byte for byte, from
  // the loaded file and through the editor, and the generated file has no
  // line feed without its carriage return.
  void manifestLineEndsKept_data() {
    QTest::addColumn<bool>("viaEditor");
    QTest::newRow("loaded block") << false;
    QTest::newRow("accepted editor text") << true;
  }
  void manifestLineEndsKept() {
    QFETCH(bool, viaEditor);
    make();
    // CR LF and tabs stand inside the CDATA, right at its start and end too, where they are lost
    // most easily.
    const QByteArray additions =
        "<manifestAdditions><![CDATA[\r\n\t\t<manifest android:installLocation=\"auto\">\r\n"
        "\t\t\t<uses-permission android:name=\"android.permission.INTERNET\"/>\r\n\t\t</manifest>\r\n\t]]>"
        "</manifestAdditions>\r\n";
    writeFile("crlf.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
              "<application xmlns=\"http://ns.adobe.com/air/application/3.7\">\r\n  <id>a</id>\r\n"
              "  <filename>b</filename>\r\n  <name>c</name>\r\n  <initialWindow>\r\n"
              "    <content>g.swf</content>\r\n  </initialWindow>\r\n  <android>\r\n    " +
                  additions + "  </android>\r\n</application>\r\n");
    load(prog("crlf.xml"));
    // The editor is accepted without a change. A text editor holds line breaks in its own form, so
    // CR LF has to be put back when its text is taken.
    if (viaEditor) editManifest([&] { box->OKBtn->click(); });
    // Makes sure that the row takes the way it names: without an accepted editor the block comes
    // from the file.
    QCOMPARE(box->ManifestAccepted, viaEditor);
    generate(prog("out.xml"));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("out.xml"), &bytes));
    QVERIFY2(bytes.contains("  <android>\r\n    " + additions + "  </android>\r\n"), bytes.constData());
    // Goes from one line feed to the next and wants a carriage return before each; the test for i
    // > 0 keeps a line feed at the very start from reading before the first byte.
    for (qsizetype i = bytes.indexOf('\n'); i >= 0; i = bytes.indexOf('\n', i + 1))
      QVERIFY2(i > 0 && bytes[i - 1] == '\r', qPrintable(QStringLiteral("line feed alone at byte %1").arg(i)));
  }

  // Loaded and generated unchanged, a descriptor comes back byte for byte
  // (a spaced declaration, one-line elements, CR LF inside a comment); one
  // generated from the built-in layout, loaded and generated again, too.
  void generatedAsLoaded_data() {
    QTest::addColumn<bool>("fromTemplate");
    QTest::newRow("a loaded descriptor") << false;
    QTest::newRow("the built-in layout") << true;
  }
  void generatedAsLoaded() {
    QFETCH(bool, fromTemplate);
    make();
    QByteArray original =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
        "<application xmlns=\"http://ns.adobe.com/air/application/3.7\">\r\n"
        "  <!-- Written by hand:\r\n       keep me -->\r\n  <id>a.b</id>\r\n  <filename>b</filename>\r\n"
        "  <name><text xml:lang=\"en\">B</text><text xml:lang=\"de\">Be</text></name>\r\n"
        "  <initialWindow><content>g.swf</content></initialWindow>\r\n"
        "  <android>\r\n    <manifestAdditions><![CDATA[<manifest/>]]></manifestAdditions>\r\n  </android>\r\n"
        "</application>\r\n";
    // In this row the expected bytes are the program's own first output. The check for CR LF
    // inside the template's comment makes sure that the hard part is really in it.
    if (fromTemplate) {
      generate(prog("first.xml"));
      QVERIFY(qb::ReadFile(prog("first.xml"), &original));
      QVERIFY(original.contains("descriptor-template.xml\r\nYou can"));
    } else {
      writeFile("first.xml", original);
    }
    // Loading fills the page with the file's values. No field is touched before generating, so
    // there is no change to write.
    load(prog("first.xml"));
    generate(prog("again.xml"));
    QByteArray bytes;
    QVERIFY(qb::ReadFile(prog("again.xml"), &bytes));
    QCOMPARE(bytes, original);
  }

  // Entities declared in a document type are never fetched nor expanded.
  void loadNeverExpandsEntities() {
    make();
    // The entity points at this file by its full path. Neither its content nor its name may turn
    // up in the id field, and both contain "secret".
    writeFile("secret.txt", "top secret");
    writeFile("dtd.xml",
              QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE application [<!ENTITY x SYSTEM \"file://%1\">]>\n"
                             "<application xmlns=\"http://ns.adobe.com/air/application/3.7\"><id>a&x;</id>"
                             "<filename>b</filename><name>c</name><android/></application>")
                  .arg(prog("secret.txt"))
                  .toUtf8());
    load(prog("dtd.xml"));
    QVERIFY(!ui->IDEdit->text().contains(QStringLiteral("secret")));
    // The reference does not stop the load: the fields after the id are filled as usual.
    QCOMPARE(ui->AppFilename->text(), QStringLiteral("b"));
  }

  void loadBadBoolean() {
    make();
    const QString before = box->text();
    // autoOrients comes before the bad fullScreen and the icon after it, so the checks can show
    // how far the load came. XML booleans here are true and false, and "yes" is neither.
    writeFile("bool.xml",
              "<application xmlns=\"http://ns.adobe.com/air/application/3.7\"><id>a</id><filename>b</filename>"
              "<name>c</name><initialWindow><content>g.swf</content><autoOrients>true</autoOrients>"
              "<fullScreen>yes</fullScreen></initialWindow><icon><image36x36>ic/i.png</image36x36></icon>"
              "<android/></application>");
    load(prog("bool.xml"));
    QCOMPARE(Dialogs::lastAsked().kind, DialogRequest::Kind::Error);
    QCOMPARE(Dialogs::lastAsked().text, QStringLiteral("\"yes\" is not a valid boolean."));
    // The load stopped there: "Check" stays disabled.
    QVERIFY(!ui->ValidateXML->isEnabled());
    // What was read before the bad value stays on the page: orientation and content are set.
    QVERIFY(ui->AOrients->isChecked());
    QCOMPARE(ui->ContentField->text(), QStringLiteral("g.swf"));
    // Stopped there: neither the package list nor the editor changed.
    QCOMPARE(ui->FileBox->count(), 0);
    QCOMPARE(box->text(), before);
  }

  // ---- options ----

  void sdkChange_data() {
    // "from" and "to" are positions in the version list and not versions: 0 is 2.5, 2 is 2.7, 5 is
    // 3.2, 6 is 3.3, 10 is 3.7 and 13 is 4.0.
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("render");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("renderAfter");
    QTest::addColumn<QString>("ratioAfter");
    QTest::addColumn<bool>("autoOrients");
    QTest::addColumn<QString>("notices");  // D = direct, A = any
    // 3.2 does not know the ratio "any", so landscape takes its place, and auto-orientation is
    // switched on to keep the screen turning.
    QTest::newRow("3.7 any -> 3.2") << 10 << "auto"
                                    << "any" << 5 << "auto"
                                    << "landscape" << true << "A";
    QTest::newRow("3.7 direct -> 2.7") << 10 << "direct"
                                       << "portrait" << 2 << "auto"
                                       << "portrait" << false << "D";
    // 2.5 knows neither value: "direct" becomes "auto", "any" becomes landscape with
    // auto-orientation, and two notices appear.
    QTest::newRow("3.7 direct any -> 2.5") << 10 << "direct"
                                           << "any" << 0 << "auto"
                                           << "landscape" << true << "DA";
    QTest::newRow("3.7 gpu -> 2.5 stays") << 10 << "gpu"
                                          << "portrait" << 0 << "gpu"
                                          << "portrait" << false << "";
    QTest::newRow("3.7 direct any -> 3.3") << 10 << "direct"
                                           << "any" << 6 << "direct"
                                           << "any" << false << "";
    // Going to a newer version takes nothing away, and a text that is not in the list stays as it
    // was typed.
    QTest::newRow("2.5 -> 4.0 typed text") << 0 << "cpu"
                                           << "custom" << 13 << "cpu"
                                           << "custom" << false << "";
  }
  void sdkChange() {
    QFETCH(int, from);
    QFETCH(QString, render);
    QFETCH(QString, ratio);
    QFETCH(int, to);
    QFETCH(QString, notices);
    make();
    ui->AirBox->setCurrentIndex(from);
    // Setting the index does not send `activated`, which Qt sends for a user's choice. The SDK
    // rules hang on that signal, so the test sends it itself.
    emit ui->AirBox->activated(from);
    // The first switch may raise notices and change fields. They are dropped and the fields set
    // afterwards, so that the checks see the second switch alone.
    qDeleteAll(qb::Notice::live());
    ui->AOrients->setChecked(false);
    ui->RenderBox->setCurrentText(render);
    ui->RatioBox->setCurrentText(ratio);
    ui->AirBox->setCurrentIndex(to);
    emit ui->AirBox->activated(to);
    QTEST(ui->RenderBox->currentText(), "renderAfter");
    QTEST(ui->RatioBox->currentText(), "ratioAfter");
    QTEST(ui->AOrients->isChecked(), "autoOrients");
    QStringList listRender, listRatio;
    for (int i = 0; i < ui->RenderBox->count(); ++i) listRender << ui->RenderBox->itemText(i);
    for (int i = 0; i < ui->RatioBox->count(); ++i) listRatio << ui->RatioBox->itemText(i);
    // The longer render list starts at index 3, the entry after 2.7, and the longer ratio list at
    // index 6, which is 3.3. Either list must match as a whole, order included.
    QCOMPARE(listRender, to >= 3 ? qb::quillbox::RenderListFull() : qb::quillbox::RenderListShort());
    QCOMPARE(listRatio, to >= 6 ? qb::quillbox::RatioListFull() : qb::quillbox::RatioListShort());
    // The notice about "direct" comes before the one about "any" when both are due.
    QList<NoticeParams> expected;
    if (notices.contains('D'))
      expected << NoticeParams{
          "Old SDK", "Comrade, \"direct\" rendering mode is not supported in 2.7 and older versions.", 0, 0, 15, 7};
    if (notices.contains('A'))
      expected << NoticeParams{
          "Old SDK",
          "Comrade, \"any\" aspect ratio is not supported in 3.2 and older versions.Select landscape "
          "or portrait screen aspect ratio.",
          0,
          3,
          15,
          7};
    QCOMPARE(liveNotices(), expected);
  }

  void versionKeys() {
    make();
    ui->AppVersion->clear();
    // Digits and dots pass and everything else is dropped, which would give 1.20.999.999.9999;
    // typing stops after 11 characters, at 1.20.999.99.
    QTest::keyClicks(ui->AppVersion, QStringLiteral("1a.2-b0 x.999.999.9999"));
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("1.20.999.99"));  // 11 characters at most
    // The filter must let editing keys through, also when the field is full.
    QTest::keyClick(ui->AppVersion, Qt::Key_Backspace);
    QCOMPARE(ui->AppVersion->text(), QStringLiteral("1.20.999.9"));
  }

  void openContent_data() {
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("content");  // empty: refused
    QTest::newRow("safe") << "/games/x/my-game(1).swf"
                          << "my-game(1).swf";
    QTest::newRow("blank in name") << "/games/x/my game.swf"
                                   << "";
    // A file outside the descriptor's folder goes in by its name alone, so a blank in its folder
    // does no harm.
    QTest::newRow("blank in folder only") << "/my games/x/game.swf"
                                          << "game.swf";
    // "@" is the descriptor's folder: a path below it is kept.
    QTest::newRow("below the descriptor") << "@/levels/one/game.swf"
                                          << "levels/one/game.swf";
    // Below the descriptor's folder the path is part of the content value, so the blank in "my
    // levels" counts and the file is refused.
    QTest::newRow("below, in a folder with a blank") << "@/my levels/game.swf"
                                                     << "";
  }
  void openContent() {
    QFETCH(QString, picked);
    QFETCH(QString, content);
    make();
    copyData("epic_game.xml", "epic.xml");
    load(prog("epic.xml"));
    // The dialog object is used for other files as well. A name left in it must be gone when this
    // dialog opens, which the empty fileName below checks.
    form->fileDialogs().OpenD.fileName = QStringLiteral("leftover.swf");
    Dialogs::clearAsked();
    Dialogs::setNextFileName(picked.replace("@", dir->path()));
    ui->OpenContent->click();
    const DialogRequest r = Dialogs::asked().first();
    QCOMPARE(r.caption, QStringLiteral("Open main application file"));
    QCOMPARE(r.initialDir, dir->path());
    QVERIFY(r.fileName.isEmpty());
    if (!content.isEmpty()) {
      QCOMPARE(Dialogs::asked().size(), 1);
      QCOMPARE(ui->ContentField->text(), content);
      QCOMPARE(ui->MainFile->text(), content);
    } else {
      QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qb::quillbox::kUnsafeFileName));
      // A refused file empties the content field, although the load had filled it, while the main
      // file keeps the descriptor's EpicGame.swf.
      QVERIFY(ui->ContentField->text().isEmpty());
      QCOMPARE(ui->MainFile->text(), QStringLiteral("EpicGame.swf"));
    }
  }

  // Additions that are not XML are named at load: the target level field
  // does not pretend to be the SDK's default.
  void loadUnreadableAdditions() {
    make();
    // uses-sdk is opened and not closed. The CDATA hides this from the reader of the descriptor,
    // so the load succeeds and the fault is found when the additions are read on their own.
    writeFile(QStringLiteral("broken.xml"),
              "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><id>a.b</id><filename>B</filename>"
              "<name>B</name><android><manifestAdditions><![CDATA[<manifest><uses-sdk "
              "android:targetSdkVersion=\"34\"></manifest>]]></manifestAdditions></android></application>");
    load(prog("broken.xml"));
    QStringList said;
    // Other notices may be up at the same time, so the list is narrowed by title before it is
    // counted.
    for (qb::Notice* n : qb::Notice::live())
      if (n->title() == QLatin1String("Manifest additions")) said << n->text();
    QCOMPARE(said.size(), 1);
    // Beginning and end are checked apart because the text between the brackets is the XML
    // reader's own reason.
    QVERIFY2(said.first().startsWith("The manifest additions of the Android block could not be read: they are not "
                                     "well-formed XML ("),
             qPrintable(said.first()));
    QVERIFY(
        said.first().endsWith(").\rThe target API level cannot be shown; correct them in \"Edit Android manifest\"."));
    QVERIFY(ui->TargetSdkBox->currentText().isEmpty());
    // The field is empty in both cases, so the placeholder has to tell "could not be read" from
    // "left to the SDK".
    QCOMPARE(ui->TargetSdkBox->lineEdit()->placeholderText(), QStringLiteral("Not read: see the notice"));
    // Readable additions: no notice, the default's placeholder back.
    qDeleteAll(qb::Notice::live());
    writeFile(QStringLiteral("fine.xml"),
              "<application xmlns=\"http://ns.adobe.com/air/application/51.2\"><id>a.b</id><filename>B</filename>"
              "<name>B</name><android><manifestAdditions><![CDATA[<manifest><uses-sdk "
              "android:targetSdkVersion=\"34\"/></manifest>]]></manifestAdditions></android></application>");
    load(prog("fine.xml"));
    QCOMPARE(ui->TargetSdkBox->currentText(), QStringLiteral("34"));
    QCOMPARE(ui->TargetSdkBox->lineEdit()->placeholderText(), QStringLiteral("SDK's default"));
    for (qb::Notice* n : qb::Notice::live()) QVERIFY(n->title() != QLatin1String("Manifest additions"));
  }

  // ---- generating ----

  void generateChecksRequiredFields() {
    make();
    // A blank is not an id: the text counts as missing. The version and the content file are
    // empty, and one message lists the three problems together.
    ui->IDEdit->setText(QStringLiteral(" "));
    ui->AppFilename->setText(QStringLiteral("  "));
    ui->AppVersion->clear();
    Dialogs::setNextFileName(prog("out.xml"));
    ui->GenXML->click();
    // A file name is waiting in the queue, but the one dialog is the message, so the save dialog
    // was not reached.
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().text,
             QStringLiteral("Please fill the required fields\r*Missing unique app ID\r\n*App version is missing or "
                            "invalid. Use format like 1.0.0\r\n*Missing main content file\r\n"));
    QVERIFY(!QFile::exists(prog("out.xml")));
  }

  void generateSaveDialog() {
    make();
    // Stands for a folder left behind by an earlier use of the same dialog object; it must not
    // show up in the request.
    form->fileDialogs().SaveFile.initialDir = QStringLiteral("/kept/folder");
    // An empty name stands for Cancel. The request is still recorded, so its settings can be
    // checked without a file being written.
    Dialogs::setNextFileName(QString());  // cancel
    ui->IDEdit->setText("a");
    ui->AppFilename->setText("b");
    ui->ContentField->setText("c.swf");
    ui->GenXML->click();
    const DialogRequest r = Dialogs::lastAsked();
    QCOMPARE(r.kind, DialogRequest::Kind::SaveFile);
    QCOMPARE(r.caption, QStringLiteral("Save descriptor as..."));
    QCOMPARE(r.filter, QStringLiteral("XML Descriptor (*.xml)|*.xml"));
    QCOMPARE(r.defaultExt, QStringLiteral(".xml"));
    QCOMPARE(r.fileName, QStringLiteral("application.xml"));
    // Nothing is left over from another use: without a descriptor the
    // dialog opens in the home folder.
    QCOMPARE(r.initialDir, QDir::homePath());
    QVERIFY(form->fileDialogs().SaveFile.overwritePrompt);
    QVERIFY(ui->AppXML->text().isEmpty());
    QCOMPARE(ui->MyTabs->currentIndex(), 1);
  }

  // "application" typed over an existing application.xml: the question
  // comes for application.xml, and "No" leaves it as it was.
  void generateAsksBeforeReplacing_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // The answers are stored as int because test columns need a type Qt knows; the test turns them
    // back into buttons.
    QTest::newRow("keep") << int(QMessageBox::No) << false;
    QTest::newRow("replace") << int(QMessageBox::Yes) << true;
  }
  void generateAsksBeforeReplacing() {
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    make();
    writeFile(QStringLiteral("application.xml"), "mine");
    // The system's own overwrite question is about the name as typed. The extension is added
    // afterwards, so the program has to ask again for the name it will really write.
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    generate(prog("application"));
    QList<DialogRequest> questions;
    for (const DialogRequest& r : Dialogs::asked())
      if (r.kind == DialogRequest::Kind::Question) questions << r;
    QCOMPARE(questions.size(), 1);
    QCOMPARE(questions.first().text, QStringLiteral("application.xml already exists.\rDo you want to replace it?"));
    // No file may appear under the name without its extension, whatever the answer.
    QVERIFY(!QFile::exists(prog("application")));
    QByteArray now;
    QVERIFY(qb::ReadFile(prog("application.xml"), &now));
    QCOMPARE(now != "mine", replaced);
    QCOMPARE(ui->AppXML->text(), replaced ? prog("application.xml") : QString());
  }

  // Generate says that it wrote the file, or that the file already held
  // it: then the file is not touched at all.
  void generateSaysWhatItWrote() {
    make();
    generate(prog("said.xml"));
    // Collects the texts of the notices with this title and ignores others, so it can be called
    // after each generation.
    auto said = [] {
      QStringList texts;
      for (qb::Notice* n : qb::Notice::live())
        if (n->title() == QLatin1String("Application descriptor")) texts << n->text();
      return texts;
    };
    QCOMPARE(said(), QStringList{prog("said.xml") + " was written."});
    QCOMPARE(ui->MyTabs->currentIndex(), 2);
    // A loaded descriptor generated again as it is.
    copyData("epic_game.xml", "epic.xml");
    const QByteArray before = qbtest::ReadAll(prog("epic.xml"));
    // The file is dated an hour back. Rewriting it would give it the present time, a difference
    // that even a coarse file clock shows.
    const QDateTime earlier = QFileInfo(prog("epic.xml")).lastModified().addSecs(-3600);
    {
      QFile file(prog("epic.xml"));
      // Setting the time needs an open file, and Append opens it for writing without emptying it.
      // The block closes it again before the load.
      QVERIFY(file.open(QIODevice::Append));
      QVERIFY(file.setFileTime(earlier, QFileDevice::FileModificationTime));
    }
    load(prog("epic.xml"));
    qDeleteAll(qb::Notice::live());
    // Saved over the file it was loaded from, with no field changed. Both the bytes and the time
    // must stay, since a write of equal bytes would still change the time.
    generate(prog("epic.xml"));
    QCOMPARE(said(), QStringList{prog("epic.xml") + " is unchanged: it already holds these values."});
    QCOMPARE(qbtest::ReadAll(prog("epic.xml")), before);
    QCOMPARE(QFileInfo(prog("epic.xml")).lastModified(), earlier);
    // A change is written.
    qDeleteAll(qb::Notice::live());
    ui->DescEdit->setText(QStringLiteral("changed"));
    generate(prog("epic.xml"));
    QCOMPARE(said(), QStringList{prog("epic.xml") + " was written."});
    QVERIFY(qbtest::ReadAll(prog("epic.xml")) != before);
  }

  // Generated descriptors load back into the same fields, and a standard
  // parser reads them.
  void generateRoundTrip() {
    make();
    ui->IDEdit->setText(QStringLiteral("com.example.Round"));
    ui->AppFilename->setText(QStringLiteral("Round"));
    // Holds letters that Latin-1 has, one sign it lacks and the characters that XML must escape,
    // so each way of writing a character is used.
    ui->NameField->setText(QStringLiteral("Ünï & <cødé> ☃"));
    ui->AppVersion->setText(QStringLiteral("3.4.5"));
    ui->ContentField->setText(QStringLiteral("Round.swf"));
    ui->CopyEdit->setText(QStringLiteral("(c) \"me\""));
    ui->DescEdit->setText(QStringLiteral("A game"));
    ui->AirBox->setCurrentIndex(8);
    // The SDK rules run first, as after a user's choice; ratio and render mode are set later, so
    // the rules cannot replace them.
    emit ui->AirBox->activated(8);
    ui->RatioBox->setCurrentText(QStringLiteral("portrait"));
    ui->RenderBox->setCurrentText(QStringLiteral("direct"));
    ui->Fullscreen->setChecked(true);
    generate(prog("round.xml"));
    QCOMPARE(ui->AppXML->text(), prog("round.xml"));
    QCOMPARE(ui->MyTabs->currentIndex(), 2);
    // Saving under a name does not count as loading it, so there is still no loaded file from
    // which a later build could take its block.
    QVERIFY(ui->XMLTab->document().loadedPath().isEmpty());

    QFile f(prog("round.xml"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"));
    // The snowman is U+2603, which is 9731 in decimal, and is written as a character reference
    // because the declared encoding has no byte for it.
    QVERIFY(bytes.contains("&#9731;"));  // the snowman does not fit iso-8859-1
    // A second, independent parser reads the whole text. atEnd also becomes true at an error, so
    // the loop ends either way and hasError tells which it was.
    QXmlStreamReader reader(bytes);
    while (!reader.atEnd()) reader.readNext();
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));

    // A new window has no values from the first one, so what it shows must come from the file.
    TMainForm second;
    Dialogs::setNextFileName(prog("round.xml"));
    const QuillboxControls secondUi(&second);
    secondUi.LoadXML->click();
    for (auto [a, b] : {std::pair{ui->IDEdit, secondUi.IDEdit},
                        {ui->AppFilename, secondUi.AppFilename},
                        {ui->NameField, secondUi.NameField},
                        {ui->AppVersion, secondUi.AppVersion},
                        {ui->ContentField, secondUi.ContentField},
                        {ui->CopyEdit, secondUi.CopyEdit},
                        {ui->DescEdit, secondUi.DescEdit}})
      QCOMPARE(b->text(), a->text());
    // Index 8 of the version list, carried through the namespace of the file.
    QCOMPARE(secondUi.AirBox->currentText(), QStringLiteral("3.5"));
    QCOMPARE(secondUi.RatioBox->currentText(), QStringLiteral("portrait"));
    QCOMPARE(secondUi.RenderBox->currentText(), QStringLiteral("direct"));
    QVERIFY(!secondUi.AOrients->isChecked());
    QVERIFY(secondUi.Fullscreen->isChecked());
  }

  // ---- check ----

  void check_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("result");  // 0 validated, 1 no block, 2 missing file
    QTest::newRow("with block") << "epic_game.xml" << 0;
    QTest::newRow("without block") << "no_android.xml" << 1;
    QTest::newRow("file gone") << "epic_game.xml" << 2;
  }
  void check() {
    QFETCH(QString, file);
    QFETCH(int, result);
    make();
    copyData(file, "d.xml");
    Dialogs::setNextFileName(prog("d.xml"));
    // The file is opened with "Open" this time; after a successful load "Check" is enabled.
    // Notices and dialogs of the load are dropped, so that the checks below see those of "Check"
    // alone.
    ui->BGRAButton1->click();
    QVERIFY(ui->ValidateXML->isEnabled());
    qDeleteAll(qb::Notice::live());
    Dialogs::clearAsked();
    // Removed between loading and checking, so "Check" has to look at the disk and cannot go by
    // what was loaded.
    if (result == 2) QFile::remove(prog("d.xml"));
    ui->ValidateXML->click();
    if (result == 2) {
      QCOMPARE(Dialogs::lastAsked().text,
               QStringLiteral("Application descriptor XML wasn't found!\rMaybe you moved or renamed this file.\rIt "
                              "makes me feel depressed now... please fix it and load XML again :P"));
      QVERIFY(qb::Notice::live().isEmpty());
    } else if (result == 0) {
      // An Android block in the file is what gives this notice, with icon 0 and corner 2; a file
      // without one gets icon 1 and corner 1.
      QCOMPARE(liveNotices(),
               (QList<NoticeParams>{{"XML validated",
                                     "I found some tasty Android config.\rStill you can check it manualy with external "
                                     "editor if it's not missing icons and etc.",
                                     0, 2, 10, 5}}));
    } else {
      QCOMPARE(liveNotices(), (QList<NoticeParams>{{"We have a problem",
                                                    "I can't find Android config in XML.\rUse \"Application XML\" tab "
                                                    "to add default Android manifest.",
                                                    1, 1, 10, 5}}));
    }
  }
};

// The windows need a full QApplication, so this test needs a platform plugin to run, be it an
// offscreen one. The moc file is included because the class is declared in this source file.
QTEST_MAIN(TestQuillboxUiMainForm)
#include "test_quillbox_ui_main_form.moc"
