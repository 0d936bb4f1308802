#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstring>

#include "code_form.h"
#include "main_form.h"
#include "qb_version.h"
#include "quillbox_logo.h"

int main(int argc, char* argv[]) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Quillbox %s\n", qb::version::kQuillbox);
    return 0;
  }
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
