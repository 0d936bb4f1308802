#include "chrome_manifest.h"

#include "webapp_json.h"

namespace lw::web {

QString ChromeLocation(const QString& location, bool localFile) {
  if (localFile || location.contains(QLatin1String("://"))) return location;
  return QStringLiteral("http://") + location;
}

QStringList ChromeManifestLines(const ChromeManifestFields& f) {
  QStringList l;
  l << QStringLiteral("{") << QStringLiteral("   \"app\": {") << QStringLiteral("      \"launch\": {")
    << QStringLiteral("         \"container\": \"tab\",");
  if (f.localFile)
    l << QStringLiteral("         \"local_path\": ") + JsonString(f.location);
  else
    l << QStringLiteral(" \"web_url\": ") + JsonString(f.location);
  l << QStringLiteral("      }") << QStringLiteral("   },")
    << QStringLiteral("  \"description\": ") + JsonString(f.description) + QLatin1Char(',')
    << QStringLiteral("  \"version\": \"1.0\",") << QStringLiteral("  \"icons\": { \"16\": \"icon_16.png\",")
    << QStringLiteral("             \"48\": \"icon_48.png\",")
    << QStringLiteral("            \"128\": \"icon_128.png\" },") << QString()
    << QStringLiteral("   \"manifest_version\": 2,")
    << QStringLiteral("    \"name\": ") + JsonString(f.name) + QLatin1Char(',');
  if (!IsBlank(f.supportUrl))
    l << QStringLiteral("    \"homepage_url\": ") + JsonString(f.supportUrl) + QLatin1Char(',');
  l << QStringLiteral("   \"update_url\": \"http://clients2.google.com/service/update2/crx\",");
  if (f.offline) l << QStringLiteral("\t\"offline_enabled\": true,");
  l << QStringLiteral("\t\"permissions\": [\"unlimitedStorage\"]") << QStringLiteral("}");
  return l;
}

QString ChromeTargetNote() {
  return QStringLiteral(
      "Chrome apps are retired: current Chrome no longer runs them. For an app that browsers install from the web, "
      "use Web App (PWA) in the chooser.");
}

QString ChromeSquareMessage() { return QStringLiteral("The extension icon must be square image!"); }

QString ChromeTooSmallMessage() {
  return QStringLiteral("Image is too small for icon. It must be at least 128x128px image.");
}

QString ChromeNoIconMessage() {
  return QStringLiteral(
      "There is no application icon to write: the default icon picture could not be loaded.\r"
      "Please pick the application icon with \"Pick Icon\" first.");
}

}  // namespace lw::web
