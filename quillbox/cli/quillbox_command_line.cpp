#include "quillbox_command_line.h"

#include <QCoreApplication>

#include "quillbox_build_command.h"
#include "qb_version.h"

namespace qb::quillbox::cli {

using namespace qb::cli;
namespace {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

const BuildCommand kBuild{};

const QList<const Command*>& Commands() {
  static const QList<const Command*> commands{&kBuild};
  return commands;
}

}  // namespace

bool IsCommandLine(const QStringList& arguments) {
  // Only a start without arguments opens the window: a mistyped command or
  // option is answered on the terminal (RunCommandLine), never by a window
  // that a job without a display would wait on for ever.
  return !arguments.isEmpty();
}

QString HelpText() {
  QStringList lines{tr("Usage:"), tr("  Quillbox                         starts the window")};
  for (const Command* command : Commands()) lines << command->helpLines();
  lines << tr("  Quillbox --version               shows the version")
        << tr("  Quillbox --help                  shows this text") << QString() << tr("Exit codes:")
        << tr("  0  built") << tr("  1  adt failed, or a file could not be written")
        << tr("  2  bad input: arguments, descriptor, settings, certificate, or a password missing or refused")
        << tr("  3  a tool is missing or too old: the AIR SDK's adt, Java, the Android SDK's platform or build tools")
        << tr("  130, 143  the build was stopped by SIGINT (Ctrl+C) or SIGTERM: adt and what it started were ended");
  return lines.join(QLatin1Char('\n'));
}

int RunCommandLine(const QStringList& arguments, CommandLineIo& io) {
  return qb::cli::RunProgramCommandLine(
      {Commands(), HelpText(), QStringLiteral("Quillbox %1").arg(QLatin1String(qb::version::kQuillbox)), HelpHint()},
      arguments, io);
}

}  // namespace qb::quillbox::cli
