#include "amazon_box.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "process.h"
#include "webapp_forms.h"
#include "widget_factory.h"

TAmazonBox::TAmazonBox(QWidget* parent) : TWebAppBox("AmazonBox", tr("Amazon Web Apps"), QSize(464, 418), parent) {
  using namespace qb::ui;
  auto* root = new QVBoxLayout(this);
  QLabel* note = MakeLabel(this, qb::Dialogs::displayText(lw::web::AmazonTargetNote()), "TargetNote");
  note->setWordWrap(true);
  root->addWidget(note);
  QPushButton* help = MakeButton(this, "SelectIconBtn4", tr("Online Help"));
  help->setAutoDefault(false);
  connect(help, &QPushButton::clicked, this, &TAmazonBox::openManifestHelp);
  auto* helpRow = new QHBoxLayout;
  helpRow->addStretch(1);
  helpRow->addWidget(help);
  root->addLayout(helpRow);

  auto* form = new QFormLayout;
  verificationKeyEdit_ = MakeEdit(this, "VerCode", QStringLiteral("0000000-0000-0000-0000-000000000000"));
  verificationKeyEdit_->setMaxLength(lw::web::kAmazonKeyLength);
  form->addRow(tr("Verification key:"), verificationKeyEdit_);
  launchPathEdit_ = MakeEdit(this, "AppLink", tr("Main app file to open like \"index.html\""));
  launchPathEdit_->setText(QStringLiteral("index.html"));
  form->addRow(tr("Launch path:"), launchPathEdit_);
  authorEdit_ = MakeEdit(this, "DevName", tr("Developer name/Created by"));
  form->addRow(tr("Author:"), authorEdit_);
  root->addLayout(form);

  auto* permissions =
      Named(new QGroupBox(tr("Permissions. Requires secure connection server (HTTPS)"), this), "GroupBox1");
  auto* list = new QVBoxLayout(permissions);
  geolocationCheck_ = MakeCheck(permissions, "GeoBox", tr("Geolocation"));
  list->addWidget(geolocationCheck_);
  purchasesCheck_ = MakeCheck(permissions, "BuyBox", tr("In-App Purchases"));
  list->addWidget(purchasesCheck_);
  authenticationCheck_ = MakeCheck(permissions, "ABox", tr("Authentication"));
  list->addWidget(authenticationCheck_);
  QLabel* authenticationHint =
      MakeLabel(permissions, qb::Dialogs::displayText(tr("Like Facebook Connect,Google \r\nand etc.")));
  authenticationHint->setIndent(20);
  list->addWidget(authenticationHint);
  root->addWidget(permissions);
  root->addStretch(1);

  root->addWidget(makeButtonStrip());
}

bool TAmazonBox::permissionsWanted() const { return lw::web::AmazonPermissionsWanted(fields()); }

void TAmazonBox::saveManifest() {
  QString folder;
  if (!chooseFolder(&folder)) return;
  if (!checkFields()) return;
  QString error;
  if (!lw::web::WriteAmazonApp(fields(), folder, &error)) qb::Dialogs::showError(error, this);
}

void TAmazonBox::openManifestHelp() { qb::OpenWithDefault(lw::web::AmazonManifestHelpUrl()); }

lw::web::AmazonManifestFields TAmazonBox::fields() const {
  lw::web::AmazonManifestFields fields;
  fields.verificationKey = verificationKeyEdit_->text();
  fields.launchPath = launchPathEdit_->text();
  fields.author = authorEdit_->text();
  fields.geolocation = geolocationCheck_->isChecked();
  fields.purchases = purchasesCheck_->isChecked();
  fields.authentication = authenticationCheck_->isChecked();
  return fields;
}

bool TAmazonBox::checkFields() {
  const QStringList problems = lw::web::AmazonFieldProblems(fields());
  for (const QString& message : problems) qb::Dialogs::showMessage(message, this);
  return problems.isEmpty();
}
