#pragma once

#include <QImage>
#include <QVector>

#include "firefox_manifest.h"
#include "webapp_box.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// Firefox OS web app: writes manifest.webapp, its three icons and, when
// asked, offline.appcache into a folder the user chooses. Two tabs: the
// app's details and its permissions.
class TFirefoxBox : public TWebAppBox {
  Q_OBJECT
 public:
  explicit TFirefoxBox(QWidget* parent = nullptr);

  // The prepared icons (128, 60 and 30 pixels), kept for the whole run.
  const QVector<QImage>& firefoxIcons() const { return icons_; }

 private slots:
  void pickIcon() override;
  void saveManifest() override;
  void explainLaunchPath();

 private:
  QWidget* makeDetailsTab();
  QWidget* makePermissionsTab();
  lw::web::FirefoxManifestFields fields() const;
  // Shows every failed check, turning to the permissions tab for theirs.
  bool checkFields();
  void showPreview(const QImage& picture);

  QTabWidget* tabs_ = nullptr;
  QWidget* permissionsTab_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* descriptionEdit_ = nullptr;
  QComboBox* orientationCombo_ = nullptr;
  QLineEdit* launchPathEdit_ = nullptr;
  QCheckBox* fullscreenCheck_ = nullptr;
  QCheckBox* offlineCacheCheck_ = nullptr;
  QLabel* iconPreview_ = nullptr;
  QLineEdit* developerNameEdit_ = nullptr;
  QLineEdit* developerUrlEdit_ = nullptr;
  QCheckBox* geolocationCheck_ = nullptr;
  QLineEdit* geolocationReasonEdit_ = nullptr;
  QCheckBox* storageCheck_ = nullptr;
  QLineEdit* storageReasonEdit_ = nullptr;

  QVector<QImage> icons_;
};
