#include "pad_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "widget_factory.h"

TPadForm::TPadForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("PadForm"));
  setWindowTitle(tr("Add padding for icon"));
  setFixedSize(401, 164);
  setModal(true);

  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(16, 14, 16, 14);
  layout->addWidget(new QLabel(tr("Add padding around the icon:"), this), 0, 0, 1, 2);
  layout->addWidget(new QLabel(tr("Pixels:"), this), 1, 0);
  paddingBox_ = qb::ui::Named(new QSpinBox(this), "Pad");
  paddingBox_->setRange(0, 120);
  paddingBox_->setValue(0);
  layout->addWidget(paddingBox_, 1, 1);

  okButton_ = qb::ui::MakeButton(this, "GenIcons", tr("OK"));
  okButton_->setDefault(true);
  cancelButton_ = qb::ui::MakeButton(this, "OpenIco", tr("Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  layout->addLayout(buttons, 2, 0, 1, 2);

  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

int TPadForm::padding() const { return paddingBox_->value(); }
