// The launcher icons of today's devices and the store icon: the adaptive
// icon's layers (sizes, the picture inside the safe zone only, the
// monochrome layer of one colour where the picture differs from its
// background, or from the user's own picture), the background
// colour, the files the generator writes by target, and the store icon's
// PNG as Google Play asks for it.
#include <QDir>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "image_resample.h"
#include "launcher_icons.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_file.h"
#include "project_generator.h"
#include "store_icon.h"

using namespace lw;

namespace {

// A picture with alpha that varies: opaque at the centre, transparent at
// the corners, a colour gradient.
QImage RoundPicture(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      const int alpha = d >= 1 ? 0 : int(255 * (1 - d * d));
      image.setPixel(x, y, qRgba(x * 255 / size, 40, y * 255 / size, alpha));
    }
  return image;
}

QImage Filled(int size, QColor colour) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

struct PngChunk {
  QByteArray type;
  QByteArray data;
  bool crcRight = false;
};

quint32 Crc(const QByteArray& bytes) {
  quint32 c = 0xFFFFFFFFu;
  for (char b : bytes) {
    c ^= quint8(b);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

// The chunks of a PNG file in their order; empty when the signature is wrong
// or a chunk runs past the end.
QList<PngChunk> Chunks(const QByteArray& png) {
  QList<PngChunk> chunks;
  if (!png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8))) return chunks;
  qsizetype at = 8;
  while (at + 12 <= png.size()) {
    const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
    if (at + 12 + qsizetype(length) > png.size()) return {};
    PngChunk c;
    c.type = png.mid(at + 4, 4);
    c.data = png.mid(at + 8, length);
    c.crcRight = qFromBigEndian<quint32>(png.constData() + at + 8 + length) == Crc(png.mid(at + 4, 4 + length));
    chunks << c;
    at += 12 + length;
  }
  return chunks;
}

QStringList Types(const QList<PngChunk>& chunks) {
  QStringList types;
  for (const PngChunk& c : chunks) types << QString::fromLatin1(c.type);
  return types;
}

}  // namespace

class TestLoomwrightCoreLauncherIcons : public QObject {
  Q_OBJECT
 private slots:
  // 108 dp at mdpi to xxxhdpi, the safe zone the inner 72 dp.
  void layerSizes() {
    QList<int> sizes;
    QStringList folders;
    for (const auto& d : AdaptiveLayerDensities()) {
      sizes << d.first;
      folders << d.second;
    }
    QCOMPARE(sizes, (QList<int>{108, 162, 216, 324, 432}));
    QCOMPARE(folders, (QStringList{"mipmap-mdpi", "mipmap-hdpi", "mipmap-xhdpi", "mipmap-xxhdpi", "mipmap-xxxhdpi"}));
    QCOMPARE(AdaptiveSafeZone(108), QRect(18, 18, 72, 72));
    QCOMPARE(AdaptiveSafeZone(432), QRect(72, 72, 288, 288));
    // The launcher set has xxxhdpi beside the five older densities.
    QList<int> launcher;
    for (const auto& d : LauncherDensities()) launcher << d.first;
    QCOMPARE(launcher, (QList<int>{192, 144, 96, 72, 48, 36}));
    QCOMPARE(LauncherDensities().first().second, QString("drawable-xxxhdpi"));
    QCOMPARE(LauncherSizes(), launcher);
  }

  // The picture fills the safe zone, and nothing lies outside it.
  void foregroundInSafeZone_data() {
    QTest::addColumn<int>("size");
    for (const auto& d : AdaptiveLayerDensities()) QTest::addRow("%d px", d.first) << d.first;
  }
  void foregroundInSafeZone() {
    QFETCH(int, size);
    const QImage picture = Filled(150, QColor(200, 30, 60));  // opaque to its edges
    const QImage layer = AdaptiveForeground(picture, size);
    QCOMPARE(layer.size(), QSize(size, size));
    const QRect zone = AdaptiveSafeZone(size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int alpha = qAlpha(layer.pixel(x, y));
        if (!zone.contains(x, y)) {
          QVERIFY2(alpha == 0, qPrintable(QString("alpha %1 at %2,%3").arg(alpha).arg(x).arg(y)));
        } else {
          QVERIFY2(alpha == 255, qPrintable(QString("alpha %1 at %2,%3").arg(alpha).arg(x).arg(y)));
        }
      }
    QCOMPARE(QColor(layer.pixel(size / 2, size / 2)), QColor(200, 30, 60));
  }

