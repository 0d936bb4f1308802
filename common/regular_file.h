#pragma once

#include <QFile>
#include <QString>

// Every file either program reads from a user (pictures, project files,
// descriptors, keystores, settings) is opened here. Only a regular file is
// read: a named pipe with no writer would block the program for good, a
// device may never end, and a folder is no file. These are refused at once
// with a message that says what the path is.
namespace qb {

// True when `path` names a regular file (symbolic links followed); else
// false with why it cannot be read as one in `reason`, in a few words: "it is a named pipe (FIFO),
// not a file", "it is a folder, not a file", or the system's reason, such as
// "No such file or directory".
bool CheckRegularFile(const QString& path, QString* reason);

// Opens `file` for reading when `path` names a regular file; else false with
// `reason` as CheckRegularFile gives it. Nothing but a regular file is
// opened, and that without waiting for a writer. After a successful open
// file.fileName() may be empty: messages name `path`.
bool OpenRegularFile(QFile& file, const QString& path, QString* reason = nullptr);

}  // namespace qb
