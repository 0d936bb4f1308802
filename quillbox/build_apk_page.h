#pragma once

#include <QWidget>

#include "air_sdk.h"
#include "build_process.h"
#include "pages.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class TConfigPage;

// The Build APK page: the descriptor and main file, the output package, the
// certificate's password, the package list, and the build script run in a
// console.
class TBuildApkPage : public QWidget {
  Q_OBJECT
 public:
  TBuildApkPage(TFileDialogs& dialogs, const TConfigPage& config, QWidget* parent = nullptr);

  void setDescriptorPath(const QString& path);
  // The loaded descriptor can be checked.
  void enableDescriptorCheck();
  void setMainFile(const QString& name);
  // Adds an entry to the package list (kept sorted, no duplicates).
  void addPackageEntry(const QString& entry);
  // The build choices as the settings file kept them.
  void setBuildChoices(const qb::quillbox::BuildChoices& choices);
  // What adt will be asked to do with the AIR SDK, the descriptor and the
  // choices shown now.
  qb::quillbox::BuildProcess buildProcess() const;

 public slots:
  // The AIR SDK or the descriptor may have changed: the choices it allows
  // and the hint of the process follow.
  void refreshBuildProcess();

 signals:
  // "Open": a descriptor file was picked; the Application XML page loads it.
  void descriptorChosen(const QString& path);
  void descriptorPathChanged(const QString& path);
  // A build started with these choices.
  void buildChoicesUsed(const qb::quillbox::BuildChoices& choices);

 private slots:
  void chooseDescriptor();
  void checkDescriptor();
  void chooseMainFile();
  void chooseApkFile();
  void addFile();
  void addFolder();
  void updatePackageMenu();
  void removeSelectedEntry();
  void clearEntries();
  void buildApk();
  void packageKindChanged();

 private:
  void buildDescriptorRows(class QVBoxLayout* layout);
  void buildPackageRows(QVBoxLayout* layout);
  bool hasDescriptor(int noticeSeconds);
  void sortPackageList();
  void writeBuildScript();
  qb::quillbox::PackageKind packageKind() const;
  // The output's extension follows the package kind.
  void followPackageKind(qb::quillbox::PackageKind kind);
  // What a Gradle build needs of the Android SDK and the JDK; false
  // (after telling the user) when something is missing.
  bool checkGradleTools();

  TFileDialogs& dialogs_;
  const TConfigPage& config_;

  QLineEdit* descriptorEdit_ = nullptr;
  QPushButton* openDescriptorButton_ = nullptr;
  QPushButton* checkDescriptorButton_ = nullptr;
  QLineEdit* mainFileEdit_ = nullptr;
  QPushButton* openMainFileButton_ = nullptr;
  QLineEdit* apkFileEdit_ = nullptr;
  QPushButton* pickApkButton_ = nullptr;
  QLineEdit* passwordEdit_ = nullptr;
  QPushButton* addFileButton_ = nullptr;
  QPushButton* addFolderButton_ = nullptr;
  QListWidget* packageList_ = nullptr;
  QMenu* packageMenu_ = nullptr;
  QAction* removeAction_ = nullptr;
  QAction* clearAction_ = nullptr;
  QPushButton* buildButton_ = nullptr;
  class QComboBox* archBox_ = nullptr;
  QComboBox* packageBox_ = nullptr;
  class QLabel* archNote_ = nullptr;
  QLabel* processHint_ = nullptr;
  // The user's package choice; an old SDK shows APK whatever it is.
  qb::quillbox::PackageKind chosenKind_ = qb::quillbox::PackageKind::Apk;
};
