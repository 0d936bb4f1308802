#include "chrome_form.h"

TChromeBox::TChromeBox(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("ChromeBox")); }
