#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include "batch_file.h"
#include "platform.h"

// The Build APK page's rules: the package list, its refusals, and the build
// script MakeAPK.bat (Windows) / MakeAPK.sh (Linux) whose one real command
// runs the AIR packager. The certificate password never enters the script:
// the command names an environment variable set for the console only.
namespace qb::quillbox {

// Name of the console's environment variable that carries the password.
inline constexpr const char* kPasswordVariable = "QUILLBOX_STOREPASS";
// MakeAPK.sh's own shell variable for it, never exported: the script moves
// the password there and unsets kPasswordVariable before adt runs.
inline constexpr const char* kScriptPasswordVariable = "quillbox_storepass";

// True when a name split at blanks (code 32) gives fewer than two words.
bool IsSafeFileName(const QString& name);

// Sorted without regard to letter case; an entry equal to an earlier one
// (ignoring letter case) is dropped, so the first spelling added stays.
QStringList SortPackageList(const QStringList& entries);

// Whether a picked file may join the package list, else why not.
// `descriptorPath` is the descriptor (its name part is compared),
// `mainFile` the main content file.
// Both refuse a name that adt would read as an option (CheckNotAnOption).
bool CheckPackageFile(const QString& name, const QString& descriptorPath, const QString& mainFile, QString* error);
bool CheckPackageFolder(const QString& name, QString* error);
// A word of adt's line that is a file: one beginning with '-' is read by
// adt as an option ("unknown option -dash.png"); false with the refusal.
bool CheckNotAnOption(const QString& entry, QString* error);
// One part of an entry's path ("levels" and "-one.swf" of levels/-one.swf):
// the rules of a file's or a folder's name without the option rule, which
// only the entry's first word needs.
bool CheckPackageNamePart(const QString& name, bool folder, const QString& descriptorPath, const QString& mainFile,
                          QString* error);

inline constexpr const char* kUnsafeFileName =
    "Ooops! Check your file name\rSpaces and special characters not allowed.\rUse only latin letters and numbers "
    "and \rreplace spaces with _ or -";
inline constexpr const char* kUnsafeFolderName =
    "Ooops! Check your folder name!\rSpaces and special characters not allowed.\rUse only latin letters and "
    "numbers and \rreplace spaces with _ or -";

// The files and folders adt packages after the descriptor and the main
// file: the listed entries, then every icon file the descriptor names
// (`iconFiles`, as its <icon> block writes them, relative to the root
// folder) that no listed entry holds, neither as itself nor in a folder
// above it, in the block's order, each once. adt adds no icon by itself
// and refuses a package that lacks one. An icon path that leaves the root
// folder (absolute, or through "..") or that adt would read as an option
// ("-...") cannot be packaged and is left out. Windows compares names
// without regard to letter case and takes '\\' as a separator too.
QStringList PackageEntries(Flavour flavour, const QStringList& listed, const QStringList& iconFiles);
// The icon files PackageEntries leaves out, one message each, naming the
// file and the way out (the picture moved into the descriptor's folder
// `rootFolder`); empty when every icon can be packaged. A build stops on
// them before adt, which would stop with its error 303.
QStringList IconPackageProblems(Flavour flavour, const QStringList& iconFiles, const QString& rootFolder);

// What stops a build before its script is written: the descriptor file
// must exist, and the main file beside it, neither named as adt would read
// an option. The messages, in that order; empty when all is well.
QStringList BuildInputProblems(const QString& descriptorPath, const QString& mainFile);

// Whether the password field holds a password (neither empty nor exactly
// one blank).
bool HasPassword(const QString& passEditText);

struct BuildScriptInput {
  QString airSdk;       // AIR SDK folder, no trailing separator
  QString java;         // Java folder, trailing separator
  QString certificate;  // certificate path
  bool withPassword = false;
  QString apkFile;         // output package, full path
  QString descriptorName;  // name of the descriptor, no folder
  QString mainFile;        // main content file name
  QStringList packageEntries;
  QString rootFolder;                      // the descriptor's folder, trailing separator
  QString target = QStringLiteral("apk");  // adt's -target: "apk" or "aab"
  QString arch;                            // adt's -arch; empty: none (SDKs before 33, and App Bundles)
  QString platformSdk;                     // the Android SDK folder of -platformsdk; empty: none
};

// "MakeAPK.bat" or "MakeAPK.sh".
QString BuildScriptName(Flavour flavour);

// Whether the script can be written safely for this flavour, else why not:
// on Windows a double quote or a line break in any name, path or entry
// (cmd cannot quote them), and a '%' in the root folder (the console's
// command line would expand it).
bool CheckBuildScript(Flavour flavour, const BuildScriptInput& input, QString* error);
// Likewise for the password itself (Windows: no double quote, no line break).
bool CheckConsolePassword(Flavour flavour, const QString& password, QString* error);

// The Java setting as adt's environment has it: the Java folder first on
// PATH, so the java that was checked is the one adt runs, and JAVA_HOME its
// JDK (JdkOfJavaFolder), which the Android build of App Bundles asks for.
// `inheritedPath` is the PATH the program itself has. An empty Java folder
// changes nothing; a folder that is not a "bin" folder sets no JAVA_HOME.
QMap<QString, QString> AdtEnvironment(Flavour flavour, const QString& javaFolder, const QString& inheritedPath);
// The same as line 12 of the script, run before the packager: PATH, then
// JAVA_HOME when there is one to set.
QString JavaEnvironmentLine(Flavour flavour, const QString& javaFolder);

// The fifteen lines of the script.
QStringList BuildScriptLines(Flavour flavour, const BuildScriptInput& input);
// The script file's bytes: CR LF lines for cmd, LF lines for the POSIX
// shell (a CR there would become part of the last argument). A Windows
// script that holds letters outside ASCII is written in the code page of
// the console (see BatchFileBytes) and selects it itself.
QByteArray BuildScriptBytes(Flavour flavour, const QStringList& lines,
                            unsigned consoleCodePage = qb::ConsoleCodePage());
// One word of adt's packaging arguments, with what it is: a script writes an
// option as it stands, quotes a path, writes a name of the root folder as a
// word of its own (ScriptWord) and takes the password from the console's
// environment.
struct PackagerWord {
  enum class Kind { Option, Path, Name, Entry, Password } kind;
  QString text;  // empty for the password
};
// adt's packaging arguments after its path, in adt's order: the one home of
// that order, for the script's line and for adt run as a child. With
// `withPassword`, "-storepass" and its password word after the keystore.
QList<PackagerWord> PackagerWords(const BuildScriptInput& input);

// Line 13: the packager command: adt -package -target T [-arch A]
// -storetype pkcs12 -keystore C [-storepass P] output descriptor
// [-platformsdk S] main entries. With a password it runs the packager with
// -storepass only when the console's variable is set, and without it
// otherwise (the script run again by hand: the packager asks). The POSIX
// script first moves the variable into a shell variable that is not
// exported (kScriptPasswordVariable), so no process below the console
// inherits it; cmd has no such variables, MakeAPK.bat keeps the variable.
QString PackagerCommand(Flavour flavour, const BuildScriptInput& input);
// The value of the console's password variable for `password`: on Windows
// trailing backslashes doubled, so the packager's launcher reads them as
// typed before the closing quote.
QString ConsolePassword(Flavour flavour, const QString& password);

// One argument of a .bat file line: in double quotes, '%' written "%%".
QString BatQuoted(const QString& text);
// A name the way the script writes it: as it is when it holds only
// letters, digits and "_.-+@#~", else quoted for the flavour.
QString ScriptWord(Flavour flavour, const QString& text);

// Windows: the parameters for "cmd" that open the console in the root
// folder, delayed expansion off, and run the script there.
QString WindowsConsoleParameters(const QString& rootFolder, const QString& scriptPath);

}  // namespace qb::quillbox
