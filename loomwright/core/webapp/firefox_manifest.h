#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "webapp_fields.h"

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

// One failed field check: its message, and whether the dialog turns to its
// "Permissions" page for it.
struct FieldProblem {
  QString message;
  bool permissionsPage = false;
};

// Every failed check, in the order the dialog shows them; empty when the
// fields may be written.
QVector<FieldProblem> FirefoxFieldProblems(const FirefoxManifestFields& fields);

// The lines of manifest.webapp.
QStringList FirefoxManifestLines(const FirefoxManifestFields& fields);

// The lines of offline.appcache for the files listed (relative paths).
QStringList OfflineCacheLines(const QStringList& relativePaths);

// Icon sizes of the Firefox OS app, in the order of their files below; the
// last two are the ones KaiOS 2.5 asks for (56 required, 112 advised).
inline constexpr int kFirefoxIconSizes[5] = {128, 60, 30, 56, 112};
inline const char* const kFirefoxIconFiles[5] = {"icon_128.png", "icon_60.png", "icon_30.png", "icon_56.png",
                                                 "icon_112.png"};

// The dialog's note: what this target serves today.
QString FirefoxTargetNote();

// Text messages of the dialog.
QString FirefoxLaunchPathHelp();
QString FirefoxSquareMessage();
QString FirefoxTooSmallMessage();
QString FirefoxNoIconMessage();

}  // namespace lw::web
