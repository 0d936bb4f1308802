/*
 * Finds a usable build-tools version in an Android SDK, chooses between the current-SDK build and
 * the Ant build, and words what is missing for either. One scan result can feed both the path
 * choice and the tool check, so that they agree on the same version folder; the overloads that
 * take no result scan the disk again. Nothing is kept between calls, so a caller that wants one
 * consistent answer scans once and passes the result on.
 */
#include "build_tools.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "android_sdk.h"
#include "check.h"

namespace lw {
namespace {

// Translations are looked up under the context "SdkBuild"; under another name these texts would
// come out untranslated.
QString tr(const char* text) { return QCoreApplication::translate("SdkBuild", text); }

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

}  // namespace

BuildToolsNames BuildToolsFileNames(qb::Flavour flavour) {
  BuildToolsNames n;
  const bool windows = flavour == qb::Flavour::Windows;
  const QString exe = qb::ExeSuffix(flavour);
  n.aapt2 = QStringLiteral("aapt2") + exe;
  n.aapt = QStringLiteral("aapt") + exe;
  n.zipalign = QStringLiteral("zipalign") + exe;
  n.d8Jar = windows ? QStringLiteral("lib\\d8.jar") : QStringLiteral("lib/d8.jar");
  n.apksignerJar = windows ? QStringLiteral("lib\\apksigner.jar") : QStringLiteral("lib/apksigner.jar");
  // Starts with a separator, unlike the names above, because it is appended directly to the JDK
  // folder.
  n.java = windows ? QStringLiteral("\\bin\\java.exe") : QStringLiteral("/bin/java");
  return n;
}

CurrentBuildTools FindCurrentBuildTools(qb::Flavour flavour, const QString& sdk) {
  if (sdk.isEmpty()) return {};
  const BuildToolsNames n = BuildToolsFileNames(flavour);
  const QString buildTools = sdk + ToolFileNames(flavour).buildTools;
  QStringList versions = ListSubfolders(buildTools);
  // Newest first by version, not by text: in a descending text sort 9.0.0 would come before
  // 34.0.0.
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return qb::CompareVersions(a, b) > 0; });
  // The first complete folder wins. If 35.0.0 lacks lib/d8.jar and 34.0.0 is whole, 34.0.0 is
  // returned. Each round starts with a fresh value, so tools of two versions never mix.
  for (const QString& version : versions) {
    CurrentBuildTools t;
    t.folder = buildTools + qb::Separator(flavour) + version;
    t.version = version;
    const auto in = [&](const QString& name) { return t.folder + qb::Separator(flavour) + name; };
    // The two resource compilers stay empty when absent, since one of them is enough and later
    // code picks by emptiness. The other three paths are set regardless and tested below.
    if (isFile(in(n.aapt2))) t.aapt2 = in(n.aapt2);
    if (isFile(in(n.aapt))) t.aapt = in(n.aapt);
    t.zipalign = in(n.zipalign);
    t.d8Jar = in(n.d8Jar);
    t.apksignerJar = in(n.apksignerJar);
    if ((!t.aapt2.isEmpty() || !t.aapt.isEmpty()) && isFile(t.zipalign) && isFile(t.d8Jar) && isFile(t.apksignerJar))
      return t;
  }
  return {};
}

BuildPath ChooseBuildPath(qb::Flavour flavour, const QString& sdk) {
  return ChooseBuildPath(flavour, sdk, FindCurrentBuildTools(flavour, sdk));
}

// Complete build tools win even when the SDK also has the old project tool. An empty SDK path goes
// to Ant, whose check then says that the folder is not set.
BuildPath ChooseBuildPath(qb::Flavour flavour, const QString& sdk, const CurrentBuildTools& found) {
  if (found.found()) return BuildPath::CurrentSdk;
  if (sdk.isEmpty() || isFile(sdk + ToolFileNames(flavour).android)) return BuildPath::Ant;
  // Neither: a build-tools folder says the SDK is a current one that lacks
  // a tool (its check names what is missing); a folder without one gets the
  // old SDK's check, which asks for tools/android first.
  return QFileInfo(sdk + ToolFileNames(flavour).buildTools).isDir() ? BuildPath::CurrentSdk : BuildPath::Ant;
}

QString SdkLayoutsText(qb::Flavour flavour) {
  const ToolNames tools = ToolFileNames(flavour);
  const BuildToolsNames n = BuildToolsFileNames(flavour);
  // The first arg call fills %1 to %9 together; the second fills the remaining %10. The mid(1)
  // calls drop the leading separator, so the paths read as relative to the SDK.
  return tr("An Android SDK of today needs %1%2<version> with %3 (or %4), %5, %6 and %7 (build-tools %8 "
            "and newer hold them) and a platform; install them with the SDK's command-line tools:\r%9\r"
            "An older SDK needs %10, and Apache Ant to build.")
      .arg(tools.buildTools.mid(1), qb::Separator(flavour), n.aapt2, n.aapt, n.zipalign, n.d8Jar, n.apksignerJar,
           QLatin1String(kOldestBuildTools), qb::SdkManagerInstallLine())
      .arg(tools.android.mid(1));
}

