// The chooser: start-up order of the windows, target buttons opening their
// windows modally, the menu's shortcuts, help and web pages; the about box.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "about_form.h"
#include "app_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "process.h"
#include "program_folder.h"
#include "project_file.h"
#include "start_arguments.h"
#include "text_file.h"
#include "wizard_form.h"
#include "recording_runner.h"
#include "web_links.h"

namespace {

// Arranges for the next modal window to be noted and closed as soon as the
// event loop runs inside exec().
struct ModalCloser {
  QWidget* seen = nullptr;
  void arm() {
    seen = nullptr;
    QTimer::singleShot(0, [this] {
      seen = QApplication::activeModalWidget();
      if (auto* dialog = qobject_cast<QDialog*>(seen)) dialog->reject();
    });
  }
};

}  // namespace

class TestLoomwrightUiChooser : public QObject {
  Q_OBJECT

  QTemporaryDir programDir_;
  std::shared_ptr<qbtest::RecordingRunner> runner_;
  std::unique_ptr<THTML5Apps> chooser_;

 private slots:
  void initTestCase() {
    QApplication::setApplicationName(QStringLiteral("Loomwright"));
    qb::SetProgramFolder(programDir_.path());
    // The wizards open their template archives and pictures at creation.
    QDir().mkpath(programDir_.filePath(QStringLiteral("Res")));
    const QDir res(QStringLiteral(QB_PROGRAM_DIR "/Res"));
    for (const QString& name : res.entryList(QDir::Files))
      QFile::copy(res.filePath(name), programDir_.filePath(QStringLiteral("Res/") + name));
    qb::Dialogs::setTestMode(true);
    runner_ = std::make_shared<qbtest::RecordingRunner>();
    runner_->runWaited = false;
    qb::SetProcessRunner(runner_);
  }

  void init() {
    chooser_ = CreateProgramWindows();
    // Only what the chooser does from here on counts.
    qb::Dialogs::clearAsked();
    runner_->detached.clear();
    chooser_->show();
    QApplication::setActiveWindow(chooser_.get());
    QVERIFY(QTest::qWaitForWindowActive(chooser_.get()));
  }

  void cleanup() { chooser_.reset(); }

  void cleanupTestCase() { qb::SetProcessRunner(nullptr); }

  void windowsAreCreatedOnceInStartupOrder() {
    QStringList order;
    for (QObject* child : chooser_->children())
      if (qobject_cast<QDialog*>(child)) order << child->objectName();
    QCOMPARE(order,
             QStringList({"AndroidBox", "AboutBox", "ChromeBox", "FirefoxBox", "AmazonBox", "KindleBox", "PwaBox"}));
    QCOMPARE(chooser_->objectName(), QStringLiteral("HTML5Apps"));
    QCOMPARE(chooser_->windowTitle(), QStringLiteral("Loomwright"));
    QCOMPARE(chooser_->centralWidget()->width(), 518);
    QCOMPARE(chooser_->centralWidget()->height() + chooser_->statusBar()->height(), 399);
    QCOMPARE(qbtest::Find<QLabel>(chooser_.get(), "StatusBar1Text")->text(),
             QStringLiteral("Double click on selected target to start packager"));
  }

