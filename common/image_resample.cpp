#include "image_resample.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include "text_file.h"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

namespace qb {

QImage ResampleImage(const QImage& source, int width, int height) {
  if (source.isNull() || width <= 0 || height <= 0) return {};
  // RGBA8888_Premultiplied keeps bytes in R,G,B,A order for stb.
  const QImage in = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
  QImage out(width, height, QImage::Format_RGBA8888_Premultiplied);
  const bool shrinking = width * height < in.width() * in.height();
  const stbir_filter filter = shrinking ? STBIR_FILTER_MITCHELL : STBIR_FILTER_CATMULLROM;
  stbir_resize_uint8_generic(in.constBits(), in.width(), in.height(), int(in.bytesPerLine()), out.bits(), width, height,
                             int(out.bytesPerLine()), 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, filter,
                             STBIR_COLORSPACE_LINEAR, nullptr);
  return out.convertToFormat(QImage::Format_ARGB32);
}

QImage LoadPicture(const QString& path, QString* error) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull()) {
    if (error)
      *error = QStringLiteral("Cannot read the picture \"%1\": %2").arg(QDir::toNativeSeparators(path), reader.errorString());
    return {};
  }
  return image.convertToFormat(QImage::Format_ARGB32);
}

bool SavePng(const QImage& image, const QString& path, QString* error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) {
    if (error) *error = QStringLiteral("Cannot encode \"%1\" as PNG").arg(QDir::toNativeSeparators(path));
    return false;
  }
  return WriteFileAtomic(path, bytes, error);
}

}  // namespace qb
