#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Loomwright without its windows: "Loomwright build <project file>" and
// "Loomwright manifest firefox|chrome|amazon ...". Everything the commands
// see of the outside world comes through CommandLineIo, so tests run them
// in process and read what they printed.
namespace lw::cli {

// Exit codes, the same for every command.
enum ExitCode : int {
  Success = 0,
  ToolFailed = 1,   // a tool ran and failed, or a file could not be written
  BadInput = 2,     // arguments, project file, settings, passwords
  MissingTool = 3,  // the SDK, JDK, Ant, build tools or a target are missing
};

struct CommandLineIo {
  std::function<void(const QString& line)> out;  // one line to standard output
  std::function<void(const QString& line)> err;  // one line to standard error
  // Asks for a secret on the terminal without echo; nullopt when there is
  // no terminal to ask on.
  std::function<std::optional<QString>(const QString& prompt)> readSecret;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// A line of a message: the messages the windows show break lines with a
// single "\r"; on a terminal each becomes a line of its own.
QStringList MessageLines(const QString& message);

// `arguments` without the program name (without any, the windows start).
int RunCommandLine(const QStringList& arguments, CommandLineIo& io);
QString HelpText();

// The subcommands, `arguments` after their own name.
int RunBuildCommand(const QStringList& arguments, CommandLineIo& io);
int RunManifestCommand(const QStringList& arguments, CommandLineIo& io);
// Usage lines of the manifest command, for HelpText.
QStringList ManifestHelpLines();

}  // namespace lw::cli
