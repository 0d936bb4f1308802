#include "launcher_icons.h"

#include <QCoreApplication>
#include <QDir>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <QRegularExpression>

#include "check.h"
#include "image_resample.h"
#include "text_file.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("LauncherIcons", text); }

// A transparent square of `size` with `inner` copied into its safe zone.
QImage inSafeZone(const QImage& inner, int size) {
  QImage layer(size, size, QImage::Format_ARGB32);
  layer.fill(Qt::transparent);
  const QRect zone = AdaptiveSafeZone(size);
  const QImage scaled = inner.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < zone.height(); ++y) {
    const QRgb* from = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
    QRgb* to = reinterpret_cast<QRgb*>(layer.scanLine(zone.top() + y)) + zone.left();
    std::copy(from, from + zone.width(), to);
  }
  return layer;
}

}  // namespace

bool UsesAdaptiveIcon(int apiLevel) { return apiLevel >= kAdaptiveIconLevel; }

QList<QPair<int, QString>> AdaptiveLayerDensities() {
  return {{108, QStringLiteral("mipmap-mdpi")},
          {162, QStringLiteral("mipmap-hdpi")},
          {216, QStringLiteral("mipmap-xhdpi")},
          {324, QStringLiteral("mipmap-xxhdpi")},
          {432, QStringLiteral("mipmap-xxxhdpi")}};
}

QRect AdaptiveSafeZone(int size) {
  const int inner = size * kAdaptiveSafeDp / kAdaptiveLayerDp;
  const int margin = (size - inner) / 2;
  return QRect(margin, margin, inner, inner);
}

QImage AdaptiveForeground(const QImage& picture, int size) {
  const QRect zone = AdaptiveSafeZone(size);
  return inSafeZone(qb::ResampleImage(picture, zone.width(), zone.height()), size);
}

QImage AdaptiveMonochrome(const QImage& picture, const QColor& background, int size) {
  QImage layer = AdaptiveForeground(picture, size);
  const int ground[3] = {background.red(), background.green(), background.blue()};
  for (int y = 0; y < layer.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) {
      const QRgb p = line[x];
      const int a = qAlpha(p);
      const int colour[3] = {qRed(p), qGreen(p), qBlue(p)};
      int difference = 0;
      for (int c = 0; c < 3; ++c) {
        // The pixel as it shows on the background.
        const int shown = (colour[c] * a + ground[c] * (255 - a) + 127) / 255;
        difference = std::max(difference, std::abs(shown - ground[c]));
      }
      const int cover = std::clamp((difference - kMonochromeLow) * 255 / (kMonochromeHigh - kMonochromeLow), 0, 255);
      line[x] = qRgba(255, 255, 255, cover);
    }
  }
  return layer;
}

QImage OwnMonochrome(const QImage& picture, int size) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  bool transparent = false;
  for (int y = 0; y < image.height() && !transparent; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width() && !transparent; ++x) transparent = qAlpha(line[x]) < 255;
  }
  if (!transparent) return AdaptiveMonochrome(image, PictureEdgeColour(image), size);
  QImage layer = AdaptiveForeground(image, size);
  for (int y = 0; y < layer.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = 0; x < layer.width(); ++x) line[x] = qRgba(255, 255, 255, qAlpha(line[x]));
  }
  return layer;
}

bool LoadMonochromePicture(const QString& path, QImage* picture, QString* error) {
  QString why;
  *picture = qb::LoadPicture(path, &why);
  if (!picture->isNull() && CheckLauncherPicture(*picture, path, &why)) return true;
  *picture = QImage();
  return qb::Fail(error, tr("The monochrome icon \"%1\" can't be used: %2").arg(QDir::toNativeSeparators(path), why));
}

QImage AdaptivePreview(const QImage& picture, const QColor& background, IconMask mask, int size) {
  // The layers at the size whose safe zone is `size`, composited.
  const int layerSize = size * kAdaptiveLayerDp / kAdaptiveSafeDp;
  const QImage fore = AdaptiveForeground(picture, layerSize);
  const QRect zone = AdaptiveSafeZone(layerSize);
  QImage out(size, size, QImage::Format_ARGB32);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < size; ++x) {
      const double dx = std::abs(x + 0.5 - r) / r, dy = std::abs(y + 0.5 - r) / r;
      const bool inside =
          mask == IconMask::Circle ? dx * dx + dy * dy <= 1.0 : dx * dx * dx * dx + dy * dy * dy * dy <= 1.0;
      if (!inside || x >= zone.width() || y >= zone.height()) {
        line[x] = qRgba(0, 0, 0, 0);
        continue;
      }
      const QRgb p = fore.pixel(zone.left() + x, zone.top() + y);
      const int a = qAlpha(p);
      const auto over = [a](int c, int ground) { return (c * a + ground * (255 - a) + 127) / 255; };
      line[x] = qRgba(over(qRed(p), background.red()), over(qGreen(p), background.green()),
                      over(qBlue(p), background.blue()), 255);
    }
  }
  return out;
}

