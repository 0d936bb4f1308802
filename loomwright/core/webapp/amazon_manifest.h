#pragma once

#include <QString>
#include <QStringList>

namespace lw::web {

// What the Amazon dialog holds when it writes.
struct AmazonManifestFields {
  QString verificationKey;
  QString launchPath;
  QString author;
  bool geolocation = false;
  bool purchases = false;
  bool authentication = false;
};

// Longest verification key the dialog accepts.
inline constexpr int kAmazonKeyLength = 36;

// Messages of the failed checks, in the order the dialog shows them.
QStringList AmazonFieldProblems(const AmazonManifestFields& fields);

// The lines of web-app-manifest.json.
QStringList AmazonManifestLines(const AmazonManifestFields& fields);

// The dialog's and the help's note: what this target serves today.
QString AmazonTargetNote();

// Amazon's documentation of the web-app manifest.
QString AmazonManifestHelpUrl();

}  // namespace lw::web
