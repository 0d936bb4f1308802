#pragma once

#include <QString>

#include "platform.h"
#include "toolchain.h"

// The tools of an SDK as it is installed today, beside the old SDK's tool
// table (toolchain.h): their file names, the newest build-tools version
// that holds them all, the build path an SDK gets and the check of its
// tools. Finding them scans the SDK's folders: a build does it once and
// hands the result on.
namespace lw {

// File names inside build-tools/<version> and the JDK, by flavour. The two
// Java tools are run from their jars with the JDK's java, on Windows too:
// their .bat launchers would put every argument through cmd.
struct BuildToolsNames {
  QString aapt2;         // "aapt2.exe" / "aapt2"
  QString aapt;          // "aapt.exe" / "aapt"
  QString zipalign;      // "zipalign.exe" / "zipalign"
  QString d8Jar;         // "lib\d8.jar" / "lib/d8.jar"
  QString apksignerJar;  // "lib\apksigner.jar" / "lib/apksigner.jar"
  QString java;          // appended to the JDK folder: "\bin\java.exe" / "/bin/java"
};
BuildToolsNames BuildToolsFileNames(qb::Flavour flavour);

// One build-tools version folder with what the build needs from it.
struct CurrentBuildTools {
  QString folder;  // <sdk>/build-tools/<version>; empty when no version has everything
  QString version;
  QString aapt2;  // full paths; aapt2 or aapt may be empty (not both)
  QString aapt;
  QString zipalign;
  QString d8Jar;
  QString apksignerJar;
  bool found() const { return !folder.isEmpty(); }
};
// The newest version under <sdk>/build-tools that holds a resource
// compiler (aapt2 or aapt), zipalign, d8 and apksigner.
CurrentBuildTools FindCurrentBuildTools(qb::Flavour flavour, const QString& sdk);

// Which build an SDK gets: the current-SDK build when its build tools are
// there, or when it has a build-tools folder and no tools/android; Ant (the
// SDK's project tool and Ant) otherwise.
enum class BuildPath { Ant, CurrentSdk };
BuildPath ChooseBuildPath(qb::Flavour flavour, const QString& sdk);
// The same with the SDK's build tools found already (FindCurrentBuildTools).
BuildPath ChooseBuildPath(qb::Flavour flavour, const QString& sdk, const CurrentBuildTools& found);

// The oldest build-tools version that holds everything the current-SDK
// build runs (d8 came last, with 28.0.1); the README and the help say so.
inline constexpr char kOldestBuildTools[] = "28.0.1";
// What either kind of SDK needs, for a message about an SDK folder that has
// neither: build tools of today, or the old SDK's tools/android with Ant.
QString SdkLayoutsText(qb::Flavour flavour);
// False, with the message, for an SDK folder that is not set, or has neither
// the build tools of today nor tools/android; true for any other folder.
bool CheckSdkFolder(qb::Flavour flavour, const QString& sdk, QString* error);
// The tool check of the current-SDK build, in order: build tools, a
// platform, the JDK's javac and java, the Amazon WebView library (Kindle).
// True when every test passes; else false with the first failing test's
// message (and, in `failed`, the location that lacks it).
bool CheckCurrentSdkTools(qb::Flavour flavour, bool kindle, const ToolLocations& where, QString* error);
bool CheckCurrentSdkTools(qb::Flavour flavour, bool kindle, const ToolLocations& where, const CurrentBuildTools& found,
                          QString* error, ToolBase* failed = nullptr);
// The Config page's hints: the SDK field's, with the platform's own way of
// naming the folder; the Ant field's says Ant is required only while `sdk`
// is an older SDK (tools/android without the build tools of today).
QString SdkFieldHint(qb::Flavour flavour);
QString AntFieldHint(qb::Flavour flavour, const QString& sdk);
// What the SDK picker logs for a current SDK (with the adb lines after it).
LogLine CurrentSdkFoundLine(qb::Flavour flavour, const CurrentBuildTools& tools);

}  // namespace lw
