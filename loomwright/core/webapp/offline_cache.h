#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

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

// What a listing for a web app takes beyond that, and leaves out.
struct ListingRules {
  bool hiddenFiles = true;  // files whose name starts with a dot
  bool wellKnown = false;   // the hidden folder ".well-known" at the top (RFC 8615)
  qint64 maxFileSize = 0;   // larger files are left out; 0: no limit
};

enum class LeftOut {
  NotAUrl,       // the name cannot be served as a URL exactly (not UTF-8, a leading U+FEFF)
  TooLarge,      // over ListingRules::maxFileSize
  Hidden,        // a hidden file, when ListingRules::hiddenFiles is off
  LinksOutside,  // a symbolic link to a file outside the folder
};

struct ListedFile {
  QString path;      // relative, with the flavour's separator (as ListFolderFiles gives it)
  QString filePath;  // relative, with '/', to read it by: FolderFilePath
  qint64 size = 0;
};

struct LeftOutFile {
  QString shown;  // the relative path, '/' between folders, in EscapedName form
  LeftOut why;
  qint64 size = 0;
};

struct FolderListing {
  QVector<ListedFile> files;
  QVector<LeftOutFile> leftOut;
};

// The listing of ListFolderFiles under `rules`, with what it left out.
FolderListing ListAppFolder(const QString& folder, const ListingRules& rules, qb::Flavour flavour = qb::HostFlavour());

// The file `relative` ('/' between folders) of `folder`, joined as text: a
// name that starts with ':' stays a file of the folder, not a resource path.
QString FolderFilePath(const QString& folder, const QString& relative);

// A file name as bytes, readable whatever it holds: valid UTF-8 as it is,
// other bytes as \xNN, controls and invisible format characters (U+FEFF)
// as \uNNNN, a backslash doubled.
QString EscapedName(const QByteArray& name);

// The warning for one file left out, naming it.
QString LeftOutMessage(const LeftOutFile& file, qint64 maxFileSize);

// "1.5 MiB"-style size, with the bytes for small ones.
QString SizeText(qint64 bytes);

// A path of that listing as offline.appcache lists it: a relative URL. The
// ASCII characters a URL path cannot hold as they are (blanks and controls,
// '"', '#', '%', ':', '<', '>', '?', '[', '\\' inside a name, ']', '^', '`',
// '{', '|', '}') are percent-encoded, so a name is never cut at a blank, read
// as a comment, a query, a fragment or a scheme. Everything else, the
// flavour's separator and letters outside ASCII included, stays as it is: a
// plain name is listed byte for byte as before.
QString CacheEntryUrl(const QString& relativePath, qb::Flavour flavour = qb::HostFlavour());

}  // namespace lw::web
