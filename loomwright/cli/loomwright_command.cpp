#include "loomwright_command.h"

#include <QCoreApplication>

namespace lw::cli {

using namespace qb::cli;

QString HelpHint() {
  return QCoreApplication::translate("CommandLine", "Run \"Loomwright --help\" for the commands and their options.");
}

}  // namespace lw::cli
