#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Small programs that stand in for vendor tools this machine lacks.
namespace qbtest {

// Writes `text` to `path` (folders made) and makes it executable.
void MakeExecutable(const QString& path, const QByteArray& text);

// A POSIX shell literal of `text`.
QByteArray ShWord(const QString& text);

// A stand-in tool at `path`: writes each argument followed by a NUL to
// `<record>.args`, its environment (NUL separated) to `<record>.env`, its
// working folder to `<record>.cwd`, and prints "stand-in ran". `extra` is
// shell text run afterwards (e.g. to create the file a real tool makes).
void StandIn(const QString& path, const QString& record, const QByteArray& extra = {});

// The bytes of a file; empty when it cannot be read.
QByteArray ReadAll(const QString& path);

// What the stand-in writing to `record` saw: whether it ran, its arguments,
// its environment.
bool Ran(const QString& record);
QStringList RecordedArgs(const QString& record);
QMap<QString, QString> RecordedEnv(const QString& record);

}  // namespace qbtest
