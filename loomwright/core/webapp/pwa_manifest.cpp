#include "pwa_manifest.h"

#include <QPainter>
#include <QRegularExpression>
#include <QUrl>

#include <cmath>

#include "check.h"
#include "image_resample.h"
#include "webapp_fields.h"
#include "webapp_json.h"

namespace lw::web {

namespace {

QString NotRelativePathMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral(
             "%1 \"%2\" is not a path inside the app.\rGive a path relative to the app's folder, like %3: no "
             "address such as \"http:\" or \"javascript:\", no host, no leading \"/\" and no \"..\".")
      .arg(label, text, example);
}

// The path part of a relative address without "./" in front, decoded.
QString PlainPath(const QString& text) {
  QString path = text.trimmed();
  const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) path.truncate(end);
  path = QUrl::fromPercentEncoding(path.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (path.startsWith(QLatin1String("./"))) path.remove(0, 2);
  if (path == QLatin1String(".")) path.clear();
  return path;
}

QString Line(const char* key, const QString& value, bool last = false) {
  return QStringLiteral("  \"%1\": ").arg(QLatin1String(key)) + JsonString(value) +
         (last ? QString() : QStringLiteral(","));
}

}  // namespace

QStringList PwaDisplays() {
  return {QStringLiteral("standalone"), QStringLiteral("fullscreen"), QStringLiteral("minimal-ui"),
          QStringLiteral("browser")};
}

QStringList PwaOrientations() {
  return {QStringLiteral("any"), QStringLiteral("portrait"), QStringLiteral("landscape")};
}