  void targetButtonOpensItsWindowModally_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("window");
    QTest::newRow("Android") << "Android"
                             << "Android WebView" << 206 << "AndroidBox";
    QTest::newRow("Firefox OS") << "FireOS"
                                << "Firefox OS" << 151 << "FirefoxBox";
    QTest::newRow("Kindle") << "Kindle"
                            << "Kindle Fire" << 153 << "KindleBox";
    QTest::newRow("Chrome") << "Chromium"
                            << "Chrome" << 133 << "ChromeBox";
    QTest::newRow("Amazon") << "AmazonWeb"
                            << "Amazon" << 135 << "AmazonBox";
    QTest::newRow("Web App") << "WebApp"
                             << "Web App (PWA)" << 200 << "PwaBox";
  }
  void targetButtonOpensItsWindowModally() {
    QFETCH(QString, button);
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, window);
    auto* b = qbtest::Find<QToolButton>(chooser_.get(), button);
    QCOMPARE(b->text(), text);
    QCOMPARE(b->size(), QSize(width, 56));
    auto* target = qbtest::Find<QDialog>(chooser_.get(), window);

    // A single click opens it; the same instance every time, so what was
    // typed into it is kept between showings.
    target->setProperty("typed", QStringLiteral("kept"));
    for (int round = 0; round < 2; ++round) {
      ModalCloser closer;
      closer.arm();
      QTest::mouseClick(b, Qt::LeftButton);
      QCOMPARE(closer.seen, static_cast<QWidget*>(target));
      QVERIFY(!target->isVisible());
    }
    QCOMPARE(target->property("typed").toString(), QStringLiteral("kept"));
    QVERIFY(chooser_->isVisible());
  }

  // Started with a lone project file (as a file manager does) the windows
  // open it; anything else is the command line.
  void projectArgumentIsToldFromACommand_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("project");
    QTest::newRow("none") << QStringList{} << "";
    QTest::newRow("project file") << QStringList{"/home/u/My App/My App.lwproj"} << "/home/u/My App/My App.lwproj";
    QTest::newRow("relative, other case") << QStringList{"LameX.LWPROJ"} << "LameX.LWPROJ";
    QTest::newRow("named like a command") << QStringList{"build.lwproj"} << "build.lwproj";
    QTest::newRow("build command") << QStringList{"build", "x.lwproj"} << "";
    QTest::newRow("build alone") << QStringList{"build"} << "";
    QTest::newRow("manifest") << QStringList{"manifest"} << "";
    QTest::newRow("help") << QStringList{"--help"} << "";
    QTest::newRow("version") << QStringList{"--version"} << "";
    QTest::newRow("option ending like one") << QStringList{"--x.lwproj"} << "";
    QTest::newRow("other file") << QStringList{"notes.xml"} << "";
    QTest::newRow("two project files") << QStringList{"a.lwproj", "b.lwproj"} << "";
    QTest::newRow("the suffix alone") << QStringList{".lwproj"} << "";
  }
  void projectArgumentIsToldFromACommand() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, project);
    QCOMPARE(lw::ProjectToOpen(arguments), project);
  }

  // The project opens in its variant's wizard, shown modally, as "Open
  // project..." opens it; a damaged file gets that window's message and
  // opens nothing.
  void projectFileOpensItsWizard_data() {
    QTest::addColumn<bool>("kindle");
    QTest::addColumn<QString>("window");
    QTest::newRow("android") << false << "AndroidBox";
    QTest::newRow("kindle") << true << "KindleBox";
  }
  void projectFileOpensItsWizard() {
    QFETCH(bool, kindle);
    QFETCH(QString, window);
    QTemporaryDir work;
    lw::Project p;
    p.kind = kindle ? lw::WizardKind::Kindle : lw::WizardKind::Android;
    p.project = "LameX";
    p.appName = "Lame X";
    p.packageId = "com.lame.app";
    p.target = "android-17";
    p.keystore = work.filePath("app.keystore");
    p.keyAlias = "lame";
    const QString path = lw::ProjectFilePath(work.filePath("LameX"), p.project);
    QVERIFY(QDir().mkpath(work.filePath("LameX")));
    QVERIFY(lw::WriteProjectFile(path, p, nullptr));

    QWidget* seen = nullptr;
    QString name, log;
    QTimer::singleShot(50, [&] {
      seen = QApplication::activeModalWidget();
      if (auto* w = qobject_cast<QDialog*>(seen)) {
        name = qbtest::Find<QLineEdit>(w, "APKProject")->text();
        log = qbtest::Find<QPlainTextEdit>(w, "CMemo")->toPlainText();
        w->reject();
      }
    });
    chooser_->openProject(path);
    QCOMPARE(seen, static_cast<QWidget*>(qbtest::Find<QDialog>(chooser_.get(), window)));
    QCOMPARE(name, QStringLiteral("LameX"));
    QVERIFY2(log.contains("Project opened: " + QDir::toNativeSeparators(path)), qPrintable(log));

    qb::Dialogs::clearAsked();
    QVERIFY(qb::WriteFileAtomic(path, "<LoomwrightProject version=\"1\">"));
    ModalCloser closer;
    closer.arm();
    chooser_->openProject(path);
    QTest::qWait(20);
    QCOMPARE(closer.seen, nullptr);
    QCOMPARE(qb::Dialogs::asked().size(), 1);
    QCOMPARE(qb::Dialogs::lastAsked().kind, qb::DialogRequest::Kind::Error);
    QCOMPARE(qb::Dialogs::lastAsked().text.section('\r', 0, 0), QStringLiteral("The project can't be opened:"));
  }

  void ctrlQClosesTheChooser() {
    QCOMPARE(qbtest::Find<QAction>(chooser_.get(), "MenuItem2")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QTest::keyClick(chooser_.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!chooser_->isVisible());
  }

  void f4OpensTheAboutBox() {
    ModalCloser closer;
    closer.arm();
    QTest::keyClick(chooser_.get(), Qt::Key_F4);
    QCOMPARE(closer.seen, static_cast<QWidget*>(qbtest::Find<QDialog>(chooser_.get(), "AboutBox")));
  }

  void f1WithoutHelpFileShowsTheMessage() {
    QFile::remove(qb::ProgramFile(lw::links::HelpFileName(qb::HostFlavour())));
    QTest::keyClick(chooser_.get(), Qt::Key_F1);
    QCOMPARE(qb::Dialogs::asked().size(), 1);
    QCOMPARE(qb::Dialogs::lastAsked().kind, qb::DialogRequest::Kind::Message);
    QCOMPARE(qb::Dialogs::lastAsked().text,
             QStringLiteral("Can't find the Loomwright help file.\rPlease reinstall the application and try again."));
    QVERIFY(runner_->detached.isEmpty());
    // The chooser stays usable.
    ModalCloser closer;
    closer.arm();
    QTest::mouseClick(qbtest::Find<QToolButton>(chooser_.get(), "Android"), Qt::LeftButton);
    QVERIFY(closer.seen);
  }

  void f1OpensTheHelpFile() {
    const QString help = qb::ProgramFile(lw::links::HelpFileName(qb::HostFlavour()));
    QFile f(help);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
    f.close();
    QTest::keyClick(chooser_.get(), Qt::Key_F1);
    QVERIFY(qb::Dialogs::asked().isEmpty());
    QCOMPARE(runner_->detached.size(), 1);
    QCOMPARE(runner_->detached[0].arguments, QStringList{help});
    QFile::remove(help);
  }

  void helpFileNameFollowsThePlatform() {
    QCOMPARE(lw::links::HelpFileName(qb::Flavour::Windows), QStringLiteral("Loomwright.chm"));
    QCOMPARE(lw::links::HelpFileName(qb::Flavour::Linux), QStringLiteral("Loomwright.html"));
  }

  void menuItemsOpenTheirPages_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("address");
    QTest::newRow("Contact") << "MessageMenu" << lw::links::kContact;
    QTest::newRow("Twitter") << "TweetMenu" << lw::links::kTwitter;
    QTest::newRow("Facebook") << "Facebook" << lw::links::kFacebook;
    QTest::newRow("Youtube") << "Youtube" << lw::links::kYoutube;
    QTest::newRow("Donate") << "DonateMenu" << lw::links::kDonate;
  }
  void menuItemsOpenTheirPages() {
    QFETCH(QString, action);
    QFETCH(QString, address);
    auto* a = qbtest::Find<QAction>(chooser_.get(), action);
    a->trigger();
    QCOMPARE(runner_->detached.size(), 1);
    QCOMPARE(runner_->detached[0].arguments, QStringList{address});
    QVERIFY(qb::Dialogs::asked().isEmpty());
  }

  void aboutBoxPaintsItsGradient() {
    TAboutBox about;
    QCOMPARE(about.size(), QSize(392, 360));
    QCOMPARE(about.windowTitle(), QStringLiteral("About..."));
    const QImage shot = about.grab().toImage();
    const QColor top = shot.pixelColor(2, 0);
    const QColor bottom = shot.pixelColor(2, shot.height() - 1);
    auto near = [](const QColor& c, int r, int g, int b) {
      return qAbs(c.red() - r) <= 3 && qAbs(c.green() - g) <= 3 && qAbs(c.blue() - b) <= 3;
    };
    QVERIFY2(near(top, 0xFF, 0x95, 0x00), qPrintable(top.name()));
    QVERIFY2(near(bottom, 0xFF, 0xCC, 0x80), qPrintable(bottom.name()));
    QCOMPARE(qbtest::Find<QLabel>(&about, "Label1")->text(), QStringLiteral("Loomwright v1.3.2"));
  }

  void aboutBoxButtons() {
    auto* about = qbtest::Find<QDialog>(chooser_.get(), "AboutBox");
    int result = -1;
    bool stayedOpen = false;
    QTimer::singleShot(0, [&] {
      // The website button and the banner open pages and leave the box open.
      QTest::mouseClick(qbtest::Find<QPushButton>(about, "OKBtn2"), Qt::LeftButton);
      QTest::mouseClick(qbtest::Find<QLabel>(about, "Image2"), Qt::LeftButton);
      stayedOpen = about->isVisible();
      QTest::mouseClick(qbtest::Find<QPushButton>(about, "OKBtn1"), Qt::LeftButton);
    });
    QTimer::singleShot(2000, about, &QDialog::reject);  // never hang
    result = about->exec();
    QVERIFY(stayedOpen);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(runner_->detached.size(), 2);
    QCOMPARE(runner_->detached[0].arguments, QStringList{lw::links::kWebsite});
    QCOMPARE(runner_->detached[1].arguments, QStringList{lw::links::kFirefoxForAndroid});
  }
};

QTEST_MAIN(TestLoomwrightUiChooser)
#include "test_loomwright_ui_chooser.moc"
