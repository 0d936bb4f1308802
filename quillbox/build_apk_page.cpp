#include "build_apk_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "build_process.h"
#include "build_script.h"
#include "config_page.h"
#include "descriptor.h"
#include "desktop.h"
#include "notice.h"
#include "process.h"
#include "text_file.h"
#include "tool_paths.h"
#include "widget_factory.h"
#include "xml_doc.h"

namespace qq = qb::quillbox;
using qb::ui::MakeButton;
using qb::ui::MakeEdit;

TBuildApkPage::TBuildApkPage(TFileDialogs& dialogs, const TConfigPage& config, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), config_(config) {
  setObjectName(QStringLiteral("APKTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  buildDescriptorRows(layout);
  buildPackageRows(layout);
}

void TBuildApkPage::buildDescriptorRows(QVBoxLayout* layout) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  descriptorEdit_ = MakeEdit(this, "AppXML");
  descriptorEdit_->setReadOnly(true);
  openDescriptorButton_ = MakeButton(this, "BGRAButton1", tr("Open"));
  checkDescriptorButton_ = MakeButton(this, "ValidateXML", tr("Check"));
  checkDescriptorButton_->setEnabled(false);
  grid->addWidget(new QLabel(tr("Application Descriptor XML:"), this), 0, 0, 1, 3);
  grid->addWidget(descriptorEdit_, 1, 0);
  grid->addWidget(openDescriptorButton_, 1, 1);
  grid->addWidget(checkDescriptorButton_, 1, 2);
  mainFileEdit_ = MakeEdit(this, "MainFile", tr("Main SWF file"));
  openMainFileButton_ = MakeButton(this, "OpenContentBtn", tr("Open"));
  grid->addWidget(new QLabel(tr("Main content file:"), this), 2, 0, 1, 3);
  grid->addWidget(mainFileEdit_, 3, 0);
  grid->addWidget(openMainFileButton_, 3, 1);
  layout->addLayout(grid);

  connect(openDescriptorButton_, &QPushButton::clicked, this, &TBuildApkPage::chooseDescriptor);
  connect(checkDescriptorButton_, &QPushButton::clicked, this, &TBuildApkPage::checkDescriptor);
  connect(openMainFileButton_, &QPushButton::clicked, this, &TBuildApkPage::chooseMainFile);
  connect(descriptorEdit_, &QLineEdit::textChanged, this, &TBuildApkPage::descriptorPathChanged);
}

void TBuildApkPage::buildPackageRows(QVBoxLayout* layout) {
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);
  apkFileEdit_ = MakeEdit(this, "APKFile", tr("Select where to save generated APK file"));
  pickApkButton_ = MakeButton(this, "PickAPKBtn", tr("Select"));
  passwordEdit_ = qb::ui::MakePasswordEdit(this, "PassEdit", tr("Will be asked if not provided"));
  // The line edit takes its password character from the style only at a
  // style change, and inside the styled window its own style sheet makes
  // none: apply the sheet and send it.
  passwordEdit_->ensurePolished();
  QEvent styleChange(QEvent::StyleChange);
  QCoreApplication::sendEvent(passwordEdit_, &styleChange);
  grid->addWidget(new QLabel(tr("APK Output File:"), this), 0, 0, 1, 2);
  grid->addWidget(apkFileEdit_, 1, 0);
  grid->addWidget(pickApkButton_, 1, 1);
  grid->addWidget(new QLabel(tr("Developer Cerificate Password:"), this), 2, 0, 1, 2);
  grid->addWidget(passwordEdit_, 3, 0);
  layout->addLayout(grid);

  auto* choices = new QHBoxLayout;
  packageBox_ = qb::ui::MakeCombo(this, "PackageBox", {tr("APK"), tr("App Bundle (.aab)")}, tr("APK"), false);
  packageBox_->setToolTip(qb::Dialogs::displayText(
      tr("APK: a package to install on a phone.\r\nApp Bundle (.aab): what Google Play takes for new apps; it "
         "needs an Android SDK and a JDK 17.")));
  archBox_ = qb::ui::MakeCombo(this, "ArchBox", qq::Architectures(), qq::Architectures().first(), false);
  archBox_->setToolTip(qb::Dialogs::displayText(
      tr("Processor of the APK (adt -arch, AIR SDK 33 and newer): armv8 for 64-bit phones, which most phones "
         "of today are\r\nand Google Play requires; all for every processor. App Bundles carry the "
         "descriptor's buildArchitectures.")));
  choices->addWidget(new QLabel(tr("Package:"), this));
  choices->addWidget(packageBox_);
  choices->addSpacing(12);
  choices->addWidget(new QLabel(tr("Architecture:"), this));
  choices->addWidget(archBox_);
  archNote_ = qb::ui::Named(new QLabel(this), "ArchNote");
  archNote_->setWordWrap(true);
  choices->addWidget(archNote_, 1);
  layout->addLayout(choices);
  processHint_ = qb::ui::Named(new QLabel(this), "BuildProcessHint");
  processHint_->setWordWrap(true);
  layout->addWidget(processHint_);

  auto* listRow = new QHBoxLayout;
  auto* hint = new QLabel(
      qb::Dialogs::displayText(tr("Additional files like icons,game levels.\r\nMust be in a root directory.")), this);
  listRow->addWidget(hint, 1);
  addFileButton_ = MakeButton(this, "AddFile", tr("Add File"));
  addFolderButton_ = MakeButton(this, "AddFolder", tr("Add Directory"));
  listRow->addWidget(addFileButton_);
  listRow->addWidget(addFolderButton_);
  layout->addLayout(listRow);

  // Made before the list it stands above, so Tab reaches it first.
  buildButton_ = MakeButton(this, "BuildAPK", tr("Build APK"));
  packageList_ = qb::ui::Named(new QListWidget(this), "FileBox");
  packageList_->setFixedHeight(162);
  packageList_->setSelectionMode(QAbstractItemView::SingleSelection);
  packageList_->setToolTip(qb::Dialogs::displayText(
      tr("Put here all the files required by your Flash application to\r\nrun properly like external game levels or "
         "additional music. \r\nAvoid using spaces and special characters in filenames and \r\ndon't add main Flash "
         "directory itself.\r\n\r\nMost times you will only need to put here icons folder.\r\nDon't add a certificate "
         "or application descriptor.")));
  packageList_->setContextMenuPolicy(Qt::CustomContextMenu);
  packageMenu_ = qb::ui::Named(new QMenu(packageList_), "FilesPopup");
  removeAction_ = qb::ui::Named(packageMenu_->addAction(tr("Remove Selected")), "RemoveItem");
  clearAction_ = qb::ui::Named(packageMenu_->addAction(tr("Clear All")), "CleanItems");

  auto* buildRow = new QHBoxLayout;
  buildRow->addStretch(1);
  buildRow->addWidget(buildButton_);
  layout->addLayout(buildRow);
  layout->addStretch(1);
  layout->addWidget(packageList_);

  connect(pickApkButton_, &QPushButton::clicked, this, &TBuildApkPage::chooseApkFile);
  connect(addFileButton_, &QPushButton::clicked, this, &TBuildApkPage::addFile);
  connect(addFolderButton_, &QPushButton::clicked, this, &TBuildApkPage::addFolder);
  connect(buildButton_, &QPushButton::clicked, this, &TBuildApkPage::buildApk);
  connect(packageBox_, &QComboBox::activated, this, &TBuildApkPage::packageKindChanged);
  connect(descriptorEdit_, &QLineEdit::textChanged, this, &TBuildApkPage::refreshBuildProcess);
  connect(packageMenu_, &QMenu::aboutToShow, this, &TBuildApkPage::updatePackageMenu);
  connect(removeAction_, &QAction::triggered, this, &TBuildApkPage::removeSelectedEntry);
  connect(clearAction_, &QAction::triggered, this, &TBuildApkPage::clearEntries);
  connect(packageList_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { packageMenu_->popup(packageList_->viewport()->mapToGlobal(at)); });
}

