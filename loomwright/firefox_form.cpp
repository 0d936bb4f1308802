#include "firefox_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "image_resample.h"
#include "platform.h"
#include "webapp_forms.h"
#include "widget_factory.h"

using namespace qb::ui;

TFirefoxBox::TFirefoxBox(QWidget* parent) : TWebAppBox("FirefoxBox", tr("Firefox OS Apps"), QSize(713, 534), parent) {
  auto* root = new QVBoxLayout(this);
  QLabel* note = MakeLabel(this, lw::web::FirefoxTargetNote(), "TargetNote");
  note->setWordWrap(true);
  root->addWidget(note);
  tabs_ = Named(new QTabWidget(this), "MyTabs");
  root->addWidget(tabs_, 1);
  tabs_->addTab(makeDetailsTab(), tr("Application Details"));
  permissionsTab_ = makePermissionsTab();
  tabs_->addTab(permissionsTab_, tr("Permissions"));

  // The 50-pixel strip below the tabs.
  QWidget* strip = makeButtonStrip();
  strip->setFixedHeight(50);
  root->addWidget(strip);

  // A missing or unreadable default picture leaves the preview and the icon
  // list empty; writing then refuses until an icon is picked.
  const QString defaultPicture = lw::web::DefaultIconPicturePath();
  if (!QFileInfo::exists(defaultPicture)) return;
  const QImage picture = qb::LoadPicture(defaultPicture);
  if (picture.isNull()) return;
  showPreview(picture);
  icons_ = lw::web::MakeFirefoxIcons(picture);
}

QWidget* TFirefoxBox::makeDetailsTab() {
  auto* tab = Named(new QWidget, "TabSheet1");
  auto* column = new QVBoxLayout(tab);

  auto* details = Named(new QGroupBox(tr("Web App Details"), tab), "GroupBox1");
  auto* detailsRow = new QHBoxLayout(details);
  auto* form = new QFormLayout;
  detailsRow->addLayout(form, 1);

  nameEdit_ = MakeEdit(details, "AppName", tr("App name"));
  form->addRow(tr("Name:"), nameEdit_);
  descriptionEdit_ = MakeEdit(details, "Desc", tr("Short app description"));
  form->addRow(tr("Description:"), descriptionEdit_);
  // The manifest takes the orientation by its place in the list.
  orientationCombo_ = MakeCombo(details, "OBox", {tr("Landscape and Portrait"), tr("Landscape "), tr("Portrait")},
                                tr("Landscape and Portrait"));
  form->addRow(tr("Orientation:"), orientationCombo_);

  // The help button stands left of the field it explains, so Tab reaches it first.
  QToolButton* launchPathHelp = MakeToolButton(details, "SpeedButton4", QString());
  launchPathEdit_ = MakeEdit(details, "AppLink", tr("Points to main HTML file or server dir"));
  launchPathEdit_->setText(QStringLiteral("index.html"));
  launchPathHelp->setAutoRaise(true);
  launchPathHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
  connect(launchPathHelp, &QToolButton::clicked, this, &TFirefoxBox::explainLaunchPath);
  form->addRow(MakeRow(details, {MakeLabel(details, tr("Launch path:")), launchPathHelp}), launchPathEdit_);

  fullscreenCheck_ = MakeCheck(details, "Full", tr("Run in fullscreen"));
  fullscreenCheck_->setChecked(true);
  form->addRow(QString(), fullscreenCheck_);
  offlineCacheCheck_ = MakeCheck(details, "GenCache", tr("Generate offline app cache"));
  offlineCacheCheck_->setToolTip(qb::Dialogs::displayText(
      tr("Application will generated offline cache file from the\r\nfiles found in project directory where you will "
         "save\r\napplication manifest. For a packaged apps you don't need\r\nthis option.")));
  form->addRow(QString(), offlineCacheCheck_);

  auto* iconColumn = new QVBoxLayout;
  detailsRow->addLayout(iconColumn);
  iconColumn->addWidget(MakeLabel(details, tr("Icon:")));
  iconPreview_ = makeIconPreview(details, "IconPrev");
  iconPreview_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  iconColumn->addWidget(iconPreview_);
  iconColumn->addWidget(makePickIconButton(details));
  iconColumn->addStretch(1);
  column->addWidget(details);

  auto* developer = Named(new QGroupBox(tr("Developer Info"), tab), "GroupBox3");
  auto* developerForm = new QFormLayout(developer);
  developerNameEdit_ = MakeEdit(developer, "DevName", tr("Developer name"));
  developerForm->addRow(tr("Developer Name:"), developerNameEdit_);
  developerUrlEdit_ = MakeEdit(developer, "DevURL", tr("Developer website"));
  developerUrlEdit_->setText(QStringLiteral("http://www."));
  developerForm->addRow(tr("Developer Website:"), developerUrlEdit_);
  column->addWidget(developer);
  column->addStretch(1);
  return tab;
}

