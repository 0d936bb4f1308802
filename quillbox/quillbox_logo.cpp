#include "quillbox_logo.h"

#include <QPainter>
#include <QPainterPath>

#include "logo_tile.h"

QImage QuillboxLogo(int size) {
  // Drawn on a 128-unit grid, like res/desktop/<id>.svg.
  return qb::PaintOnGrid(size, 128, [](QPainter& p) {
    qb::DrawTile(p, 128, 4, 24, QColor(0x00, 0x89, 0x7B), QColor(0x00, 0x4D, 0x40));
    // The box: its front and its open lid.
    p.setBrush(QColor(0xFF, 0xA0, 0x00));
    p.drawRect(QRectF(28, 72, 72, 36));
    p.setBrush(QColor(0xFF, 0xCA, 0x28));
    QPainterPath lid;
    lid.moveTo(28, 72);
    lid.lineTo(100, 72);
    lid.lineTo(110, 60);
    lid.lineTo(38, 60);
    lid.closeSubpath();
    p.drawPath(lid);
    // The quill, its tip in the box.
    QPainterPath vane;
    vane.moveTo(56, 88);
    vane.cubicTo(60, 50, 80, 24, 104, 14);
    vane.cubicTo(100, 40, 84, 70, 56, 88);
    p.setBrush(Qt::white);
    p.drawPath(vane);
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(52, 96), QPointF(98, 22));
  });
}
