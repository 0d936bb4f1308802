#pragma once

#include <QDialog>

class TFirefoxBox : public QDialog {
  Q_OBJECT
 public:
  explicit TFirefoxBox(QWidget* parent = nullptr);
};