void TBuildApkPage::setDescriptorPath(const QString& path) {
  descriptorEdit_->setText(path);
  // The package list belongs to the descriptor's folder: what another
  // descriptor's folder held leaves it.
  QStringList listed;
  for (int i = 0; i < packageList_->count(); ++i) listed << packageList_->item(i)->text();
  const qq::PackageListSplit split = qq::SplitPackageList(listed, qq::FolderPart(path));
  if (split.dropped.isEmpty()) return;
  packageList_->clear();
  packageList_->addItems(split.kept);
  qb::ShowNotice(window(), tr("Additional files"),
                 tr("Not found in the folder of %1, so left out of the package list:\r%2")
                     .arg(qq::NamePart(path), split.dropped.join(QStringLiteral("\r"))),
                 0, 2, 10, 61);
}

void TBuildApkPage::setBuildChoices(const qq::BuildChoices& choices) {
  if (qq::IsArchitecture(choices.arch)) archBox_->setCurrentText(choices.arch);
  chosenKind_ = choices.kind;
  refreshBuildProcess();
}

qq::PackageKind TBuildApkPage::packageKind() const {
  return packageBox_->currentIndex() == 1 ? qq::PackageKind::Bundle : qq::PackageKind::Apk;
}

qq::BuildProcess TBuildApkPage::buildProcess() const {
  const qb::Flavour f = qb::HostFlavour();
  return qq::ChooseBuildProcess(qq::ReadAirSdk(f, config_.airSdk()),
                                qq::ReadDescriptorBuildFile(descriptorEdit_->text()),
                                {chosenKind_, archBox_->currentText()});
}

