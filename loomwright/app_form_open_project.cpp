// The chooser opening a project file it was started with.
#include <QTimer>

#include "android_form.h"
#include "app_form.h"
#include "dialogs.h"
#include "kindle_form.h"
#include "project_file.h"

void THTML5Apps::openProject(const QString& path) {
  const lw::ProjectFileRead read = lw::ReadProjectFile(path);
  if (!read.project) {
    qb::Dialogs::showError(TWizardBox::ProjectUnreadableMessage(read.problems), this);
    return;
  }
  TWizardBox* wizard = read.project->kind == lw::WizardKind::Kindle ? static_cast<TWizardBox*>(kindleBox_)
                                                                    : static_cast<TWizardBox*>(androidBox_);
  if (!wizard) return;
  // Once shown: showing checks the tools and lists the targets the
  // project's target is looked up in.
  QTimer::singleShot(0, wizard, [wizard, path] { wizard->openProjectFile(path); });
  wizard->exec();
}
