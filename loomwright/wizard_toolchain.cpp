// Tool locations, the tool-chain check and the API target list.
#include <QFileInfo>

#include "process.h"
#include "wizard_form.h"

using qb::Dialogs;

namespace {
bool IsFile(const QString& path) { return QFileInfo(path).isFile(); }
}  // namespace

lw::ToolLocations TWizardBox::Locations() const {
  lw::ToolLocations where;
  where.sdk = DroidSDK->text();
  where.jdk = JDK->text();
  where.ant = ANT->text();
  if (WebView) where.webView = WebView->text();
  return where;
}

void TWizardBox::PickDroidFolderClick() {
  if (!SelectDir.execute(this)) return;
  const QString folder = qb::NativePath(flavour, SelectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(flavour);
  const bool android = IsFile(folder + names.android);
  const bool adb = IsFile(folder + names.adb);
  const QList<lw::LogLine> lines = lw::SdkFolderLines(flavour, android, adb);
  Log(lines.first());
  if (android) {
    DroidSDK->setText(folder);
    SettingsChanged = true;
  }
  for (int i = 1; i < lines.size(); ++i) Log(lines.at(i));
}

void TWizardBox::PickJDKFolderClick() {
  if (!SelectDir.execute(this)) return;
  const QString folder = qb::NativePath(flavour, SelectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(flavour);
  const bool javac = IsFile(folder + names.javac);
  if (javac) {
    JDK->setText(folder);
    SettingsChanged = true;
  }
  for (const lw::LogLine& line :
       lw::JdkFolderLines(flavour, javac, IsFile(folder + names.keytool), IsFile(folder + names.jarsigner)))
    Log(line);
}

void TWizardBox::OpenANTClick() {
  const lw::AntPick pick = lw::AntPickDialog(flavour);
  OpenD.defaultExt = pick.defaultExt;
  OpenD.filter = pick.filter;
  OpenD.fileName = pick.fileName;
  if (!OpenD.execute(this)) return;
  ANT->setText(qb::NativePath(flavour, OpenD.fileName));
  Log(lw::AntAddedLine());
  SettingsChanged = true;
}

void TWizardBox::OpenWebJarClick() {
  if (!WebView || !SelectDir.execute(this)) return;
  const QString folder = qb::NativePath(flavour, SelectDir.fileName);
  const lw::ToolNames names = lw::ToolFileNames(flavour);
  const bool iface = IsFile(folder + names.awvInterface);
  if (iface) {
    WebView->setText(folder);
    SettingsChanged = true;
  }
  for (const lw::LogLine& line : lw::WebViewFolderLines(iface, IsFile(folder + names.awvFactory))) Log(line);
}

void TWizardBox::CheckToolChain() {
  const QList<lw::ToolCheck> checks = lw::ToolChainChecks(flavour, Variant.kindle);
  const int failing = lw::FirstFailingCheck(checks, Locations());
  ToolsReady = failing < 0;
  if (!ToolsReady) Dialogs::showMessage(checks.at(failing).message, this);
}

void TWizardBox::FillTargetList() {
  APIBox->clear();
  APIBox->addItems(lw::SortTargets(lw::ListPlatformTargets(DroidSDK->text() + lw::ToolFileNames(flavour).platforms)));
  if (APIBox->count() > 0) APIBox->setCurrentIndex(0);
}

void TWizardBox::ReloadAPISClick() {
  FillTargetList();
  if (APIBox->count() == 0) {
    Log(QStringLiteral("No Android platform images installed!"));
    Log(QStringLiteral("Click \"Manage\" and install Android 3.2 or newer SDK platform."));
  }
  const qb::ProcessSpec spec = lw::ListTargetsSpec(flavour, DroidSDK->text());
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  if (!outcome.started) {
    Dialogs::showError(QStringLiteral("Cannot run \"%1\": %2").arg(spec.program, outcome.errorText), this);
    return;
  }
  CMemo->clear();
  Log(QStringLiteral("Installed platforms:"));
  for (const QString& line : lw::OutputLines(outcome.output)) Log(line);
}

void TWizardBox::ManageAPISClick() {
  const lw::ToolNames names = lw::ToolFileNames(flavour);
  const QString sdk = DroidSDK->text();
  if (!names.sdkManager.isEmpty() && IsFile(sdk + names.sdkManager)) {
    qb::OpenWithDefault(sdk + names.sdkManager);
    return;
  }
  qb::Processes().startDetached(lw::SdkManagerSpec(flavour, sdk));
}

void TWizardBox::RAndToolsClick() {
  Dialogs::messageDlg(QStringLiteral("Required Android tools"), Variant.requiredToolsText, QMessageBox::Information,
                      QMessageBox::Ok, this);
}