void TBuildApkPage::refreshBuildProcess() {
  const qq::BuildProcess process = buildProcess();
  // An old SDK builds APKs only: the box shows it, the user's choice waits.
  packageBox_->setCurrentIndex(process.kind == qq::PackageKind::Bundle ? 1 : 0);
  packageBox_->setEnabled(process.modernSdk);
  archBox_->setEnabled(process.archChoosable);
  archNote_->setText(process.archNote);
  processHint_->setText(process.hint);
  followPackageKind(process.kind);
}

void TBuildApkPage::packageKindChanged() {
  chosenKind_ = packageKind();
  refreshBuildProcess();
}

void TBuildApkPage::followPackageKind(qq::PackageKind kind) {
  const QString out = qq::OutputForPackage(apkFileEdit_->text(), kind);
  if (out != apkFileEdit_->text()) apkFileEdit_->setText(out);
}

void TBuildApkPage::enableDescriptorCheck() { checkDescriptorButton_->setEnabled(true); }
void TBuildApkPage::setMainFile(const QString& name) { mainFileEdit_->setText(name); }

void TBuildApkPage::addPackageEntry(const QString& entry) {
  packageList_->addItem(entry);
  sortPackageList();
}

void TBuildApkPage::sortPackageList() {
  QStringList items;
  for (int i = 0; i < packageList_->count(); ++i) items << packageList_->item(i)->text();
  packageList_->clear();
  packageList_->addItems(qq::SortPackageList(items));
}

// ---- descriptor ----

void TBuildApkPage::chooseDescriptor() {
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = TFileDialogs::openFileTitle(),
                .filter = QStringLiteral("XML Descriptor (*.xml)|*.xml"),
                .initialDir = qq::FolderPart(descriptorEdit_->text())});
  if (!open.execute(this)) return;
  const QString path = open.fileName;
  setDescriptorPath(path);
  enableDescriptorCheck();
  emit descriptorChosen(path);
}

