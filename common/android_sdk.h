#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <QStringList>

// What both programs read of an Android SDK's folders (its platforms and
// build tools), how they order tool and SDK versions, and the sdkmanager
// line they advise.
namespace qb {

// Orders dotted versions part by part as numbers ("4.0" < "33.1" < "51.2",
// "3.10" > "3.9", "34.0.0" after "9.0.0"); a missing part counts as 0, so
// "4" and "4.0" are the same. A version with a suffix after its numbers is
// a pre-release, older than the release ("35.0.0-rc1" before "35.0.0");
// two pre-releases of one number go by their suffixes as text. Negative,
// 0 or positive as a is older, the same or newer than b.
int CompareVersions(const QString& a, const QString& b);

// How a platform name is read. Both take the extension platform
// "android-34-ext12" (which adds APIs to its level's platform) for 34.
//   name                  Folder (the SDK's)  Target (Loomwright's)
//   "android-34"          34                  34
//   "Android-34"          none                34
//   "android-34-EXT12"    none                34
//   "34", "android-+34"   none                34
//   "android-android-17"  none                17
//   "android-S"           none                none
//   "android-"            none                none
enum class PlatformNames {
  // A folder of the SDK's `platforms`, as the SDK tools name it: exactly
  // "android-<digits>", optionally "-ext<digits>".
  Folder,
  // A project's target as the wizard's list and a project file hold it:
  // every "android-" in any case dropped, and the rest (with an
  // "-ext<digits>" of any case cut off) a whole number with an optional
  // sign and no blanks around it. What was left after the drop goes into
  // `rest` (this rule only), taken or not.
  Target,
};
// The API level of a platform name, or nothing when the rule does not take
// it.
std::optional<int> PlatformLevel(const QString& name, PlatformNames rule = PlatformNames::Folder,
                                 QString* rest = nullptr);

// The platform images installed in the SDK's `platforms` folder: the names
// of its subfolders that hold the platform's android.jar (a folder without
// it is no platform the SDK tools can build for), leaving out hidden ones
// (the SDK manager's .temp and the like); nothing for a missing folder.
QStringList ListPlatformTargets(const QString& platformsFolder);
// The API levels of <androidSdk>/platforms (ListPlatformTargets read by
// PlatformLevel), ascending, each once.
QList<int> PlatformLevels(const QString& androidSdk);
// The version folders of <androidSdk>/build-tools, oldest first.
QStringList BuildToolsVersions(const QString& androidSdk);

// The level of the platform and build tools the sdkmanager advice names.
inline constexpr int kSdkManagerLevel = 36;
QString SdkManagerPlatform();    // "platforms;android-36"
QString SdkManagerBuildTools();  // "build-tools;36.0.0"
// sdkmanager "<package>" ... for the packages given.
QString SdkManagerLine(const QStringList& packages);
// The line that installs the build tools and platform a build needs.
QString SdkManagerInstallLine();

}  // namespace qb
