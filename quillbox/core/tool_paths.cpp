/*
 * Puts together the paths of the AIR SDK, Java and certificate files, checks that they are there,
 * and splits paths into folder, name and extension. The adt, adl, adb and Java path builders only
 * join text; the checks ask through the FileExists function they are given. Separators and file
 * names follow the Flavour argument. Java folders carry their trailing separator, whereas the AIR
 * SDK folder is expected without one. ToolProblems gathers all problems it finds, while
 * SettingsProblems stops at the first.
 */
#include "tool_paths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace qb::quillbox {

bool RealFileExists(const QString& path) {
  if (path.isEmpty()) return false;
  const QFileInfo info(path);
  // A folder with the right name does not count as the file. Links are followed, so a link to a
  // missing target counts as missing.
  return info.exists() && !info.isDir();
}

namespace {
bool win(Flavour f) { return f == Flavour::Windows; }
}  // namespace

QString AdtPath(Flavour f, const QString& airSdk) {
  // The separator comes from the suffix: /opt/air gives /opt/air/bin/adt.
  return airSdk + (win(f) ? QStringLiteral("\\bin\\adt.bat") : QStringLiteral("/bin/adt"));
}

QString AdlPath(Flavour f, const QString& airSdk) {
  return airSdk + (win(f) ? QStringLiteral("\\bin\\adl.exe") : QStringLiteral("/bin/adl"));
}

QString SdkAdbPath(Flavour f, const QString& airSdk) {
  return airSdk + (win(f) ? QStringLiteral("\\lib\\android\\bin\\adb.exe") : QStringLiteral("/lib/android/bin/adb"));
}

// No separator is added, so the folder must end with one: /usr/bin/ gives /usr/bin/java.
QString JavaExePath(Flavour f, const QString& javaFolder) { return javaFolder + QStringLiteral("java") + ExeSuffix(f); }

QString KeytoolPath(Flavour f, const QString& javaFolder) {
  return javaFolder + QStringLiteral("keytool") + ExeSuffix(f);
}

