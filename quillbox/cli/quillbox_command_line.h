#pragma once

#include <QString>
#include <QStringList>

#include "quillbox_command.h"

// Quillbox without its window: "Quillbox build <descriptor> [options]".
namespace qb::quillbox::cli {

// True when the arguments ask for the command line, not the window: any
// argument does (an unknown one is refused there, exit 2); none opens the
// window.
bool IsCommandLine(const QStringList& arguments);
// `arguments` without the program name.
int RunCommandLine(const QStringList& arguments, qb::cli::CommandLineIo& io);
QString HelpText();

}  // namespace qb::quillbox::cli
