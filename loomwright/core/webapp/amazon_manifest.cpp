#include "amazon_manifest.h"

#include "webapp_fields.h"
#include "webapp_json.h"

namespace lw::web {

QStringList AmazonFieldProblems(const AmazonManifestFields& f) {
  QStringList problems;
  if (IsBlank(f.verificationKey))
    problems << QStringLiteral(
        "You didn't provided verification key from Amazon Developer portal.\rPlease generate it and paste it.");
  if (IsBlank(f.author)) problems << QStringLiteral("Provide a creator name.\rI bet you have one.");
  if (IsBlank(f.launchPath))
    problems << QStringLiteral(
        "You didn't provided launch path.\rIt needs to point into main app file to launch like \"index.html\"");
  else if (!IsFileInsideApp(f.launchPath))
    problems << NotFileInsideAppMessage(QStringLiteral("The launch path"), f.launchPath,
                                        QStringLiteral("\"index.html\""));
  return problems;
}

QStringList AmazonManifestLines(const AmazonManifestFields& f) {
  QStringList l;
  l << QStringLiteral("{")
    << QStringLiteral("\t\"verification_key\": ") + JsonString(f.verificationKey) + QLatin1Char(',')
    << QStringLiteral("\t\"launch_path\": ") + JsonString(f.launchPath) + QLatin1Char(',');
  const bool wanted = f.geolocation || f.purchases || f.authentication;
  if (wanted) {
    l << QStringLiteral("\t\"permissions\": [");
    if (f.geolocation)
      l << QStringLiteral("        \"geolocation\"") +
               ((f.purchases || f.authentication) ? QStringLiteral(",") : QString());
    if (f.purchases) l << QStringLiteral("        \"iap\"") + (f.authentication ? QStringLiteral(",") : QString());
    if (f.authentication) l << QStringLiteral("        \"auth\"");
    l << QStringLiteral("    ],");
  }
  l << QStringLiteral("\t\"type\": \"web\",") << QStringLiteral("\t\"version\": \"1.0\",")
    << QStringLiteral("\t\"created_by\":") + JsonString(f.author) << QStringLiteral("}");
  return l;
}

QString AmazonTargetNote() {
  return QStringLiteral(
      "Amazon's Appstore stopped taking web apps on 31 October 2024.\r"
      "Fire tablets are reached with the Kindle Fire wizard, which wraps the app in a package of its own.");
}

QString AmazonManifestHelpUrl() {
  return QStringLiteral("https://developer.amazon.com/docs/html5-web-apps/create-a-web-app-manifest.html");
}

}  // namespace lw::web
