#pragma once

#include <QColor>
#include <QImage>

// The Icons page's pictures: a square icon of 150 x 150 pixels, cut to a
// rounded square and given a transparent margin, shown in the middle of a
// 256 x 256 surface on a background colour.
namespace qb::quillbox {

inline constexpr int kIconSide = 150;
inline constexpr int kZoneSide = 256;
inline constexpr int kIconOffset = 53;  // where the icon sits on the surface

// A picture is taken when it is square and larger than 32 pixels a side.
bool IsUsableIconSource(const QImage& picture);

// The picture scaled to 150 x 150 (32-bit with alpha).
QImage ScaledIcon(const QImage& picture);

// A 150 x 150 picture, transparent except a rounded square at
// (padding / 2, padding / 2) of side 150 - padding with the given corner
// radius, filled with the pixels of `source` at the same positions.
QImage RoundedIcon(const QImage& source, int padding, int radius);

// `preview` shrunk to (150 - padding) a side and placed at
// (padding / 2, padding / 2) on a transparent 150 x 150 picture.
QImage PaddedIcon(const QImage& preview, int padding);

// `size` filled with `background`, `icon` drawn over it at `at` (if any).
QImage ComposeOnBackground(const QSize& size, const QColor& background, const QImage& icon = QImage(),
                           const QPoint& at = QPoint());

}  // namespace qb::quillbox
