#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <pugixml.hpp>

#include "build_run.h"
#include "platform.h"
#include "wizard_session.h"
#include "wizard_variant.h"

class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class TBuildPage;
class TCertificatePage;
class TKeystorePage;
class TPakArchive;
class TProjectPage;
class TToolsPage;

// The wizard's pages, in the order of the stack.
enum class WizardPage { Tools, Keystore, Certificate, Project, Build };

// The wizard that wraps an HTML5 site into an Android web-view project:
// Config (tool locations) -> Keystore -> Certificate -> project properties
// -> content, signing and build. Each page is a widget of its own with its
// checks; the window holds the page stack, the log, the settings file and
// the steps between the pages. TAndroidBox and TKindleBox are this window
// with their own WizardVariant data. Its methods are in wizard_form.cpp,
// the build step's in wizard_form_build.cpp and the project file's in
// wizard_form_project_file.cpp.
class TWizardBox : public QDialog {
  Q_OBJECT
 public:
  explicit TWizardBox(const lw::WizardVariant& variant, QWidget* parent = nullptr);
  ~TWizardBox() override;

  const lw::WizardVariant& variant() const { return session_.variant; }
  qb::Flavour flavour() const { return session_.flavour; }
  // Tool names and texts of this platform (tests switch to Windows texts).
  void setFlavour(qb::Flavour flavour);

  WizardPage currentPage() const;
  void showPage(WizardPage page);

  // Appends a line to the log.
  void Log(const QString& line);

  // What the pages hold and the steps found out.
  bool toolsReady() const { return toolsReady_; }
  bool settingsChanged() const { return session_.settingsChanged; }
  bool projectValid() const;
  int apiLevel() const;
  void setApiLevel(int level);
  QString contentUrl() const { return contentUrl_; }
  QImage iconPicture() const;
  const QList<QImage>& launcherIcons() const;
  static const QList<int>& LauncherSizes();

  QString SettingsPath() const;       // the settings file to read
  QString SettingsWritePath() const;  // and the one to write

  // The steps on showing the window: the tool chain, the target list, the
  // default keystore.
  void FormShow();

  // Fills the window from a project file, as "Open project..." does once a
  // file is picked (the chooser calls it for a project Loomwright was
  // started with). A file that cannot be taken gives a message and changes
  // nothing.
  void openProjectFile(const QString& path);
  // The message for a project file that cannot be read.
  static QString ProjectUnreadableMessage(const QStringList& problems);

 protected:
  void showEvent(QShowEvent* event) override;
  // Enter and Return press the current page's Next (nothing on the last
  // page); Escape does not close the wizard.
  void keyPressEvent(QKeyEvent* event) override;
  // During a build: asks whether to stop it; Yes stops it and closes the
  // window once the build has ended, No leaves it running.
  void closeEvent(QCloseEvent* event) override;
  // Sample values of the project page (the Kindle window has none).
  virtual void FillSampleValues();

 private slots:
  void leaveTools();
  void acceptKeystore();
  void createKeystore();
  void acceptProject();
  void backToTools();
  void backToKeystore();
  void backToProject();
  void openAssetsFolder();
  void buildApplication();
  void stopBuild();
  void openProject();

 private:
  void buildWindow();
  void startUp();
  void closeDown();
  void loadSettings(const QString& path);
  void saveSettings();
  void makePlaceholderIcons();
  QPushButton* forwardButton(WizardPage page) const;
  // The template archive is open (opened again when start-up failed) and
  // holds every entry the generator reads; else false with a message that
  // names the archive.
  bool templateArchiveReady(QString* error);
  // The project as the pages hold it, and the build request made of it.
  lw::Project project() const;
  lw::BuildRequest buildRequest() const;
  void createAndBuildProject();
  // Writes the project file (and the picked icon) into the project folder.
  bool writeProjectFile(QString* error) const;
  // After a build run that made the project folder (whether its tools
  // succeeded or not): the project file, so the project can be opened and
  // built again; a failed write is shown.
  void rememberProject();

  TWizardSession session_;
  QStackedWidget* pages_ = nullptr;
  QPlainTextEdit* log_ = nullptr;
  TToolsPage* tools_ = nullptr;
  TKeystorePage* keystore_ = nullptr;
  TCertificatePage* certificate_ = nullptr;
  TProjectPage* project_ = nullptr;
  TBuildPage* build_ = nullptr;

  bool toolsReady_ = false;
  QString contentUrl_;
  pugi::xml_document settingsDoc_;
  QString brokenSettings_;              // the settings file that could not be read, set aside at the save
  TPakArchive* templatePak_ = nullptr;  // owned by the window
  bool destroyed_ = false;
  bool building_ = false;
  bool closeAfterBuild_ = false;
};
