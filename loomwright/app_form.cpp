#include "app_form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "about_form.h"
#include "amazon_box.h"
#include "android_form.h"
#include "chrome_form.h"
#include "dialogs.h"
#include "firefox_form.h"
#include "kindle_form.h"
#include "process.h"
#include "pwa_form.h"
#include "program_folder.h"
#include "web_links.h"
#include "widget_factory.h"

namespace {

enum class Target { Android, Firefox, Kindle, Chrome, Amazon, WebApp };

// Pictures of the target buttons, drawn from shapes (40 x 40).
QIcon TargetPicture(Target target) {
  const int size = 40;
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  switch (target) {
    case Target::Android: {
      const QColor green(0x7C, 0xB3, 0x42);
      p.setBrush(green);
      p.drawChord(QRectF(8, 4, 24, 22), 0, 180 * 16);     // head
      p.drawRoundedRect(QRectF(8, 17, 24, 17), 3, 3);     // body
      p.drawRoundedRect(QRectF(2, 17, 5, 12), 2.5, 2.5);  // arms
      p.drawRoundedRect(QRectF(33, 17, 5, 12), 2.5, 2.5);
      p.drawRoundedRect(QRectF(12, 30, 5, 9), 2.5, 2.5);  // legs
      p.drawRoundedRect(QRectF(23, 30, 5, 9), 2.5, 2.5);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(15, 10), 1.6, 1.6);
      p.drawEllipse(QPointF(25, 10), 1.6, 1.6);
      break;
    }
    case Target::Firefox: {
      QRadialGradient g(QPointF(20, 22), 19);
      g.setColorAt(0, QColor(0xFF, 0xE0, 0x4F));
      g.setColorAt(0.6, QColor(0xFF, 0x7A, 0x1A));
      g.setColorAt(1, QColor(0xE3, 0x1C, 0x5F));
      p.setBrush(g);
      p.drawEllipse(QPointF(20, 20), 18, 18);
      p.setBrush(QColor(0x59, 0x2A, 0xCB));
      p.drawEllipse(QPointF(22, 18), 9, 9);
      break;
    }
    case Target::Kindle: {
      p.setBrush(QColor(0x26, 0x32, 0x38));
      p.drawRoundedRect(QRectF(8, 2, 24, 36), 4, 4);
      p.setBrush(QColor(0xE0, 0xF2, 0xF1));
      p.drawRect(QRectF(11, 6, 18, 26));
      p.setBrush(QColor(0xFF, 0x98, 0x00));
      p.drawEllipse(QPointF(20, 35), 1.8, 1.8);
      break;
    }
    case Target::Chrome: {
      const QColor colours[] = {QColor(0xDB, 0x44, 0x37), QColor(0xF4, 0xC2, 0x0D), QColor(0x0F, 0x9D, 0x58)};
      for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawPie(QRectF(2, 2, 36, 36), (30 + 120 * i) * 16, 120 * 16);
      }
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(20, 20), 9, 9);
      p.setBrush(QColor(0x42, 0x85, 0xF4));
      p.drawEllipse(QPointF(20, 20), 6.5, 6.5);
      break;
    }
    case Target::Amazon: {
      p.setBrush(QColor(0x23, 0x2F, 0x3E));
      p.drawRoundedRect(QRectF(2, 2, 36, 36), 6, 6);
      QPainterPath smile;
      smile.moveTo(8, 22);
      smile.quadTo(20, 31, 32, 22);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0xFF, 0x99, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
      p.drawPath(smile);
      p.drawLine(QPointF(28, 20), QPointF(32, 22));
      p.drawLine(QPointF(32, 22), QPointF(31, 26));
      break;
    }
    case Target::WebApp: {
      // A phone-sized window with a download arrow: installed from the web.
      p.setBrush(QColor(0x5A, 0x0F, 0xC8));
      p.drawRoundedRect(QRectF(4, 4, 32, 32), 7, 7);
      p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawLine(QPointF(20, 10), QPointF(20, 24));
      p.drawPolyline(QPolygonF({QPointF(14, 19), QPointF(20, 25), QPointF(26, 19)}));
      p.drawLine(QPointF(12, 30), QPointF(28, 30));
      break;
    }
  }
  p.end();
  return QIcon(QPixmap::fromImage(img));
}

