#pragma once

#include <QString>

namespace qb {

// How every Check<Thing>(..., QString* error) fails: the message goes to
// `error` when the caller asked for it, and the check answers false.
inline bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

}  // namespace qb