QColor PictureEdgeColour(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return Qt::white;
  qint64 sum[3] = {0, 0, 0};
  qint64 count = 0;
  const auto add = [&](int x, int y) {
    const QRgb p = image.pixel(x, y);
    const int a = qAlpha(p);
    // Over white: c * a + 255 * (1 - a).
    sum[0] += (qRed(p) * a + 255 * (255 - a)) / 255;
    sum[1] += (qGreen(p) * a + 255 * (255 - a)) / 255;
    sum[2] += (qBlue(p) * a + 255 * (255 - a)) / 255;
    ++count;
  };
  const int w = image.width(), h = image.height();
  for (int x = 0; x < w; ++x) {
    add(x, 0);
    if (h > 1) add(x, h - 1);
  }
  for (int y = 1; y < h - 1; ++y) {
    add(0, y);
    if (w > 1) add(w - 1, y);
  }
  return QColor(int((sum[0] + count / 2) / count), int((sum[1] + count / 2) / count),
                int((sum[2] + count / 2) / count));
}

QString IconBackgroundText(const QColor& colour) { return colour.name(QColor::HexRgb).toLower(); }

bool CheckIconBackground(const QString& text, QString* error) {
  static const QRegularExpression rgb(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  if (rgb.match(text).hasMatch()) return true;
  return qb::Fail(error, tr("The icon background \"%1\" is no colour: write it as # and six hexadecimal digits "
                            "(red, green, blue), like #1e90ff.")
                             .arg(text));
}

QColor IconBackgroundOf(const QString& text, const QImage& picture) {
  if (!text.isEmpty()) return QColor::fromString(text);
  return PictureEdgeColour(picture);
}

QString LauncherIconReference(int apiLevel) {
  return UsesAdaptiveIcon(apiLevel) ? QStringLiteral("@mipmap/ic_launcher") : QStringLiteral("@drawable/ic_launcher");
}

void UseLauncherIconOfLevel(int apiLevel, QStringList* manifestLines) {
  static const QRegularExpression icon(QStringLiteral("(<application\\b[^>]*\\bandroid:icon\\s*=\\s*\")([^\"]*)(\")"));
  for (QString& line : *manifestLines) {
    const QRegularExpressionMatch m = icon.match(line);
    if (!m.hasMatch()) continue;
    line.replace(m.capturedStart(2), m.capturedLength(2), LauncherIconReference(apiLevel));
    return;
  }
}

QStringList AdaptiveIconLines() {
  return {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
          QStringLiteral("<adaptive-icon xmlns:android=\"http://schemas.android.com/apk/res/android\">"),
          QStringLiteral("    <background android:drawable=\"@color/ic_launcher_background\" />"),
          QStringLiteral("    <foreground android:drawable=\"@mipmap/ic_launcher_foreground\" />"),
          QStringLiteral("    <monochrome android:drawable=\"@mipmap/ic_launcher_monochrome\" />"),
          QStringLiteral("</adaptive-icon>")};
}

QStringList LauncherValuesLines(const QColor& background) {
  return {QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"),
          QStringLiteral("<resources>"),
          QStringLiteral("    <color name=\"ic_launcher_background\">%1</color>").arg(IconBackgroundText(background)),
          QStringLiteral("    <!-- Below API 26 the launcher shows the pictures of the drawable folders. -->"),
          QStringLiteral("    <item name=\"ic_launcher\" type=\"mipmap\">@drawable/ic_launcher</item>"),
          QStringLiteral("</resources>")};
}

bool WriteAdaptiveIcon(const QString& projectFolder, const QImage& picture, const QColor& background,
                       const QImage& monochrome, QString* error) {
  const QDir res(QDir(projectFolder).filePath(QStringLiteral("res")));
  const auto folder = [&](const QString& name) {
    const QString path = res.filePath(name);
    if (!QDir().mkpath(path))
      return qb::Fail(error, tr("Can't create the folder \"%1\".").arg(QDir::toNativeSeparators(path)));
    return true;
  };
  if (!folder(QStringLiteral("mipmap-anydpi-v26")) || !folder(QStringLiteral("values"))) return false;
  if (!qb::WriteLines(res.filePath(QStringLiteral("mipmap-anydpi-v26/ic_launcher.xml")), AdaptiveIconLines(), error) ||
      !qb::WriteLines(res.filePath(QStringLiteral("values/ic_launcher.xml")), LauncherValuesLines(background), error))
    return false;
  for (const auto& density : AdaptiveLayerDensities()) {
    if (!folder(density.second)) return false;
    const QString base = res.filePath(density.second + QStringLiteral("/ic_launcher_"));
    if (!qb::SavePng(AdaptiveForeground(picture, density.first), base + QStringLiteral("foreground.png"), error) ||
        !qb::SavePng(monochrome.isNull() ? AdaptiveMonochrome(picture, background, density.first)
                                         : OwnMonochrome(monochrome, density.first),
                     base + QStringLiteral("monochrome.png"), error))
      return false;
  }
  return true;
}

bool CheckLauncherPicture(const QImage& picture, const QString& path, QString* error) {
  if (picture.width() != picture.height())
    return qb::Fail(error, QCoreApplication::translate(
                               "ProjectFile", "Application icon must be square image.\r\"%1\" is %2x%3 pixels.")
                               .arg(QDir::toNativeSeparators(path))
                               .arg(picture.width())
                               .arg(picture.height()));
  if (picture.width() < 144 || picture.height() < 144)
    return qb::Fail(
        error,
        QCoreApplication::translate(
            "ProjectFile",
            "Image is too small! It must be at least 144x144px size.\rDon't give up and provide me a new image"));
  return true;
}

}  // namespace lw
