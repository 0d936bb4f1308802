#pragma once

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <pugixml.hpp>

#include "descriptor_document.h"

#include "dialogs.h"
#include "platform.h"

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class TManifestBox;

namespace qb {
class Notice;
}

// The main window of Quillbox: a toolbar over five pages with hidden tabs
// (Build APK, Application XML, Icons, Configuration, Install). Each page's
// work lives in its own source file: main_form.cpp (window, toolbar, help),
// main_form_descriptor.cpp (Application XML page and the descriptor row of
// the Build APK page), main_form_build.cpp, main_form_icons.cpp,
// main_form_settings.cpp, main_form_device.cpp.
class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The manifest editor lives beside the main window for the whole run;
  // main() creates it after the main window and attaches it here.
  void attachManifestBox(TManifestBox* box);
  TManifestBox* manifestBox() const { return ManifestBox; }

  // Shows a pop-up notice owned by this window (icon: 0 info, 1 warning,
  // 2 Loomwright; corner: 0 top left, 1 top right, 2 bottom right,
  // 3 bottom left). Seconds over 60: stays until closed.
  qb::Notice* ShowNotice(const QString& title, const QString& text, int icon, int corner, int margin,
                         int seconds);

  // Name of the help file and of the sister program for a flavour.
  static QString HelpFileName(qb::Flavour flavour);
  static QString SisterProgramName(qb::Flavour flavour);

  // ---- Window ----
  QWidget* MainBar = nullptr;
  QToolButton* APKTabButton = nullptr;
  QToolButton* XMLTabButton = nullptr;
  QToolButton* IconTabButton = nullptr;
  QToolButton* ConfigButton = nullptr;
  QToolButton* TestButton = nullptr;
  QToolButton* HelpButton = nullptr;
  QToolButton* HelpButton1 = nullptr;
  QStackedWidget* MyTabs = nullptr;
  QWidget* APKTab = nullptr;
  QWidget* XMLTab = nullptr;
  QWidget* IconTab = nullptr;
  QWidget* ConfigTab = nullptr;
  QWidget* TestTab = nullptr;

  // Shared dialogs: a handler sets only the properties it needs, every
  // other property keeps its last value.
  qb::FileDialog OpenFile{qb::FileDialogKind::Open, QStringLiteral("Open existing file..."),
                          QStringLiteral("All Files|*.*")};
  qb::FileDialog OpenD{qb::FileDialogKind::Open, QStringLiteral("Open main application file"),
                       QStringLiteral("Adobe Flash File (*.swf)|*.swf|HTML5 File (*.html)|*.html;*.htm")};
  qb::FileDialog SaveFile{qb::FileDialogKind::Save, QStringLiteral("Save app as"),
                          QStringLiteral("Android Package (*.apk)|*.apk"), QStringLiteral(".apk")};
  qb::FileDialog SelectDir{qb::FileDialogKind::Folder, QStringLiteral("Select folder to include in APK archive")};
  qb::FileDialog OpenPic{qb::FileDialogKind::Open, QString(),
                         QStringLiteral("PNG Image (*.png)|*.png|Bitmap (*.bmp)|*.bmp|JPEG Image "
                                        "(*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Image (*.gif)|*.gif"),
                         QStringLiteral(".png")};
  qb::ColorDialog PickColor;

  // ---- Application XML page and descriptor row of the Build APK page ----
  QLineEdit* AppXML = nullptr;
  QPushButton* BGRAButton1 = nullptr;
  QPushButton* ValidateXML = nullptr;
  QLineEdit* MainFile = nullptr;

  QLineEdit* IDEdit = nullptr;
  QLineEdit* AppFilename = nullptr;
  QLineEdit* NameField = nullptr;
  QLineEdit* AppVersion = nullptr;
  QLineEdit* ContentField = nullptr;
  QPushButton* OpenContent = nullptr;
  QComboBox* AirBox = nullptr;
  QWidget* OptionalPanel = nullptr;
  QLineEdit* CopyEdit = nullptr;
  QLineEdit* DescEdit = nullptr;
  QComboBox* RatioBox = nullptr;
  QComboBox* RenderBox = nullptr;
  QCheckBox* AOrients = nullptr;
  QCheckBox* Fullscreen = nullptr;
  QPushButton* DroidInfo = nullptr;
  QPushButton* LoadXML = nullptr;
  QPushButton* GenXML = nullptr;

  // Descriptor state.
  qb::quillbox::DescriptorDocument Descriptor;
  bool DescriptorValid = false;
  QStringList ValidationMessages;
  QStringList RatioListShort;
  QStringList RatioListFull;
  QStringList RenderListShort;
  QStringList RenderListFull;

  // Fills the page from DescriptorDoc. False when it stopped at an error
  // (a text that is no boolean), which it has shown.
  bool ParseDescriptor();
  // Sets DescriptorValid and ValidationMessages.
  void ValidateDescriptorFields();
  // Rebuilds DescriptorDoc from the page. False (with `error`) when the
  // Android block cannot be obtained; DescriptorDoc is then unchanged.
  bool BuildDescriptor(QString* error);
  // The Android block the manifest editor restores: AndroidNode, or the
  // built-in template's when there is none.
  QString DescriptorAndroidText();

  // ---- Build APK, Icons, Configuration and Install pages (main_form_build/icons/settings/device.cpp) ----
  // Build APK page.
  QListWidget* FileBox = nullptr;
  QLineEdit* PassEdit = nullptr;
  QLineEdit* APKFile = nullptr;
  QPushButton* OpenContentBtn = nullptr;
  QPushButton* PickAPKBtn = nullptr;
  QPushButton* AddFile = nullptr;
  QPushButton* AddFolder = nullptr;
  QPushButton* BuildAPK = nullptr;
  class QMenu* FilesPopup = nullptr;
  class QAction* RemoveItem = nullptr;
  class QAction* CleanItems = nullptr;
  bool BuildReady = false;
  void SortPackageList();
  void AddFileToPackage();
  void AddFolderToPackage();
  void CheckBuildInputs();
  void WriteBuildScript();

  // Configuration page.
  QLineEdit* AirSDK = nullptr;
  QLineEdit* AndroidSDK = nullptr;
  QLineEdit* Java = nullptr;
  QLineEdit* Certificate = nullptr;
  QCheckBox* Deploy = nullptr;
  class QPlainTextEdit* CMemo = nullptr;
  QPushButton* OpenAIRSDK = nullptr;
  QPushButton* OpenADB = nullptr;
  QPushButton* OpenADB1 = nullptr;
  QPushButton* SaveConfig = nullptr;
  QPushButton* CreateCertificate = nullptr;
  pugi::xml_document ConfigDoc;
  QStringList ToolCheckMessages;
  void FindJava();
  bool LoadConfig();  // reads the settings file; false when there is none
  void CheckTools();
  void RegisterShellMenu();
  void RemoveShellMenu();
  void AddLog(const QString& line);  // one line in CMemo

  // Install page.
  QLineEdit* XML = nullptr;
  QPushButton* OpenAppXML = nullptr;
  QCheckBox* nodebug = nullptr;
  QComboBox* ScreenBox = nullptr;
  QPushButton* RunADL = nullptr;
  QLineEdit* APK = nullptr;
  QPushButton* OpenAPK = nullptr;
  QPushButton* InstallAPK = nullptr;
  QPushButton* UnistallAPK = nullptr;
  class QPlainTextEdit* ADBMemo = nullptr;
  QLabel* BusyLabel = nullptr;  // names the tool while it runs
  // Runs adb or adl to its end; its output goes to ADBMemo.
  void RunTool(const QString& program, const QStringList& arguments);

  // Icons page.
  QPushButton* OpenIco = nullptr;
  QPushButton* SetBack = nullptr;
  QPushButton* Pad = nullptr;
  class QSpinBox* BRound = nullptr;
  QLabel* Zone = nullptr;   // 256 x 256, shows the prepared icon
  QLabel* Zone2 = nullptr;  // 544 x 150 strip in the background colour
  QImage PreviewIcon;
  QImage SourceIcon;
  QColor BackColor;
  class TPadForm* PadForm = nullptr;
  void CreateIconPictures();
  void ApplyRoundCorners();
  void ZoneRedraw(QImage& bitmap);
  void Zone2Redraw(QImage& bitmap);
  void RepaintZones();

  void buildApkPage(QVBoxLayout* layout);
  void buildIconPage(QWidget* page);
  void buildConfigPage(QWidget* page);
  void buildTestPage(QWidget* page);

 private slots:
  void OpenContentBtnClick();
  void PickAPKBtnClick();
  void AddFileClick();
  void AddFolderClick();
  void FilesPopupPopup();
  void RemoveItemClick();
  void CleanItemsClick();
  void FileBoxClick();
  void BuildAPKClick();
  void OpenAIRSDKClick();
  void OpenADBClick();
  void OpenADB1Click();
  void SaveConfigClick();
  void DeployChange();
  void CreateCertificateClick();
  void OpenAppXMLClick();
  void RunADLClick();
  void OpenAPKClick();
  void InstallAPKClick();
  void UnistallAPKClick();
  void OpenIcoClick();
  void SetBackClick();
  void PadClick();
  void BRoundChange();

 public:
  // ---- end ----

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  // Window.
  void FormCreate();
  void FormShow();
  void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
  void APKTabButtonClick();
  void XMLTabButtonClick();
  void IconTabButtonClick();
  void ConfigButtonClick();
  void TestButtonClick();
  void HelpButtonClick();
  void HelpButton1Click();

  // Application XML page.
  void LoadXMLClick();
  void BGRAButton1Click();
  void OpenContentClick();
  void GenXMLClick();
  void ValidateXMLClick();
  void AirBoxChange();
  void AppVersionKeyPress(QChar& key);
  void DroidInfoClick();

 private:
  void buildWindow();
  void buildXmlPage(QWidget* page);
  void buildDescriptorRow(QVBoxLayout* layout);
  void createOptionLists();
  // Loads `path` into DescriptorDoc and fills the page; false (after the
  // error box) when the file is not well-formed.
  bool loadDescriptorFile(const QString& path);
  void setManifestText(const QString& text);

  TManifestBox* ManifestBox = nullptr;
};
