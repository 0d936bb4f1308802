#include "app_form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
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
#include "program_folder.h"
#include "web_links.h"

namespace {

enum class Target { Android, Firefox, Kindle, Chrome, Amazon };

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
      p.drawChord(QRectF(8, 4, 24, 22), 0, 180 * 16);        // head
      p.drawRoundedRect(QRectF(8, 17, 24, 17), 3, 3);         // body
      p.drawRoundedRect(QRectF(2, 17, 5, 12), 2.5, 2.5);      // arms
      p.drawRoundedRect(QRectF(33, 17, 5, 12), 2.5, 2.5);
      p.drawRoundedRect(QRectF(12, 30, 5, 9), 2.5, 2.5);      // legs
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
  }
  p.end();
  return QIcon(QPixmap::fromImage(img));
}

QToolButton* TargetButton(QWidget* parent, const QString& name, const QString& text, Target target, int width) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(text);
  button->setIcon(TargetPicture(target));
  button->setIconSize(QSize(40, 40));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setAutoRaise(true);
  button->setFixedSize(width, 56);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral(
      "QToolButton { font-size: 14px; font-weight: bold; color: #303030; border: 1px solid transparent;"
      " border-radius: 4px; padding: 2px 6px; }"
      "QToolButton:hover { border-color: #7DA2CE; background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
      " stop:0 #EBF4FD, stop:1 #C1DBFC); }"
      "QToolButton:pressed { background: #A8CBF5; }"));
  return button;
}

QFrame* TargetBar(QWidget* parent, const QString& name) {
  auto* bar = new QFrame(parent);
  bar->setObjectName(name);
  bar->setFixedHeight(69);
  bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                    " stop:0 #FAFAFA, stop:0.5 #E6E6E6, stop:1 #CFCFCF);"
                                    " border-top: 1px solid #FFFFFF; border-bottom: 1px solid #A0A0A0; }")
                        .arg(name));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->setSpacing(4);
  return bar;
}

QLabel* SectionHeading(QWidget* parent, const QString& name, const QString& text) {
  // Looks like a button, reacts to nothing.
  auto* heading = new QLabel(text, parent);
  heading->setObjectName(name);
  heading->setFixedHeight(24);
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; background: qlineargradient("
                                        "x1:0, y1:0, x2:0, y2:1, stop:0 #6F8FB8, stop:1 #3E5F8A);"
                                        " border: 1px solid #2F4A6D; }"));
  return heading;
}

}  // namespace

THTML5Apps::THTML5Apps(QWidget* parent) : QMainWindow(parent) {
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

  StaticText1 = new QLabel(QStringLiteral("Select where you want to export your project:"), client);
  StaticText1->setObjectName(QStringLiteral("StaticText1"));
  StaticText1->setAlignment(Qt::AlignCenter);
  StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  StaticText1->setFixedHeight(25);
  QFont bold = StaticText1->font();
  bold.setBold(true);
  StaticText1->setFont(bold);
  column->addWidget(StaticText1);

  OKBtn = SectionHeading(client, QStringLiteral("OKBtn"), QStringLiteral("Mobile"));
  column->addWidget(OKBtn);
  BGRAWin7ToolBar1 = TargetBar(client, QStringLiteral("BGRAWin7ToolBar1"));
  Android = TargetButton(BGRAWin7ToolBar1, QStringLiteral("Android"), QStringLiteral("Android WebView"),
                         Target::Android, 206);
  FireOS = TargetButton(BGRAWin7ToolBar1, QStringLiteral("FireOS"), QStringLiteral("Firefox OS"), Target::Firefox, 151);
  Kindle = TargetButton(BGRAWin7ToolBar1, QStringLiteral("Kindle"), QStringLiteral("Kindle Fire"), Target::Kindle, 153);
  for (QToolButton* b : {Android, FireOS, Kindle}) BGRAWin7ToolBar1->layout()->addWidget(b);
  static_cast<QHBoxLayout*>(BGRAWin7ToolBar1->layout())->addStretch();
  column->addWidget(BGRAWin7ToolBar1);

  OKBtn1 = SectionHeading(client, QStringLiteral("OKBtn1"), QStringLiteral("Web"));
  column->addWidget(OKBtn1);
  BGRAWin7ToolBar2 = TargetBar(client, QStringLiteral("BGRAWin7ToolBar2"));
  Chromium = TargetButton(BGRAWin7ToolBar2, QStringLiteral("Chromium"), QStringLiteral("Chrome"), Target::Chrome, 133);
  AmazonWeb = TargetButton(BGRAWin7ToolBar2, QStringLiteral("AmazonWeb"), QStringLiteral("Amazon"), Target::Amazon, 135);
  for (QToolButton* b : {Chromium, AmazonWeb}) BGRAWin7ToolBar2->layout()->addWidget(b);
  static_cast<QHBoxLayout*>(BGRAWin7ToolBar2->layout())->addStretch();
  column->addWidget(BGRAWin7ToolBar2);
  column->addStretch();
  setCentralWidget(client);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  // A permanent label: hover tips must not wipe the hint.
  auto* hint = new QLabel(QStringLiteral("Double click on selected target to start packager"), StatusBar1);
  hint->setObjectName(QStringLiteral("StatusBar1Text"));
  StatusBar1->addWidget(hint, 1);
  setStatusBar(StatusBar1);

  // A single click starts a target.
  connect(Android, &QToolButton::clicked, this, &THTML5Apps::AndroidBtnClick);
  connect(FireOS, &QToolButton::clicked, this, &THTML5Apps::FirefoxBtnClick);
  connect(Kindle, &QToolButton::clicked, this, &THTML5Apps::KindleClick);
  connect(Chromium, &QToolButton::clicked, this, &THTML5Apps::SpkLargeButton1Click);
  connect(AmazonWeb, &QToolButton::clicked, this, &THTML5Apps::SpkLargeButton3Click);

  buildMenu();
  // 518 x 399 client pixels below the menu bar.
  setFixedSize(518, 399 + menuBar()->sizeHint().height());
}

