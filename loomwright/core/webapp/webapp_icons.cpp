#include "webapp_icons.h"

#include <QDir>
#include <QStringList>

#include "image_resample.h"

namespace lw::web {

QVector<QImage> MakeSquareIcons(const QImage& picture, const QVector<int>& sizes) {
  QVector<QImage> icons;
  if (picture.isNull()) return icons;
  icons.reserve(sizes.size());
  for (int size : sizes) icons.append(qb::ResampleImage(picture, size, size));
  return icons;
}

bool SaveIcons(const QVector<QImage>& icons, const QStringList& names, const QString& folder, QString* error) {
  const QDir dir(folder);
  for (int i = 0; i < icons.size() && i < names.size(); ++i)
    if (!qb::SavePng(icons[i], dir.filePath(names[i]), error)) return false;
  return true;
}

}  // namespace lw::web
