#pragma once

#include "loomwright_command.h"

namespace lw::cli {

// "Loomwright manifest firefox|chrome|amazon|pwa --out <folder> [options]".
class ManifestCommand : public qb::cli::Command {
 public:
  QString name() const override;
  QStringList helpLines() const override;
  QString ownHelp() const override;
  int run(const QStringList& arguments, qb::cli::CommandLineIo& io) const override;
};

// Usage lines of every manifest with its options, aligned.
QStringList ManifestHelpLines();

}  // namespace lw::cli
