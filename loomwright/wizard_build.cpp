// The build run of the wizard windows: content address, the SDK's project
// skeleton, the generated files, ant.properties and the build script, and
// the console that runs Ant.
#include <QDir>
#include <QFileInfo>

#include "ant_build.h"
#include "process.h"
#include "project_folders.h"
#include "project_generator.h"
#include "text_file.h"
#include "wizard_form.h"

#ifdef Q_OS_WIN
#include "win/win_platform.h"
#endif

using qb::Dialogs;

namespace {

QString ProjectPath(const TWizardBox& box) {
  return lw::ProjectFolder(qb::HostFlavour(), box.APKPath->text(), box.APKProject->text());
}

lw::AntFilesInput AntInput(const TWizardBox& box) {
  lw::AntFilesInput in;
  in.kind = box.variant().kindle ? lw::WizardKind::Kindle : lw::WizardKind::Android;
  in.flavour = box.flavour;
  in.projectFolder = ProjectPath(box);
  in.project = box.APKProject->text();
  in.storeFile = box.storefile->text();
  in.keyAlias = box.KeyAlias->text();
  in.jdkFolder = box.JDK->text();
  in.antPath = box.ANT->text();
  return in;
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

void TWizardBox::WriteAntProperties() {
  QString error;
  if (!lw::WriteAntPropertiesFile(AntInput(*this), &error)) throw lw::GenerationError(error);
}

void TWizardBox::CreateAndBuildProject() {
  const QString p = ProjectPath(*this);
  const QString sdk = DroidSDK->text();
  const qb::ProcessSpec create =
      lw::CreateProjectSpec(flavour, sdk, APILevel, APKProject->text(), p, APKID->text());
  const qb::ProcessOutcome outcome = qb::Processes().run(create);
  if (!outcome.started) {
    Dialogs::showError(QStringLiteral("Failed to execute \"%1\": %2")
                           .arg(lw::CreateProjectCommandLine(flavour, sdk, APILevel, APKProject->text(), p,
                                                             APKID->text()),
                                outcome.errorText),
                       this);
    return;
  }
  CMemo->clear();
  for (const QString& line : lw::SplitLines(outcome.output)) CMemo->appendPlainText(line);

  try {
    GenerateProject();
    WriteAntProperties();
    QString error;
    if (!lw::WriteCustomRules(AntInput(*this), &error) || !lw::WriteBuildScript(AntInput(*this), &error))
      throw lw::GenerationError(error);
  } catch (const lw::GenerationError& e) {
    Dialogs::showError(e.text, this);
    return;
  }

  if (QFileInfo(QDir(p).filePath(QStringLiteral("build.xml"))).isFile()) {
    // The passwords go to this console's environment only; Ant reads them
    // there (custom_rules.xml).
    const QMap<QString, QString> env = lw::SigningEnvironment(storepass1->text(), PassEdit->text());
    QString error;
    bool started = false;
#ifdef Q_OS_WIN
    if (flavour == qb::Flavour::Windows) {
      qb::win::EnvironmentAdditions additions;
      for (auto it = env.constBegin(); it != env.constEnd(); ++it)
        additions.emplace_back(it.key().toStdWString(), it.value().toStdWString());
      std::wstring why = lw::WindowsConsoleProblem(QDir::toNativeSeparators(p)).toStdWString();
      if (why.empty())
        started = qb::win::StartCmdConsole(lw::WindowsConsoleParameters(QDir::toNativeSeparators(p)).toStdWString(),
                                         std::wstring(), additions, &why);
      error = QString::fromStdWString(why);
    } else
#endif
    {
      started = qb::StartConsole(p, QDir(p).filePath(lw::BuildScriptName(flavour)), env, &error);
    }
    if (!started) Dialogs::showError(error, this);
  }
  qb::OpenWithDefault(p);
}
