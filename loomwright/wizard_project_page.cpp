#include "wizard_project_page.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "android_sdk.h"
#include "existing_project.h"
#include "image_resample.h"
#include "launcher_icons.h"
#include "process.h"
#include "project_rules.h"
#include "sdk_build.h"
#include "text_rules.h"
#include "toolchain.h"
#include "widget_factory.h"
#include "wizard_key_filter.h"

using qb::Dialogs;
using namespace qb::ui;

namespace {
// The side of each masked preview of the adaptive icon.
constexpr int kMaskedPreview = 68;
// Nothing but blanks and control characters.
bool Blank(const QString& text) { return qb::TrimBlanks(text, qb::Trimmed::BlanksAndControls).isEmpty(); }
}  // namespace

const QList<int>& TProjectPage::LauncherSizes() { return lw::LauncherSizes(); }

TProjectPage::TProjectPage(TWizardSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("AndroidTab"));
  auto* grid = new QGridLayout(this);
  auto* form = new QFormLayout;
  project_ = MakeEdit(this, "APKProject");
  workspace_ = MakeEdit(this, "APKPath");
  workspace_->setReadOnly(true);
  auto* pickWorkspace = MakeButton(this, "PickProject", tr("Select Folder"));
  appName_ = MakeEdit(this, "APKName");
  packageId_ = MakeEdit(this, "APKID");
  targets_ = MakeCombo(this, "APIBox", {});
  auto* reload = MakeButton(this, "ReloadAPIS", tr("Reload"));
  auto* manage = MakeButton(this, "ManageAPIS", tr("Manage"));
  auto* apiInfo = MakeToolButton(this, "SpeedButton1", QStringLiteral("?"));
  form->addRow(tr("Android Activity/Project Name:"), project_);
  form->addRow(tr("Project output path:"), MakeRow(this, {workspace_, pickWorkspace}));
  form->addRow(tr("Application Name:"), appName_);
  form->addRow(tr("Package Name/Unique Identifer"), packageId_);
  // The list has the field's whole width, its buttons the line below: a
  // target's name is read whole in the narrowest window.
  targets_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  form->addRow(tr("API Target:"), targets_);
  auto* apiRow = new QHBoxLayout;
  apiRow->addWidget(reload);
  apiRow->addWidget(manage);
  apiRow->addWidget(apiInfo);
  apiRow->addStretch(1);
  form->addRow(QString(), apiRow);
  grid->addLayout(form, 0, 0, 1, 2);
  preview_ = Named(new QLabel(this), "IconPrev");
  preview_->setFixedSize(150, 150);
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setFrameShape(QFrame::StyledPanel);
  auto* pickIcon = MakeButton(this, "SelectIconBtn", tr("Pick Icon"));
  // The adaptive icon of today's launchers under two of their masks, and
  // the colour behind it.
  roundPreview_ = Named(new QLabel(this), "AdaptivePrevRound");
  squirclePreview_ = Named(new QLabel(this), "AdaptivePrevSquircle");
  for (QLabel* masked : {roundPreview_, squirclePreview_}) {
    masked->setFixedSize(kMaskedPreview, kMaskedPreview);
    masked->setAlignment(Qt::AlignCenter);
  }
  roundPreview_->setToolTip(tr("The launcher icon of Android 8 and newer under a round mask"));
  squirclePreview_->setToolTip(tr("The launcher icon of Android 8 and newer under a squircle mask"));
  auto* background = MakeButton(this, "IconBackground", tr("Background..."));
  background->setToolTip(tr("The colour behind the launcher icon of Android 8 and newer"));
  edgeColour_ = MakeButton(this, "IconBackgroundEdge", tr("Edge colour"));
  edgeColour_->setToolTip(tr("Behind the icon, the colour of the picture's edge"));
  // The themed icon of Android 13 and later: made from the icon, or a
  // picture of its own.
  monochromePreview_ = Named(new QLabel(this), "MonochromePrev");
  monochromePreview_->setFixedSize(kMaskedPreview, kMaskedPreview);
  monochromePreview_->setAlignment(Qt::AlignCenter);
  monochromePreview_->setToolTip(tr("The themed (monochrome) icon of Android 13 and newer"));
  auto* pickMonochrome = MakeButton(this, "SelectMonochromeBtn", tr("Monochrome..."));
  pickMonochrome->setToolTip(
      tr("A picture of its own for the themed icon: its transparency, or what differs from its edge"));
  monochromeFromIcon_ = MakeButton(this, "MonochromeFromIcon", tr("From icon"));
  monochromeFromIcon_->setToolTip(tr("The themed icon made from where the icon differs from its background"));
  back_ = MakeButton(this, "BackTab3", tr("Back"));
  sample_ = MakeButton(this, "Image3", QStringLiteral("\u2605"));
  sample_->setFlat(true);
  sample_->setToolTip(tr("Fill in sample values"));
  openProject_ = MakeButton(this, "OpenProject", tr("Open project..."));
  openProject_->setToolTip(tr("Fill every field from the project file of a project built before"));
  next_ = MakeButton(this, "NextTab4", tr("Next"));
  auto* iconColumn = new QVBoxLayout;
  iconColumn->addWidget(preview_);
  iconColumn->addWidget(pickIcon);
  auto* masks = new QHBoxLayout;
  masks->addWidget(roundPreview_);
  masks->addWidget(squirclePreview_);
  iconColumn->addLayout(masks);
  auto* backgroundRow = new QHBoxLayout;
  backgroundRow->addWidget(background);
  backgroundRow->addWidget(edgeColour_);
  iconColumn->addLayout(backgroundRow);
  auto* monochromeRow = new QHBoxLayout;
  monochromeRow->addWidget(monochromePreview_);
  auto* monochromeButtons = new QVBoxLayout;
  monochromeButtons->addWidget(pickMonochrome);
  monochromeButtons->addWidget(monochromeFromIcon_);
  monochromeRow->addLayout(monochromeButtons);
  iconColumn->addLayout(monochromeRow);
  grid->addLayout(iconColumn, 0, 2);
  grid->setRowStretch(1, 1);
  auto* leftButtons = new QHBoxLayout;
  leftButtons->addWidget(back_);
  leftButtons->addWidget(sample_);
  leftButtons->addStretch(1);
  grid->addLayout(leftButtons, 2, 0);
  grid->addWidget(openProject_, 2, 1, Qt::AlignRight);
  grid->addWidget(next_, 2, 2);

  packageId_->installEventFilter(new TCharFilter(&TCharFilter::PackageIdChar, packageId_));
  auto* nameFilter = new TCharFilter(&TCharFilter::ProjectNameChar, project_);
  nameFilter->onRefused([this](QChar c) { explainRefusedLetter(c); });
  project_->installEventFilter(nameFilter);
  connect(pickWorkspace, &QPushButton::clicked, this, &TProjectPage::chooseOutputFolder);
  connect(reload, &QPushButton::clicked, this, &TProjectPage::reloadTargets);
  connect(manage, &QPushButton::clicked, this, &TProjectPage::manageTargets);
  connect(apiInfo, &QToolButton::clicked, this, &TProjectPage::showApiInfo);
  connect(pickIcon, &QPushButton::clicked, this, &TProjectPage::chooseIcon);
  connect(background, &QPushButton::clicked, this, &TProjectPage::chooseIconBackground);
  connect(edgeColour_, &QPushButton::clicked, this, &TProjectPage::useEdgeColour);
  connect(pickMonochrome, &QPushButton::clicked, this, &TProjectPage::chooseMonochrome);
  connect(monochromeFromIcon_, &QPushButton::clicked, this, [this] { setMonochromeIcon(QImage()); });
  monochromeFromIcon_->setEnabled(false);
  edgeColour_->setEnabled(false);
  connect(sample_, &QPushButton::clicked, this, &TProjectPage::sampleValuesWanted);
}

