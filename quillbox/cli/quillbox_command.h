#pragma once

#include <QString>

#include "cli_base.h"

// Quillbox's commands ("Quillbox build ...") on the command line both
// programs share (cli_base.h): its exit codes, printing, options and
// Command base.
namespace qb::quillbox::cli {

// "Run "Quillbox --help" for ...".
QString HelpHint();

}  // namespace qb::quillbox::cli
