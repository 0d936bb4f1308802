#pragma once

#include <QString>

#include "process.h"

// What both programs ask of the JDK's keytool when they make a signing key.
namespace qb {

// keytool's own minimum length of a store or key password.
inline constexpr int kMinimumKeytoolPassword = 6;
// Whether keytool would refuse the password as too short.
inline bool KeytoolPasswordTooShort(const QString& password) { return password.size() < kMinimumKeytoolPassword; }

// One value of a distinguished name with the characters the name syntax
// gives a meaning to escaped by a backslash: , + " \ < > ; = anywhere, a
// leading # and every leading or trailing blank.
QString EscapeDnValue(const QString& value);

// A new RSA key of 2048 bits with its self-signed certificate.
struct NewKeyPair {
  QString keytool;  // the program
  QString alias;
  QString distinguishedName;  // its values escaped (EscapeDnValue)
  qint64 validityDays = 0;
  QString storeType;  // "pkcs12", "JKS"
  QString storeFile;
  QString storePassVariable;  // the variables of the child's environment
  QString keyPassVariable;    // that hold the passwords
  QString storePassword;
  QString keyPassword;
};
// keytool -genkeypair for the key, without a question: an argument list,
// both passwords in the child's environment only.
ProcessSpec GenKeyPairSpec(const NewKeyPair& key);

}  // namespace qb
