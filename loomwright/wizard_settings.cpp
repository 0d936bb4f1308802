// The builder settings file of the wizard windows.
#include "builder_settings.h"
#include "secret_store.h"
#include "wizard_form.h"
#include "xml_doc.h"

void TWizardBox::LoadSettings(const QString& path) {
  QString error;
  if (!qb::xml::LoadFile(SettingsDoc, path, &error)) {
    qb::Dialogs::showError(error, this);
    return;
  }
  const lw::LoadedSettings s = lw::ReadBuilderSettings(SettingsDoc, Variant.kindle, lw::ReadStoredPassword);
  // What loading puts into the fields is not a change of the settings.
  Loading = true;
  if (s.androidSdk) DroidSDK->setText(*s.androidSdk);
  if (s.ant) ANT->setText(*s.ant);
  if (s.jdk) JDK->setText(*s.jdk);
  if (s.workspace) APKPath->setText(*s.workspace);
  if (s.keystore) storefile->setText(*s.keystore);
  if (s.defaultStore) DefStore->setChecked(*s.defaultStore);
  if (s.savedPass) SavePass->setChecked(*s.savedPass);
  if (s.webView && WebView) WebView->setText(*s.webView);
  if (s.storePass) storepass1->setText(*s.storePass);
  if (s.keyAlias) {
    KeyAlias->setText(*s.keyAlias);
    PassEdit->setText(s.keyPass.value_or(QString()));
  }
  Loading = false;
  for (const QString& line : s.lockedPasswords) Log(line);
}

void TWizardBox::SaveSettings() {
  lw::BuilderSettings v;
  v.androidSdk = DroidSDK->text();
  v.jdk = JDK->text();
  v.ant = ANT->text();
  v.keystore = storefile->text();
  v.savedPass = SavePass->isChecked();
  if (WebView) v.webView = WebView->text();
  v.storePass = storepass1->text();
  v.defaultStore = DefStore->isChecked();
  v.workspace = APKPath->text();
  v.keyAlias = KeyAlias->text();
  v.keyPass = PassEdit->text();
  lw::WriteBuilderSettings(SettingsDoc, v, Variant.kindle, lw::ProtectPassword);
}
