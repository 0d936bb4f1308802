// The Keystore page's rules, the check that keytool made the store and the
// check that an existing store opens.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <initializer_list>

#include "check.h"
#include "keystore.h"
#include "keytool.h"
#include "regular_file.h"
#include "text_file.h"
#include "text_rules.h"
#include "toolchain.h"
#include "wizard_variant.h"

namespace lw {

namespace {
QByteArray FileBytes(const QString& path) {
  QByteArray bytes;
  return qb::ReadFile(path, &bytes) ? bytes : QByteArray();
}

QString ExtensionOf(const QString& storeFile) {
  const QString name = QFileInfo(storeFile).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? name.mid(dot) : QString();
}

bool HasExtension(const QString& storeFile, std::initializer_list<const char*> extensions) {
  const QString ext = ExtensionOf(storeFile);
  for (const char* known : extensions)
    if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

bool IsKeystoreFileName(const QString& storeFile) {
  return HasExtension(storeFile, {".keystore", ".jks", ".bks", ".p12", ".pfx"});
}

QString KeystoreExtensionsText() {
  return QCoreApplication::translate("Keystore", ".keystore, .jks, .bks, .p12 or .pfx");
}

QString KeystoreTypeOf(const QString& storeFile) {
  return HasExtension(storeFile, {".p12", ".pfx"}) ? QStringLiteral("PKCS12") : QStringLiteral("JKS");
}

bool CheckKeystoreChoice(bool newStore, const QString& storeFile, const QString& password, const QString& confirmation,
                         QString* error) {
  if (newStore && qb::KeytoolPasswordTooShort(password))
    return qb::Fail(error, QCoreApplication::translate("Keystore",
                                                       "Your password is too short.\rIt must be at least %1 symbols")
                               .arg(qb::kMinimumKeytoolPassword));
  if (!IsKeystoreFileName(storeFile))
    return qb::Fail(
        error, QCoreApplication::translate("Keystore",
                                           "Can't continue. Please load or create keystore file.\rAlso make sure your "
                                           "keystore ends with correct file extension."));
  // A named pipe or a device under a keystore's name would leave keytool
  // and the signing tools waiting for good.
  if (QFileInfo::exists(storeFile)) {
    if (QString why; !qb::CheckRegularFile(storeFile, &why))
      return qb::Fail(error, QCoreApplication::translate("Keystore", "Can't use the keystore \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(storeFile), why));
  }
  if (newStore && confirmation != password)
    return qb::Fail(error,
                    QCoreApplication::translate("Keystore", "Your passwords doesn't match.\rWe can't continue."));
  if (!newStore && qb::TrimBlanks(password).isEmpty())
    return qb::Fail(error, QCoreApplication::translate("Keystore", "Please provide keystore password!"));
  return true;
}

bool CheckNewKeystorePassword(const QString& storeFile, const QString& storePassword, QString* error) {
  if (KeystoreTypeOf(storeFile) != QLatin1String("PKCS12")) return true;
  for (QChar c : storePassword) {
    if (c.unicode() >= 0x20 && c.unicode() <= 0x7e) continue;
    const QString shown = c.isPrint() ? QStringLiteral("\"%1\"").arg(c)
                                      : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return qb::Fail(error, QCoreApplication::translate(
                               "Keystore",
                               "This keystore password can't protect a PKCS12 keystore (%1): keytool takes only ASCII "
                               "letters, digits, blanks and punctuation for one, and the password holds %2.\r"
                               "Go back and choose another password, or a keystore file ending in .keystore or .jks.")
                               .arg(QFileInfo(storeFile).fileName(), shown));
  }
  return true;
}

QString NewKeyPassword(const KeyRequest& request) {
  return KeystoreTypeOf(request.storeFile) == QLatin1String("PKCS12") ? request.storePassword : request.keyPassword;
}

KeystoreSnapshot TakeKeystoreSnapshot(const QString& storeFile) {
  KeystoreSnapshot s;
  s.existed = QFileInfo(storeFile).isFile();
  if (s.existed) s.bytes = FileBytes(storeFile);
  return s;
}

bool KeystoreCreated(const QString& storeFile, const KeystoreSnapshot& before) {
  return QFileInfo(storeFile).isFile() && (!before.existed || FileBytes(storeFile) != before.bytes);
}

QString KeystoreAccessLine(const QString& storeFile) {
  const QFileDevice::Permissions others =
      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
  if (!(QFile::permissions(storeFile) & others))
    return QCoreApplication::translate("Keystore", "Only you can read the keystore (file mode 600).");
  return QCoreApplication::translate("Keystore",
                                     "Other users of this computer can read the keystore: make it readable by you "
                                     "alone (chmod 600 \"%1\").")
      .arg(storeFile);
}

qb::ProcessSpec KeystoreListSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                 const QString& alias, const QString& storePassword) {
  qb::ProcessSpec spec;
  spec.program = jdk + ToolFileNames(flavour).keytool;
  spec.arguments = {QStringLiteral("-list"), QStringLiteral("-keystore"), storeFile};
  if (!alias.isEmpty()) spec.arguments << QStringLiteral("-alias") << alias;
  spec.arguments << QStringLiteral("-storepass:env") << QLatin1String(kStorePassVariable);
  spec.environment.insert(QLatin1String(kStorePassVariable), storePassword);
  spec.environment.insert(JavaLocaleEnvironment(flavour, QProcessEnvironment::systemEnvironment()));
  return spec;
}

qb::ProcessSpec KeyPasswordProofSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                     const QString& alias, const QString& storePassword, const QString& keyPassword) {
  const QString discarded = flavour == qb::Flavour::Windows ? QStringLiteral("NUL") : QStringLiteral("/dev/null");
  qb::ProcessSpec spec;
  spec.program = jdk + ToolFileNames(flavour).keytool;
  spec.arguments = {QStringLiteral("-certreq"),
                    QStringLiteral("-keystore"),
                    storeFile,
                    QStringLiteral("-alias"),
                    alias,
                    QStringLiteral("-storepass:env"),
                    QLatin1String(kStorePassVariable),
                    QStringLiteral("-keypass:env"),
                    QLatin1String(kKeyPassVariable),
                    QStringLiteral("-file"),
                    discarded};
  spec.environment.insert(QLatin1String(kStorePassVariable), storePassword);
  spec.environment.insert(QLatin1String(kKeyPassVariable), keyPassword);
  spec.environment.insert(JavaLocaleEnvironment(flavour, QProcessEnvironment::systemEnvironment()));
  return spec;
}

qb::ProcessSpec KeyFactsSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                             const QString& storePassword) {
  qb::ProcessSpec spec = KeystoreListSpec(flavour, jdk, storeFile, alias, storePassword);
  spec.arguments =
      QStringList{QStringLiteral("-J-Duser.language=en"), QStringLiteral("-J-Duser.country=US"), QStringLiteral("-v")} +
      spec.arguments;
  return spec;
}

KeyFacts ReadKeyFacts(const QString& keytoolListing) {
  static const QRegularExpression line(QStringLiteral("^\\s*Subject Public Key Algorithm:\\s*(\\d+)-bit\\s+(\\w+)"),
                                       QRegularExpression::MultilineOption);
  const QRegularExpressionMatch m = line.match(keytoolListing);
  if (!m.hasMatch()) return {};
  return {m.captured(2).toUpper(), m.captured(1).toInt()};
}

KeyFacts ListKeyFacts(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                      const QString& storePassword) {
  const qb::ProcessOutcome listed = qb::Processes().run(KeyFactsSpec(flavour, jdk, storeFile, alias, storePassword));
  if (!listed.started || listed.crashed || listed.exitCode != 0) return {};
  return ReadKeyFacts(QString::fromLocal8Bit(listed.output));
}

QString SignatureAlgorithmFor(const KeyFacts& key) {
  if (key.algorithm == QLatin1String("EC")) return QStringLiteral("SHA256withECDSA");
  if (key.algorithm == QLatin1String("DSA")) return QStringLiteral("SHA256withDSA");
  return QStringLiteral("SHA256withRSA");
}

KeystoreOpening OpenKeystore(qb::Flavour flavour, const QString& jdk, const QString& storeFile, const QString& alias,
                             const QString& storePassword) {
  KeystoreOpening opening;
  const qb::ProcessSpec spec = KeystoreListSpec(flavour, jdk, storeFile, alias, storePassword);
  qb::ProcessOutcome outcome = qb::Processes().run(spec);
  if (!outcome.started) {
    opening.detail = KeytoolStartError(spec.program, outcome.errorText, StartFailureCode(spec.program));
    return opening;
  }
  if (outcome.exitCode == 0 && !outcome.crashed) {
    opening.result = KeystoreOpening::Opened;
    return opening;
  }
  if (!alias.isEmpty()) {
    const qb::ProcessOutcome store =
        qb::Processes().run(KeystoreListSpec(flavour, jdk, storeFile, QString(), storePassword));
    if (store.started && store.exitCode == 0 && !store.crashed) {
      opening.result = KeystoreOpening::NoSuchKey;
      return opening;
    }
    if (store.started) outcome = store;
  }
  opening.result = KeystoreOpening::Refused;
  opening.detail = KeytoolCause(outcome.output);
  return opening;
}

QString KeytoolCause(const QByteArray& output) {
  // "keytool error: java.io.IOException: Keystore was tampered with, or
  // password was incorrect"; the words in front differ by language.
  static const QRegularExpression thrown(
      QStringLiteral("(?:[A-Za-z_$][\\w$]*\\.)+[A-Za-z_$][\\w$]*(?:Exception|Error):\\s*(\\S.*)$"));
  const QStringList lines = OutputLines(output);
  for (const QString& line : lines)
    if (const QRegularExpressionMatch m = thrown.match(line); m.hasMatch()) return m.captured(1).trimmed();
  static const QLatin1String prefix("keytool error:");
  for (const QString& line : lines)
    if (line.startsWith(prefix, Qt::CaseInsensitive)) return line.mid(prefix.size()).trimmed();
  for (const QString& line : lines)
    if (!line.trimmed().isEmpty()) return line.trimmed();
  return QCoreApplication::translate("Keystore", "keytool gave no reason");
}

QString KeystoreRefusedMessage(const QString& storeFile, const QString& cause) {
  return QCoreApplication::translate("Keystore",
                                     "Can't open the keystore \"%1\":\r%2\rCheck its password, and that the file "
                                     "is a keystore.")
      .arg(QFileInfo(storeFile).fileName(), cause);
}

QString MissingKeyLine(const QString& alias) {
  return QCoreApplication::translate("Keystore",
                                     "The keystore holds no key \"%1\": set \"Key Alias:\" on the last page to "
                                     "the alias of one of its keys.")
      .arg(alias);
}

}  // namespace lw
