#include "cli_base.h"

#include <QCoreApplication>
#include <algorithm>

namespace qb::cli {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }
}  // namespace

QStringList MessageLines(const QString& message) {
  QString text = message;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

void Output::print(const std::function<void(const QString&)>& stream, const QString& message) {
  if (!stream) return;
  for (const QString& line : MessageLines(message)) stream(line);
}

int Output::fail(ExitCode code, const QStringList& messages) const {
  for (const QString& message : messages) warn(message);
  return code;
}

QString OptionValue(const GivenOptions& given, const QString& name, const QString& fallback) {
  const auto found = given.constFind(name);
  return found == given.constEnd() || found->isEmpty() ? fallback : found->first();
}

GivenOptions ReadOptions(const QVector<Option>& options, const QString& command, const QStringList& arguments,
                         QStringList* positional, QStringList* problems) {
  GivenOptions given;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (positional && argument == QLatin1String("--")) {
      *positional << arguments.mid(i + 1);  // a file whose name begins with "--"
      break;
    }
    if (!argument.startsWith(QLatin1String("--")) || argument.size() == 2) {
      if (positional)
        *positional << argument;
      else
        *problems << tr("Unexpected argument \"%1\".").arg(argument);
      continue;
    }
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const QString name = argument.mid(2, equals < 0 ? -1 : equals - 2);
    const auto option = std::find_if(options.begin(), options.end(),
                                     [&name](const Option& o) { return name == QLatin1String(o.name); });
    if (option == options.end()) {
      *problems << tr("Unknown option --%1 for %2.").arg(name, command);
      continue;
    }
    QString value;
    if (equals >= 0) {
      value = argument.mid(equals + 1);
      if (option->takes == Takes::Flag) {
        *problems << tr("Option --%1 takes no value.").arg(name);
        continue;
      }
    } else if (option->takes == Takes::Value) {
      if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
        *problems << tr("Option --%1 needs a value %2.").arg(name, QLatin1String(option->value));
        continue;
      }
      value = arguments[++i];
    }
    if (given.contains(name) && !option->repeated) {
      *problems << tr("Option --%1 is given more than once.").arg(name);
      continue;
    }
    given[name] << value;
  }
  return given;
}

QString OptionUsage(const Option& option) {
  QString usage = QStringLiteral("--") + QLatin1String(option.name);
  if (option.takes == Takes::Value) usage += QLatin1Char(' ') + QLatin1String(option.value);
  if (option.takes == Takes::OptionalValue) usage += QLatin1String(option.value);
  return usage;
}

QStringList AlignedRows(const QVector<QPair<QString, QString>>& rows) {
  qsizetype width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  QStringList lines;
  for (const auto& row : rows) lines << row.first.leftJustified(width + 2) + row.second;
  return lines;
}

QStringList OptionHelpLines(const QVector<Option>& options, const QString& indent) {
  QVector<QPair<QString, QString>> rows;
  for (const Option& option : options) rows.append({indent + OptionUsage(option), tr(option.help)});
  return AlignedRows(rows);
}

int Command::execute(const QStringList& arguments, CommandLineIo& io) const {
  if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
    Output(io).say(ownHelp());
    return Success;
  }
  return run(arguments, io);
}

bool IsHelpArgument(const QString& argument) {
  return argument == QLatin1String("--help") || argument == QLatin1String("-h") || argument == QLatin1String("help");
}

int RunProgramCommandLine(const ProgramCommandLine& program, const QStringList& arguments, CommandLineIo& io) {
  const Output output(io);
  if (arguments.isEmpty()) return output.fail(BadInput, program.helpHint);
  const QString& name = arguments.first();
  if (IsHelpArgument(name)) {
    output.say(program.helpText);
    return Success;
  }
  if (name == QLatin1String("--version")) {
    output.say(program.versionLine);
    return Success;
  }
  for (const Command* command : program.commands)
    if (command->name() == name) return command->execute(arguments.mid(1), io);
  return output.fail(BadInput, {tr("Unknown command \"%1\".").arg(name), program.helpHint});
}

}  // namespace qb::cli
