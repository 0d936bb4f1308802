#pragma once

#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QVector>

#include "dialogs.h"
#include "firefox_manifest.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

// Firefox OS web app: writes manifest.webapp, its three icons and, when
// asked, offline.appcache into a folder the user chooses.
class TFirefoxBox : public QDialog {
  Q_OBJECT
 public:
  explicit TFirefoxBox(QWidget* parent = nullptr);

  // The prepared icons (128, 60 and 30 pixels), kept for the whole run.
  const QVector<QImage>& firefoxIcons() const { return FirefoxIcons; }

 private slots:
  void FormCreate();
  void SelectIconBtn1Click();
  void SelectIconBtn2Click();
  void SelectIconBtn3Click();
  void SpeedButton4Click();

 private:
  lw::web::FirefoxManifestFields Fields() const;
  bool CheckFirefoxFields();
  void WriteFirefoxManifest(const QString& folder);
  QStringList ListFolderFiles(const QString& folder) const;
  QString DefaultPicturePath() const;
  void ShowPreview(const QImage& picture);
  void PrepareIcons(const QImage& picture);

  QTabWidget* MyTabs = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QLineEdit* AppName = nullptr;
  QLineEdit* Desc = nullptr;
  QComboBox* OBox = nullptr;
  QLineEdit* AppLink = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QCheckBox* Full = nullptr;
  QCheckBox* GenCache = nullptr;
  QLabel* IconPrev = nullptr;
  QPushButton* SelectIconBtn1 = nullptr;
  QGroupBox* GroupBox3 = nullptr;
  QLineEdit* DevName = nullptr;
  QLineEdit* DevURL = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* UseGeo = nullptr;
  QLineEdit* GeoBox = nullptr;
  QCheckBox* UseSD = nullptr;
  QLineEdit* StoreBox = nullptr;
  QPushButton* SelectIconBtn2 = nullptr;
  QPushButton* SelectIconBtn3 = nullptr;

  qb::FileDialog OpenPic;
  qb::FileDialog SelDir;
  QVector<QImage> FirefoxIcons;
};
