#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

// The store listing's icon that Google Play asks for beside each package:
// 512 x 512 pixels, 32-bit PNG (RGBA) in sRGB, a full square (the store
// applies its own mask) and at most 1024 KB.
namespace lw {

inline constexpr int kStoreIconSize = 512;
inline constexpr qint64 kStoreIconMaxBytes = 1024 * 1024;

// "<folder>/<project>-play-512.png".
QString StoreIconPath(const QString& packageFolder, const QString& project);

// The picture scaled to the whole square over `background`, every pixel
// opaque.
QImage StoreIconImage(const QImage& picture, const QColor& background);
// The PNG bytes: RGBA at the strongest compression, with the sRGB and gAMA
// chunks before the picture data.
QByteArray StoreIconPng(const QImage& picture, const QColor& background);

// Writes the store icon to `path`, replacing it atomically.
bool WriteStoreIcon(const QImage& picture, const QColor& background, const QString& path, QString* error);

}  // namespace lw
