#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace lw::web {

// What the Firefox OS dialog holds when it generates.
struct FirefoxManifestFields {
  QString appName;
  QString description;
  QString launchPath;
  QString developerName;
  QString developerUrl;
  bool useGeolocation = false;
  QString geolocationReason;
  bool useStorage = false;
  QString storageReason;
  bool offlineCache = false;
  int orientation = 0;  // 0 landscape and portrait, 1 landscape, 2 portrait, -1 none
  bool fullscreen = true;
};

// True when `launchPath` is a path inside the app, as the manifest's
// launch_path must be: relative to the app's folder or to its origin ("/"),
// with no scheme ("http:", "javascript:"), no other host ("//host") and no
// ".." that climbs above the app's folder (percent-encoded or not). A query
// or fragment after the path is left alone.
bool IsPathInsideApp(const QString& launchPath);

// One failed field check: its message, and whether the dialog turns to its
// "Permissions" page for it.
struct FieldProblem {
  QString message;
  bool permissionsPage = false;
};

// Every failed check, in the order the dialog shows them; empty when the
// fields may be written.
QVector<FieldProblem> CheckFirefoxFields(const FirefoxManifestFields& fields);

// The lines of manifest.webapp.
QStringList FirefoxManifestLines(const FirefoxManifestFields& fields);

// The lines of offline.appcache for the files listed (relative paths).
QStringList OfflineCacheLines(const QStringList& relativePaths);

// Icon sizes of the Firefox OS app, in the order of their files below.
inline constexpr int kFirefoxIconSizes[3] = {128, 60, 30};
inline const char* const kFirefoxIconFiles[3] = {"icon_128.png", "icon_60.png", "icon_30.png"};

// Text messages of the dialog.
QString FirefoxLaunchPathHelp();
QString FirefoxSquareMessage();
QString FirefoxTooSmallMessage();
QString FirefoxNoIconMessage();

}  // namespace lw::web
