#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Batch files for cmd. cmd reads a batch file line by line in the console's
// current code page (the OEM code page of a new console, or the one "chcp"
// last set), not as UTF-8, so a file holding letters outside ASCII must be
// written in a code page the script itself selects.
namespace qb {

// The code page of a new console on this machine: the OEM code page on
// Windows; elsewhere (Windows scripts written for tests) UTF-8, 65001. Both
// functions ask the desktop seam (desktop.h).
unsigned ConsoleCodePage();

// `text` in the Windows code page `codePage` (65001 is UTF-8); false when a
// character has no place in that code page.
bool EncodeInCodePage(unsigned codePage, const QString& text, QByteArray* out);

// The file's bytes, CR LF after every line. Plain ASCII lines are written as
// they are. Otherwise a line "chcp N >nul" follows the first line (which
// must be the "echo off" line) and the file is in code page N: the console's
// code page `codePage` when it holds every character, else UTF-8 (65001).
QByteArray BatchFileBytes(const QStringList& lines, unsigned codePage = ConsoleCodePage());

}  // namespace qb
