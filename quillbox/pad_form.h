#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

// The padding dialog of the Icons page: how many pixels of transparent
// margin to put around the icon. It lives as long as the page and keeps its
// value between uses.
class TPadForm : public QDialog {
  Q_OBJECT
 public:
  explicit TPadForm(QWidget* parent = nullptr);

  // The margin chosen, 0 to 120 pixels.
  int padding() const;

 private:
  QSpinBox* paddingBox_ = nullptr;
  QPushButton* okButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
};
