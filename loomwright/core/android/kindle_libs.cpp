#include "kindle_libs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "text_file.h"

namespace lw {

QStringList KindleLibraryFiles() {
  return {QStringLiteral("awv_interface.jar"), QStringLiteral("awv_android_factory.jar")};
}

bool CopyKindleLibs(const QString& webViewFolder, const QString& libsFolder, QString* error) {
  for (const QString& name : KindleLibraryFiles()) {
    const QString source = QDir(webViewFolder).filePath(name);
    const QString target = QDir(libsFolder).filePath(name);
    const QFileInfo info(source);
    if (!info.isFile()) {
      if (error)
        *error = QStringLiteral("Can't copy the Amazon WebView library file \"%1\": it is not in the folder \"%2\".")
                     .arg(name, webViewFolder);
      return false;
    }
    QByteArray bytes;
    QString why;
    if (!qb::ReadFile(source, &bytes, &why) || !qb::WriteFileAtomic(target, bytes, &why)) {
      if (error) *error = QStringLiteral("Can't copy the Amazon WebView library file \"%1\": %2").arg(name, why);
      return false;
    }
    QFile copy(target);
    if (!copy.open(QIODevice::ReadWrite) || !copy.setFileTime(info.lastModified(), QFileDevice::FileModificationTime)) {
      if (error)
        *error = QStringLiteral("Can't set the modification time of \"%1\": %2").arg(target, copy.errorString());
      return false;
    }
  }
  return true;
}

}  // namespace lw
