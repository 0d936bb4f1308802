#include "firefox_form.h"

TFirefoxBox::TFirefoxBox(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("FirefoxBox")); }
