#pragma once

#include <QWidget>
#include <pugixml.hpp>

#include "build_process.h"
#include "pages.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The Configuration page: the tools' paths, the settings file, the
// start-up checks, the shell menu option and the user's own certificate.
class TConfigPage : public QWidget {
  Q_OBJECT
 public:
  TConfigPage(TFileDialogs& dialogs, QWidget* parent = nullptr);

  QString airSdk() const;
  QString adb() const;
  QString javaFolder() const;
  QString certificate() const;
  // The Android SDK folder: the one set on this page, else the one holding
  // the ADB setting in its platform-tools folder.
  QString androidSdkFolder() const;
  // The build choices config.xml keeps.
  qb::quillbox::BuildChoices buildChoices() const { return buildChoices_; }
  // Remembers the Build APK page's choices; written into an existing
  // settings file at once, and with every save.
  void keepBuildChoices(const qb::quillbox::BuildChoices& choices);

  // Reads the settings file into the page; false when there is none.
  bool loadSettings();
  // Sets the certificate path and checks the tools; false (after telling
  // the user) when one is missing.
  bool checkTools();

 signals:
  void settingsSaved();
  // The AIR SDK folder was set (from the settings file, picked or saved).
  void airSdkChanged(const QString& folder);
  // The Android SDK folder may have changed.
  void androidSdkChanged(const QString& folder);

 private slots:
  void chooseAirSdk();
  void chooseAdb();
  void chooseJava();
  void chooseAndroidSdk();
  void saveSettings();
  void switchShellMenu();
  void createCertificate();

 private:
  void addLog(const QString& line);

  TFileDialogs& dialogs_;
  pugi::xml_document settings_;

  QLineEdit* airSdkEdit_ = nullptr;
  QPushButton* airSdkButton_ = nullptr;
  QLineEdit* adbEdit_ = nullptr;
  QPushButton* adbButton_ = nullptr;
  QLineEdit* javaEdit_ = nullptr;
  QPushButton* javaButton_ = nullptr;
  QLineEdit* certificateEdit_ = nullptr;
  QPushButton* createCertificateButton_ = nullptr;
  QCheckBox* shellMenuCheck_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  QPushButton* saveButton_ = nullptr;
  QLineEdit* androidSdkEdit_ = nullptr;
  QPushButton* androidSdkButton_ = nullptr;
  qb::quillbox::BuildChoices buildChoices_;
  // The Java folder config.xml names, kept for the Java dialog when the
  // start-up check empties the field.
  QString javaSetting_;
};
