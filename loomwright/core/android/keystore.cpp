#include "keystore.h"

#include <QCoreApplication>
#include <QFile>

#include "toolchain.h"
#include "wizard_variant.h"

#include "desktop.h"

namespace lw {

QString EscapeDnValue(const QString& value) {
  static const QString special = QStringLiteral(",+\"\\<>;=");
  int lead = 0;
  while (lead < value.size() && value.at(lead) == QLatin1Char(' ')) ++lead;
  int trail = value.size();
  while (trail > lead && value.at(trail - 1) == QLatin1Char(' ')) --trail;
  QString out;
  out.reserve(value.size() * 2);
  for (int i = 0; i < value.size(); ++i) {
    const QChar c = value.at(i);
    const bool edgeBlank = c == QLatin1Char(' ') && (i < lead || i >= trail);
    const bool leadingHash = i == 0 && c == QLatin1Char('#');
    if (special.contains(c) || edgeBlank || leadingHash) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

QString DistinguishedName(const KeyRequest& r) {
  QString dn = QStringLiteral("cn=") + EscapeDnValue(r.fullName);
  const auto optional = [&dn](const char* key, const QString& value) {
    if (!TrimBlanks(value).isEmpty()) dn += QStringLiteral(", %1=%2").arg(QLatin1String(key), EscapeDnValue(value));
  };
  optional("o", r.organisation);
  optional("ou", r.organisationUnit);
  optional("l", r.city);
  optional("st", r.state);
  dn += QStringLiteral(", c=") + EscapeDnValue(r.country);
  return dn;
}

qb::ProcessSpec KeytoolSpec(qb::Flavour flavour, const QString& jdk, const KeyRequest& r) {
  qb::ProcessSpec spec;
  spec.program = jdk + ToolFileNames(flavour).keytool;
  spec.arguments = {QStringLiteral("-genkeypair"),
                    QStringLiteral("-keyalg"), QStringLiteral("RSA"),
                    QStringLiteral("-keysize"), QStringLiteral("2048"),
                    QStringLiteral("-dname"), DistinguishedName(r),
                    QStringLiteral("-alias"), r.alias,
                    QStringLiteral("-keypass:env"), QLatin1String(kKeyPassVariable),
                    QStringLiteral("-keystore"), r.storeFile,
                    QStringLiteral("-storetype"), KeystoreTypeOf(r.storeFile),
                    QStringLiteral("-storepass:env"), QLatin1String(kStorePassVariable),
                    QStringLiteral("-validity"), QString::number(qint64(r.years) * 365)};
  spec.environment.insert(QLatin1String(kKeyPassVariable), r.keyPassword);
  spec.environment.insert(QLatin1String(kStorePassVariable), r.storePassword);
  // The passwords must reach keytool as they will reach apksigner.
  spec.environment.insert(JavaLocaleEnvironment(flavour, QProcessEnvironment::systemEnvironment()));
  return spec;
}

QString CheckKeyFields(const QString& keyPass1, const QString& keyPass2, const QString& country,
                       const QString& fullName, const QString& alias) {
  if (keyPass1 != keyPass2) return QCoreApplication::translate("Keystore", "Passwords doesn't match!");
  if (keyPass1.size() < 6)
    return QCoreApplication::translate("Keystore",
                                       "Sorry,your password is too short.\rIt must be at least 6 characters long so\r"
                                       "forget about \"123456\" and \"qwerty\" :)");
  if (country.size() < 2)
    return QCoreApplication::translate("Keystore", "Please specify country code!\rThis is required field.");
  if (TrimBlanks(fullName).isEmpty())
    return QCoreApplication::translate("Keystore", "Your full name is required.\rThis field can't be empty");
  if (TrimBlanks(alias).isEmpty()) return QCoreApplication::translate("Keystore", "Please specify key name/alias!");
  return QString();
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
