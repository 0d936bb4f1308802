// Configuration page: tool paths, the settings file, the start-up checks,
// the shell menu option and the user's own certificate.
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "certificate.h"
#include "config_file.h"
#include "dialogs.h"
#include "main_form.h"
#include "process.h"
#include "program_folder.h"
#include "shell_menu.h"
#include "tool_paths.h"
#include "xml_doc.h"

#ifdef Q_OS_WIN
#include "win/win_platform.h"
#endif

namespace qq = qb::quillbox;

namespace {

QLineEdit* configEdit(QWidget* parent, const char* name, const QString& placeholder) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setPlaceholderText(placeholder);
  return e;
}

QPushButton* configButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

void TMainForm::buildConfigPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 10, 12, 10);
  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(6);

  AirSDK = configEdit(page, "AirSDK", QStringLiteral("A folder containing \"airsdk.xml\" and \"bin\" folder"));
  OpenAIRSDK = configButton(page, "OpenAIRSDK", QStringLiteral("Open"));
  AndroidSDK = configEdit(page, "AndroidSDK",
                          QStringLiteral("You don't need whole big SDK just a ADB program from it."));
  AndroidSDK->setReadOnly(true);
  OpenADB = configButton(page, "OpenADB", QStringLiteral("Open"));
  Java = configEdit(page, "Java", QStringLiteral("Java Runtime path"));
  Java->setReadOnly(true);
  OpenADB1 = configButton(page, "OpenADB1", QStringLiteral("Open"));
  Certificate = configEdit(page, "Certificate", QStringLiteral("Required to sign APK"));
  Certificate->setEnabled(false);
  CreateCertificate = configButton(page, "CreateCertificate", QStringLiteral("Create certificate"));
  CreateCertificate->setToolTip(QStringLiteral("Makes your own signing certificate at this path with the Java "
                                               "folder's keytool.\nThe password is asked for and never stored."));

  int row = 0;
  grid->addWidget(new QLabel(QStringLiteral("Adobe AIR SDK Location:"), page), row++, 0, 1, 2);
  grid->addWidget(AirSDK, row, 0);
  grid->addWidget(OpenAIRSDK, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Android ADB Location: (optional for installing apps on device)"), page),
                  row++, 0, 1, 2);
  grid->addWidget(AndroidSDK, row, 0);
  grid->addWidget(OpenADB, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Java runtime path:"), page), row++, 0, 1, 2);
  grid->addWidget(Java, row, 0);
  grid->addWidget(OpenADB1, row++, 1);
  grid->addWidget(new QLabel(QStringLiteral("Developer Certificate:"), page), row++, 0, 1, 2);
  grid->addWidget(Certificate, row, 0);
  grid->addWidget(CreateCertificate, row++, 1);
  layout->addLayout(grid);

  Deploy = new QCheckBox(QStringLiteral("Enable Push to SD Card and APK Installation for Windows shell menu"), page);
  Deploy->setObjectName(QStringLiteral("Deploy"));
  Deploy->setToolTip(qb::Dialogs::displayText(
      QStringLiteral("This options adds a double click APK installation and Push to SD card option for right click "
                     "shell menu in Windows explorer.\r\nIt's much easier to test Android applications. ")));
  layout->addWidget(Deploy);

  CMemo = new QPlainTextEdit(page);
  CMemo->setObjectName(QStringLiteral("CMemo"));
  CMemo->setReadOnly(true);
  CMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(CMemo, 1);

  SaveConfig = configButton(page, "SaveConfig", QStringLiteral("Save Configuration"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(SaveConfig);
  layout->addLayout(bottom);

  connect(OpenAIRSDK, &QPushButton::clicked, this, &TMainForm::OpenAIRSDKClick);
  connect(OpenADB, &QPushButton::clicked, this, &TMainForm::OpenADBClick);
  connect(OpenADB1, &QPushButton::clicked, this, &TMainForm::OpenADB1Click);
  connect(SaveConfig, &QPushButton::clicked, this, &TMainForm::SaveConfigClick);
  connect(CreateCertificate, &QPushButton::clicked, this, &TMainForm::CreateCertificateClick);
  connect(Deploy, &QCheckBox::toggled, this, &TMainForm::DeployChange);
}

void TMainForm::AddLog(const QString& line) { CMemo->appendPlainText(line); }

void TMainForm::FindJava() { Java->setText(qq::FindJavaFolder(qb::HostFlavour())); }

bool TMainForm::LoadConfig() {
  const QString path = qq::ConfigReadPath();
  if (!QFileInfo(path).isFile()) return false;
  QString error;
  if (!qb::xml::LoadFile(ConfigDoc, path, &error)) {
    // An unreadable file counts as none: the user saves a new one.
    qb::Dialogs::showError(error, this);
    return false;
  }
  const qq::ConfigRead read = qq::ReadConfigDoc(ConfigDoc);
  if (read.androidSdk) AndroidSDK->setText(*read.androidSdk);
  if (read.airPath) AirSDK->setText(*read.airPath);
  if (read.java) Java->setText(*read.java);
  if (read.deploy) Deploy->setChecked(*read.deploy);
  return true;
}

void TMainForm::CheckTools() {
  const qb::Flavour f = qb::HostFlavour();
  Certificate->setText(qq::CertificatePath(f, qb::ProgramFolder()));
  const qq::ToolCheck check = qq::CheckTools(f, AirSDK->text(), Java->text(), Certificate->text());
  ToolCheckMessages = check.messages;
  if (check.airMissing) AirSDK->clear();
  if (check.javaMissing) Java->clear();
  if (check.certificateMissing) Certificate->clear();
  if (check.failed()) {
    qb::Dialogs::showMessage(check.boxText(), this);
    MyTabs->setCurrentIndex(3);
    MainBar->hide();
  }
}

void TMainForm::SaveConfigClick() {
  const qb::Flavour f = qb::HostFlavour();
  const QStringList refusal = qq::SaveConfigRefusal(f, AirSDK->text(), Java->text(), Certificate->text());
  if (!refusal.isEmpty()) {
    for (const QString& line : refusal) AddLog(line);
    return;
  }
  qq::BuildConfigDoc(ConfigDoc, {AirSDK->text(), AndroidSDK->text(), Java->text(), Deploy->isChecked()});
  QString error;
  if (!qb::xml::SaveFile(ConfigDoc, qq::ConfigWritePath(), &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  MainBar->show();
  AddLog(QLatin1String(qq::kConfigSavedLine));
}

void TMainForm::OpenAIRSDKClick() {
  const qb::Flavour f = qb::HostFlavour();
  if (SelectDir.execute(this)) {
    QString folder = qb::NativePath(f, SelectDir.fileName);
    while (folder.size() > 1 && folder.endsWith(qb::Separator(f))) folder.chop(1);
    AirSDK->setText(folder);
    AddLog(QLatin1String(qq::RealFileExists(qq::AdtPath(f, AirSDK->text())) ? qq::kAdtFoundLine
                                                                             : qq::kAdtNotFoundLine));
  }
  const QString sdkAdb = qq::SdkAdbPath(f, AirSDK->text());
  if (qq::RealFileExists(sdkAdb) && AndroidSDK->text().isEmpty()) {
    AddLog(QLatin1String(qq::kAdbFoundLine));
    AndroidSDK->setText(sdkAdb);
  }
}

void TMainForm::OpenADB1Click() {
  const bool win = qb::HostFlavour() == qb::Flavour::Windows;
  OpenFile.title = QStringLiteral("Select a Java executable");
  OpenFile.fileName = win ? QStringLiteral("java.exe") : QStringLiteral("java");
  OpenFile.filter = win ? QStringLiteral("Executable Files|*.exe") : QStringLiteral("Executable Files|*");
  if (!OpenFile.execute(this)) return;
  Java->setText(qq::FolderPart(qb::NativePath(qb::HostFlavour(), OpenFile.fileName)));
  AddLog(QLatin1String(qq::kJavaFoundLine));
}

void TMainForm::OpenADBClick() {
  const bool win = qb::HostFlavour() == qb::Flavour::Windows;
  OpenFile.title = QStringLiteral("Select a Android ADB tool");
  OpenFile.fileName = win ? QStringLiteral("adb.exe") : QStringLiteral("adb");
  OpenFile.filter = win ? QStringLiteral("Executable Files|*.exe") : QStringLiteral("Executable Files|*");
  if (!OpenFile.execute(this)) return;
  AndroidSDK->setText(qb::NativePath(qb::HostFlavour(), OpenFile.fileName));
}

void TMainForm::DeployChange() {
  if (Deploy->isChecked())
    RegisterShellMenu();
  else
    RemoveShellMenu();
}

void TMainForm::RegisterShellMenu() {
  const QString adb = AndroidSDK->text();
  if (!qq::RealFileExists(adb)) {
    qb::Dialogs::showMessage(QLatin1String(qq::kMissingAdb), this);
    return;
  }
  const QString icon = qb::NativePath(qb::HostFlavour(), qb::ProgramFile(QStringLiteral("Res/Android.ico")));
#ifdef Q_OS_WIN
  std::wstring error;
  if (!qb::win::RegisterShellMenu(adb.toStdWString(), icon.toStdWString(), &error))
    qb::Dialogs::showError(QString::fromStdWString(error), this);
#else
  QString error;
  if (!qq::RegisterShellMenuFreedesktop(adb, icon, &error)) qb::Dialogs::showError(error, this);
#endif
}

void TMainForm::RemoveShellMenu() {
#ifdef Q_OS_WIN
  qb::win::RemoveShellMenu();
#else
  qq::RemoveShellMenuFreedesktop();
#endif
}

void TMainForm::CreateCertificateClick() {
  const qb::Flavour f = qb::HostFlavour();
  const QString path = qq::CertificatePath(f, qb::ProgramFolder());
  if (QFileInfo::exists(path)) {
    // Replacing a signing key would orphan every app signed with it.
    AddLog(QStringLiteral("Certificate not created: one already exists at %1. Move it away first to make a new "
                          "one.").arg(path));
    return;
  }
  const QString keytool = qq::KeytoolPath(f, Java->text());
  if (!qq::RealFileExists(keytool)) {
    AddLog(QStringLiteral("Certificate not created: keytool was not found in the Java runtime path (%1).")
               .arg(Java->text()));
    return;
  }
  const QString caption = QStringLiteral("Create certificate");
  QString name;
  if (!qb::Dialogs::inputText(caption, QStringLiteral("Your name or company, shown in the certificate:"), &name,
                              false, this))
    return;
  QString password;
  if (!qb::Dialogs::inputText(caption, QStringLiteral("Password of the new certificate (at least %1 characters):")
                                           .arg(qq::kMinimumPasswordLength),
                              &password, true, this))
    return;
  QString again;
  if (!qb::Dialogs::inputText(caption, QStringLiteral("Type the password again:"), &again, true, this)) return;
  if (again != password) {
    AddLog(QStringLiteral("Certificate not created: the two passwords differ."));
    return;
  }
  const QString refusal = qq::CertificateInputRefusal(name, password);
  if (!refusal.isEmpty()) {
    AddLog(refusal);
    return;
  }
  QDir().mkpath(qq::FolderPart(path));
  const qb::ProcessOutcome outcome =
      qb::Processes().run(qq::CreateCertificateCommand(f, Java->text(), path, name, password));
  password.fill(QLatin1Char(' '));
  again.fill(QLatin1Char(' '));
  if (!outcome.started) {
    qb::Dialogs::showError(QStringLiteral("Cannot start \"%1\": %2").arg(keytool, outcome.errorText), this);
    return;
  }
  // keytool's exit code is not trusted: the file tells.
  if (QFileInfo(path).isFile()) {
    Certificate->setText(path);
    AddLog(QStringLiteral("=====[ Certificate created: %1 ]=======").arg(path));
  } else {
    AddLog(QStringLiteral("Certificate not created. keytool said:"));
    for (const QString& line : QString::fromLocal8Bit(outcome.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
      AddLog(line.trimmed());
  }
}
