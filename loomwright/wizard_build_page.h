#pragma once

#include <QList>
#include <QWidget>

#include "builder_settings.h"
#include "project_file.h"
#include "project.h"
#include "wizard_session.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The last page: the content the app shows, its options, the signing key,
// the version and the build button.
class TBuildPage : public QWidget {
  Q_OBJECT
 public:
  TBuildPage(TWizardSession& session, QWidget* parent = nullptr);

  bool localContent() const;
  QString appUrl() const;
  void setAppUrl(const QString& url);
  QString keyAlias() const;
  QString keyPassword() const;
  // An APK, or an App Bundle for Google Play (the Android wizard's choice).
  lw::PackageKind packageKind() const;
  // The key just made on the Certificate page signs the build.
  void useNewKey(const QString& alias, const QString& password);
  void fillSampleValues(const QString& url);
  // The version code field's highest value.
  // The page's values of the project: the content, the options, the
  // version, the key alias and the package kind.
  void fill(lw::Project& project) const;
  // Shows a project opened from its file (the key password is kept only
  // while the alias stays the same).
  void show(const lw::Project& project);
  using QWidget::show;

  void readSettings(const lw::LoadedSettings& s);
  void writeSettings(lw::BuilderSettings& v) const;

  QPushButton* backButton() const { return back_; }
  QPushButton* buildButton() const { return build_; }
  QPushButton* stopButton() const { return stop_; }
  // While a build runs only Stop can be used; afterwards the page is as
  // before.
  void setBuilding(bool building);

 signals:
  void assetsFolderWanted();

 private slots:
  void showContentHelp();
  void showVersionHelp();

 private:
  QRadioButton* localApp_ = nullptr;
  QRadioButton* onlineApp_ = nullptr;
  QLineEdit* appUrl_ = nullptr;
  QCheckBox* fullScreen_ = nullptr;
  QCheckBox* hideMenu_ = nullptr;
  QCheckBox* noCache_ = nullptr;
  // What the app does on a phone (app_behaviour.h).
  QComboBox* contentOrigin_ = nullptr;
  QLabel* originNote_ = nullptr;
  QCheckBox* externalLinks_ = nullptr;
  QCheckBox* game_ = nullptr;
  QComboBox* orientation_ = nullptr;
  bool loadedAsFile_ = false;  // the project opened was built with file://
  void showOriginNote();
  QLineEdit* keyAlias_ = nullptr;
  QLineEdit* keyPassword_ = nullptr;
  QCheckBox* savePassword_ = nullptr;
  QComboBox* package_ = nullptr;  // none in the Kindle wizard: it builds APKs
  QSpinBox* versionCode_ = nullptr;
  QLineEdit* versionName_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* build_ = nullptr;
  QPushButton* stop_ = nullptr;
  QList<QWidget*> disabledForBuild_;
};
