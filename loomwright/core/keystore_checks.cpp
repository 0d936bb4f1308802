// The Keystore page's rules and the check that keytool made the store.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <initializer_list>

#include "keystore.h"
#include "wizard_variant.h"

namespace lw {

namespace {
QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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

QString CheckKeystoreChoice(bool newStore, const QString& storeFile, const QString& password,
                            const QString& confirmation) {
  if (newStore && password.size() < 6)
    return QCoreApplication::translate("Keystore", "Your password is too short.\rIt must be at least 6 symbols");
  if (!IsKeystoreFileName(storeFile))
    return QCoreApplication::translate("Keystore",
                                       "Can't continue. Please load or create keystore file.\rAlso make sure your "
                                       "keystore ends with correct file extension.");
  if (newStore && confirmation != password)
    return QCoreApplication::translate("Keystore", "Your passwords doesn't match.\rWe can't continue.");
  if (!newStore && TrimBlanks(password).isEmpty())
    return QCoreApplication::translate("Keystore", "Please provide keystore password!");
  return QString();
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

}  // namespace lw
