#include "quillbox_command.h"

#include <QCoreApplication>

namespace qb::quillbox::cli {

using namespace qb::cli;

QString HelpHint() {
  return QCoreApplication::translate("CommandLine", "Run \"Quillbox --help\" for the commands and their options.");
}

}  // namespace qb::quillbox::cli
