#include "install_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

#include "config_page.h"
#include "build_process.h"
#include "build_script.h"
#include "bundle_manifest.h"
#include "device_commands.h"
#include "process.h"
#include "program_folder.h"
#include "tool_paths.h"
#include "widget_factory.h"

namespace qq = qb::quillbox;
using qb::ui::MakeButton;

TInstallPage::TInstallPage(TFileDialogs& dialogs, const TConfigPage& config, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), config_(config) {
  setObjectName(QStringLiteral("TestTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addWidget(
      new QLabel(tr("You can test your mobile application on desktop using AIR Debug Launcher (ADL)"), this));

  auto* xmlRow = new QHBoxLayout;
  descriptorEdit_ = qb::ui::MakeEdit(this, "XML");
  openDescriptorButton_ = MakeButton(this, "OpenAppXML", tr("Open"));
  xmlRow->addWidget(descriptorEdit_, 1);
  xmlRow->addWidget(openDescriptorButton_);
  layout->addLayout(xmlRow);

  auto* adlRow = new QHBoxLayout;
  noDebugCheck_ = qb::ui::MakeCheck(this, "nodebug", tr("No debugging"));
  noDebugCheck_->setToolTip(tr("Turn off ADL debugging. It may run a little bit faster."));
  screenBox_ = qb::ui::MakeCombo(this, "ScreenBox", qq::ScreenSizes(), QString(), true);
  screenBox_->setCurrentIndex(0);
  screenBox_->setToolTip(qb::Dialogs::displayText(
      tr("Screen size emulation. \r\nYou may see how your app looks on a \r\ndifferent devices and DPI.")));
  previewButton_ = MakeButton(this, "RunADL", tr("Test"));
  adlRow->addWidget(noDebugCheck_);
  adlRow->addWidget(new QLabel(tr("Screen Size:"), this));
  adlRow->addWidget(screenBox_, 1);
  adlRow->addWidget(previewButton_);
  layout->addLayout(adlRow);

  layout->addWidget(new QLabel(tr("APK package to install on device/emulator:"), this));
  auto* apkRow = new QHBoxLayout;
  apkEdit_ = qb::ui::MakeEdit(this, "APK");
  openApkButton_ = MakeButton(this, "OpenAPK", tr("Open APK File"));
  installButton_ = MakeButton(this, "InstallAPK", tr("Install"));
  uninstallButton_ = MakeButton(this, "UnistallAPK", tr("Uninstall"));
  apkRow->addWidget(apkEdit_, 1);
  apkRow->addWidget(openApkButton_);
  apkRow->addWidget(installButton_);
  apkRow->addWidget(uninstallButton_);
  layout->addLayout(apkRow);
  auto* advice = new QLabel(qb::Dialogs::displayText(
                                tr("You must have USB debugging enabled on your device and also installed ADB "
                                   "drivers.\r\nGoto Settings->Applications->Development and check Android "
                                   "debugging.\r\nYou always test your application by copying it into device memory "
                                   "card.")),
                            this);
  advice->setWordWrap(true);
  layout->addWidget(advice);

  busyLabel_ = qb::ui::Named(new QLabel(this), "BusyLabel");
  layout->addWidget(busyLabel_);
  output_ = qb::ui::Named(new QPlainTextEdit(this), "ADBMemo");
  output_->setReadOnly(true);
  output_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(output_, 1);

  connect(openDescriptorButton_, &QPushButton::clicked, this, &TInstallPage::chooseDescriptor);
  connect(previewButton_, &QPushButton::clicked, this, &TInstallPage::previewDescriptor);
  connect(openApkButton_, &QPushButton::clicked, this, &TInstallPage::chooseApk);
  connect(installButton_, &QPushButton::clicked, this, &TInstallPage::installApk);
  connect(uninstallButton_, &QPushButton::clicked, this, &TInstallPage::explainUninstall);
}

void TInstallPage::chooseDescriptor() {
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = tr("Open app descriptor"),
                .filter = QStringLiteral("XML Descriptor (*.xml)|*.xml"),
                .defaultExt = QStringLiteral(".xml"),
                .initialDir = qq::DialogStartFolder(
                    {qq::FolderPart(descriptorEdit_->text()), qq::FolderPart(appDescriptor_)}, qb::ProgramFolder())});
  if (open.execute(this)) descriptorEdit_->setText(qb::NativePath(qb::HostFlavour(), open.fileName));
}

void TInstallPage::chooseApk() {
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = tr("Pick APK file to install"),
                .filter = tr("Android packages (*.apk)|*.apk|Android App Bundles (*.aab)|*.aab"),
                .defaultExt = QStringLiteral(".apk"),
                .initialDir = qq::FolderPart(apkEdit_->text())});
  if (open.execute(this)) apkEdit_->setText(qb::NativePath(qb::HostFlavour(), open.fileName));
}

