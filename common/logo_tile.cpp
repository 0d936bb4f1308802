#include "logo_tile.h"

#include <QLinearGradient>

namespace qb {

QImage PaintOnGrid(int size, double grid, const std::function<void(QPainter&)>& draw) {
  QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter painter(&img);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / grid, size / grid);
  draw(painter);
  painter.end();
  return img.convertToFormat(QImage::Format_ARGB32);
}

void DrawTile(QPainter& painter, double grid, double inset, double radius, const QColor& top, const QColor& bottom) {
  QLinearGradient shade(0, 0, 0, grid);
  shade.setColorAt(0, top);
  shade.setColorAt(1, bottom);
  painter.setPen(Qt::NoPen);
  painter.setBrush(shade);
  painter.drawRoundedRect(QRectF(inset, inset, grid - 2 * inset, grid - 2 * inset), radius, radius);
}

}  // namespace qb
