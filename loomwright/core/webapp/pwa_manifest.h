#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

// An installable web app: the W3C web app manifest (manifest.webmanifest),
// its icons, the service worker that keeps the app's files for offline use
// (sw.js), and the lines its start page needs.
namespace lw::web {

// What the Web App (PWA) window holds, and "manifest pwa" takes, when it
// writes. Display and orientation are the manifest's own words.
struct PwaManifestFields {
  QString name;
  QString shortName;
  QString description;
  QString startPage = QStringLiteral("index.html");
  QString scope;  // empty: the app's folder
  QString display = QStringLiteral("standalone");
  QString orientation = QStringLiteral("any");
  QString themeColor = QStringLiteral("#ffffff");
  QString backgroundColor = QStringLiteral("#ffffff");
  QString lang;
  QString id;
  bool serviceWorker = false;
  bool editStartPage = false;
};

// The choices, in the order the window lists them (the first is the default).
QStringList PwaDisplays();      // standalone, fullscreen, minimal-ui, browser
QStringList PwaOrientations();  // any, portrait, landscape

// The longest short name that home screens show whole, as advised.
inline constexpr int kPwaShortNameAdvised = 12;
// The picture size the largest icon is made at; smaller ones are scaled up.
inline constexpr int kPwaPictureAdvised = 512;

// True for "#rrggbb".
bool IsHexColour(const QString& text);

// Why the manifest cannot be written from these fields, one message per
// problem; empty when it may be.
QStringList PwaProblems(const PwaManifestFields& fields);

// What is written all the same but should be known: a long short name, a
// picture under 512 pixels (a null size: none is checked), a display that
// browsers do not install.
QStringList PwaWarnings(const PwaManifestFields& fields, const QSize& picture);

// Whether a picture of `size` can become the icons, else why not (not
// square).
bool CheckPwaIconPicture(const QSize& size, QString* error);

// The message for display "browser", which the window shows beside the field.
QString PwaBrowserDisplayNote();

// The scope as written: the app's folder ("./") when none is given.
QString PwaScope(const PwaManifestFields& fields);

// The lines of manifest.webmanifest.
QStringList PwaManifestLines(const PwaManifestFields& fields);

// The icons, in this order of files: 192 and 512 pixels (purpose "any")
// and a maskable one of 512.
inline constexpr int kPwaIconSizes[3] = {192, 512, 512};
inline const char* const kPwaIconFiles[3] = {"icon-192.png", "icon-512.png", "icon-maskable-512.png"};
QStringList PwaIconFileNames();

// The square that the maskable icon's picture fills: centred, wholly inside
// the safe circle (its diameter 80% of the icon's side), so no shape a
// launcher cuts the icon to can cut into the picture.
QRect MaskableSafeSquare(int iconSize);

// The three icons made from a square `picture`; the maskable one is the
// picture on `background` inside MaskableSafeSquare. Empty for a null
// picture.
QVector<QImage> MakePwaIcons(const QImage& picture, const QColor& background);

// The lines the start page's <head> needs: the manifest link and, with the
// service worker, the script that registers it; both relative to the start
// page's own folder.
QStringList StartPageHeadLines(const PwaManifestFields& fields);

// The start page's path below the app's folder ("./", query and fragment
// dropped, percent-decoded).
QString StartPageFile(const PwaManifestFields& fields);

enum class StartPageEdit {
  NotAsked,      // the user adds the lines
  Inserted,      // the missing lines were put after <head>
  AlreadyThere,  // nothing was missing; the page is not written
  NoHead,        // the page has no <head>: left untouched
  Missing,       // there is no such page in the folder
};

// `page` with those of `lines` that it does not hold yet inserted right
// after its <head> tag, each on a line of its own in the page's own line
// ending. `result` says which case it was; the page comes back unchanged
// unless it is Inserted.
QByteArray InsertHeadLines(const QByteArray& page, const QStringList& lines, StartPageEdit* result);

// The lines of sw.js: precaches `urls` (relative to sw.js) in a cache named
// by `version`, takes over at once and deletes this app's older caches,
// answers from the cache first and from the network for anything else.
QStringList ServiceWorkerLines(const QStringList& urls, const QString& version);

// The messages of the window and the command about the start page.
QString StartPageEditNote(StartPageEdit edit, const QString& startPage);

}  // namespace lw::web
