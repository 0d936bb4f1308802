#pragma once

#include <QDialog>

#include "dialogs.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// Amazon web app: writes web-app-manifest.json into a folder the user
// chooses.
class TAmazonBox : public QDialog {
  Q_OBJECT
  // True exactly when at least one permission box is checked.
  Q_PROPERTY(bool PermissionsWanted READ permissionsWanted)
 public:
  explicit TAmazonBox(QWidget* parent = nullptr);

  bool permissionsWanted() const { return PermissionsWanted; }

 private slots:
  void GeoBoxChange();
  void BuyBoxChange();
  void ABoxChange();
  void SelectIconBtn2Click();
  void SelectIconBtn3Click();
  void SelectIconBtn4Click();

 private:
  void UpdatePermissionsWanted();
  bool CheckAmazonFields();
  void WriteAmazonManifest(const QString& folder);

  QPushButton* SelectIconBtn4 = nullptr;
  QLineEdit* VerCode = nullptr;
  QLineEdit* AppLink = nullptr;
  QLineEdit* DevName = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* GeoBox = nullptr;
  QCheckBox* BuyBox = nullptr;
  QCheckBox* ABox = nullptr;
  QPushButton* SelectIconBtn2 = nullptr;
  QPushButton* SelectIconBtn3 = nullptr;

  qb::FileDialog SelDir;
  bool PermissionsWanted = false;
};
