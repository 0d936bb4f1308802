#include "zip_step.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("SdkBuild", text); }

}  // namespace

bool AddToZip(const QString& zipPath, const QList<QPair<QString, QString>>& entryAndFile, const QString& storedEntry,
              QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = tr("Can't add to \"%1\": %2").arg(QDir::toNativeSeparators(zipPath), why);
    return false;
  };
  int code = 0;
  // libzip takes UTF-8 file names on every system.
  zip_t* zip = zip_open(zipPath.toUtf8().constData(), 0, &code);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return fail(why);
  }
  for (const auto& [entry, file] : entryAndFile) {
    zip_source_t* source = zip_source_file(zip, file.toUtf8().constData(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(zip, entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0) {
      const QString why = QString::fromUtf8(zip_strerror(zip));
      if (source && index < 0) zip_source_free(source);
      zip_discard(zip);
      return fail(why);
    }
  }
  if (!storedEntry.isEmpty()) {
    const zip_int64_t index = zip_name_locate(zip, storedEntry.toUtf8().constData(), 0);
    if (index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0) {
      const QString why = QString::fromUtf8(zip_strerror(zip));
      zip_discard(zip);
      return fail(why);
    }
  }
  // zip_close writes a new file beside the old one and renames it over it.
  if (zip_close(zip) < 0) {
    const QString why = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return fail(why);
  }
  return true;
}

}  // namespace lw
