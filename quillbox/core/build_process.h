#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include "air_sdk.h"
#include "build_script.h"
#include "platform.h"
#include "process.h"

// How adt builds a package, decided once for the Build APK page and the
// command line: which process (the legacy one, or the Android build tools
// and Gradle), which -target, -arch and -platformsdk, and what the build
// needs before it runs. Also the rest of a build both front ends share:
// the output's name, the package list, the Java adt runs and the packager
// run as a child with the password in its environment.
namespace qb::quillbox {

// From this descriptor namespace on, adt builds APKs with the Android
// build tools and Gradle too, unless android/BuildLegacyAPK is true.
inline constexpr const char* kFirstGradleNamespace = "33.1";

// What adt reads of a descriptor for its build.
struct DescriptorBuildFacts {
  bool read = false;            // a descriptor (root "application" with an xmlns)
  QString namespaceVersion;     // "51.2"; empty when none
  bool buildLegacyApk = false;  // android/BuildLegacyAPK is true
  QString buildArchitectures;   // android/buildArchitectures, trimmed; empty when none
  QString mainFile;             // initialWindow/content
  QString fileName;             // filename
};
DescriptorBuildFacts ReadDescriptorBuildFacts(const pugi::xml_node& root);
// The same from a file; `read` false when it cannot be read as XML.
DescriptorBuildFacts ReadDescriptorBuildFile(const QString& path);

// What the user chose.
struct BuildChoices {
  PackageKind kind = PackageKind::Apk;
  QString arch = Architectures().first();
  bool operator==(const BuildChoices&) const = default;
};

// What adt is asked to do.
struct BuildProcess {
  bool modernSdk = false;               // AIR 33 or newer: -arch and App Bundles
  PackageKind kind = PackageKind::Apk;  // what is built: an old SDK builds APKs only
  bool gradle = false;                  // Android build tools and Gradle: -platformsdk, Android SDK and JDK checked
  QString target;                       // -target
  QString arch;                         // -arch; empty: none
  bool archChoosable = false;           // the architecture choice goes to adt (-arch): an APK from AIR 33 on
  QString descriptorArchitectures;      // the descriptor's buildArchitectures, which adt prefers to -arch
  QString hint;                         // which process, and what it needs
  QString archNote;                     // beside the Architecture box: why it is off, or what wins over it
};
BuildProcess ChooseBuildProcess(const AirSdkInfo& sdk, const DescriptorBuildFacts& descriptor,
                                const BuildChoices& choices);

// Why the choices cannot be built with this SDK (an App Bundle from an SDK
// before 33, an unknown architecture); false with the message.
bool CheckBuildChoices(const AirSdkInfo& sdk, const BuildChoices& choices, QString* error);

// Puts the process into the script's input: -target, -arch, and the
// Android SDK as -platformsdk for a Gradle build.
void ApplyBuildProcess(const BuildProcess& process, const QString& androidSdk, BuildScriptInput* input);

// The output file fits the package ("game.apk" for an APK, "game.aab" for
// an App Bundle; the extension compared exactly).
bool OutputFitsPackage(const QString& output, PackageKind kind);

// The output after the package kind changed to `kind`: the other kind's
// extension becomes this kind's ("game.aab" -> "game.apk"); any other name
// stays as it is.
QString OutputForPackage(const QString& output, PackageKind kind);

// The descriptor is named as an .xml file (the extension compared exactly).
bool IsDescriptorPath(const QString& path);

// The main content the descriptor names for a picked file: its path below
// the descriptor's folder, '/' separated ("game.swf", "game/level1.swf");
// a file elsewhere, or without a descriptor, gives its name alone.
QString ContentPathFor(const QString& pickedFile, const QString& descriptorPath);

// The package list's entries that exist below `rootFolder` (kept) and
// those that do not (dropped), each in the list's order: the list belongs
// to the descriptor's folder.
struct PackageListSplit {
  QStringList kept;
  QStringList dropped;
};
PackageListSplit SplitPackageList(const QStringList& entries, const QString& rootFolder);

// The console line of a build that stopped before adt: "Build stopped: "
// and why, on one line.
QString BuildStoppedLine(const QString& why);

// The output's folder can take the package: false, naming the folder, when
// it exists and a file cannot be created in it (tried, not guessed from the
// rights: adt would fail there only at its end). A folder that does not
// exist is not refused here.
bool CheckOutputFolder(const QString& output, QString* error);

// The Build APK page has what a build starts from: a descriptor .xml, an
// output that fits the package and a main file.
bool BuildFieldsGiven(const QString& descriptorPath, const QString& output, const QString& mainFile, PackageKind kind);

// The package list of a build: the entries the user added, sorted without
// duplicates (SortPackageList), then every icon file the descriptor names
// that no entry holds (PackageEntries).
QStringList BuildPackageList(Flavour flavour, const QStringList& added, const QStringList& iconFiles);

// A file or folder given by its path, as a package entry: its path below
// the root folder (trailing separator), '/' separated. False with the
// page's own refusal when it is the descriptor, the main file or a
// certificate, or has a blank in its name; and when it does not exist or
// lies outside the root folder.
bool CheckPackagePath(const QString& path, const QString& rootFolder, const QString& descriptorPath,
                      const QString& mainFile, QString* entry, QString* error);

// A folder picked for the package list, as its entry: its name, without
// the separators that may end the path ('\\' only on Windows). False with
// the page's refusal for a name with a blank or a special character, and
// for a root folder ("/", "C:\\"), which has no name to list.
bool CheckPackageFolderChoice(Flavour flavour, const QString& folder, QString* entry, QString* error);

// What a Gradle build needs before it runs: the Android SDK's platform and
// build tools, and a JDK 17 (`javaMajor` as JavaMajorVersion found it).
QStringList GradleToolProblems(const QString& androidSdk, const QString& javaFolder, int javaMajor,
                               Front front = Front::Window);

// adt's arguments after its path, in the script's order; with a password
// "-storepass" is followed by an empty placeholder at PasswordSlot.
QStringList PackagerArguments(const BuildScriptInput& input);
// Index in PackagerArguments of the password's placeholder, -1 without.
int PasswordSlot(const QStringList& arguments);

// adt run as a child (Linux): a POSIX shell puts the password from the
// child's environment (kPasswordVariable) into the placeholder and then
// becomes adt, so the password is never an argument Quillbox passes, nor
// in a file. The environment holds the password and the Java of the settings
// (AdtEnvironment, build_script.h).
ProcessSpec PackagerProcess(Flavour flavour, const BuildScriptInput& input, const QString& password,
                            const QMap<QString, QString>& javaEnvironment);

}  // namespace qb::quillbox
