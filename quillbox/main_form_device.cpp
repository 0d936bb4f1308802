// Install page: install a package on a device with adb, preview a
// descriptor on the desktop with adl.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "device_commands.h"
#include "dialogs.h"
#include "main_form.h"
#include "process.h"
#include "tool_paths.h"

namespace qq = qb::quillbox;

namespace {

QPushButton* deviceButton(QWidget* parent, const char* name, const QString& caption) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

}  // namespace

void TMainForm::buildTestPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->addWidget(
      new QLabel(QStringLiteral("You can test your mobile application on desktop using AIR Debug Launcher (ADL)"), page));

  auto* xmlRow = new QHBoxLayout;
  XML = new QLineEdit(page);
  XML->setObjectName(QStringLiteral("XML"));
  OpenAppXML = deviceButton(page, "OpenAppXML", QStringLiteral("Open"));
  xmlRow->addWidget(XML, 1);
  xmlRow->addWidget(OpenAppXML);
  layout->addLayout(xmlRow);

  auto* adlRow = new QHBoxLayout;
  nodebug = new QCheckBox(QStringLiteral("No debugging"), page);
  nodebug->setObjectName(QStringLiteral("nodebug"));
  nodebug->setToolTip(QStringLiteral("Turn off ADL debugging. It may run a little bit faster."));
  ScreenBox = new QComboBox(page);
  ScreenBox->setObjectName(QStringLiteral("ScreenBox"));
  // Typing is allowed, but only listed sizes can be run: RunADLClick compares the text with the
  // selected entry. The entries keep the order of ScreenSizes(), because PreviewCommand is given
  // the index.
  ScreenBox->setEditable(true);
  ScreenBox->setInsertPolicy(QComboBox::NoInsert);
  ScreenBox->addItems(qq::ScreenSizes());
  ScreenBox->setCurrentIndex(0);
  ScreenBox->setToolTip(qb::Dialogs::displayText(QStringLiteral(
      "Screen size emulation. \r\nYou may see how your app looks on a \r\ndifferent devices and DPI.")));
  RunADL = deviceButton(page, "RunADL", QStringLiteral("Test"));
  adlRow->addWidget(nodebug);
  adlRow->addWidget(new QLabel(QStringLiteral("Screen Size:"), page));
  adlRow->addWidget(ScreenBox, 1);
  adlRow->addWidget(RunADL);
  layout->addLayout(adlRow);

  layout->addWidget(new QLabel(QStringLiteral("APK package to install on device/emulator:"), page));
  auto* apkRow = new QHBoxLayout;
  APK = new QLineEdit(page);
  APK->setObjectName(QStringLiteral("APK"));
  OpenAPK = deviceButton(page, "OpenAPK", QStringLiteral("Open APK File"));
  InstallAPK = deviceButton(page, "InstallAPK", QStringLiteral("Install"));
  UnistallAPK = deviceButton(page, "UnistallAPK", QStringLiteral("Uninstall"));
  apkRow->addWidget(APK, 1);
  apkRow->addWidget(OpenAPK);
  apkRow->addWidget(InstallAPK);
  apkRow->addWidget(UnistallAPK);
  layout->addLayout(apkRow);
  auto* advice = new QLabel(qb::Dialogs::displayText(QStringLiteral(
                                "You must have USB debugging enabled on your device and also installed ADB "
                                "drivers.\r\nGoto Settings->Applications->Development and check Android "
                                "debugging.\r\nYou always test your application by copying it into device memory "
                                "card.")),
                            page);
  advice->setWordWrap(true);
  layout->addWidget(advice);

  BusyLabel = new QLabel(page);
  BusyLabel->setObjectName(QStringLiteral("BusyLabel"));
  layout->addWidget(BusyLabel);
  ADBMemo = new QPlainTextEdit(page);
  ADBMemo->setObjectName(QStringLiteral("ADBMemo"));
  // The memo is filled only by RunTool. It is read-only, and without wrapping each line of tool
  // output stays on one line.
  ADBMemo->setReadOnly(true);
  ADBMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(ADBMemo, 1);

  connect(OpenAppXML, &QPushButton::clicked, this, &TMainForm::OpenAppXMLClick);
  connect(RunADL, &QPushButton::clicked, this, &TMainForm::RunADLClick);
  connect(OpenAPK, &QPushButton::clicked, this, &TMainForm::OpenAPKClick);
  connect(InstallAPK, &QPushButton::clicked, this, &TMainForm::InstallAPKClick);
  connect(UnistallAPK, &QPushButton::clicked, this, &TMainForm::UnistallAPKClick);
}

