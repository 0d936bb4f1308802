#pragma once

#include <QDialog>

class TAmazonBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAmazonBox(QWidget* parent = nullptr);
};
