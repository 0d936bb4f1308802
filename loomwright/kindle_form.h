#pragma once

#include <QDialog>

class TKindleBox : public QDialog {
  Q_OBJECT
 public:
  explicit TKindleBox(QWidget* parent = nullptr);
};
