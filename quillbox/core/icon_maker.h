#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

// The Icons page's pictures: a square icon of 150 x 150 pixels, cut to a
// rounded square and given a transparent margin, shown in the middle of a
// 256 x 256 surface on a background colour.
namespace qb::quillbox {

inline constexpr int kIconSide = 150;
inline constexpr int kZoneSide = 256;
inline constexpr int kIconOffset = 53;  // where the icon sits on the surface

// The pictures are also kept at 512 pixels a side, where every step works
// with its lengths scaled by 512 / 150, so that the icon set written from
// them is sharp at every size.
inline constexpr int kMasterSide = 512;

// Pixel sizes of the AIR descriptor's Android icons, ascending; 512 is also
// Google Play's store icon.
QList<int> IconSetSizes();
// "icon36.png" and so on.
QString IconFileName(int size);

// A picture is taken when it is square and larger than 32 pixels a side.
bool IsUsableIconSource(const QImage& picture);

// The picture scaled to 150 x 150 (or `side`), 32-bit with alpha.
QImage ScaledIcon(const QImage& picture, int side = kIconSide);

// A 150 x 150 picture, transparent except a rounded square at
// (padding / 2, padding / 2) of side 150 - padding with the given corner
// radius, filled with the pixels of `source` at the same positions.
// At another `side`, padding and radius are scaled by side / 150.
QImage RoundedIcon(const QImage& source, int padding, int radius, int side = kIconSide);

// `preview` shrunk to (150 - padding) a side and placed at
// (padding / 2, padding / 2) on a transparent 150 x 150 picture.
QImage PaddedIcon(const QImage& preview, int padding, int side = kIconSide);

// Writes `master` scaled to each of IconSetSizes() as IconFileName(size)
// into `folder` (each file replaced atomically). Returns the files written
// with their sizes; stops at the first failure with `error` set.
QList<QPair<int, QString>> SaveIconSet(const QImage& master, const QString& folder, QString* error);

// `size` filled with `background`, `icon` drawn over it at `at` (if any).
QImage ComposeOnBackground(const QSize& size, const QColor& background, const QImage& icon = QImage(),
                           const QPoint& at = QPoint());

}  // namespace qb::quillbox
