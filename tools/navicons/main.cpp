// Draws the pictures that ship with Loomwright's templates and windows:
//   <navDir>/res/drawable-{hdpi,mdpi,ldpi}/icon_{back,forward,home,quit,reload,stop}.png
//     the options-menu pictures of the generated web-view activity
//     (72, 48 and 36 pixels square), and
//   <pictureDir>/EmptyProject.png, <pictureDir>/EmptyApp.png
//     the placeholder launcher icon and the default web-app icon (256 pixels).
// Everything is drawn from shapes here; no picture is read.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QtMath>
#include <cstdio>
#include <functional>

#include "logo_tile.h"

namespace {

// All glyphs are drawn on a 48 x 48 grid and scaled to the picture size.
constexpr qreal kGrid = 48.0;

QPainterPath Arrow(bool left) {
  QPainterPath p;
  p.moveTo(6, 24);
  p.lineTo(24, 8);
  p.lineTo(24, 17);
  p.lineTo(42, 17);
  p.lineTo(42, 31);
  p.lineTo(24, 31);
  p.lineTo(24, 40);
  p.closeSubpath();
  if (!left) p = QTransform(-1, 0, 0, 1, kGrid, 0).map(p);
  return p;
}

QPainterPath Home() {
  QPainterPath p;
  p.moveTo(24, 5);
  p.lineTo(44, 23);
  p.lineTo(38, 23);
  p.lineTo(38, 42);
  p.lineTo(28, 42);
  p.lineTo(28, 30);
  p.lineTo(20, 30);
  p.lineTo(20, 42);
  p.lineTo(10, 42);
  p.lineTo(10, 23);
  p.lineTo(4, 23);
  p.closeSubpath();
  return p;
}

QPainterPath Quit() {
  // A power sign: an open ring and a bar through its gap.
  QPainterPath ring;
  ring.addEllipse(QPointF(24, 26), 17, 17);
  QPainterPath hole;
  hole.addEllipse(QPointF(24, 26), 11, 11);
  QPainterPath gap;
  gap.addRect(17, 2, 14, 24);
  QPainterPath p = ring.subtracted(hole).subtracted(gap);
  QPainterPath bar;
  bar.addRoundedRect(QRectF(20.5, 4, 7, 24), 3, 3);
  return p.united(bar);
}

QPainterPath Reload() {
  // Three quarters of a ring with an arrow head at its open end.
  QPainterPath ring;
  ring.addEllipse(QPointF(24, 25), 17, 17);
  QPainterPath hole;
  hole.addEllipse(QPointF(24, 25), 10, 10);
  QPainterPath cut;
  cut.moveTo(24, 25);
  cut.lineTo(48, 0);
  cut.lineTo(48, 25);
  cut.closeSubpath();
  QPainterPath p = ring.subtracted(hole).subtracted(cut);
  QPainterPath head;
  head.moveTo(29, 2);
  head.lineTo(45, 10);
  head.lineTo(31, 21);
  head.closeSubpath();
  return p.united(head);
}

QPainterPath Stop() {
  // An octagon with a cross cut out of it.
  QPainterPath oct;
  for (int i = 0; i < 8; ++i) {
    const qreal a = qDegreesToRadians(22.5 + 45.0 * i);
    const QPointF pt(24 + 20 * qCos(a), 24 + 20 * qSin(a));
    if (i == 0)
      oct.moveTo(pt);
    else
      oct.lineTo(pt);
  }
  oct.closeSubpath();
  QPainterPath bar;
  bar.addRoundedRect(QRectF(10, 20.5, 28, 7), 2, 2);
  QPainterPath cross = QTransform().translate(24, 24).rotate(45).translate(-24, -24).map(bar);
  cross = cross.united(QTransform().translate(24, 24).rotate(-45).translate(-24, -24).map(bar));
  return oct.subtracted(cross);
}

QImage DrawGlyph(const QPainterPath& glyph, int size, const QColor& top, const QColor& bottom) {
  return qb::PaintOnGrid(size, kGrid, [&](QPainter& painter) {
    // A soft shadow one unit below, then the glyph with a vertical gradient
    // and a dark rim.
    painter.fillPath(glyph.translated(0, 1.2), QColor(0, 0, 0, 70));
    QLinearGradient fill(0, 4, 0, 44);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.fillPath(glyph, fill);
    painter.setPen(QPen(QColor(40, 40, 40, 200), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(glyph);
  });
}

QImage DrawEmptyProject(int size) {
  // A rounded tile with a globe: the launcher icon until the user picks one.
  return qb::PaintOnGrid(size, 256.0, [](QPainter& p) {
    qb::DrawTile(p, 256, 12, 44, QColor(0x5C, 0xB8, 0x5C), QColor(0x2E, 0x7D, 0x32));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 235), 10));
    p.drawEllipse(QPointF(128, 128), 76, 76);
    p.drawEllipse(QRectF(92, 52, 72, 152));
    p.drawLine(QPointF(128, 52), QPointF(128, 204));
    p.drawLine(QPointF(52, 128), QPointF(204, 128));
    p.drawArc(QRectF(62, 70, 132, 40), 0, 180 * 16);
    p.drawArc(QRectF(62, 146, 132, 40), 180 * 16, 180 * 16);
  });
}

