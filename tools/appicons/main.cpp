// Draws both programs' icons for the desktop's icon theme:
// appicons <folder> <Quillbox icon name> <Loomwright icon name> writes
// <folder>/<size>x<size>/apps/<name>.png for every size the theme lists.
// The logos are shapes only (no text), so no application object is needed.
#include <QDir>
#include <QImage>
#include <cstdio>

#include "about_form.h"
#include "quillbox_logo.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: appicons <folder> <Quillbox icon name> <Loomwright icon name>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const struct {
    QString name;
    QImage (*draw)(int);
  } icons[] = {{QString::fromLocal8Bit(argv[2]), QuillboxLogo}, {QString::fromLocal8Bit(argv[3]), LoomwrightLogo}};
  bool ok = true;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
    QDir().mkpath(apps);
    for (const auto& icon : icons) {
      const QString path = QStringLiteral("%1/%2.png").arg(apps, icon.name);
      if (!icon.draw(size).save(path, "PNG")) {
        std::fprintf(stderr, "appicons: cannot write %s\n", qPrintable(path));
        ok = false;
      }
    }
  }
  return ok ? 0 : 1;
}
