#pragma once

#include <QString>
#include <QStringList>

namespace lw::web {

// What the Chrome dialog holds when it writes.
struct ChromeManifestFields {
  QString name;
  QString description;
  QString supportUrl;
  bool localFile = false;  // false: the location is a web address
  QString location;
  bool offline = false;
};

// The location as written: a web address without "://" gets "http://" in
// front; a local file name is left alone.
QString ChromeLocation(const QString& location, bool localFile);

// The lines of manifest.json (the location is taken as it is given).
QStringList ChromeManifestLines(const ChromeManifestFields& fields);

inline constexpr int kChromeIconSizes[3] = {128, 48, 16};
inline const char* const kChromeIconFiles[3] = {"icon_128.png", "icon_48.png", "icon_16.png"};

// The dialog's note: what this target serves today.
QString ChromeTargetNote();

QString ChromeSquareMessage();
QString ChromeTooSmallMessage();
QString ChromeNoIconMessage();

}  // namespace lw::web
