#pragma once

#include <QDialog>

class TAndroidBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAndroidBox(QWidget* parent = nullptr);
};
