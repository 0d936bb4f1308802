#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qb {

enum class TextEncoding { Utf8, Latin1 };

// Every generated text file: each line followed by CR LF (the last one too),
// no byte-order mark.
QByteArray JoinLines(const QStringList& lines, TextEncoding encoding = TextEncoding::Utf8);

// Whether a write goes through a symbolic link at the path written.
enum class Links {
  Refuse,  // a link is refused, named: what it points to is never replaced
  Follow,  // the link's target is replaced (settings the user links to)
};

// Replaces `path` atomically: the old file stays whole unless the new
// content was written completely. On failure `error` names the file and the
// system's reason.
bool WriteFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr,
                     Links links = Links::Refuse);

// The first symbolic link from `folder` (not itself) down to `path` below
// it, `path` included; empty when there is none (or `path` is not below
// `folder`).
QString LinkBelow(const QString& folder, const QString& path);
// Nothing is written through a link inside a project or game folder: false,
// with the message naming the link, when `path` or a folder between
// `folder` and it is one.
bool CheckNoLinkBelow(const QString& folder, const QString& path, QString* error);
// ""%1" is a symbolic link: ..."
QString LinkRefusal(const QString& link);

// WriteFileAtomic for a file that holds a secret: the file is mode 600, and
// so is the copy written before it replaces the old one, from its first
// byte on. A file made for this and then not written is removed again.
bool WritePrivateFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);

bool WriteLines(const QString& path, const QStringList& lines, QString* error = nullptr,
                TextEncoding encoding = TextEncoding::Utf8);

// Reads a whole file; false (and `error`) when it cannot be read. Only a
// regular file is read (regular_file.h): a named pipe or a device is
// refused at once.
bool ReadFile(const QString& path, QByteArray* data, QString* error = nullptr);

}  // namespace qb
