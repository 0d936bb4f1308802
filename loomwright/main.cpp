#include <QApplication>
#include <QCoreApplication>
#include <cstdio>

#include "app_form.h"
#include "command_line.h"
#include "signing_secrets.h"
#include "terminal.h"

namespace {

void printLine(std::FILE* stream, const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// "Loomwright build ..." and the other commands: no window, no display needed.
int runCommandLine(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Loomwright"));
  lw::cli::CommandLineIo io;
  io.out = [](const QString& line) { printLine(stdout, line); };
  io.err = [](const QString& line) { printLine(stderr, line); };
  io.readSecret = qb::ReadTerminalSecret;
  io.environment = QProcessEnvironment::systemEnvironment();
  // The passwords reach only the tool that signs, through its own
  // environment: none of the other tools inherits them from this process.
  qunsetenv(lw::kCommandStorePassVariable);
  qunsetenv(lw::kCommandKeyPassVariable);
  return lw::cli::RunCommandLine(app.arguments().mid(1), io);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc > 1) return runCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Loomwright"));
  // Every window is created once here and lives until the chooser closes.
  std::unique_ptr<THTML5Apps> chooser = CreateProgramWindows();
  CentreOnScreen(chooser.get());
  chooser->show();
  return app.exec();
}
