#pragma once

#include <QColor>
#include <QImage>

#include "dialogs.h"
#include "pwa_manifest.h"
#include "webapp_box.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// Web App (PWA): writes the web app manifest, its icons and, when asked, the
// service worker into the app's folder, and shows the lines its start page
// needs (or puts them in).
class TPwaBox : public TWebAppBox {
  Q_OBJECT
 public:
  explicit TPwaBox(QWidget* parent = nullptr);

  // The picture the icons are made from (the default one until a pick).
  const QImage& iconPicture() const { return picture_; }

 private slots:
  void pickIcon() override;
  void saveManifest() override;
  void chooseThemeColour();
  void chooseBackgroundColour();
  // The head lines and the display note follow the fields.
  void showStartPageLines();

 private:
  lw::web::PwaManifestFields fields() const;
  void setColour(QPushButton* button, QColor* colour, const QColor& chosen);
  void showPreview();

  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* shortNameEdit_ = nullptr;
  QLineEdit* descriptionEdit_ = nullptr;
  QLineEdit* startPageEdit_ = nullptr;
  QLineEdit* scopeEdit_ = nullptr;
  QComboBox* displayCombo_ = nullptr;
  QLabel* displayNote_ = nullptr;
  QComboBox* orientationCombo_ = nullptr;
  QPushButton* themeButton_ = nullptr;
  QPushButton* backgroundButton_ = nullptr;
  QLineEdit* langEdit_ = nullptr;
  QLineEdit* idEdit_ = nullptr;
  QLabel* iconPreview_ = nullptr;
  QCheckBox* serviceWorkerCheck_ = nullptr;
  QSpinBox* maxFileSizeSpin_ = nullptr;
  QCheckBox* editStartPageCheck_ = nullptr;
  QPlainTextEdit* headLines_ = nullptr;

  QColor themeColour_ = Qt::white;
  QColor backgroundColour_ = Qt::white;
  qb::ColorDialog colourDialog_;
  QImage picture_;
};
