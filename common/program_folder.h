#pragma once

#include <QString>
#include <functional>

namespace qb {

// Folder of the running executable, always with a trailing '/'.
// Every data file of a program is found relative to it.
QString ProgramFolder();

// Points ProgramFolder elsewhere (tests use a temporary folder).
// An empty text goes back to the executable's folder.
void SetProgramFolder(const QString& folder);

// ProgramFolder() + relative, where relative uses '/' between parts.
QString ProgramFile(const QString& relative);

// The folder of the data files (Res/, the help documents), with a trailing
// '/'. A program folder that holds them (it has a Res folder: the build
// tree, a copied program folder, Windows) is its own data folder. A program
// installed in <prefix>/bin finds them in <prefix>/share/<data folder name>,
// reached from the program folder, so any prefix works; when that folder is
// missing too, the program folder is named (and its messages say what is
// missing there).
QString DataFolder();
// DataFolder() + relative.
QString DataFile(const QString& relative);
// Whether the program runs installed: its data lives apart from it, and
// nothing is written into the program folder or the data folder (both
// belong to whoever installed it, even when the user may write there).
bool RunsInstalled();
// The installed data folder as seen from a program folder: `relative`
// appended (the build sets it from the install directories).
QString InstalledDataFolder(const QString& programFolder);
// The folder where a program keeps files of its own the user makes (its
// signing certificate): the program folder, or, when it runs installed,
// <configuration folder>/<program>/.
QString UserFilesFolder(const QString& program);

// Settings files live in the program folder while it can be written there.
// A program installed for all users in a folder its users cannot write
// keeps them in the user's configuration folder instead, under the file's
// own name: <configuration folder>/<program>/<file name> (XDG_CONFIG_HOME or
// ~/.config on Linux). Once the user's copy exists it is read first and
// written from then on; a writable program folder without such a copy
// works as ever.
QString UserSettingsFile(const QString& program, const QString& relative);
// The file to read: the user's copy when it exists, else the data folder's
// file (which may not exist either).
QString SettingsReadPath(const QString& program, const QString& relative);
// The file to write: the user's copy when it exists; else the program
// folder's file when the program does not run installed and a file can be
// written there; else the user's copy, with its folder made.
QString SettingsWritePath(const QString& program, const QString& relative);
// Whether `file` can be replaced: its folder exists or can be made, a new
// file can be created in it (tried, not guessed from the rights), and an
// existing file is writable.
bool CanWriteFile(const QString& file);
// Replaces the check SettingsWritePath makes on the program folder's file
// (tests: root can write into read-only folders); nullptr restores
// CanWriteFile.
void SetWriteCheck(std::function<bool(const QString& file)> check);

}  // namespace qb
