#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include "pages.h"

class QLabel;
class QPushButton;
class QSpinBox;
class TPadForm;

// The Icons page: a square icon on a background colour, with round corners
// and a transparent margin.
class TIconsPage : public QWidget {
  Q_OBJECT
 public:
  TIconsPage(TFileDialogs& dialogs, QWidget* parent = nullptr);

  // The icon as prepared so far (150 x 150).
  const QImage& previewIcon() const { return previewIcon_; }

 signals:
  // The icon set was written: pixel sizes and full paths.
  void iconsSaved(const QList<QPair<int, QString>>& icons);

 private slots:
  void openPicture();
  void chooseBackground();
  void addPadding();
  void roundCorners();
  void saveIcons();

 private:
  void repaintZones();

  TFileDialogs& dialogs_;
  QImage previewIcon_;
  QImage sourceIcon_;
  // The same pictures at kMasterSide, which the icon set is made from.
  QImage previewMaster_;
  QImage sourceMaster_;
  QColor backColor_;
  TPadForm* padForm_ = nullptr;

  QLabel* iconZone_ = nullptr;   // 256 x 256, shows the prepared icon
  QLabel* stripZone_ = nullptr;  // 544 x 150 strip in the background colour
  QPushButton* openButton_ = nullptr;
  QPushButton* backgroundButton_ = nullptr;
  QPushButton* paddingButton_ = nullptr;
  QSpinBox* radiusBox_ = nullptr;
  QPushButton* saveButton_ = nullptr;
};
