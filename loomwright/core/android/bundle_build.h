#pragma once

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

#include "build_request.h"
#include "build_tools.h"
#include "platform.h"
#include "process.h"

// The App Bundle for Google Play, made by the build of today's SDK
// (sdk_build.h): aapt2 links the resources in protocol-buffer form, javac
// and d8 run as for the APK, then the bundle zip is laid out here and
// signed with the JDK's jarsigner, the passwords in its environment only.
// No bundletool is needed.
namespace lw {

// "<project>.apk" or "<project>.aab", the package's name in APK-Final.
QString PackageFileName(const QString& project, PackageKind kind);

// Whether the SDK and JDK can make a bundle: build tools of today with
// aapt2 (an SDK built through Ant, or build tools with aapt alone, cannot),
// and the JDK's jarsigner. False with the message, which names the
// sdkmanager line to install them.
bool CheckBundleTools(qb::Flavour flavour, BuildPath path, const CurrentBuildTools& found, const QString& jdk,
                      QString* error);

// The bundle's entry for an entry of the APK aapt2 links in
// protocol-buffer form: the manifest below base/manifest/, resources.pb,
// res/ and assets/ below base/, anything else below base/root/.
QString BundleEntryName(const QString& protoApkEntry);

// Writes `bundle` from the linked `protoApk`, the `dex` file
// (base/dex/classes.dex) and BundleConfig.pb at the root.
bool WriteBundleZip(const QString& protoApk, const QString& dex, const QByteArray& bundleConfig, const QString& bundle,
                    QString* error);

// jarsigner -verify answers 0 for an unsigned jar too: what it printed says.
bool JarsignerVerified(const QStringList& output);

// keytool's listing of the signing key (in English, so that ReadKeyFacts
// reads it too), the store password from the environment (-storepass:env),
// and the SHA-256 fingerprint read from it (empty when there is none).
qb::ProcessSpec CertificateListSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                    const QString& keyAlias);
QString ReadSha256Fingerprint(const QString& keytoolOutput);

// What the end of a bundle build says of it against Play's rules: the
// project's package, version and target, and what the build found.
struct PlayReadiness {
  QString fingerprint;   // empty: keytool could not list the key
  QString keyAlgorithm;  // "RSA", "EC", "DSA"; empty: not listed
  int keyBits = 0;
  QString bundle;
  QString storeIcon;
  bool storeIconWritten = false;
};
QStringList PlayReadinessLines(const Project& project, const PlayReadiness& readiness, const QDate& today);

}  // namespace lw
