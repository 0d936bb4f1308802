#include "loomwright_command_line.h"

#include <QCoreApplication>

#include "loomwright_build_command.h"
#include "manifest_command.h"
#include "qb_version.h"

namespace lw::cli {

using namespace qb::cli;
namespace {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

const BuildCommand kBuild{};
const ManifestCommand kManifest{};

const QList<const Command*>& Commands() {
  static const QList<const Command*> commands{&kBuild, &kManifest};
  return commands;
}

}  // namespace

QString HelpText() {
  QStringList lines{tr("Usage:"), tr("  Loomwright                       starts the windows")};
  for (const Command* command : Commands()) lines << command->helpLines();
  lines << tr("  Loomwright <project file>        opens the project in its wizard")
        << tr("  Loomwright --version             shows the version")
        << tr("  Loomwright --help                shows this text") << QString() << tr("Exit codes:")
        << tr("  0  built or written") << tr("  1  a tool failed, or a file could not be written")
        << tr("  2  bad input: arguments, project file, settings, keystore, or a password missing or refused")
        << tr("  3  a tool, the build tools, the target platform or the template archive is missing")
        << tr("  130, 143  the build was stopped by SIGINT (Ctrl+C) or SIGTERM: its tools were ended");
  return lines.join(QLatin1Char('\n'));
}

int RunCommandLine(const QStringList& arguments, CommandLineIo& io) {
  return qb::cli::RunProgramCommandLine({Commands(), HelpText(),
                                         QStringLiteral("Loomwright %1").arg(QLatin1String(qb::version::kLoomwright)),
                                         HelpHint()},
                                        arguments, io);
}

int RunBuildCommand(const QStringList& arguments, CommandLineIo& io) { return kBuild.execute(arguments, io); }

int RunManifestCommand(const QStringList& arguments, CommandLineIo& io) { return kManifest.execute(arguments, io); }

}  // namespace lw::cli
