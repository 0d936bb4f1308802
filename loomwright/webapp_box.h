#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>

#include "dialogs.h"

class QLabel;
class QPushButton;

// What the Chrome, Firefox OS and Amazon web-app windows share: a fixed-size
// window in Tahoma, the strip with "Generate Manifest" and "Cancel", the
// folder the manifest goes to (the chooser starts where the last one
// ended), and the picture an icon is made from.
class TWebAppBox : public QDialog {
  Q_OBJECT
 public:
  TWebAppBox(const char* name, const QString& title, const QSize& size, QWidget* parent);

 protected:
  // The right-aligned "Generate Manifest" and "Cancel" buttons in a strip
  // without margins: the first calls saveManifest, the second closes the
  // window with the Cancel result.
  QWidget* makeButtonStrip();
  // The "Pick Icon" button; it calls pickIcon.
  QPushButton* makePickIconButton(QWidget* parent);
  // A 128 x 128 icon preview named `name`.
  QLabel* makeIconPreview(QWidget* parent, const char* name);

  // Asks for the folder to write into; false when cancelled.
  bool chooseFolder(QString* folder);
  // Asks for a picture and reads it; an unreadable one is reported and
  // gives false, as a cancelled choice does.
  bool choosePicture(QImage* picture);

 protected slots:
  // Checks the fields and writes the manifest into a folder the user picks.
  virtual void saveManifest() = 0;
  // Makes the app's icons from a picture the user picks.
  virtual void pickIcon() {}

 private:
  qb::FileDialog pictureDialog_;
  qb::FileDialog folderDialog_;
};