QString TProjectPage::projectFolder() const {
  return lw::ProjectFolder(session_.flavour, workspace_->text(), project_->text());
}

QString TProjectPage::workspace() const { return workspace_->text(); }

// Clears a remembered folder that has since been removed, so that checkProject asks for a new one.
void TProjectPage::dropMissingWorkspace() {
  if (workspace_->text().isEmpty() || !QFileInfo(workspace_->text()).isDir()) workspace_->clear();
}

int TProjectPage::apiLevel() const { return qb::PlatformLevel(target_, qb::PlatformNames::Target).value_or(0); }

void TProjectPage::fill(lw::Project& p) const {
  p.kind = session_.variant.kind();
  p.project = project_->text();
  p.appName = appName_->text();
  p.packageId = packageId_->text();
  p.icon = chosenIcon_.isNull() ? QString() : QLatin1String(lw::kProjectIconFile);
  p.iconBackground = iconBackground_;
  p.monochromeIcon = monochrome_.isNull() ? QString() : QLatin1String(lw::kProjectMonochromeFile);
  p.target = target_;
}

void TProjectPage::readSettings(const lw::LoadedSettings& s) {
  if (s.workspace) workspace_->setText(*s.workspace);
}

void TProjectPage::writeSettings(lw::BuilderSettings& v) const { v.workspace = workspace_->text(); }

