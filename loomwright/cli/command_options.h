#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The options of Loomwright's commands: one table per command drives both
// the reading of its arguments and its lines in the help text.
namespace lw::cli {

enum class Takes {
  Value,          // --name <text> or --name=<text>
  Flag,           // --offline, no value
  OptionalValue,  // --geolocation or --geolocation=<reason>; never the next argument
};

struct Option {
  const char* name;   // without the leading "--"
  Takes takes;
  const char* value;  // what the value is, for the help lines
  const char* help;
};

// The options given, by name, with their values (empty for a flag).
using GivenOptions = QHash<QString, QString>;

// Reads `arguments` against `options`. An argument that is no option, and
// every one after "--", goes to `positional` (a problem when that is null);
// an option never takes a
// following "--..." as its value ("--sdk --jdk x" is a forgotten value), so
// a value that begins with "--" is given after "=". `command` names the
// command in the messages; every problem goes to `problems`.
GivenOptions ReadOptions(const QVector<Option>& options, const QString& command, const QStringList& arguments,
                         QStringList* positional, QStringList* problems);

// "--name <value>", "--flag" or "--name[=<reason>]".
QString OptionUsage(const Option& option);
// Two columns, the second aligned two blanks after the widest first.
QStringList AlignedRows(const QVector<QPair<QString, QString>>& rows);

}  // namespace lw::cli
