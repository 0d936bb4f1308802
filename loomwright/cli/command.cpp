#include "command.h"

#include <QCoreApplication>

namespace lw::cli {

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

int Command::execute(const QStringList& arguments, CommandLineIo& io) const {
  if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
    Output(io).say(ownHelp());
    return Success;
  }
  return run(arguments, io);
}

QString HelpHint() {
  return QCoreApplication::translate("CommandLine", "Run \"Loomwright --help\" for the commands and their options.");
}

}  // namespace lw::cli