bool IsHexColour(const QString& text) {
  static const QRegularExpression colour(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
  return colour.match(text).hasMatch();
}

QStringList PwaProblems(const PwaManifestFields& f) {
  QStringList problems;
  if (IsBlank(f.name)) problems << QStringLiteral("The app name is empty.");
  if (IsBlank(f.startPage))
    problems << QStringLiteral("The start page is empty: give the app's main page, like \"index.html\".");
  else if (!IsRelativePathInsideApp(f.startPage))
    problems << NotRelativePathMessage(QStringLiteral("The start page"), f.startPage,
                                       QStringLiteral("\"index.html\" or \"game/index.html\""));
  const bool scopeGiven = !IsBlank(f.scope);
  if (scopeGiven && !IsRelativePathInsideApp(f.scope))
    problems << NotRelativePathMessage(QStringLiteral("The scope"), f.scope, QStringLiteral("\"./\" or \"game/\""));
  else if (scopeGiven && !IsBlank(f.startPage) && IsRelativePathInsideApp(f.startPage) &&
           !PlainPath(f.startPage).startsWith(PlainPath(f.scope)))
    problems << QStringLiteral("The start page \"%1\" is not inside the scope \"%2\": browsers would ignore it.")
                    .arg(f.startPage, f.scope);
  if (!PwaDisplays().contains(f.display))
    problems << QStringLiteral("Unknown display \"%1\": give %2.").arg(f.display, PwaDisplays().join(QLatin1String(", ")));
  if (!PwaOrientations().contains(f.orientation))
    problems << QStringLiteral("Unknown orientation \"%1\": give %2.")
                    .arg(f.orientation, PwaOrientations().join(QLatin1String(", ")));
  if (!IsHexColour(f.themeColor))
    problems << QStringLiteral("The theme colour \"%1\" is not of the form #rrggbb.").arg(f.themeColor);
  if (!IsHexColour(f.backgroundColor))
    problems << QStringLiteral("The background colour \"%1\" is not of the form #rrggbb.").arg(f.backgroundColor);
  static const QRegularExpression language(QStringLiteral("^[A-Za-z]{2,3}(-[A-Za-z0-9]{1,8})*$"));
  if (!IsBlank(f.lang) && !language.match(f.lang).hasMatch())
    problems << QStringLiteral("The language \"%1\" is not a language tag like \"en\" or \"pt-BR\".").arg(f.lang);
  if (!IsBlank(f.id) && !IsRelativePathInsideApp(f.id))
    problems << NotRelativePathMessage(QStringLiteral("The app id"), f.id, QStringLiteral("\"index.html\" or \"game\""));
  return problems;
}

QStringList PwaWarnings(const PwaManifestFields& f, const QSize& picture) {
  QStringList warnings;
  if (f.shortName.size() > kPwaShortNameAdvised)
    warnings << QStringLiteral(
                    "The short name \"%1\" has %2 characters: home screens show about %3, so it may be cut short.")
                    .arg(f.shortName)
                    .arg(f.shortName.size())
                    .arg(kPwaShortNameAdvised);
  if (picture.isValid() && picture.width() < kPwaPictureAdvised)
    warnings << QStringLiteral(
                    "The icon picture is %1x%2 pixels: the icons of 192 and 512 pixels are scaled up from it and may "
                    "look blurred. A square picture of at least 512x512 pixels is advised.")
                    .arg(picture.width())
                    .arg(picture.height());
  if (f.display == QLatin1String("browser")) warnings << PwaBrowserDisplayNote();
  return warnings;
}

bool CheckPwaIconPicture(const QSize& size, QString* error) {
  if (size.width() != size.height() || size.isEmpty())
    return qb::Fail(error, QStringLiteral("The icon picture must be square (at least 512x512 pixels is advised)."));
  return true;
}

QString PwaBrowserDisplayNote() {
  return QStringLiteral(
      "With the display \"browser\" the app opens as an ordinary browser tab, and browsers do not offer to "
      "install it. Choose standalone, fullscreen or minimal-ui for an installable app.");
}

QString PwaScope(const PwaManifestFields& f) { return IsBlank(f.scope) ? QStringLiteral("./") : f.scope; }

QStringList PwaManifestLines(const PwaManifestFields& f) {
  QStringList l;
  l << QStringLiteral("{") << Line("name", f.name);
  if (!IsBlank(f.shortName)) l << Line("short_name", f.shortName);
  if (!IsBlank(f.description)) l << Line("description", f.description);
  if (!IsBlank(f.lang)) l << Line("lang", f.lang);
  if (!IsBlank(f.id)) l << Line("id", f.id);
  l << Line("start_url", f.startPage) << Line("scope", PwaScope(f)) << Line("display", f.display)
    << Line("orientation", f.orientation) << Line("theme_color", f.themeColor.toLower())
    << Line("background_color", f.backgroundColor.toLower()) << QStringLiteral("  \"icons\": [");
  for (int i = 0; i < 3; ++i) {
    const int size = kPwaIconSizes[i];
    l << QStringLiteral("    { \"src\": %1, \"sizes\": \"%2x%2\", \"type\": \"image/png\", \"purpose\": \"%3\" }%4")
             .arg(JsonString(QLatin1String(kPwaIconFiles[i])))
             .arg(size)
             .arg(i == 2 ? QStringLiteral("maskable") : QStringLiteral("any"))
             .arg(i == 2 ? QString() : QStringLiteral(","));
  }
  l << QStringLiteral("  ]") << QStringLiteral("}");
  return l;
}

QStringList PwaIconFileNames() {
  return {QLatin1String(kPwaIconFiles[0]), QLatin1String(kPwaIconFiles[1]), QLatin1String(kPwaIconFiles[2])};
}

QRect MaskableSafeSquare(int iconSize) {
  // The largest square inside the circle, of a side that centres exactly.
  int side = int(std::floor(iconSize * 0.8 / std::sqrt(2.0)));
  if ((iconSize - side) % 2 != 0) --side;
  const int offset = (iconSize - side) / 2;
  return QRect(offset, offset, side, side);
}

QVector<QImage> MakePwaIcons(const QImage& picture, const QColor& background) {
  QVector<QImage> icons;
  if (picture.isNull()) return icons;
  icons << qb::ResampleImage(picture, kPwaIconSizes[0], kPwaIconSizes[0])
        << qb::ResampleImage(picture, kPwaIconSizes[1], kPwaIconSizes[1]);
  const int size = kPwaIconSizes[2];
  const QRect safe = MaskableSafeSquare(size);
  QImage maskable(size, size, QImage::Format_ARGB32);
  maskable.fill(QColor(background.red(), background.green(), background.blue()));
  {
    QPainter p(&maskable);
    p.drawImage(safe.topLeft(), qb::ResampleImage(picture, safe.width(), safe.height()));
  }
  icons << maskable;
  return icons;
}

QString StartPageFile(const PwaManifestFields& f) { return PlainPath(f.startPage); }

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

QByteArray InsertHeadLines(const QByteArray& page, const QStringList& lines, StartPageEdit* result) {
  // Read byte for byte, so the page's own encoding and bytes are kept.
  const QString text = QString::fromLatin1(page);
  static const QRegularExpression head(QStringLiteral("<head(?=[\\s>/])[^>]*>"),
                                       QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = head.match(text);
  if (!match.hasMatch()) {
    *result = StartPageEdit::NoHead;
    return page;
  }
  static const QRegularExpression manifestLink(QStringLiteral("<link\\b[^>]*\\brel\\s*=\\s*[\"']?manifest\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
  QStringList missing;
  for (const QString& line : lines) {
    const bool present = line.startsWith(QLatin1String("<link"))
                             ? manifestLink.match(text).hasMatch()
                             : text.contains(QLatin1String("serviceWorker.register("));
    if (!present) missing << line;
  }
  if (missing.isEmpty()) {
    *result = StartPageEdit::AlreadyThere;
    return page;
  }
  const QByteArray eol = page.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  QByteArray inserted;
  for (const QString& line : missing) inserted += eol + line.toUtf8();
  const qsizetype at = match.capturedEnd();
  if (at < page.size() && page.at(at) != '\r' && page.at(at) != '\n') inserted += eol;
  QByteArray out = page;
  out.insert(at, inserted);
  *result = StartPageEdit::Inserted;
  return out;
}

QStringList ServiceWorkerLines(const QStringList& urls, const QString& version) {
  QStringList l;
  l << QStringLiteral("// Written by Loomwright: keeps the app's files for offline use. Generate it again")
    << QStringLiteral("// after changing the app; a changed app gets a new cache and this worker's update.")
    << QStringLiteral("const VERSION = %1;").arg(JsonString(version)) << QStringLiteral("const FILES = [");
  for (int i = 0; i < urls.size(); ++i)
    l << QStringLiteral("  ") + JsonString(urls[i]) + (i + 1 < urls.size() ? QStringLiteral(",") : QString());
  l << QStringLiteral("];")
    << QStringLiteral("// Each app's caches carry its own scope, so apps of one site keep theirs.")
    << QStringLiteral("const PREFIX = \"loomwright:\" + self.registration.scope + \":\";")
    << QStringLiteral("const CACHE = PREFIX + VERSION;") << QString()
    << QStringLiteral("self.addEventListener(\"install\", (event) => {")
    << QStringLiteral("  event.waitUntil(caches.open(CACHE)")
    << QStringLiteral("    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: \"reload\" }))))")
    << QStringLiteral("    .then(() => self.skipWaiting()));") << QStringLiteral("});") << QString()
    << QStringLiteral("self.addEventListener(\"activate\", (event) => {")
    << QStringLiteral("  event.waitUntil(caches.keys()")
    << QStringLiteral("    .then((names) => Promise.all(names")
    << QStringLiteral("      .filter((name) => name.startsWith(PREFIX) && name !== CACHE)")
    << QStringLiteral("      .map((name) => caches.delete(name))))")
    << QStringLiteral("    .then(() => self.clients.claim()));") << QStringLiteral("});") << QString()
    << QStringLiteral("self.addEventListener(\"fetch\", (event) => {")
    << QStringLiteral("  if (event.request.method !== \"GET\") return;")
    << QStringLiteral("  event.respondWith(caches.open(CACHE)")
    << QStringLiteral("    .then((cache) => cache.match(event.request))")
    << QStringLiteral("    .then((kept) => kept || fetch(event.request)));") << QStringLiteral("});");
  return l;
}

QString StartPageEditNote(StartPageEdit edit, const QString& startPage) {
  switch (edit) {
    case StartPageEdit::NotAsked:
      return QStringLiteral("Add these lines to the <head> of %1:").arg(startPage);
    case StartPageEdit::Inserted:
      return QStringLiteral("The lines were added after the <head> of %1.").arg(startPage);
    case StartPageEdit::AlreadyThere:
      return QStringLiteral("%1 already holds the lines; it was left as it was.").arg(startPage);
    case StartPageEdit::NoHead:
      return QStringLiteral("%1 has no <head>, so it was left untouched. Add these lines to its <head>:").arg(startPage);
    case StartPageEdit::Missing:
      return QStringLiteral("There is no %1 in the folder. Add these lines to the <head> of the start page:")
          .arg(startPage);
  }
  return QString();
}

}  // namespace lw::web
