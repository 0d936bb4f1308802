#pragma once

#include <QString>
#include <QStringList>

#include "platform.h"

namespace lw::web {

// Every regular file below `folder` (a link to one too; named pipes,
// sockets, devices and dangling links are left out), depth first: in each folder first its files
// (hidden ones too) and then its sub-folders, each group in name order
// compared without regard to letter case (as Windows lists them), so the
// result is the same on every platform. Sub-folders that are hidden (on
// Linux: a name starting with a dot) are skipped, and a symbolic link to a
// folder is neither listed nor followed. Paths come relative to `folder`,
// with the flavour's separator between folder names. Folders that cannot be
// read are passed over.
QStringList ListFolderFiles(const QString& folder, qb::Flavour flavour = qb::HostFlavour());

// A path of that listing as offline.appcache lists it: a relative URL. The
// ASCII characters a URL path cannot hold as they are (blanks and controls,
// '"', '#', '%', ':', '<', '>', '?', '[', '\\' inside a name, ']', '^', '`',
// '{', '|', '}') are percent-encoded, so a name is never cut at a blank, read
// as a comment, a query, a fragment or a scheme. Everything else, the
// flavour's separator and letters outside ASCII included, stays as it is: a
// plain name is listed byte for byte as before.
QString CacheEntryUrl(const QString& relativePath, qb::Flavour flavour = qb::HostFlavour());

}  // namespace lw::web
