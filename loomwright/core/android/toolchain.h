#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "android_sdk.h"
#include "platform.h"
#include "process.h"

// The Android SDK, JDK, Ant and Amazon WebView installations the wizards
// drive: the files they test, the order of the tool-chain check and its
// messages, the picker log lines and the SDK's target listing.
//
// Tool paths are formed by appending a relative part that begins with the
// flavour's separator directly to the folder text, as the user typed it
// (a trailing separator in the folder just doubles it).
namespace lw {

struct ToolNames {
  QString android;       // "\tools\android.bat" / "/tools/android"
  QString adb;           // "\platform-tools\adb.exe" / "/platform-tools/adb"
  QString buildTools;    // "\build-tools"
  QString platforms;     // "\platforms"
  QString sdkManager;    // "\SDK Manager.exe" (Windows only, empty on Linux)
  QString javac;         // "\bin\javac.exe" / "/bin/javac"
  QString keytool;       // "\bin\keytool.exe" / "/bin/keytool"
  QString jarsigner;     // "\bin\jarsigner.exe" / "/bin/jarsigner"
  QString awvInterface;  // "\awv_interface.jar"
  QString awvFactory;    // "\awv_android_factory.jar"
};
ToolNames ToolFileNames(qb::Flavour flavour);

enum class ToolBase { Sdk, Jdk, WebView, AntFile };

struct ToolLocations {
  QString sdk;
  QString jdk;
  QString ant;  // full path of Ant's launcher
  QString webView;
};

// One thing the tool chain must hold: a file or folder below one of its
// tools' folders, and the message when it is not there.
struct ToolRequirement {
  ToolBase base = ToolBase::Sdk;
  QString relative;  // appended to the base folder (empty for the Ant file)
  bool folder = false;
  QString message;  // shown when the test fails
};

// The tests of the tool-chain check in their order (the Kindle wizard has
// no build-tools test and tests the WebView library before Ant).
QList<ToolRequirement> ToolChainChecks(qb::Flavour flavour, bool kindle);
QString ToolBaseText(ToolBase base, const ToolLocations& where);
QString ToolRequirementPath(const ToolRequirement& check, const ToolLocations& where);
// The Amazon WebView folder holds every jar the Kindle build copies from
// it (the tool-chain check's WebView tests).
bool WebViewFolderComplete(qb::Flavour flavour, const QString& folder);
// Index of the first failing test, or -1 when all pass. An empty location
// always fails (it would otherwise name a path from the file-system root).
int FirstFailingCheck(const QList<ToolRequirement>& checks, const ToolLocations& where);

// A line of the wizard log; `stamped` lines get the time stamp in front.
struct LogLine {
  bool stamped = true;
  QString text;
  bool operator==(const LogLine& o) const { return stamped == o.stamped && text == o.text; }
};

QList<LogLine> SdkFolderLines(qb::Flavour flavour, bool androidFound, bool adbFound);
QList<LogLine> JdkFolderLines(qb::Flavour flavour, bool javacFound, bool keytoolFound, bool jarsignerFound);
QList<LogLine> WebViewFolderLines(bool interfaceFound, bool factoryFound);
LogLine AntAddedLine();

// The local date and time as the user writes them: short date, long time
// (without a time-zone name).
QString TimeStamp(const QDateTime& when = QDateTime::currentDateTime());

// Names of the direct subfolders of `folder` ("." and ".." left out);
// nothing for a missing folder.
QStringList ListSubfolders(const QString& folder);

// API target names sorted as text, letter case ignored
// (android-10, android-17, android-8).
QStringList SortTargets(QStringList targets);
// The target of the highest API level in `targets` (the first of equal
// ones); a name without a level ranks below every other. Empty for none.
QString NewestTarget(const QStringList& targets);

// The SDK's target listing: android list targets -c.
qb::ProcessSpec ListTargetsSpec(qb::Flavour flavour, const QString& sdk);
// The SDK manager started without arguments.
qb::ProcessSpec SdkManagerSpec(qb::Flavour flavour, const QString& sdk);

// What a Java tool (javac, keytool, d8, apksigner) needs in its environment
// beyond `inherited`: Java reads its arguments, its environment and file
// names by the locale, while the program hands them over in UTF-8. On Linux,
// under a locale that is not UTF-8 (LC_ALL, else LC_CTYPE, else LANG), that
// is LC_ALL=C.UTF-8; otherwise nothing.
QMap<QString, QString> JavaLocaleEnvironment(qb::Flavour flavour, const QProcessEnvironment& inherited);

// Tool output split into lines (CR LF, LF or CR); no empty last line.
QStringList OutputLines(const QByteArray& output);

// Open dialog settings for picking Ant's launcher.
struct AntPick {
  QString filter;
  QString defaultExt;
  QString fileName;
};
AntPick AntPickDialog(qb::Flavour flavour);

}  // namespace lw
