#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The launcher icons of today's devices, made from the user's picture: the
// adaptive icon of Android 8 (API 26) and newer, whose layers are 108 dp
// square with the inner 72 dp safe from every launcher's mask, and its
// monochrome layer, which Android 13 themes. Older devices show the
// pictures of the drawable folders.
namespace lw {

// The lowest target that gets an adaptive icon.
inline constexpr int kAdaptiveIconLevel = 26;
bool UsesAdaptiveIcon(int apiLevel);

// The side of an adaptive layer and of its safe zone, in dp.
inline constexpr int kAdaptiveLayerDp = 108;
inline constexpr int kAdaptiveSafeDp = 72;

// Layer sizes in pixels and their folders, mdpi to xxxhdpi (108 to 432).
QList<QPair<int, QString>> AdaptiveLayerDensities();
// The square of a layer of `size` pixels that the picture fills: the safe
// zone, centred.
QRect AdaptiveSafeZone(int size);

// The foreground layer: the picture scaled into the safe zone, transparent
// around it.
QImage AdaptiveForeground(const QImage& picture, int size);
// The monochrome layer, one colour (white; the launcher tints it), shows
// where the foreground laid on `background` differs from it: a colour
// within kMonochromeLow of the background (in its most different channel,
// 0 to 255) is left out, from kMonochromeHigh on it shows whole, between the
// two in part (anti-aliased edges stay soft). So a square photo keeps its
// shapes, and a letter on a logo of the background's colour stays a hole.
inline constexpr int kMonochromeLow = 24;
inline constexpr int kMonochromeHigh = 72;
QImage AdaptiveMonochrome(const QImage& picture, const QColor& background, int size);
// The monochrome layer from a picture of the user's own: its alpha where it
// has transparency, else where it differs from its edge colour.
QImage OwnMonochrome(const QImage& picture, int size);

// The colour of the picture's outermost ring of pixels, as they show on a
// white ground (a transparent edge is white), averaged.
QColor PictureEdgeColour(const QImage& picture);

// The background colour written as "#rrggbb", and read back: exactly "#"
// and six hexadecimal digits. False with the reason otherwise.
QString IconBackgroundText(const QColor& colour);
bool CheckIconBackground(const QString& text, QString* error);
// The background the icons get: `text` when set, else the picture's edge
// colour. `text` must have passed CheckIconBackground.
QColor IconBackgroundOf(const QString& text, const QImage& picture);

// What a launcher shows of the adaptive icon, `size` pixels square: the
// inner 72 dp of the layers (background colour under the foreground) cut to
// a circle or to a squircle (|x|^4 + |y|^4 <= 1), transparent outside.
enum class IconMask { Circle, Squircle };
QImage AdaptivePreview(const QImage& picture, const QColor& background, IconMask mask, int size);

// The manifest's icon attribute for the target: "@mipmap/ic_launcher" where
// the adaptive icon is written, else "@drawable/ic_launcher".
QString LauncherIconReference(int apiLevel);
// Points the manifest's application icon at LauncherIconReference.
void UseLauncherIconOfLevel(int apiLevel, QStringList* manifestLines);

// res/mipmap-anydpi-v26/ic_launcher.xml: the three layers.
QStringList AdaptiveIconLines();
// res/values/ic_launcher.xml: the background colour, and the launcher icon
// of the levels below 26 (the drawable pictures) under the mipmap name.
QStringList LauncherValuesLines(const QColor& background);

// Writes the adaptive icon into the project's res folder: the two files
// above and the foreground and monochrome layers of every density, the
// monochrome one from `monochrome` when given (OwnMonochrome), else from
// the picture (AdaptiveMonochrome).
bool WriteAdaptiveIcon(const QString& projectFolder, const QImage& picture, const QColor& background,
                       const QImage& monochrome, QString* error);
// Reads the monochrome icon's picture from `path`: it must be a picture,
// square and at least 144 pixels, as the icon. False, `picture` null, with
// the reason otherwise.
bool LoadMonochromePicture(const QString& path, QImage* picture, QString* error);

// Whether a picture (read from `path`) can become the launcher icons: false,
// with the reason in `error`, when it is not square or smaller than 144
// pixels.
bool CheckLauncherPicture(const QImage& picture, const QString& path, QString* error);

}  // namespace lw
