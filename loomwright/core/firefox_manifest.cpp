#include "firefox_manifest.h"

#include <QRegularExpression>
#include <QUrl>

#include "webapp_json.h"

namespace lw::web {

bool IsPathInsideApp(const QString& launchPath) {
  // Read as a browser reads a link: blanks and controls around it dropped,
  // tabs and line breaks inside it too, a backslash taken for a slash.
  QString text;
  for (const QChar c : launchPath)
    if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
      text += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
  while (!text.isEmpty() && text.front().unicode() <= 32) text.remove(0, 1);
  while (!text.isEmpty() && text.back().unicode() <= 32) text.chop(1);
  if (text.startsWith(QLatin1String("//"))) return false;  // another host
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  const QString path = end < 0 ? text : text.left(end);
  const qsizetype slash = path.indexOf(QLatin1Char('/'));
  if (path.left(slash < 0 ? path.size() : slash).contains(QLatin1Char(':'))) return false;  // a scheme or a drive
  // No ".." may climb above the app's folder, also when written as %2e%2e.
  const QString decoded = QUrl::fromPercentEncoding(path.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  int depth = 0;
  for (const QString& segment : decoded.split(QLatin1Char('/'))) {
    if (segment == QLatin1String("..")) {
      if (--depth < 0) return false;
    } else if (!segment.isEmpty() && segment != QLatin1String(".")) {
      ++depth;
    }
  }
  return true;
}

QVector<FieldProblem> CheckFirefoxFields(const FirefoxManifestFields& f) {
  QVector<FieldProblem> problems;
  if (IsBlank(f.appName)) problems.append({QStringLiteral("You didn't specify application name!")});
  if (IsBlank(f.description)) problems.append({QStringLiteral("Please provide a short app description")});
  if (IsBlank(f.launchPath))
    problems.append({QStringLiteral(
        "Launch path is empty!\rFor packaged apps provide main HTML file to open like \"index.html\"\r"
        "For hosted apps you need to provide directory where manifest is hosted like \"/\"\r"
        "if it's on the root directory or /game/ if it's in http://www.example.com/game/")});
  else if (!IsPathInsideApp(f.launchPath))
    problems.append({QStringLiteral("The launch path \"%1\" leads outside the app.\r"
                                    "Give a path inside it, like \"index.html\" or \"/game/\": no address such as "
                                    "\"http:\" or \"javascript:\", and no \"..\" above the app's folder.")
                         .arg(f.launchPath)});
  if (IsBlank(f.developerName)) problems.append({QStringLiteral("Developer name field is empty.")});
  if (IsBlank(f.developerUrl) || !f.developerUrl.contains(QLatin1String("://")))
    problems.append({QStringLiteral("Developer URL is empty or doesn't includes http:// text.\r"
                                    "Don't have a website? Why not make one on Weebly,Webs or Blogger?")});
  if (f.useGeolocation && IsBlank(f.geolocationReason))
    problems.append({QStringLiteral("You didn't provided a reason why your app needs a geolocation\r"
                                    "Please fill some details."),
                     true});
  if (f.useStorage && IsBlank(f.storageReason))
    problems.append({QStringLiteral("You didn't provided a reason why your app needs a storage\r"
                                    "Please fill some details."),
                     true});
  return problems;
}

QStringList FirefoxManifestLines(const FirefoxManifestFields& f) {
  QStringList l;
  l << QStringLiteral("{") << QStringLiteral("\"version\":\"1.0\",")
    << QStringLiteral("\"name\":") + JsonString(f.appName) + QLatin1Char(',')
    << QStringLiteral("\"description\":") + JsonString(f.description) + QLatin1Char(',')
    << QStringLiteral("\"launch_path\":") + JsonString(f.launchPath) + QLatin1Char(',')
    << QStringLiteral("\"icons\":{") << QStringLiteral("\"30\":\"/icon_30.png\",")
    << QStringLiteral("\"60\":\"/icon_60.png\",") << QStringLiteral("\"128\":\"/icon_128.png\"")
    << QStringLiteral("},") << QStringLiteral("\"developer\":{")
    << QStringLiteral("\"name\":") + JsonString(f.developerName) + QLatin1Char(',')
    << QStringLiteral("\"url\":") + JsonString(f.developerUrl) << QStringLiteral("},")
    << QStringLiteral("\"default_locale\": \"en\",") << QStringLiteral("\"permissions\":{");
  if (f.useGeolocation)
    l << QStringLiteral("\"geolocation\":{\"description\":") + JsonString(f.geolocationReason) +
             (f.useStorage ? QStringLiteral("},") : QStringLiteral("}"));
  if (f.useStorage) l << QStringLiteral("\"storage\":{\"description\":") + JsonString(f.storageReason) + QLatin1Char('}');
  l << QStringLiteral("},");
  if (f.offlineCache) l << QStringLiteral("\"appcache_path\": \"/offline.appcache\",");
  switch (f.orientation) {
    case 0: l << QStringLiteral("\"orientation\": [\"landscape\",\"portrait\"],"); break;
    case 1: l << QStringLiteral("\"orientation\": \"landscape\","); break;
    case 2: l << QStringLiteral("\"orientation\": \"portrait\","); break;
    default: break;
  }
  l << (f.fullscreen ? QStringLiteral("\"fullscreen\":\"true\"") : QStringLiteral("\"fullscreen\":\"false\""));
  l << QStringLiteral("}");
  return l;
}

QStringList OfflineCacheLines(const QStringList& relativePaths) {
  QStringList l;
  l.reserve(relativePaths.size() + 4);
  l << QStringLiteral("CACHE MANIFEST") << QStringLiteral("# Generated by Quillbox");
  l += relativePaths;
  l << QStringLiteral("NETWORK:") << QStringLiteral("*");
  return l;
}

QString FirefoxLaunchPathHelp() {
  return QStringLiteral(
      "(optional, required for packaged apps) The path within the app's origin that is loaded when the app "
      "starts.\rIf not provided, the app's origin is treated as the launch domain URL.");
}

QString FirefoxSquareMessage() { return QStringLiteral("The image must be square and at least 128x128px size!"); }

QString FirefoxTooSmallMessage() {
  return QStringLiteral("Sorry... image is too small. It must be at least 128x128px size.");
}

QString FirefoxNoIconMessage() {
  return QStringLiteral(
      "There is no application icon to write: the default icon picture could not be loaded.\r"
      "Please pick the application icon with \"Pick Icon\" first.");
}

}  // namespace lw::web
