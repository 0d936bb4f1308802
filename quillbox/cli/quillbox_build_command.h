#pragma once

#include "quillbox_command.h"

namespace qb::quillbox::cli {

// "Quillbox build <descriptor> [options]": the build of the Build APK page
// without the window. The settings the window keeps (config.xml) and the
// options give the tools; the same core rules choose adt's process and
// line; adt runs as a child with its output shown.
class BuildCommand : public qb::cli::Command {
 public:
  QString name() const override;
  QStringList helpLines() const override;
  QString ownHelp() const override;
  int run(const QStringList& arguments, qb::cli::CommandLineIo& io) const override;
};

}  // namespace qb::quillbox::cli
