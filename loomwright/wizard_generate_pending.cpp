// Project generation and the build run of the wizard windows (in progress).
#include "wizard_form.h"

void TWizardBox::NextTab4Click() {}
void TWizardBox::OpenAssetsClick() {}
void TWizardBox::BuildAppBtnClick() {}
void TWizardBox::ValidateProjectProperties() { ProjectValid = false; }
void TWizardBox::GenerateProject() {}
void TWizardBox::WriteAntProperties() {}
void TWizardBox::CreateAndBuildProject() {}
