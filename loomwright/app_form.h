#pragma once

#include <QWidget>

class THTML5Apps : public QWidget {
  Q_OBJECT
 public:
  explicit THTML5Apps(QWidget* parent = nullptr);
};
