#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// What the commands of both programs share ("Quillbox build ...",
// "Loomwright build|manifest ..."): the exit codes, the I/O a command sees of
// the outside world (so tests run the commands in process and read what they
// printed), one way to print and to fail, the option table and its reader,
// the Command base and the dispatch of a program's commands. Each program
// keeps its commands, its help text and its help hint.
namespace qb::cli {

// Exit codes, the same for every command of both programs.
enum ExitCode : int {
  Success = 0,
  ToolFailed = 1,   // a tool ran and failed, or a file could not be written
  BadInput = 2,     // arguments, project or descriptor, settings, keys, passwords
  MissingTool = 3,  // a tool chain, or a part of it, is missing or too old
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

// The lines of a message: the messages the windows show break lines with a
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

// One option of a command's table, which drives both the reading of its
// arguments and its lines in the help text.
enum class Takes {
  Value,          // --name <text> or --name=<text>
  Flag,           // --offline, no value
  OptionalValue,  // --geolocation or --geolocation=<reason>; never the next argument
};
struct Option {
  const char* name;  // without the leading "--"
  Takes takes;
  const char* value;  // what the value is, for the help lines
  const char* help;
  bool repeated = false;  // may be given more than once, each value kept
};

// The options given, by name, with their values in the order given (one
// empty value for a flag).
using GivenOptions = QHash<QString, QStringList>;
// The value of an option given once (`fallback` when not given).
QString OptionValue(const GivenOptions& given, const QString& name, const QString& fallback = QString());

// Reads `arguments` against `options`. An argument that is no option, and
// every one after "--", goes to `positional` (a problem when that is null);
// an option never takes a following "--..." as its value ("--sdk --jdk x"
// is a forgotten value), so a value that begins with "--" is given after
// "=". `command` names the command in the messages; every problem goes to
// `problems`.
GivenOptions ReadOptions(const QVector<Option>& options, const QString& command, const QStringList& arguments,
                         QStringList* positional, QStringList* problems);

// "--name <value>", "--flag" or "--name[=<reason>]".
QString OptionUsage(const Option& option);
// Two columns, the second aligned two blanks after the widest first.
QStringList AlignedRows(const QVector<QPair<QString, QString>>& rows);
// The help lines of a table: `indent`, the usage, the help (translated),
// aligned.
QStringList OptionHelpLines(const QVector<Option>& options, const QString& indent);

// One command: its name, its lines in the program's help text, and its run
// on the arguments after its name. "--help" or "-h" among them is answered
// with its own help before the run (Command::execute).
class Command {
 public:
  virtual ~Command() = default;
  virtual QString name() const = 0;
  virtual QStringList helpLines() const = 0;
  // The help of this command, for "<program> <command> --help".
  virtual QString ownHelp() const = 0;
  virtual int run(const QStringList& arguments, CommandLineIo& io) const = 0;

  int execute(const QStringList& arguments, CommandLineIo& io) const;
};

// What a program's command line answers besides its commands.
struct ProgramCommandLine {
  QList<const Command*> commands;
  QString helpText;     // "--help", "-h", "help"
  QString versionLine;  // "--version"
  QString helpHint;     // after a wrong call: where the help is
};
// "--help", "-h" or "help".
bool IsHelpArgument(const QString& argument);
// Runs the command the first argument names (`arguments` without the
// program's name).
int RunProgramCommandLine(const ProgramCommandLine& program, const QStringList& arguments, CommandLineIo& io);

}  // namespace qb::cli
