#pragma once

#include <QString>
#include <QStringList>

#include "loomwright_command.h"

// Loomwright without its windows: "Loomwright build <project file>" and
// "Loomwright manifest firefox|chrome|amazon ...", dispatched by their name.
namespace lw::cli {

// `arguments` without the program name (without any, the windows start).
int RunCommandLine(const QStringList& arguments, qb::cli::CommandLineIo& io);
QString HelpText();

// The commands, `arguments` after their own name.
int RunBuildCommand(const QStringList& arguments, qb::cli::CommandLineIo& io);
int RunManifestCommand(const QStringList& arguments, qb::cli::CommandLineIo& io);

}  // namespace lw::cli
