/*
 * Checks the fields of an installable web app and turns them into text and images: the manifest,
 * the icons, the worker script and the lines for the start page. No state is kept between calls,
 * and nothing is written to disk here. PwaProblems has to pass first, since the writers take the
 * fields as they are and, for example, join scope and start page without checking them again.
 * PlainPath gives the scope check and StartPageFile the same reading of a relative address, and
 * kWorkerMark ties the script as written to the test that recognises it later.
 */
#include "pwa_manifest.h"

#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

#include "check.h"
#include "css_colour.h"
#include "image_resample.h"
#include "webapp_fields.h"
#include "webapp_json.h"

namespace lw::web {

namespace {

// The three texts go in with one arg call, which fills the markers in a single pass, so a "%3"
// inside the user's own address stays as typed.
QString NotRelativePathMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral(
             "%1 \"%2\" is not a path inside the app.\rGive a path relative to the app's folder, like %3: no "
             "address such as \"http:\" or \"javascript:\", no host, no leading \"/\" and no \"..\".")
      .arg(label, text, example);
}

// The path part of a relative address without "./" in front, decoded.
QString PlainPath(const QString& text) {
  QString path = text.trimmed();
  // Query and fragment are cut before decoding, so an encoded "%3F" stays part of the file name
  // instead of ending the path.
  const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) path.truncate(end);
  // Backslashes are turned after decoding, so "%5C" becomes a separator too. Segments of ".." are
  // left in place.
  path = QUrl::fromPercentEncoding(path.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.startsWith(QLatin1String("./"))) path.remove(0, 2);
  // "." and "./" both end up empty, meaning the app's folder itself. As a scope, the empty path is
  // a prefix of every start page, so the comparison in PwaProblems accepts them all.
  if (path == QLatin1String(".")) path.clear();
  return path;
}

// The value goes through JsonString, but the key is put between the quotes as it is, so it must be
// a plain name that needs no escaping. PwaManifestLines can leave the comma on each of these lines
// because "icons" follows them.
QString Line(const char* key, const QString& value, bool last = false) {
  return QStringLiteral("  \"%1\": ").arg(QLatin1String(key)) + JsonString(value) +
         (last ? QString() : QStringLiteral(","));
}

}  // namespace

