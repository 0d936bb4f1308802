#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include "air_sdk.h"
#include "platform.h"
#include "process.h"

// What Google Play will see of a package adt made: its own manifest, read
// with the Android SDK's aapt2 (adt's word on the target is not taken: an
// AIR SDK may write another target than the descriptor asks), and which
// AIR SDK releases write the target Play asks for.
namespace qb::quillbox {

// What `aapt2 dump badging` says of a package.
struct PackageFacts {
  bool read = false;  // the "package:" line was there
  QString packageName, versionCode, versionName;
  int targetLevel = 0;  // targetSdkVersion, else sdkVersion (Android's default); 0 when neither
};
PackageFacts ReadBadging(const QByteArray& output);

// The aapt2 of the Android SDK's newest build tools that hold one; empty
// when there is none.
QString Aapt2Path(Flavour flavour, const QString& androidSdk);

// aapt2 dump badging <apk>.
ProcessSpec BadgingCommand(const QString& aapt2, const QString& apk);
// aapt2 convert --output-format binary -o <binaryApk> <protoApk>.
ProcessSpec ProtoToBinaryCommand(const QString& aapt2, const QString& protoApk, const QString& binaryApk);
// Writes the App Bundle's base module as an APK of protocol-buffer form
// (its manifest, resources.pb and res/), which aapt2 convert reads; false
// with the reason when the bundle has no base manifest or cannot be read.
bool WriteBaseModuleApk(const QString& bundle, const QString& protoApk, QString* error);

// The lines after a build that made `package`: the package name, the target
// level and the version code Play will see, with Play's warnings of
// `today` (play_rules.h) when the target is below its rule; or why the
// check was skipped (no aapt2 in `androidSdk`, a package aapt2 cannot read).
// Runs aapt2 through the process seam.
QStringList PackageTargetLines(Flavour flavour, const QString& androidSdk, const QString& package, PackageKind kind,
                               const QDate& today);

// The first AIR SDK release known to write each target level (airsdk.dev's
// release notes), oldest first.
struct AirTargetRelease {
  int level;
  const char* sdk;      // as airsdk.xml names the SDK ("51.2")
  const char* release;  // the release's full number ("51.2.2.1")
};
const QList<AirTargetRelease>& AirTargetReleases();
// A notice for an AIR SDK older than the first release that writes the
// target Play asks for on `today` (when no release is known to write it
// yet, than the newest release known). Empty when the SDK is not set or is
// not older; the build's own check (PackageTargetLines) says the rest.
QString AirSdkPlayTargetNotice(const AirSdkInfo& sdk, const QDate& today);
// Title of the notice that shows it.
QString PlayTargetNoticeTitle();

}  // namespace qb::quillbox
