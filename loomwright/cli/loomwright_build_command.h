#pragma once

#include "loomwright_command.h"

namespace lw::cli {

// "Loomwright build <project file> [options]": the project file, the
// wizard's settings and the options make one build request, which the
// build service checks and runs as the wizard's does.
class BuildCommand : public qb::cli::Command {
 public:
  QString name() const override;
  QStringList helpLines() const override;
  QString ownHelp() const override;
  int run(const QStringList& arguments, qb::cli::CommandLineIo& io) const override;
};

}  // namespace lw::cli
