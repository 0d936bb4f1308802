#include "keystore.h"

#include <QCoreApplication>
#include <QFile>

#include "toolchain.h"

#include "check.h"
#include "desktop.h"
#include "keytool.h"
#include "text_rules.h"

namespace lw {

QString DistinguishedName(const KeyRequest& r) {
  QString dn = QStringLiteral("cn=") + qb::EscapeDnValue(r.fullName);
  const auto optional = [&dn](const char* key, const QString& value) {
    if (!qb::TrimBlanks(value).isEmpty())
      dn += QStringLiteral(", %1=%2").arg(QLatin1String(key), qb::EscapeDnValue(value));
  };
  optional("o", r.organisation);
  optional("ou", r.organisationUnit);
  optional("l", r.city);
  optional("st", r.state);
  dn += QStringLiteral(", c=") + qb::EscapeDnValue(r.country);
  return dn;
}

qb::ProcessSpec KeytoolSpec(qb::Flavour flavour, const QString& jdk, const KeyRequest& r) {
  qb::ProcessSpec spec = qb::GenKeyPairSpec({.keytool = jdk + ToolFileNames(flavour).keytool,
                                             .alias = r.alias,
                                             .distinguishedName = DistinguishedName(r),
                                             .validityDays = qint64(r.years) * 365,
                                             .storeType = KeystoreTypeOf(r.storeFile),
                                             .storeFile = r.storeFile,
                                             .storePassVariable = QLatin1String(kStorePassVariable),
                                             .keyPassVariable = QLatin1String(kKeyPassVariable),
                                             .storePassword = r.storePassword,
                                             .keyPassword = r.keyPassword});
  // The passwords must reach keytool as they will reach apksigner.
  spec.environment.insert(JavaLocaleEnvironment(flavour, QProcessEnvironment::systemEnvironment()));
  // The upload key is for the user alone: a new store is mode 600 from its
  // first byte.
  spec.ownerOnlyFiles = true;
  return spec;
}

bool CheckKeyFields(const QString& keyPass1, const QString& keyPass2, const QString& country, const QString& fullName,
                    const QString& alias, QString* error) {
  if (keyPass1 != keyPass2) return qb::Fail(error, QCoreApplication::translate("Keystore", "Passwords doesn't match!"));
  if (qb::KeytoolPasswordTooShort(keyPass1))
    return qb::Fail(error, QCoreApplication::translate("Keystore",
                                                       "Sorry,your password is too short.\rIt must be at least %1 "
                                                       "characters long so\rforget about \"123456\" and \"qwerty\" :)")
                               .arg(qb::kMinimumKeytoolPassword));
  if (country.size() < 2)
    return qb::Fail(error,
                    QCoreApplication::translate("Keystore", "Please specify country code!\rThis is required field."));
  if (qb::TrimBlanks(fullName).isEmpty())
    return qb::Fail(error,
                    QCoreApplication::translate("Keystore", "Your full name is required.\rThis field can't be empty"));
  if (qb::TrimBlanks(alias).isEmpty())
    return qb::Fail(error, QCoreApplication::translate("Keystore", "Please specify key name/alias!"));
  return true;
}

QStringList KeystoreResultLines(bool created) {
  if (created) return {QCoreApplication::translate("Keystore", "New keystore created sucessfully!")};
  return {QCoreApplication::translate("Keystore", "Can not create keystore!"),
          QCoreApplication::translate("Keystore", "Make sure your password doesn't contain illegal symbols"),
          QCoreApplication::translate("Keystore", "Also make sure keystore directory is not \"read-only\"")};
}

int StartFailureCode(const QString& program) { return qb::DesktopServices().startFailureCode(program); }

QString KeytoolStartError(const QString& program, const QString& reason, int systemCode) {
  QString text = QCoreApplication::translate("Keystore", "Cannot run \"%1\": %2").arg(program, reason);
  if (systemCode != 0) text += QStringLiteral(" (system error %1)").arg(systemCode);
  return text;
}

}  // namespace lw
