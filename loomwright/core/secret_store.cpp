#include "secret_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "win/protected_blob.h"

#ifdef Q_OS_WIN
#include "win/win_platform.h"  // per-user data protection of the system
#else
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#endif

namespace lw {

namespace {

// First bytes of a value protected with the user's secret key (below).
const QByteArray& SecretBoxMarker() {
  static const QByteArray marker("\0LWSB\1", 6);
  return marker;
}

StoredPassword Locked(const QString& reason) {
  StoredPassword p;
  p.locked = true;
  p.reason = reason;
  return p;
}

StoredPassword Plain(const QByteArray& bytes) {
  StoredPassword p;
  p.text = QString::fromUtf8(bytes);
  return p;
}

}  // namespace

QByteArray LenientBase64(const QString& text) {
  QByteArray clean;
  clean.reserve(text.size());
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '+' || u == '/')
      clean.append(char(u));
  }
  return QByteArray::fromBase64(clean);
}

QString SecretKeyPath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Loomwright/secret.key");
}

#ifndef Q_OS_WIN
namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads the key; false when it is missing or not a key.
bool ReadKey(unsigned char key[crypto_secretbox_KEYBYTES]) {
  QFile f(SecretKeyPath());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = f.read(crypto_secretbox_KEYBYTES + 1);
  if (bytes.size() != int(crypto_secretbox_KEYBYTES)) return false;
  std::memcpy(key, bytes.constData(), crypto_secretbox_KEYBYTES);
  return true;
}

// The user's key, made when there is none usable yet.
bool LoadOrCreateKey(unsigned char key[crypto_secretbox_KEYBYTES]) {
  if (ReadKey(key)) return true;
  const QString path = SecretKeyPath();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  crypto_secretbox_keygen(key);
  // Written beside the final name with owner-only rights, then renamed, so
  // the key is never readable by others and never half written.
  const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".new"));
  ::unlink(tmp.constData());
  const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, key, crypto_secretbox_KEYBYTES);
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  if (written != ssize_t(crypto_secretbox_KEYBYTES) || !synced ||
      ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
    ::unlink(tmp.constData());
    return false;
  }
  return true;
}

}  // namespace
#endif

std::optional<QString> ProtectPassword(const QString& password) {
  const QByteArray plain = password.toUtf8();
#ifdef Q_OS_WIN
  std::string base64;
  if (!qb::win::ProtectForUser(plain.toStdString(), &base64)) return std::nullopt;
  return QString::fromStdString(base64);
#else
  if (!SodiumReady()) return std::nullopt;
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!LoadOrCreateKey(key)) return std::nullopt;
  // marker, nonce, then the sealed password with its authentication tag
  const QByteArray& marker = SecretBoxMarker();
  QByteArray box(marker.size() + int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
  std::memcpy(box.data(), marker.constData(), size_t(marker.size()));
  auto* nonce = reinterpret_cast<unsigned char*>(box.data() + marker.size());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        plain.size(), nonce, key);
  sodium_memzero(key, sizeof key);
  return QString::fromLatin1(box.toBase64());
#endif
}

#ifndef Q_OS_WIN
namespace {

// Opens nonce + sealed bytes with the user's key; nothing when it does not
// open (no key, another key, damaged).
std::optional<QByteArray> OpenBox(const QByteArray& data, bool* keyMissing) {
  const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
  unsigned char key[crypto_secretbox_KEYBYTES];
  *keyMissing = false;
  if (!SodiumReady()) return std::nullopt;
  if (!ReadKey(key)) {
    *keyMissing = true;
    return std::nullopt;
  }
  if (data.size() < overhead) {
    sodium_memzero(key, sizeof key);
    return std::nullopt;
  }
  QByteArray plain(data.size() - overhead, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(data.constData());
  const int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                                nonce + crypto_secretbox_NONCEBYTES,
                                                data.size() - crypto_secretbox_NONCEBYTES, nonce, key);
  sodium_memzero(key, sizeof key);
  if (failed != 0) return std::nullopt;
  return plain;
}

}  // namespace
#endif

StoredPassword ReadStoredPassword(const QString& stored) {
  const QByteArray data = LenientBase64(stored);
  const bool ours = data.startsWith(SecretBoxMarker());
#ifdef Q_OS_WIN
  if (ours) return Locked(QStringLiteral("it was protected on another system"));
  std::wstring lockedError;
  const std::string plain = qb::win::ReadStoredPassword(stored.toStdString(), nullptr, &lockedError);
  if (!lockedError.empty())
    return Locked(QStringLiteral("it was protected for another user or computer (%1)")
                      .arg(QString::fromStdWString(lockedError)));
  return Plain(QByteArray::fromStdString(plain));
#else
  if (qb::win::IsProtectedBlob(data.constData(), size_t(data.size())))
    return Locked(QStringLiteral("it was protected by Windows for a user there, which only that user can unlock"));
  bool keyMissing = false;
  if (ours) {
    if (const auto plain = OpenBox(data.mid(SecretBoxMarker().size()), &keyMissing)) return Plain(*plain);
    if (keyMissing)
      return Locked(QStringLiteral("the key that protected it is not in \"%1\"").arg(SecretKeyPath()));
    return Locked(QStringLiteral("it was protected with another key than \"%1\" (another user or computer)")
                      .arg(SecretKeyPath()));
  }
  // Values sealed before the marker existed still open with the key.
  if (const auto plain = OpenBox(data, &keyMissing)) return Plain(*plain);
  // Not protected: the plain Base64 encoding of the password.
  return Plain(data);
#endif
}

QString UnprotectPassword(const QString& stored) { return ReadStoredPassword(stored).text; }

}  // namespace lw
