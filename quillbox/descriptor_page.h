#pragma once

#include <QWidget>

#include "air_sdk.h"
#include "descriptor_document.h"
#include "pages.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TManifestBox;

// The Application XML page: the descriptor's fields, loading a descriptor
// into them, the SDK version rules, and generating application.xml. The
// document itself (and its Android block) is a DescriptorDocument.
class TDescriptorPage : public QWidget {
  Q_OBJECT
 public:
  TDescriptorPage(TFileDialogs& dialogs, QWidget* parent = nullptr);

  // The manifest editor whose text goes into generated descriptors.
  void attachManifestBox(TManifestBox* box) { manifestBox_ = box; }

  const qb::quillbox::DescriptorDocument& document() const { return document_; }
  // The Android block the manifest editor restores.
  QString androidText() const { return document_.androidText(); }

  // Loads a descriptor file and fills the page from it (the Build APK
  // page's "Open"); a file that cannot be loaded is reported.
  void showDescriptorFile(const QString& path);
  // The descriptor path shown on the Build APK page: where the main
  // content file is looked for.
  void setDescriptorPath(const QString& path) { descriptorPath_ = path; }

  // The versions the AIR SDK knows (ascending) and the one a new
  // descriptor selects. A loaded descriptor keeps its own version.
  void setAirVersions(const QStringList& versions, const QString& newest);
  // The AIR SDK set: a loaded namespace newer than it knows is named.
  void setAirSdk(const qb::quillbox::AirSdkInfo& sdk) { airSdk_ = sdk; }
  // The Android SDK's platform levels offered as target API levels.
  void setTargetLevels(const QList<int>& levels);
  // The icon files generated descriptors name (pixel size, full path);
  // relative to the descriptor in the file.
  void setIconFiles(const QList<QPair<int, QString>>& icons) { iconFiles_ = icons; }

 signals:
  // A descriptor file was loaded from, or written to, `path`.
  void descriptorPathChanged(const QString& path);
  // A loaded descriptor was read through: it can be checked.
  void descriptorRead();
  void descriptorGenerated(const QString& path);
  void mainFileChanged(const QString& name);
  // The descriptor names an icon folder the package should take.
  void packageEntryFound(const QString& entry);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void loadDescriptor();
  void chooseContentFile();
  void generateDescriptor();
  void applySdkRules();
  void editAndroidManifest();

 private:
  void buildFields();
  // Loads `path` into the document; false (after the error box) when the
  // file is not well-formed.
  bool loadFile(const QString& path);
  // Fills the page from the document. False when it stopped at an error
  // (a text that is no boolean), which it has shown.
  bool fillFromDocument();
  qb::quillbox::DescriptorValues values() const;
  void notice(const QString& title, const QString& text, int icon, int corner, int margin, int seconds);

  TFileDialogs& dialogs_;
  qb::quillbox::DescriptorDocument document_;
  TManifestBox* manifestBox_ = nullptr;
  QString descriptorPath_;

  QLineEdit* idEdit_ = nullptr;
  QLineEdit* filenameEdit_ = nullptr;
  QLineEdit* nameEdit_ = nullptr;
  QLineEdit* versionEdit_ = nullptr;
  QLineEdit* contentEdit_ = nullptr;
  QPushButton* openContentButton_ = nullptr;
  QComboBox* sdkBox_ = nullptr;
  QWidget* optionalPanel_ = nullptr;
  QLineEdit* copyrightEdit_ = nullptr;
  QLineEdit* descriptionEdit_ = nullptr;
  QComboBox* ratioBox_ = nullptr;
  QComboBox* renderBox_ = nullptr;
  QCheckBox* autoOrientsCheck_ = nullptr;
  QCheckBox* fullScreenCheck_ = nullptr;
  QPushButton* manifestButton_ = nullptr;
  QComboBox* targetSdkBox_ = nullptr;
  QList<QPair<int, QString>> iconFiles_;
  qb::quillbox::AirSdkInfo airSdk_;
  QPushButton* loadButton_ = nullptr;
  QPushButton* generateButton_ = nullptr;
};