void THTML5Apps::buildMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MainMenu1"));

  MenuItem1 = bar->addMenu(QStringLiteral("Application"));
  MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
  MenuItem2 = MenuItem1->addAction(QStringLiteral("&Quit"));
  MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
  MenuItem2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(MenuItem2, &QAction::triggered, this, &THTML5Apps::MenuItem2Click);

  MenuItem3 = bar->addMenu(QStringLiteral("Help"));
  MenuItem3->setObjectName(QStringLiteral("MenuItem3"));
  auto add = [this](const QString& name, const QString& caption, void (THTML5Apps::*handler)()) {
    QAction* action = MenuItem3->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  MenuItem4 = add(QStringLiteral("MenuItem4"), QStringLiteral("About..."), &THTML5Apps::MenuItem4Click);
  MenuItem4->setShortcut(QKeySequence(Qt::Key_F4));
  HelpMenu = add(QStringLiteral("HelpMenu"), QStringLiteral("Show Help"), &THTML5Apps::HelpMenuClick);
  HelpMenu->setShortcut(QKeySequence(Qt::Key_F1));
  MessageMenu = add(QStringLiteral("MessageMenu"), QStringLiteral("Contact"), &THTML5Apps::MessageMenuClick);
  MenuItem10 = MenuItem3->addSeparator();
  MenuItem10->setObjectName(QStringLiteral("MenuItem10"));
  TweetMenu = add(QStringLiteral("TweetMenu"), QStringLiteral("Twitter"), &THTML5Apps::TweetMenuClick);
  Facebook = add(QStringLiteral("Facebook"), QStringLiteral("Facebook"), &THTML5Apps::FacebookClick);
  Youtube = add(QStringLiteral("Youtube"), QStringLiteral("Youtube"), &THTML5Apps::YoutubeClick);
  MenuItem6 = MenuItem3->addSeparator();
  MenuItem6->setObjectName(QStringLiteral("MenuItem6"));
  DonateMenu = add(QStringLiteral("DonateMenu"), QStringLiteral("Donate"), &THTML5Apps::DonateMenuClick);
}

// Each target window is opened modally; its result is not used.
void THTML5Apps::AndroidBtnClick() {
  if (AndroidBox) AndroidBox->exec();
}

void THTML5Apps::FirefoxBtnClick() {
  if (FirefoxBox) FirefoxBox->exec();
}

void THTML5Apps::KindleClick() {
  if (KindleBox) KindleBox->exec();
}

void THTML5Apps::SpkLargeButton1Click() {
  if (ChromeBox) ChromeBox->exec();
}

void THTML5Apps::SpkLargeButton3Click() {
  if (AmazonBox) AmazonBox->exec();
}

void THTML5Apps::MenuItem2Click() {
  // The same path as the close box and Alt+F4: closing the main window ends
  // the program.
  close();
}

void THTML5Apps::MenuItem4Click() {
  if (AboutBox) AboutBox->exec();
}

void THTML5Apps::HelpMenuClick() {
  const QString path = qb::ProgramFolder() + lw::links::HelpFileName(qb::HostFlavour());
  if (QFile::exists(path))
    qb::OpenWithDefault(path);
  else
    qb::Dialogs::showMessage(lw::links::MissingHelpMessage(), this);
}

void THTML5Apps::MessageMenuClick() { qb::OpenWithDefault(lw::links::kContact); }
void THTML5Apps::TweetMenuClick() { qb::OpenWithDefault(lw::links::kTwitter); }
void THTML5Apps::FacebookClick() { qb::OpenWithDefault(lw::links::kFacebook); }
void THTML5Apps::YoutubeClick() { qb::OpenWithDefault(lw::links::kYoutube); }
void THTML5Apps::DonateMenuClick() { qb::OpenWithDefault(lw::links::kDonate); }

std::unique_ptr<THTML5Apps> CreateProgramWindows() {
  auto chooser = std::make_unique<THTML5Apps>();
  chooser->AndroidBox = new TAndroidBox(chooser.get());
  chooser->AboutBox = new TAboutBox(chooser.get());
  chooser->ChromeBox = new TChromeBox(chooser.get());
  chooser->FirefoxBox = new TFirefoxBox(chooser.get());
  chooser->AmazonBox = new TAmazonBox(chooser.get());
  chooser->KindleBox = new TKindleBox(chooser.get());
  return chooser;
}

void CentreOnScreen(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}
