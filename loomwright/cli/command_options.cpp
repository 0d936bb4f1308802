#include "command_options.h"

#include <QCoreApplication>
#include <algorithm>

namespace lw::cli {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }
}  // namespace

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
    if (given.contains(name)) {
      *problems << tr("Option --%1 is given more than once.").arg(name);
      continue;
    }
    given.insert(name, value);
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

}  // namespace lw::cli
