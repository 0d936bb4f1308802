/*
 * Asks through the Windows layer's console read, passing on its refusal as nullopt and its wide
 * answer as a QString.
 */
#include "terminal.h"
#include "win_platform.h"

namespace qb {

std::optional<QString> ReadTerminalSecret(const QString& prompt) {
  std::wstring secret;
  if (!win::ReadConsoleSecret(prompt.toStdWString(), &secret)) return std::nullopt;
  const QString answer = QString::fromStdWString(secret);
  std::fill(secret.begin(), secret.end(), L'\0');
  return answer;
}

}  // namespace qb
