#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include "amazon_manifest.h"
#include "chrome_manifest.h"
#include "firefox_manifest.h"
#include "platform.h"

// What the Chrome, Firefox OS and Amazon web-app windows do with their
// fields, as plain functions: which picture may become the icons, which
// files are written into the chosen folder and in what order.
namespace lw::web {

// The picture every icon is made from until the user picks one: Res/EmptyApp.png
// in the program folder.
QString DefaultIconPicturePath();

// Why a picture of `size` cannot become the app's icons (not square, or
// under 128 pixels a side); empty when it can. Each app words it its own way.
QString CheckChromeIconPicture(const QSize& size);
QString CheckFirefoxIconPicture(const QSize& size);

// Why the prepared icons cannot be written (there are not three of them, so
// the manifest would name icons that are missing); empty when they can.
QString CheckChromeIcons(const QVector<QImage>& icons);
QString CheckFirefoxIcons(const QVector<QImage>& icons);

// The icons of each app in the order of their file names: made from one
// square picture (an empty list for a null picture).
QVector<QImage> MakeChromeIcons(const QImage& picture);
QVector<QImage> MakeFirefoxIcons(const QImage& picture);
QStringList ChromeIconFileNames();
QStringList FirefoxIconFileNames();

// True when the Amazon manifest asks for at least one permission.
bool AmazonPermissionsWanted(const AmazonManifestFields& fields);

// Writes manifest.json, then the three icons, into `folder`. Every file is
// replaced whole; the first failure stops the run and `error` names the file.
bool WriteChromeApp(const ChromeManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                    QString* error);

// Writes offline.appcache (when asked, listing the folder as it is before
// this run, by `flavour`'s separator), then the three icons, then
// manifest.webapp into `folder`. Stops at the first failure, naming the file.
bool WriteFirefoxApp(const FirefoxManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                     qb::Flavour flavour, QString* error);

// Writes web-app-manifest.json into `folder`.
bool WriteAmazonApp(const AmazonManifestFields& fields, const QString& folder, QString* error);

}  // namespace lw::web
