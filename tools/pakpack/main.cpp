// Packs folders into a PACK archive (the format TPakArchive reads).
//   pakpack <archive> <folder> [<folder>...]
// Every file under each folder becomes an entry named "/" + its path relative
// to that folder, with '/' between parts (e.g. "/res/values/strings.xml").
// A later folder's file replaces an earlier folder's file of the same name.
// Entries are written in name order so that the archive is reproducible.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <cstdio>

#include "pak_archive.h"
#include "text_file.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pakpack <archive> <folder> [<folder>...]\n");
    return 2;
  }
  const QString archivePath = QString::fromLocal8Bit(argv[1]);
  QMap<QString, QString> files;  // entry name -> source file
  for (int i = 2; i < argc; ++i) {
    const QDir root(QString::fromLocal8Bit(argv[i]));
    if (!root.exists()) {
      std::fprintf(stderr, "pakpack: no folder %s\n", argv[i]);
      return 1;
    }
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      files.insert(QLatin1Char('/') + root.relativeFilePath(path), path);
    }
  }
  QList<QPair<QString, QByteArray>> entries;
  for (auto it = files.cbegin(); it != files.cend(); ++it) {
    QByteArray data;
    QString error;
    if (!qb::ReadFile(it.value(), &data, &error)) {
      std::fprintf(stderr, "pakpack: %s\n", qPrintable(error));
      return 1;
    }
    entries.append({it.key(), data});
  }
  QByteArray archive;
  QString error;
  if (!TPakArchive::Build(entries, &archive, &error) || !qb::WriteFileAtomic(archivePath, archive, &error)) {
    std::fprintf(stderr, "pakpack: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
