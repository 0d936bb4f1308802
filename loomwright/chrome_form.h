#pragma once

#include <QDialog>

class TChromeBox : public QDialog {
  Q_OBJECT
 public:
  explicit TChromeBox(QWidget* parent = nullptr);
};
