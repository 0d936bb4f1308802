#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "amazon_manifest.h"
#include "chrome_manifest.h"
#include "firefox_manifest.h"
#include "offline_cache.h"
#include "platform.h"
#include "pwa_manifest.h"
#include "webapp_fields.h"

// What the Chrome, Firefox OS and Amazon web-app windows do with their
// fields, as plain functions: which picture may become the icons, which
// files are written into the chosen folder and in what order.
namespace lw::web {

// The picture every icon is made from until the user picks one: Res/EmptyApp.png
// in the program folder.
QString DefaultIconPicturePath();

// Whether a picture of `size` can become the app's icons, else why not (not
// square, or under 128 pixels a side). Each app words it its own way.
bool CheckChromeIconPicture(const QSize& size, QString* error);
bool CheckFirefoxIconPicture(const QSize& size, QString* error);

// Whether the prepared icons can be written, else why not (not one per file
// name, so the manifest would name icons that are missing).
bool CheckChromeIcons(const QVector<QImage>& icons, QString* error);
bool CheckFirefoxIcons(const QVector<QImage>& icons, QString* error);

// The icons of each app in the order of their file names: made from one
// square picture (an empty list for a null picture).
QVector<QImage> MakeChromeIcons(const QImage& picture);
QVector<QImage> MakeFirefoxIcons(const QImage& picture);
QStringList ChromeIconFileNames();
QStringList FirefoxIconFileNames();

// Why the Chrome manifest cannot be written from these fields, one message
// per problem in the order the window shows them: an empty name, a web
// address as typed that has a scheme of its own or, as ChromeLocation
// completes it, is not an http(s) address with a host, a local file that is
// no path inside the app, a support address that is given but no such
// address. Empty when it may be written.
QStringList ChromeFieldProblems(const ChromeManifestFields& fields);

// True when the Amazon manifest asks for at least one permission.
bool AmazonPermissionsWanted(const AmazonManifestFields& fields);

// Writes manifest.json (the location completed by ChromeLocation), then the
// three icons, into `folder`. Every file is replaced whole; the first
// failure stops the run and `error` names the file.
bool WriteChromeApp(const ChromeManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                    QString* error);

// Writes offline.appcache (when asked, listing the folder as it is before
// this run, by `flavour`'s separator, each path as CacheEntryUrl gives it), then the three icons, then
// manifest.webapp into `folder`. Stops at the first failure, naming the file.
// A file the cache cannot list (a name no URL names exactly, a link out of
// the folder) is left out, with a line in `warnings` naming it.
bool WriteFirefoxApp(const FirefoxManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                     qb::Flavour flavour, QString* error, QStringList* warnings = nullptr);

// Writes web-app-manifest.json into `folder`.
bool WriteAmazonApp(const AmazonManifestFields& fields, const QString& folder, QString* error);

// What writing the installable web app did.
struct PwaWriteResult {
  QStringList written;     // file names below the folder, in the order written
  QStringList cached;      // the service worker's list of files (relative URLs)
  qint64 cachedBytes = 0;  // their size together
  StartPageEdit startPage = StartPageEdit::NotAsked;
  QString otherWorker;      // what the start page registers instead of sw.js
  QStringList notes;        // what the folder lacks (the start page for the worker)
  QStringList warnings;     // the files left out of the list, one line each
  QStringList servedTypes;  // ServedTypeLines of the listed files
};

// The service worker's list for `folder` once `generated` are written into
// it: every regular file (ListAppFolder, '/' between folders) but hidden
// ones (".well-known" is kept) and those over `maxFileSize`, the generated
// ones put where the listing would find them, sw.js left out, each as
// CacheEntryUrl gives it; and what was left out.
struct PwaCache {
  QStringList urls;
  QStringList files;  // the same files, '/'-relative paths to read them by
  QVector<LeftOutFile> leftOut;
};
PwaCache PwaCacheFiles(const QString& folder, const QStringList& generated, qint64 maxFileSize);
QStringList PwaCacheList(const QString& folder, const QStringList& generated);

// True when `folder` holds a sw.js that Loomwright did not write, which a
// run with the service worker would replace; the command line's message.
bool HasForeignServiceWorker(const QString& folder);
QString ForeignServiceWorkerMessage(const QString& folder);

// What both front ends say about the start page after writing, and the
// lines the user still has to put into it.
QString PwaStartPageNote(const PwaManifestFields& fields, const PwaWriteResult& result);
QStringList PwaStartPageLinesToAdd(const PwaManifestFields& fields, const PwaWriteResult& result);

// "The service worker keeps N files for offline use, X MiB together (B bytes)."
QString PwaCacheSummary(const PwaWriteResult& result);

// The cache version: the start of the SHA-256 of the listed names and of
// their contents, hex. `contents` gives a file's bytes by its URL; false
// when one cannot be read (`error` names it).
bool PwaCacheVersion(const QStringList& urls, const std::function<bool(const QString&, QByteArray*)>& contents,
                     QString* version);

// Writes the three icons (made from `picture`), manifest.webmanifest (with
// the members of the folder's own that Loomwright does not write), the
// start page with its lines (when asked and missing) and, last, sw.js (when
// asked) into `folder`; each file is replaced atomically and keeps its mode.
// Everything is made first and every file checked for writing: a folder's
// manifest that is no JSON object, a sw.js of the user's own (unless
// fields.replaceServiceWorker) or a file that cannot be written stops it
// before anything is written. Then it stops at the first failure, naming the
// file. The fields must have passed PwaProblems.
bool WritePwaApp(const PwaManifestFields& fields, const QImage& picture, const QString& folder, PwaWriteResult* result,
                 QString* error);

}  // namespace lw::web
