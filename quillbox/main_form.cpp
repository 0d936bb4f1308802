#include "main_form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "build_apk_page.h"
#include "code_form.h"
#include "config_page.h"
#include "descriptor_page.h"
#include "desktop.h"
#include "icons_page.h"
#include "install_page.h"
#include "qb_version.h"
#include "notice.h"
#include "package_facts.h"
#include "process.h"
#include "program_folder.h"
#include "widget_factory.h"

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
QComboBox:disabled, QLineEdit:disabled { color: #777777; background-color: #1E1E1E; border-color: #2E2E2E; }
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
  auto* b = qb::ui::MakeToolButton(bar, name, caption);
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFocusPolicy(Qt::NoFocus);
  b->setFixedHeight(30);
  return b;
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  Q_INIT_RESOURCE(quillbox);
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(tr("Quillbox v%1").arg(QLatin1String(qb::version::kQuillbox)));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(604, 561);
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QString::fromLatin1(kWindowStyle));

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  buildToolbar();
  outer->addWidget(toolbar_);
  buildPages();
  outer->addWidget(pages_, 1);
  connectPages();
  showPage(QuillboxPage::ApplicationXml);

  // Without settings, or with a tool missing, the user sets the tools first.
  // The tools are checked even without settings: the check sets the
  // certificate path.
  const bool settingsRead = configPage_->loadSettings();
  if (!settingsRead) requireConfiguration();
  if (!configPage_->checkTools()) requireConfiguration();
  buildApkPage_->setBuildChoices(configPage_->buildChoices());
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  // Notices still on screen are children and go with the window.
  if (qApp) qApp->removeEventFilter(this);
}

QString TMainForm::HelpFileName(qb::Flavour flavour) {
  return flavour == qb::Flavour::Windows ? QStringLiteral("Quillbox_Help.chm") : QStringLiteral("Quillbox_Help.html");
}

QString TMainForm::SisterProgramName(qb::Flavour flavour) {
  return QStringLiteral("Loomwright") + qb::ExeSuffix(flavour);
}

void TMainForm::buildToolbar() {
  toolbar_ = qb::ui::Named(new QWidget(this), "MainBar");
  toolbar_->setAttribute(Qt::WA_StyledBackground, true);
  toolbar_->setFixedHeight(36);
  auto* bar = new QHBoxLayout(toolbar_);
  bar->setContentsMargins(4, 3, 4, 3);
  bar->setSpacing(2);
  pageButtons_ = {barButton(toolbar_, "APKTabButton", tr("Build APK")),
                  barButton(toolbar_, "XMLTabButton", tr("Application XML")),
                  barButton(toolbar_, "IconTabButton", tr("Icons")),
                  barButton(toolbar_, "ConfigButton", tr("Configuration")),
                  barButton(toolbar_, "TestButton", tr("Install"))};
  helpButton_ = barButton(toolbar_, "HelpButton", QString());
  helpButton_->setIcon(helpPicture(24));
  helpButton_->setIconSize(QSize(24, 24));
  helpButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  helpButton_->setToolTip(tr("Help (F1)"));
  loomwrightButton_ = barButton(toolbar_, "HelpButton1", QString());
  loomwrightButton_->setIcon(qb::NoticeIcon(2, 24));
  loomwrightButton_->setIconSize(QSize(24, 24));
  loomwrightButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  loomwrightButton_->setToolTip(tr("Loomwright: HTML5 app builder"));
  // The button of the shown page stays lit, whoever switched pages.
  auto* pageGroup = new QButtonGroup(this);
  pageGroup->setExclusive(true);
  for (int i = 0; i < pageButtons_.size(); ++i) {
    QToolButton* b = pageButtons_[i];
    b->setCheckable(true);
    pageGroup->addButton(b);
    bar->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, i] { showPage(QuillboxPage(i)); });
  }
  bar->addStretch(1);
  bar->addWidget(helpButton_);
  bar->addWidget(loomwrightButton_);
  connect(helpButton_, &QToolButton::clicked, this, &TMainForm::showHelp);
  connect(loomwrightButton_, &QToolButton::clicked, this, &TMainForm::startLoomwright);
}

void TMainForm::buildPages() {
  pages_ = qb::ui::Named(new QStackedWidget(this), "MyTabs");
  configPage_ = new TConfigPage(dialogs_, pages_);
  buildApkPage_ = new TBuildApkPage(dialogs_, *configPage_, pages_);
  descriptorPage_ = new TDescriptorPage(dialogs_, pages_);
  iconsPage_ = new TIconsPage(dialogs_, pages_);
  installPage_ = new TInstallPage(dialogs_, *configPage_, pages_);
  // In the order of QuillboxPage.
  for (QWidget* page :
       {static_cast<QWidget*>(buildApkPage_), static_cast<QWidget*>(descriptorPage_), static_cast<QWidget*>(iconsPage_),
        static_cast<QWidget*>(configPage_), static_cast<QWidget*>(installPage_)})
    pages_->addWidget(page);
  connect(pages_, &QStackedWidget::currentChanged, this, [this](int index) {
    for (int i = 0; i < pageButtons_.size(); ++i) pageButtons_[i]->setChecked(i == index);
  });
}

