/*
 * Selects the Android variant of the wizard that TWizardBox builds.
 */
#include "android_form.h"

TAndroidBox::TAndroidBox(QWidget* parent) : TWizardBox(lw::AndroidWizard(), parent) {}
