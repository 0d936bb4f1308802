#include "certificate.h"

#include <QCoreApplication>

#include "tool_paths.h"

namespace qb::quillbox {

QString DistinguishedNameValue(const QString& name) {
  QString out;
  for (int i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool special = QStringLiteral(",+\"\\<>;=").contains(c) || (i == 0 && (c == QLatin1Char('#') || c == QLatin1Char(' '))) ||
                         (i == name.size() - 1 && c == QLatin1Char(' '));
    if (special) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

ProcessSpec CreateCertificateCommand(Flavour f, const QString& javaFolder, const QString& certificatePath,
                                     const QString& name, const QString& password) {
  const QString var = QLatin1String(kKeytoolPasswordVariable);
  ProcessSpec spec;
  spec.program = KeytoolPath(f, javaFolder);
  spec.arguments = {QStringLiteral("-genkeypair"),
                    QStringLiteral("-alias"), QLatin1String(kCertificateAlias),
                    QStringLiteral("-keyalg"), QStringLiteral("RSA"),
                    QStringLiteral("-keysize"), QStringLiteral("2048"),
                    QStringLiteral("-validity"), QStringLiteral("10000"),
                    QStringLiteral("-dname"), QStringLiteral("CN=") + DistinguishedNameValue(name),
                    QStringLiteral("-storetype"), QStringLiteral("pkcs12"),
                    QStringLiteral("-keystore"), certificatePath,
                    QStringLiteral("-storepass:env"), var,
                    QStringLiteral("-keypass:env"), var,
                    QStringLiteral("-noprompt")};
  spec.environment.insert(var, password);
  return spec;
}

ProcessSpec CertificateListCommand(Flavour f, const QString& javaFolder, const QString& certificatePath,
                                   const QString& password) {
  const QString var = QLatin1String(kKeytoolPasswordVariable);
  ProcessSpec spec;
  spec.program = KeytoolPath(f, javaFolder);
  spec.arguments = {QStringLiteral("-list"), QStringLiteral("-storetype"), QStringLiteral("pkcs12"),
                    QStringLiteral("-keystore"), certificatePath, QStringLiteral("-storepass:env"), var};
  spec.environment.insert(var, password);
  return spec;
}

bool PasswordRefused(const QByteArray& keytoolOutput) {
  // "keystore password was incorrect" (PKCS12), "Keystore was tampered
  // with, or password was incorrect" (JKS).
  return keytoolOutput.toLower().contains("password was incorrect");
}

QString CheckCertificateInput(const QString& name, const QString& password) {
  if (name.trimmed().isEmpty()) return QCoreApplication::translate("Certificate", "Certificate not created: a name is required.");
  if (password.size() < kMinimumPasswordLength)
    return QCoreApplication::translate("Certificate", "Certificate not created: the password must have at least %1 characters.")
        .arg(kMinimumPasswordLength);
  return {};
}

}  // namespace qb::quillbox
