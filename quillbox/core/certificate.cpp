#include "certificate.h"

#include <QCoreApplication>

#include "check.h"
#include "tool_paths.h"

namespace qb::quillbox {

ProcessSpec CreateCertificateCommand(Flavour f, const QString& javaFolder, const QString& certificatePath,
                                     const QString& name, const QString& password) {
  const QString var = QLatin1String(kKeytoolPasswordVariable);
  return GenKeyPairSpec({.keytool = KeytoolPath(f, javaFolder),
                         .alias = QLatin1String(kCertificateAlias),
                         .distinguishedName = QStringLiteral("CN=") + EscapeDnValue(name),
                         .validityDays = 10000,
                         .storeType = QStringLiteral("pkcs12"),
                         .storeFile = certificatePath,
                         .storePassVariable = var,
                         .keyPassVariable = var,
                         .storePassword = password,
                         .keyPassword = password});
}

ProcessSpec CertificateListCommand(Flavour f, const QString& javaFolder, const QString& certificatePath,
                                   const QString& password) {
  const QString var = QLatin1String(kKeytoolPasswordVariable);
  ProcessSpec spec;
  spec.program = KeytoolPath(f, javaFolder);
  spec.arguments = {QStringLiteral("-list"),
                    QStringLiteral("-storetype"),
                    QStringLiteral("pkcs12"),
                    QStringLiteral("-keystore"),
                    certificatePath,
                    QStringLiteral("-storepass:env"),
                    var};
  spec.environment.insert(var, password);
  return spec;
}

bool PasswordRefused(const QByteArray& keytoolOutput) {
  // "keystore password was incorrect" (PKCS12), "Keystore was tampered
  // with, or password was incorrect" (JKS).
  return keytoolOutput.toLower().contains("password was incorrect");
}

bool CheckCertificateInput(const QString& name, const QString& password, QString* error) {
  if (name.trimmed().isEmpty())
    return Fail(error, QCoreApplication::translate("Certificate", "Certificate not created: a name is required."));
  if (KeytoolPasswordTooShort(password))
    return Fail(error, QCoreApplication::translate(
                           "Certificate", "Certificate not created: the password must have at least %1 characters.")
                           .arg(kMinimumKeytoolPassword));
  return true;
}

}  // namespace qb::quillbox
