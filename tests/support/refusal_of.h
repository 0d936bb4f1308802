#pragma once

#include <QString>

namespace qbtest {

// The message of a one-thing check, given as a call that takes the error
// pointer, or "" when it passes. A check whose answer and message disagree
// (true with a message, false without one) shows a message of its own.
template <typename Call>
QString RefusalOf(Call check) {
  QString message;
  const bool ok = check(&message);
  if (ok != message.isEmpty()) return QStringLiteral("<the answer and the message disagree>");
  return message;
}

}  // namespace qbtest
