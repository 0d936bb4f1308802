/*
 * Seals and opens short secrets with libsodium's secretbox under a key kept in a file. Both entry
 * points initialise libsodium, load the key into a stack buffer and wipe that buffer after use.
 * Sealing may make the key file; opening only reads it, because a new key could open nothing that
 * was sealed before.
 */
#include "secret_box.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>

#include "regular_file.h"

namespace qb {

namespace {

bool SodiumReady() {
  // sodium_init gives 1 when the library was already initialised, so only a negative result is a
  // failure. The static keeps the first answer for later calls.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// Reads the key; false when it is missing or not a key.
bool ReadKey(const QString& keyPath, unsigned char key[crypto_secretbox_KEYBYTES]) {
  QFile f;
  if (!OpenRegularFile(f, keyPath)) return false;
  // Asks for one byte more than a key has, so a longer file shows: 33 bytes read instead of 32 is
  // refused, as is a short file.
  const QByteArray bytes = f.read(crypto_secretbox_KEYBYTES + 1);
  if (bytes.size() != int(crypto_secretbox_KEYBYTES)) return false;
  std::memcpy(key, bytes.constData(), crypto_secretbox_KEYBYTES);
  return true;
}

// The user's key, made when there is none usable yet.
bool LoadOrCreateKey(const QString& keyPath, unsigned char key[crypto_secretbox_KEYBYTES]) {
  // A usable key is kept as it is, since replacing it would make everything sealed with it
  // unreadable.
  if (ReadKey(keyPath, key)) return true;
  const QString folder = QFileInfo(keyPath).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  ::chmod(QFile::encodeName(folder).constData(), 0700);
  crypto_secretbox_keygen(key);
  // Written beside the final name with owner-only rights, then renamed, so
  // the key is never readable by others and never half written.
  const QByteArray tmp = QFile::encodeName(keyPath + QStringLiteral(".new"));
  ::unlink(tmp.constData());
  // The mode counts only when open creates the file; O_EXCL after the unlink guarantees that, and
  // a link at this name is not followed.
  const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const ssize_t written = ::write(fd, key, crypto_secretbox_KEYBYTES);
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  // The data is synced before the rename, so the final name never stands for bytes not yet on
  // disk. On a failure here the final name is untouched.
  if (written != ssize_t(crypto_secretbox_KEYBYTES) || !synced ||
      ::rename(tmp.constData(), QFile::encodeName(keyPath).constData()) != 0) {
    ::unlink(tmp.constData());
    return false;
  }
  return true;
}

}  // namespace

bool SealWithUserKey(const QString& keyPath, const QByteArray& plain, QByteArray* sealed, QString* error) {
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!SodiumReady() || !LoadOrCreateKey(keyPath, key)) {
    if (error)
      *error = QCoreApplication::translate("SecretBox", "No secret key could be read or made in \"%1\".").arg(keyPath);
    return false;
  }
  // nonce, then the sealed bytes with their authentication tag
  QByteArray box(int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  // A nonce must not serve twice with one key, so each call draws a new one. It is stored in clear
  // because opening needs it.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        plain.size(), nonce, key);
  sodium_memzero(key, sizeof key);
  *sealed = box;
  return true;
}

OpenedSecret OpenWithUserKey(const QString& keyPath, const QByteArray& sealed) {
  OpenedSecret opened;
  const int overhead = int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
  unsigned char key[crypto_secretbox_KEYBYTES];
  if (!SodiumReady()) {
    opened.error = QStringLiteral("libsodium could not be initialised");
    return opened;
  }
  if (!ReadKey(keyPath, key)) {
    opened.keyMissing = true;
    opened.error = QStringLiteral("no secret key in \"%1\"").arg(keyPath);
    return opened;
  }
  // At 40 bytes the secret is empty and still valid; anything less would give a negative size
  // below. The key is already loaded here, so this exit wipes it too.
  if (sealed.size() < overhead) {
    sodium_memzero(key, sizeof key);
    opened.error = QStringLiteral("too short for a sealed value");
    return opened;
  }
  // For example, 50 sealed bytes give 10 plain ones; the call gets the 26 bytes after the nonce,
  // tag included.
  QByteArray plain(sealed.size() - overhead, '\0');
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.constData());
  const int failed =
      crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
                                 sealed.size() - crypto_secretbox_NONCEBYTES, nonce, key);
  sodium_memzero(key, sizeof key);
  // The tag check fails alike for a wrong key and for changed bytes, so one message names both.
  if (failed != 0) {
    opened.error = QStringLiteral("sealed with another key, or damaged");
    return opened;
  }
  opened.ok = true;
  opened.plain = plain;
  return opened;
}

}  // namespace qb
