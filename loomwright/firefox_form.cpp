#include "firefox_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "firefox_manifest.h"
#include "image_resample.h"
#include "offline_cache.h"
#include "platform.h"
#include "program_folder.h"
#include "text_file.h"
#include "webapp_icons.h"

namespace {

const char kPictureFilter[] =
    "Portable Network Graphic (*.png)|*.png|Joint Picture Expert Group (*.jpeg;*.jpg;*.jpe;*.jfif)|"
    "*.jpeg;*.jpg;*.jpe;*.jfif";

QLineEdit* PlaceholderEdit(const char* name, const QString& placeholder, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(placeholder);
  return e;
}

QString Hint(const QString& text) { return qb::Dialogs::displayText(text); }

QStringList IconNames(const char* const (&names)[3]) {
  return {QLatin1String(names[0]), QLatin1String(names[1]), QLatin1String(names[2])};
}

}  // namespace

TFirefoxBox::TFirefoxBox(QWidget* parent)
    : QDialog(parent), OpenPic(qb::FileDialogKind::Open), SelDir(qb::FileDialogKind::Folder) {
  setObjectName(QStringLiteral("FirefoxBox"));
  setWindowTitle(QStringLiteral("Firefox OS Apps"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(713, 534);
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(12);
  setFont(f);

  auto* root = new QVBoxLayout(this);
  MyTabs = new QTabWidget(this);
  MyTabs->setObjectName(QStringLiteral("MyTabs"));
  root->addWidget(MyTabs, 1);

  // Page 1: application details.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  MyTabs->addTab(TabSheet1, QStringLiteral("Application Details"));
  auto* page1 = new QVBoxLayout(TabSheet1);

  GroupBox1 = new QGroupBox(QStringLiteral("Web App Details"), TabSheet1);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* details = new QHBoxLayout(GroupBox1);
  auto* form = new QFormLayout;
  details->addLayout(form, 1);

  AppName = PlaceholderEdit("AppName", QStringLiteral("App name"), GroupBox1);
  form->addRow(QStringLiteral("Name:"), AppName);
  Desc = PlaceholderEdit("Desc", QStringLiteral("Short app description"), GroupBox1);
  form->addRow(QStringLiteral("Description:"), Desc);
  OBox = new QComboBox(GroupBox1);
  OBox->setObjectName(QStringLiteral("OBox"));
  OBox->addItems({QStringLiteral("Landscape and Portrait"), QStringLiteral("Landscape "), QStringLiteral("Portrait")});
  OBox->setCurrentIndex(0);
  form->addRow(QStringLiteral("Orientation:"), OBox);

  AppLink = PlaceholderEdit("AppLink", QStringLiteral("Points to main HTML file or server dir"), GroupBox1);
  AppLink->setText(QStringLiteral("index.html"));
  SpeedButton4 = new QToolButton(GroupBox1);
  SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
  SpeedButton4->setAutoRaise(true);
  SpeedButton4->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  auto* linkLabel = new QWidget(GroupBox1);
  auto* linkLabelRow = new QHBoxLayout(linkLabel);
  linkLabelRow->setContentsMargins(0, 0, 0, 0);
  linkLabelRow->addWidget(new QLabel(QStringLiteral("Launch path:"), linkLabel));
  linkLabelRow->addWidget(SpeedButton4);
  form->addRow(linkLabel, AppLink);

  Full = new QCheckBox(QStringLiteral("Run in fullscreen"), GroupBox1);
  Full->setObjectName(QStringLiteral("Full"));
  Full->setChecked(true);
  form->addRow(QString(), Full);
  GenCache = new QCheckBox(QStringLiteral("Generate offline app cache"), GroupBox1);
  GenCache->setObjectName(QStringLiteral("GenCache"));
  GenCache->setToolTip(
      Hint(QStringLiteral("Application will generated offline cache file from the\r\nfiles found in project directory "
                          "where you will save\r\napplication manifest. For a packaged apps you don't need\r\nthis "
                          "option.")));
  form->addRow(QString(), GenCache);

  auto* iconColumn = new QVBoxLayout;
  details->addLayout(iconColumn);
  iconColumn->addWidget(new QLabel(QStringLiteral("Icon:"), GroupBox1));
  IconPrev = new QLabel(GroupBox1);
  IconPrev->setObjectName(QStringLiteral("IconPrev"));
  IconPrev->setFixedSize(128, 128);
  IconPrev->setAlignment(Qt::AlignCenter);
  IconPrev->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  iconColumn->addWidget(IconPrev);
  SelectIconBtn1 = new QPushButton(QStringLiteral("Pick Icon"), GroupBox1);
  SelectIconBtn1->setObjectName(QStringLiteral("SelectIconBtn1"));
  SelectIconBtn1->setToolTip(
      Hint(QStringLiteral("Pick the application icon.\r\nAll required icons will be made from single icon.")));
  SelectIconBtn1->setAutoDefault(false);
  iconColumn->addWidget(SelectIconBtn1);
  iconColumn->addStretch(1);
  page1->addWidget(GroupBox1);

  GroupBox3 = new QGroupBox(QStringLiteral("Developer Info"), TabSheet1);
  GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
  auto* dev = new QFormLayout(GroupBox3);
  DevName = PlaceholderEdit("DevName", QStringLiteral("Developer name"), GroupBox3);
  dev->addRow(QStringLiteral("Developer Name:"), DevName);
  DevURL = PlaceholderEdit("DevURL", QStringLiteral("Developer website"), GroupBox3);
  DevURL->setText(QStringLiteral("http://www."));
  dev->addRow(QStringLiteral("Developer Website:"), DevURL);
  page1->addWidget(GroupBox3);
  page1->addStretch(1);

  // Page 2: permissions.
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  MyTabs->addTab(TabSheet2, QStringLiteral("Permissions"));
  auto* page2 = new QVBoxLayout(TabSheet2);
  GroupBox2 = new QGroupBox(QStringLiteral("App Permissions:"), TabSheet2);
  GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
  auto* perms = new QVBoxLayout(GroupBox2);
  UseGeo = new QCheckBox(QStringLiteral("Geolocation"), GroupBox2);
  UseGeo->setObjectName(QStringLiteral("UseGeo"));
  perms->addWidget(UseGeo);
  GeoBox = PlaceholderEdit("GeoBox", QStringLiteral("Reason for using geolocation"), GroupBox2);
  perms->addWidget(GeoBox);
  UseSD = new QCheckBox(QStringLiteral("Storage"), GroupBox2);
  UseSD->setObjectName(QStringLiteral("UseSD"));
  perms->addWidget(UseSD);
  StoreBox = PlaceholderEdit("StoreBox", QStringLiteral("Reason for using storage"), GroupBox2);
  perms->addWidget(StoreBox);
  perms->addStretch(1);
  page2->addWidget(GroupBox2);

  // The 50-pixel strip below the pages.
  auto* strip = new QWidget(this);
  strip->setFixedHeight(50);
  auto* buttons = new QHBoxLayout(strip);
  buttons->addStretch(1);
  SelectIconBtn2 = new QPushButton(QStringLiteral("Generate Manifest"), strip);
  SelectIconBtn2->setObjectName(QStringLiteral("SelectIconBtn2"));
  SelectIconBtn2->setToolTip(QStringLiteral("Generate required manifest and icons"));
  SelectIconBtn2->setAutoDefault(false);
  buttons->addWidget(SelectIconBtn2);
  SelectIconBtn3 = new QPushButton(QStringLiteral("Cancel"), strip);
  SelectIconBtn3->setObjectName(QStringLiteral("SelectIconBtn3"));
  SelectIconBtn3->setAutoDefault(false);
  buttons->addWidget(SelectIconBtn3);
  root->addWidget(strip);

  OpenPic.defaultExt = QStringLiteral(".png");
  OpenPic.filter = QLatin1String(kPictureFilter);

  connect(SelectIconBtn1, &QPushButton::clicked, this, &TFirefoxBox::SelectIconBtn1Click);
  connect(SelectIconBtn2, &QPushButton::clicked, this, &TFirefoxBox::SelectIconBtn2Click);
  connect(SelectIconBtn3, &QPushButton::clicked, this, &TFirefoxBox::SelectIconBtn3Click);
  connect(SpeedButton4, &QToolButton::clicked, this, &TFirefoxBox::SpeedButton4Click);

  FormCreate();
}

QString TFirefoxBox::DefaultPicturePath() const { return qb::ProgramFile(QStringLiteral("Res/EmptyApp.png")); }

void TFirefoxBox::ShowPreview(const QImage& picture) {
  if (picture.isNull()) {
    IconPrev->clear();
    return;
  }
  IconPrev->setPixmap(QPixmap::fromImage(
      picture.scaled(IconPrev->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFirefoxBox::PrepareIcons(const QImage& picture) {
  FirefoxIcons = lw::web::MakeSquareIcons(
      picture, {lw::web::kFirefoxIconSizes[0], lw::web::kFirefoxIconSizes[1], lw::web::kFirefoxIconSizes[2]});
}

void TFirefoxBox::FormCreate() {
  FirefoxIcons.clear();
  const QString d = DefaultPicturePath();
  if (!QFileInfo::exists(d)) return;
  const QImage picture = qb::LoadPicture(d);
  // An unreadable default leaves the preview and the icon list empty, as a
  // missing one does.
  if (picture.isNull()) return;
  ShowPreview(picture);
  PrepareIcons(picture);
}

void TFirefoxBox::SelectIconBtn1Click() {
  if (!OpenPic.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(OpenPic.fileName, &error);
  if (picture.isNull()) {
    qb::Dialogs::showMessage(error, this);
    return;
  }
  ShowPreview(picture);
  auto rejected = [&](const QString& message) {
    qb::Dialogs::showMessage(message, this);
    ShowPreview(qb::LoadPicture(DefaultPicturePath()));
  };
  if (picture.width() != picture.height()) return rejected(lw::web::FirefoxSquareMessage());
  if (picture.width() < 128 || picture.height() < 128) return rejected(lw::web::FirefoxTooSmallMessage());
  PrepareIcons(picture);
}

void TFirefoxBox::SelectIconBtn2Click() {
  if (!SelDir.execute(this)) return;
  const QString folder = SelDir.fileName;
  SelDir.initialDir = folder;
  if (!CheckFirefoxFields()) return;
  if (FirefoxIcons.size() != 3) {
    qb::Dialogs::showMessage(lw::web::FirefoxNoIconMessage(), this);
    return;
  }
  WriteFirefoxManifest(folder);
}

void TFirefoxBox::SelectIconBtn3Click() { reject(); }

void TFirefoxBox::SpeedButton4Click() { qb::Dialogs::showMessage(lw::web::FirefoxLaunchPathHelp(), this); }

lw::web::FirefoxManifestFields TFirefoxBox::Fields() const {
  lw::web::FirefoxManifestFields fields;
  fields.appName = AppName->text();
  fields.description = Desc->text();
  fields.launchPath = AppLink->text();
  fields.developerName = DevName->text();
  fields.developerUrl = DevURL->text();
  fields.useGeolocation = UseGeo->isChecked();
  fields.geolocationReason = GeoBox->text();
  fields.useStorage = UseSD->isChecked();
  fields.storageReason = StoreBox->text();
  fields.offlineCache = GenCache->isChecked();
  fields.orientation = OBox->currentIndex();
  fields.fullscreen = Full->isChecked();
  return fields;
}

bool TFirefoxBox::CheckFirefoxFields() {
  const auto problems = lw::web::CheckFirefoxFields(Fields());
  for (const auto& p : problems) {
    qb::Dialogs::showMessage(p.message, this);
    if (p.permissionsPage) MyTabs->setCurrentWidget(TabSheet2);
  }
  return problems.isEmpty();
}

QStringList TFirefoxBox::ListFolderFiles(const QString& folder) const {
  return lw::web::ListFolderFiles(folder, qb::HostFlavour());
}

void TFirefoxBox::WriteFirefoxManifest(const QString& folder) {
  const lw::web::FirefoxManifestFields fields = Fields();

  const QDir dir(folder);
  QString error;
  if (fields.offlineCache &&
      !qb::WriteLines(dir.filePath(QStringLiteral("offline.appcache")), lw::web::OfflineCacheLines(ListFolderFiles(folder)),
                      &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  if (!lw::web::SaveIcons(FirefoxIcons, IconNames(lw::web::kFirefoxIconFiles), folder, &error) ||
      !qb::WriteLines(dir.filePath(QStringLiteral("manifest.webapp")), lw::web::FirefoxManifestLines(fields), &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
}
