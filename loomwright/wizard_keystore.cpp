// The new signing key of the Certificate page.
#include <QFile>
#include <QFileInfo>

#include "keystore.h"
#include "process.h"
#include "wizard_form.h"

using qb::Dialogs;

void TWizardBox::NextTab3Click() {
  const QString error =
      lw::CheckKeyFields(keypass1->text(), keypass2->text(), country->text(), fullname->text(), kalias->text());
  if (!error.isEmpty()) {
    Dialogs::showMessage(error, this);
    return;
  }
  KeyAlias->setText(kalias->text());
  PassEdit->setText(keypass1->text());
  SavePass->setChecked(true);
  MyTabs->setCurrentIndex(3);
  CreateKeystore();
}

void TWizardBox::CreateKeystore() {
  lw::KeyRequest r;
  r.alias = kalias->text();
  r.keyPassword = keypass1->text();
  r.storeFile = storefile->text();
  r.storePassword = storepass1->text();
  r.fullName = fullname->text();
  r.organisation = org->text();
  r.organisationUnit = orgunit->text();
  r.city = city->text();
  r.state = state->text();
  r.country = country->text();
  r.years = yearsvalue->value();

  // A store that was there before counts as created only when keytool
  // changed it (the new key was added); otherwise a refused run would
  // look like success.
  const lw::KeystoreSnapshot before = lw::TakeKeystoreSnapshot(r.storeFile);

  const qb::ProcessSpec spec = lw::KeytoolSpec(flavour, JDK->text(), r);
  const qb::ProcessOutcome outcome = qb::Processes().run(spec);
  if (!outcome.started) {
    Dialogs::showError(lw::KeytoolStartError(spec.program, outcome.errorText, lw::StartFailureCode(spec.program)),
                       this);
    return;
  }
  const bool created = lw::KeystoreCreated(r.storeFile, before);
  CMemo->clear();
  for (const QString& line : lw::KeystoreResultLines(created)) Log(line);
}
