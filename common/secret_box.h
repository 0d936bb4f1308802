#pragma once

#include <QByteArray>
#include <QString>

#include "desktop.h"

// Part of the desktop seam (desktop.h), its Linux side: only
// desktop_linux.cpp calls it, for Desktop::protectSecret and
// unprotectSecret. The Linux desktop's protection of secrets: libsodium's
// authenticated encryption (secretbox) with a secret key of the user's own,
// kept in a file readable by that user only. The sealed bytes are the
// 24-byte nonce followed by the box (16-byte tag and the sealed bytes).
namespace qb {

// Seals `plain` with the key in `keyPath`; when there is no usable key yet,
// a new one is made there first (folder 0700, file 0600, written beside its
// name and renamed, so it is never half written or readable by others).
bool SealWithUserKey(const QString& keyPath, const QByteArray& plain, QByteArray* sealed, QString* error);

// Opens `sealed` with the key in `keyPath`: keyMissing when there is no
// key there; not ok when it was sealed with another key or is damaged.
OpenedSecret OpenWithUserKey(const QString& keyPath, const QByteArray& sealed);

}  // namespace qb
