#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <functional>

// The drawn pictures of both programs (their logos, the placeholder launcher
// icon, the navigation pictures) are shapes on a square grid, scaled to the
// picture's size; the logos and the placeholder stand on a rounded tile.
namespace qb {

// A transparent square picture of `size` pixels, drawn antialiased by `draw`
// on a grid of `grid` units a side.
QImage PaintOnGrid(int size, double grid, const std::function<void(QPainter&)>& draw);

// The rounded tile, `inset` units in from each side of the grid, its corners
// of `radius` units, shaded from `top` at the grid's top to `bottom` at its
// bottom. Leaves the painter with no pen.
void DrawTile(QPainter& painter, double grid, double inset, double radius, const QColor& top, const QColor& bottom);

}  // namespace qb
