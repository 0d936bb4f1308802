#include "amazon_box.h"

TAmazonBox::TAmazonBox(QWidget* parent) : QDialog(parent) { setObjectName(QStringLiteral("AmazonBox")); }
