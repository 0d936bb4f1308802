#include "config_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "air_sdk.h"
#include "certificate.h"
#include "certificate_flow.h"
#include "config_file.h"
#include "desktop.h"
#include "program_folder.h"
#include "shell_menu.h"
#include "tool_paths.h"
#include "widget_factory.h"
#include "xml_doc.h"

namespace qq = qb::quillbox;
using qb::ui::MakeButton;
using qb::ui::MakeEdit;

TConfigPage::TConfigPage(TFileDialogs& dialogs, QWidget* parent) : QWidget(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("ConfigTab"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);

  airSdkEdit_ = MakeEdit(this, "AirSDK", tr("A folder containing \"airsdk.xml\" and \"bin\" folder"));
  airSdkButton_ = MakeButton(this, "OpenAIRSDK", tr("Open"));
  adbEdit_ = MakeEdit(this, "AndroidSDK", tr("You don't need whole big SDK just a ADB program from it."));
  adbEdit_->setReadOnly(true);
  adbButton_ = MakeButton(this, "OpenADB", tr("Open"));
  // Made in the order they stand, so Tab follows the screen.
  androidSdkEdit_ =
      MakeEdit(this, "PlatformSDK", tr("Android SDK folder, for App Bundles (found from ADB in its platform-tools)"));
  androidSdkButton_ = MakeButton(this, "OpenPlatformSDK", tr("Open"));
  javaEdit_ = MakeEdit(this, "Java", tr("Java Runtime path"));
  javaEdit_->setReadOnly(true);
  javaButton_ = MakeButton(this, "OpenADB1", tr("Open"));
  certificateEdit_ = MakeEdit(this, "Certificate", tr("Required to sign APK"));
  certificateEdit_->setEnabled(false);
  createCertificateButton_ = MakeButton(this, "CreateCertificate", tr("Create certificate"));
  createCertificateButton_->setToolTip(
      tr("Makes your own signing certificate at this path with the Java "
         "folder's keytool.\nThe password is asked for and never stored."));

  int row = 0;
  grid->addWidget(new QLabel(tr("Adobe AIR SDK Location:"), this), row++, 0, 1, 2);
  grid->addWidget(airSdkEdit_, row, 0);
  grid->addWidget(airSdkButton_, row++, 1);
  grid->addWidget(new QLabel(tr("Android ADB Location: (optional for installing apps on device)"), this), row++, 0, 1,
                  2);
  grid->addWidget(adbEdit_, row, 0);
  grid->addWidget(adbButton_, row++, 1);
  grid->addWidget(new QLabel(tr("Android SDK folder: (for App Bundles; platforms and build-tools in it)"), this), row++,
                  0, 1, 2);
  grid->addWidget(androidSdkEdit_, row, 0);
  grid->addWidget(androidSdkButton_, row++, 1);
  grid->addWidget(new QLabel(tr("Java runtime path:"), this), row++, 0, 1, 2);
  grid->addWidget(javaEdit_, row, 0);
  grid->addWidget(javaButton_, row++, 1);
  grid->addWidget(new QLabel(tr("Developer Certificate:"), this), row++, 0, 1, 2);
  grid->addWidget(certificateEdit_, row, 0);
  grid->addWidget(createCertificateButton_, row++, 1);
  layout->addLayout(grid);

  shellMenuCheck_ =
      qb::ui::MakeCheck(this, "Deploy", tr("Enable Push to SD Card and APK Installation for Windows shell menu"));
  shellMenuCheck_->setToolTip(qb::Dialogs::displayText(
      tr("This options adds a double click APK installation and Push to SD card option for right click "
         "shell menu in Windows explorer.\r\nIt's much easier to test Android applications. ")));
  layout->addWidget(shellMenuCheck_);

  log_ = qb::ui::Named(new QPlainTextEdit(this), "CMemo");
  log_->setReadOnly(true);
  log_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(log_, 1);

  saveButton_ = MakeButton(this, "SaveConfig", tr("Save Configuration"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(saveButton_);
  layout->addLayout(bottom);

  connect(airSdkButton_, &QPushButton::clicked, this, &TConfigPage::chooseAirSdk);
  connect(adbButton_, &QPushButton::clicked, this, &TConfigPage::chooseAdb);
  connect(javaButton_, &QPushButton::clicked, this, &TConfigPage::chooseJava);
  connect(androidSdkButton_, &QPushButton::clicked, this, &TConfigPage::chooseAndroidSdk);
  connect(androidSdkEdit_, &QLineEdit::editingFinished, this, [this] { emit androidSdkChanged(androidSdkFolder()); });
  connect(saveButton_, &QPushButton::clicked, this, &TConfigPage::saveSettings);
  connect(createCertificateButton_, &QPushButton::clicked, this, &TConfigPage::createCertificate);
  connect(shellMenuCheck_, &QCheckBox::toggled, this, &TConfigPage::switchShellMenu);

  javaEdit_->setText(qq::FindJavaFolder(qb::HostFlavour()));
}

QString TConfigPage::airSdk() const { return airSdkEdit_->text(); }
QString TConfigPage::adb() const { return adbEdit_->text(); }
QString TConfigPage::javaFolder() const { return javaEdit_->text(); }
QString TConfigPage::certificate() const { return certificateEdit_->text(); }

QString TConfigPage::androidSdkFolder() const {
  return qq::AndroidSdkFolder(qb::HostFlavour(), androidSdkEdit_->text(), adb());
}

void TConfigPage::keepBuildChoices(const qq::BuildChoices& choices) {
  if (choices == buildChoices_) return;
  buildChoices_ = choices;
  // Only a file the user saved is updated; the choices go into the next
  // save otherwise.
  const QString path = qq::ConfigReadPath();
  if (!QFileInfo(path).isFile()) return;
  pugi::xml_document doc;
  QString error;
  if (!qb::xml::LoadFile(doc, path, &error)) return;
  qq::SetBuildChoices(doc, choices);
  if (!qb::xml::SaveFile(doc, qq::ConfigWritePath(), &error)) qb::Dialogs::showError(error, this);
}

void TConfigPage::chooseAndroidSdk() {
  qb::FileDialog& select = dialogs_.SelectDir;
  select.prepare({.title = tr("Select the Android SDK folder"), .initialDir = androidSdkFolder()});
  if (!select.execute(this)) return;
  androidSdkEdit_->setText(qb::NativePath(qb::HostFlavour(), select.fileName));
  emit androidSdkChanged(androidSdkFolder());
}

void TConfigPage::addLog(const QString& line) { log_->appendPlainText(line); }

bool TConfigPage::loadSettings() {
  QString problem;
  switch (qq::LoadConfigFile(qq::ConfigReadPath(), settings_, &problem)) {
    case qq::SettingsLoad::Missing: return false;
    case qq::SettingsLoad::Unreadable:
      // An unreadable file counts as none: the user saves a new one.
      qb::Dialogs::showError(problem, this);
      return false;
    case qq::SettingsLoad::Read: break;
  }
  const qq::ConfigRead read = qq::ReadConfigDoc(settings_);
  if (read.androidSdk) adbEdit_->setText(*read.androidSdk);
  if (read.airPath) airSdkEdit_->setText(*read.airPath);
  if (read.java) javaEdit_->setText(*read.java);
  javaSetting_ = read.java.value_or(QString());
  if (read.deploy) shellMenuCheck_->setChecked(*read.deploy);
  if (read.androidSdkFolder) androidSdkEdit_->setText(*read.androidSdkFolder);
  // A folder of its own holds; without one the field shows the default.
  androidSdkEdit_->setText(qq::AndroidSdkFolder(qb::HostFlavour(), androidSdkEdit_->text(), adb()));
  buildChoices_ = qq::SettingsBuildChoices(read);
  emit airSdkChanged(airSdk());
  emit androidSdkChanged(androidSdkFolder());
  return true;
}

bool TConfigPage::checkTools() {
  const qb::Flavour f = qb::HostFlavour();
  certificateEdit_->setText(qq::CertificatePath(f, qb::UserFilesFolder(QStringLiteral("Quillbox"))));
  const qq::ToolCheck check = qq::ToolProblems(f, airSdk(), javaFolder(), certificate());
  if (check.airMissing) {
    airSdkEdit_->clear();
    emit airSdkChanged(QString());
  }
  if (check.javaMissing) javaEdit_->clear();
  if (check.certificateMissing) certificateEdit_->clear();
  if (!check.failed()) return true;
  qb::Dialogs::showMessage(check.boxText(), this);
  return false;
}

void TConfigPage::saveSettings() {
  const qb::Flavour f = qb::HostFlavour();
  const QStringList refusal = qq::SettingsProblems(f, airSdk(), javaFolder(), certificate());
  if (!refusal.isEmpty()) {
    for (const QString& line : refusal) addLog(line);
    return;
  }
  qq::ConfigValues values;
  values.airPath = airSdk();
  values.androidSdk = adb();
  values.java = javaFolder();
  values.deploy = shellMenuCheck_->isChecked();
  // The default is not kept: it follows the ADB setting.
  values.androidSdkFolder = qq::AndroidSdkFolderToKeep(f, androidSdkEdit_->text(), adb());
  values.buildChoices = buildChoices_;
  qq::BuildConfigDoc(settings_, values);
  QString error;
  if (!qb::xml::SaveFile(settings_, qq::ConfigWritePath(), &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  emit settingsSaved();
  emit airSdkChanged(airSdk());
  emit androidSdkChanged(androidSdkFolder());
  addLog(QLatin1String(qq::kConfigSavedLine));
}

void TConfigPage::chooseAirSdk() {
  const qb::Flavour f = qb::HostFlavour();
  qb::FileDialog& select = dialogs_.SelectDir;
  select.prepare({.title = tr("Select the Adobe AIR SDK folder"), .initialDir = airSdk()});
  if (select.execute(this)) {
    airSdkEdit_->setText(qb::WithoutTrailingSeparators(f, qb::NativePath(f, select.fileName)));
    addLog(QLatin1String(qq::RealFileExists(qq::AdtPath(f, airSdk())) ? qq::kAdtFoundLine : qq::kAdtNotFoundLine));
  }
  const QString sdkAdb = qq::SdkAdbPath(f, airSdk());
  if (qq::RealFileExists(sdkAdb) && adb().isEmpty()) {
    addLog(QLatin1String(qq::kAdbFoundLine));
    adbEdit_->setText(sdkAdb);
  }
  emit airSdkChanged(airSdk());
}

void TConfigPage::chooseJava() {
  const bool win = qb::HostFlavour() == qb::Flavour::Windows;
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = tr("Select a Java executable"),
                .filter = win ? tr("Executable Files|*.exe") : tr("Executable Files|*"),
                .fileName = win ? QStringLiteral("java.exe") : QStringLiteral("java"),
                .initialDir = qq::DialogStartFolder({javaFolder(), javaSetting_}, qb::ProgramFolder())});
  if (!open.execute(this)) return;
  javaEdit_->setText(qq::FolderPart(qb::NativePath(qb::HostFlavour(), open.fileName)));
  addLog(QLatin1String(qq::kJavaFoundLine));
}

void TConfigPage::chooseAdb() {
  const bool win = qb::HostFlavour() == qb::Flavour::Windows;
  qb::FileDialog& open = dialogs_.OpenFile;
  open.prepare({.title = tr("Select a Android ADB tool"),
                .filter = win ? tr("Executable Files|*.exe") : tr("Executable Files|*"),
                .fileName = win ? QStringLiteral("adb.exe") : QStringLiteral("adb"),
                .initialDir = qq::FolderPart(adb())});
  if (!open.execute(this)) return;
  const QString oldAdb = adb();
  adbEdit_->setText(qb::NativePath(qb::HostFlavour(), open.fileName));
  androidSdkEdit_->setText(
      qq::AndroidSdkFieldAfterAdbChange(qb::HostFlavour(), androidSdkEdit_->text(), oldAdb, adb()));
  emit androidSdkChanged(androidSdkFolder());
}

// The file manager's commands for Android packages come and go with the box.
void TConfigPage::switchShellMenu() {
  // Removing the commands needs no ADB, so this comes before the check for it.
  if (!shellMenuCheck_->isChecked()) {
    qb::DesktopServices().removeApkCommands();
    return;
  }
  // The commands are registered with this path, so the program has to exist first.
  if (!qq::RealFileExists(adb())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kMissingAdb), this);
    return;
  }
  const QString icon = qb::NativePath(qb::HostFlavour(), qb::DataFile(QStringLiteral("Res/Android.ico")));
  QString error;
  if (!qb::DesktopServices().registerApkCommands(adb(), icon, &error)) qb::Dialogs::showError(error, this);
}

