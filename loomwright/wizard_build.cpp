// The build step of the wizard windows: the checks that must pass before
// anything of the project is touched, then the build run of core, whose
// result the window shows and whose console it starts.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "build_run.h"
#include "desktop.h"
#include "pak_archive.h"
#include "process.h"
#include "program_folder.h"
#include "project_folders.h"
#include "sdk_build.h"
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

void TWizardBox::buildApplication() {
  // Nothing is touched (not even the assets folder) before the project
  // folder is known to be the project's own and the archive is usable.
  lw::ProjectFields fields;
  project_->fillProjectFields(fields);
  QString problem = lw::ProjectFolderProblem(fields.workspace, fields.project);
  if (problem.isEmpty()) templateArchiveReady(&problem);
  if (!problem.isEmpty()) {
    Dialogs::showError(problem, this);
    return;
  }
  contentUrl_ = build_->appUrl();
  const lw::ContentChoice content = lw::ResolveContent(
      build_->localContent(), build_->appUrl(), QDir(project_->projectFolder()).filePath(QStringLiteral("assets")));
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
  if (build_->appUrl() != content.appUrl) build_->setAppUrl(content.appUrl);

  if (!lw::EmptyProjectBuildFolders(fields.workspace, fields.project, &problem)) {
    Dialogs::showError(problem, this);
    return;
  }
  createAndBuildProject();
}

bool TWizardBox::templateArchiveReady(QString* error) {
  if (!templatePak_) templatePak_ = new TPakArchive(this);
  return lw::TemplateArchiveReady(*templatePak_, qb::DataFile(variant().archiveFile), variant().kind(), error);
}

lw::BuildRequest TWizardBox::buildRequest() const {
  lw::BuildRequest r;
  r.kind = variant().kind();
  r.flavour = session_.flavour;
  const lw::ToolLocations where = tools_->locations();
  r.sdkFolder = where.sdk;
  r.jdkFolder = where.jdk;
  r.antPath = where.ant;
  r.webViewFolder = where.webView;
  project_->fillProjectFields(r.fields);
  build_->fillProjectFields(r.fields);
  r.fields.contentUrl = contentUrl_;
  r.launcherIcons = project_->launcherIcons();
  r.storeFile = keystore_->storeFile();
  r.storePassword = keystore_->storePassword();
  r.keyAlias = build_->keyAlias();
  r.keyPassword = build_->keyPassword();
  return r;
}

void TWizardBox::createAndBuildProject() {
  QString problem;
  if (!templateArchiveReady(&problem)) {
    Dialogs::showError(problem, this);
    return;
  }
  TPakArchive* pak = templatePak_;
  const lw::ExtractEntryFn extract = [pak](const QString& entry, const QString& target, QString* error) {
    return pak->ExtractEntry(entry, target, error);
  };
  if (lw::ChooseBuildPath(session_.flavour, tools_->sdkFolder()) == lw::BuildPath::CurrentSdk) {
    buildWithCurrentSdk(extract);
    return;
  }
  const lw::BuildRunResult run = lw::RunBuild(buildRequest(), extract);
  rememberProject();
  if (run.created) {
    log_->clear();
    for (const QString& line : run.log) log_->appendPlainText(line);
  }
  if (!run.ok) {
    Dialogs::showError(run.error, this);
    return;
  }
  QString error;
  if (!run.consoleProblem.isEmpty())
    Dialogs::showError(run.consoleProblem, this);
  else if (run.console && !qb::DesktopServices().startConsole(*run.console, &error))
    Dialogs::showError(error, this);
  qb::OpenWithDefault(run.projectFolder);
}

void TWizardBox::buildWithCurrentSdk(const lw::ExtractEntryFn& extract) {
  // The tools run one after the other; their output fills the log as it
  // comes (the window repaints while each runs).
  log_->clear();
  QPlainTextEdit* log = log_;
  const lw::SdkBuildResult run =
      lw::RunSdkBuild(buildRequest(), extract, [log](const QString& line) { log->appendPlainText(line); });
  rememberProject();
  if (!run.ok) {
    Dialogs::showError(run.error, this);
    return;
  }
  qb::OpenWithDefault(QFileInfo(run.package).path());
}
