#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform.h"

// File names of the outside tools Quillbox relies on (AIR SDK, Java, adb),
// the Java folders tried at start, and the checks of the Configuration page.
// Paths are built by joining texts: a tool folder has no trailing separator,
// the Java folder has one.
namespace qb::quillbox {

using FileExists = std::function<bool(const QString&)>;
bool RealFileExists(const QString& path);

QString AdtPath(Flavour flavour, const QString& airSdk);          // <sdk>\bin\adt.bat, <sdk>/bin/adt
QString AdlPath(Flavour flavour, const QString& airSdk);          // <sdk>\bin\adl.exe, <sdk>/bin/adl
QString SdkAdbPath(Flavour flavour, const QString& airSdk);       // adb inside the AIR SDK
QString JavaExePath(Flavour flavour, const QString& javaFolder);  // <folder>java.exe, <folder>java
QString KeytoolPath(Flavour flavour, const QString& javaFolder);  // <folder>keytool[.exe]
// The JDK (or runtime) a Java folder belongs to: the folder above it, no
// trailing separator, when the Java folder is a "bin" folder; else empty.
QString JdkOfJavaFolder(Flavour flavour, const QString& javaFolder);

// The program folder's certificate, "Certificate\certificate.p12" below it.
QString CertificatePath(Flavour flavour, const QString& programFolder);

// Folders (with trailing separator) tried in this order for the Java runtime.
QStringList JavaCandidates(Flavour flavour);
// The first candidate whose java exists, or empty.
QString FindJavaFolder(Flavour flavour, const FileExists& exists = RealFileExists);

// Start-up check of the three tools.
struct ToolCheck {
  QStringList messages;  // one line per failed check
  bool airMissing = false;
  bool javaMissing = false;
  bool certificateMissing = false;
  bool failed() const { return !messages.isEmpty(); }
  // The one message box: every line followed by a line break.
  QString boxText() const;
};
ToolCheck ToolProblems(Flavour flavour, const QString& airSdk, const QString& javaFolder, const QString& certificate,
                       const FileExists& exists = RealFileExists);

// Checks of "Save Configuration": the log lines of a refused save, or an
// empty list when the settings may be written.
QStringList SettingsProblems(Flavour flavour, const QString& airSdk, const QString& javaFolder,
                             const QString& certificate, const FileExists& exists = RealFileExists);

// Text from the last dot of the name on (dot included), "" when there is none.
QString ExtensionOf(const QString& path, Flavour flavour = HostFlavour());
// Name part of a path (after the last separator; '\\' counts only on Windows).
QString NamePart(const QString& path, Flavour flavour = HostFlavour());
// Folder part with its trailing separator ("" when there is none).
QString FolderPart(const QString& path, Flavour flavour = HostFlavour());
// Where a file dialog opens: the first of `folders` that is not empty (its
// field's folder, then the descriptor's or the setting's), else `fallback`
// (the program's folder), never the folder some other dialog used last.
QString DialogStartFolder(const QStringList& folders, const QString& fallback);

// Log lines of the Configuration page.
inline constexpr const char* kAdtFoundLine = "=====[ ADT was found]=======";
inline constexpr const char* kAdtNotFoundLine = "Invalid AIR SDK path! No ADT found in \"bin\" folder.";
inline constexpr const char* kAdbFoundLine = "=====[ Android ADB was found]=======";
inline constexpr const char* kJavaFoundLine = "=====[ Java was found]=======";
inline constexpr const char* kConfigSavedLine = "New configuration saved";

}  // namespace qb::quillbox
