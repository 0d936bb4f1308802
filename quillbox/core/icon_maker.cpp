#include "icon_maker.h"

#include <QPainter>
#include <QPainterPath>

#include "image_resample.h"

namespace qb::quillbox {

bool IsUsableIconSource(const QImage& picture) {
  return !picture.isNull() && picture.width() == picture.height() && picture.width() > 32;
}

QImage ScaledIcon(const QImage& picture) { return ResampleImage(picture, kIconSide, kIconSide); }

namespace {
QImage transparentIcon() {
  QImage image(kIconSide, kIconSide, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}
}  // namespace

QImage RoundedIcon(const QImage& source, int padding, int radius) {
  QImage out = transparentIcon();
  const int side = kIconSide - padding;
  if (side <= 0) return out.convertToFormat(QImage::Format_ARGB32);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  // The texture's origin is the canvas origin: each pixel takes the
  // source pixel at the same position.
  painter.setBrush(QBrush(source.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
  QPainterPath path;
  path.addRoundedRect(QRectF(padding / 2, padding / 2, side, side), radius, radius);
  painter.drawPath(path);
  painter.end();
  return out.convertToFormat(QImage::Format_ARGB32);
}

QImage PaddedIcon(const QImage& preview, int padding) {
  QImage out = transparentIcon();
  const int side = kIconSide - padding;
  if (side > 0) {
    const QImage shrunk = ResampleImage(preview, side, side);
    QPainter painter(&out);
    painter.drawImage(QPoint(padding / 2, padding / 2), shrunk);
  }
  return out.convertToFormat(QImage::Format_ARGB32);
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