bool ReadFileSize(const QString& text, qint64* bytes, QString* error) {
  // The unit may be missing. With the fraction allowed, "1.5M" is read as 1.5 * 1048576 = 1572864
  // bytes and "500K" as 512000.
  static const QRegularExpression size(QStringLiteral("^\\s*(\\d+(?:\\.\\d+)?)\\s*(|k|kib|m|mib|g|gib)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = size.match(text);
  const QString unit = m.captured(2).toLower();
  // The first letter settles the factor, so "k" and "kib" mean the same 1024.
  const double factor = unit.isEmpty()                      ? 1
                        : unit.startsWith(QLatin1Char('k')) ? 1024.0
                        : unit.startsWith(QLatin1Char('m')) ? 1024.0 * 1024
                                                            : 1024.0 * 1024 * 1024;
  // Without a match the captures are empty and the value is 0, so working it out before hasMatch
  // is tested does no harm.
  const double value = m.captured(1).toDouble() * factor;
  // The limits apply to the bytes, not to the number typed: "0.5K" is 512 and passes, "0.5" fails.
  // The upper limit keeps the value well inside qint64 for the cast below. On failure *bytes keeps
  // what it held.
  if (!m.hasMatch() || value < 1 || value > 1e15)
    return qb::Fail(error,
                    QStringLiteral("The largest file size \"%1\" is not a size like 2M, 500K or 3000000.").arg(text));
  *bytes = qint64(value);
  return true;
}

QStringList PwaDisplays() {
  return {QStringLiteral("standalone"), QStringLiteral("fullscreen"), QStringLiteral("minimal-ui"),
          QStringLiteral("browser")};
}

QStringList PwaOrientations() {
  return {QStringLiteral("any"),
          QStringLiteral("natural"),
          QStringLiteral("portrait"),
          QStringLiteral("portrait-primary"),
          QStringLiteral("portrait-secondary"),
          QStringLiteral("landscape"),
          QStringLiteral("landscape-primary"),
          QStringLiteral("landscape-secondary")};
}

// Gathers every problem instead of stopping at the first, so the user can mend them in one go. The
// groups are independent, but within the start page and within the scope at most one message is
// given.
QStringList PwaProblems(const PwaManifestFields& f) {
  QStringList problems;
  if (IsBlank(f.name)) problems << QStringLiteral("The app name is empty.");
  if (IsBlank(f.startPage))
    problems << QStringLiteral("The start page is empty: give the app's main page, like \"index.html\".");
  else if (!IsRelativePathInsideApp(f.startPage))
    problems << NotRelativePathMessage(QStringLiteral("The start page"), f.startPage,
                                       QStringLiteral("\"index.html\" or \"game/index.html\""));
  // A blank scope is no problem, because PwaScope writes "./" for it.
  const bool scopeGiven = !IsBlank(f.scope);
  // A scope from the site's root ("/app/") is the app folder's address.
  const bool scopeFromRoot = scopeGiven && f.scope.trimmed().startsWith(QLatin1Char('/')) &&
                             !f.scope.trimmed().startsWith(QLatin1String("//"));
  // The scope is judged in one chain. A root path like "/app/" needs its closing "/", since PwaId
  // appends the start page straight to it. Anything else, "//host/" included, goes to the relative
  // check. Last, a relative scope must be a prefix of the start page: "game/" holds
  // "game/index.html" but not "index.html". That step is skipped when the start page is itself
  // bad, which has been reported above, and for a root scope, which stands for the app's folder.
  if (scopeFromRoot && (!IsPathInsideApp(f.scope) || !f.scope.trimmed().endsWith(QLatin1Char('/'))))
    problems << QStringLiteral(
                    "The scope \"%1\" is not a folder's path from the site's root, like \"/app/\" (with \"/\" at "
                    "both ends and no \"..\").")
                    .arg(f.scope);
  else if (scopeGiven && !scopeFromRoot && !IsRelativePathInsideApp(f.scope))
    problems << NotRelativePathMessage(QStringLiteral("The scope"), f.scope,
                                       QStringLiteral("\"./\", \"game/\" or, from the site's root, \"/app/\""));
  else if (scopeGiven && !scopeFromRoot && !IsBlank(f.startPage) && IsRelativePathInsideApp(f.startPage) &&
           !PlainPath(f.startPage).startsWith(PlainPath(f.scope)))
    problems << QStringLiteral("The start page \"%1\" is not inside the scope \"%2\": browsers would ignore it.")
                    .arg(f.startPage, f.scope);
  // The comparison is exact, so "Standalone" is refused. The manifest gets the word as it stands
  // in the field.
  if (!PwaDisplays().contains(f.display))
    problems
        << QStringLiteral("Unknown display \"%1\": give %2.").arg(f.display, PwaDisplays().join(QLatin1String(", ")));
  if (!PwaOrientations().contains(f.orientation))
    problems << QStringLiteral("Unknown orientation \"%1\": give %2.")
                    .arg(f.orientation, PwaOrientations().join(QLatin1String(", ")));
  if (!IsCssColour(f.themeColor))
    problems << QStringLiteral(
                    "The theme colour \"%1\" is not a CSS colour, like #2060a0, #fff, red or rgb(32, 96, 160).")
                    .arg(f.themeColor);
  if (!IsCssColour(f.backgroundColor))
    problems << QStringLiteral(
                    "The background colour \"%1\" is not a CSS colour, like #ffffff, #fff, white or rgb(255, 255, "
                    "255).")
                    .arg(f.backgroundColor);
  // Two or three letters, then parts of one to eight letters or digits: "pt-BR" and "zh-Hant-TW"
  // pass, "english" and "en_US" do not. The field is not trimmed first, so a space in front fails
  // as well.
  static const QRegularExpression language(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
  if (!IsBlank(f.lang) && !language.match(f.lang).hasMatch())
    problems << QStringLiteral("The language \"%1\" is not a language tag like \"en\" or \"pt-BR\".").arg(f.lang);
  // The id is resolved against the start page's origin: "game" and "/game"
  // are the same id, and a path from the site's root says which.
  if (!IsBlank(f.id) && !IsPathInsideApp(f.id))
    problems << QStringLiteral(
                    "The app id \"%1\" is not a path on the app's site.\rGive the start page's path from the site's "
                    "root, like \"/app/index.html\": no address such as \"http:\", no host and no \"..\" above the "
                    "root.")
                    .arg(f.id);
  return problems;
}

// Nothing here stops the manifest from being written; what must stop it belongs in PwaProblems or
// CheckPwaIconPicture.
QStringList PwaWarnings(const PwaManifestFields& f, const QSize& picture) {
  QStringList warnings;
  // size() counts UTF-16 units, so an emoji outside the basic plane counts as two. Twelve units
  // pass, thirteen give the warning.
  if (f.shortName.size() > kPwaShortNameAdvised)
    warnings << QStringLiteral(
                    "The short name \"%1\" has %2 characters: home screens show about %3, so it may be cut short.")
                    .arg(f.shortName)
                    .arg(f.shortName.size())
                    .arg(kPwaShortNameAdvised);
  // Covers widths from 144 to 511. A smaller picture gets no warning because CheckPwaIconPicture
  // refuses it with a message of its own. The width alone is enough for a square picture.
  if (picture.isValid() && picture.width() >= kPwaPictureSmallest && picture.width() < kPwaPictureAdvised)
    warnings << QStringLiteral(
                    "The icon picture is %1x%2 pixels: the icons of 192 and 512 pixels are scaled up from it and may "
                    "look blurred. A square picture of at least 512x512 pixels is advised.")
                    .arg(picture.width())
                    .arg(picture.height());
  if (f.display == QLatin1String("browser")) warnings << PwaBrowserDisplayNote();
  return warnings;
}

bool CheckPwaIconPicture(const QSize& size, QString* error) {
  // isEmpty is needed beside the comparison: a default QSize is -1 by -1, which has equal sides
  // but is no picture. After this test the width speaks for both sides.
  if (size.width() != size.height() || size.isEmpty())
    return qb::Fail(error, QStringLiteral("The icon picture must be square (at least 512x512 pixels is advised)."));
  if (size.width() < kPwaPictureSmallest)
    return qb::Fail(error, QStringLiteral("The icon picture is %1x%2 pixels: browsers install a web app only with an "
                                          "icon of at least %3x%3 pixels. Pick a square picture of at least "
                                          "%3x%3 pixels (512x512 is advised).")
                               .arg(size.width())
                               .arg(size.height())
                               .arg(kPwaPictureSmallest));
  return true;
}

QString PwaBrowserDisplayNote() {
  return QStringLiteral(
      "With the display \"browser\" the app opens as an ordinary browser tab, and browsers do not offer to "
      "install it. Choose standalone, fullscreen or minimal-ui for an installable app.");
}

QString PwaScope(const PwaManifestFields& f) { return IsBlank(f.scope) ? QStringLiteral("./") : f.scope; }

// With scope "/app/" and start page "./index.html?from=home" the id is "/app/index.html". Start
// pages that differ only in query or fragment share one id. Browsers tell installed apps apart by
// the id, so a change in how it is derived can make an installed app look like a new one.
QString PwaId(const PwaManifestFields& f) {
  if (!IsBlank(f.id)) return f.id;
  const QString scope = f.scope.trimmed();
  // Without a scope from the site's root the app's place on the site is unknown, so the result is
  // empty and PwaManifestLines leaves the member out.
  if (!scope.startsWith(QLatin1Char('/')) || scope.startsWith(QLatin1String("//"))) return QString();
  QString start = f.startPage.trimmed();
  // Similar to PlainPath, but without decoding: the id is an address, so "my%20page.html" has to
  // keep its escapes.
  const qsizetype end = start.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) start.truncate(end);
  while (start.startsWith(QLatin1String("./"))) start.remove(0, 2);
  if (start == QLatin1String(".")) start.clear();
  // The plain join relies on the scope ending in "/", which PwaProblems demands of a root scope.
  return scope + start;
}

// Writes the members built from the fields, then the icons, then what is left of the old manifest.
// The result is a list of lines without line ends.
QStringList PwaManifestLines(const PwaManifestFields& f, const QVector<QPair<QString, QByteArray>>& kept) {
  static const QStringList written = {
      "name",        "short_name",  "description",      "lang", "id", "start_url", "scope", "display",
      "orientation", "theme_color", "background_color", "icons"};
  // Optional members Loomwright leaves out when not given: the folder's own stay.
  QStringList set = written;
  // A name taken out of the set is no longer held back in the loop over the kept members, so the
  // folder's own value survives. Each removal must use the same condition as the matching line
  // below, or the member would appear twice or get lost.
  if (IsBlank(f.shortName)) set.removeAll(QStringLiteral("short_name"));
  if (IsBlank(f.description)) set.removeAll(QStringLiteral("description"));
  if (IsBlank(f.lang)) set.removeAll(QStringLiteral("lang"));
  const QString id = PwaId(f);
  if (IsBlank(id)) set.removeAll(QStringLiteral("id"));
  QStringList l;
  l << QStringLiteral("{") << Line("name", f.name);
  if (!IsBlank(f.shortName)) l << Line("short_name", f.shortName);
  if (!IsBlank(f.description)) l << Line("description", f.description);
  if (!IsBlank(f.lang)) l << Line("lang", f.lang);
  if (!IsBlank(id)) l << Line("id", id);
  // Colours are written in lower case, which CSS reads the same: "#2060A0" becomes "#2060a0".
  l << Line("start_url", f.startPage) << Line("scope", PwaScope(f)) << Line("display", f.display)
    << Line("orientation", f.orientation) << Line("theme_color", f.themeColor.toLower())
    << Line("background_color", f.backgroundColor.toLower()) << QStringLiteral("  \"icons\": [");
  for (int i = 0; i < 3; ++i) {
    const int size = kPwaIconSizes[i];
    // The second and third icon are both 512 pixels and differ in purpose; the third also ends the
    // array, so it has no comma. The arg calls are chained, so a file name holding "%2" would be
    // taken for a marker; the constants hold none.
    l << QStringLiteral("    { \"src\": %1, \"sizes\": \"%2x%2\", \"type\": \"image/png\", \"purpose\": \"%3\" }%4")
             .arg(JsonString(QLatin1String(kPwaIconFiles[i])))
             .arg(size)
             .arg(i == 2 ? QStringLiteral("maskable") : QStringLiteral("any"))
             .arg(i == 2 ? QString() : QStringLiteral(","));
  }
  QStringList others;
  for (const auto& [key, raw] : kept) {
    if (set.contains(key)) continue;
    // The raw value may span lines. Splitting on both kinds of line end keeps a stray carriage
    // return out of the result, and the split yields at least one part, so first() is valid even
    // for an empty value.
    const QStringList rawLines = QString::fromUtf8(raw).split(QRegularExpression(QStringLiteral("\r?\n")));
    others << QStringLiteral("  ") + JsonString(key) + QStringLiteral(": ") + rawLines.first();
    others << rawLines.mid(1);
    // The comma goes after the last line of the value: "[", "1", "]" becomes "[", "1", "],". The
    // comma after the final member is taken off once the loop is done, because skipped members
    // make it hard to tell earlier which one is last.
    others.last() += QLatin1Char(',');
  }
  if (!others.isEmpty()) others.last().chop(1);
  // The icons array gets a comma only when kept members follow it.
  l << (others.isEmpty() ? QStringLiteral("  ]") : QStringLiteral("  ],")) << others << QStringLiteral("}");
  return l;
}

QStringList PwaIconFileNames() {
  return {QLatin1String(kPwaIconFiles[0]), QLatin1String(kPwaIconFiles[1]), QLatin1String(kPwaIconFiles[2])};
}

QRect MaskableSafeSquare(int iconSize) {
  // The largest square inside the circle, of a side that centres exactly.
  int side = int(std::floor(iconSize * 0.8 / std::sqrt(2.0)));
  // For 512 the circle is 409.6 wide and the square in it 289.6, so 289. The margin of 223 would
  // be odd, so the side drops to 288 and the offset is exactly 112 on each edge. Going down, not
  // up, keeps the corners inside the circle.
  if ((iconSize - side) % 2 != 0) --side;
  const int offset = (iconSize - side) / 2;
  return QRect(offset, offset, side, side);
}

// The order is that of kPwaIconSizes and kPwaIconFiles, so an image and its file name share an
// index. The shape is not checked here; CheckPwaIconPicture does that.
QVector<QImage> MakePwaIcons(const QImage& picture, const QColor& background) {
  QVector<QImage> icons;
  if (picture.isNull()) return icons;
  icons << qb::ResampleImage(picture, kPwaIconSizes[0], kPwaIconSizes[0])
        << qb::ResampleImage(picture, kPwaIconSizes[1], kPwaIconSizes[1]);
  const int size = kPwaIconSizes[2];
  const QRect safe = MaskableSafeSquare(size);
  QImage maskable(size, size, QImage::Format_ARGB32);
  // The colour is rebuilt from red, green and blue alone, which drops its alpha: the maskable icon
  // is filled to its edges with an opaque colour even when the background colour is translucent.
  maskable.fill(QColor(background.red(), background.green(), background.blue()));
  {
    // The inner block ends the painter before the image goes into the list. QImage shares its data
    // on copying, and a copy made while a painter is active would force a deep copy.
    QPainter p(&maskable);
    // The picture is resampled to the safe square's size and drawn at its corner, so the painter
    // does not scale it a second time. Where the picture is transparent, the background shows.
    p.drawImage(safe.topLeft(), qb::ResampleImage(picture, safe.width(), safe.height()));
  }
  icons << maskable;
  return icons;
}

QString StartPageFile(const PwaManifestFields& f) {
  const QString path = PlainPath(f.startPage);
  // "./" gives "index.html" and "game/" gives "game/index.html". A folder named without its
  // closing "/" cannot be told from a file and is returned as it is.
  return path.isEmpty() || path.endsWith(QLatin1Char('/')) ? path + QStringLiteral("index.html") : path;
}

// One "../" for each "/" in the page's path: "index.html" needs none, "game/index.html" gets
// "../manifest.webmanifest". InsertHeadLines tells the two lines apart by their start, so the
// manifest line must begin with "<link" and the other must not.
QStringList StartPageHeadLines(const PwaManifestFields& f) {
  // The files lie in the app's folder; the page may lie deeper.
  const QString up = QStringLiteral("../").repeated(int(StartPageFile(f).count(QLatin1Char('/'))));
  QStringList lines{QStringLiteral("<link rel=\"manifest\" href=\"%1manifest.webmanifest\">").arg(up)};
  if (f.serviceWorker)
    lines << QStringLiteral(
                 "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"%1sw.js\");</script>")
                 .arg(up);
  return lines;
}

namespace {
// IsLoomwrightServiceWorker compares these bytes with the file on disk. If the text changes,
// workers written earlier are no longer recognised and count as someone else's.
const char kWorkerMark[] = "// Written by Loomwright: keeps the app's files for offline use.";
}

bool IsLoomwrightServiceWorker(const QByteArray& worker) {
  QByteArray text = worker;
  // An editor may have put a UTF-8 byte order mark in front; it is taken off the copy so that the
  // comparison starts at the text.
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  return text.startsWith(kWorkerMark);
}

QStringList ServedTypeLines(const QStringList& files) {
  static const QVector<QPair<QString, QString>> types = {{QStringLiteral(".wasm"), QStringLiteral("application/wasm")},
                                                         {QStringLiteral(".mjs"), QStringLiteral("text/javascript")},
                                                         {QStringLiteral(".webmanifest"),
                                                          QStringLiteral("application/manifest+json")}};
  QStringList lines;
  for (const auto& [extension, type] : types) {
    const bool present = std::any_of(files.begin(), files.end(), [&](const QString& file) {
      // The query is cut off first, so "app.wasm?v=2" still counts as a .wasm file. However many
      // files match, an extension gives one line.
      return file.section(QLatin1Char('?'), 0, 0).endsWith(extension, Qt::CaseInsensitive);
    });
    if (present) lines << QStringLiteral("  %1 files as %2").arg(extension, type);
  }
  if (!lines.isEmpty())
    lines.prepend(QStringLiteral(
        "The server must send these content types, or browsers refuse the files, online and offline alike:"));
  return lines;
}

// In the fetch handler, requests other than GET are left to the browser. A navigation goes through
// pageOf: with start page "game/index.html", opening the app's folder finds that page, but its
// folder differs from the one asked for, so the browser is redirected and relative links work. The
// second request then matches and is answered from the cache. Other requests must match a cached
// address with its query, else they go to the network.
QStringList ServiceWorkerLines(const QStringList& urls, const QString& version, const QString& startUrl,
                               const QString& scope) {
  QStringList l;
  // The version is part of the cache's name, so it must change with the app's files: with the same
  // version the script may stay identical, and a browser then sees no update to install.
  l << QLatin1String(kWorkerMark) + QStringLiteral(" Generate it again")
    << QStringLiteral("// after changing the app; a changed app gets a new cache and this worker's update.")
    << QStringLiteral("const VERSION = %1;").arg(JsonString(version)) << QStringLiteral("const FILES = [");
  for (int i = 0; i < urls.size(); ++i)
    l << QStringLiteral("  ") + JsonString(urls[i]) + (i + 1 < urls.size() ? QStringLiteral(",") : QString());
  // The ":" that closes PREFIX matters: without it, the prefix of an app at "/" would also begin
  // the cache names of one at "/app/", and activating the first would delete the other's caches.
  // Installing uses addAll, which fails as a whole if one file cannot be fetched, so a half-filled
  // cache does not take over. The "reload" mode goes past the browser's HTTP cache, which could
  // hold older copies. Old caches are deleted in "activate", after the new one is complete.
  l << QStringLiteral("];")
    << QStringLiteral("// Each app's caches carry its own scope, so apps of one site keep theirs.")
    << QStringLiteral("const PREFIX = \"loomwright:\" + self.registration.scope + \":\";")
    << QStringLiteral("const CACHE = PREFIX + VERSION;")
    << QStringLiteral("// The start page answers the app's folder and its scope.")
    << QStringLiteral("const START = new URL(%1, self.location).href;").arg(JsonString(startUrl))
    << QStringLiteral("const HOME = new URL(\"./\", self.location).href;")
    << QStringLiteral("const SCOPE = new URL(%1, self.location).href;").arg(JsonString(scope)) << QString()
    << QStringLiteral("self.addEventListener(\"install\", (event) => {")
    << QStringLiteral("  event.waitUntil(caches.open(CACHE)")
    << QStringLiteral(
           "    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: \"reload\" }))))")
    << QStringLiteral("    .then(() => self.skipWaiting()));") << QStringLiteral("});") << QString()
    << QStringLiteral("self.addEventListener(\"activate\", (event) => {")
    << QStringLiteral("  event.waitUntil(caches.keys()") << QStringLiteral("    .then((names) => Promise.all(names")
    << QStringLiteral("      .filter((name) => name.startsWith(PREFIX) && name !== CACHE)")
    << QStringLiteral("      .map((name) => caches.delete(name))))")
    << QStringLiteral("    .then(() => self.clients.claim()));") << QStringLiteral("});") << QString()
    << QStringLiteral("// A page the user opens: found without its query, a folder's address by its own page.")
    << QStringLiteral("function pageOf(request) {") << QStringLiteral("  const address = new URL(request.url);")
    << QStringLiteral("  address.search = \"\";") << QStringLiteral("  address.hash = \"\";")
    << QStringLiteral("  if ([HOME, SCOPE, self.registration.scope].includes(address.href)) return START;")
    << QStringLiteral("  return address.pathname.endsWith(\"/\") ? address.href + \"index.html\" : address.href;")
    << QStringLiteral("}") << QString() << QStringLiteral("self.addEventListener(\"fetch\", (event) => {")
    << QStringLiteral("  const request = event.request;") << QStringLiteral("  if (request.method !== \"GET\") return;")
    << QStringLiteral("  if (request.mode === \"navigate\") {") << QStringLiteral("    const page = pageOf(request);")
    << QStringLiteral("    event.respondWith(caches.open(CACHE)")
    << QStringLiteral("      .then((cache) => cache.match(page, { ignoreSearch: true }))")
    << QStringLiteral("      .then((kept) => {") << QStringLiteral("        if (!kept) return fetch(request);")
    << QStringLiteral("        // A page of another folder is opened at its own address, so its links hold.")
    << QStringLiteral("        const sameFolder = new URL(\"./\", page).href === new URL(\"./\", request.url).href;")
    << QStringLiteral("        return sameFolder ? kept : Response.redirect(page, 302);")
    << QStringLiteral("      }));") << QStringLiteral("    return;") << QStringLiteral("  }")
    << QStringLiteral("  event.respondWith(caches.open(CACHE)")
    << QStringLiteral("    .then((cache) => cache.match(request))")
    << QStringLiteral("    .then((kept) => kept || fetch(request)));") << QStringLiteral("});");
  return l;
}

}  // namespace lw::web
