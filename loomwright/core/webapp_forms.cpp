#include "webapp_forms.h"

#include <QDir>

#include "offline_cache.h"
#include "program_folder.h"
#include "text_file.h"
#include "webapp_icons.h"

namespace lw::web {

namespace {

// The smallest side a picture may have to become icons.
constexpr int kSmallestIconPicture = 128;

QString CheckIconPicture(const QSize& size, const QString& notSquare, const QString& tooSmall) {
  if (size.width() != size.height()) return notSquare;
  if (size.width() < kSmallestIconPicture) return tooSmall;
  return QString();
}

QStringList Names(const char* const (&names)[3]) {
  return {QLatin1String(names[0]), QLatin1String(names[1]), QLatin1String(names[2])};
}

QVector<int> Sizes(const int (&sizes)[3]) { return {sizes[0], sizes[1], sizes[2]}; }

}  // namespace

QString DefaultIconPicturePath() { return qb::DataFile(QStringLiteral("Res/EmptyApp.png")); }

QString CheckChromeIconPicture(const QSize& size) {
  return CheckIconPicture(size, ChromeSquareMessage(), ChromeTooSmallMessage());
}

QString CheckFirefoxIconPicture(const QSize& size) {
  return CheckIconPicture(size, FirefoxSquareMessage(), FirefoxTooSmallMessage());
}

QString CheckChromeIcons(const QVector<QImage>& icons) {
  return icons.size() == 3 ? QString() : ChromeNoIconMessage();
}

QString CheckFirefoxIcons(const QVector<QImage>& icons) {
  return icons.size() == 3 ? QString() : FirefoxNoIconMessage();
}

QVector<QImage> MakeChromeIcons(const QImage& picture) { return MakeSquareIcons(picture, Sizes(kChromeIconSizes)); }

QVector<QImage> MakeFirefoxIcons(const QImage& picture) { return MakeSquareIcons(picture, Sizes(kFirefoxIconSizes)); }

QStringList ChromeIconFileNames() { return Names(kChromeIconFiles); }

QStringList FirefoxIconFileNames() { return Names(kFirefoxIconFiles); }

bool AmazonPermissionsWanted(const AmazonManifestFields& fields) {
  return fields.geolocation || fields.purchases || fields.authentication;
}

bool WriteChromeApp(const ChromeManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                    QString* error) {
  return qb::WriteLines(QDir(folder).filePath(QStringLiteral("manifest.json")), ChromeManifestLines(fields), error) &&
         SaveIcons(icons, ChromeIconFileNames(), folder, error);
}

bool WriteFirefoxApp(const FirefoxManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                     qb::Flavour flavour, QString* error) {
  const QDir dir(folder);
  if (fields.offlineCache &&
      !qb::WriteLines(dir.filePath(QStringLiteral("offline.appcache")),
                      OfflineCacheLines(ListFolderFiles(folder, flavour)), error))
    return false;
  return SaveIcons(icons, FirefoxIconFileNames(), folder, error) &&
         qb::WriteLines(dir.filePath(QStringLiteral("manifest.webapp")), FirefoxManifestLines(fields), error);
}

bool WriteAmazonApp(const AmazonManifestFields& fields, const QString& folder, QString* error) {
  return qb::WriteLines(QDir(folder).filePath(QStringLiteral("web-app-manifest.json")), AmazonManifestLines(fields),
                        error);
}

}  // namespace lw::web
