#pragma once

#include <QString>
#include <functional>

#include "process.h"

// Part of the process seam (process.h): a tool's output as lines while it
// runs, for a log that shows each line as it comes.
namespace qb {

// Runs `spec` to its end through Processes(), handing each line of its
// output (a CR before the line end dropped, the bytes in the local 8-bit
// encoding) to `show` as it comes; a last line without a line end at the
// end. A runner that hands the output over only at the end gives all its
// lines then.
ProcessOutcome RunShowingLines(const ProcessSpec& spec, const std::function<void(const QString& line)>& show);

}  // namespace qb
