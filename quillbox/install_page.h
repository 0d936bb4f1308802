#pragma once

#include <QWidget>

#include "pages.h"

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
  // Runs adb or adl to its end; its output goes to the output box.
  void runTool(const QString& program, const QStringList& arguments);

  TFileDialogs& dialogs_;
  const TConfigPage& config_;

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
