#pragma once

#include <QWidget>

#include "pages.h"
#include "platform.h"

class QStackedWidget;
class QToolButton;
class TBuildApkPage;
class TConfigPage;
class TDescriptorPage;
class TIconsPage;
class TInstallPage;
class TManifestBox;

// The main window of Quillbox: a toolbar over a stack of five pages (Build
// APK, Application XML, Icons, Configuration, Install) that only the
// toolbar's buttons and the pages' own requests move. The window holds the
// help, the sister program, and the wiring between the pages.
class TMainForm : public QWidget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // The manifest editor lives beside the main window for the whole run;
  // main() creates it after the main window and attaches it here.
  void attachManifestBox(TManifestBox* box);

  // The file dialogs the pages share.
  TFileDialogs& fileDialogs() { return dialogs_; }

  void showPage(QuillboxPage page);

  // Name of the help file and of the sister program for a flavour.
  static QString HelpFileName(qb::Flavour flavour);
  static QString SisterProgramName(qb::Flavour flavour);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void showHelp();
  void startLoomwright();
  // No settings yet, or a tool missing: only the Configuration page is
  // offered until the settings are saved.
  void requireConfiguration();

 private:
  void buildToolbar();
  void buildPages();
  void connectPages();

  TFileDialogs dialogs_;
  TManifestBox* manifestBox_ = nullptr;

  QWidget* toolbar_ = nullptr;
  QToolButton* helpButton_ = nullptr;
  QToolButton* loomwrightButton_ = nullptr;
  QList<QToolButton*> pageButtons_;  // in the order of QuillboxPage
  QStackedWidget* pages_ = nullptr;
  TBuildApkPage* buildApkPage_ = nullptr;
  TDescriptorPage* descriptorPage_ = nullptr;
  TIconsPage* iconsPage_ = nullptr;
  TConfigPage* configPage_ = nullptr;
  TInstallPage* installPage_ = nullptr;
};
