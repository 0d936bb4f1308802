#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

// What a build leaves in a project folder that is also the user's: the
// files it writes into src/ and libs/ are listed in a record the folder
// keeps, so the next build replaces and removes its own files only; the
// package in APK-Final is replaced only by a newer one; and one build at a
// time holds the folder's lock.
namespace lw {

// {P}/.loomwright.files: one path per line, relative to {P} with '/'.
QString BuildRecordPath(const QString& projectFolder);
// {P}/.loomwright.lock.
QString BuildLockPath(const QString& projectFolder);

// The record's lines that name a file the build may remove: a relative
// path below src/ or libs/ without "." or ".." parts. Others are ignored.
QStringList RecordedBuildFiles(const QStringList& recordLines);
// The record file's lines (CR LF or LF ends, empty lines left out).
QStringList SplitRecord(const QByteArray& record);

// Every file below {P}/src and {P}/libs (symbolic links not followed), as
// paths relative to {P} with '/'.
QSet<QString> SourceAndLibraryFiles(const QString& projectFolder);

// The earlier build's files, cleared before a build writes its own.
struct EarlierBuildFiles {
  QSet<QString> before;      // src/ and libs/ after the clearing
  QSet<QString> notRemoved;  // recorded files that could not be removed
};

// Removes the files the record names (a file reached through a symbolic
// link to a folder is left: it is not below {P}), and the folders of src/
// and libs/ that this leaves empty. Every other file stays.
EarlierBuildFiles ClearEarlierBuildFiles(const QString& projectFolder);

// The user's files among `earlier.before`: those this build does not write
// itself (`written`, relative to {P}), sorted.
QStringList KeptUserFiles(const EarlierBuildFiles& earlier, const QStringList& written);

// Writes the record of this build: the files below src/ and libs/ that
// appeared since `earlier`, the `written` ones that are there, and those
// that could not be removed.
bool RecordBuildFiles(const QString& projectFolder, const EarlierBuildFiles& earlier, const QStringList& written,
                      QString* error);

// Replaces `target` by `source` in one step (a rename; across file systems
// an atomic copy, then `source` removed). The old `target` stays whole when
// it fails.
bool ReplaceFileWith(const QString& source, const QString& target, QString* error);

// What a failed build says of the package in APK-Final, which it left as it
// was: the earlier one, with its date (its path printable: PrintablePath).
// Empty when there is none.
QString EarlierPackageNote(const QString& package);

}  // namespace lw
