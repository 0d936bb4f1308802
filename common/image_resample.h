#pragma once

#include <QImage>
#include <QString>

namespace qb {

// Resamples to width x height with a kernel filter: Mitchell when shrinking,
// Catmull-Rom (a cubic spline) when enlarging. The result is 32-bit ARGB
// with alpha (premultiplied while filtering, so edges do not darken).
QImage ResampleImage(const QImage& source, int width, int height);

// Loads a PNG, JPEG, BMP or GIF picture as 32-bit ARGB. A null image and a
// message naming the file when it cannot be read; only a regular file is
// read (a named pipe or a device is refused at once).
QImage LoadPicture(const QString& path, QString* error = nullptr);

// Saves as PNG with alpha, replacing the file atomically.
bool SavePng(const QImage& image, const QString& path, QString* error = nullptr);

}  // namespace qb
