#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Passwords kept in the builder settings files. They are protected for the
// current user and stored as Base64:
//  - Windows: the system's per-user data protection;
//  - elsewhere: authenticated encryption (libsodium secretbox) with a
//    secret key of the user's own, created on first use in
//    $XDG_CONFIG_HOME/Loomwright (or ~/.config/Loomwright), readable by that
//    user only and never beside the program.
// Protected values are recognised by their first bytes: the Windows
// protection's blob header (common/win/protected_blob.h), and elsewhere a
// marker that no typed password begins with (it holds a NUL character).
// Any other value is the plain Base64 encoding of the password (files
// written without protection hold that). A protected value that cannot be
// unlocked here (another user or machine, a lost key) gives no password,
// never its bytes taken for one.
namespace lw {

// The protected password as Base64, or nothing when it cannot be protected
// (then it must not be stored at all).
std::optional<QString> ProtectPassword(const QString& password);

struct StoredPassword {
  QString text;         // the password; empty when locked
  bool locked = false;  // a protected value that cannot be unlocked here
  QString reason;       // why, when locked
};

// Reads a stored value (see above).
StoredPassword ReadStoredPassword(const QString& stored);

// Base64 decoding that skips every character outside the alphabet.
QByteArray LenientBase64(const QString& text);

// Where the secret key lives.
QString SecretKeyPath();

}  // namespace lw
