#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QTimer>
#include <cstdio>

#include "app_form.h"
#include "loomwright_command_line.h"
#include "secret_environment.h"
#include "signing_secrets.h"
#include "start_arguments.h"
#include "terminal.h"

namespace {

void printLine(std::FILE* stream, const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// "Loomwright build ..." and the other commands: no window, no display needed.
int runCommandLine(int argc, char* argv[], const QProcessEnvironment& environment) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Loomwright"));
  qb::cli::CommandLineIo io;
  io.out = [](const QString& line) { printLine(stdout, line); };
  io.err = [](const QString& line) { printLine(stderr, line); };
  io.readSecret = qb::ReadTerminalSecret;
  io.environment = environment;
  return lw::cli::RunCommandLine(app.arguments().mid(1), io);
}

}  // namespace

int main(int argc, char* argv[]) {
  // The passwords reach only the tool that signs, through its own
  // environment: none of the other tools inherits them from this process,
  // and its own environment no longer shows them.
  const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  qb::ForgetSecretVariable(lw::kCommandStorePassVariable);
  qb::ForgetSecretVariable(lw::kCommandKeyPassVariable);
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  const QString project = lw::ProjectToOpen(arguments);
  if (argc > 1 && project.isEmpty()) return runCommandLine(argc, argv, environment);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Loomwright"));
  QApplication::setDesktopFileName(QStringLiteral(QB_LOOMWRIGHT_DESKTOP_ID));
  // Every window is created once here and lives until the chooser closes.
  std::unique_ptr<THTML5Apps> chooser = CreateProgramWindows();
  CentreOnScreen(chooser.get());
  chooser->show();
  if (!project.isEmpty()) QTimer::singleShot(0, chooser.get(), [&chooser, project] { chooser->openProject(project); });
  return app.exec();
}
