#include <QApplication>

#include "code_form.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillbox"));

  // The main window first (its creation reads the settings and checks the
  // tools), then the manifest editor, which loads the default Android block.
  TMainForm MainForm;
  auto* ManifestBox = new TManifestBox(&MainForm);
  MainForm.attachManifestBox(ManifestBox);
  MainForm.show();
  return app.exec();
}
