#include "secret_store.h"

#include "desktop.h"
#include "win/protected_blob.h"

namespace lw {

namespace {

// Whose key protects the passwords (the Linux desktop's key file).
const QString& KeyOwner() {
  static const QString owner = QStringLiteral("Loomwright");
  return owner;
}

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

// A value the system's per-user protection wrote (here or on Windows).
bool IsWindowsProtected(const QByteArray& data) {
  return qb::win::IsProtectedBlob(data.constData(), size_t(data.size()));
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

QString SecretKeyPath() { return qb::UserSecretKeyPath(KeyOwner()); }

std::optional<QString> ProtectPassword(const QString& password) {
  qb::Desktop& desktop = qb::DesktopServices();
  QByteArray sealed;
  if (!desktop.protectSecret(KeyOwner(), password.toUtf8(), &sealed, nullptr)) return std::nullopt;
  // The user key's box carries the marker before its nonce; the Windows
  // blob has a header of its own.
  if (desktop.secretProtection() == qb::SecretProtection::UserKey) sealed.prepend(SecretBoxMarker());
  return QString::fromLatin1(sealed.toBase64());
}

StoredPassword ReadStoredPassword(const QString& stored) {
  qb::Desktop& desktop = qb::DesktopServices();
  const QByteArray data = LenientBase64(stored);
  const bool ours = data.startsWith(SecretBoxMarker());
  if (desktop.secretProtection() == qb::SecretProtection::WindowsDataProtection) {
    if (ours) return Locked(QStringLiteral("it was protected on another system"));
    if (!IsWindowsProtected(data)) return Plain(data);
    const qb::OpenedSecret opened = desktop.unprotectSecret(KeyOwner(), data);
    if (!opened.ok)
      return Locked(QStringLiteral("it was protected for another user or computer (%1)").arg(opened.error));
    return Plain(opened.plain);
  }
  if (IsWindowsProtected(data))
    return Locked(QStringLiteral("it was protected by Windows for a user there, which only that user can unlock"));
  if (ours) {
    const qb::OpenedSecret opened = desktop.unprotectSecret(KeyOwner(), data.mid(SecretBoxMarker().size()));
    if (opened.ok) return Plain(opened.plain);
    if (opened.keyMissing)
      return Locked(QStringLiteral("the key that protected it is not in \"%1\"").arg(SecretKeyPath()));
    return Locked(QStringLiteral("it was protected with another key than \"%1\" (another user or computer)")
                      .arg(SecretKeyPath()));
  }
  // Values sealed before the marker existed still open with the key.
  const qb::OpenedSecret opened = desktop.unprotectSecret(KeyOwner(), data);
  if (opened.ok) return Plain(opened.plain);
  // Not protected: the plain Base64 encoding of the password.
  return Plain(data);
}


}  // namespace lw
