#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform.h"
#include "process.h"
#include "signing_secrets.h"

// A new keystore with one RSA signing key, made by the JDK's keytool.
namespace lw {

struct KeyRequest {
  QString alias;
  QString keyPassword;
  QString storeFile;
  QString storePassword;
  QString fullName;
  QString organisation;
  QString organisationUnit;
  QString city;
  QString state;
  QString country;
  int years = 25;
};

// keytool receives the passwords through kStorePassVariable and
// kKeyPassVariable (signing_secrets.h), never on its command line, where
// other users could read them and where blanks or quotes would break the
// arguments.

// cn=..[, o=..][, ou=..][, l=..][, st=..], c=..; an optional part only when
// its value is not blank; each value escaped (qb::EscapeDnValue).
QString DistinguishedName(const KeyRequest& request);

// keytool -genkeypair with an argument list; both passwords in the child's
// environment. The store is a JKS store: unlike PKCS12 it keeps a key
// password of its own, so the alias and both passwords the wizard carries
// on to the signing fields are exactly the ones that open the key.
qb::ProcessSpec KeytoolSpec(qb::Flavour flavour, const QString& jdk, const KeyRequest& request);

// The checks of the key fields in their order: true when all pass, else
// false with the message of the first failing one.
bool CheckKeyFields(const QString& keyPass1, const QString& keyPass2, const QString& country, const QString& fullName,
                    const QString& alias, QString* error);

// Log lines after the creation attempt.
QStringList KeystoreResultLines(bool created);

// The system's error code for a program that could not be started, found
// the way the system's start call fails on the path: a missing file or
// folder, a folder or a file without the right to run it. 0 when the path
// itself is sound (the cause lies in the file's content).
int StartFailureCode(const QString& program);

// The error shown when keytool cannot be started: the program, the reason
// and, when known, the system's error code (never the arguments, which
// name the key and the store).
QString KeytoolStartError(const QString& program, const QString& reason, int systemCode);

// The store file names one of the keystore kinds the wizard works with: it
// ends in ".keystore", ".jks", ".bks", ".p12" or ".pfx" (any letter case).
// The wizard, the project file and the command line all take this rule.
bool IsKeystoreFileName(const QString& storeFile);
// Those endings as a message names them.
QString KeystoreExtensionsText();
// The store type keytool makes a new store of: "PKCS12" for a ".p12" or
// ".pfx" file, else "JKS". (Reading a store, keytool and apksigner find
// its type themselves.)
QString KeystoreTypeOf(const QString& storeFile);

// The checks of the Keystore page in their order: a new store's password
// length, the file's extension, a path that is there but no regular file
// (a named pipe, a device, a folder), a new store's confirmation, an
// existing store's password. True when all pass, else false with the
// message of the first failing one.
bool CheckKeystoreChoice(bool newStore, const QString& storeFile, const QString& password, const QString& confirmation,
                         QString* error);

// Whether keytool takes `storePassword` for a new store `storeFile`: a
// PKCS12 store (.p12, .pfx) takes only printable ASCII (keytool refuses
// any other character with "Password is not ASCII"), so the password is
// refused before keytool runs, naming the character. False with the reason.
bool CheckNewKeystorePassword(const QString& storeFile, const QString& storePassword, QString* error);
// The password the new key ends up with: a PKCS12 store keeps none of the
// key's own (keytool gives the key the store's password).
QString NewKeyPassword(const KeyRequest& request);

// What a keystore file held before keytool ran, to tell afterwards whether
// the run created or changed it.
struct KeystoreSnapshot {
  bool existed = false;
  QByteArray bytes;
};
KeystoreSnapshot TakeKeystoreSnapshot(const QString& storeFile);
// True when the store is there now and either was not before or keytool
// changed it (the new key was added); a refused run leaves it as it was.
bool KeystoreCreated(const QString& storeFile, const KeystoreSnapshot& before);
// The log line after keytool made the store (which it does for the user
// alone, KeytoolSpec): whether others can read it.
QString KeystoreAccessLine(const QString& storeFile);

// keytool -list of the key `alias` in the store (of the whole store when
// `alias` is empty); the store password in the child's environment.
qb::ProcessSpec KeystoreListSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                 const QString& alias, const QString& storePassword);

// Whether an existing keystore opens with the password typed for it and
// holds the signing key.
struct KeystoreOpening {
  enum Result { Opened, NoSuchKey, Refused, NotStarted };
  Result result = NotStarted;
  QString detail;  // Refused: keytool's cause; NotStarted: the start error
};
// Lists the store with keytool, through the process seam: the key `alias`
// (the store alone when it is empty); when that fails, the store alone, to
// tell a missing key from a store that does not open (keytool words these
// by the user's language, its exit code tells them apart).
KeystoreOpening OpenKeystore(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                             const QString& storePassword);

// keytool -certreq of the key `alias`, written to the null device: it opens
// the key with `keyPassword`, so it proves that password before a build;
// both passwords reach keytool through its environment.
qb::ProcessSpec KeyPasswordProofSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                     const QString& alias, const QString& storePassword, const QString& keyPassword);

// The signing key's algorithm and size, as keytool -list -v gives them
// ("Subject Public Key Algorithm: 256-bit EC (secp256r1) key"). The listing
// is asked for in English (-J-Duser.language=en), whatever the user's.
struct KeyFacts {
  QString algorithm;  // "RSA", "EC", "DSA", ...; empty: not found
  int bits = 0;
};
qb::ProcessSpec KeyFactsSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                             const QString& storePassword);
KeyFacts ReadKeyFacts(const QString& keytoolListing);
// Runs KeyFactsSpec; empty facts when keytool does not list the key.
KeyFacts ListKeyFacts(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                      const QString& storePassword);
// What jarsigner signs with for such a key: SHA-256 with RSA, ECDSA or DSA
// (RSA when the algorithm is not known).
QString SignatureAlgorithmFor(const KeyFacts& key);
// The lowest API level whose APK signature takes an EC key.
inline constexpr int kLowestEcSignatureLevel = 18;

// The cause keytool gives for a failure: the message of its error line,
// without "keytool error:" and the exception's class.
QString KeytoolCause(const QByteArray& output);

// The message for a store that does not open, and the log line for a key
// the store does not hold.
QString KeystoreRefusedMessage(const QString& storeFile, const QString& cause);
QString MissingKeyLine(const QString& alias);

}  // namespace lw
