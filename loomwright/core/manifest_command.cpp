// temporary stand-in until the manifest command lands
#include "command_line.h"
namespace lw::cli {
int RunManifestCommand(const QStringList&, CommandLineIo&) { return BadInput; }
QStringList ManifestHelpLines() { return {}; }
}
