#pragma once

#include "wizard_form.h"

// The Kindle Fire wizard: "Kindle FireOS Packager for HTML5/Websites". It
// adds the Amazon WebView library folder, has its own files and tool-chain
// order, and no sample values.
class TKindleBox : public TWizardBox {
  Q_OBJECT
 public:
  explicit TKindleBox(QWidget* parent = nullptr);

 protected:
  void FillSampleValues() override;
};
