#pragma once

#include <QString>

#include "cli_base.h"

// Loomwright's commands ("Loomwright build|manifest ...") on the command
// line both programs share (cli_base.h): its exit codes, printing, options
// and Command base.
namespace lw::cli {

// "Run "Loomwright --help" for ...".
QString HelpHint();

}  // namespace lw::cli
