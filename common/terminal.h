#pragma once

#include <QString>
#include <optional>

namespace qb {

// Asks for a secret on the terminal the program was started from: the
// prompt goes to standard error, the typed characters are not echoed, the
// line end is not part of the answer (end of input answers what was typed
// so far, maybe nothing). nullopt when standard input is no
// terminal (a pipe, a file, a program started from the desktop), so the
// caller can say where else the secret may come from.
std::optional<QString> ReadTerminalSecret(const QString& prompt);

}  // namespace qb