void TBuildApkPage::checkDescriptor() {
  const QString path = descriptorEdit_->text();
  if (path.isEmpty() || !QFileInfo(path).isFile()) {
    qb::Dialogs::showMessage(tr("Application descriptor XML wasn't found!\rMaybe you moved or renamed this file.\rIt "
                                "makes me feel depressed now... please fix it and load XML again :P"),
                             this);
    return;
  }
  pugi::xml_document doc;
  QString error;
  if (!qb::xml::LoadFile(doc, path, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  if (doc.document_element().child("android"))
    qb::ShowNotice(window(), tr("XML validated"),
                   tr("I found some tasty Android config.\rStill you can check it manualy with external editor if "
                      "it's not missing icons and etc."),
                   0, 2, 10, 5);
  else
    qb::ShowNotice(window(), tr("We have a problem"),
                   tr("I can't find Android config in XML.\rUse \"Application XML\" tab to add default Android "
                      "manifest."),
                   1, 1, 10, 5);
}

void TBuildApkPage::chooseMainFile() {
  qb::FileDialog& open = dialogs_.OpenD;
  open.prepare({.title = TFileDialogs::openDTitle(),
                .filter = TFileDialogs::openDFilter(),
                .initialDir = qq::FolderPart(descriptorEdit_->text())});
  if (!open.execute(this)) return;
  // A file in a folder below the descriptor's keeps its path from there.
  mainFileEdit_->setText(qq::ContentPathFor(open.fileName, descriptorEdit_->text()));
}

// ---- package ----

void TBuildApkPage::chooseApkFile() {
  qb::FileDialog& save = dialogs_.SaveFile;
  const bool bundle = packageKind() == qq::PackageKind::Bundle;
  // It opens where the last package went, else in the descriptor's folder.
  const QString outFolder = qq::FolderPart(apkFileEdit_->text());
  save.prepare({.title = tr("Save application as..."),
                .filter = bundle ? tr("Android App Bundle(*.aab)|*.aab") : tr("Android Package(*.apk)|*.apk"),
                .defaultExt = qq::PackageExtension(packageKind()),
                .initialDir = outFolder.isEmpty() ? qq::FolderPart(descriptorEdit_->text()) : outFolder});
  if (!save.execute(this)) return;
  apkFileEdit_->setText(qb::NativePath(qb::HostFlavour(), save.fileName));
}

// Files join the package from the descriptor's folder: without one there
// is nothing to add from.
bool TBuildApkPage::hasDescriptor(int noticeSeconds) {
  if (qq::IsDescriptorPath(descriptorEdit_->text())) return true;
  qb::ShowNotice(window(), tr("We have a problem"),
                 tr("Please first load an app XML config file.\rI need to find out where is the root directory."), 0, 2,
                 10, noticeSeconds);
  return false;
}

void TBuildApkPage::addFile() {
  if (!hasDescriptor(61)) return;
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = TFileDialogs::openFileTitle(),
                .filter = tr("All Files(*.*)|*.*"),
                .initialDir = qq::FolderPart(descriptorEdit_->text())});
  if (!open.execute(this)) return;
  const QString name = QFileInfo(open.fileName).fileName();
  QString refusal;
  if (!qq::CheckPackageFile(name, descriptorEdit_->text(), mainFileEdit_->text(), &refusal)) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  addPackageEntry(name);
}

void TBuildApkPage::addFolder() {
  if (!hasDescriptor(5)) return;
  qb::FileDialog& select = dialogs_.SelectDir;
  select.prepare({.title = TFileDialogs::selectDirTitle(), .initialDir = qq::FolderPart(descriptorEdit_->text())});
  if (!select.execute(this)) return;
  QString entry, refusal;
  if (!qq::CheckPackageFolderChoice(qb::HostFlavour(), select.fileName, &entry, &refusal)) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  addPackageEntry(entry);
}

void TBuildApkPage::updatePackageMenu() {
  removeAction_->setEnabled(!packageList_->selectedItems().isEmpty());
  clearAction_->setEnabled(packageList_->count() > 0);
}

void TBuildApkPage::removeSelectedEntry() {
  const QList<QListWidgetItem*> selected = packageList_->selectedItems();
  if (selected.size() == 1) delete packageList_->takeItem(packageList_->row(selected.first()));
}

void TBuildApkPage::clearEntries() { packageList_->clear(); }

// ---- build ----

