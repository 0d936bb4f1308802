#include "chrome_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "chrome_manifest.h"
#include "image_resample.h"
#include "program_folder.h"
#include "text_file.h"
#include "webapp_icons.h"

namespace {

QLineEdit* PlaceholderEdit(const char* name, const QString& placeholder, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(placeholder);
  return e;
}

// The preview shown until a picture is picked: a blank rounded tile.
QPixmap BuiltInPreview() {
  QPixmap pixmap(128, 128);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
  p.setBrush(QColor(0xE8, 0xE8, 0xE8));
  p.drawRoundedRect(QRectF(4, 4, 120, 120), 16, 16);
  p.setPen(QColor(0x90, 0x90, 0x90));
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(56);
  f.setBold(true);
  p.setFont(f);
  p.drawText(QRectF(4, 4, 120, 120), Qt::AlignCenter, QStringLiteral("?"));
  return pixmap;
}

}  // namespace

TChromeBox::TChromeBox(QWidget* parent)
    : QDialog(parent),
      OpenPic(qb::FileDialogKind::Open),
      OpenD(qb::FileDialogKind::Open),
      SelDir(qb::FileDialogKind::Folder) {
  setObjectName(QStringLiteral("ChromeBox"));
  setWindowTitle(QStringLiteral("Chrome Web App"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(589, 456);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  setFont(font);

  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);
  auto* form = new QFormLayout;
  top->addLayout(form, 1);

  ExName = PlaceholderEdit("ExName", QStringLiteral("Chrome extension name"), this);
  form->addRow(QStringLiteral("Name:"), ExName);
  Desc = PlaceholderEdit("Desc", QStringLiteral("Short description"), this);
  form->addRow(QStringLiteral("Description:"), Desc);
  Title = PlaceholderEdit("Title", QStringLiteral("App support URL. Needs http://"), this);
  form->addRow(QStringLiteral("Web App Support URL:"), Title);

  RadioGroup1 = new QGroupBox(QStringLiteral("App location:"), this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  auto* radios = new QHBoxLayout(RadioGroup1);
  LocalFile = new QRadioButton(QStringLiteral("Local File"), RadioGroup1);
  LocalFile->setObjectName(QStringLiteral("LocalFile"));
  OnlineFile = new QRadioButton(QStringLiteral("Online URL"), RadioGroup1);
  OnlineFile->setObjectName(QStringLiteral("OnlineFile"));
  OnlineFile->setChecked(true);
  radios->addWidget(LocalFile);
  radios->addWidget(OnlineFile);
  form->addRow(RadioGroup1);

  auto* linkRow = new QHBoxLayout;
  SpeedLink = PlaceholderEdit("SpeedLink", QStringLiteral("Save manifest near specified local file"), this);
  linkRow->addWidget(SpeedLink, 1);
  PickHTML = new QPushButton(QStringLiteral("Open File"), this);
  PickHTML->setObjectName(QStringLiteral("PickHTML"));
  PickHTML->setToolTip(QStringLiteral("Select main file to open."));
  PickHTML->setEnabled(false);
  PickHTML->setAutoDefault(false);
  linkRow->addWidget(PickHTML);
  form->addRow(linkRow);

  Offline = new QCheckBox(QStringLiteral("Works offline"), this);
  Offline->setObjectName(QStringLiteral("Offline"));
  form->addRow(Offline);

  auto* iconColumn = new QVBoxLayout;
  top->addLayout(iconColumn);
  iconColumn->addWidget(new QLabel(QStringLiteral("App Icon:"), this));
  IconImage = new QLabel(this);
  IconImage->setObjectName(QStringLiteral("IconImage"));
  IconImage->setFixedSize(128, 128);
  IconImage->setAlignment(Qt::AlignCenter);
  IconImage->setPixmap(BuiltInPreview());
  iconColumn->addWidget(IconImage);
  SelectIconBtn1 = new QPushButton(QStringLiteral("Pick Icon"), this);
  SelectIconBtn1->setObjectName(QStringLiteral("SelectIconBtn1"));
  SelectIconBtn1->setToolTip(qb::Dialogs::displayText(
      QStringLiteral("Pick the application icon.\r\nAll required icons will be made from single icon.")));
  SelectIconBtn1->setAutoDefault(false);
  iconColumn->addWidget(SelectIconBtn1);
  iconColumn->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  SelectIconBtn2 = new QPushButton(QStringLiteral("Generate Manifest"), this);
  SelectIconBtn2->setObjectName(QStringLiteral("SelectIconBtn2"));
  SelectIconBtn2->setToolTip(QStringLiteral("Generate required manifest and icons"));
  SelectIconBtn2->setAutoDefault(false);
  buttons->addWidget(SelectIconBtn2);
  SelectIconBtn3 = new QPushButton(QStringLiteral("Cancel"), this);
  SelectIconBtn3->setObjectName(QStringLiteral("SelectIconBtn3"));
  SelectIconBtn3->setAutoDefault(false);
  buttons->addWidget(SelectIconBtn3);
  root->addLayout(buttons);

  OpenPic.defaultExt = QStringLiteral(".png");
  OpenPic.filter = QStringLiteral(
      "Portable Network Graphic (*.png)|*.png|Joint Picture Expert Group (*.jpeg;*.jpg;*.jpe;*.jfif)|"
      "*.jpeg;*.jpg;*.jpe;*.jfif");
  OpenD.defaultExt = QStringLiteral(".html");
  OpenD.filter =
      QStringLiteral("HTML Files (*.html)|*.html;*.htm;*.xhtml|Shockwave Flash Files (*.swf)|*.swf");

  connect(LocalFile, &QRadioButton::toggled, this, [this](bool on) {
    if (on) LocalFileChange();
  });
  connect(OnlineFile, &QRadioButton::toggled, this, [this](bool on) {
    if (on) OnlineFileChange();
  });
  connect(PickHTML, &QPushButton::clicked, this, &TChromeBox::PickHTMLClick);
  connect(SelectIconBtn1, &QPushButton::clicked, this, &TChromeBox::SelectIconBtn1Click);
  connect(SelectIconBtn2, &QPushButton::clicked, this, &TChromeBox::SelectIconBtn2Click);
  connect(SelectIconBtn3, &QPushButton::clicked, this, &TChromeBox::SelectIconBtn3Click);

  FormCreate();
}

void TChromeBox::FormCreate() {
  // A missing or unreadable default picture leaves the list empty; writing
  // then refuses until an icon is picked.
  ChromeIcons = lw::web::MakeSquareIcons(qb::LoadPicture(qb::ProgramFile(QStringLiteral("Res/EmptyApp.png"))),
                                    {lw::web::kChromeIconSizes[0], lw::web::kChromeIconSizes[1], lw::web::kChromeIconSizes[2]});
}

void TChromeBox::LocalFileChange() {
  SpeedLink->setText(QStringLiteral("index.html"));
  PickHTML->setEnabled(true);
}

void TChromeBox::OnlineFileChange() {
  SpeedLink->setText(QStringLiteral("http://www."));
  PickHTML->setEnabled(false);
}

void TChromeBox::PickHTMLClick() {
  if (!OpenD.execute(this)) return;
  SpeedLink->setText(QFileInfo(OpenD.fileName).fileName());
}

void TChromeBox::SelectIconBtn1Click() {
  if (!OpenPic.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(OpenPic.fileName, &error);
  if (picture.isNull()) {
    qb::Dialogs::showMessage(error, this);
    return;
  }
  IconImage->setPixmap(
      QPixmap::fromImage(picture.scaled(IconImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  if (picture.width() != picture.height()) {
    qb::Dialogs::showMessage(lw::web::ChromeSquareMessage(), this);
    return;
  }
  if (picture.width() < 128 || picture.height() < 128) {
    qb::Dialogs::showMessage(lw::web::ChromeTooSmallMessage(), this);
    return;
  }
  ChromeIcons = lw::web::MakeSquareIcons(picture, {lw::web::kChromeIconSizes[0], lw::web::kChromeIconSizes[1], lw::web::kChromeIconSizes[2]});
}

void TChromeBox::SelectIconBtn2Click() {
  if (!SelDir.execute(this)) return;
  SelDir.initialDir = SelDir.fileName;
  WriteChromeManifest(SelDir.fileName);
}

void TChromeBox::SelectIconBtn3Click() { reject(); }

void TChromeBox::WriteChromeManifest(const QString& folder) {
  // The manifest names the three icon files: without icons to write there
  // would be a manifest pointing at nothing.
  if (ChromeIcons.size() != 3) {
    qb::Dialogs::showMessage(lw::web::ChromeNoIconMessage(), this);
    return;
  }
  const bool local = LocalFile->isChecked();
  if (OnlineFile->isChecked()) {
    const QString location = lw::web::ChromeLocation(SpeedLink->text(), false);
    if (location != SpeedLink->text()) SpeedLink->setText(location);
  }
  lw::web::ChromeManifestFields fields;
  fields.name = ExName->text();
  fields.description = Desc->text();
  fields.supportUrl = Title->text();
  fields.localFile = local;
  fields.location = SpeedLink->text();
  fields.offline = Offline->isChecked();

  QString error;
  if (!qb::WriteLines(QDir(folder).filePath(QStringLiteral("manifest.json")), lw::web::ChromeManifestLines(fields),
                      &error) ||
      !lw::web::SaveIcons(ChromeIcons,
                     {QLatin1String(lw::web::kChromeIconFiles[0]), QLatin1String(lw::web::kChromeIconFiles[1]),
                      QLatin1String(lw::web::kChromeIconFiles[2])},
                     folder, &error))
    qb::Dialogs::showError(error, this);
}
