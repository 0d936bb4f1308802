/*
 * Checks the fields and pictures of installable web apps and writes their manifests, icons and
 * offline files into the app's folder, for Chrome, Firefox, Amazon and PWA. The first three
 * writers go straight from fields to files; the field and picture checks are separate calls that
 * these writers do not make themselves. The PWA writer instead builds its files in memory, keyed
 * by name, takes a cache version from those bytes and the folder's own files, and starts writing
 * once each target has passed a check. Its outcome is gathered in a PwaWriteResult, from which the
 * note, summary and lines-to-add functions make their text.
 */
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
#include "css_colour.h"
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

// The square test comes first, so the width alone then stands for both sides: 200x100 gets
// `notSquare`, 100x100 gets `tooSmall`, 128x128 passes. A null picture's 0x0 counts as square and
// is refused as too small.
bool CheckIconPicture(const QSize& size, const QString& notSquare, const QString& tooSmall, QString* error) {
  if (size.width() != size.height()) return qb::Fail(error, notSquare);
  if (size.width() < kSmallestIconPicture) return qb::Fail(error, tooSmall);
  return true;
}

// N is deduced from the table itself, so a name added to the table reaches the list without a
// count to keep in step.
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

// The pictures are made from kChromeIconSizes but counted against kChromeIconFiles, so the two
// tables must stay equally long. Fail runs, and sets the message, when the counts differ.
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
  // The lookahead refuses a colon followed by a digit, which is how "example.org:8080" escapes
  // while "mailto:me" matches. Text with "://" is left to IsWebAddress, which accepts http and
  // https alone.
  static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
  return !text.contains(QLatin1String("://")) && scheme.match(text).hasMatch();
}

}  // namespace

