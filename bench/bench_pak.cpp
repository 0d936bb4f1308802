// The PACK reader's measured tasks, in a program that loads nothing but
// Qt Core, so that bench/run.sh times the reader against plain file reads:
//   start                        nothing: the cost of starting the program
//   make <archive> <count>       an archive of <count> small entries
//   lookup <archive>             open it and look every entry up by name
//   dir <archive>                read the directory bytes once (yardstick)
//   extract <archive> <out>      every entry's bytes, in directory order,
//                                into one output file (as unzip -p does)
#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <cstring>

#include "pak_archive.h"
#include "text_file.h"

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  return 1;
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
  int found = 0;
  for (int i = 0; i < pak.EntryCount(); ++i) found += pak.IndexOf(pak.Entry(i).Name) >= 0;
  return found == pak.EntryCount() ? 0 : fail(QStringLiteral("lookups failed"));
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

int pakExtract(const QString& archive, const QString& output) {
  TPakArchive pak;
  QString error;
  if (!pak.OpenArchive(archive, QIODevice::ReadOnly, &error)) return fail(error);
  QFile out(output);
  if (!out.open(QIODevice::WriteOnly)) return fail(out.errorString());
  for (int i = 0; i < pak.EntryCount(); ++i) {
    const std::optional<QByteArray> data = pak.ReadEntry(i, &error);
    if (!data) return fail(error);
    if (out.write(*data) != data->size()) return fail(out.errorString());
  }
  return out.flush() ? 0 : fail(out.errorString());
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString task = args.value(1);
  if (task == QLatin1String("start") && args.size() == 2) return 0;
  if (task == QLatin1String("make") && args.size() == 4) return pakMake(args[2], args[3].toInt());
  if (task == QLatin1String("lookup") && args.size() == 3) return pakLookup(args[2]);
  if (task == QLatin1String("dir") && args.size() == 3) return pakDir(args[2]);
  if (task == QLatin1String("extract") && args.size() == 4) return pakExtract(args[2], args[3]);
  return fail(QStringLiteral("usage: bench_pak make|lookup|dir|extract ..."));
}