QToolButton* TargetButton(QWidget* parent, const char* name, const QString& text, Target target, int width) {
  QToolButton* button = qb::ui::MakeToolButton(parent, name, text);
  button->setIcon(TargetPicture(target));
  button->setIconSize(QSize(40, 40));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setFixedSize(width, 56);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(
      QStringLiteral("QToolButton { font-size: 14px; font-weight: bold; color: #303030; border: 1px solid transparent;"
                     " border-radius: 4px; padding: 2px 6px; }"
                     "QToolButton:hover { border-color: #7DA2CE; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                     " stop:0 #EBF4FD, stop:1 #C1DBFC); }"
                     "QToolButton:pressed { background: #A8CBF5; }"));
  return button;
}

// A bar of target buttons, side by side from the left.
QFrame* TargetBar(QWidget* parent, const char* name, std::initializer_list<QToolButton*> buttons) {
  auto* bar = qb::ui::Named(new QFrame(parent), name);
  bar->setFixedHeight(69);
  bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                    " stop:0 #FAFAFA, stop:0.5 #E6E6E6, stop:1 #CFCFCF);"
                                    " border-top: 1px solid #FFFFFF; border-bottom: 1px solid #A0A0A0; }")
                         .arg(QLatin1String(name)));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  for (QToolButton* button : buttons) {
    button->setParent(bar);
    layout->addWidget(button);
  }
  layout->addStretch();
  return bar;
}

QLabel* SectionHeading(QWidget* parent, const char* name, const QString& text) {
  // Looks like a button, reacts to nothing.
  QLabel* heading = qb::ui::MakeLabel(parent, text, name);
  heading->setFixedHeight(24);
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(
      QStringLiteral("QLabel { color: white; font-weight: bold; background: qlineargradient("
                     "x1:0, y1:0, x2:0, y2:1, stop:0 #6F8FB8, stop:1 #3E5F8A);"
                     " border: 1px solid #2F4A6D; }"));
  return heading;
}

}  // namespace

THTML5Apps::THTML5Apps(QWidget* parent) : QMainWindow(parent) {
  using namespace qb::ui;
  setObjectName(QStringLiteral("HTML5Apps"));
  setWindowTitle(QStringLiteral("Loomwright"));
  setWindowIcon(QIcon(QPixmap::fromImage(LoomwrightLogo(64))));
  // A single fixed border: system menu and minimise only.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

  auto* client = new QWidget(this);
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  QLabel* prompt = MakeLabel(client, tr("Select where you want to export your project:"), "StaticText1");
  prompt->setAlignment(Qt::AlignCenter);
  prompt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  prompt->setFixedHeight(25);
  QFont bold = prompt->font();
  bold.setBold(true);
  prompt->setFont(bold);
  column->addWidget(prompt);

  QToolButton* android = TargetButton(client, "Android", tr("Android WebView"), Target::Android, 206);
  QToolButton* firefox = TargetButton(client, "FireOS", tr("Firefox OS"), Target::Firefox, 151);
  QToolButton* kindle = TargetButton(client, "Kindle", tr("Kindle Fire"), Target::Kindle, 153);
  column->addWidget(SectionHeading(client, "OKBtn", tr("Mobile")));
  column->addWidget(TargetBar(client, "BGRAWin7ToolBar1", {android, firefox, kindle}));

  QToolButton* chrome = TargetButton(client, "Chromium", tr("Chrome"), Target::Chrome, 133);
  QToolButton* amazon = TargetButton(client, "AmazonWeb", tr("Amazon"), Target::Amazon, 135);
  QToolButton* webApp = TargetButton(client, "WebApp", tr("Web App (PWA)"), Target::WebApp, 200);
  webApp->setToolTip(tr("An app that browsers install from the web and that works offline"));
  column->addWidget(SectionHeading(client, "OKBtn1", tr("Web")));
  column->addWidget(TargetBar(client, "BGRAWin7ToolBar2", {chrome, amazon, webApp}));
  column->addStretch();
  setCentralWidget(client);

  auto* status = Named(new QStatusBar(this), "StatusBar1");
  status->setSizeGripEnabled(false);
  // A permanent label: hover tips must not wipe the hint.
  status->addWidget(MakeLabel(status, tr("Double click on selected target to start packager"), "StatusBar1Text"), 1);
  setStatusBar(status);

  // A single click starts a target.
  connect(android, &QToolButton::clicked, this, &THTML5Apps::openAndroid);
  connect(firefox, &QToolButton::clicked, this, &THTML5Apps::openFirefox);
  connect(kindle, &QToolButton::clicked, this, &THTML5Apps::openKindle);
  connect(chrome, &QToolButton::clicked, this, &THTML5Apps::openChrome);
  connect(amazon, &QToolButton::clicked, this, &THTML5Apps::openAmazon);
  connect(webApp, &QToolButton::clicked, this, &THTML5Apps::openWebApp);

  buildMenu();
  // 518 x 399 client pixels below the menu bar.
  setFixedSize(518, 399 + menuBar()->sizeHint().height());
}

