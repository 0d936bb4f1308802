#pragma once

#include <QString>

#include "desktop_host.h"

namespace qb {

// The two flavours of the programs' outside world. Functions that build
// script lines, command lines, tool file names and messages take the flavour
// as data, so that the Windows texts are tested on Linux too.
enum class Flavour { Windows, Linux };

// The flavour of the platform this build runs on (desktop_host.h).
constexpr Flavour HostFlavour() { return kHostIsWindows ? Flavour::Windows : Flavour::Linux; }

// Path separator of the flavour.
QChar Separator(Flavour flavour);

// Joins a folder text without a trailing separator and a relative part
// given with '/' between its components, written with the flavour's separator
// (e.g. "C:\SDK" + "bin/adt.bat" -> "C:\SDK\bin\adt.bat").
QString JoinPath(Flavour flavour, const QString& folder, const QString& relative);

// The path written the flavour's way: on Windows every '/' becomes '\';
// elsewhere the path is kept as it is ('\' is part of a name there).
QString NativePath(Flavour flavour, const QString& path);

// What a path of separators only leaves: its first (the root "/" stays
// "/") or nothing.
enum class RootSeparator { Kept, Dropped };
// The path without the separators at its end: '/', and on Windows '\' too.
QString WithoutTrailingSeparators(Flavour flavour, const QString& path, RootSeparator root = RootSeparator::Kept);

// Suffix of executables ("" on Linux, ".exe" on Windows).
QString ExeSuffix(Flavour flavour);

}  // namespace qb
