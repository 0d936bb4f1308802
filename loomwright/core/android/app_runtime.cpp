#include "app_runtime.h"

#include <QFile>

#include "template_lines.h"

// The sources live in a resource of this static library: referencing its
// initialiser keeps the linker from dropping it.
static void InitAppRuntimeResource() { Q_INIT_RESOURCE(app_runtime); }

namespace lw {

namespace {

QStringList SourceLines(const QString& file, const QString& packageId) {
  InitAppRuntimeResource();
  QFile f(QStringLiteral(":/lw/runtime/") + file);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList lines = SplitLines(f.readAll());
  // Line 1 of each shipped source is its package statement.
  if (!lines.isEmpty()) lines[0] = QStringLiteral("package ") + packageId + QLatin1Char(';');
  return lines;
}

}  // namespace

QString LocalContentAddress(const QString& fileAddress) {
  static const QString assetFolder = QStringLiteral("file:///android_asset/");
  // The scheme in any letter case, the folder as the platform spells it.
  if (!fileAddress.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) ||
      !fileAddress.mid(5).startsWith(assetFolder.mid(5)))
    return fileAddress;
  return QString::fromLatin1(kLocalContentAssets) + fileAddress.mid(assetFolder.size());
}

QStringList LocalContentSourceLines(const QString& packageId) {
  return SourceLines(QString::fromLatin1(kLocalContentFile), packageId);
}

QStringList LinkRouterSourceLines(const QString& packageId) {
  return SourceLines(QString::fromLatin1(kLinkRouterFile), packageId);
}

}  // namespace lw