bool TProjectPage::checkProject() {
  const lw::WizardKind kind = session_.variant.kind();
  projectValid_ = true;
  auto refuse = [this](const QString& caption, const QString& text) {
    Dialogs::messageDlg(caption, text, QMessageBox::Critical, QMessageBox::Ok, this);
    projectValid_ = false;
  };
  const bool noProject = Blank(project_->text());
  const bool noWorkspace = Blank(workspace_->text());
  if (noProject) refuse(tr("Can't continue"), tr("Project name field can't be empty!"));
  if (noWorkspace) refuse(tr("Can't continue"), tr("No project path not specified!"));
  if (Blank(appName_->text())) refuse(tr("API Target"), tr("Application name not specified!"));
  if (Blank(packageId_->text()))
    refuse(tr("API Target"), tr("Application ID is empty!\rIt also must be in reverse DNS style like com.google.maps"));

  const QString target = targets_->currentText();
  if (Blank(target)) {
    Dialogs::showMessage(lw::TargetMissingMessage(kind), this);
    manageTargets();
    return projectValid_ = false;
  }
  QString rest;
  const std::optional<int> level = qb::PlatformLevel(target, qb::PlatformNames::Target, &rest);
  if (!level) {
    Dialogs::showError(tr("\"%1\" is an invalid integer").arg(rest), this);
    return projectValid_ = false;
  }
  target_ = target;
  lw::Project values;
  fill(values);
  const QList<lw::ProjectFieldProblem> problems = lw::ProjectFieldProblems(values, workspace_->text());
  const auto problemOf = [&problems](lw::ProjectField field) {
    for (const lw::ProjectFieldProblem& problem : problems)
      if (problem.field == field) return problem.message;
    return QString();
  };
  if (const QString problem = problemOf(lw::ProjectField::Target); !problem.isEmpty()) {
    refuse(tr("API Target"), problem);
    manageTargets();
    return false;
  }

  // The package becomes the Java package of the activity: a name javac
  // would refuse is refused here, before anything is written.
  if (const QString problem = problemOf(lw::ProjectField::PackageId); !problem.isEmpty())
    refuse(tr("Java package name"), problem);
  if (!noProject) {
    if (const QString problem = problemOf(lw::ProjectField::Project); !problem.isEmpty())
      refuse(tr("Java class name"), problem);
  }
  if (projectValid_) confirmProjectFolder();
  return projectValid_;
}

