#pragma once

#include <QImage>
#include <QVector>

#include "dialogs.h"
#include "webapp_box.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Chrome web app: writes manifest.json and its three icons into a folder
// the user chooses, for a hosted (web address) or a packaged (local file) app.
class TChromeBox : public TWebAppBox {
  Q_OBJECT
 public:
  explicit TChromeBox(QWidget* parent = nullptr);

 private slots:
  void useLocalFile();
  void useWebAddress();
  void chooseStartFile();
  void pickIcon() override;
  void saveManifest() override;

 private:
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* descriptionEdit_ = nullptr;
  QLineEdit* supportUrlEdit_ = nullptr;
  QRadioButton* localFileRadio_ = nullptr;
  QRadioButton* webAddressRadio_ = nullptr;
  QLineEdit* locationEdit_ = nullptr;
  QPushButton* startFileButton_ = nullptr;
  QCheckBox* offlineCheck_ = nullptr;
  QLabel* iconPreview_ = nullptr;

  qb::FileDialog startFileDialog_;
  QVector<QImage> icons_;
};