// Accepts a folder that shows either layout; whether its tools are complete is left to the later
// checks.
bool CheckSdkFolder(qb::Flavour flavour, const QString& sdk, QString* error) {
  if (sdk.isEmpty()) return qb::Fail(error, tr("The Android SDK folder is not set yet.\r") + SdkLayoutsText(flavour));
  const ToolNames tools = ToolFileNames(flavour);
  if (isFile(sdk + tools.android) || QFileInfo(sdk + tools.buildTools).isDir()) return true;
  return qb::Fail(error, tr("Can't find the Android build tools or %1 in the Android SDK folder\r\"%2\".\r")
                                 .arg(tools.android.mid(1), sdk) +
                             SdkLayoutsText(flavour));
}

bool CheckCurrentSdkTools(qb::Flavour flavour, bool kindle, const ToolLocations& where, QString* error) {
  return CheckCurrentSdkTools(flavour, kindle, where, FindCurrentBuildTools(flavour, where.sdk), error);
}

bool CheckCurrentSdkTools(qb::Flavour flavour, bool kindle, const ToolLocations& where, const CurrentBuildTools& found,
                          QString* error, ToolBase* failed) {
  // Records which location failed and returns false, so that the "in(...) || qb::Fail(...)"
  // returns below always go on to set the message.
  const auto in = [failed](ToolBase base) {
    if (failed) *failed = base;
    return false;
  };
  const ToolNames tools = ToolFileNames(flavour);
  const BuildToolsNames n = BuildToolsFileNames(flavour);
  if (!found.found())
    return in(ToolBase::Sdk) ||
           qb::Fail(error, tr("Can't find the Android build tools in\r%1\rA version folder there must hold %2 (or %3), "
                              "%4, %5 and %6.\rInstall them and a platform with the SDK's command-line tools:\r%7")
                               .arg(where.sdk + tools.buildTools, n.aapt2, n.aapt, n.zipalign, n.d8Jar, n.apksignerJar,
                                    qb::SdkManagerInstallLine()));
  // Any installed platform passes here; the project's own target is a separate check.
  if (qb::ListPlatformTargets(where.sdk + tools.platforms).isEmpty())
    return in(ToolBase::Sdk) ||
           qb::Fail(error,
                    tr("Can't find an Android platform (%1) in\rAndroid SDK folder.\rInstall one with the SDK's "
                       "command-line tools:\r%2")
                        .arg(qb::JoinPath(flavour, tools.platforms.mid(1), QStringLiteral("android-<N>/android.jar")),
                             qb::SdkManagerInstallLine()));
  // The JDK and the WebView library as the Ant build checks them, then java.
  const QList<ToolRequirement> checks = ToolChainChecks(flavour, kindle);
  for (const ToolRequirement& check : checks) {
    if (check.base != ToolBase::Jdk) continue;
    // The list holds a single requirement, so index 0 means that it failed.
    if (FirstFailingCheck({check}, where) == 0) return in(ToolBase::Jdk) || qb::Fail(error, check.message);
  }
  // The empty test matters: with no JDK folder the path would be just "/bin/java" on Linux, which
  // may exist as the system's own Java.
  if (where.jdk.isEmpty() || !isFile(where.jdk + n.java))
    return in(ToolBase::Jdk) ||
           qb::Fail(error, tr("Can't find the %1 in\rJava JDK folder. Make sure it's not JRE folder.").arg(n.java));
  // A second pass over the same list keeps the reporting order JDK, java, WebView, whatever order
  // the list has.
  for (const ToolRequirement& check : checks) {
    if (check.base != ToolBase::WebView) continue;
    if (FirstFailingCheck({check}, where) == 0) return in(ToolBase::WebView) || qb::Fail(error, check.message);
  }
  return true;
}

QString SdkFieldHint(qb::Flavour flavour) {
  if (flavour == qb::Flavour::Windows) return tr("Directory containing Android tools. <SDK Path>\\sdk");
  return tr("Directory containing Android tools, such as ~/Android/Sdk");
}

QString AntFieldHint(qb::Flavour flavour, const QString& sdk) {
  const ToolNames tools = ToolFileNames(flavour);
  // Ant is called required only for an SDK with the old tool and no complete build tools. An unset
  // folder gets the general hint below.
  if (!sdk.isEmpty() && isFile(sdk + tools.android) && !FindCurrentBuildTools(flavour, sdk).found())
    return tr("Required for building projects to Android apps.");
  return tr("Only for an older Android SDK with %1; an SDK of today builds without Ant.").arg(tools.android.mid(1));
}

// Expects a version that was found: an empty value would be reported as aapt with no version. With
// both compilers present, aapt2 is named.
LogLine CurrentSdkFoundLine(qb::Flavour flavour, const CurrentBuildTools& tools) {
  const QString compiler = !tools.aapt2.isEmpty() ? QStringLiteral("aapt2") : QStringLiteral("aapt");
  return LogLine{true, QStringLiteral(": %1%2%3 was found: %4, zipalign, d8 and apksigner.")
                           .arg(ToolFileNames(flavour).buildTools, qb::Separator(flavour), tools.version, compiler)};
}

}  // namespace lw
