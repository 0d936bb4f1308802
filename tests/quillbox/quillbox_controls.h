#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>

#include "descriptor_page.h"
#include "find_child.h"
#include "icons_page.h"
#include "pad_form.h"

// The controls of Quillbox's main window, found by their objectNames the
// way a reader of the window names them.
struct QuillboxControls {
  explicit QuillboxControls(const QWidget* window) : root(window) {}

  const QWidget* root;
  template <class T>
  T* find(const char* name) const {
    return qbtest::Find<T>(root, QLatin1String(name));
  }

  // Window.
  QWidget* MainBar = find<QWidget>("MainBar");
  QToolButton* APKTabButton = find<QToolButton>("APKTabButton");
  QToolButton* XMLTabButton = find<QToolButton>("XMLTabButton");
  QToolButton* IconTabButton = find<QToolButton>("IconTabButton");
  QToolButton* ConfigButton = find<QToolButton>("ConfigButton");
  QToolButton* TestButton = find<QToolButton>("TestButton");
  QToolButton* HelpButton = find<QToolButton>("HelpButton");
  QToolButton* HelpButton1 = find<QToolButton>("HelpButton1");
  QStackedWidget* MyTabs = find<QStackedWidget>("MyTabs");
  QWidget* APKTab = find<QWidget>("APKTab");
  TDescriptorPage* XMLTab = find<TDescriptorPage>("XMLTab");
  TIconsPage* IconTab = find<TIconsPage>("IconTab");
  QWidget* ConfigTab = find<QWidget>("ConfigTab");
  QWidget* TestTab = find<QWidget>("TestTab");

  // Build APK page.
  QLineEdit* AppXML = find<QLineEdit>("AppXML");
  QPushButton* BGRAButton1 = find<QPushButton>("BGRAButton1");
  QPushButton* ValidateXML = find<QPushButton>("ValidateXML");
  QLineEdit* MainFile = find<QLineEdit>("MainFile");
  QPushButton* OpenContentBtn = find<QPushButton>("OpenContentBtn");
  QLineEdit* APKFile = find<QLineEdit>("APKFile");
  QPushButton* PickAPKBtn = find<QPushButton>("PickAPKBtn");
  QLineEdit* PassEdit = find<QLineEdit>("PassEdit");
  QComboBox* PackageBox = find<QComboBox>("PackageBox");
  QComboBox* ArchBox = find<QComboBox>("ArchBox");
  QLabel* ArchNote = find<QLabel>("ArchNote");
  QLabel* BuildProcessHint = find<QLabel>("BuildProcessHint");
  QPushButton* AddFile = find<QPushButton>("AddFile");
  QPushButton* AddFolder = find<QPushButton>("AddFolder");
  QListWidget* FileBox = find<QListWidget>("FileBox");
  QMenu* FilesPopup = find<QMenu>("FilesPopup");
  QAction* RemoveItem = find<QAction>("RemoveItem");
  QAction* CleanItems = find<QAction>("CleanItems");
  QPushButton* BuildAPK = find<QPushButton>("BuildAPK");

  // Application XML page.
  QLineEdit* IDEdit = find<QLineEdit>("IDEdit");
  QLineEdit* AppFilename = find<QLineEdit>("AppFilename");
  QLineEdit* NameField = find<QLineEdit>("NameField");
  QLineEdit* AppVersion = find<QLineEdit>("AppVersion");
  QLineEdit* ContentField = find<QLineEdit>("ContentField");
  QPushButton* OpenContent = find<QPushButton>("OpenContent");
  QComboBox* AirBox = find<QComboBox>("AirBox");
  QComboBox* TargetSdkBox = find<QComboBox>("TargetSdkBox");
  QLineEdit* CopyEdit = find<QLineEdit>("CopyEdit");
  QLineEdit* DescEdit = find<QLineEdit>("DescEdit");
  QComboBox* RatioBox = find<QComboBox>("RatioBox");
  QComboBox* RenderBox = find<QComboBox>("RenderBox");
  QCheckBox* AOrients = find<QCheckBox>("AOrients");
  QCheckBox* Fullscreen = find<QCheckBox>("Fullscreen");
  QPushButton* DroidInfo = find<QPushButton>("DroidInfo");
  QPushButton* LoadXML = find<QPushButton>("LoadXML");
  QPushButton* GenXML = find<QPushButton>("GenXML");

  // Icons page (its padding dialog has a button named "OpenIco" too: the
  // page's own is looked for on the page).
  QPushButton* OpenIco = qbtest::Find<QPushButton>(IconTab, QStringLiteral("OpenIco"));
  QPushButton* SetBack = find<QPushButton>("SetBack");
  QPushButton* Pad = qbtest::Find<QPushButton>(IconTab, QStringLiteral("Pad"));
  QSpinBox* BRound = find<QSpinBox>("BRound");
  QLabel* Zone = find<QLabel>("Zone");
  QLabel* Zone2 = find<QLabel>("Zone2");
  TPadForm* PadForm = find<TPadForm>("PadForm");
  QPushButton* SaveIcons = find<QPushButton>("SaveIcons");

  // Configuration page.
  QLineEdit* AirSDK = find<QLineEdit>("AirSDK");
  QLineEdit* AndroidSDK = find<QLineEdit>("AndroidSDK");
  QLineEdit* PlatformSDK = find<QLineEdit>("PlatformSDK");
  QLineEdit* Java = find<QLineEdit>("Java");
  QLineEdit* Certificate = find<QLineEdit>("Certificate");
  QCheckBox* Deploy = find<QCheckBox>("Deploy");
  QPlainTextEdit* CMemo = find<QPlainTextEdit>("CMemo");
  QPushButton* OpenAIRSDK = find<QPushButton>("OpenAIRSDK");
  QPushButton* OpenADB = find<QPushButton>("OpenADB");
  QPushButton* OpenADB1 = find<QPushButton>("OpenADB1");
  QPushButton* SaveConfig = find<QPushButton>("SaveConfig");
  QPushButton* CreateCertificate = find<QPushButton>("CreateCertificate");

  // Install page.
  QLineEdit* XML = find<QLineEdit>("XML");
  QPushButton* OpenAppXML = find<QPushButton>("OpenAppXML");
  QCheckBox* nodebug = find<QCheckBox>("nodebug");
  QComboBox* ScreenBox = find<QComboBox>("ScreenBox");
  QPushButton* RunADL = find<QPushButton>("RunADL");
  QLineEdit* APK = find<QLineEdit>("APK");
  QPushButton* OpenAPK = find<QPushButton>("OpenAPK");
  QPushButton* InstallAPK = find<QPushButton>("InstallAPK");
  QPushButton* UnistallAPK = find<QPushButton>("UnistallAPK");
  QPlainTextEdit* ADBMemo = find<QPlainTextEdit>("ADBMemo");
  QLabel* BusyLabel = find<QLabel>("BusyLabel");
};
