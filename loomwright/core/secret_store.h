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
// A stored value that does not unprotect is read as the plain Base64
// encoding of the password (files written without protection hold that).
namespace lw {

// The protected password as Base64, or nothing when it cannot be protected
// (then it must not be stored at all).
std::optional<QString> ProtectPassword(const QString& password);

// The password from a stored value (see above).
QString UnprotectPassword(const QString& stored);

// Base64 decoding that skips every character outside the alphabet.
QByteArray LenientBase64(const QString& text);

// Where the secret key lives.
QString SecretKeyPath();

}  // namespace lw
