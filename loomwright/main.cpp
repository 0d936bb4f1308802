#include <QApplication>

#include "app_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Loomwright"));
  THTML5Apps chooser;
  chooser.show();
  return app.exec();
}
