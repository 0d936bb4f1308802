// The project file of the wizard windows: written with every build, opened
// again by "Open project..." on the project page.
#include <QDir>
#include <QFileInfo>

#include "image_resample.h"
#include "project_file.h"
#include "wizard_build_page.h"
#include "wizard_form.h"
#include "wizard_keystore_page.h"
#include "wizard_project_page.h"

using qb::Dialogs;

bool TWizardBox::writeProjectFile(QString* error) const {
  lw::Project p = project();
  // Only a store that is there is recorded: relative to the project where
  // the file had it so or it lies in or beside the project, else by its
  // full path (a relative one is read from the project file's folder).
  QString store = keystore_->storeFile();
  if (session_.flavour == qb::HostFlavour()) store = lw::AbsolutePathFrom(QDir::currentPath(), store);
  const QString folder = project_->projectFolder();
  const QString path = lw::ProjectFilePath(folder, p.project);
  if (QFileInfo(store).isFile()) p.keystore = lw::ProjectKeystorePath(folder, store, lw::WrittenKeystorePath(path));
  if (!p.icon.isEmpty()) {
    // The picture itself, not where it was picked: the project keeps
    // building after the original moved.
    if (!qb::SavePng(project_->chosenIcon(), QDir(folder).filePath(p.icon), error)) return false;
  }
  if (!p.monochromeIcon.isEmpty() &&
      !qb::SavePng(project_->monochromeIcon(), QDir(folder).filePath(p.monochromeIcon), error))
    return false;
  return lw::WriteProjectFile(path, p, error);
}

void TWizardBox::rememberProject() {
  if (!QFileInfo(project_->projectFolder()).isDir()) return;  // the run stopped before the project was made
  QString error;
  if (!writeProjectFile(&error)) Dialogs::showError(error, this);
}

void TWizardBox::openProject() {
  qb::FileDialog& dialog = session_.openD;
  dialog.defaultExt = QLatin1String(lw::kProjectFileSuffix);
  dialog.fileName.clear();
  dialog.filter = tr("Loomwright project|*%1").arg(QLatin1String(lw::kProjectFileSuffix));
  if (!dialog.execute(this)) return;
  openProjectFile(dialog.fileName);
}

QString TWizardBox::ProjectUnreadableMessage(const QStringList& problems) {
  return tr("The project can't be opened:\r%1").arg(problems.join(QLatin1Char('\r')));
}

void TWizardBox::openProjectFile(const QString& path) {
  const lw::ProjectFileRead read = lw::ReadProjectFile(path);
  // Every check comes before the first field changes.
  if (!read.project) {
    Dialogs::showError(ProjectUnreadableMessage(read.problems), this);
    return;
  }
  const lw::Project& p = *read.project;
  if (p.kind != variant().kind()) {
    Dialogs::showError(p.kind == lw::WizardKind::Kindle
                           ? tr("This is a Kindle Fire project: open it in the Kindle FireOS Packager.")
                           : tr("This is an Android project: open it in the Android Packager."),
                       this);
    return;
  }
  const QImage& icon = read.icon;
  if (icon.isNull()) makePlaceholderIcons();
  const bool targetFound =
      project_->show(p, qb::NativePath(session_.flavour, read.workspace), icon, read.monochromeIcon);
  build_->show(p);
  Log(tr("Project opened: %1").arg(QDir::toNativeSeparators(path)));
  if (keystore_->useProjectStore(qb::NativePath(session_.flavour, read.keystorePath))) {
    // The store password belongs to the store that was loaded before.
    Log(tr("This project is signed with the keystore \"%1\": give its password.")
            .arg(QFileInfo(read.keystorePath).fileName()));
    showPage(WizardPage::Keystore);
  }
  if (!targetFound)
    Dialogs::showMessage(tr("The project's target \"%1\" is not installed in this Android SDK.\r"
                            "Install it with \"Manage\" and press \"Reload\", or pick another target.")
                             .arg(p.target),
                         this);
}
