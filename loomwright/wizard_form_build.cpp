// The build step of the wizard windows: the checks that must pass before
// anything of the project is touched, then the build service of core, whose
// lines fill the log and whose result the window shows.
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "build_service.h"
#include "desktop.h"
#include "pak_archive.h"
#include "process.h"
#include "program_folder.h"
#include "project_file.h"
#include "project_folders.h"
#include "wizard_build_advice.h"
#include "wizard_build_page.h"
#include "wizard_form.h"
#include "wizard_keystore_page.h"
#include "wizard_project_page.h"
#include "wizard_tools_page.h"

using qb::Dialogs;

void TWizardBox::openAssetsFolder() {
  const QString assets = QDir(project_->projectFolder()).filePath(QStringLiteral("assets"));
  QDir().mkdir(assets);
  qb::OpenWithDefault(assets);
}

lw::Project TWizardBox::project() const {
  lw::Project p;
  project_->fill(p);
  build_->fill(p);
  return p;
}

void TWizardBox::buildApplication() {
  // Nothing is touched (not even the assets folder) before the project
  // folder is known to be the project's own and the archive is usable.
  const lw::Project p = project();
  QString problem;
  if (!lw::CheckProjectFolder(project_->workspace(), p.project, &problem) || !templateArchiveReady(&problem)) {
    Dialogs::showError(problem, this);
    return;
  }
  contentUrl_ = p.appUrl;
  const lw::ContentChoice content =
      lw::ResolveContent(p, QDir(project_->projectFolder()).filePath(QStringLiteral("assets")));
  if (content.status == lw::ContentChoice::MissingLocalFile) {
    Dialogs::showMessage(content.message, this);
    openAssetsFolder();
    return;
  }
  if (content.status == lw::ContentChoice::NoOnlineAddress) {
    Dialogs::showMessage(content.message, this);
    return;
  }
  contentUrl_ = content.contentUrl;
  if (p.appUrl != content.appUrl) build_->setAppUrl(content.appUrl);
  createAndBuildProject();
}

void TWizardBox::stopBuild() {
  if (!building_) return;
  Log(tr("Stopping the build..."));
  qb::StopTools();
}

void TWizardBox::closeEvent(QCloseEvent* event) {
  if (!building_) {
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  if (closeAfterBuild_) return;
  if (Dialogs::messageDlg(windowTitle(), tr("A build is running.\rStop it and close the window?"),
                          QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
    return;
  closeAfterBuild_ = true;
  stopBuild();
}

bool TWizardBox::templateArchiveReady(QString* error) {
  if (!templatePak_) templatePak_ = new TPakArchive(this);
  return lw::TemplateArchiveReady(*templatePak_, qb::DataFile(variant().archiveFile), variant().kind(), error);
}

lw::BuildRequest TWizardBox::buildRequest() const {
  lw::BuildRequest r;
  r.flavour = session_.flavour;
  r.project = project();
  r.workspace = project_->workspace();
  r.tools = tools_->locations();
  r.icons.launcher = project_->launcherIcons();
  r.icons.picture = project_->launcherPicture();
  r.icons.monochrome = project_->monochromeIcon();
  r.key.storeFile = keystore_->storeFile();
  r.key.storePassword = keystore_->storePassword();
  r.key.keyPassword = build_->keyPassword();
  r.advice = lw::WizardAdvice;
  // A folder typed as a relative path is this program's working folder's.
  if (r.flavour == qb::HostFlavour()) lw::AbsolutePaths(r, QDir::currentPath());
  return r;
}

void TWizardBox::createAndBuildProject() {
  if (!templatePak_) templatePak_ = new TPakArchive(this);
  const lw::BuildRequest request = buildRequest();
  // The tools page has checked the tools; the key is checked again here,
  // with the passwords the pages hold now.
  lw::BuildCheckScope scope;
  scope.tools = false;
  const lw::BuildCheck check =
      lw::BuildRequestProblems(request, *templatePak_, qb::ProgramFile(variant().archiveFile), scope);
  if (!check.ok) {
    Dialogs::showError(check.problems.first().message, this);
    return;
  }
  // The tools' output fills the log as it comes, and the window takes
  // input while each runs: only Stop can be used (Ant runs in a console of
  // its own).
  QPlainTextEdit* log = log_;
  lw::BuildEvents events;
  events.logBegins = [log] { log->clear(); };
  events.line = [log](const QString& line) { log->appendPlainText(line); };
  lw::BuildOutcome run;
  {
    building_ = true;
    build_->setBuilding(true);
    const qb::ToolJob job(qb::ToolJob::Input::Handled);
    run = lw::RunBuildRequest(request, *templatePak_, lw::BuildRunOptions{}, events);
    build_->setBuilding(false);
    building_ = false;
  }
  if (run.started) rememberProject();
  if (run.failure == lw::BuildFailure::Stopped) {
    Log(run.error);
    // As after a failed step: whether APK-Final still holds an earlier package.
    if (!run.packageNote.isEmpty()) Log(run.packageNote);
  }
  if (closeAfterBuild_) {
    closeAfterBuild_ = false;
    close();
    return;
  }
  if (run.failure == lw::BuildFailure::Stopped) return;
  if (!run.ok) {
    if (run.packageNote.isEmpty()) {
      Dialogs::showError(run.error, this);
      return;
    }
    log->appendPlainText(run.packageNote);
    Dialogs::showError(run.error + QLatin1Char('\r') + run.packageNote, this);
    return;
  }
  for (const QString& note : run.notes) log->appendPlainText(note);
  if (!run.package.isEmpty()) Log(tr("The signed package: %1").arg(QDir::toNativeSeparators(run.package)));
  for (const QString& line : run.closing) Log(line);
  if (!run.consoleProblem.isEmpty()) Dialogs::showError(run.consoleProblem, this);
  qb::OpenWithDefault(run.package.isEmpty() ? run.projectFolder : QFileInfo(run.package).path());
}
