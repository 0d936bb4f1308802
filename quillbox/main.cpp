#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <cstdio>

#include "build_script.h"
#include "code_form.h"
#include "quillbox_command_line.h"
#include "main_form.h"
#include "quillbox_logo.h"
#include "terminal.h"

namespace {

void printLine(std::FILE* stream, const QString& line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

// "Quillbox build ...", --help, --version: no window, no display needed.
int runCommandLine(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("Quillbox"));
  qb::cli::CommandLineIo io;
  io.out = [](const QString& line) { printLine(stdout, line); };
  io.err = [](const QString& line) { printLine(stderr, line); };
  io.readSecret = qb::ReadTerminalSecret;
  io.environment = QProcessEnvironment::systemEnvironment();
  // The password reaches adt alone, through its own environment: no other
  // tool inherits it from this process.
  qunsetenv(qb::quillbox::kPasswordVariable);
  return qb::quillbox::cli::RunCommandLine(app.arguments().mid(1), io);
}

}  // namespace

int main(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QFile::decodeName(argv[i]);
  if (qb::quillbox::cli::IsCommandLine(arguments)) return runCommandLine(argc, argv);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbox"));
  QApplication::setDesktopFileName(QStringLiteral(QB_QUILLBOX_DESKTOP_ID));
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QuillboxLogo(64))));

  // The main window first (its creation reads the settings and checks the
  // tools), then the manifest editor, which loads the default Android block.
  TMainForm MainForm;
  auto* ManifestBox = new TManifestBox(&MainForm);
  MainForm.attachManifestBox(ManifestBox);
  MainForm.show();
  return app.exec();
}
