#pragma once

#include <QImage>
#include <QList>
#include <QWidget>

#include "builder_settings.h"
#include "dialogs.h"
#include "project_file.h"
#include "wizard_session.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The project properties page: project name and folder, application name,
// package, icon and API target.
class TProjectPage : public QWidget {
  Q_OBJECT
 public:
  TProjectPage(TWizardSession& session, QWidget* parent = nullptr);

  // Sizes of the launcher icon set, in its order.
  static const QList<int>& LauncherSizes();

  // The page's checks in their order, each failing one shown; the target's
  // API level is taken on the way. True when the project may be built.
  bool checkProject();
  bool projectValid() const { return projectValid_; }
  // The API level of the target the check took (0 before it).
  int apiLevel() const;
  // Takes the platform of `level` as the checked target.
  void setApiLevel(int level) { target_ = QStringLiteral("android-%1").arg(level); }

  // {P}: the output folder and the project name, by the session's flavour.
  QString projectFolder() const;
  QString workspace() const;
  // The workspace is dropped when it is no folder (any more).
  void dropMissingWorkspace();
  void fillTargetList();
  void fillSampleValues();

  void setIcon(const QImage& picture);  // preview and launcher set
  // The icon the user picked (or a project brought), kept with the project;
  // null while the placeholder is in use.
  QImage chosenIcon() const { return chosenIcon_; }
  // The page's values of the project: its kind, names, icons as the project
  // file names them, and the target the check took.
  void fill(lw::Project& project) const;
  // Shows a project opened from its file in `workspace`, with its icon and
  // monochrome icon pictures (null: the placeholder, made from the icon).
  // Its target, when the list holds it, is the one a build takes; false when
  // the list does not (every other field is shown).
  bool show(const lw::Project& project, const QString& workspace, const QImage& icon, const QImage& monochrome);
  using QWidget::show;
  void setPreview(const QImage& picture);
  void setSampleIcon(const QImage& picture);
  QImage iconPicture() const { return iconPicture_; }
  const QList<QImage>& launcherIcons() const { return launcherIcons_; }
  // The picture the launcher icons were made from (the placeholder's too).
  QImage launcherPicture() const { return launcherPicture_; }
  // The colour behind the adaptive icon, "#rrggbb"; empty: the picture's
  // edge colour.
  QString iconBackground() const { return iconBackground_; }
  // The themed icon's picture the user picked (or a project brought); null:
  // the monochrome layer is made from the icon.
  QImage monochromeIcon() const { return monochrome_; }
  void setMonochromeIcon(const QImage& picture);

  void readSettings(const lw::LoadedSettings& s);
  void writeSettings(lw::BuilderSettings& v) const;

  QPushButton* backButton() const { return back_; }
  QPushButton* nextButton() const { return next_; }
  QPushButton* openProjectButton() const { return openProject_; }

 signals:
  void sampleValuesWanted();

 public slots:
  void manageTargets();

 private slots:
  void chooseIcon();
  void chooseIconBackground();
  void chooseMonochrome();
  void useEdgeColour();
  void chooseOutputFolder();
  void reloadTargets();
  void showApiInfo();

 private:
  // The question before building into a folder that holds what is not
  // this project's; No leaves the project name ready to be changed.
  void confirmProjectFolder();
  // Says in the log, once, why a letter typed into the project name was
  // left out (the package keeps it, and its check says why it can't be).
  void explainRefusedLetter(QChar c);
  // The adaptive icon as launchers cut it, round and squircle.
  void showAdaptivePreview();

  TWizardSession& session_;
  QLineEdit* project_ = nullptr;
  QLineEdit* workspace_ = nullptr;
  QLineEdit* appName_ = nullptr;
  QLineEdit* packageId_ = nullptr;
  QLabel* preview_ = nullptr;
  QLabel* roundPreview_ = nullptr;
  QLabel* squirclePreview_ = nullptr;
  QPushButton* edgeColour_ = nullptr;
  QLabel* monochromePreview_ = nullptr;
  QPushButton* monochromeFromIcon_ = nullptr;
  qb::ColorDialog pickBackground_;
  QComboBox* targets_ = nullptr;
  QPushButton* sample_ = nullptr;
  QPushButton* back_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* openProject_ = nullptr;

  QImage iconPicture_;  // the picture shown in the preview
  QImage chosenIcon_;
  QList<QImage> launcherIcons_;  // 192, 144, 96, 72, 48, 36 pixels square
  QImage launcherPicture_;
  QString iconBackground_;
  QImage monochrome_;
  QString ownFolder_;  // the project folder this window made or was told to use
  bool projectValid_ = false;
  bool letterExplained_ = false;
  QString target_;  // the target the check took
};
