#include "command.h"

#include <QCoreApplication>
#include <algorithm>

#include "command_line.h"

namespace qb::quillbox::cli {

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

GivenOptions ReadOptions(const QVector<Option>& options, const QString& command, const QStringList& arguments,
                         QStringList* positional, QStringList* problems) {
  GivenOptions given;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--")) {
      *positional << arguments.mid(i + 1);
      break;
    }
    if (!argument.startsWith(QLatin1String("--"))) {
      *positional << argument;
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
    } else if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1String("--"))) {
      *problems << tr("Option --%1 needs a value %2.").arg(name, QLatin1String(option->value));
      continue;
    } else {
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

QStringList OptionHelpLines(const QVector<Option>& options, const QString& indent) {
  QStringList usages;
  qsizetype width = 0;
  for (const Option& o : options) {
    usages << QStringLiteral("--") + QLatin1String(o.name) + QLatin1Char(' ') + QLatin1String(o.value);
    width = std::max(width, usages.last().size());
  }
  QStringList lines;
  for (qsizetype i = 0; i < options.size(); ++i)
    lines << indent + usages[i].leftJustified(width + 2) + tr(options[i].help);
  return lines;
}

int Command::execute(const QStringList& arguments, CommandLineIo& io) const {
  if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
    Output(io).say(HelpText());
    return Success;
  }
  return run(arguments, io);
}

QString HelpHint() {
  return QCoreApplication::translate("CommandLine", "Run \"Quillbox --help\" for the commands and their options.");
}

}  // namespace qb::quillbox::cli
