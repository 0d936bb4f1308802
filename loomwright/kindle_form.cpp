#include "kindle_form.h"

TKindleBox::TKindleBox(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("KindleBox")); }
