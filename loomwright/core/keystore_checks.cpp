// The Keystore page's rules and the check that keytool made the store.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "keystore.h"
#include "regular_file.h"
#include "text_file.h"
#include "wizard_variant.h"

namespace lw {

namespace {
QByteArray FileBytes(const QString& path) {
  QByteArray bytes;
  return qb::ReadFile(path, &bytes) ? bytes : QByteArray();
}
}  // namespace

bool IsKeystoreFileName(const QString& storeFile) {
  const QString name = QFileInfo(storeFile).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString ext = dot >= 0 ? name.mid(dot) : QString();
  for (const char* known : {".keystore", ".jks", ".bks"})
    if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString CheckKeystoreChoice(bool newStore, const QString& storeFile, const QString& password,
                            const QString& confirmation) {
  if (newStore && password.size() < 6)
    return QCoreApplication::translate("Keystore", "Your password is too short.\rIt must be at least 6 symbols");
  if (!IsKeystoreFileName(storeFile))
    return QCoreApplication::translate("Keystore",
                                       "Can't continue. Please load or create keystore file.\rAlso make sure your "
                                       "keystore ends with correct file extension.");
  // A named pipe or a device under a keystore's name would leave keytool
  // and the signing tools waiting for good.
  if (QFileInfo::exists(storeFile)) {
    const QString why = qb::RegularFileProblem(storeFile);
    if (!why.isEmpty())
      return QCoreApplication::translate("Keystore", "Can't use the keystore \"%1\": %2.")
          .arg(QDir::toNativeSeparators(storeFile), why);
  }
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