void TBuildApkPage::buildApk() {
  if (!qq::IsSafeFileName(mainFileEdit_->text())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kUnsafeFileName), this);
    return;
  }
  refreshBuildProcess();
  const qq::BuildProcess process = buildProcess();
  if (!qq::BuildFieldsGiven(descriptorEdit_->text(), apkFileEdit_->text(), mainFileEdit_->text(), process.kind)) {
    qb::ShowNotice(window(), tr("I think we have a problem!"),
                   tr("Make sure you have provided XML configuration.\rAlso make sure you provided main app "
                      "file and\rdefined output APK filename."),
                   1, 2, 10, 61);
    return;
  }
  const QStringList problems = qq::BuildInputProblems(descriptorEdit_->text(), mainFileEdit_->text());
  for (const QString& problem : problems) qb::Dialogs::showMessage(problem, this);
  if (!problems.isEmpty()) return;
  // adt refuses a namespace newer than its SDK: say which SDK it needs,
  // in one notice however often Build is pressed.
  QString tooNew;
  if (!qq::CheckDescriptorNamespace(descriptorEdit_->text(), qq::ReadAirSdk(qb::HostFlavour(), config_.airSdk()),
                                    &tooNew)) {
    qb::CloseNotices(qq::NamespaceNoticeTitle());
    qb::ShowNotice(window(), qq::NamespaceNoticeTitle(), tooNew, 1, 2, 10, 61);
    qInfo().noquote() << qq::BuildStoppedLine(tooNew);
    return;
  }
  if (QString error; !qq::CheckOutputFolder(apkFileEdit_->text(), &error)) {
    qb::Dialogs::showMessage(error, this);
    return;
  }
  if (process.gradle && !checkGradleTools()) return;
  emit buildChoicesUsed({chosenKind_, archBox_->currentText()});
  writeBuildScript();
}

bool TBuildApkPage::checkGradleTools() {
  // The Java setting is asked for its version.
  const qb::ProcessOutcome outcome =
      qb::Processes().run(qq::JavaVersionCommand(qb::HostFlavour(), config_.javaFolder()));
  const QStringList problems = qq::GradleToolProblems(config_.androidSdkFolder(), config_.javaFolder(),
                                                      outcome.started ? qq::JavaMajorVersion(outcome.output) : 0);
  for (const QString& problem : problems) qb::Dialogs::showMessage(problem, this);
  return problems.isEmpty();
}

void TBuildApkPage::writeBuildScript() {
  const qb::Flavour f = qb::HostFlavour();
  qq::BuildScriptInput in;
  in.airSdk = config_.airSdk();
  in.java = config_.javaFolder();
  in.certificate = config_.certificate();
  in.withPassword = qq::HasPassword(passwordEdit_->text());
  in.apkFile = apkFileEdit_->text();
  in.descriptorName = qq::NamePart(descriptorEdit_->text());
  in.mainFile = mainFileEdit_->text();
  QStringList listed;
  for (int i = 0; i < packageList_->count(); ++i) listed << packageList_->item(i)->text();
  // The icons the descriptor names join the package wherever they lie.
  QStringList icons;
  QString error;
  if (!qq::DescriptorIconFiles(descriptorEdit_->text(), &icons, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  // An icon adt cannot be given stops here, not at adt's error 303.
  if (const QStringList left = qq::IconPackageProblems(f, icons, qq::FolderPart(descriptorEdit_->text()));
      !left.isEmpty()) {
    qb::Dialogs::showMessage(left.join(QLatin1Char('\r')), this);
    return;
  }
  in.packageEntries = qq::BuildPackageList(f, listed, icons);
  in.rootFolder = qq::FolderPart(descriptorEdit_->text());
  qq::ApplyBuildProcess(buildProcess(), config_.androidSdkFolder(), &in);

  QString refusal;
  if (!qq::CheckBuildScript(f, in, &refusal) ||
      (in.withPassword && !qq::CheckConsolePassword(f, passwordEdit_->text(), &refusal))) {
    qb::Dialogs::showMessage(refusal, this);
    return;
  }
  const QString script = in.rootFolder + qq::BuildScriptName(f);
  if (!qb::WriteFileAtomic(script, qq::BuildScriptBytes(f, qq::BuildScriptLines(f, in)), &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  qb::ConsoleStart console;
  console.folder = in.rootFolder;
  console.script = script;
  console.windowsParameters = qq::WindowsConsoleParameters(in.rootFolder, script);
  // The password goes to the console's environment only.
  if (in.withPassword)
    console.environment.insert(QLatin1String(qq::kPasswordVariable), qq::ConsolePassword(f, passwordEdit_->text()));
  if (!qb::DesktopServices().startConsole(console, &error)) qb::Dialogs::showError(error, this);
}
