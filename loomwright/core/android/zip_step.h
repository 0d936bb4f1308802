#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The build's one change to a package made by the tools: the dex added.
namespace lw {

// Adds files to a zip archive (an entry of the same name is replaced),
// compressed, and stores `storedEntry` uncompressed when the archive has it.
// The archive is replaced whole or left as it was.
bool AddToZip(const QString& zipPath, const QList<QPair<QString, QString>>& entryAndFile, const QString& storedEntry,
              QString* error);

}  // namespace lw
