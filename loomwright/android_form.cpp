#include "android_form.h"

TAndroidBox::TAndroidBox(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("AndroidBox")); }
