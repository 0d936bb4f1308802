#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// The padding dialog of the Icons page: how many pixels of transparent
// margin to put around the icon. It lives as long as the main window and
// keeps its value between uses.
class TPadForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPadForm(QWidget* parent = nullptr);

  QSpinBox* Pad = nullptr;          // 0 to 120 pixels
  QPushButton* GenIcons = nullptr;  // "OK"
  QPushButton* OpenIco = nullptr;   // "Cancel"

 private slots:
  void GenIconsClick();
  void OpenIcoClick();
};
