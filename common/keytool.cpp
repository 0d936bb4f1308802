#include "keytool.h"

namespace qb {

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

ProcessSpec GenKeyPairSpec(const NewKeyPair& key) {
  ProcessSpec spec;
  spec.program = key.keytool;
  spec.arguments = {QStringLiteral("-genkeypair"),
                    QStringLiteral("-alias"),
                    key.alias,
                    QStringLiteral("-keyalg"),
                    QStringLiteral("RSA"),
                    QStringLiteral("-keysize"),
                    QStringLiteral("2048"),
                    QStringLiteral("-validity"),
                    QString::number(key.validityDays),
                    QStringLiteral("-dname"),
                    key.distinguishedName,
                    QStringLiteral("-storetype"),
                    key.storeType,
                    QStringLiteral("-keystore"),
                    key.storeFile,
                    QStringLiteral("-storepass:env"),
                    key.storePassVariable,
                    QStringLiteral("-keypass:env"),
                    key.keyPassVariable,
                    QStringLiteral("-noprompt")};
  spec.environment.insert(key.storePassVariable, key.storePassword);
  spec.environment.insert(key.keyPassVariable, key.keyPassword);
  return spec;
}

}  // namespace qb
