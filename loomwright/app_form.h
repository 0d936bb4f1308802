#pragma once

#include <QMainWindow>
#include <memory>

class TAboutBox;
class TAmazonBox;
class TAndroidBox;
class TChromeBox;
class TFirefoxBox;
class TKindleBox;
class TPwaBox;

// The target chooser, Loomwright's main window. It holds no state of its own:
// each target button opens that target's window modally, and the Help menu
// opens the help document, the about box and the maker's pages. Opening a
// project file it was started with is in app_form_open_project.cpp.
class THTML5Apps : public QMainWindow {
  Q_OBJECT
 public:
  explicit THTML5Apps(QWidget* parent = nullptr);

  // Opens the wizard of a project file's variant modally with the project
  // loaded (Loomwright started with a project file); a file that cannot be
  // read gives the wizard's message over the chooser and opens nothing.
  void openProject(const QString& path);

 private slots:
  void openAndroid();
  void openFirefox();
  void openKindle();
  void openChrome();
  void openAmazon();
  void openWebApp();
  void quit();
  void showAbout();
  void showHelp();

 private:
  friend std::unique_ptr<THTML5Apps> CreateProgramWindows();

  void buildMenu();

  // The windows the chooser opens (created by CreateProgramWindows).
  TAndroidBox* androidBox_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
  TChromeBox* chromeBox_ = nullptr;
  TFirefoxBox* firefoxBox_ = nullptr;
  TAmazonBox* amazonBox_ = nullptr;
  TKindleBox* kindleBox_ = nullptr;
  TPwaBox* webAppBox_ = nullptr;
};

// Creates the program's eight windows once, in start-up order: the chooser,
// then TAndroidBox, TAboutBox, TChromeBox, TFirefoxBox, TAmazonBox,
// TKindleBox and TPwaBox, each owned by the chooser so that all of them live until it is
// destroyed. Returns the chooser (not yet shown).
std::unique_ptr<THTML5Apps> CreateProgramWindows();

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);
