#pragma once

// The Windows side of the platform layer, on the Win32 API only (no Qt), so
// that it builds with MSVC or mingw-w64 and can be exercised under Wine.
// The Qt programs reach it through the desktop seam (common/desktop_windows.cpp);
// texts cross the boundary as
// std::wstring (UTF-16 paths, command lines) or std::string (UTF-8 bytes of
// a password). Link with advapi32, shell32 and crypt32.
//
// These sources are in qbcommon's source list only on Windows
// (common/CMakeLists.txt).
// tests/windows builds them with mingw-w64 and runs them under Wine.
//
// Every function that can fail returns false and puts
// the system's message, naming what failed, into `error` when given.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "shell_menu_table.h"

namespace qb::win {

// ---------------------------------------------------------------------------
// Explorer commands for .apk files (keys of shell_menu_table.h).

// Writes the keys of kShellMenuKeys below HKEY_CLASSES_ROOT in their order,
// each default value a REG_SZ, then sends the association-change
// notification. Stops at the first key or value the registry refuses: the
// keys already written stay, `error` names the key and carries the system's
// message, and no notification is sent. Whether adb.exe exists is the
// caller's check.
bool RegisterShellMenu(const std::wstring& adbPath, const std::wstring& iconPath, std::wstring* error = nullptr);

// Deletes the keys of kShellMenuRemovalOrder in that order, each only when
// it has no sub-keys left; a key that is absent or cannot be deleted is
// skipped silently. Then sends the association-change notification.
void RemoveShellMenu();

// SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr). Tests
// may install a replacement (an empty function restores the real one).
void NotifyAssociationsChanged();
void SetAssociationNotifier(std::function<void()> notifier);

// ---------------------------------------------------------------------------
// Stored passwords: per-user data protection (CryptProtectData) in Base64.

// Protects `plain` (any bytes; UTF-8 by convention) for the current user
// and returns the protected bytes in Base64 (standard alphabet, padded).
bool ProtectForUser(const std::string& plain, std::string* base64, std::wstring* error = nullptr);

// Reads a stored value: decodes the Base64 (characters outside the alphabet
// are skipped) and unprotects it for the current user. A protected value
// (protected_blob.h) that does not unprotect (protected for another user or
// machine, or damaged) gives an empty text and, in `lockedError`, the
// system's reason. Any other value was written without protection and is
// the Base64 of the plain text: the decoded bytes are returned. In both
// cases `wasProtected`, when given, is set false.
std::string ReadStoredPassword(const std::string& base64, bool* wasProtected = nullptr,
                               std::wstring* lockedError = nullptr);

// Base64 with the standard alphabet and '=' padding.
std::string Base64Encode(const std::string& bytes);
// Lenient: every character outside A-Z a-z 0-9 + / is skipped ('=' too);
// trailing groups of 2 or 3 characters give 1 or 2 bytes.
std::string Base64DecodeLenient(const std::string& text);

// ---------------------------------------------------------------------------
// The cmd console that runs a build script.

// Name/value pairs added to (or replacing, names compared without regard to
// letter case) the environment the console inherits. An empty value removes
// the name instead, as cmd's "set NAME=" does, so that "if defined NAME"
// is false in the console.
using EnvironmentAdditions = std::vector<std::pair<std::wstring, std::wstring>>;

// Starts the command processor (cmd.exe of the system folder, never one
// found on the search path) in a new console window, shown normally, with
// the command line `cmd.exe ` + `parameters` (e.g. "/k cd "C:\g\" &&
// "C:\g\MakeAPK.bat""). `workingDirectory` may be empty (inherit ours).
// `environment` goes into this child's environment block only: it is never
// set in our own process and never appears on a command line, so a password
// passed here is not visible in the process list. Not waited for; the
// console's process id goes to `processId` when given.
bool StartCmdConsole(const std::wstring& parameters, const std::wstring& workingDirectory,
                     const EnvironmentAdditions& environment, std::wstring* error = nullptr,
                     unsigned long* processId = nullptr);

// The environment block (UTF-16, "name=value\0...\0\0", sorted by name
// without regard to letter case) for `base` (entries "name=value", as
// GetEnvironmentStringsW gives them) with `additions` applied.
std::wstring MakeEnvironmentBlock(const std::vector<std::wstring>& base, const EnvironmentAdditions& additions);

// ---------------------------------------------------------------------------
// Console.

// Asks for a secret on the console: `prompt` on standard error, echo off
// while the line is typed, the line end not part of `secret`. False when
// standard input is no console (redirected, or a program without one).
bool ReadConsoleSecret(const std::wstring& prompt, std::wstring* secret);

// ---------------------------------------------------------------------------
// Helpers.

// The system's text for an error code (FormatMessageW), without the
// trailing line break.
std::wstring SystemMessage(unsigned long code);

std::wstring Utf8ToWide(const std::string& text);

// Why the file `path` cannot be started as a program, as a system error
// code: 0 for an existing file, the attribute query's error for a missing
// one (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND), ERROR_ACCESS_DENIED for
// a folder.
unsigned long ProgramStartFailure(const std::wstring& path);

// The OEM code page, in which a new console reads batch files.
unsigned OemCodePage();
// `text` in the code page `codePage`; false when a character has no place
// in it (no best-fit look-alikes).
bool EncodeInCodePage(unsigned codePage, const std::wstring& text, std::string* bytes);
std::string WideToUtf8(const std::wstring& text);

}  // namespace qb::win