QImage DrawEmptyApp(int size) {
  // A browser window with angle brackets: the default web-app icon.
  return qb::PaintOnGrid(size, 256.0, [](QPainter& p) {
    QRadialGradient back(QPointF(128, 100), 170);
    back.setColorAt(0, QColor(0x4F, 0xA3, 0xF7));
    back.setColorAt(1, QColor(0x15, 0x65, 0xC0));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawEllipse(QPointF(128, 128), 118, 118);
    p.setBrush(QColor(255, 255, 255));
    p.drawRoundedRect(QRectF(52, 66, 152, 124), 14, 14);
    p.setBrush(QColor(0x15, 0x65, 0xC0));
    p.drawRect(QRectF(52, 90, 152, 6));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(QPointF(68, 78), 5, 5);
    p.setBrush(QColor(0xFB, 0xC0, 0x2D));
    p.drawEllipse(QPointF(84, 78), 5, 5);
    p.setBrush(QColor(0x43, 0xA0, 0x47));
    p.drawEllipse(QPointF(100, 78), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(104, 118), QPointF(84, 140), QPointF(104, 162)}));
    p.drawPolyline(QPolygonF({QPointF(152, 118), QPointF(172, 140), QPointF(152, 162)}));
    p.drawLine(QPointF(136, 114), QPointF(120, 166));
  });
}

bool Save(const QImage& img, const QString& path) {
  if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !img.save(path, "PNG")) {
    std::fprintf(stderr, "navicons: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: navicons <navigation picture folder> <picture folder>\n");
    return 2;
  }
  const QString navDir = QString::fromLocal8Bit(argv[1]);
  const QString pictureDir = QString::fromLocal8Bit(argv[2]);

  struct Glyph {
    const char* name;
    QPainterPath path;
    QColor top, bottom;
  };
  const QColor lightTop(0xF5, 0xF5, 0xF5), lightBottom(0xB0, 0xB0, 0xB0);
  const Glyph glyphs[] = {
      {"icon_back", Arrow(true), lightTop, lightBottom},
      {"icon_forward", Arrow(false), lightTop, lightBottom},
      {"icon_home", Home(), lightTop, lightBottom},
      {"icon_quit", Quit(), QColor(0xFF, 0x8A, 0x80), QColor(0xC6, 0x28, 0x28)},
      {"icon_reload", Reload(), lightTop, lightBottom},
      {"icon_stop", Stop(), QColor(0xFF, 0x8A, 0x80), QColor(0xC6, 0x28, 0x28)},
  };
  const struct {
    const char* density;
    int size;
  } densities[] = {{"hdpi", 72}, {"mdpi", 48}, {"ldpi", 36}};

  bool ok = true;
  for (const auto& d : densities) {
    for (const Glyph& g : glyphs) {
      const QString path = QStringLiteral("%1/res/drawable-%2/%3.png").arg(navDir, d.density, g.name);
      ok = Save(DrawGlyph(g.path, d.size, g.top, g.bottom), path) && ok;
    }
  }
  ok = Save(DrawEmptyProject(256), pictureDir + QStringLiteral("/EmptyProject.png")) && ok;
  // 512 pixels: the largest web-app icon is made from it without scaling up.
  ok = Save(DrawEmptyApp(512), pictureDir + QStringLiteral("/EmptyApp.png")) && ok;
  return ok ? 0 : 1;
}
