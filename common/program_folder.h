#pragma once

#include <QString>

namespace qb {

// Folder of the running executable, always with a trailing '/'.
// Every data file of a program is found relative to it.
QString ProgramFolder();

// Points ProgramFolder elsewhere (tests use a temporary folder).
// An empty text goes back to the executable's folder.
void SetProgramFolder(const QString& folder);

// ProgramFolder() + relative, where relative uses '/' between parts.
QString ProgramFile(const QString& relative);

}  // namespace qb
