#include "store_icon.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QImageWriter>
#include <QtEndian>
#include <array>

#include "check.h"
#include "image_resample.h"
#include "text_file.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("StoreIcon", text); }

quint32 crc32(const QByteArray& bytes) {
  static const std::array<quint32, 256> table = [] {
    std::array<quint32, 256> t{};
    for (quint32 n = 0; n < 256; ++n) {
      quint32 c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  quint32 c = 0xFFFFFFFFu;
  for (char byte : bytes) c = table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

QByteArray bigEndian(quint32 value) {
  QByteArray bytes(4, '\0');
  qToBigEndian(value, bytes.data());
  return bytes;
}

QByteArray chunk(const char* type, const QByteArray& data) {
  const QByteArray body = QByteArray(type, 4) + data;
  return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// The PNG of `image` (RGBA, most compression) with the sRGB colour space
// stated after the header: sRGB (perceptual intent) and, for readers that
// know only gamma, gAMA 1/2.2.
QByteArray encode(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(0);  // PNG: the smallest file
  QImage plain = image.convertToFormat(QImage::Format_ARGB32);
  plain.setColorSpace(QColorSpace());  // no colour chunks of the writer's own
  if (!writer.write(plain)) return {};
  // The signature (8 bytes), then IHDR: length, type, 13 bytes, CRC.
  constexpr int afterHeader = 8 + 4 + 4 + 13 + 4;
  if (png.size() < afterHeader || png.mid(12, 4) != "IHDR") return {};
  const QByteArray colour = chunk("sRGB", QByteArray(1, '\0')) + chunk("gAMA", bigEndian(45455));
  return png.left(afterHeader) + colour + png.mid(afterHeader);
}

}  // namespace

QString StoreIconPath(const QString& packageFolder, const QString& project) {
  return QDir(packageFolder).filePath(project + QStringLiteral("-play-512.png"));
}

QImage StoreIconImage(const QImage& picture, const QColor& background) {
  const QImage scaled = qb::ResampleImage(picture, kStoreIconSize, kStoreIconSize);
  QImage icon(kStoreIconSize, kStoreIconSize, QImage::Format_ARGB32);
  const int br = background.red(), bg = background.green(), bb = background.blue();
  for (int y = 0; y < kStoreIconSize; ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(icon.scanLine(y));
    for (int x = 0; x < kStoreIconSize; ++x) {
      const QRgb p = from[x];
      const int a = qAlpha(p);
      const auto over = [a](int c, int ground) { return (c * a + ground * (255 - a) + 127) / 255; };
      to[x] = qRgba(over(qRed(p), br), over(qGreen(p), bg), over(qBlue(p), bb), 255);
    }
  }
  return icon;
}

QByteArray StoreIconPng(const QImage& picture, const QColor& background) {
  return encode(StoreIconImage(picture, background));
}

bool WriteStoreIcon(const QImage& picture, const QColor& background, const QString& path, QString* error) {
  const QByteArray png = StoreIconPng(picture, background);
  if (png.isEmpty())
    return qb::Fail(error, tr("Cannot encode the store icon \"%1\" as PNG.").arg(QDir::toNativeSeparators(path)));
  // An opaque picture of this size at the strongest compression stays below
  // the limit whatever it shows (noise: about 900 KB).
  if (png.size() > kStoreIconMaxBytes)
    return qb::Fail(error, tr("The store icon \"%1\" would be %2 KB, more than the store takes (1024 KB).")
                               .arg(QDir::toNativeSeparators(path))
                               .arg((png.size() + 1023) / 1024));
  return qb::WriteFileAtomic(path, png, error);
}

}  // namespace lw
