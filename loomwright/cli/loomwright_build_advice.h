#pragma once

#include <QString>

#include "build_request.h"

namespace lw {

// The command line's advice on a build input: the option or the variable
// that gives it, and for a missing tool where it was looked for.
QString CommandLineAdvice(const BuildAdviceFor& about);

}  // namespace lw