void TConfigPage::createCertificate() {
  const qb::Flavour f = qb::HostFlavour();
  const QString path = qq::CertificatePath(f, qb::UserFilesFolder(QStringLiteral("Quillbox")));
  QString refusal;
  if (!qq::CheckCertificateCanBeMade(f, path, javaFolder(), &refusal)) {
    addLog(refusal);
    return;
  }
  const QString caption = tr("Create certificate");
  qq::CertificateAnswers answers;
  if (!qb::Dialogs::inputText(caption, tr("Your name or company, shown in the certificate:"), &answers.name, false,
                              this))
    return;
  if (!qb::Dialogs::inputText(
          caption, tr("Password of the new certificate (at least %1 characters):").arg(qb::kMinimumKeytoolPassword),
          &answers.password, true, this))
    return;
  if (!qb::Dialogs::inputText(caption, tr("Type the password again:"), &answers.again, true, this)) return;
  const qq::CertificateOutcome outcome = qq::CreateCertificate(f, javaFolder(), path, answers);
  answers.password.fill(QLatin1Char(' '));
  answers.again.fill(QLatin1Char(' '));
  if (!outcome.error.isEmpty()) {
    qb::Dialogs::showError(outcome.error, this);
    return;
  }
  if (outcome.created) certificateEdit_->setText(path);
  for (const QString& line : outcome.log) addLog(line);
}
