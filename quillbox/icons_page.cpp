#include "icons_page.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "icon_maker.h"
#include "image_resample.h"
#include "notice.h"
#include "pad_form.h"
#include "widget_factory.h"

namespace qq = qb::quillbox;

TIconsPage::TIconsPage(TFileDialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("IconTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);

  auto* top = new QHBoxLayout;
  iconZone_ = qb::ui::Named(new QLabel(this), "Zone");
  iconZone_->setFixedSize(qq::kZoneSide, qq::kZoneSide);
  top->addWidget(iconZone_);

  auto* side = new QGridLayout;
  openButton_ = qb::ui::MakeButton(this, "OpenIco", tr("Open"));
  backgroundButton_ = qb::ui::MakeButton(this, "SetBack", QString());
  backgroundButton_->setFixedSize(35, 22);
  backgroundButton_->setToolTip(tr("Background colour"));
  paddingButton_ = qb::ui::MakeButton(this, "Pad", tr("Add padding"));
  paddingButton_->setEnabled(false);
  radiusBox_ = qb::ui::Named(new QSpinBox(this), "BRound");
  radiusBox_->setRange(0, 120);
  radiusBox_->setValue(0);
  radiusBox_->setEnabled(false);
  side->addWidget(openButton_, 0, 0, 1, 2);
  side->addWidget(backgroundButton_, 1, 0);
  side->addWidget(paddingButton_, 2, 0, 1, 2);
  side->addWidget(new QLabel(tr("Round corners radius:"), this), 3, 0);
  side->addWidget(radiusBox_, 3, 1);
  saveButton_ = qb::ui::MakeButton(this, "SaveIcons", tr("Save icons..."));
  saveButton_->setEnabled(false);
  saveButton_->setToolTip(
      tr("Writes the icon as icon36.png ... icon512.png (36, 48, 72, 96, 144, 192 and 512 pixels) into a folder\n"
         "you pick beside the descriptor; the next generated descriptor names them in its <icon> block."));
  side->addWidget(saveButton_, 4, 0, 1, 2);
  side->setRowStretch(5, 1);
  top->addLayout(side);
  top->addStretch(1);
  layout->addLayout(top);

  stripZone_ = qb::ui::Named(new QLabel(this), "Zone2");
  stripZone_->setFixedSize(544, 150);
  layout->addWidget(stripZone_);
  layout->addStretch(1);

  connect(openButton_, &QPushButton::clicked, this, &TIconsPage::openPicture);
  connect(backgroundButton_, &QPushButton::clicked, this, &TIconsPage::chooseBackground);
  connect(paddingButton_, &QPushButton::clicked, this, &TIconsPage::addPadding);
  connect(radiusBox_, qOverload<int>(&QSpinBox::valueChanged), this, &TIconsPage::roundCorners);
  connect(saveButton_, &QPushButton::clicked, this, &TIconsPage::saveIcons);

  previewIcon_ = QImage(qq::kIconSide, qq::kIconSide, QImage::Format_ARGB32);
  previewIcon_.fill(QColor(0xC0, 0xC0, 0xC0));
  sourceIcon_ = QImage(qq::kIconSide, qq::kIconSide, QImage::Format_ARGB32);
  sourceIcon_.fill(Qt::transparent);
  backColor_ = QColor(0x19, 0x19, 0x19);
  padForm_ = new TPadForm(this);
  repaintZones();
}

void TIconsPage::repaintZones() {
  const QImage zone =
      qq::ComposeOnBackground(iconZone_->size(), backColor_, previewIcon_, QPoint(qq::kIconOffset, qq::kIconOffset));
  iconZone_->setPixmap(QPixmap::fromImage(zone));
  stripZone_->setPixmap(QPixmap::fromImage(qq::ComposeOnBackground(stripZone_->size(), backColor_)));
  backgroundButton_->setStyleSheet(
      QStringLiteral("QPushButton#SetBack { background-color: %1; border: 1px solid #777777; }")
          .arg(backColor_.name()));
}

void TIconsPage::chooseBackground() {
  qb::ColorDialog& pick = dialogs_.PickColor;
  pick.color = backColor_;
  if (!pick.execute(this)) return;
  backColor_ = pick.color;
  repaintZones();
}

void TIconsPage::openPicture() {
  qb::FileDialog& open = dialogs_.OpenPic;
  if (!open.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(open.fileName, &error);
  if (picture.isNull()) {
    qb::Dialogs::showError(error, this);
    return;
  }
  if (!qq::IsUsableIconSource(picture)) {
    qb::ShowNotice(window(), QFileInfo(open.fileName).fileName(),
                   tr("The image is not square!\rIt must be a square image and at least 150x150px size"), 1, 2, 10, 5);
    return;
  }
  previewIcon_ = qq::ScaledIcon(picture);
  sourceIcon_ = previewIcon_;
  previewMaster_ = qq::ScaledIcon(picture, qq::kMasterSide);
  sourceMaster_ = previewMaster_;
  repaintZones();
  paddingButton_->setEnabled(true);
  radiusBox_->setEnabled(true);
  saveButton_->setEnabled(true);
}

void TIconsPage::roundCorners() {
  previewIcon_ = qq::RoundedIcon(sourceIcon_, padForm_->padding(), radiusBox_->value());
  if (!sourceMaster_.isNull())
    previewMaster_ = qq::RoundedIcon(sourceMaster_, padForm_->padding(), radiusBox_->value(), qq::kMasterSide);
  repaintZones();
}

void TIconsPage::addPadding() {
  if (padForm_->exec() != QDialog::Accepted) return;
  previewIcon_ = qq::PaddedIcon(previewIcon_, padForm_->padding());
  sourceIcon_ = previewIcon_;
  if (!previewMaster_.isNull()) {
    previewMaster_ = qq::PaddedIcon(previewMaster_, padForm_->padding(), qq::kMasterSide);
    sourceMaster_ = previewMaster_;
  }
  repaintZones();
}

void TIconsPage::saveIcons() {
  if (previewMaster_.isNull()) return;
  qb::FileDialog& select = dialogs_.IconFolder;
  if (!select.execute(this)) return;
  QString error;
  const auto written = qq::SaveIconSet(previewMaster_, select.fileName, &error);
  if (written.size() != qq::IconSetSizes().size()) {
    qb::Dialogs::showError(error, this);
    return;
  }
  qb::ShowNotice(
      window(), tr("Icons saved"),
      tr("%1 icons written to\r%2\rThe next generated descriptor names them.").arg(written.size()).arg(select.fileName),
      0, 2, 10, 5);
  emit iconsSaved(written);
}
