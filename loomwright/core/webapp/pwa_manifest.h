#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "start_page.h"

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
  QString id;  // empty: PwaId's default
  bool serviceWorker = false;
  bool editStartPage = false;
  qint64 maxFileSize = 2 * 1024 * 1024;  // larger files are not kept offline
  bool replaceServiceWorker = false;     // a sw.js that Loomwright did not write may be replaced
};

// A size as --max-file-size takes it: bytes, or a number with K, KiB, M,
// MiB, G or GiB after it (1024 each step); more than zero.
bool ReadFileSize(const QString& text, qint64* bytes, QString* error);

// The choices, in the order the window lists them (the first is the default).
QStringList PwaDisplays();      // standalone, fullscreen, minimal-ui, browser
QStringList PwaOrientations();  // any, natural, portrait, landscape and their -primary and -secondary

// The longest short name that home screens show whole, as advised.
inline constexpr int kPwaShortNameAdvised = 12;
// The picture size the largest icon is made at; smaller ones are scaled up.
inline constexpr int kPwaPictureAdvised = 512;
// The smallest icon browsers install an app with (Chromium's rule).
inline constexpr int kPwaPictureSmallest = 144;

// Why the manifest cannot be written from these fields, one message per
// problem; empty when it may be.
QStringList PwaProblems(const PwaManifestFields& fields);

// What is written all the same but should be known: a long short name, a
// picture under 512 pixels (a null size: none is checked), a display that
// browsers do not install.
QStringList PwaWarnings(const PwaManifestFields& fields, const QSize& picture);

// Whether a picture of `size` can become the icons, else why not (not
// square, or under kPwaPictureSmallest pixels).
bool CheckPwaIconPicture(const QSize& size, QString* error);

// The message for display "browser", which the window shows beside the field.
QString PwaBrowserDisplayNote();

// The scope as written: the app's folder ("./") when none is given.
QString PwaScope(const PwaManifestFields& fields);

// The id as written: the one given, else, with a scope given from the site's
// root ("/app/", taken as the app folder's address), the start page's path
// from the root ("/app/index.html"); else none, and browsers take the start
// page's address for it.
QString PwaId(const PwaManifestFields& fields);

// The lines of manifest.webmanifest. `kept` are the members of the folder's
// manifest as it is (JsonObjectMembers), raw: those that Loomwright does
// not write follow its own, as they were.
QStringList PwaManifestLines(const PwaManifestFields& fields, const QVector<QPair<QString, QByteArray>>& kept = {});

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

// The start page's file below the app's folder ("./", query and fragment
// dropped, percent-decoded); a folder ("./", "game/") is its index.html, as
// servers answer it.
QString StartPageFile(const PwaManifestFields& fields);

// The lines of sw.js: precaches `urls` (relative to sw.js) in a cache named
// by `version`, takes over at once and deletes this app's older caches,
// answers from the cache first and from the network for anything else. A
// page the user opens (a navigation) is found without its query; a folder's
// address is answered by its index.html, the app's folder and the scope by
// the start page `startUrl` (relative to sw.js, as the manifest gives it,
// as is `scope`).
QStringList ServiceWorkerLines(const QStringList& urls, const QString& version, const QString& startUrl,
                               const QString& scope = QStringLiteral("./"));

// True when `worker` (a sw.js as read) is one that Loomwright wrote: its
// first line is the comment ServiceWorkerLines begins with.
bool IsLoomwrightServiceWorker(const QByteArray& worker);

// The lines that say which content types the server must send for the
// listed files whose types servers often get wrong (.wasm, .mjs,
// .webmanifest); empty when there are none.
QStringList ServedTypeLines(const QStringList& files);

}  // namespace lw::web
