#include "app_form.h"

THTML5Apps::THTML5Apps(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("HTML5Apps"));
  setWindowTitle(QStringLiteral("Loomwright"));
}
