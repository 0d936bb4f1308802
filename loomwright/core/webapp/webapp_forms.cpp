#include "webapp_forms.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUrl>

#include <iterator>

#include "check.h"
#include "offline_cache.h"
#include "program_folder.h"
#include "regular_file.h"
#include "text_file.h"
#include "webapp_icons.h"
#include "webapp_json.h"

namespace lw::web {

namespace {

// The smallest side a picture may have to become icons.
constexpr int kSmallestIconPicture = 128;

bool CheckIconPicture(const QSize& size, const QString& notSquare, const QString& tooSmall, QString* error) {
  if (size.width() != size.height()) return qb::Fail(error, notSquare);
  if (size.width() < kSmallestIconPicture) return qb::Fail(error, tooSmall);
  return true;
}

template <std::size_t N>
QStringList Names(const char* const (&names)[N]) {
  QStringList list;
  for (const char* name : names) list << QLatin1String(name);
  return list;
}

template <std::size_t N>
QVector<int> Sizes(const int (&sizes)[N]) {
  return QVector<int>(std::begin(sizes), std::end(sizes));
}

}  // namespace

QString DefaultIconPicturePath() { return qb::DataFile(QStringLiteral("Res/EmptyApp.png")); }

bool CheckChromeIconPicture(const QSize& size, QString* error) {
  return CheckIconPicture(size, ChromeSquareMessage(), ChromeTooSmallMessage(), error);
}

bool CheckFirefoxIconPicture(const QSize& size, QString* error) {
  return CheckIconPicture(size, FirefoxSquareMessage(), FirefoxTooSmallMessage(), error);
}

bool CheckChromeIcons(const QVector<QImage>& icons, QString* error) {
  return icons.size() == qsizetype(std::size(kChromeIconFiles)) || qb::Fail(error, ChromeNoIconMessage());
}

bool CheckFirefoxIcons(const QVector<QImage>& icons, QString* error) {
  return icons.size() == qsizetype(std::size(kFirefoxIconFiles)) || qb::Fail(error, FirefoxNoIconMessage());
}

QVector<QImage> MakeChromeIcons(const QImage& picture) { return MakeSquareIcons(picture, Sizes(kChromeIconSizes)); }

QVector<QImage> MakeFirefoxIcons(const QImage& picture) { return MakeSquareIcons(picture, Sizes(kFirefoxIconSizes)); }

QStringList ChromeIconFileNames() { return Names(kChromeIconFiles); }

QStringList FirefoxIconFileNames() { return Names(kFirefoxIconFiles); }

namespace {

// True when `text` starts with a scheme of its own ("javascript:",
// "mailto:", "http:/x"), which "http://" in front would only hide. A host
// and port ("example.org:8080") is no scheme.
bool StartsWithScheme(const QString& text) {
  static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  return !text.contains(QLatin1String("://")) && scheme.match(text).hasMatch();
}

}  // namespace

QStringList ChromeFieldProblems(const ChromeManifestFields& fields) {
  QStringList problems;
  if (IsBlank(fields.name)) problems << QStringLiteral("The app name is empty.");
  if (!fields.localFile &&
      (StartsWithScheme(fields.location) || !IsWebAddress(ChromeLocation(fields.location, false))))
    problems << QStringLiteral(
        "The app's web address is not an http:// or https:// address with a host,\r"
        "like https://www.example.com/game/");
  if (fields.localFile && !IsPathInsideApp(fields.location))
    problems << NotPathInsideAppMessage(QStringLiteral("The app's local file"), fields.location,
                                        QStringLiteral("\"index.html\" or \"game/start.html\""));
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

namespace {

QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return bytes;
}

QString UpperKey(const QString& name) {
  QString key = name;
  for (QChar& ch : key) ch = ch.toUpper();
  return key;
}

}  // namespace

QStringList PwaCacheList(const QString& folder, const QStringList& generated) {
  // The folder's own files come first in the listing, in name order without
  // regard to case; the generated files join them there.
  QStringList top, nested;
  for (const QString& entry : ListFolderFiles(folder, qb::Flavour::Linux))
    (entry.contains(QLatin1Char('/')) ? nested : top) << entry;
  for (const QString& name : generated)
    if (!top.contains(name) && !nested.contains(name)) top << name;
  top.removeAll(QStringLiteral("sw.js"));
  std::sort(top.begin(), top.end(), [](const QString& a, const QString& b) {
    const int c = UpperKey(a).compare(UpperKey(b));
    return c != 0 ? c < 0 : a < b;
  });
  QStringList urls;
  for (const QString& entry : top + nested) urls << CacheEntryUrl(entry, qb::Flavour::Linux);
  return urls;
}

bool PwaCacheVersion(const QStringList& urls, const std::function<bool(const QString&, QByteArray*)>& contents,
                     QString* version) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& url : urls) {
    QByteArray bytes;
    if (!contents(url, &bytes)) return false;
    const QByteArray name = url.toUtf8();
    hash.addData(QByteArray::number(name.size()) + ':' + name + ':' + QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
  }
  *version = QString::fromLatin1(hash.result().toHex().left(16));
  return true;
}