// Works on the text alone: /usr/lib/jvm/default-java/bin/ gives /usr/lib/jvm/default-java, and
// /usr/bin/ gives /usr. A result does not prove that a JDK is there. The answer is empty when the
// last folder is not bin.
QString JdkOfJavaFolder(Flavour f, const QString& javaFolder) {
  // With a trailing separator left on, the last part would be empty and could not equal bin.
  const QString folder = WithoutTrailingSeparators(f, javaFolder);
  const QChar sep = Separator(f);
  // Windows paths may mix both slashes, so the later one counts. Elsewhere the -1 leaves the first
  // search's result as it is.
  const int at = std::max(int(folder.lastIndexOf(sep)), win(f) ? int(folder.lastIndexOf(QLatin1Char('/'))) : -1);
  if (at < 0) return {};
  if (folder.mid(at + 1).compare(QLatin1String("bin"), win(f) ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0)
    return {};
  QString jdk = folder.left(at);
  // The root keeps its separator: "/" and "C:\", not "" and "C:".
  if (jdk.isEmpty() || (win(f) && jdk.size() == 2 && jdk.at(1) == QLatin1Char(':'))) jdk += sep;
  return jdk;
}

QString CertificatePath(Flavour f, const QString& programFolder) {
  // Nothing is put between the two parts here, so the program folder has to bring its own
  // separator.
  return NativePath(f, programFolder) + NativePath(f, QStringLiteral("Certificate/certificate.p12"));
}

// The order is the order of preference, as FindJavaFolder takes the first hit. Entries must end
// with a separator for JavaExePath.
QStringList JavaCandidates(Flavour f) {
  if (win(f))
    return {QStringLiteral("C:\\Program Files\\Java\\jre7\\bin\\"),
            QStringLiteral("C:\\Program Files\\Java\\jre6\\bin\\"),
            QStringLiteral("C:\\Program Files (x86)\\Java\\jre7\\bin\\"),
            QStringLiteral("C:\\Program Files (x86)\\Java\\jre6\\bin\\")};
  return {QStringLiteral("/usr/lib/jvm/default-java/bin/"),
          QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/bin/"),
          QStringLiteral("/usr/lib/jvm/java-11-openjdk-amd64/bin/"),
          QStringLiteral("/usr/lib/jvm/java-8-openjdk-amd64/jre/bin/"),
          QStringLiteral("/usr/lib/jvm/jre/bin/"),
          QStringLiteral("/usr/bin/")};
}

// Returns the folder with its trailing separator, ready for JavaExePath and KeytoolPath, or an
// empty string when no candidate holds Java.
QString FindJavaFolder(Flavour f, const FileExists& exists) {
  for (const QString& folder : JavaCandidates(f))
    if (exists(JavaExePath(f, folder))) return folder;
  return {};
}

QString ToolCheck::boxText() const {
  QString text;
  // The last message gets its line break too, so the text ends with one.
  for (const QString& line : messages) text += line + QLatin1Char('\r');
  return text;
}

ToolCheck ToolProblems(Flavour f, const QString& airSdk, const QString& javaFolder, const QString& certificate,
                       const FileExists& exists) {
  ToolCheck check;
  if (!exists(AdtPath(f, airSdk))) {
    check.messages << QCoreApplication::translate("ToolPaths", "ADT was not found! Check AIR SDK path");
    // Set together with the message, so a caller can tell which path is at fault without reading
    // translated text.
    check.airMissing = true;
  }
  if (!exists(JavaExePath(f, javaFolder))) {
    check.messages << QCoreApplication::translate("ToolPaths", "Java was not found! Check the Java path");
    check.javaMissing = true;
  }
  if (!exists(certificate)) {
    check.messages << QCoreApplication::translate(
        "ToolPaths",
        "Certificate was not found! Check the certificate path\rThere must be a folder Certificate with "
        "\"certificate.p12\" file");
    check.certificateMissing = true;
  }
  return check;
}

// An empty list means that the settings pass. Of the certificate only the ending is tested, not
// whether the file exists, which is what ToolProblems looks at.
QStringList SettingsProblems(Flavour f, const QString& airSdk, const QString& javaFolder, const QString& certificate,
                             const FileExists& exists) {
  if (!exists(AdtPath(f, airSdk)))
    return {QCoreApplication::translate("ToolPaths", "AIR ADT tool was not found. Check the path")};
  if (!exists(JavaExePath(f, javaFolder)))
    return {win(f) ? QCoreApplication::translate("ToolPaths", "Java.exe was not found. I duno what do.")
                   : QCoreApplication::translate("ToolPaths", "java was not found. I duno what do."),
            QCoreApplication::translate("ToolPaths",
                                        "Download and install Java from https://www.java.com/download/ or"),
            QCoreApplication::translate("ToolPaths", "specify Java runtime path.")};
  // The ending is compared with its case, so key.P12 is refused.
  if (ExtensionOf(certificate, f) != QLatin1String(".p12"))
    return {QCoreApplication::translate("ToolPaths", "Invalid certificate specified. It must be in .p12 format!")};
  return {};
}

namespace {
// Gives -1 when there is no separator. NamePart and FolderPart build on that: adding 1 gives 0, so
// a bare file name is all name and has an empty folder.
int lastSeparator(const QString& path, Flavour f) {
  int sep = path.lastIndexOf(QLatin1Char('/'));
  if (win(f)) sep = std::max(sep, int(path.lastIndexOf(QLatin1Char('\\'))));
  return sep;
}
}  // namespace

QString ExtensionOf(const QString& path, Flavour f) {
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  // A dot ahead of the last separator belongs to a folder, so /data/v1.2/readme has no extension.
  if (dot < 0 || dot < lastSeparator(path, f)) return {};
  return path.mid(dot);
}

QString NamePart(const QString& path, Flavour f) { return path.mid(lastSeparator(path, f) + 1); }

// Keeps the trailing separator, so FolderPart followed by NamePart gives the whole path again.
QString FolderPart(const QString& path, Flavour f) { return path.left(lastSeparator(path, f) + 1); }

// Takes the first folder that is set, without checking that it exists.
QString DialogStartFolder(const QStringList& folders, const QString& fallback) {
  for (const QString& folder : folders)
    if (!folder.isEmpty()) return folder;
  return fallback;
}

}  // namespace qb::quillbox
