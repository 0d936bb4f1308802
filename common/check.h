#pragma once

#include <QString>

namespace qb {

// The two shapes of a rule that checks input:
// - one thing: bool Check<Thing>(..., QString* error), true when it holds,
//   else false with the message through Fail (the caller may pass no
//   `error`);
// - several problems at once: <Thing>Problems(...), returning the list
//   (empty when all is well), or a struct that holds the list with what its
//   callers tell apart (ToolCheck, BuildCheck).
//
// How every Check<Thing>(..., QString* error) fails: the message goes to
// `error` when the caller asked for it, and the check answers false.
inline bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

}  // namespace qb
