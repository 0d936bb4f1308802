#include "amazon_box.h"

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "amazon_manifest.h"
#include "process.h"
#include "text_file.h"

namespace {

QLineEdit* PlaceholderEdit(const char* name, const QString& placeholder, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(placeholder);
  return e;
}

}  // namespace

TAmazonBox::TAmazonBox(QWidget* parent) : QDialog(parent), SelDir(qb::FileDialogKind::Folder) {
  setObjectName(QStringLiteral("AmazonBox"));
  setWindowTitle(QStringLiteral("Amazon Web Apps"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  setFixedSize(464, 418);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  setFont(font);

  auto* root = new QVBoxLayout(this);
  auto* helpRow = new QHBoxLayout;
  helpRow->addStretch(1);
  SelectIconBtn4 = new QPushButton(QStringLiteral("Online Help"), this);
  SelectIconBtn4->setObjectName(QStringLiteral("SelectIconBtn4"));
  SelectIconBtn4->setAutoDefault(false);
  helpRow->addWidget(SelectIconBtn4);
  root->addLayout(helpRow);

  auto* form = new QFormLayout;
  VerCode = PlaceholderEdit("VerCode", QStringLiteral("0000000-0000-0000-0000-000000000000"), this);
  VerCode->setMaxLength(lw::web::kAmazonKeyLength);
  form->addRow(QStringLiteral("Verification key:"), VerCode);
  AppLink = PlaceholderEdit("AppLink", QStringLiteral("Main app file to open like \"index.html\""), this);
  AppLink->setText(QStringLiteral("index.html"));
  form->addRow(QStringLiteral("Launch path:"), AppLink);
  DevName = PlaceholderEdit("DevName", QStringLiteral("Developer name/Created by"), this);
  form->addRow(QStringLiteral("Author:"), DevName);
  root->addLayout(form);

  GroupBox1 = new QGroupBox(QStringLiteral("Permissions. Requires secure connection server (HTTPS)"), this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* perms = new QVBoxLayout(GroupBox1);
  GeoBox = new QCheckBox(QStringLiteral("Geolocation"), GroupBox1);
  GeoBox->setObjectName(QStringLiteral("GeoBox"));
  perms->addWidget(GeoBox);
  BuyBox = new QCheckBox(QStringLiteral("In-App Purchases"), GroupBox1);
  BuyBox->setObjectName(QStringLiteral("BuyBox"));
  perms->addWidget(BuyBox);
  ABox = new QCheckBox(QStringLiteral("Authentication"), GroupBox1);
  ABox->setObjectName(QStringLiteral("ABox"));
  perms->addWidget(ABox);
  auto* aLabel =
      new QLabel(qb::Dialogs::displayText(QStringLiteral("Like Facebook Connect,Google \r\nand etc.")), GroupBox1);
  aLabel->setIndent(20);
  perms->addWidget(aLabel);
  root->addWidget(GroupBox1);
  root->addStretch(1);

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

  connect(GeoBox, &QCheckBox::toggled, this, &TAmazonBox::GeoBoxChange);
  connect(BuyBox, &QCheckBox::toggled, this, &TAmazonBox::BuyBoxChange);
  connect(ABox, &QCheckBox::toggled, this, &TAmazonBox::ABoxChange);
  connect(SelectIconBtn2, &QPushButton::clicked, this, &TAmazonBox::SelectIconBtn2Click);
  connect(SelectIconBtn3, &QPushButton::clicked, this, &TAmazonBox::SelectIconBtn3Click);
  connect(SelectIconBtn4, &QPushButton::clicked, this, &TAmazonBox::SelectIconBtn4Click);
}

void TAmazonBox::UpdatePermissionsWanted() {
  PermissionsWanted = GeoBox->isChecked() || BuyBox->isChecked() || ABox->isChecked();
}

void TAmazonBox::GeoBoxChange() { UpdatePermissionsWanted(); }
void TAmazonBox::BuyBoxChange() { UpdatePermissionsWanted(); }
void TAmazonBox::ABoxChange() { UpdatePermissionsWanted(); }

void TAmazonBox::SelectIconBtn2Click() {
  if (!SelDir.execute(this)) return;
  SelDir.initialDir = SelDir.fileName;
  if (!CheckAmazonFields()) return;
  WriteAmazonManifest(SelDir.fileName);
}

void TAmazonBox::SelectIconBtn3Click() { reject(); }

void TAmazonBox::SelectIconBtn4Click() { qb::OpenWithDefault(lw::web::AmazonManifestHelpUrl()); }

bool TAmazonBox::CheckAmazonFields() {
  lw::web::AmazonManifestFields fields;
  fields.verificationKey = VerCode->text();
  fields.author = DevName->text();
  fields.launchPath = AppLink->text();
  const QStringList problems = lw::web::CheckAmazonFields(fields);
  for (const QString& message : problems) qb::Dialogs::showMessage(message, this);
  return problems.isEmpty();
}

void TAmazonBox::WriteAmazonManifest(const QString& folder) {
  lw::web::AmazonManifestFields fields;
  fields.verificationKey = VerCode->text();
  fields.launchPath = AppLink->text();
  fields.author = DevName->text();
  fields.geolocation = GeoBox->isChecked();
  fields.purchases = BuyBox->isChecked();
  fields.authentication = ABox->isChecked();
  QString error;
  if (!qb::WriteLines(QDir(folder).filePath(QStringLiteral("web-app-manifest.json")), lw::web::AmazonManifestLines(fields),
                      &error))
    qb::Dialogs::showError(error, this);
}
