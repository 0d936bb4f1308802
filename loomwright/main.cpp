#include <QApplication>

#include "app_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Loomwright"));
  // Every window is created once here and lives until the chooser closes.
  std::unique_ptr<THTML5Apps> chooser = CreateProgramWindows();
  CentreOnScreen(chooser.get());
  chooser->show();
  return app.exec();
}