  // One colour where the picture shows, nothing outside the safe zone, and
  // the picture's soft edge soft.
  void monochromeIsOneColourWhereThePictureShows() {
    const QImage picture = RoundPicture(160);
    for (const auto& d : AdaptiveLayerDensities()) {
      const QImage mono =
          AdaptiveMonochrome(picture, PictureEdgeColour(picture), d.first).convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(mono.size(), QSize(d.first, d.first));
      const QRect zone = AdaptiveSafeZone(d.first);
      QSet<QRgb> colours;
      int shown = 0, partly = 0;
      for (int y = 0; y < d.first; ++y)
        for (int x = 0; x < d.first; ++x) {
          const QRgb m = mono.pixel(x, y);
          if (qAlpha(m) == 0) continue;
          QVERIFY(zone.contains(x, y));
          ++shown;
          if (qAlpha(m) < 255) ++partly;
          colours.insert(m & 0x00FFFFFFu);
        }
      QCOMPARE(colours.size(), 1);
      QVERIFY(shown > d.first * d.first / 5);
      QVERIFY(partly > 0);  // the picture's soft edge, not a cut-out
    }
  }

  // The monochrome layer shows where the picture differs from its
  // background, not where it is opaque: a square photo is no solid square,
  // the letter on a round logo stays a hole in it, a glyph on an opaque
  // ground of the chosen background colour shows alone.
  void monochromeShowsWhatDiffersFromTheBackground_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("background");  // "" the edge colour
    QTest::addColumn<QPoint>("hole");         // in the picture, 160 px square
    QTest::addColumn<QPoint>("shown");
    // A photo: opaque to its edges, a gradient from blue to orange whose
    // middle is the colour of its edge (its average).
    QImage photo(160, 160, QImage::Format_ARGB32);
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 160; ++x) photo.setPixel(x, y, qRgb(x * 255 / 159, 120 + y / 16, 255 - x * 255 / 159));
    QTest::newRow("square photo") << photo << "" << QPoint(80, 80) << QPoint(12, 80);
    // A round logo, anti-aliased, with a letter of the ground's colour.
    QImage logo(160, 160, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    {
      QPainter painter(&logo);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(20, 60, 200));
      painter.drawEllipse(QRectF(4, 4, 152, 152));
      painter.setBrush(Qt::white);
      painter.drawRect(QRectF(60, 40, 16, 80));  // an L
      painter.drawRect(QRectF(60, 104, 48, 16));
    }
    QTest::newRow("round logo with a letter") << logo << "" << QPoint(68, 80) << QPoint(110, 60);
    QImage glyph(160, 160, QImage::Format_ARGB32);
    glyph.fill(QColor(250, 250, 250));
    {
      QPainter painter(&glyph);
      painter.fillRect(QRect(40, 40, 80, 20), QColor(10, 10, 10));
    }
    QTest::newRow("glyph on the chosen background") << glyph << "#ffffff" << QPoint(80, 100) << QPoint(80, 50);
  }
  void monochromeShowsWhatDiffersFromTheBackground() {
    QFETCH(QImage, picture);
    QFETCH(QString, background);
    QFETCH(QPoint, hole);
    QFETCH(QPoint, shown);
    const int size = 432;
    const QImage mono =
        AdaptiveMonochrome(picture, IconBackgroundOf(background, picture), size).convertToFormat(QImage::Format_ARGB32);
    const QRect zone = AdaptiveSafeZone(size);
    const auto at = [&](QPoint p) {
      return qAlpha(mono.pixel(zone.left() + p.x() * zone.width() / 160, zone.top() + p.y() * zone.height() / 160));
    };
    QCOMPARE(at(hole), 0);
    QCOMPARE(at(shown), 255);
    int clear = 0, set = 0, partly = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x) {
        const int a = qAlpha(mono.pixel(x, y));
        clear += a == 0;
        set += a == 255;
        partly += a > 0 && a < 255;
      }
    const int all = zone.width() * zone.height();
    QVERIFY2(clear > all / 20 && set > all / 20, qPrintable(QString("%1 clear, %2 set").arg(clear).arg(set)));
    QVERIFY(partly > 0);  // edges between the picture and its ground stay soft
  }

  // A monochrome picture of the user's own: its alpha where it has some
  // transparency (white or coloured alike), else what differs from its edge.
  void ownMonochrome() {
    QImage transparent(160, 160, QImage::Format_ARGB32);
    transparent.fill(Qt::transparent);
    for (int y = 40; y < 120; ++y)
      for (int x = 40; x < 120; ++x) transparent.setPixel(x, y, qRgba(255, 255, 255, x < 80 ? 255 : 128));
    QImage layer = OwnMonochrome(transparent, 216);
    const QImage fore = AdaptiveForeground(transparent, 216);
    for (int y = 0; y < 216; y += 3)
      for (int x = 0; x < 216; x += 3) QCOMPARE(qAlpha(layer.pixel(x, y)), qAlpha(fore.pixel(x, y)));
    QCOMPARE(layer.pixel(108, 108) & 0x00FFFFFFu, 0x00FFFFFFu);
    QImage opaque(160, 160, QImage::Format_ARGB32);
    opaque.fill(Qt::white);
    for (int y = 60; y < 100; ++y)
      for (int x = 20; x < 140; ++x) opaque.setPixel(x, y, qRgb(0, 0, 0));
    layer = OwnMonochrome(opaque, 216);
    QCOMPARE(qAlpha(layer.pixel(108, 108)), 255);  // the black bar
    QCOMPARE(qAlpha(layer.pixel(108, 50)), 0);     // its white ground
  }

  // The preview under each mask: the picture over the background inside,
  // transparent outside; near a corner the squircle still shows what the
  // circle cuts.
  void previewUnderMasks_data() {
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("nearCorner");  // shown at 10 %, 10 % of the side
    QTest::newRow("circle") << int(IconMask::Circle) << false;
    QTest::newRow("squircle") << int(IconMask::Squircle) << true;
  }
  void previewUnderMasks() {
    QFETCH(int, mask);
    QFETCH(bool, nearCorner);
    QImage picture = Filled(144, QColor(0, 0, 0, 0));
    for (int y = 36; y < 108; ++y)
      for (int x = 36; x < 108; ++x) picture.setPixel(x, y, qRgb(200, 30, 60));  // the middle half
    const QImage preview = AdaptivePreview(picture, QColor(10, 20, 30), IconMask(mask), 96);
    QCOMPARE(preview.size(), QSize(96, 96));
    QCOMPARE(qAlpha(preview.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(preview.pixel(95, 95)), 0);
    QCOMPARE(QColor(preview.pixel(48, 48)), QColor(200, 30, 60));  // the picture
    QCOMPARE(QColor(preview.pixel(48, 4)), QColor(10, 20, 30));    // the background around it
    QCOMPARE(qAlpha(preview.pixel(10, 10)) == 255, nearCorner);
  }

  void edgeColour_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QColor>("edge");
    QTest::newRow("opaque") << Filled(144, QColor(30, 144, 255)) << QColor(30, 144, 255);
    QTest::newRow("transparent: white") << Filled(144, QColor(0, 0, 0, 0)) << QColor(255, 255, 255);
    QTest::newRow("half transparent, over white") << Filled(144, QColor(0, 0, 255, 128)) << QColor(127, 127, 255);
    QImage framed = Filled(144, QColor(0, 0, 0));
    for (int i = 0; i < 144; ++i) {
      framed.setPixel(i, 0, qRgb(0, 200, 0));
      framed.setPixel(i, 143, qRgb(0, 200, 0));
      framed.setPixel(0, i, qRgb(0, 200, 0));
      framed.setPixel(143, i, qRgb(0, 200, 0));
    }
    QTest::newRow("only the outer ring counts") << framed << QColor(0, 200, 0);
  }
  void edgeColour() {
    QFETCH(QImage, picture);
    QFETCH(QColor, edge);
    QCOMPARE(PictureEdgeColour(picture), edge);
    QCOMPARE(IconBackgroundOf(QString(), picture), edge);
  }

  void backgroundText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("lower case") << "#1e90ff" << true;
    QTest::newRow("upper case") << "#1E90FF" << true;
    QTest::newRow("no #") << "1e90ff" << false;
    QTest::newRow("five digits") << "#1e90f" << false;
    QTest::newRow("with alpha") << "#1e90ffaa" << false;
    QTest::newRow("short form") << "#fff" << false;
    QTest::newRow("a name") << "red" << false;
    QTest::newRow("not hexadecimal") << "#1e90fg" << false;
    QTest::newRow("blank after") << "#1e90ff " << false;
  }
  void backgroundText() {
    QFETCH(QString, text);
    QFETCH(bool, taken);
    QString error;
    QCOMPARE(CheckIconBackground(text, &error), taken);
    if (taken) {
      QCOMPARE(IconBackgroundText(IconBackgroundOf(text, Filled(144, Qt::black))), text.toLower());
    } else {
      QVERIFY2(error.contains("\"" + text + "\"") && error.contains("#1e90ff"), qPrintable(error));
    }
  }

  // The manifest names the icon the target has: the adaptive icon from 26,
  // whose mipmap name also resolves below 26 (to the drawable pictures).
  void manifestIconByLevel_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("icon");
    QTest::newRow("8") << 8 << "@drawable/ic_launcher";
    QTest::newRow("25") << 25 << "@drawable/ic_launcher";
    QTest::newRow("26") << 26 << "@mipmap/ic_launcher";
    QTest::newRow("36") << 36 << "@mipmap/ic_launcher";
  }
  void manifestIconByLevel() {
    QFETCH(int, level);
    QFETCH(QString, icon);
    QStringList lines{"<manifest>", "    <application android:icon=\"@drawable/ic_launcher\"",
                      "        android:label=\"@string/app_name\"", "        <activity android:icon=\"@drawable/x\""};
    const QStringList before = lines;
    UseLauncherIconOfLevel(level, &lines);
    QCOMPARE(lines[1], "    <application android:icon=\"" + icon + "\"");
    lines[1] = before[1];
    QCOMPARE(lines, before);  // nothing else
  }

  // What the generator writes: the six launcher pictures always, the
  // adaptive icon from target 26 on; its background the one asked for,
  // else the picture's edge.
  void generatorWritesTheAdaptiveIconFrom26_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("written");  // "" none
    QTest::newRow("25") << 25 << ""
                        << "";
    QTest::newRow("26, the edge colour") << 26 << ""
                                         << "#1e90ff";
    QTest::newRow("34, chosen") << 34 << "#AABBCC"
                                << "#aabbcc";
    QTest::newRow("34, a monochrome icon of its own") << 34 << "own monochrome"
                                                      << "#1e90ff";
  }
  void generatorWritesTheAdaptiveIconFrom26() {
    QFETCH(int, level);
    QFETCH(QString, background);
    QFETCH(QString, written);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(lwg::DataDir() + "/templates")));
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    BuildRequest in;
    in.icons.launcher = lwg::LauncherIcons();
    in.icons.picture = Filled(200, QColor(30, 144, 255));
    const bool ownMonochrome = background == "own monochrome";
    in.project.iconBackground = ownMonochrome ? QString() : background;
    if (ownMonochrome) in.icons.monochrome = RoundPicture(150);
    in.project.project = "LameX";
    in.project.packageId = "com.lame.app";
    in.project.appName = "Lame";
    in.project.target = QStringLiteral("android-%1").arg(level);
    in.project.appUrl = "https://example.com/";
    QDir().mkpath(p + "/src/com/lame/app");
    QDir().mkpath(p + "/res/layout");
    QString error;
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    for (const auto& d : LauncherDensities())
      QCOMPARE(QImage(p + "/res/" + d.second + "/ic_launcher.png").size(), QSize(d.first, d.first));
    const QString manifest = QString::fromUtf8(lwg::ReadAll(p + "/AndroidManifest.xml"));
    QCOMPARE(manifest.contains("android:icon=\"" + LauncherIconReference(level) + "\""), true);
    const bool adaptive = !written.isEmpty();
    QCOMPARE(QFileInfo::exists(p + "/res/mipmap-anydpi-v26/ic_launcher.xml"), adaptive);
    QCOMPARE(QFileInfo::exists(p + "/res/values/ic_launcher.xml"), adaptive);
    if (!adaptive) {
      QVERIFY(!QFileInfo::exists(p + "/res/mipmap-mdpi"));
      return;
    }
    QCOMPARE(lwg::ReadAll(p + "/res/mipmap-anydpi-v26/ic_launcher.xml"), qb::JoinLines(AdaptiveIconLines()));
    const QString values = QString::fromUtf8(lwg::ReadAll(p + "/res/values/ic_launcher.xml"));
    QVERIFY2(values.contains("<color name=\"ic_launcher_background\">" + written + "</color>"), qPrintable(values));
    QVERIFY2(values.contains("<item name=\"ic_launcher\" type=\"mipmap\">@drawable/ic_launcher</item>"),
             qPrintable(values));
    for (const auto& d : AdaptiveLayerDensities()) {
      const QImage fore(p + "/res/" + d.second + "/ic_launcher_foreground.png");
      const QImage mono(p + "/res/" + d.second + "/ic_launcher_monochrome.png");
      QCOMPARE(fore.size(), QSize(d.first, d.first));
      QCOMPARE(mono.size(), QSize(d.first, d.first));
      QCOMPARE(qAlpha(fore.pixel(0, 0)), 0);
      QCOMPARE(QColor(fore.pixel(d.first / 2, d.first / 2)), QColor(30, 144, 255));
      // The layer made from the picture, or from the user's own.
      QCOMPARE(mono.convertToFormat(QImage::Format_ARGB32),
               (ownMonochrome ? OwnMonochrome(in.icons.monochrome, d.first)
                              : AdaptiveMonochrome(in.icons.picture, QColor(written), d.first))
                   .convertToFormat(QImage::Format_ARGB32));
    }
  }

  // 512 x 512, RGBA of 8 bits, the sRGB chunk (and gAMA) before the
  // picture data, every chunk's CRC right, opaque to every corner, and
  // within 1024 KB even for a picture of noise (at the strongest
  // compression 915 KB; stored as it is, it would be over 1 MB).
  void storeIcon_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QColor>("corner");  // what the top left pixel shows
    QTest::newRow("round picture on its edge colour") << RoundPicture(160) << PictureEdgeColour(RoundPicture(160));
    QTest::newRow("opaque square") << Filled(144, QColor(200, 30, 60)) << QColor(200, 30, 60);
    QImage noise(512, 512, QImage::Format_ARGB32);
    QRandomGenerator random(29);
    for (int y = 0; y < noise.height(); ++y)
      for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, random.generate() | 0xFF000000u);
    QTest::newRow("noise") << noise << QColor();
  }
  void storeIcon() {
    QFETCH(QImage, picture);
    QFETCH(QColor, corner);
    QTemporaryDir dir;
    const QString path = StoreIconPath(dir.path() + "/APK-Final", "LameX");
    QCOMPARE(path, dir.path() + "/APK-Final/LameX-play-512.png");
    QDir().mkpath(dir.path() + "/APK-Final");
    QString error;
    QVERIFY2(WriteStoreIcon(picture, PictureEdgeColour(picture), path, &error), qPrintable(error));
    const QByteArray png = lwg::ReadAll(path);
    QVERIFY2(png.size() <= 1024 * 1024, qPrintable(QString::number(png.size())));
    const QList<PngChunk> chunks = Chunks(png);
    const QStringList types = Types(chunks);
    QVERIFY2(!chunks.isEmpty() && types.first() == "IHDR" && types.last() == "IEND", qPrintable(types.join(' ')));
    for (const PngChunk& c : chunks) QVERIFY2(c.crcRight, c.type.constData());
    const QByteArray ihdr = chunks.first().data;
    QCOMPARE(qFromBigEndian<quint32>(ihdr.constData()), 512u);
    QCOMPARE(qFromBigEndian<quint32>(ihdr.constData() + 4), 512u);
    QCOMPARE(int(ihdr[8]), 8);  // bits per sample
    QCOMPARE(int(ihdr[9]), 6);  // RGBA
    const qsizetype srgb = types.indexOf("sRGB");
    QVERIFY2(srgb > 0 && srgb < types.indexOf("IDAT"), qPrintable(types.join(' ')));
    QCOMPARE(chunks[srgb].data, QByteArray(1, '\0'));  // perceptual
    const qsizetype gama = types.indexOf("gAMA");
    QVERIFY(gama > 0 && gama < types.indexOf("IDAT"));
    QCOMPARE(qFromBigEndian<quint32>(chunks[gama].data.constData()), 45455u);
    QVERIFY(!types.contains("iCCP"));  // sRGB and iCCP must not both be there

    const QImage read(path);
    QCOMPARE(read.size(), QSize(512, 512));
    QVERIFY(read.hasAlphaChannel());
    const QImage argb = read.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 512; ++y)
      for (int x = 0; x < 512; ++x)
        QVERIFY2(qAlpha(argb.pixel(x, y)) == 255, qPrintable(QString("%1,%2").arg(x).arg(y)));
    if (corner.isValid()) QCOMPARE(QColor(argb.pixel(0, 0)), corner);
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreLauncherIcons)
#include "test_loomwright_core_launcher_icons.moc"
