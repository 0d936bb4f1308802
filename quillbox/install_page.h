#pragma once

#include <QWidget>

#include "pages.h"
#include "process.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TConfigPage;

// The Install page: installs a package on a device with adb, and previews a
// descriptor on the desktop with adl.
class TInstallPage : public QWidget {
  Q_OBJECT
 public:
  TInstallPage(TFileDialogs& dialogs, const TConfigPage& config, QWidget* parent = nullptr);

  // The descriptor the program works on (the Build APK page's): the
  // descriptor dialog opens in its folder while this page's field is empty.
  void setAppDescriptor(const QString& path);

 signals:
  // A tool's path is missing: the page where it is set should be shown.
  void pageWanted(QuillboxPage page);

 private slots:
  void chooseDescriptor();
  void chooseApk();
  void installApk();
  void explainUninstall();
  void previewDescriptor();

 private:
  // Runs adb, adt or adl to its end; its output goes to the output box,
  // emptied first unless `append`. False when it could not start.
  bool runTool(const qb::ProcessSpec& spec, bool append = false);
  // Installs an App Bundle with adt, after asking whether to remove the
  // installed app first.
  void installBundle();

  TFileDialogs& dialogs_;
  const TConfigPage& config_;
  QString appDescriptor_;

  QLineEdit* descriptorEdit_ = nullptr;
  QPushButton* openDescriptorButton_ = nullptr;
  QCheckBox* noDebugCheck_ = nullptr;
  QComboBox* screenBox_ = nullptr;
  QPushButton* previewButton_ = nullptr;
  QLineEdit* apkEdit_ = nullptr;
  QPushButton* openApkButton_ = nullptr;
  QPushButton* installButton_ = nullptr;
  QPushButton* uninstallButton_ = nullptr;
  QLabel* busyLabel_ = nullptr;  // names the tool while it runs
  QPlainTextEdit* output_ = nullptr;
};
