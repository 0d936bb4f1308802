// The yardstick for start-up: an empty Qt Widgets window, built like the programs.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.resize(604, 561);
  window.show();
  return app.exec();
}
