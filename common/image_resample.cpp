#include "image_resample.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>

#include "regular_file.h"
#include "text_file.h"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace qb {

namespace {

// Exact 2x2 averages, premultiplied, as RGBA bytes (a trailing odd row or
// column is left out). The source is read as it is stored, so the first
// halving also does the conversion: a large picture is walked once.
QImage halve(const QImage& in) {
  const int w = in.width() / 2, h = in.height() / 2;
  QImage out(w, h, QImage::Format_RGBA8888_Premultiplied);
  const bool rgba = in.format() == QImage::Format_RGBA8888_Premultiplied;
  for (int y = 0; y < h; ++y) {
    uchar* o = out.scanLine(y);
    if (rgba) {
      const uchar* a = in.constScanLine(2 * y);
      const uchar* b = in.constScanLine(2 * y + 1);
      for (int x = 0; x < w; ++x, a += 8, b += 8, o += 4)
        for (int c = 0; c < 4; ++c) o[c] = uchar((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
    } else {
      const QRgb* a = reinterpret_cast<const QRgb*>(in.constScanLine(2 * y));
      const QRgb* b = reinterpret_cast<const QRgb*>(in.constScanLine(2 * y + 1));
      for (int x = 0; x < w; ++x, a += 2, b += 2, o += 4) {
        const QRgb p[4] = {qPremultiply(a[0]), qPremultiply(a[1]), qPremultiply(b[0]), qPremultiply(b[1])};
        o[0] = uchar((qRed(p[0]) + qRed(p[1]) + qRed(p[2]) + qRed(p[3]) + 2) >> 2);
        o[1] = uchar((qGreen(p[0]) + qGreen(p[1]) + qGreen(p[2]) + qGreen(p[3]) + 2) >> 2);
        o[2] = uchar((qBlue(p[0]) + qBlue(p[1]) + qBlue(p[2]) + qBlue(p[3]) + 2) >> 2);
        o[3] = uchar((qAlpha(p[0]) + qAlpha(p[1]) + qAlpha(p[2]) + qAlpha(p[3]) + 2) >> 2);
      }
    }
  }
  return out;
}

}  // namespace

QImage ResampleImage(const QImage& source, int width, int height) {
  if (source.isNull() || width <= 0 || height <= 0) return {};
  // A large reduction first halves the picture exactly while it stays at
  // least four times the target: the kernel then works on far fewer pixels,
  // and a kernel that spans four or more source pixels per target pixel
  // gives the same picture to within a level.
  QImage in = source;
  if (in.format() != QImage::Format_RGBA8888_Premultiplied && in.format() != QImage::Format_ARGB32)
    in = in.convertToFormat(QImage::Format_ARGB32);
  while (in.width() / 2 >= 4 * width && in.height() / 2 >= 4 * height) in = halve(in);
  // RGBA8888_Premultiplied keeps bytes in R,G,B,A order for stb.
  in = in.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
  const bool shrinking = width * height < in.width() * in.height();
  const stbir_filter filter = shrinking ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CATMULLROM;
  stbir_resize_uint8_generic(in.constBits(), in.width(), in.height(), int(in.bytesPerLine()), out.bits(), width, height,
                             int(out.bytesPerLine()), 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, filter,
                             STBIR_COLORSPACE_LINEAR, nullptr);
  return out.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// Qt decodes a picture only up to its allocation limit, and says no more
// than that it could not read the data: the size, read from the header
// before decoding, is named with the limit. The picture is taken as at
// least 32 bits a pixel, as it is kept once read.
bool fitsAllocationLimit(QImageReader& reader, QString* error) {
  const QSize size = reader.size();
  const qint64 limitMb = QImageReader::allocationLimit();
  if (!size.isValid() || limitMb <= 0) return true;
  const QImage::Format format = reader.imageFormat();
  const int bits = std::max(32, format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel());
  const qint64 bytes = qint64(size.width()) * size.height() * (bits / 8);
  const qint64 limit = limitMb * 1024 * 1024;
  if (bytes <= limit) return true;
  const qint64 side = qint64(std::sqrt(double(limit) / (bits / 8)));
  *error = QCoreApplication::translate("ImageResample",
                                       "it is %1x%2 pixels, more than the %3 MB a picture may take once read (about "
                                       "%4x%4 pixels of this kind); scale it down, 1024x1024 is plenty for an icon")
               .arg(size.width())
               .arg(size.height())
               .arg(limitMb)
               .arg(side);
  return false;
}

}  // namespace

QImage LoadPicture(const QString& path, QString* error) {
  auto fail = [&](const QString& reason) {
    if (error)
      *error = QCoreApplication::translate("ImageResample", "Cannot read the picture \"%1\": %2")
                   .arg(QDir::toNativeSeparators(path), reason);
    return QImage();
  };
  QFile file;
  QString reason;
  if (!OpenRegularFile(file, path, &reason)) return fail(reason);
  // The name's extension as the first guess of the format, as a reader
  // given the path would take it; the content decides when it is wrong.
  QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
  reader.setAutoTransform(false);
  if (QString tooLarge; !fitsAllocationLimit(reader, &tooLarge)) return fail(tooLarge);
  QImage image = reader.read();
  if (image.isNull()) return fail(reader.errorString());
  return image.convertToFormat(QImage::Format_ARGB32);
}

bool SavePng(const QImage& image, const QString& path, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) {
    if (error)
      *error = QCoreApplication::translate("ImageResample", "Cannot encode \"%1\" as PNG")
                   .arg(QDir::toNativeSeparators(path));
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

}  // namespace qb
