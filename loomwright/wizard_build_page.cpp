#include "wizard_build_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "app_behaviour.h"
#include "widget_factory.h"
#include "wizard_key_filter.h"

using qb::Dialogs;
using namespace qb::ui;

TBuildPage::TBuildPage(TWizardSession& session, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FinalTab"));
  auto* v = new QVBoxLayout(this);
  localApp_ = MakeRadio(this, "LocalApp", tr("Local file"));
  onlineApp_ = MakeRadio(this, "OnlineApp", tr("Online URL:"));
  onlineApp_->setChecked(true);
  appUrl_ = MakeEdit(this, "AppURL");
  appUrl_->setText(QStringLiteral("http://"));
  auto* note = MakeLabel(this, QString(session.variant.finalNote).remove(QLatin1Char('\r')), "ContentNote");
  auto* assets = MakeButton(this, "OpenAssets", tr("Open assets folder"));
  auto* contentHelp = MakeToolButton(this, "SpeedButton4", QStringLiteral("?"));
  auto* content = new QGridLayout;
  content->addWidget(localApp_, 0, 0);
  content->addWidget(onlineApp_, 0, 1);
  content->addWidget(note, 0, 2, 2, 1);
  content->addWidget(appUrl_, 1, 0, 1, 2);
  content->addWidget(assets, 2, 0);
  content->addWidget(contentHelp, 2, 1, Qt::AlignLeft);
  content->setColumnStretch(1, 1);
  v->addLayout(content);
  fullScreen_ = MakeCheck(this, "AppFull", tr("Fullscreen application"));
  hideMenu_ = MakeCheck(this, "OMenu", tr("Hide options menu"));
  noCache_ = MakeCheck(this, "NoCache", tr("Clear web cache on exit"));
  noCache_->setChecked(true);
  auto* options = new QHBoxLayout;
  options->addWidget(fullScreen_);
  options->addWidget(hideMenu_);
  options->addWidget(noCache_);
  v->addLayout(options);
  // New projects get the https origin and links to other sites in the
  // browser; a project file opened says what it was built with.
  contentOrigin_ = MakeCombo(this, "ContentOrigin",
                             {tr("https://appassets.androidplatform.net (fetch, modules, WebAssembly)"),
                              tr("file:///android_asset/ (as earlier versions)")});
  contentOrigin_->setCurrentIndex(0);
  originNote_ = MakeLabel(this, QString(), "ContentOriginNote");
  originNote_->setWordWrap(true);
  externalLinks_ = MakeCheck(this, "ExternalLinks", tr("Open other sites in the browser"));
  externalLinks_->setChecked(true);
  game_ = MakeCheck(this, "GameApp", tr("This is a game"));
  orientation_ = MakeCombo(this, "OrientationBox", {tr("Any orientation"), tr("Portrait"), tr("Landscape")});
  orientation_->setCurrentIndex(0);
  auto* phone = new QGridLayout;
  phone->addWidget(MakeLabel(this, tr("Local content from:")), 0, 0);
  phone->addWidget(contentOrigin_, 0, 1, 1, 2);
  phone->addWidget(originNote_, 1, 0, 1, 3);
  phone->addWidget(externalLinks_, 2, 0);
  phone->addWidget(game_, 2, 1);
  phone->addWidget(orientation_, 2, 2);
  v->addLayout(phone);
  if (session.variant.kindle) {
    // The Amazon WebView's client cannot answer with a status and headers.
    contentOrigin_->setCurrentIndex(1);
    contentOrigin_->setEnabled(false);
    originNote_->setText(
        tr("Kindle Fire keeps file://: the Amazon WebView cannot serve the app's pages from an "
           "https origin."));
  }
  connect(contentOrigin_, &QComboBox::currentIndexChanged, this, &TBuildPage::showOriginNote);
  auto* groups = new QHBoxLayout;
  auto* signing = new QGroupBox(tr("Signing Options"), this);
  auto* signingForm = new QFormLayout(signing);
  keyAlias_ = MakeEdit(signing, "KeyAlias");
  keyPassword_ = MakePasswordEdit(signing, "PassEdit");
  savePassword_ = MakeCheck(signing, "SavePass", tr("Remember password"));
  signingForm->addRow(tr("Key Alias:"), keyAlias_);
  signingForm->addRow(tr("Private Key Password:"), keyPassword_);
  signingForm->addRow(savePassword_);
  if (!session.variant.kindle) {
    package_ = MakeCombo(signing, "PackageBox", {tr("APK"), tr("App Bundle (.aab) for Google Play")});
    package_->setCurrentIndex(0);
    signingForm->addRow(tr("Package:"), package_);
  }
  auto* version = new QGroupBox(tr("Version Info"), this);
  auto* versionForm = new QFormLayout(version);
  versionCode_ = Named(new QSpinBox(version), "VCode");
  // The bound of the project file and the command line: a project of any
  // release opens here.
  versionCode_->setRange(1, lw::kMaxVersionCode);
  versionCode_->setValue(1);
  versionName_ = MakeEdit(version, "VName");
  versionName_->setText(QStringLiteral("1.0"));
  auto* versionHelp = MakeToolButton(version, "SpeedButton5", QStringLiteral("?"));
  versionForm->addRow(tr("Version Code:"), versionCode_);
  versionForm->addRow(tr("Version:"), MakeRow(version, {versionName_, versionHelp}));
  groups->addWidget(signing, 1);
  groups->addWidget(version, 1);
  v->addLayout(groups);
  v->addStretch(1);
  back_ = MakeButton(this, "BackTab2", tr("Back"));
  // Made in the order they stand, so Tab follows the screen.
  stop_ = MakeButton(this, "StopBuild", tr("Stop"));
  stop_->setEnabled(false);
  build_ = MakeButton(this, "BuildAppBtn", tr("Build Application"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addStretch(1);
  buttons->addWidget(stop_);
  buttons->addWidget(build_);
  v->addLayout(buttons);

  versionName_->installEventFilter(new TCharFilter(&TCharFilter::VersionChar, versionName_));
  connect(localApp_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) appUrl_->setText(QStringLiteral("index.html"));
  });
  connect(onlineApp_, &QRadioButton::toggled, this, [this](bool on) {
    if (on) appUrl_->setText(QStringLiteral("http://"));
  });
  connect(assets, &QPushButton::clicked, this, &TBuildPage::assetsFolderWanted);
  connect(contentHelp, &QToolButton::clicked, this, &TBuildPage::showContentHelp);
  connect(versionHelp, &QToolButton::clicked, this, &TBuildPage::showVersionHelp);
  for (QLineEdit* e : {keyAlias_, keyPassword_})
    connect(e, &QLineEdit::textChanged, this, [&session] { session.edited(); });
  connect(savePassword_, &QCheckBox::toggled, this, [&session] { session.edited(); });
}

