#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <pugixml.hpp>

#include "build_run.h"
#include "dialogs.h"
#include "platform.h"
#include "toolchain.h"
#include "wizard_variant.h"

class TPakArchive;

// The wizard that wraps an HTML5 site into an Android web-view project:
// Config (tool locations) -> Keystore -> Certificate -> project properties
// -> content, signing and build. TAndroidBox and TKindleBox are this window
// with their own WizardVariant data.
//
// Widgets and state are public, named by role (each widget's objectName is
// the same name); the handlers are private slots named after widget and
// event; the routines shared by handlers are public for the other sources
// of the window and for tests.
class TWizardBox : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardBox(const lw::WizardVariant& variant, QWidget* parent = nullptr);
  ~TWizardBox() override;

  const lw::WizardVariant& variant() const { return Variant; }
  // Tool names and texts of this platform (tests switch to Windows texts).
  qb::Flavour flavour = qb::HostFlavour();

  // --- window ---
  // The pages; they change only through the pages' own buttons (a stack
  // has no keys or tabs of its own that switch it).
  QStackedWidget* MyTabs = nullptr;
  QPlainTextEdit* CMemo = nullptr;

  // page 0: Config
  QWidget* ConfigTab = nullptr;
  QLineEdit* DroidSDK = nullptr;
  QPushButton* PickDroidFolder = nullptr;
  QPushButton* DownloadDroid = nullptr;
  QLineEdit* JDK = nullptr;
  QPushButton* PickJDKFolder = nullptr;
  QPushButton* DownloadJDK = nullptr;
  QLineEdit* ANT = nullptr;
  QPushButton* OpenANT = nullptr;
  QPushButton* DownloadAnt = nullptr;
  QLineEdit* WebView = nullptr;         // Kindle only
  QPushButton* OpenWebJar = nullptr;    // Kindle only
  QPushButton* DownloadAnt1 = nullptr;  // Kindle only
  QPushButton* ShowHelper = nullptr;
  QPushButton* RAndTools = nullptr;
  QPushButton* NextTab1 = nullptr;

  // page 1: Keystore
  QWidget* Keystore = nullptr;
  QRadioButton* HaveStore = nullptr;
  QRadioButton* NewStore = nullptr;
  QPushButton* OpenKeystore = nullptr;
  QLineEdit* storefile = nullptr;
  QLineEdit* storepass1 = nullptr;
  QLineEdit* storepass2 = nullptr;
  QPushButton* ShowPass = nullptr;
  QCheckBox* DefStore = nullptr;
  QPushButton* NextTab2 = nullptr;

  // page 2: Certificate
  QWidget* TabSheet1 = nullptr;
  QLineEdit* kalias = nullptr;
  QLineEdit* keypass1 = nullptr;
  QLineEdit* keypass2 = nullptr;
  QSpinBox* yearsvalue = nullptr;
  QLineEdit* fullname = nullptr;
  QLineEdit* city = nullptr;
  QLineEdit* state = nullptr;
  QLineEdit* org = nullptr;
  QLineEdit* orgunit = nullptr;
  QLineEdit* country = nullptr;
  QPushButton* ShowPass1 = nullptr;
  QPushButton* BackTab1 = nullptr;
  QPushButton* NextTab3 = nullptr;

  // page 3: project properties
  QWidget* AndroidTab = nullptr;
  QLineEdit* APKProject = nullptr;
  QLineEdit* APKPath = nullptr;
  QPushButton* PickProject = nullptr;
  QLineEdit* APKName = nullptr;
  QLineEdit* APKID = nullptr;
  QLabel* IconPrev = nullptr;
  QPushButton* SelectIconBtn = nullptr;
  QComboBox* APIBox = nullptr;
  QPushButton* ReloadAPIS = nullptr;
  QPushButton* ManageAPIS = nullptr;
  QToolButton* SpeedButton1 = nullptr;
  QPushButton* Image3 = nullptr;
  QPushButton* NextTab4 = nullptr;

  // page 4: content, signing, version, build
  QWidget* FinalTab = nullptr;
  QRadioButton* LocalApp = nullptr;
  QRadioButton* OnlineApp = nullptr;
  QLineEdit* AppURL = nullptr;
  QLabel* ContentNote = nullptr;
  QPushButton* OpenAssets = nullptr;
  QCheckBox* AppFull = nullptr;
  QCheckBox* OMenu = nullptr;
  QCheckBox* NoCache = nullptr;
  QLineEdit* KeyAlias = nullptr;
  QLineEdit* PassEdit = nullptr;
  QCheckBox* SavePass = nullptr;
  QSpinBox* VCode = nullptr;
  QLineEdit* VName = nullptr;
  QToolButton* SpeedButton4 = nullptr;
  QToolButton* SpeedButton5 = nullptr;
  QPushButton* BackTab2 = nullptr;
  QPushButton* BuildAppBtn = nullptr;

  // --- state ---
  bool ToolsReady = false;
  bool SettingsChanged = false;
  pugi::xml_document SettingsDoc;
  TPakArchive* TemplatePak = nullptr;  // owned by the window
  QImage IconPicture;                  // the picture shown in IconPrev
  QList<QImage> LauncherIcons;         // 144, 96, 72, 48, 36 pixels square
  bool ProjectValid = false;
  int APILevel = 0;
  QString ContentURL;

  // Shared dialogs (their properties persist between handlers).
  qb::FileDialog SelectDir{qb::FileDialogKind::Folder};
  qb::FileDialog OpenD{qb::FileDialogKind::Open};
  qb::FileDialog SaveD{qb::FileDialogKind::Save};
  qb::FileDialog OpenPic{qb::FileDialogKind::Open, QString(),
                         QStringLiteral("Portable Network Graphic (*.png)|*.png"), QStringLiteral(".png")};

  // Sizes of the launcher icon set, in its order.
  static const QList<int>& LauncherSizes();

  // Appends a line to the log (a stamped LogLine gets the time stamp).
  void Log(const QString& line);
  void Log(const lw::LogLine& line);

  QString SettingsPath() const;       // the settings file to read
  QString SettingsWritePath() const;  // and the one to write
  lw::ToolLocations Locations() const;

  // Start-up, show and close-down sequences.
  void FormCreate();
  void FormShow();
  void FormDestroy();

  // Character filters of the project fields: `key` becomes a null
  // character when it is not accepted (the key press is then dropped).
  void APKIDKeyPress(QChar& key);
  void APKProjectKeyPress(QChar& key);
  void VNameKeyPress(QChar& key);
  // True when a key press with these modifiers and text would put the text
  // into a line edit, so the character filters must see it. Ctrl and
  // Ctrl+Shift alone are shortcuts; Ctrl+Alt is AltGr on Windows and types.
  static bool TypesText(Qt::KeyboardModifiers modifiers, const QString& text);

  // Routines shared by the handlers.
  void CheckToolChain();
  void FillTargetList();
  void LoadSettings(const QString& path);
  void SaveSettings();
  void CreateKeystore();
  void ValidateProjectProperties();
  void CreateAndBuildProject();
  // The build's values, read from the pages.
  lw::BuildRequest Request() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Enter and Return press the current page's Next (nothing on the last
  // page); Escape does not close the wizard.
  void keyPressEvent(QKeyEvent* event) override;
  // Sample values of the project page (the Kindle window has none).
  virtual void FillSampleValues();

 private slots:
  void NextTab1Click();
  void NextTab2Click();
  void NextTab3Click();
  void NextTab4Click();
  void BackTab1Click();
  void BackTab2Click();
  void NewStoreChange();
  void OpenKeystoreClick();
  void PassEditChange();
  void SavePassChange();
  void ShowPassClick();
  void ShowPass1Click();
  void SelectIconBtnClick();
  void PickProjectClick();
  void LocalAppChange();
  void OnlineAppChange();
  void Image3Click();
  void ShowHelperClick();
  void DownloadDroidClick();
  void DownloadJDKClick();
  void DownloadAntClick();
  void DownloadAnt1Click();
  void SpeedButton1Click();
  void SpeedButton4Click();
  void SpeedButton5Click();
  void PickDroidFolderClick();
  void PickJDKFolderClick();
  void OpenANTClick();
  void OpenWebJarClick();
  void RAndToolsClick();
  void ReloadAPISClick();
  void ManageAPISClick();
  void OpenAssetsClick();
  void BuildAppBtnClick();

 private:
  void BuildWindow();
  void BuildPlaceholderIcons();
  bool OpenTemplateArchive(const QString& path, QString* error);
  // The template archive is open (opened again when start-up failed) and
  // holds every entry the generator reads; else false with a message that
  // names the archive.
  bool TemplateArchiveReady(QString* error);
  void SetIconPreview(const QImage& picture);
  void MakeLauncherIcons(const QImage& picture);

  lw::WizardVariant Variant;
  bool Loading = false;  // values put in by loading are not changes
  bool Destroyed = false;
};