void THTML5Apps::buildMenu() {
  QMenuBar* bar = qb::ui::Named(menuBar(), "MainMenu1");

  QMenu* application = qb::ui::Named(bar->addMenu(tr("Application")), "MenuItem1");
  QAction* quitAction = qb::ui::Named(application->addAction(tr("&Quit")), "MenuItem2");
  quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(quitAction, &QAction::triggered, this, &THTML5Apps::quit);

  QMenu* help = qb::ui::Named(bar->addMenu(tr("Help")), "MenuItem3");
  QAction* about = qb::ui::Named(help->addAction(tr("About...")), "MenuItem4");
  about->setShortcut(QKeySequence(Qt::Key_F4));
  connect(about, &QAction::triggered, this, &THTML5Apps::showAbout);
  QAction* helpFile = qb::ui::Named(help->addAction(tr("Show Help")), "HelpMenu");
  helpFile->setShortcut(QKeySequence(Qt::Key_F1));
  connect(helpFile, &QAction::triggered, this, &THTML5Apps::showHelp);
  // The maker's pages open in the browser.
  auto addPage = [this, help](const char* name, const QString& caption, const QString& address) {
    QAction* action = qb::ui::Named(help->addAction(caption), name);
    connect(action, &QAction::triggered, this, [address] { qb::OpenWithDefault(address); });
  };
  addPage("MessageMenu", tr("Contact"), lw::links::kContact);
  qb::ui::Named(help->addSeparator(), "MenuItem10");
  addPage("TweetMenu", tr("Twitter"), lw::links::kTwitter);
  addPage("Facebook", tr("Facebook"), lw::links::kFacebook);
  addPage("Youtube", tr("Youtube"), lw::links::kYoutube);
  qb::ui::Named(help->addSeparator(), "MenuItem6");
  addPage("DonateMenu", tr("Donate"), lw::links::kDonate);
}

// Each target window is opened modally; its result is not used.
void THTML5Apps::openAndroid() {
  if (androidBox_) androidBox_->exec();
}

void THTML5Apps::openFirefox() {
  if (firefoxBox_) firefoxBox_->exec();
}

void THTML5Apps::openKindle() {
  if (kindleBox_) kindleBox_->exec();
}

void THTML5Apps::openChrome() {
  if (chromeBox_) chromeBox_->exec();
}

void THTML5Apps::openAmazon() {
  if (amazonBox_) amazonBox_->exec();
}

void THTML5Apps::openWebApp() {
  if (webAppBox_) webAppBox_->exec();
}

void THTML5Apps::quit() {
  // The same path as the close box and Alt+F4: closing the main window ends
  // the program.
  close();
}

void THTML5Apps::showAbout() {
  if (aboutBox_) aboutBox_->exec();
}

void THTML5Apps::showHelp() {
  const QString path = qb::DataFolder() + lw::links::HelpFileName(qb::HostFlavour());
  if (QFile::exists(path))
    qb::OpenWithDefault(path);
  else
    qb::Dialogs::showMessage(lw::links::MissingHelpMessage(), this);
}

std::unique_ptr<THTML5Apps> CreateProgramWindows() {
  auto chooser = std::make_unique<THTML5Apps>();
  chooser->androidBox_ = new TAndroidBox(chooser.get());
  chooser->aboutBox_ = new TAboutBox(chooser.get());
  chooser->chromeBox_ = new TChromeBox(chooser.get());
  chooser->firefoxBox_ = new TFirefoxBox(chooser.get());
  chooser->amazonBox_ = new TAmazonBox(chooser.get());
  chooser->kindleBox_ = new TKindleBox(chooser.get());
  chooser->webAppBox_ = new TPwaBox(chooser.get());
  return chooser;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}
