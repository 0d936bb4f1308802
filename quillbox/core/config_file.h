#pragma once

#include <QString>
#include <optional>
#include <pugixml.hpp>

#include "build_process.h"
#include "tool_paths.h"

// Quillbox's settings file config.xml: the tool paths and the shell menu
// option. The certificate password is never part of it.
namespace qb::quillbox {

struct ConfigValues {
  QString airPath;     // AIR SDK folder, no trailing separator
  QString androidSdk;  // full path of adb
  QString java;        // Java folder, with trailing separator
  bool deploy = false;
  // Written after the settings above, each only when it differs from its
  // default, so a file of the default choices keeps its fifteen lines.
  QString androidSdkFolder;   // Android SDK for App Bundles; default empty
  BuildChoices buildChoices;  // adt's -arch ("armv8"), the package ("apk" or "aab")
};

// What a settings file holds; a missing element leaves its field alone.
struct ConfigRead {
  std::optional<QString> androidSdk;
  std::optional<QString> airPath;
  std::optional<QString> java;
  std::optional<bool> deploy;
  std::optional<QString> androidSdkFolder;
  std::optional<QString> arch;    // only a known architecture
  std::optional<QString> target;  // only "apk" or "aab"
};

// File name below the program folder.
inline constexpr const char* kConfigFileName = "config.xml";

// Where config.xml is read and written: beside the program, or in the
// user's configuration folder when the program folder cannot be written
// (common/program_folder.h).
QString ConfigReadPath();
QString ConfigWritePath();

// Reads the settings file at `path` into `doc`: Missing when there is none;
// Unreadable, with `problem` naming the file, when it is a folder or not
// well-formed XML (the settings are then taken as if there were none).
enum class SettingsLoad { Missing, Read, Unreadable };
SettingsLoad LoadConfigFile(const QString& path, pugi::xml_document& doc, QString* problem);

// A Java folder as the settings and the command line give it, with its
// trailing separator whether it was written with one or not ("" stays "";
// one that ends in '/' or '\\' stays as it is).
QString JavaFolderText(Flavour flavour, const QString& folder);
// The Java folder a --java option names: a folder holding java, a JDK's
// (or runtime's) folder whose bin holds it, or the java file itself; else
// the folder as given (its check then names it).
QString JavaFolderOfChoice(Flavour flavour, const QString& given, const FileExists& exists = RealFileExists);

// Replaces the document's root with the settings in the order of the file
// (the declaration of a loaded file stays as it was).
void BuildConfigDoc(pugi::xml_document& doc, const ConfigValues& values);

// Sets the build choices in a loaded settings document, in place (an
// element at its default is removed); the rest stays as it was.
void SetBuildChoices(pugi::xml_document& doc, const BuildChoices& choices);

// Reads the elements below <setup>, whatever the root is called; the root
// is renamed "quillbox".
ConfigRead ReadConfigDoc(pugi::xml_document& doc);

// The build choices a settings file keeps, the defaults where it has none.
BuildChoices SettingsBuildChoices(const ConfigRead& read);

}  // namespace qb::quillbox