bool WritePwaApp(const PwaManifestFields& fields, const QImage& picture, const QString& folder,
                 PwaWriteResult* result, QString* error) {
  const QDir dir(folder);
  *result = PwaWriteResult();
  // Everything is made in memory first: the service worker's cache version
  // is taken from the files as they will be.
  QHash<QString, QByteArray> generated;
  QStringList order;
  const QVector<QImage> icons = MakePwaIcons(picture, QColor(fields.backgroundColor));
  const QStringList iconNames = PwaIconFileNames();
  for (int i = 0; i < icons.size() && i < iconNames.size(); ++i) {
    generated.insert(iconNames[i], PngBytes(icons[i]));
    order << iconNames[i];
  }
  generated.insert(QStringLiteral("manifest.webmanifest"), qb::JoinLines(PwaManifestLines(fields)));
  order << QStringLiteral("manifest.webmanifest");

  const QString startPage = StartPageFile(fields);
  const QString startPath = dir.filePath(startPage);
  const bool startPageThere = QFileInfo(startPath).isFile();
  if (fields.editStartPage) {
    result->startPage = StartPageEdit::Missing;
    if (startPageThere) {
      QByteArray page;
      if (!qb::ReadFile(startPath, &page, error)) return false;
      const QByteArray edited = InsertHeadLines(page, StartPageHeadLines(fields), &result->startPage);
      if (result->startPage == StartPageEdit::Inserted) {
        generated.insert(startPage, edited);
        order << startPage;
      }
    }
  }

  if (fields.serviceWorker) {
    if (!startPageThere)
      result->notes << QStringLiteral(
                           "There is no %1 in the folder, so the service worker cannot keep the start page for "
                           "offline use.")
                           .arg(startPage);
    QStringList names = generated.keys();
    result->cached = PwaCacheList(folder, names);
    // An entry's file by its listed name; generated files by their bytes.
    QHash<QString, QString> fileOfUrl;
    for (const QString& name : names) fileOfUrl.insert(CacheEntryUrl(name, qb::Flavour::Linux), name);
    QString version;
    const auto contents = [&](const QString& url, QByteArray* bytes) {
      const QString name = fileOfUrl.value(url);
      if (!name.isEmpty() && generated.contains(name)) {
        *bytes = generated.value(name);
        return true;
      }
      return qb::ReadFile(dir.filePath(QUrl::fromPercentEncoding(url.toUtf8())), bytes, error);
    };
    if (!PwaCacheVersion(result->cached, contents, &version)) return false;
    generated.insert(QStringLiteral("sw.js"), qb::JoinLines(ServiceWorkerLines(result->cached, version)));
    order << QStringLiteral("sw.js");
  }

  // The worker last: a browser that sees the new sw.js finds every file it lists.
  for (const QString& name : order) {
    if (!qb::WriteFileAtomic(dir.filePath(name), generated.value(name), error)) return false;
    result->written << name;
  }
  return true;
}

}  // namespace lw::web
