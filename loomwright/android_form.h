#pragma once

#include "wizard_form.h"

// The Android wizard: "Android Packager for HTML5/Websites".
class TAndroidBox : public TWizardBox {
  Q_OBJECT
 public:
  explicit TAndroidBox(QWidget* parent = nullptr);
};
