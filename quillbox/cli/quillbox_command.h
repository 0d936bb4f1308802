#pragma once

#include <QString>

#include "cli_base.h"

// Quillbox's commands ("Quillbox build ...") on the command line both
// programs share (cli_base.h): its exit codes, printing, options and
// Command base.
namespace qb::quillbox::cli {

// The shared names, each taken into this namespace by name.
using qb::cli::AlignedRows;
using qb::cli::BadInput;
using qb::cli::Command;
using qb::cli::CommandLineIo;
using qb::cli::ExitCode;
using qb::cli::GivenOptions;
using qb::cli::IsHelpArgument;
using qb::cli::kSignalExitBase;
using qb::cli::MessageLines;
using qb::cli::MissingTool;
using qb::cli::Option;
using qb::cli::OptionHelpLines;
using qb::cli::OptionUsage;
using qb::cli::OptionValue;
using qb::cli::Output;
using qb::cli::ProgramCommandLine;
using qb::cli::ReadOptions;
using qb::cli::RunProgramCommandLine;
using qb::cli::Success;
using qb::cli::Takes;
using qb::cli::ToolFailed;

// "Run "Quillbox --help" for ...".
QString HelpHint();

}  // namespace qb::quillbox::cli
