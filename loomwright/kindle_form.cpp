#include "kindle_form.h"

TKindleBox::TKindleBox(QWidget* parent) : TWizardBox(lw::KindleWizard(), parent) {}

void TKindleBox::FillSampleValues() {}
