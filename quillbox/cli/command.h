#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// What the commands of "Quillbox <command> ..." share: the exit codes, the
// I/O they see of the outside world (so tests run them in process and read
// what they printed), printing and failing, the option table and its
// reader, and the Command base each command derives from.
namespace qb::quillbox::cli {

enum ExitCode : int {
  Success = 0,
  ToolFailed = 1,   // a tool ran and failed, or a file could not be written
  BadInput = 2,     // arguments, descriptor, settings, certificate, passwords
  MissingTool = 3,  // the AIR SDK, Java, the Android SDK's parts are missing or too old
};
// A build stopped by a signal ends with 128 + its number, as a shell
// reports a program the signal ended.
inline constexpr int kSignalExitBase = 128;

struct CommandLineIo {
  std::function<void(const QString& line)> out;  // one line to standard output
  std::function<void(const QString& line)> err;  // one line to standard error
  // Asks for a secret on the terminal without echo; nullopt without one.
  std::function<std::optional<QString>(const QString& prompt)> readSecret;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

// The lines of a message: the windows break lines with a single "\r".
QStringList MessageLines(const QString& message);

class Output {
 public:
  explicit Output(CommandLineIo& io) : io_(io) {}
  void say(const QString& message) const { print(io_.out, message); }
  void warn(const QString& message) const { print(io_.err, message); }
  // Each message to standard error; `code` back.
  int fail(ExitCode code, const QStringList& messages) const;
  int fail(ExitCode code, const QString& message) const { return fail(code, QStringList{message}); }

 private:
  static void print(const std::function<void(const QString&)>& stream, const QString& message);
  CommandLineIo& io_;
};

// One option of a command's table, which drives both the reading of its
// arguments and its help lines.
struct Option {
  const char* name;   // without the leading "--"
  const char* value;  // what the value is, for the help
  const char* help;
  bool repeated = false;  // may be given more than once, each value kept
};
// The values given, by option name, in the order given.
using GivenOptions = QHash<QString, QStringList>;

// Reads `arguments` against `options`: "--name <value>" or
// "--name=<value>"; an argument that is no option (and every one after
// "--") goes to `positional`. A value never begins with "--" unless given
// after "=". Every problem goes to `problems`.
GivenOptions ReadOptions(const QVector<Option>& options, const QString& command, const QStringList& arguments,
                         QStringList* positional, QStringList* problems);
// The help lines of a table, two columns aligned.
QStringList OptionHelpLines(const QVector<Option>& options, const QString& indent);

class Command {
 public:
  virtual ~Command() = default;
  virtual QString name() const = 0;
  virtual QStringList helpLines() const = 0;
  virtual int run(const QStringList& arguments, CommandLineIo& io) const = 0;
  // "--help" or "-h" among the arguments prints the help instead.
  int execute(const QStringList& arguments, CommandLineIo& io) const;
};

// "Run "Quillbox --help" for ...".
QString HelpHint();

}  // namespace qb::quillbox::cli
