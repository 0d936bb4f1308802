/*
 * Makes the icon pictures by resampling, cutting to a rounded square and compositing, and writes a
 * set of PNG files from one master. RoundedIcon and PaddedIcon take their lengths in pixels of the
 * 150-pixel icon and share scaled() to carry them to another side, which keeps the proportions.
 * Painting is done on premultiplied ARGB, and the painted pictures are converted to plain ARGB32
 * on return.
 */
#include "icon_maker.h"

#include <QDir>
#include <QPainter>
#include <cmath>
#include <QPainterPath>

#include "image_resample.h"

namespace qb::quillbox {

bool IsUsableIconSource(const QImage& picture) {
  return !picture.isNull() && picture.width() == picture.height() && picture.width() > 32;
}

QList<int> IconSetSizes() { return {36, 48, 72, 96, 144, 192, 512}; }

QString IconFileName(int size) { return QStringLiteral("icon%1.png").arg(size); }

QImage ScaledIcon(const QImage& picture, int side) { return ResampleImage(picture, side, side); }

namespace {
QImage transparentIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it has to be cleared before anything is painted on it.
  image.fill(Qt::transparent);
  return image;
}
// A length of the 150-pixel icon at `side` pixels.
int scaled(int length, int side) {
  // At side 512 a length of 10 becomes lround(34.13) = 34.
  return side == kIconSide ? length : int(std::lround(double(length) * side / kIconSide));
}
}  // namespace

QImage RoundedIcon(const QImage& source, int padding, int radius, int fullSide) {
  QImage out = transparentIcon(fullSide);
  // The halving drops the odd pixel before scaling: padding 15 gives 7, which at 512 becomes
  // lround(23.89) = 24.
  const int inset = scaled(padding / 2, fullSide);
  // At 150 an odd padding leaves its extra pixel at the far edge: padding 15 gives inset 7 and
  // side 135, so 8 pixels remain there. At 512 the same inset is taken off both ends, 512 - 2 * 24
  // = 464.
  const int side = fullSide == kIconSide ? kIconSide - padding : fullSide - 2 * inset;
  radius = scaled(radius, fullSide);
  if (side <= 0) return out.convertToFormat(QImage::Format_ARGB32);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The texture's origin is the canvas origin: each pixel takes the
  // source pixel at the same position.
  painter.setBrush(QBrush(source.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  QPainterPath path;
  // The image brush repeats itself, so a source smaller than the square would show up as tiles.
  path.addRoundedRect(QRectF(inset, inset, side, side), radius, radius);
  painter.drawPath(path);
  painter.end();
  return out.convertToFormat(QImage::Format_ARGB32);
}

QImage PaddedIcon(const QImage& preview, int padding, int fullSide) {
  QImage out = transparentIcon(fullSide);
  const int inset = scaled(padding / 2, fullSide);
  const int side = fullSide == kIconSide ? kIconSide - padding : fullSide - 2 * inset;
  if (side > 0) {
    const QImage shrunk = ResampleImage(preview, side, side);
    QPainter painter(&out);
    painter.drawImage(QPoint(inset, inset), shrunk);
  }
  return out.convertToFormat(QImage::Format_ARGB32);
}

QList<QPair<int, QString>> SaveIconSet(const QImage& master, const QString& folder, QString* error) {
  QList<QPair<int, QString>> written;
  const QDir dir(folder);
  for (int size : IconSetSizes()) {
    // Each size is made from the master and not from the size before it, so resampling losses do
    // not add up.
    const QImage icon = size == master.width() ? master : ResampleImage(master, size, size);
    const QString path = dir.filePath(IconFileName(size));
    if (!SavePng(icon, path, error)) return written;
    written << qMakePair(size, path);
  }
  return written;
}

QImage ComposeOnBackground(const QSize& size, const QColor& background, const QImage& icon, const QPoint& at) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(background);
  if (!icon.isNull()) {
    QPainter painter(&out);
    painter.drawImage(at, icon);
  }
  return out.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace qb::quillbox
