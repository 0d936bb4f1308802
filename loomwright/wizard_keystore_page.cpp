#include "wizard_keystore_page.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "keystore.h"
#include "widget_factory.h"

using qb::Dialogs;
using namespace qb::ui;

TKeystorePage::TKeystorePage(TWizardSession& session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("Keystore"));
  auto* grid = new QGridLayout(this);
  haveStore_ = MakeRadio(this, "HaveStore", tr("Load existing keystore "));
  newStore_ = MakeRadio(this, "NewStore", tr("Create new keystore"));
  haveStore_->setChecked(true);
  storeFile_ = MakeEdit(this, "storefile", tr("Path to keystore file"));
  storeFile_->setReadOnly(true);
  auto* browse = MakeButton(this, "OpenKeystore", tr("Browse"));
  password_ = MakePasswordEdit(this, "storepass1");
  confirmation_ = MakePasswordEdit(this, "storepass2");
  // Matches the "existing" choice set above. The toggled signal is connected only further down, so
  // the slot does not run for this first state.
  confirmation_->setEnabled(false);
  auto* show = MakeButton(this, "ShowPass", tr("Show password"));
  default_ = MakeCheck(this, "DefStore", tr("Make this default keystore and don't ask again"));
  back_ = MakeButton(this, "BackTab0", tr("Back"));
  next_ = MakeButton(this, "NextTab2", tr("Next"));
  grid->addWidget(haveStore_, 0, 0);
  grid->addWidget(newStore_, 0, 1);
  grid->addWidget(storeFile_, 1, 0, 1, 2);
  grid->addWidget(browse, 1, 2);
  grid->addWidget(MakeLabel(this, tr("Keystore password:")), 2, 0);
  grid->addWidget(password_, 2, 1);
  grid->addWidget(show, 2, 2);
  grid->addWidget(MakeLabel(this, tr("Confirm password:")), 3, 0);
  grid->addWidget(confirmation_, 3, 1);
  grid->addWidget(default_, 4, 0, 1, 3);
  grid->setRowStretch(5, 1);
  grid->addWidget(back_, 6, 0, Qt::AlignLeft);
  grid->addWidget(next_, 6, 2);
  grid->setColumnStretch(1, 1);

  // One connection is enough: radio buttons with the same parent exclude each other, so choosing
  // either one toggles newStore_.
  connect(newStore_, &QRadioButton::toggled, this, &TKeystorePage::enableConfirmation);
  connect(browse, &QPushButton::clicked, this, &TKeystorePage::chooseKeystore);
  connect(show, &QPushButton::clicked, this, &TKeystorePage::showPassword);
  connect(password_, &QLineEdit::textChanged, this, [this] { session_.edited(); });
  connect(default_, &QCheckBox::toggled, this, [this] { session_.edited(); });
}

bool TKeystorePage::checkChoice() {
  QString problem;
  if (lw::CheckKeystoreChoice(newStore(), storeFile_->text(), password_->text(), confirmation_->text(), &problem))
    return true;
  Dialogs::showMessage(problem, this);
  return false;
}

bool TKeystorePage::newStore() const { return newStore_->isChecked(); }
QString TKeystorePage::storeFile() const { return storeFile_->text(); }
QString TKeystorePage::storePassword() const { return password_->text(); }
bool TKeystorePage::isDefault() const { return default_->isChecked(); }

void TKeystorePage::forgetStore() {
  storeFile_->clear();
  password_->clear();
}

// The paths are compared as plain text. On a match the password already typed stays; for another
// store it is cleared, since it belongs to the old one.
bool TKeystorePage::useProjectStore(const QString& store) {
  if (store.isEmpty() || store == storeFile_->text()) return false;
  // This also switches newStore_ off if it was on, which disables the confirmation field through
  // enableConfirmation.
  haveStore_->setChecked(true);
  storeFile_->setText(store);
  password_->clear();
  session_.settingsChanged = true;
  return true;
}

// A setting that was not loaded leaves its widget as it is. Setting a different password or check
// state here fires the same signals as a user's edit, so session_.edited() runs during loading
// too.
void TKeystorePage::readSettings(const lw::LoadedSettings& s) {
  if (s.keystore) storeFile_->setText(*s.keystore);
  if (s.defaultStore) default_->setChecked(*s.defaultStore);
  if (s.storePass) password_->setText(*s.storePass);
}

void TKeystorePage::writeSettings(lw::BuilderSettings& v) const {
  // Only a store that is there is remembered (one keytool failed to make is not).
  v.keystore = QFileInfo(storeFile_->text()).isFile() ? storeFile_->text() : QString();
  v.storePass = password_->text();
  v.defaultStore = default_->isChecked();
}

void TKeystorePage::enableConfirmation() { confirmation_->setEnabled(newStore_->isChecked()); }

void TKeystorePage::chooseKeystore() {
  const bool existing = haveStore_->isChecked();
  // Both dialogs belong to the session, and openD also serves "Open project...", so the extension,
  // name and filter are set anew before each use.
  qb::FileDialog& dialog = existing ? session_.openD : session_.saveD;
  dialog.defaultExt = QStringLiteral(".keystore");
  dialog.fileName.clear();
  dialog.filter = existing ? QStringLiteral("Java Keystore|*.keystore;*.jks;*.bks;*.p12;*.pfx")
                           : QStringLiteral("Java Keystore|*.keystore;*.jks;*.p12;*.pfx");
  if (!dialog.execute(this)) return;
  storeFile_->setText(qb::NativePath(session_.flavour, dialog.fileName));
  // The path field has no textChanged connection, unlike the password, so the change has to be
  // marked by hand.
  session_.settingsChanged = true;
}

void TKeystorePage::showPassword() {
  Dialogs::showMessage(tr("And that great password is:\r") + password_->text(), this);
}
