// Runs one measured task of the programs, so that bench/run.sh can time it
// against a public tool doing the same work:
//   icons <picture> <out folder>     the five launcher icons (144..36) as PNG
//   list <folder>                    the offline cache listing, printed
// (The PACK tasks are in bench_pak.cpp.)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "image_resample.h"
#include "offline_cache.h"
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

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const QString task = args.value(1);
  if (task == QLatin1String("icons") && args.size() == 4) return icons(args[2], args[3]);
  if (task == QLatin1String("list") && args.size() == 3) return list(args[2]);
  return fail(QStringLiteral("usage: bench_tasks icons|list ..."));
}
