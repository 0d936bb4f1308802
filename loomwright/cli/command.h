#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What every command of "Loomwright <command> ..." shares: its exit codes,
// the I/O it sees of the outside world (so tests run the commands in
// process and read what they printed), one way to print and to fail, and
// the Command base each command derives from.
namespace lw::cli {

// Exit codes, the same for every command.
enum ExitCode : int {
  Success = 0,
  ToolFailed = 1,   // a tool ran and failed, or a file could not be written
  BadInput = 2,     // arguments, project file, settings, passwords
  MissingTool = 3,  // the SDK, JDK, Ant, build tools or a target are missing
};
// A build stopped by a signal ends with 128 + its number, as a shell
// reports a program the signal ended: 130 for SIGINT, 143 for SIGTERM.
inline constexpr int kSignalExitBase = 128;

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

// Printing for a command: every message split into its lines, nothing
// printed where the stream is missing.
class Output {
 public:
  explicit Output(CommandLineIo& io) : io_(io) {}
  void say(const QString& message) const { print(io_.out, message); }
  // One line to standard output as it is (a path, a tool's line).
  void line(const QString& text) const {
    if (io_.out) io_.out(text);
  }
  void warn(const QString& message) const { print(io_.err, message); }
  // Each message to standard error; `code` back.
  int fail(ExitCode code, const QStringList& messages) const;
  int fail(ExitCode code, const QString& message) const { return fail(code, QStringList{message}); }

 private:
  static void print(const std::function<void(const QString&)>& stream, const QString& message);
  CommandLineIo& io_;
};

// One command: its name, its lines in the help text, and its run on the
// arguments after its name. "--help" or "-h" among them is answered before
// the run (Command::Execute).
class Command {
 public:
  virtual ~Command() = default;
  virtual QString name() const = 0;
  virtual QStringList helpLines() const = 0;
  // The help of this command alone, for "Loomwright <command> --help".
  virtual QString ownHelp() const = 0;
  virtual int run(const QStringList& arguments, CommandLineIo& io) const = 0;

  int execute(const QStringList& arguments, CommandLineIo& io) const;
};

// "Run "Loomwright --help" for ...".
QString HelpHint();

}  // namespace lw::cli
