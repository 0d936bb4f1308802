#include "main_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "code_form.h"
#include "notice.h"
#include "process.h"
#include "program_folder.h"

namespace {

const char* kWindowStyle = R"(
TMainForm { background-color: #191919; }
QWidget { color: #F3F3F3; font-family: Tahoma, "DejaVu Sans", sans-serif; font-size: 12px; }
QStackedWidget, QStackedWidget > QWidget { background-color: #191919; }
#MainBar { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3A3A3A, stop:1 #1F1F1F);
           border-bottom: 1px solid #0A0A0A; }
#MainBar QToolButton { background: transparent; border: 1px solid transparent; border-radius: 3px;
                       padding: 3px 8px; color: #F3F3F3; }
#MainBar QToolButton:hover { background-color: #4A4A4A; border-color: #5A5A5A; }
#MainBar QToolButton:checked { background-color: #2E5F8A; border-color: #3C7AB0; }
QLineEdit, QComboBox, QPlainTextEdit, QListWidget, QSpinBox {
  background-color: #262626; border: 1px solid #3C3C3C; border-radius: 2px; padding: 2px; color: #F3F3F3;
  selection-background-color: #2E5F8A; }
QLineEdit:read-only { background-color: #202020; }
QComboBox QAbstractItemView { background-color: #262626; color: #F3F3F3; selection-background-color: #2E5F8A; }
QPushButton { background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #444444, stop:1 #2C2C2C);
              border: 1px solid #555555; border-radius: 3px; padding: 4px 10px; }
QPushButton:hover { border-color: #7A7A7A; }
QPushButton:pressed { background-color: #222222; }
QPushButton:disabled { color: #777777; border-color: #3A3A3A; }
QCheckBox:disabled, QLabel:disabled { color: #777777; }
#OptionalPanelHeader { background: transparent; border: none; color: #F3F3F3; font-weight: bold; padding: 2px; }
QDialog, QMenu { background-color: #202020; color: #F3F3F3; }
QMenu::item:selected { background-color: #2E5F8A; }
QAbstractItemView { background-color: #262626; color: #F3F3F3; alternate-background-color: #2C2C2C;
                    selection-background-color: #2E5F8A; }
QHeaderView::section { background-color: #303030; color: #F3F3F3; border: 1px solid #3C3C3C; padding: 2px; }
QToolTip { color: #F3F3F3; background-color: #303030; border: 1px solid #5A5A5A; }
)";

// The help button's picture: a question mark on a blue disc.
QPixmap helpPicture(int size) {
  QPixmap pix(size, size);
  pix.fill(Qt::transparent);
  QPainter p(&pix);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x2E, 0x8B, 0xE0));
  p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
  QFont f = p.font();
  f.setBold(true);
  f.setPixelSize(size * 2 / 3);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("?"));
  return pix;
}

QToolButton* barButton(QWidget* bar, const char* name, const QString& caption) {
  auto* b = new QToolButton(bar);
  b->setObjectName(QLatin1String(name));
  b->setText(caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFixedHeight(30);
  return b;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  Q_INIT_RESOURCE(quillbox);
  setObjectName(QStringLiteral("MainForm"));
  buildWindow();
  FormCreate();
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  // FormDestroy: the documents, lists and pictures are members and go with
  // the window; notices still on screen are children and go with it too.
  if (qApp) qApp->removeEventFilter(this);
}

QString TMainForm::HelpFileName(qb::Flavour flavour) {
  return flavour == qb::Flavour::Windows ? QStringLiteral("Quillbox_Help.chm") : QStringLiteral("Quillbox_Help.html");
}

QString TMainForm::SisterProgramName(qb::Flavour flavour) {
  return QStringLiteral("Loomwright") + qb::ExeSuffix(flavour);
}

void TMainForm::buildWindow() {
  setWindowTitle(QStringLiteral("Quillbox v2.2"));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(604, 561);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QString::fromLatin1(kWindowStyle));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  MainBar = new QWidget(this);
  MainBar->setObjectName(QStringLiteral("MainBar"));
  MainBar->setAttribute(Qt::WA_StyledBackground, true);
  MainBar->setFixedHeight(36);
  auto* bar = new QHBoxLayout(MainBar);
  bar->setContentsMargins(4, 3, 4, 3);
  bar->setSpacing(2);
  APKTabButton = barButton(MainBar, "APKTabButton", QStringLiteral("Build APK"));
  XMLTabButton = barButton(MainBar, "XMLTabButton", QStringLiteral("Application XML"));
  IconTabButton = barButton(MainBar, "IconTabButton", QStringLiteral("Icons"));
  ConfigButton = barButton(MainBar, "ConfigButton", QStringLiteral("Configuration"));
  TestButton = barButton(MainBar, "TestButton", QStringLiteral("Install"));
  HelpButton = barButton(MainBar, "HelpButton", QString());
  HelpButton->setIcon(helpPicture(24));
  HelpButton->setIconSize(QSize(24, 24));
  HelpButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
  HelpButton->setToolTip(QStringLiteral("Help (F1)"));
  HelpButton1 = barButton(MainBar, "HelpButton1", QString());
  HelpButton1->setIcon(qb::NoticeIcon(2, 24));
  HelpButton1->setIconSize(QSize(24, 24));
  HelpButton1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  HelpButton1->setToolTip(QStringLiteral("Loomwright: HTML5 app builder"));
  for (QToolButton* b : {APKTabButton, XMLTabButton, IconTabButton, ConfigButton, TestButton}) bar->addWidget(b);
  bar->addStretch(1);
  bar->addWidget(HelpButton);
  bar->addWidget(HelpButton1);
  outer->addWidget(MainBar);

  connect(APKTabButton, &QToolButton::clicked, this, &TMainForm::APKTabButtonClick);
  connect(XMLTabButton, &QToolButton::clicked, this, &TMainForm::XMLTabButtonClick);
  connect(IconTabButton, &QToolButton::clicked, this, &TMainForm::IconTabButtonClick);
  connect(ConfigButton, &QToolButton::clicked, this, &TMainForm::ConfigButtonClick);
  connect(TestButton, &QToolButton::clicked, this, &TMainForm::TestButtonClick);
  connect(HelpButton, &QToolButton::clicked, this, &TMainForm::HelpButtonClick);
  connect(HelpButton1, &QToolButton::clicked, this, &TMainForm::HelpButton1Click);

  MyTabs = new QStackedWidget(this);
  MyTabs->setObjectName(QStringLiteral("MyTabs"));
  const char* names[] = {"APKTab", "XMLTab", "IconTab", "ConfigTab", "TestTab"};
  QWidget** pages[] = {&APKTab, &XMLTab, &IconTab, &ConfigTab, &TestTab};
  for (int i = 0; i < 5; ++i) {
    *pages[i] = new QWidget(MyTabs);
    (*pages[i])->setObjectName(QLatin1String(names[i]));
    MyTabs->addWidget(*pages[i]);
  }
  outer->addWidget(MyTabs, 1);
  // The page button of the shown page stays lit, whoever switched pages.
  QToolButton* pageButtons[] = {APKTabButton, XMLTabButton, IconTabButton, ConfigButton, TestButton};
  auto* pageGroup = new QButtonGroup(this);
  pageGroup->setExclusive(true);
  for (QToolButton* b : pageButtons) {
    b->setCheckable(true);
    pageGroup->addButton(b);
  }
  connect(MyTabs, &QStackedWidget::currentChanged, this, [this](int index) {
    QToolButton* buttons[] = {APKTabButton, XMLTabButton, IconTabButton, ConfigButton, TestButton};
    for (int i = 0; i < 5; ++i) buttons[i]->setChecked(i == index);
  });

  SaveFile.overwritePrompt = true;

  auto* apkLayout = new QVBoxLayout(APKTab);
  apkLayout->setContentsMargins(12, 10, 12, 10);
  buildDescriptorRow(apkLayout);
  buildApkPage(apkLayout);
  buildXmlPage(XMLTab);
  buildIconPage(IconTab);
  buildConfigPage(ConfigTab);
  buildTestPage(TestTab);

  MyTabs->setCurrentIndex(1);
}

void TMainForm::FormCreate() {
  ToolCheckMessages.clear();
  if (PassEdit) {
    // "*" for every character, not the platform's own bullet.
    PassEdit->setEchoMode(QLineEdit::Password);
    PassEdit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The line edit takes its password character from the style only at a
    // style change, and inside the styled window its own style sheet makes
    // none: apply the sheet and send it.
    PassEdit->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(PassEdit, &styleChange);
  }
  FindJava();
  ValidationMessages.clear();
  CreateIconPictures();
  if (!LoadConfig()) {
    MyTabs->setCurrentIndex(3);
    MainBar->hide();
  }
  // CheckTools sets the certificate path first; it may switch to page 3
  // and hide MainBar again.
  CheckTools();
  createOptionLists();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TMainForm::FormShow() {
  ShowNotice(QStringLiteral("Loomwright"),
             QStringLiteral("Not Adobe AIR mobile developer?\rCheckout Loomwright app builder for HTML5/Flash apps "
                            "development. It's included with Quillbox."),
             2, 2, 10, 10);
}

qb::Notice* TMainForm::ShowNotice(const QString& title, const QString& text, int icon, int corner, int margin,
                                  int seconds) {
  return qb::ShowNotice(this, title, text, icon, corner, margin, seconds);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
    auto* w = static_cast<QWidget*>(watched);
    if (w->window() == this) {
      auto* ke = static_cast<QKeyEvent*>(event);
      if (w == AppVersion && ke->text().size() == 1 && ke->text().at(0).isPrint()) {
        QChar c = ke->text().at(0);
        AppVersionKeyPress(c);
        if (c.isNull()) return true;
      }
      // The window sees its widgets' key presses first; a key it handles
      // goes no further.
      int key = ke->key();
      FormKeyDown(key, ke->modifiers());
      if (key == 0) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::FormKeyDown(int& key, Qt::KeyboardModifiers) {
  if (key == Qt::Key_F1) {
    HelpButtonClick();
    key = 0;
  }
}

void TMainForm::APKTabButtonClick() { MyTabs->setCurrentIndex(0); }
void TMainForm::XMLTabButtonClick() { MyTabs->setCurrentIndex(1); }
void TMainForm::IconTabButtonClick() { MyTabs->setCurrentIndex(2); }
void TMainForm::ConfigButtonClick() { MyTabs->setCurrentIndex(3); }
void TMainForm::TestButtonClick() { MyTabs->setCurrentIndex(4); }

void TMainForm::HelpButtonClick() {
  const QString help = qb::ProgramFolder() + HelpFileName(qb::HostFlavour());
  if (!QFileInfo(help).isFile()) {
    qb::Dialogs::showMessage(QStringLiteral("Help file is missing. Try to reinstall application"), this);
    return;
  }
  QString error;
  if (!qb::OpenWithDefault(help, &error)) qb::Dialogs::showError(error, this);
}

void TMainForm::HelpButton1Click() {
  const QString program = qb::ProgramFolder() + SisterProgramName(qb::HostFlavour());
  if (!QFileInfo(program).isFile()) {
    qb::Dialogs::showMessage(QStringLiteral("Can't find the Loomwright application.\rPlease reinstall the Quillbox "
                                            "from downloaded archive"),
                             this);
    return;
  }
  qb::ProcessSpec spec;
  spec.program = program;
  spec.workingDirectory = qb::ProgramFolder();
  QString error;
  if (!qb::Processes().startDetached(spec, &error)) qb::Dialogs::showError(error, this);
}

void TMainForm::attachManifestBox(TManifestBox* box) {
  ManifestBox = box;
  if (box) box->setRestoreSource([this] { return DescriptorAndroidText(); });
}
