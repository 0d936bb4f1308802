#include "webapp_forms.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include "offline_cache.h"
#include "program_folder.h"
#include "text_file.h"
#include "webapp_icons.h"
#include "webapp_json.h"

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

bool IsWebAddress(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= 32) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 32) --end;
  const QString address = text.mid(begin, end - begin);
  for (const QChar c : address)
    if (c.unicode() <= 32 || c.unicode() == 127) return false;
  if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
      !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return false;
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty();
}

namespace {

// True when `text` starts with a scheme of its own ("javascript:",
// "mailto:", "http:/x"), which "http://" in front would only hide. A host
// and port ("example.org:8080") is no scheme.
bool StartsWithScheme(const QString& text) {
  static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  return !text.contains(QLatin1String("://")) && scheme.match(text).hasMatch();
}

}  // namespace

QStringList CheckChromeFields(const ChromeManifestFields& fields) {
  QStringList problems;
  if (IsBlank(fields.name)) problems << QStringLiteral("The app name is empty.");
  if (!fields.localFile &&
      (StartsWithScheme(fields.location) || !IsWebAddress(ChromeLocation(fields.location, false))))
    problems << QStringLiteral(
        "The app's web address is not an http:// or https:// address with a host,\r"
        "like https://www.example.com/game/");
  if (!IsBlank(fields.supportUrl) && !IsWebAddress(fields.supportUrl))
    problems << QStringLiteral(
        "The support address is not an http:// or https:// address with a host,\r"
        "like https://www.example.com/help/");
  return problems;
}

bool AmazonPermissionsWanted(const AmazonManifestFields& fields) {
  return fields.geolocation || fields.purchases || fields.authentication;
}

bool WriteChromeApp(const ChromeManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                    QString* error) {
  ChromeManifestFields written = fields;
  written.location = ChromeLocation(fields.location, fields.localFile);
  return qb::WriteLines(QDir(folder).filePath(QStringLiteral("manifest.json")), ChromeManifestLines(written), error) &&
         SaveIcons(icons, ChromeIconFileNames(), folder, error);
}

bool WriteFirefoxApp(const FirefoxManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                     qb::Flavour flavour, QString* error) {
  const QDir dir(folder);
  if (fields.offlineCache) {
    QStringList entries = ListFolderFiles(folder, flavour);
    for (QString& entry : entries) entry = CacheEntryUrl(entry, flavour);
    if (!qb::WriteLines(dir.filePath(QStringLiteral("offline.appcache")), OfflineCacheLines(entries), error))
      return false;
  }
  return SaveIcons(icons, FirefoxIconFileNames(), folder, error) &&
         qb::WriteLines(dir.filePath(QStringLiteral("manifest.webapp")), FirefoxManifestLines(fields), error);
}

bool WriteAmazonApp(const AmazonManifestFields& fields, const QString& folder, QString* error) {
  return qb::WriteLines(QDir(folder).filePath(QStringLiteral("web-app-manifest.json")), AmazonManifestLines(fields),
                        error);
}

}  // namespace lw::web