// Both buttons have the page as parent, which makes Qt treat them as one exclusive group, so
// asking one of them answers for both.
bool TBuildPage::localContent() const { return localApp_->isChecked(); }
QString TBuildPage::appUrl() const { return appUrl_->text(); }
// Changes the text only; the choice between local and online stays as it is.
void TBuildPage::setAppUrl(const QString& url) { appUrl_->setText(url); }
QString TBuildPage::keyAlias() const { return keyAlias_->text(); }
QString TBuildPage::keyPassword() const { return keyPassword_->text(); }

lw::PackageKind TBuildPage::packageKind() const {
  return package_ && package_->currentIndex() == 1 ? lw::PackageKind::Bundle : lw::PackageKind::Apk;
}

void TBuildPage::showOriginNote() {
  if (!contentOrigin_->isEnabled()) return;
  // Saved data (localStorage, IndexedDB, cookies) belongs to the origin.
  originNote_->setText(loadedAsFile_ && contentOrigin_->currentIndex() == 0
                           ? tr("Players' saved games and settings stay with file://: an update of a published app "
                                "that switches to https starts every player without them. Keep file:// for such an "
                                "app, or tell its players first.")
                           : QString());
}

void TBuildPage::setBuilding(bool building) {
  if (building) {
    // Direct children are enough, because disabling a group box also disables the fields inside
    // it. Widgets that are already disabled are not recorded, so the release does not switch them
    // on by mistake. For the same reason a second call with true adds nothing to the list.
    for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
      if (w != stop_ && w->isEnabled()) {
        w->setEnabled(false);
        disabledForBuild_ << w;
      }
  } else {
    for (QWidget* w : disabledForBuild_) w->setEnabled(true);
    disabledForBuild_.clear();
  }
  stop_->setEnabled(building);
}

