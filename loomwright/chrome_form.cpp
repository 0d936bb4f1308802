#include "chrome_form.h"

#include <QCheckBox>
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

#include "image_resample.h"
#include "webapp_forms.h"
#include "widget_factory.h"

namespace {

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
    : TWebAppBox("ChromeBox", tr("Chrome Web App"), QSize(589, 456), parent),
      startFileDialog_(qb::FileDialogKind::Open) {
  using namespace qb::ui;
  auto* root = new QVBoxLayout(this);
  QLabel* note = MakeLabel(this, lw::web::ChromeTargetNote(), "TargetNote");
  note->setWordWrap(true);
  root->addWidget(note);
  auto* top = new QHBoxLayout;
  root->addLayout(top, 1);
  auto* form = new QFormLayout;
  top->addLayout(form, 1);

  nameEdit_ = MakeEdit(this, "ExName", tr("Chrome extension name"));
  form->addRow(tr("Name:"), nameEdit_);
  descriptionEdit_ = MakeEdit(this, "Desc", tr("Short description"));
  form->addRow(tr("Description:"), descriptionEdit_);
  supportUrlEdit_ = MakeEdit(this, "Title", tr("App support URL. Needs http://"));
  form->addRow(tr("Web App Support URL:"), supportUrlEdit_);

  auto* locationGroup = Named(new QGroupBox(tr("App location:"), this), "RadioGroup1");
  auto* radios = new QHBoxLayout(locationGroup);
  localFileRadio_ = MakeRadio(locationGroup, "LocalFile", tr("Local File"));
  webAddressRadio_ = MakeRadio(locationGroup, "OnlineFile", tr("Online URL"));
  webAddressRadio_->setChecked(true);
  radios->addWidget(localFileRadio_);
  radios->addWidget(webAddressRadio_);
  form->addRow(locationGroup);

  locationEdit_ = MakeEdit(this, "SpeedLink", tr("Save manifest near specified local file"));
  startFileButton_ = MakeButton(this, "PickHTML", tr("Open File"));
  startFileButton_->setToolTip(tr("Select main file to open."));
  startFileButton_->setEnabled(false);
  startFileButton_->setAutoDefault(false);
  form->addRow(MakeRow(this, {locationEdit_, startFileButton_}));

  offlineCheck_ = MakeCheck(this, "Offline", tr("Works offline"));
  form->addRow(offlineCheck_);

  auto* iconColumn = new QVBoxLayout;
  top->addLayout(iconColumn);
  iconColumn->addWidget(MakeLabel(this, tr("App Icon:")));
  iconPreview_ = makeIconPreview(this, "IconImage");
  iconPreview_->setPixmap(BuiltInPreview());
  iconColumn->addWidget(iconPreview_);
  iconColumn->addWidget(makePickIconButton(this));
  iconColumn->addStretch(1);

  root->addWidget(makeButtonStrip());

  startFileDialog_.defaultExt = QStringLiteral(".html");
  startFileDialog_.filter = tr("HTML Files (*.html)|*.html;*.htm;*.xhtml|Shockwave Flash Files (*.swf)|*.swf");

  connect(localFileRadio_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) useLocalFile();
  });
  connect(webAddressRadio_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) useWebAddress();
  });
  connect(startFileButton_, &QPushButton::clicked, this, &TChromeBox::chooseStartFile);

  // A missing or unreadable default picture leaves the list empty; writing
  // then refuses until an icon is picked.
  icons_ = lw::web::MakeChromeIcons(qb::LoadPicture(lw::web::DefaultIconPicturePath()));
}

void TChromeBox::useLocalFile() {
  locationEdit_->setText(QStringLiteral("index.html"));
  startFileButton_->setEnabled(true);
}

void TChromeBox::useWebAddress() {
  locationEdit_->setText(QStringLiteral("http://www."));
  startFileButton_->setEnabled(false);
}

void TChromeBox::chooseStartFile() {
  if (!startFileDialog_.execute(this)) return;
  locationEdit_->setText(QFileInfo(startFileDialog_.fileName).fileName());
}

void TChromeBox::pickIcon() {
  QImage picture;
  if (!choosePicture(&picture)) return;
  // The preview shows the pick at once; a refused one gives way again to
  // the icon Generate writes, which stays as it was.
  iconPreview_->setPixmap(
      QPixmap::fromImage(picture.scaled(iconPreview_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  QString problem;
  if (!lw::web::CheckChromeIconPicture(picture.size(), &problem)) {
    qb::Dialogs::showMessage(problem, this);
    iconPreview_->setPixmap(icons_.isEmpty() ? BuiltInPreview() : QPixmap::fromImage(icons_.first()));
    return;
  }
  icons_ = lw::web::MakeChromeIcons(picture);
}

void TChromeBox::saveManifest() {
  QString folder;
  if (!chooseFolder(&folder)) return;
  const bool local = localFileRadio_->isChecked();
  lw::web::ChromeManifestFields fields;
  fields.name = nameEdit_->text();
  fields.description = descriptionEdit_->text();
  fields.supportUrl = supportUrlEdit_->text();
  fields.localFile = local;
  fields.location = locationEdit_->text();
  fields.offline = offlineCheck_->isChecked();
  // Every problem of the fields, one message after another; the fields keep
  // what was typed, for mending.
  const QStringList problems = lw::web::ChromeFieldProblems(fields);
  for (const QString& problem : problems) qb::Dialogs::showMessage(problem, this);
  if (!problems.isEmpty()) return;
  QString iconProblem;
  if (!lw::web::CheckChromeIcons(icons_, &iconProblem)) {
    qb::Dialogs::showMessage(iconProblem, this);
    return;
  }
  if (!local) {
    // The address as written is shown.
    fields.location = lw::web::ChromeLocation(fields.location, false);
    if (fields.location != locationEdit_->text()) locationEdit_->setText(fields.location);
  }

  QString error;
  if (!lw::web::WriteChromeApp(fields, icons_, folder, &error)) qb::Dialogs::showError(error, this);
}