QWidget* TFirefoxBox::makePermissionsTab() {
  auto* tab = Named(new QWidget, "TabSheet2");
  auto* column = new QVBoxLayout(tab);
  auto* permissions = Named(new QGroupBox(tr("App Permissions:"), tab), "GroupBox2");
  auto* list = new QVBoxLayout(permissions);
  geolocationCheck_ = MakeCheck(permissions, "UseGeo", tr("Geolocation"));
  list->addWidget(geolocationCheck_);
  geolocationReasonEdit_ = MakeEdit(permissions, "GeoBox", tr("Reason for using geolocation"));
  list->addWidget(geolocationReasonEdit_);
  storageCheck_ = MakeCheck(permissions, "UseSD", tr("Storage"));
  list->addWidget(storageCheck_);
  storageReasonEdit_ = MakeEdit(permissions, "StoreBox", tr("Reason for using storage"));
  list->addWidget(storageReasonEdit_);
  list->addStretch(1);
  column->addWidget(permissions);
  return tab;
}

void TFirefoxBox::showPreview(const QImage& picture) {
  if (picture.isNull()) {
    iconPreview_->clear();
    return;
  }
  iconPreview_->setPixmap(QPixmap::fromImage(
      picture.scaled(iconPreview_->contentsRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TFirefoxBox::pickIcon() {
  QImage picture;
  if (!choosePicture(&picture)) return;
  showPreview(picture);
  QString problem;
  if (!lw::web::CheckFirefoxIconPicture(picture.size(), &problem)) {
    // The preview goes back to the default picture; the icons stay.
    qb::Dialogs::showMessage(problem, this);
    showPreview(qb::LoadPicture(lw::web::DefaultIconPicturePath()));
    return;
  }
  icons_ = lw::web::MakeFirefoxIcons(picture);
}

void TFirefoxBox::saveManifest() {
  QString folder;
  if (!chooseFolder(&folder)) return;
  if (!checkFields()) return;
  QString iconProblem;
  if (!lw::web::CheckFirefoxIcons(icons_, &iconProblem)) {
    qb::Dialogs::showMessage(iconProblem, this);
    return;
  }
  QString error;
  QStringList warnings;
  if (!lw::web::WriteFirefoxApp(fields(), icons_, folder, qb::HostFlavour(), &error, &warnings))
    qb::Dialogs::showError(error, this);
  else if (!warnings.isEmpty())
    qb::Dialogs::showMessage(warnings.join(QLatin1Char('\r')), this);
}

void TFirefoxBox::explainLaunchPath() { qb::Dialogs::showMessage(lw::web::FirefoxLaunchPathHelp(), this); }

lw::web::FirefoxManifestFields TFirefoxBox::fields() const {
  lw::web::FirefoxManifestFields fields;
  fields.appName = nameEdit_->text();
  fields.description = descriptionEdit_->text();
  fields.launchPath = launchPathEdit_->text();
  fields.developerName = developerNameEdit_->text();
  fields.developerUrl = developerUrlEdit_->text();
  fields.useGeolocation = geolocationCheck_->isChecked();
  fields.geolocationReason = geolocationReasonEdit_->text();
  fields.useStorage = storageCheck_->isChecked();
  fields.storageReason = storageReasonEdit_->text();
  fields.offlineCache = offlineCacheCheck_->isChecked();
  fields.orientation = orientationCombo_->currentIndex();
  fields.fullscreen = fullscreenCheck_->isChecked();
  return fields;
}

bool TFirefoxBox::checkFields() {
  const auto problems = lw::web::FirefoxFieldProblems(fields());
  for (const auto& p : problems) {
    qb::Dialogs::showMessage(p.message, this);
    if (p.permissionsPage) tabs_->setCurrentWidget(permissionsTab_);
  }
  return problems.isEmpty();
}
