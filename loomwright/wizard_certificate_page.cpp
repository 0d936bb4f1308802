#include "wizard_certificate_page.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "widget_factory.h"

using qb::Dialogs;
using namespace qb::ui;

TCertificatePage::TCertificatePage(TWizardSession&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TabSheet1"));
  auto* column = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // Made in the order they are shown, which is the order Tab takes.
  alias_ = MakeEdit(this, "kalias");
  password_ = MakePasswordEdit(this, "keypass1");
  auto* show = MakeButton(this, "ShowPass1", tr("Show password"));
  confirmation_ = MakePasswordEdit(this, "keypass2");
  years_ = Named(new QSpinBox(this), "yearsvalue");
  years_->setRange(25, 1000);
  years_->setValue(25);
  fullName_ = MakeEdit(this, "fullname");
  unit_ = MakeEdit(this, "orgunit");
  organisation_ = MakeEdit(this, "org");
  city_ = MakeEdit(this, "city");
  state_ = MakeEdit(this, "state");
  country_ = MakeEdit(this, "country");
  country_->setMaxLength(2);
  back_ = MakeButton(this, "BackTab1", tr("Back"));
  next_ = MakeButton(this, "NextTab3", tr("Next"));
  form->addRow(tr("Alias:"), alias_);
  form->addRow(tr("Password:"), MakeRow(this, {password_, show}));
  form->addRow(tr("Confirm:"), confirmation_);
  form->addRow(tr("Validity (years):"), years_);
  form->addRow(tr("First and Last Name:"), fullName_);
  form->addRow(tr("Organizational Unit:"), unit_);
  form->addRow(tr("Organization:"), organisation_);
  form->addRow(tr("City or Locality:"), city_);
  form->addRow(tr("State or Province:"), state_);
  form->addRow(tr("Country Code (XX):"), country_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addStretch(1);
  buttons->addWidget(next_);
  column->addLayout(form);
  column->addStretch(1);
  column->addLayout(buttons);

  connect(show, &QPushButton::clicked, this, &TCertificatePage::showPassword);
  // The country code is written in capitals as it is typed.
  connect(country_, &QLineEdit::textEdited, this, &TCertificatePage::capitaliseCountry);
}

bool TCertificatePage::checkFields() {
  QString error;
  if (lw::CheckKeyFields(password_->text(), confirmation_->text(), country_->text(), fullName_->text(), alias_->text(),
                         &error))
    return true;
  Dialogs::showMessage(error, this);
  return false;
}

lw::KeyRequest TCertificatePage::keyRequest() const {
  lw::KeyRequest r;
  r.alias = alias_->text();
  r.keyPassword = password_->text();
  r.fullName = fullName_->text();
  r.organisation = organisation_->text();
  r.organisationUnit = unit_->text();
  r.city = city_->text();
  r.state = state_->text();
  r.country = country_->text();
  r.years = years_->value();
  return r;
}

void TCertificatePage::showPassword() {
  Dialogs::showMessage(tr("And that great password is:\r") + password_->text(), this);
}

void TCertificatePage::capitaliseCountry(const QString& text) {
  const QString upper = text.toUpper();
  if (upper == text) return;
  const int cursor = country_->cursorPosition();
  country_->setText(upper);
  country_->setCursorPosition(cursor);
}