void TMainForm::OpenAppXMLClick() {
  // The dialog object is shared with the other pages, so title, filter and extension are all set
  // before each use. Cancelling leaves the XML field unchanged.
  OpenFile.title = QStringLiteral("Open app descriptor");
  OpenFile.filter = QStringLiteral("XML Descriptor (*.xml)|*.xml");
  OpenFile.defaultExt = QStringLiteral(".xml");
  if (OpenFile.execute(this)) XML->setText(qb::NativePath(qb::HostFlavour(), OpenFile.fileName));
}

void TMainForm::OpenAPKClick() {
  OpenFile.title = QStringLiteral("Pick APK file to install");
  OpenFile.filter = QStringLiteral("Android packages (*.apk)|*.apk");
  OpenFile.defaultExt = QStringLiteral(".apk");
  if (OpenFile.execute(this)) APK->setText(qb::NativePath(qb::HostFlavour(), OpenFile.fileName));
}

void TMainForm::InstallAPKClick() {
  // Only the extension is tested, and the field can be edited by hand, so a path to a file that
  // does not exist gets past this point. An empty field is stopped here, before the SDK path is
  // looked at.
  if (qq::ExtensionOf(APK->text()) != QLatin1String(".apk")) {
    qb::Dialogs::showMessage(QLatin1String(qq::kOpenApkFirst), this);
    return;
  }
  // Without an SDK path no adb command can be formed, so the user is taken to tab 3 and nothing
  // runs. RunADLClick does the same with the AIR SDK and tab 4; both numbers depend on the order
  // of the pages in MyTabs.
  if (qq::IsUnsetPath(AndroidSDK->text())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kNoAdbPath), this);
    MyTabs->setCurrentIndex(3);
    return;
  }
  const qb::ProcessSpec spec = qq::InstallCommand(AndroidSDK->text(), APK->text());
  RunTool(spec.program, spec.arguments);
}

// No command is run for this button; it only shows advice.
void TMainForm::UnistallAPKClick() { qb::Dialogs::showMessage(QLatin1String(qq::kUninstallAdvice), this); }

void TMainForm::RunADLClick() {
  if (qq::ExtensionOf(XML->text()) != QLatin1String(".xml")) {
    qb::Dialogs::showMessage(QLatin1String(qq::kOpenDescriptorFirst), this);
    return;
  }
  if (qq::IsUnsetPath(AirSDK->text())) {
    qb::Dialogs::showMessage(QLatin1String(qq::kCheckAirSdk), this);
    MyTabs->setCurrentIndex(4);
    return;
  }
  // A size typed by hand selects no entry: nothing runs then.
  int index = ScreenBox->currentIndex();
  // Editing the text of an editable box does not move its index. If entry 2 is selected and its
  // text is then changed by hand, currentIndex() is still 2, so the visible text is compared with
  // the entry and a mismatch becomes -1.
  if (index >= 0 && ScreenBox->currentText() != ScreenBox->itemText(index)) index = -1;
  const auto spec = qq::PreviewCommand(qb::HostFlavour(), AirSDK->text(), nodebug->isChecked(), index,
                                       ScreenBox->currentText(), XML->text());
  // PreviewCommand gives an optional, and an empty one ends the handler without a message or a
  // change to the memo.
  if (spec) RunTool(spec->program, spec->arguments);
}

// Runs one tool and returns only when it has ended, so the output appears all at once. The memo is
// cleared first, which means that after a failed start it is empty and does not show the output of
// an earlier run.
void TMainForm::RunTool(const QString& program, const QStringList& arguments) {
  ADBMemo->clear();
  // The window keeps painting while the tool runs but takes no input.
  BusyLabel->setText(QStringLiteral("Running %1 ... please wait until it ends.").arg(qq::NamePart(program)));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  qb::ProcessSpec spec;
  spec.program = program;
  spec.arguments = arguments;
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  // Override cursors are stacked in Qt, so each set needs exactly one restore. Doing it before the
  // start check covers the early return too; otherwise the wait cursor would remain after a failed
  // start.
  QApplication::restoreOverrideCursor();
  BusyLabel->clear();
  // Only a tool that could not be started is reported as an error. For one that did start, the
  // user has to read success or failure from its own text in the memo.
  if (!outcome.started) {
    qb::Dialogs::showError(QStringLiteral("Cannot start \"%1\": %2").arg(program, outcome.errorText), this);
    return;
  }
  QString text = QString::fromLocal8Bit(outcome.output);
  // Line ends are unified first so that one chop removes the last one whole: "Success\r\n" becomes
  // "Success\n" and then "Success". Left in place, the final newline would give an extra empty
  // line after the split.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
  // Splitting an empty string still yields one empty part, so a tool that prints nothing is
  // skipped here.
  if (!text.isEmpty())
    for (const QString& line : text.split(QLatin1Char('\n'))) ADBMemo->appendPlainText(line);
}
