#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QStatusBar;
class QToolButton;
class TAboutBox;
class TAmazonBox;
class TAndroidBox;
class TChromeBox;
class TFirefoxBox;
class TKindleBox;

// The target chooser, Loomwright's main window. It holds no state of its own:
// each target button opens that target's window modally, and the Help menu
// opens the help document, the about box and the maker's pages.
class THTML5Apps : public QMainWindow {
  Q_OBJECT
 public:
  explicit THTML5Apps(QWidget* parent = nullptr);

  // The windows the chooser opens (created by CreateProgramWindows).
  TAndroidBox* AndroidBox = nullptr;
  TAboutBox* AboutBox = nullptr;
  TChromeBox* ChromeBox = nullptr;
  TFirefoxBox* FirefoxBox = nullptr;
  TAmazonBox* AmazonBox = nullptr;
  TKindleBox* KindleBox = nullptr;

  QLabel* StaticText1 = nullptr;
  QLabel* OKBtn = nullptr;
  QFrame* BGRAWin7ToolBar1 = nullptr;
  QToolButton* Android = nullptr;
  QToolButton* FireOS = nullptr;
  QToolButton* Kindle = nullptr;
  QLabel* OKBtn1 = nullptr;
  QFrame* BGRAWin7ToolBar2 = nullptr;
  QToolButton* Chromium = nullptr;
  QToolButton* AmazonWeb = nullptr;
  QStatusBar* StatusBar1 = nullptr;

  QMenu* MenuItem1 = nullptr;
  QAction* MenuItem2 = nullptr;
  QMenu* MenuItem3 = nullptr;
  QAction* MenuItem4 = nullptr;
  QAction* HelpMenu = nullptr;
  QAction* MessageMenu = nullptr;
  QAction* MenuItem10 = nullptr;
  QAction* TweetMenu = nullptr;
  QAction* Facebook = nullptr;
  QAction* Youtube = nullptr;
  QAction* MenuItem6 = nullptr;
  QAction* DonateMenu = nullptr;

 private slots:
  void AndroidBtnClick();
  void FirefoxBtnClick();
  void KindleClick();
  void SpkLargeButton1Click();
  void SpkLargeButton3Click();
  void MenuItem2Click();
  void MenuItem4Click();
  void HelpMenuClick();
  void MessageMenuClick();
  void TweetMenuClick();
  void FacebookClick();
  void YoutubeClick();
  void DonateMenuClick();

 private:
  void buildMenu();
};

// Creates the program's seven windows once, in start-up order: the chooser,
// then TAndroidBox, TAboutBox, TChromeBox, TFirefoxBox, TAmazonBox and
// TKindleBox, each owned by the chooser so that all of them live until it is
// destroyed. Returns the chooser (not yet shown).
std::unique_ptr<THTML5Apps> CreateProgramWindows();

// Puts a window in the middle of the screen it is on.
void CentreOnScreen(QWidget* window);
