#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "build_run.h"
#include "platform.h"
#include "process.h"
#include "toolchain.h"

// The build of an SDK as it is installed today: no project tool and no Ant,
// only build-tools/<version> (aapt2 or aapt, zipalign, d8, apksigner),
// platforms/android-<N>/android.jar and the JDK. The program runs each tool
// itself, one after the other, with argument lists; the passwords reach
// apksigner through its environment only.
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

// Orders build-tools version folders ("34.0.0" after "9.0.0", "35.0.0-rc1"
// before "35.0.0"): negative, zero or positive as a is older, the same or
// newer than b.
int CompareToolVersions(const QString& a, const QString& b);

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

// The sdkmanager line that installs what the current-SDK build needs.
QString SdkManagerInstallLine();
// The tool check of the current-SDK build, in order: build tools, a
// platform, the JDK's javac and java, the Amazon WebView library (Kindle).
// The first failing test's message; empty when every test passes.
QString CurrentSdkToolProblem(qb::Flavour flavour, bool kindle, const ToolLocations& where);
// What the SDK picker logs for a current SDK (with the adb lines after it).
LogLine CurrentSdkFoundLine(qb::Flavour flavour, const CurrentBuildTools& tools);

// Everything the tools are run with, as paths of this machine.
struct SdkBuildPlan {
  qb::Flavour flavour = qb::HostFlavour();
  CurrentBuildTools tools;
  QString java;         // the JDK's java
  QString javac;        // the JDK's javac
  QString platformJar;  // <sdk>/platforms/android-<target>/android.jar
  QString projectFolder;
  QString project;
  int minApi = 8;
  int targetApi = 8;
  int versionCode = 1;
  QString versionName;
  QString storeFile;
  QString keyAlias;
  bool keyPassword = false;  // a key password of its own is handed over
};

// Where the build puts its files, under the project folder.
struct SdkBuildFiles {
  QString manifest, res, assets, libs, src, gen, bin, classes, dex, compiledRes, resourcesApk, unaligned, aligned,
      signed_, finalApk;
};
SdkBuildFiles BuildFilesOf(const SdkBuildPlan& plan);

// The command lines, one function per tool call.
qb::ProcessSpec Aapt2CompileSpec(const SdkBuildPlan& plan);
qb::ProcessSpec Aapt2LinkSpec(const SdkBuildPlan& plan);
qb::ProcessSpec AaptPackageSpec(const SdkBuildPlan& plan);
qb::ProcessSpec JavacSpec(const SdkBuildPlan& plan, const QStringList& sources, const QStringList& libJars);
qb::ProcessSpec D8Spec(const SdkBuildPlan& plan, const QStringList& inputs);
qb::ProcessSpec ZipalignSpec(const SdkBuildPlan& plan);
// apksigner reads the passwords from the two variables of
// SigningEnvironmentOf, never from its arguments.
qb::ProcessSpec ApksignerSignSpec(const SdkBuildPlan& plan);
qb::ProcessSpec ApksignerVerifySpec(const SdkBuildPlan& plan);
// The store password always (empty is a password too); the key password
// only when it is not blank, apksigner then tries the store password.
QMap<QString, QString> ApksignerEnvironment(const QString& storePassword, const QString& keyPassword);

// A command line as the log shows it: arguments with blanks or quotes in
// double quotes. It holds no secret: none is ever an argument.
QString ShownCommandLine(const qb::ProcessSpec& spec);

// Adds files to a zip archive (an entry of the same name is replaced),
// compressed, and stores `storedEntry` uncompressed when the archive has it.
// The archive is replaced whole or left as it was.
bool AddToZip(const QString& zipPath, const QList<QPair<QString, QString>>& entryAndFile, const QString& storedEntry,
              QString* error);

// Each line the tools print, and the build's own step lines, as they come.
using BuildOutputFn = std::function<void(const QString& line)>;

// Runs a tool to its end, handing each line of its output (a CR before the
// line end dropped) to `show` as it comes.
qb::ProcessOutcome RunShowingLines(const qb::ProcessSpec& spec, const BuildOutputFn& show);

struct SdkBuildResult {
  bool ok = false;
  QString error;    // the step that failed, the tool's own words and what to check
  QString package;  // the signed package on success
  QString projectFolder;
};

// Writes the project (as the Ant build does, without the SDK's project tool)
// and runs the tools. The package lands in APK-Final; a failing step leaves
// no package there (the one of an earlier build is removed first).
SdkBuildResult RunSdkBuild(const BuildRequest& request, const ExtractEntryFn& extract, const BuildOutputFn& show);

}  // namespace lw