// Gathers every problem instead of stopping at the first, so the user can mend them in one go; an
// empty list means the fields will do.
QStringList ChromeFieldProblems(const ChromeManifestFields& fields) {
  QStringList problems;
  if (IsBlank(fields.name)) problems << QStringLiteral("The app name is empty.");
  // The scheme test must see the text as typed, while IsWebAddress judges what ChromeLocation
  // makes of it, the same form WriteChromeApp puts in the manifest.
  if (!fields.localFile && (StartsWithScheme(fields.location) || !IsWebAddress(ChromeLocation(fields.location, false))))
    problems << QStringLiteral(
        "The app's web address is not an http:// or https:// address with a host,\r"
        "like https://www.example.com/game/");
  if (fields.localFile && !IsFileInsideApp(fields.location))
    problems << NotFileInsideAppMessage(QStringLiteral("The app's local file"), fields.location,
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

// Works on a copy so that the caller's fields keep the location as typed. The manifest goes first,
// and the icons are not tried if it fails.
bool WriteChromeApp(const ChromeManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                    QString* error) {
  ChromeManifestFields written = fields;
  written.location = ChromeLocation(fields.location, fields.localFile);
  return qb::WriteLines(QDir(folder).filePath(QStringLiteral("manifest.json")), ChromeManifestLines(written), error) &&
         SaveIcons(icons, ChromeIconFileNames(), folder, error);
}

// The cache list, when asked for, is written first, then the icons, and the manifest last; a
// failure at one step keeps the later ones from being written.
bool WriteFirefoxApp(const FirefoxManifestFields& fields, const QVector<QImage>& icons, const QString& folder,
                     qb::Flavour flavour, QString* error, QStringList* warnings) {
  const QDir dir(folder);
  if (fields.offlineCache) {
    const FolderListing listing = ListAppFolder(folder, ListingRules(), flavour);
    QStringList entries;
    for (const ListedFile& file : listing.files) entries << CacheEntryUrl(file.path, flavour);
    // `warnings` may be null; the left-out files then go unreported and the writing goes on.
    if (warnings)
      for (const LeftOutFile& file : listing.leftOut) *warnings << LeftOutMessage(file, 0);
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

// Encodes in memory rather than to a file, because WritePwaApp hashes these bytes for the cache
// version before anything is written.
QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return bytes;
}

// Goes character by character, so the length never changes: "ß" stays as it is, where
// QString::toUpper would make it "SS". The key serves for sorting and is not shown.
QString UpperKey(const QString& name) {
  QString key = name;
  for (QChar& ch : key) ch = ch.toUpper();
  return key;
}

}  // namespace

// Splits the listing into top-level and nested files, adds the generated names, sorts the top
// level and puts the nested files after it in listing order. The order matters beyond looks:
// PwaCacheVersion hashes in this order, so an unstable one would change the version with no file
// changed.
PwaCache PwaCacheFiles(const QString& folder, const QStringList& generated, qint64 maxFileSize) {
  // The folder's own files come first in the listing, in name order without
  // regard to case; the generated files join them there.
  ListingRules rules;
  rules.hiddenFiles = false;  // .htaccess, .env: servers refuse them, or should
  rules.wellKnown = true;
  rules.maxFileSize = maxFileSize;
  FolderListing listing = ListAppFolder(folder, rules, qb::Flavour::Linux);
  QStringList top, nested;
  for (const ListedFile& file : listing.files)
    (file.filePath.contains(QLatin1Char('/')) ? nested : top) << file.filePath;
  // A generated file that is already in the folder is not listed twice. WritePwaApp passes the
  // keys of a QHash, which come in no fixed order; the sort below settles that.
  for (const QString& name : generated)
    if (!top.contains(name) && !nested.contains(name)) top << name;
  // The worker cannot be in its own list: its text holds the version that is computed from the
  // listed files. A sw.js in a subfolder is an ordinary file and stays.
  top.removeAll(QStringLiteral("sw.js"));
  std::sort(top.begin(), top.end(), [](const QString& a, const QString& b) {
    // Names that differ only in case tie here and fall back to the plain comparison, so "A.js"
    // comes before "a.js" and the order is always definite. Otherwise case is ignored: "a.css",
    // "A.png", "b.js".
    const int c = UpperKey(a).compare(UpperKey(b));
    return c != 0 ? c < 0 : a < b;
  });
  PwaCache cache;
  cache.files = top + nested;
  // urls[i] belongs to files[i]; WritePwaApp relies on this pairing to find the file behind a URL.
  for (const QString& file : cache.files) cache.urls << CacheEntryUrl(file, qb::Flavour::Linux);
  // A generated file is listed whatever the folder held under its name.
  for (const LeftOutFile& file : listing.leftOut)
    if (!generated.contains(file.shown)) cache.leftOut << file;
  return cache;
}

// Uses the size limit of default-constructed fields, so the list can differ from what WritePwaApp
// caches when the user has set another limit.
QStringList PwaCacheList(const QString& folder, const QStringList& generated) {
  return PwaCacheFiles(folder, generated, PwaManifestFields().maxFileSize).urls;
}

bool HasForeignServiceWorker(const QString& folder) {
  const QString path = FolderFilePath(folder, QStringLiteral("sw.js"));
  // QFileInfo::exists follows links and is false for a dangling one, so the link itself is asked
  // about too; a broken sw.js link still counts as something in the way.
  if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return false;
  QByteArray worker;
  // A worker that cannot be read counts as foreign, so it is not replaced unasked.
  return !qb::ReadFile(path, &worker) || !IsLoomwrightServiceWorker(worker);
}

QString ForeignServiceWorkerMessage(const QString& folder) {
  return QStringLiteral(
             "The folder \"%1\" holds a sw.js that Loomwright did not write, so nothing was written: it is left "
             "as it is.\rGive --replace-service-worker to replace it with Loomwright's offline worker (what it does "
             "now is lost), or leave out --service-worker to keep it.")
      .arg(QDir::toNativeSeparators(folder));
}

QString PwaStartPageNote(const PwaManifestFields& fields, const PwaWriteResult& result) {
  return StartPageEditNote(result.startPage, StartPageFile(fields), result.otherWorker);
}

// Gives the lines the user still has to put in by hand, judged by what became of the start page.
QStringList PwaStartPageLinesToAdd(const PwaManifestFields& fields, const PwaWriteResult& result) {
  const QStringList lines = StartPageHeadLines(fields);
  switch (result.startPage) {
    case StartPageEdit::Inserted:
    case StartPageEdit::AlreadyThere:
    // Here the manifest link, the first line, is already in the page. With another worker
    // registered the register line was held back, so what follows the first line is returned;
    // otherwise nothing is left to add.
    case StartPageEdit::OtherWorker: return result.otherWorker.isEmpty() ? QStringList() : lines.mid(1);
    case StartPageEdit::NotAsked:
    case StartPageEdit::NoHead:
    case StartPageEdit::Missing: break;
  }
  return lines;
}

QString PwaCacheSummary(const PwaWriteResult& result) {
  return QStringLiteral("The service worker keeps %1 files for offline use, %2 together (%3 bytes).")
      .arg(result.cached.size())
      .arg(SizeText(result.cachedBytes))
      .arg(result.cachedBytes);
}

// Hashes each URL with its contents, in the order given, and keeps the first 16 hex digits (64
// bits) of the SHA-256. If `contents` fails for one URL, the result is false and `version` is left
// untouched.
bool PwaCacheVersion(const QStringList& urls, const std::function<bool(const QString&, QByteArray*)>& contents,
                     QString* version) {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  for (const QString& url : urls) {
    QByteArray bytes;
    if (!contents(url, &bytes)) return false;
    const QByteArray name = url.toUtf8();
    // The lengths mark where name and contents end: "a.js" holding "abc" is hashed as
    // "4:a.js:3:abc". Without them, name "a" with "bc" and name "ab" with "c" would run together
    // into the same bytes. The name's length counts UTF-8 bytes, not characters.
    hash.addData(QByteArray::number(name.size()) + ':' + name + ':' + QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
  }
  *version = QString::fromLatin1(hash.result().toHex().left(16));
  return true;
}

namespace {

// What a file Loomwright replaces may be written: an existing one must be
// writable, and its folder must take the new file.
bool CheckReplaceable(const QString& path, QString* error) {
  // A file that does not exist yet passes this first test; its folder must still exist, be a
  // folder and be writable.
  const QFileInfo file(path);
  if (file.exists() && !file.isWritable())
    return qb::Fail(error, QStringLiteral("Cannot write \"%1\": it is read-only, so nothing was written.")
                               .arg(QDir::toNativeSeparators(path)));
  const QFileInfo folder(file.absolutePath());
  if (!folder.isDir() || !folder.isWritable())
    return qb::Fail(error, QStringLiteral("Cannot write into the folder \"%1\", so nothing was written.")
                               .arg(QDir::toNativeSeparators(file.absolutePath())));
  return true;
}

// Leaves out Qt's ReadUser, WriteUser and ExeUser flags, which tell what the current user may do
// and are not part of the file's stored mode.
constexpr QFileDevice::Permissions kModeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                               QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

// Runs in stages: refuse a foreign worker, make the icons, manifest and start page in memory,
// compute the cache version and the worker, check every target, then write. A new generated file
// must be in `generated` before the cache list is taken, and in `order` to be written at all.
bool WritePwaApp(const PwaManifestFields& fields, const QImage& picture, const QString& folder, PwaWriteResult* result,
                 QString* error) {
  *result = PwaWriteResult();
  const auto pathOf = [&](const QString& name) { return FolderFilePath(folder, name); };
  if (fields.serviceWorker && !fields.replaceServiceWorker && HasForeignServiceWorker(folder))
    return qb::Fail(error, ForeignServiceWorkerMessage(folder));
  // Everything is made in memory first: the service worker's cache version
  // is taken from the files as they will be.
  QHash<QString, QByteArray> generated;
  // The hash has no order of its own; this list sets the order of writing.
  QStringList order;
  const QVector<QImage> icons = MakePwaIcons(picture, CssColour(fields.backgroundColor));
  const QStringList iconNames = PwaIconFileNames();
  for (int i = 0; i < icons.size() && i < iconNames.size(); ++i) {
    generated.insert(iconNames[i], PngBytes(icons[i]));
    order << iconNames[i];
  }
  // The folder's own manifest keeps what Loomwright does not write.
  const QString manifestName = QStringLiteral("manifest.webmanifest");
  QVector<QPair<QString, QByteArray>> kept;
  // A manifest that is there but cannot be read or parsed stops the run, since its members would
  // otherwise be lost when the file is replaced. With no manifest `kept` stays empty.
  if (QFileInfo::exists(pathOf(manifestName))) {
    QByteArray old;
    QString why;
    if (!qb::ReadFile(pathOf(manifestName), &old, error)) return false;
    if (!JsonObjectMembers(old, &kept, &why))
      return qb::Fail(error,
                      QStringLiteral("The folder's manifest.webmanifest cannot be read as a JSON object (%1), so "
                                     "nothing was written: mend it or move it away, then generate again.")
                          .arg(why));
  }
  generated.insert(manifestName, qb::JoinLines(PwaManifestLines(fields, kept)));
  order << manifestName;

  const QString startPage = StartPageFile(fields);
  const QString startPath = pathOf(startPage);
  const bool startPageThere = QFileInfo(startPath).isFile();
  // The page is also read when only the worker is wanted, because a different worker it registers
  // has to be reported even if the page is not edited.
  if (startPageThere && (fields.editStartPage || fields.serviceWorker)) {
    QByteArray page;
    if (!qb::ReadFile(startPath, &page, error)) return false;
    // The page's own scripts may register a worker too.
    QStringList external;
    // A script outside the folder, missing or unreadable is passed over without an error; it just
    // adds no registrations.
    for (const QString& source : ScanPage(page).scriptSources) {
      const QString file = ScriptFile(source, startPage);
      QByteArray script;
      if (!file.isEmpty() && QFileInfo(pathOf(file)).isFile() && qb::ReadFile(pathOf(file), &script))
        external << ScriptRegistrations(QString::fromUtf8(script));
    }
    StartPageEdit edit = StartPageEdit::NotAsked;
    const QByteArray edited =
        InsertHeadLines(page, StartPageHeadLines(fields), startPage, &edit, &result->otherWorker, external);
    // Without a worker of ours, the one the page registers clashes with nothing and is not worth a
    // note.
    if (!fields.serviceWorker) result->otherWorker.clear();
    if (fields.editStartPage) {
      result->startPage = edit;
      if (edit == StartPageEdit::Inserted) {
        // From here on the edited page stands in for the one on disk, so the cache version is
        // taken from the page as it will be served.
        generated.insert(startPage, edited);
        order << startPage;
      }
    }
  } else if (fields.editStartPage) {
    result->startPage = StartPageEdit::Missing;
  }

  if (fields.serviceWorker) {
    if (!startPageThere)
      result->notes << QStringLiteral(
                           "There is no %1 in the folder, so the service worker cannot keep the start page for "
                           "offline use.")
                           .arg(startPage);
    const QStringList names = generated.keys();
    const PwaCache cache = PwaCacheFiles(folder, names, fields.maxFileSize);
    result->cached = cache.urls;
    for (const LeftOutFile& file : cache.leftOut) result->warnings << LeftOutMessage(file, fields.maxFileSize);
    // PwaCacheVersion asks for contents by URL, and URLs are encoded, so this leads back to the
    // file name.
    QHash<QString, QString> fileOfUrl;
    for (int i = 0; i < cache.urls.size(); ++i) fileOfUrl.insert(cache.urls[i], cache.files[i]);
    QString version;
    // Generated bytes win over a file of the same name on disk, which is about to be replaced. The
    // byte total for PwaCacheSummary is added up here as a side effect of the hashing, so each URL
    // must be asked for once.
    const auto contents = [&](const QString& url, QByteArray* bytes) {
      const QString name = fileOfUrl.value(url);
      if (generated.contains(name)) {
        *bytes = generated.value(name);
      } else if (!qb::ReadFile(pathOf(name), bytes, error)) {
        return false;
      }
      result->cachedBytes += bytes->size();
      return true;
    };
    if (!PwaCacheVersion(result->cached, contents, &version)) return false;
    result->servedTypes = ServedTypeLines(cache.files);
    // The version is part of the worker's text, so a change in a cached file changes sw.js itself,
    // which is what makes a browser install the new worker.
    generated.insert(QStringLiteral("sw.js"),
                     qb::JoinLines(ServiceWorkerLines(result->cached, version, fields.startPage.trimmed(),
                                                      PwaScope(fields).trimmed())));
    order << QStringLiteral("sw.js");
  } else {
    // The manifest is added by hand because it may not be on disk yet when the folder is listed.
    result->servedTypes = ServedTypeLines(ListFolderFiles(folder, qb::Flavour::Linux) << manifestName);
  }

  // Nothing is written unless everything can be.
  for (const QString& name : order)
    if (!CheckReplaceable(pathOf(name), error)) return false;
  // The worker last: a browser that sees the new sw.js finds every file it lists.
  for (const QString& name : order) {
    const QString path = pathOf(name);
    const QFileInfo before(path);
    // Existence and mode have to be taken before the write, while the old file is still in place.
    const bool existed = before.exists();
    const QFileDevice::Permissions mode = before.permissions() & kModeBits;
    if (!qb::WriteFileAtomic(path, generated.value(name), error)) return false;
    // The replaced file keeps its own mode (a read-only page stays so).
    if (existed && (QFileInfo(path).permissions() & kModeBits) != mode) QFile::setPermissions(path, mode);
    // Added only after a successful write, so if a later file fails the caller can see which ones
    // are already in place.
    result->written << name;
  }
  return true;
}

}  // namespace lw::web