void TMainForm::connectPages() {
  // The descriptor: opened on the Build APK page or loaded on the
  // Application XML page, it fills both.
  connect(buildApkPage_, &TBuildApkPage::descriptorChosen, descriptorPage_, &TDescriptorPage::showDescriptorFile);
  connect(buildApkPage_, &TBuildApkPage::descriptorPathChanged, descriptorPage_, &TDescriptorPage::setDescriptorPath);
  connect(descriptorPage_, &TDescriptorPage::descriptorPathChanged, buildApkPage_, &TBuildApkPage::setDescriptorPath);
  connect(descriptorPage_, &TDescriptorPage::descriptorRead, buildApkPage_, &TBuildApkPage::enableDescriptorCheck);
  connect(descriptorPage_, &TDescriptorPage::mainFileChanged, buildApkPage_, &TBuildApkPage::setMainFile);
  connect(descriptorPage_, &TDescriptorPage::packageEntryFound, buildApkPage_, &TBuildApkPage::addPackageEntry);
  // A generated descriptor is followed by its icons.
  connect(descriptorPage_, &TDescriptorPage::descriptorGenerated, this, [this] { showPage(QuillboxPage::Icons); });
  // A bundle installed from the Install page takes its app id from it.
  connect(buildApkPage_, &TBuildApkPage::descriptorPathChanged, installPage_, &TInstallPage::setAppDescriptor);
  // A descriptor written again may name another namespace or process.
  connect(descriptorPage_, &TDescriptorPage::descriptorGenerated, buildApkPage_, &TBuildApkPage::refreshBuildProcess);
  connect(installPage_, &TInstallPage::pageWanted, this, &TMainForm::showPage);
  connect(configPage_, &TConfigPage::settingsSaved, toolbar_, &QWidget::show);
  connect(buildApkPage_, &TBuildApkPage::buildChoicesUsed, configPage_, &TConfigPage::keepBuildChoices);
  connect(configPage_, &TConfigPage::airSdkChanged, buildApkPage_, &TBuildApkPage::refreshBuildProcess);
  connect(configPage_, &TConfigPage::airSdkChanged, this, [this](const QString& folder) {
    // What a notice said of the last SDK's namespaces no longer holds.
    qb::CloseNotices(qb::quillbox::NamespaceNoticeTitle());
    const qb::quillbox::AirSdkInfo sdk = qb::quillbox::ReadAirSdk(qb::HostFlavour(), folder);
    descriptorPage_->setAirSdk(sdk);
    descriptorPage_->setAirVersions(qb::quillbox::OfferedAirVersions(sdk), qb::quillbox::DefaultAirVersion(sdk));
    // An SDK that writes a lower target than Google Play asks for today.
    if (const QString notice = qb::quillbox::AirSdkPlayTargetNotice(sdk, QDate::currentDate()); !notice.isEmpty())
      qb::ShowNotice(this, qb::quillbox::PlayTargetNoticeTitle(), notice, 0, 2, 10, 15);
  });
  connect(configPage_, &TConfigPage::androidSdkChanged, this,
          [this](const QString& folder) { descriptorPage_->setTargetLevels(qb::PlatformLevels(folder)); });
  connect(iconsPage_, &TIconsPage::iconsSaved, descriptorPage_, &TDescriptorPage::setIconFiles);
}

void TMainForm::showPage(QuillboxPage page) { pages_->setCurrentIndex(int(page)); }

void TMainForm::requireConfiguration() {
  showPage(QuillboxPage::Configuration);
  toolbar_->hide();
}

void TMainForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous()) return;
  qb::ShowNotice(this, tr("Loomwright"),
                 tr("Not Adobe AIR mobile developer?\rCheckout Loomwright app builder for HTML5/Flash apps "
                    "development. It's included with Quillbox."),
                 2, 2, 10, 10);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The window sees its widgets' key presses first: F1 opens the help on
  // every page and goes no further.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    showHelp();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::showHelp() {
  const QString help = qb::DataFolder() + HelpFileName(qb::HostFlavour());
  if (!QFileInfo(help).isFile()) {
    qb::Dialogs::showMessage(tr("Help file is missing. Try to reinstall application"), this);
    return;
  }
  QString error;
  if (!qb::DesktopServices().openWithDefault(help, &error)) qb::Dialogs::showError(error, this);
}

void TMainForm::startLoomwright() {
  const QString program = qb::ProgramFolder() + SisterProgramName(qb::HostFlavour());
  if (!QFileInfo(program).isFile()) {
    qb::Dialogs::showMessage(
        tr("Can't find the Loomwright application.\rPlease reinstall the Quillbox from downloaded archive"), this);
    return;
  }
  qb::ProcessSpec spec;
  spec.program = program;
  spec.workingDirectory = qb::ProgramFolder();
  QString error;
  if (!qb::Processes().startDetached(spec, &error)) qb::Dialogs::showError(error, this);
}

void TMainForm::attachManifestBox(TManifestBox* box) {
  manifestBox_ = box;
  descriptorPage_->attachManifestBox(box);
  if (box) box->setRestoreSource([this] { return descriptorPage_->androidText(); });
}
