#pragma once

#include <QWidget>

#include "builder_settings.h"
#include "toolchain.h"
#include "wizard_session.h"

class QLineEdit;
class QPushButton;

// The Config page: where the Android SDK, the JDK, Ant and (Kindle) the
// Amazon WebView library are, with their download pages and help.
class TToolsPage : public QWidget {
  Q_OBJECT
 public:
  TToolsPage(TWizardSession& session, QWidget* parent = nullptr);

  lw::ToolLocations locations() const;
  QString sdkFolder() const;
  // The tool-chain checks in their order; the first failing one's message
  // is shown. True when every tool is there. On opening (`opening`), an SDK
  // field not yet set is only logged: a new user first sees the window.
  bool checkToolChain(bool opening = false);

  void readSettings(const lw::LoadedSettings& s);
  void writeSettings(lw::BuilderSettings& v) const;

  QPushButton* nextButton() const { return next_; }
  // The fields' hints for the platform and the SDK given.
  void showHints();

 private slots:
  void chooseSdkFolder();
  void chooseJdkFolder();
  void chooseAnt();
  void chooseWebViewFolder();
  void showHelp();
  void openSdkDownload();
  void openJdkDownload();
  void openAntDownload();
  void openWebViewDownload();
  void showRequiredTools();

 private:
  void log(const lw::LogLine& line);
  // A folder in the SDK field: the opening's note that none was set goes.
  void sdkChanged();

  TWizardSession& session_;
  QLineEdit* sdk_ = nullptr;
  QLineEdit* jdk_ = nullptr;
  QLineEdit* ant_ = nullptr;
  QLineEdit* webView_ = nullptr;  // Kindle only
  QPushButton* next_ = nullptr;
  QStringList unsetSdkLines_;  // logged on opening while the SDK field was empty
};
