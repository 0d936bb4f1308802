#pragma once

#include <QString>
#include <QStringList>

// The Amazon WebView library that a Kindle Fire project carries in libs.
namespace lw {

// The two jar files, in the order they are copied.
QStringList KindleLibraryFiles();

// Copies each jar from `webViewFolder` into `libsFolder` (which must exist),
// replacing a file there and giving the copy the source's modification
// time. Stops at the first jar that cannot be read or written, with an
// error naming that file; jars copied before stay.
bool CopyKindleLibs(const QString& webViewFolder, const QString& libsFolder, QString* error);

}  // namespace lw
