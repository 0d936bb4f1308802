// The build run of the wizard windows: content address, the SDK's project
// skeleton, the generated files, ant.properties and the build script, and
// the console that runs Ant.
#include <QDir>
#include <QFileInfo>

#include "build_run.h"
#include "desktop.h"
#include "pak_archive.h"
#include "process.h"
#include "project_folders.h"
#include "project_generator.h"
#include "text_file.h"
#include "wizard_form.h"


using qb::Dialogs;

namespace {

QString ProjectPath(const TWizardBox& box) {
  return lw::ProjectFolder(box.flavour, box.APKPath->text(), box.APKProject->text());
}

}  // namespace

void TWizardBox::OpenAssetsClick() {
  const QString assets = QDir(ProjectPath(*this)).filePath(QStringLiteral("assets"));
  QDir().mkdir(assets);
  qb::OpenWithDefault(assets);
}

void TWizardBox::BuildAppBtnClick() {
  // Nothing is touched (not even the assets folder) before the project
  // folder is known to be the project's own and the archive is usable.
  QString problem = lw::ProjectFolderProblem(APKPath->text(), APKProject->text());
  if (problem.isEmpty()) TemplateArchiveReady(&problem);
  if (!problem.isEmpty()) {
    Dialogs::showError(problem, this);
    return;
  }
  const QString p = ProjectPath(*this);
  ContentURL = AppURL->text();
  const lw::ContentChoice content =
      lw::ResolveContent(LocalApp->isChecked(), AppURL->text(), QDir(p).filePath(QStringLiteral("assets")));
  if (content.status == lw::ContentChoice::MissingLocalFile) {
    Dialogs::showMessage(content.message, this);
    OpenAssetsClick();
    return;
  }
  if (content.status == lw::ContentChoice::NoOnlineAddress) {
    Dialogs::showMessage(content.message, this);
    return;
  }
  ContentURL = content.contentUrl;
  if (AppURL->text() != content.appUrl) AppURL->setText(content.appUrl);

  if (!lw::EmptyProjectBuildFolders(APKPath->text(), APKProject->text(), &problem)) {
    Dialogs::showError(problem, this);
    return;
  }
  CreateAndBuildProject();
}

lw::BuildRequest TWizardBox::Request() const {
  lw::BuildRequest r;
  r.kind = Variant.kindle ? lw::WizardKind::Kindle : lw::WizardKind::Android;
  r.flavour = flavour;
  r.sdkFolder = DroidSDK->text();
  r.jdkFolder = JDK->text();
  r.antPath = ANT->text();
  r.webViewFolder = WebView ? WebView->text() : QString();
  lw::ProjectFields& f = r.fields;
  f.workspace = APKPath->text();
  f.project = APKProject->text();
  f.appName = APKName->text();
  f.packageId = APKID->text();
  f.apiLevel = APILevel;
  f.versionCode = VCode->value();
  f.versionName = VName->text();
  f.fullScreen = AppFull->isChecked();
  f.hideMenu = OMenu->isChecked();
  f.noCache = NoCache->isChecked();
  f.contentUrl = ContentURL;
  r.launcherIcons = LauncherIcons;
  r.storeFile = storefile->text();
  r.keyAlias = KeyAlias->text();
  r.storePassword = storepass1->text();
  r.keyPassword = PassEdit->text();
  return r;
}

void TWizardBox::CreateAndBuildProject() {
  QString problem;
  if (!TemplateArchiveReady(&problem)) {
    Dialogs::showError(problem, this);
    return;
  }
  TPakArchive* pak = TemplatePak;
  const lw::ExtractEntryFn extract = [pak](const QString& entry, const QString& target, QString* error) {
    return pak->ExtractEntry(entry, target, error);
  };
  const lw::BuildRunResult run = lw::RunBuild(Request(), extract);
  if (run.created) {
    CMemo->clear();
    for (const QString& line : run.log) CMemo->appendPlainText(line);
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