// Remembers the accepted folder in ownFolder_. After a Yes for one folder, the next press finds
// the same path and asks nothing; once the name or output path leads to another folder, the
// question can come again.
void TProjectPage::confirmProjectFolder() {
  // Asked once the fields are right, and only about a folder that holds
  // what is not this project's: not the one this window made or was told
  // to use, nor one with this project's file.
  const QString folder = projectFolder();
  // The order matters: the cheap comparison comes first, the folder is examined only if that
  // fails, and the user is asked only if the folder holds another project.
  if (folder != ownFolder_ &&
      lw::FolderHoldsAnotherProject(folder, project_->text(), session_.variant.kind(), packageId_->text()) &&
      Dialogs::messageDlg(tr("Project already exists"), tr("Overwrite the existing project folder?"),
                          QMessageBox::Information, QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes) {
    // Another name makes another folder.
    projectValid_ = false;
    // Returning from here leaves ownFolder_ unchanged, so the same folder is asked about again on
    // the next press.
    project_->setFocus();
    project_->selectAll();
    return;
  }
  ownFolder_ = folder;
}

// Runs for each character the name filter drops. A typed "é" (code 233) is a letter above 127 and
// gets the explanation; "!" or a space does not.
void TProjectPage::explainRefusedLetter(QChar c) {
  // Other characters are refused as the user would expect; a letter of the
  // user's own language is not, so its absence is explained (once).
  if (letterExplained_ || !c.isLetter() || c.unicode() < 128) return;
  letterExplained_ = true;
  session_.log(tr("Letters outside ASCII such as \"%1\" can't be typed into the project name: it names the app's "
                  "Java class and its files, which take only the ASCII letters A-Z and a-z, digits, \"_\" and \".\".")
                   .arg(c));
}

// Keeps the picture at full size in iconPicture_ and shows a scaled copy. The label is 150 pixels
// square and 4 are left for the frame, so a 512 by 256 picture is shown at 146 by 73.
void TProjectPage::setPreview(const QImage& picture) {
  iconPicture_ = picture;
  preview_->setPixmap(QPixmap::fromImage(
      picture.scaled(preview_->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TProjectPage::setIcon(const QImage& picture) {
  setPreview(picture);
  launcherIcons_ = lw::MakeLauncherIcons(picture);
  launcherPicture_ = picture;
  chosenIcon_ = QImage();
  showAdaptivePreview();
}

void TProjectPage::showAdaptivePreview() {
  edgeColour_->setEnabled(!iconBackground_.isEmpty());
  if (launcherPicture_.isNull()) return;
  const QColor background = lw::IconBackgroundOf(iconBackground_, launcherPicture_);
  roundPreview_->setPixmap(
      QPixmap::fromImage(lw::AdaptivePreview(launcherPicture_, background, lw::IconMask::Circle, kMaskedPreview - 4)));
  squirclePreview_->setPixmap(QPixmap::fromImage(
      lw::AdaptivePreview(launcherPicture_, background, lw::IconMask::Squircle, kMaskedPreview - 4)));
  // The monochrome layer as a themed launcher tints it, light on dark.
  const int side = kMaskedPreview - 4, layerSide = side * lw::kAdaptiveLayerDp / lw::kAdaptiveSafeDp;
  const QImage layer = monochrome_.isNull() ? lw::AdaptiveMonochrome(launcherPicture_, background, layerSide)
                                            : lw::OwnMonochrome(monochrome_, layerSide);
  monochromePreview_->setPixmap(QPixmap::fromImage(lw::AdaptivePreview(
      layer.copy(lw::AdaptiveSafeZone(layerSide)), QColor(0x30, 0x30, 0x38), lw::IconMask::Circle, side)));
}

void TProjectPage::setMonochromeIcon(const QImage& picture) {
  monochrome_ = picture;
  monochromeFromIcon_->setEnabled(!monochrome_.isNull());
  showAdaptivePreview();
}

void TProjectPage::chooseMonochrome() {
  if (!session_.openPic.execute(this)) return;
  QImage picture;
  if (QString problem; !lw::LoadMonochromePicture(session_.openPic.fileName, &picture, &problem)) {
    Dialogs::showMessage(problem, this);
    return;
  }
  setMonochromeIcon(picture);
}

void TProjectPage::chooseIconBackground() {
  pickBackground_.color = lw::IconBackgroundOf(iconBackground_, launcherPicture_);
  if (!pickBackground_.execute(this)) return;
  iconBackground_ = lw::IconBackgroundText(pickBackground_.color);
  showAdaptivePreview();
}

void TProjectPage::useEdgeColour() {
  iconBackground_.clear();
  showAdaptivePreview();
}

bool TProjectPage::show(const lw::Project& project, const QString& workspace, const QImage& icon,
                        const QImage& monochrome) {
  project_->setText(project.project);
  workspace_->setText(workspace);
  appName_->setText(project.appName);
  packageId_->setText(project.packageId);
  if (!icon.isNull()) {
    setIcon(icon);
    chosenIcon_ = icon;
  }
  iconBackground_ = project.iconBackground;
  setMonochromeIcon(monochrome);
  const int index = targets_->findText(project.target);
  if (index < 0) return false;
  targets_->setCurrentIndex(index);
  target_ = project.target;
  return true;
}

// The star drawn as text stands in until a picture is given, and is removed so the two do not
// appear side by side.
void TProjectPage::setSampleIcon(const QImage& picture) {
  sample_->setText(QString());
  sample_->setIcon(QPixmap::fromImage(picture));
  sample_->setIconSize(QSize(48, 48));
}

void TProjectPage::chooseIcon() {
  if (!session_.openPic.execute(this)) return;
  QString error;
  const QImage picture = qb::LoadPicture(session_.openPic.fileName, &error);
  if (picture.isNull()) {
    Dialogs::showError(error, this);
    return;
  }
  // A refused picture is not shown: the preview is the icon the app gets.
  if (QString problem; !lw::CheckLauncherPicture(picture, session_.openPic.fileName, &problem)) {
    Dialogs::showMessage(problem, this);
    return;
  }
  setIcon(picture);
  chosenIcon_ = picture;
}

void TProjectPage::chooseOutputFolder() {
  if (!session_.selectDir.execute(this)) return;
  workspace_->setText(qb::NativePath(session_.flavour, session_.selectDir.fileName));
  // A cancelled dialog returns above, so the settings are marked as changed only when a folder was
  // picked.
  session_.settingsChanged = true;
}

void TProjectPage::fillSampleValues() {
  appName_->setText(QStringLiteral("Awesome App"));
  project_->setText(QStringLiteral("LameX"));
  packageId_->setText(QStringLiteral("com.lame.app"));
}

void TProjectPage::fillTargetList() {
  // The target chosen before (by the user, or by an opened project) stays
  // chosen while it is installed; otherwise the newest one is.
  const QString chosen = targets_->currentText();
  const QStringList targets =
      lw::SortTargets(qb::ListPlatformTargets(session_.sdkFolder() + lw::ToolFileNames(session_.flavour).platforms));
  targets_->clear();
  targets_->addItems(targets);
  const int kept = chosen.isEmpty() ? -1 : targets_->findText(chosen);
  targets_->setCurrentIndex(kept >= 0 ? kept : targets_->findText(lw::NewestTarget(targets)));
}

// Refills the list, then writes the installed platforms to the log: from the list itself where
// current build tools are found, otherwise from the output of the SDK's own listing tool.
void TProjectPage::reloadTargets() {
  fillTargetList();
  if (targets_->count() == 0) {
    session_.log(tr("No Android platform images installed!"));
    session_.log(tr("Click \"Manage\" and install Android 3.2 or newer SDK platform."));
  }
  // With no platforms it returns before clearLog, so that the two hints logged above stay
  // readable.
  if (lw::FindCurrentBuildTools(session_.flavour, session_.sdkFolder()).found()) {
    // An SDK of today has no tool that lists them: the platform folders are the list.
    if (targets_->count() == 0) return;
    session_.clearLog();
    session_.log(tr("Installed platforms:"));
    for (int i = 0; i < targets_->count(); ++i) session_.log(targets_->itemText(i));
    return;
  }
  const qb::ProcessSpec spec = lw::ListTargetsSpec(session_.flavour, session_.sdkFolder());
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  if (!outcome.started) {
    Dialogs::showError(tr("Cannot run \"%1\": %2").arg(spec.program, outcome.errorText), this);
    return;
  }
  // Reached only when the tool has started; a failed start shows its error and leaves the log as
  // it was.
  session_.clearLog();
  session_.log(tr("Installed platforms:"));
  for (const QString& line : lw::OutputLines(outcome.output)) session_.log(line);
}

void TProjectPage::manageTargets() {
  const lw::ToolNames names = lw::ToolFileNames(session_.flavour);
  const QString sdk = session_.sdkFolder();
  if (!names.sdkManager.isEmpty() && QFileInfo(sdk + names.sdkManager).isFile()) {
    qb::OpenWithDefault(sdk + names.sdkManager);
    return;
  }
  if (lw::FindCurrentBuildTools(session_.flavour, sdk).found()) {
    Dialogs::showMessage(tr("Install Android platforms with the SDK's command-line tools, for example:\r%1\r"
                            "then press \"Reload\".")
                             .arg(qb::SdkManagerInstallLine()),
                         this);
    return;
  }
  qb::Processes().startDetached(lw::SdkManagerSpec(session_.flavour, sdk));
}

void TProjectPage::showApiInfo() {
  Dialogs::messageDlg(tr("Required Android tools"), session_.variant.apiInfoText, QMessageBox::Information,
                      QMessageBox::Ok, this);
}