void TBuildPage::show(const lw::Project& p) {
  // The radio buttons put their start text into the address as they turn.
  (p.localContent ? localApp_ : onlineApp_)->setChecked(true);
  appUrl_->setText(p.appUrl);
  fullScreen_->setChecked(p.fullScreen);
  hideMenu_->setChecked(p.hideMenu);
  noCache_->setChecked(p.noCache);
  loadedAsFile_ = p.contentOrigin == lw::ContentOrigin::File;
  if (contentOrigin_->isEnabled()) contentOrigin_->setCurrentIndex(loadedAsFile_ ? 1 : 0);
  showOriginNote();
  externalLinks_->setChecked(p.externalLinks == lw::ExternalLinks::Browser);
  game_->setChecked(p.game);
  orientation_->setCurrentIndex(int(p.orientation));
  versionCode_->setValue(p.versionCode);
  versionName_->setText(p.versionName);
  if (package_) package_->setCurrentIndex(p.package == lw::PackageKind::Bundle ? 1 : 0);
  if (!p.keyAlias.isEmpty() && p.keyAlias != keyAlias_->text()) {
    keyAlias_->setText(p.keyAlias);
    keyPassword_->clear();
  }
}

void TBuildPage::fill(lw::Project& p) const {
  p.localContent = localApp_->isChecked();
  p.appUrl = appUrl_->text();
  p.fullScreen = fullScreen_->isChecked();
  p.hideMenu = hideMenu_->isChecked();
  p.noCache = noCache_->isChecked();
  p.contentOrigin = contentOrigin_->currentIndex() == 0 ? lw::ContentOrigin::Https : lw::ContentOrigin::File;
  p.externalLinks = externalLinks_->isChecked() ? lw::ExternalLinks::Browser : lw::ExternalLinks::Inside;
  p.game = game_->isChecked();
  p.orientation = lw::AppOrientation(orientation_->currentIndex());
  p.versionCode = versionCode_->value();
  p.versionName = versionName_->text();
  p.keyAlias = keyAlias_->text();
  p.package = packageKind();
}

void TBuildPage::useNewKey(const QString& alias, const QString& password) {
  keyAlias_->setText(alias);
  keyPassword_->setText(password);
  // "Remember password" stays as the user set it: a new key is no reason
  // to keep its password.
}

void TBuildPage::fillSampleValues(const QString& url) {
  hideMenu_->setChecked(true);
  // Set directly, without turning a radio button, so no start text gets in the way.
  appUrl_->setText(url);
}

void TBuildPage::readSettings(const lw::LoadedSettings& s) {
  if (s.savedPass) savePassword_->setChecked(*s.savedPass);
  // Alias and password are taken as a pair. A stored alias without a password empties the password
  // field, and without a stored alias both fields stay untouched.
  if (s.keyAlias) {
    keyAlias_->setText(*s.keyAlias);
    keyPassword_->setText(s.keyPass.value_or(QString()));
  }
}

void TBuildPage::writeSettings(lw::BuilderSettings& v) const {
  v.savedPass = savePassword_->isChecked();
  v.keyAlias = keyAlias_->text();
  // Copied whether or not the remember box is ticked; savedPass goes along, so the receiver can
  // tell the two cases apart.
  v.keyPass = keyPassword_->text();
}

void TBuildPage::showContentHelp() {
  Dialogs::showMessage(tr("For offline HTML5 apps you need to copy all your\rapplication data into assets folder "
                          "located in project directory."),
                       this);
}

void TBuildPage::showVersionHelp() {
  Dialogs::showMessage(tr("With every new version you need to increase version code by one.\rFor example you make "
                          "version 1.1 so the version code will be 2 and etc."),
                       this);
}