void TInstallPage::setAppDescriptor(const QString& path) { appDescriptor_ = path; }

void TInstallPage::installApk() {
  // An App Bundle is installed by the AIR packager, which makes the
  // device's APKs from it.
  if (qq::OutputFitsPackage(apkEdit_->text(), qq::PackageKind::Bundle)) {
    installBundle();
    return;
  }
  if (!qq::OutputFitsPackage(apkEdit_->text(), qq::PackageKind::Apk)) {
    qb::Dialogs::showMessage(QLatin1String(qq::kOpenApkFirst), this);
    return;
  }
  if (qq::IsUnsetPath(config_.adb())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kNoAdbPath), this);
    emit pageWanted(QuillboxPage::Configuration);
    return;
  }
  runTool(qq::InstallCommand(config_.adb(), apkEdit_->text()));
}

void TInstallPage::installBundle() {
  if (qq::IsUnsetPath(config_.airSdk())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kBundleNeedsAirSdk), this);
    emit pageWanted(QuillboxPage::Configuration);
    return;
  }
  const qb::Flavour f = qb::HostFlavour();
  // adt runs the Java of the settings, as the build script does.
  const QMap<QString, QString> environment = qq::AdtEnvironment(f, config_.javaFolder(), qEnvironmentVariable("PATH"));
  qb::ProcessSpec install = qq::BundleInstallCommand(f, config_.airSdk(), config_.androidSdkFolder(), apkEdit_->text());
  install.environment = environment;
  if (QString error; !qq::CheckBatchRun(f, install, &error)) {
    qb::Dialogs::showMessage(error, this);
    return;
  }
  // adt installs a bundle only when its app is not on the device yet. The
  // app to remove is the bundle's own, as its manifest names it.
  std::optional<qb::ProcessSpec> uninstall;
  const QString bundleName = qq::NamePart(apkEdit_->text());
  QString id, unread;
  if (!qq::CheckBundleAppId(apkEdit_->text(), &id, &unread)) {
    qb::Dialogs::showMessage(QString::fromLatin1(qq::kBundleIdUnread).arg(bundleName, unread), this);
  } else {
    const auto answer =
        qb::Dialogs::messageDlg(QLatin1String(qq::kReinstallCaption),
                                QString::fromLatin1(qq::kRemoveInstalledApp).arg(id, bundleName), QMessageBox::Question,
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No) return;
    if (answer == QMessageBox::Yes) {
      uninstall = qq::BundleUninstallCommand(f, config_.airSdk(), config_.androidSdkFolder(), id);
      uninstall->environment = environment;
      if (QString error; !qq::CheckBatchRun(f, *uninstall, &error)) {
        qb::Dialogs::showMessage(error, this);
        return;
      }
    }
  }
  // Both outputs stay in the box: the removal's (an app that was not there
  // is no reason to stop) and the install's.
  if (uninstall && !runTool(*uninstall)) return;
  runTool(install, uninstall.has_value());
}

void TInstallPage::explainUninstall() { qb::Dialogs::showMessage(QLatin1String(qq::kUninstallAdvice), this); }

void TInstallPage::previewDescriptor() {
  if (!qq::IsDescriptorPath(descriptorEdit_->text())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kOpenDescriptorFirst), this);
    return;
  }
  if (qq::IsUnsetPath(config_.airSdk())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kCheckAirSdk), this);
    emit pageWanted(QuillboxPage::Install);
    return;
  }
  // A size typed by hand selects no entry: nothing runs then.
  int index = screenBox_->currentIndex();
  if (index >= 0 && screenBox_->currentText() != screenBox_->itemText(index)) index = -1;
  const auto spec = qq::PreviewCommand(qb::HostFlavour(), config_.airSdk(), noDebugCheck_->isChecked(), index,
                                       screenBox_->currentText(), descriptorEdit_->text());
  if (spec) runTool(*spec);
}

bool TInstallPage::runTool(const qb::ProcessSpec& spec, bool append) {
  if (!append) output_->clear();
  const QString& program = spec.program;
  // The window keeps painting while the tool runs but takes no input.
  busyLabel_->setText(tr("Running %1 ... please wait until it ends.").arg(qq::NamePart(program)));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  QApplication::restoreOverrideCursor();
  busyLabel_->clear();
  if (!outcome.started) {
    qb::Dialogs::showError(tr("Cannot start \"%1\": %2").arg(program, outcome.errorText), this);
    return false;
  }
  QString text = QString::fromLocal8Bit(outcome.output);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  if (!text.isEmpty())
    for (const QString& line : text.split(QLatin1Char('\n'))) output_->appendPlainText(line);
  return true;
}
