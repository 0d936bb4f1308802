#pragma once

#include <QString>
#include <optional>

// Platform code outside the desktop seam (desktop.h), as is the process
// seam's process_group.h: the build
// compiles terminal_linux.cpp (termios) or terminal_windows.cpp (the
// console mode). It stays out of qb::Desktop because only the command line
// asks on a terminal, and it needs no desktop: no window, no display.
namespace qb {

// Asks for a secret on the terminal the program was started from: the
// prompt goes to standard error, the typed characters are not echoed, the
// line end is not part of the answer (end of input answers what was typed
// so far, maybe nothing). nullopt when standard input is no
// terminal (a pipe, a file, a program started from the desktop), so the
// caller can say where else the secret may come from.
std::optional<QString> ReadTerminalSecret(const QString& prompt);

}  // namespace qb
