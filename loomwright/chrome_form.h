#pragma once

#include <QDialog>
#include <QImage>
#include <QVector>

#include "dialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Chrome web app: writes manifest.json and its three icons into a folder
// the user chooses, for a hosted (web address) or a packaged (local file) app.
class TChromeBox : public QDialog {
  Q_OBJECT
 public:
  explicit TChromeBox(QWidget* parent = nullptr);

  // The prepared icons (128, 48 and 16 pixels), kept for the whole run.
  const QVector<QImage>& chromeIcons() const { return ChromeIcons; }

 private slots:
  void FormCreate();
  void LocalFileChange();
  void OnlineFileChange();
  void PickHTMLClick();
  void SelectIconBtn1Click();
  void SelectIconBtn2Click();
  void SelectIconBtn3Click();

 private:
  void WriteChromeManifest(const QString& folder);

  QLineEdit* ExName = nullptr;
  QLineEdit* Desc = nullptr;
  QLineEdit* Title = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QRadioButton* LocalFile = nullptr;
  QRadioButton* OnlineFile = nullptr;
  QLineEdit* SpeedLink = nullptr;
  QPushButton* PickHTML = nullptr;
  QCheckBox* Offline = nullptr;
  QLabel* IconImage = nullptr;
  QPushButton* SelectIconBtn1 = nullptr;
  QPushButton* SelectIconBtn2 = nullptr;
  QPushButton* SelectIconBtn3 = nullptr;

  qb::FileDialog OpenPic;
  qb::FileDialog OpenD;
  qb::FileDialog SelDir;
  QVector<QImage> ChromeIcons;
};
