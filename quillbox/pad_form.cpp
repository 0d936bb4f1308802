#include "pad_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

TPadForm::TPadForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("PadForm"));
  setWindowTitle(QStringLiteral("Add padding for icon"));
  setFixedSize(401, 164);
  setModal(true);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->addWidget(new QLabel(QStringLiteral("Add padding around the icon:"), this), 0, 0, 1, 2);
  layout->addWidget(new QLabel(QStringLiteral("Pixels:"), this), 1, 0);
  Pad = new QSpinBox(this);
  Pad->setObjectName(QStringLiteral("Pad"));
  Pad->setRange(0, 120);
  Pad->setValue(0);
  layout->addWidget(Pad, 1, 1);

  GenIcons = new QPushButton(QStringLiteral("OK"), this);
  GenIcons->setObjectName(QStringLiteral("GenIcons"));
  GenIcons->setDefault(true);
  OpenIco = new QPushButton(QStringLiteral("Cancel"), this);
  OpenIco->setObjectName(QStringLiteral("OpenIco"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(GenIcons);
  buttons->addWidget(OpenIco);
  layout->addLayout(buttons, 2, 0, 1, 2);

  connect(GenIcons, &QPushButton::clicked, this, &TPadForm::GenIconsClick);
  connect(OpenIco, &QPushButton::clicked, this, &TPadForm::OpenIcoClick);
}

void TPadForm::GenIconsClick() { accept(); }

void TPadForm::OpenIcoClick() { reject(); }
