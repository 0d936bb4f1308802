#pragma once

#include "amazon_manifest.h"
#include "webapp_box.h"

class QCheckBox;
class QLineEdit;

// Amazon web app: writes web-app-manifest.json into a folder the user
// chooses.
class TAmazonBox : public TWebAppBox {
  Q_OBJECT
  // True exactly when at least one permission box is checked.
  Q_PROPERTY(bool PermissionsWanted READ permissionsWanted)
 public:
  explicit TAmazonBox(QWidget* parent = nullptr);

  bool permissionsWanted() const;

 private slots:
  void saveManifest() override;
  void openManifestHelp();

 private:
  lw::web::AmazonManifestFields fields() const;
  // Shows every failed check; true when there was none.
  bool checkFields();

  QLineEdit* verificationKeyEdit_ = nullptr;
  QLineEdit* launchPathEdit_ = nullptr;
  QLineEdit* authorEdit_ = nullptr;
  QCheckBox* geolocationCheck_ = nullptr;
  QCheckBox* purchasesCheck_ = nullptr;
  QCheckBox* authenticationCheck_ = nullptr;
};
