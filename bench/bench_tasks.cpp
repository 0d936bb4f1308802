// Runs one measured task of the programs, so that bench/run.sh can time it
// against a public tool doing the same work:
//   icons <picture> <out folder>     the five launcher icons (144..36) as PNG
//   list <folder>                    the offline cache listing, printed
//   pak-make <archive> <count>       an archive of <count> small entries
//   pak-lookup <archive>             open it and look every entry up by name
//   pak-dir <archive>                read the directory bytes once (yardstick)
//   pak-extract <archive> <folder>   extract every entry to its own file
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "image_resample.h"
#include "offline_cache.h"
#include "pak_archive.h"
#include "text_file.h"

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  return 1;
}

int icons(const QString& picture, const QString& folder) {
  QString error;
  const QImage source = qb::LoadPicture(picture, &error);
  if (source.isNull()) return fail(error);
  for (int size : {144, 96, 72, 48, 36}) {
    const QImage icon = qb::ResampleImage(source, size, size);
    if (!qb::SavePng(icon, QDir(folder).filePath(QStringLiteral("icon_%1.png").arg(size)), &error)) return fail(error);
  }
  return 0;
}

int list(const QString& folder) {
  const QStringList files = lw::web::ListFolderFiles(folder);
  QFile out;
  out.open(stdout, QIODevice::WriteOnly);
  QByteArray bytes;
  for (const QString& f : files) bytes += f.toUtf8() + '\n';
  out.write(bytes);
  return 0;
}

int pakMake(const QString& archive, int count) {
  QList<QPair<QString, QByteArray>> entries;
  entries.reserve(count);
  for (int i = 0; i < count; ++i)
    entries.append({QStringLiteral("/assets/folder%1/file%2.txt").arg(i % 100).arg(i),
                    QByteArray("entry ") + QByteArray::number(i) + QByteArray(200, 'x')});
  QByteArray bytes;
  QString error;
  if (!TPakArchive::Build(entries, &bytes, &error)) return fail(error);
  return qb::WriteFileAtomic(archive, bytes, &error) ? 0 : fail(error);
}

int pakLookup(const QString& archive) {
  TPakArchive pak;
  QString error;
  if (!pak.OpenArchive(archive, QIODevice::ReadOnly, &error)) return fail(error);
  const QStringList names = pak.EntryNames();
  int found = 0;
  for (const QString& name : names) found += pak.IndexOf(name.toUpper()) >= 0;
  return found == names.size() ? 0 : fail(QStringLiteral("lookups failed"));
}

int pakDir(const QString& archive) {
  QFile file(archive);
  if (!file.open(QIODevice::ReadOnly)) return fail(file.errorString());
  const QByteArray header = file.read(12);
  if (header.size() != 12) return fail(QStringLiteral("short header"));
  qint32 offset = 0, size = 0;
  memcpy(&offset, header.constData() + 4, 4);
  memcpy(&size, header.constData() + 8, 4);
  file.seek(offset);
  const QByteArray directory = file.read(size);
  return directory.size() == size ? 0 : fail(QStringLiteral("short directory"));
}

int pakExtract(const QString& archive, const QString& folder) {
  TPakArchive pak;
  QString error;
  if (!pak.OpenArchive(archive, QIODevice::ReadOnly, &error)) return fail(error);
  for (int i = 0; i < pak.EntryCount(); ++i)
    if (!pak.ExtractEntry(i, QDir(folder).filePath(QString::number(i)), &error)) return fail(error);
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString task = args.value(1);
  if (task == QLatin1String("icons") && args.size() == 4) return icons(args[2], args[3]);
  if (task == QLatin1String("list") && args.size() == 3) return list(args[2]);
  if (task == QLatin1String("pak-make") && args.size() == 4) return pakMake(args[2], args[3].toInt());
  if (task == QLatin1String("pak-lookup") && args.size() == 3) return pakLookup(args[2]);
  if (task == QLatin1String("pak-dir") && args.size() == 3) return pakDir(args[2]);
  if (task == QLatin1String("pak-extract") && args.size() == 4) return pakExtract(args[2], args[3]);
  return fail(QStringLiteral("usage: bench_tasks icons|list|pak-make|pak-lookup|pak-dir|pak-extract ..."));
}
