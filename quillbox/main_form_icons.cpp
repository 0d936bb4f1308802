// Icons page: a square icon on a background colour, with round corners and
// a transparent margin.
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs.h"
#include "icon_maker.h"
#include "image_resample.h"
#include "main_form.h"
#include "pad_form.h"

namespace qq = qb::quillbox;

void TMainForm::buildIconPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 10, 12, 10);

  auto* top = new QHBoxLayout;
  Zone = new QLabel(page);
  Zone->setObjectName(QStringLiteral("Zone"));
  Zone->setFixedSize(qq::kZoneSide, qq::kZoneSide);
  top->addWidget(Zone);

  auto* side = new QGridLayout;
  OpenIco = new QPushButton(QStringLiteral("Open"), page);
  OpenIco->setObjectName(QStringLiteral("OpenIco"));
  SetBack = new QPushButton(page);
  SetBack->setObjectName(QStringLiteral("SetBack"));
  SetBack->setFixedSize(35, 22);
  SetBack->setToolTip(QStringLiteral("Background colour"));
  Pad = new QPushButton(QStringLiteral("Add padding"), page);
  Pad->setObjectName(QStringLiteral("Pad"));
  // Padding and rounding work on a loaded picture, so both controls stay disabled until
  // OpenIcoClick has accepted one.
  Pad->setEnabled(false);
  BRound = new QSpinBox(page);
  BRound->setObjectName(QStringLiteral("BRound"));
  BRound->setRange(0, 120);
  BRound->setValue(0);
  BRound->setEnabled(false);
  side->addWidget(OpenIco, 0, 0, 1, 2);
  side->addWidget(SetBack, 1, 0);
  side->addWidget(Pad, 2, 0, 1, 2);
  side->addWidget(new QLabel(QStringLiteral("Round corners radius:"), page), 3, 0);
  side->addWidget(BRound, 3, 1);
  side->setRowStretch(4, 1);
  top->addLayout(side);
  top->addStretch(1);
  layout->addLayout(top);

  Zone2 = new QLabel(page);
  Zone2->setObjectName(QStringLiteral("Zone2"));
  Zone2->setFixedSize(544, 150);
  layout->addWidget(Zone2);
  layout->addStretch(1);

  connect(OpenIco, &QPushButton::clicked, this, &TMainForm::OpenIcoClick);
  connect(SetBack, &QPushButton::clicked, this, &TMainForm::SetBackClick);
  connect(Pad, &QPushButton::clicked, this, &TMainForm::PadClick);
  connect(BRound, qOverload<int>(&QSpinBox::valueChanged), this, &TMainForm::BRoundChange);
}

// Sets up the state the icon handlers share: PreviewIcon is what is shown, SourceIcon is the base
// that rounding starts from. It should run after buildIconPage, since RepaintZones paints nothing
// while the labels are missing. PadForm must exist before ApplyRoundCorners or PadClick uses it;
// it is created once and owned by this form.
void TMainForm::CreateIconPictures() {
  PreviewIcon = QImage(qq::kIconSide, qq::kIconSide, QImage::Format_ARGB32);
  PreviewIcon.fill(QColor(0xC0, 0xC0, 0xC0));
  SourceIcon = QImage(qq::kIconSide, qq::kIconSide, QImage::Format_ARGB32);
  SourceIcon.fill(Qt::transparent);
  BackColor = QColor(0x19, 0x19, 0x19);
  if (!PadForm) PadForm = new TPadForm(this);
  RepaintZones();
}

void TMainForm::ZoneRedraw(QImage& bitmap) {
  // The image passed in supplies only its size; its pixels are replaced by the composed picture.
  bitmap = qq::ComposeOnBackground(bitmap.size(), BackColor, PreviewIcon, QPoint(qq::kIconOffset, qq::kIconOffset));
}

void TMainForm::Zone2Redraw(QImage& bitmap) { bitmap = qq::ComposeOnBackground(bitmap.size(), BackColor); }

void TMainForm::RepaintZones() {
  // Call this after any change to PreviewIcon or BackColor, as the labels hold finished pixmaps
  // and do not follow those members.
  if (!Zone || !Zone2) return;
  QImage zone(Zone->size(), QImage::Format_ARGB32);
  ZoneRedraw(zone);
  Zone->setPixmap(QPixmap::fromImage(zone));
  QImage strip(Zone2->size(), QImage::Format_ARGB32);
  Zone2Redraw(strip);
  Zone2->setPixmap(QPixmap::fromImage(strip));
  // The selector uses the object name given in buildIconPage, so renaming the button there would
  // lose its colour here.
  SetBack->setStyleSheet(QStringLiteral("QPushButton#SetBack { background-color: %1; border: 1px solid #777777; }")
                             .arg(BackColor.name()));
}

void TMainForm::SetBackClick() {
  PickColor.color = BackColor;
  if (!PickColor.execute(this)) return;
  BackColor = PickColor.color;
  RepaintZones();
}

void TMainForm::OpenIcoClick() {
  if (!OpenPic.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(OpenPic.fileName, &error);
  if (picture.isNull()) {
    qb::Dialogs::showError(error, this);
    return;
  }
  if (!qq::IsUsableIconSource(picture)) {
    ShowNotice(QFileInfo(OpenPic.fileName).fileName(),
               QStringLiteral("The image is not square!\rIt must be a square image and at least 150x150px size"), 1, 2,
               10, 5);
    return;
  }
  // Both pictures start out equal and scaled. They are assigned only after the load and shape
  // checks, so a refused file leaves the current icon as it was.
  PreviewIcon = qq::ScaledIcon(picture);
  SourceIcon = PreviewIcon;
  RepaintZones();
  Pad->setEnabled(true);
  BRound->setEnabled(true);
}

void TMainForm::BRoundChange() { ApplyRoundCorners(); }

void TMainForm::ApplyRoundCorners() {
  const int padding = PadForm->Pad->value();
  // Rounding starts from SourceIcon, not from the picture on display, so results do not pile up:
  // going from radius 40 to 10 gives corners of 10, not corners already cut at 40.
  PreviewIcon = qq::RoundedIcon(SourceIcon, padding, BRound->value());
  RepaintZones();
}

void TMainForm::PadClick() {
  if (PadForm->exec() != QDialog::Accepted) return;
  const int padding = PadForm->Pad->value();
  // Padding is applied to the picture as shown, including its rounding, and the result becomes the
  // new base. Accepting the dialog twice therefore pads the already padded picture again.
  PreviewIcon = qq::PaddedIcon(PreviewIcon, padding);
  SourceIcon = PreviewIcon;
  RepaintZones();
}
