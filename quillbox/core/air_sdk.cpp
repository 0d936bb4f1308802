#include "air_sdk.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "check.h"
#include "descriptor.h"
#include "play_rules.h"
#include "text_file.h"
#include "tool_paths.h"
#include "xml_doc.h"

namespace qb::quillbox {

namespace {
const QString kSdkNamespace = QStringLiteral("/air/sdk/");
const QString kDescriptorNamespace = QStringLiteral("/air/application/");
const QString kFirstAndroidVersion = QStringLiteral("2.5");  // Android came with AIR 2.5

// The text after `marker` in a namespace, or empty.
QString versionAfter(const QString& ns, const QString& marker) {
  const int at = ns.lastIndexOf(marker, -1, Qt::CaseInsensitive);
  if (at < 0) return {};
  const QString v = ns.mid(at + marker.size()).trimmed();
  return IsDottedVersion(v) ? v : QString();
}
}  // namespace

QStringList WithVersion(const QStringList& ascending, const QString& version) {
  QStringList out = ascending;
  // Duplicates are found by exact text, not by value: "4" and "4.0" can stand side by side.
  if (out.contains(version)) return out;
  // The first larger entry marks the place, or the end if there is none: "3.10" goes between "3.9"
  // and "4.0". This holds only while the list is already ascending.
  auto at = std::find_if(out.begin(), out.end(), [&](const QString& v) { return CompareVersions(version, v) < 0; });
  out.insert(at, version);
  return out;
}

QString AirSdkXmlPath(Flavour f, const QString& airSdk) {
  return airSdk + NativePath(f, QStringLiteral("/airsdk.xml"));
}

AirSdkInfo ReadAirSdkXml(const QByteArray& bytes) {
  AirSdkInfo info;
  pugi::xml_document doc;
  if (bytes.isEmpty() || !xml::LoadBytes(doc, bytes)) return info;
  const pugi::xml_node root = doc.document_element();
  if (QString::fromUtf8(root.name()) != QLatin1String("airSdk")) return info;
  info.read = true;
  info.sdkVersion = versionAfter(xml::AttributeText(root, "xmlns"), kSdkNamespace);
  const pugi::xml_node map = root.child("applicationNamespaces").child("versionMap");
  for (pugi::xml_node entry = map; entry; entry = entry.next_sibling("versionMap")) {
    const QString v = versionAfter(xml::ChildText(entry, "descriptorNamespace"), kDescriptorNamespace);
    if (v.isEmpty() || CompareVersions(v, kFirstAndroidVersion) < 0) continue;
    // "4.00" is "4.0": listed once.
    if (std::any_of(info.namespaces.cbegin(), info.namespaces.cend(),
                    [&](const QString& known) { return CompareVersions(known, v) == 0; }))
      continue;
    info.namespaces = WithVersion(info.namespaces, v);
  }
  return info;
}

AirSdkInfo ReadAirSdk(Flavour f, const QString& airSdk) {
  if (airSdk.trimmed().isEmpty()) return {};
  QByteArray bytes;
  if (!ReadFile(AirSdkXmlPath(f, airSdk), &bytes)) {
    AirSdkInfo info;
    info.withoutSdkXml = !QFileInfo::exists(AirSdkXmlPath(f, airSdk)) && RealFileExists(AdtPath(f, airSdk));
    return info;
  }
  return ReadAirSdkXml(bytes);
}


QStringList OfferedAirVersions(const AirSdkInfo& sdk) {
  return sdk.namespaces.isEmpty() ? AirVersions() : sdk.namespaces;
}

QString DefaultAirVersion(const AirSdkInfo& sdk) {
  return sdk.namespaces.isEmpty() ? QStringLiteral("3.7") : sdk.namespaces.last();
}

namespace {
// The namespaces the SDK is known to take; empty when unknown.
QStringList knownNamespaces(const AirSdkInfo& sdk) { return sdk.withoutSdkXml ? AirVersions() : sdk.namespaces; }
}  // namespace

bool CheckNamespaceForSdk(const AirSdkInfo& sdk, const QString& version, QString* error, Front front) {
  const QStringList known = knownNamespaces(sdk);
  if (known.isEmpty() || version.isEmpty() || CompareVersions(version, known.last()) <= 0) return true;
  const QString have = sdk.withoutSdkXml ? QCoreApplication::translate("AirSdk", "one without airsdk.xml (before 33)")
                       : sdk.sdkVersion.isEmpty() ? known.last()
                                                  : sdk.sdkVersion;
  const QString text =
      front == Front::Window
          ? QCoreApplication::translate("AirSdk",
                                        "The descriptor's namespace %1 needs AIR SDK %1 or newer;\rthe AIR SDK set on "
                                        "the Configuration page is %2 and knows namespaces up to %3.\rInstall AIR SDK "
                                        "%1 or newer (airsdk.dev), or choose a namespace up to %3.")
          : QCoreApplication::translate("AirSdk",
                                        "The descriptor's namespace %1 needs AIR SDK %1 or newer;\rthe AIR SDK given "
                                        "(--air-sdk, else Quillbox's settings) is %2 and knows namespaces up to "
                                        "%3.\rInstall AIR SDK %1 or newer (airsdk.dev) and give it with --air-sdk, or "
                                        "write the descriptor with a namespace up to %3.");
  return Fail(error, text.arg(version, have, known.last()));
}

bool CheckDescriptorNamespace(const QString& descriptorPath, const AirSdkInfo& sdk, QString* error, Front front) {
  if (knownNamespaces(sdk).isEmpty()) return true;
  pugi::xml_document doc;
  if (!xml::LoadFile(doc, descriptorPath)) return true;
  const ParsedDescriptor d = ReadDescriptor(doc.document_element());
  return !d.isDescriptor || CheckNamespaceForSdk(sdk, d.sdkVersion, error, front);
}

QString NamespaceNoticeTitle() { return QCoreApplication::translate("AirSdk", "Newer than the AIR SDK"); }

bool SdkTakesArch(const AirSdkInfo& sdk) {
  // An unknown SDK version counts as too old, so -arch is not offered; "33.1" passes and "32.0"
  // does not.
  return !sdk.sdkVersion.isEmpty() && CompareVersions(sdk.sdkVersion, QLatin1String(kFirstArchSdk)) >= 0;
}

bool CheckArchitectureAsked(const AirSdkInfo& sdk, QString* error) {
  if (SdkTakesArch(sdk)) return true;
  return Fail(error, sdk.sdkVersion.isEmpty()
                         ? QCoreApplication::translate("AirSdk",
                                                       "--arch needs AIR SDK %1 or newer (adt -arch); this AIR SDK "
                                                       "names no version in its airsdk.xml, as SDKs before 33 do.")
                               .arg(QLatin1String(kFirstArchSdk))
                         : QCoreApplication::translate("AirSdk",
                                                       "--arch needs AIR SDK %1 or newer (adt -arch); this one is %2.")
                               .arg(QLatin1String(kFirstArchSdk), sdk.sdkVersion));
}

QStringList Architectures() {
  return {QStringLiteral("armv8"), QStringLiteral("armv7"), QStringLiteral("x86"), QStringLiteral("x64"),
          QStringLiteral("all")};
}

bool IsArchitecture(const QString& arch) { return Architectures().contains(arch); }

QString PackageTargetName(PackageKind kind) {
  return kind == PackageKind::Bundle ? QStringLiteral("aab") : QStringLiteral("apk");
}

QString PackageExtension(PackageKind kind) { return QLatin1Char('.') + PackageTargetName(kind); }

// The match is exact, letter case included; unknown or empty names fall back to Apk.
PackageKind PackageKindFromName(const QString& name) {
  return name == QLatin1String("aab") ? PackageKind::Bundle : PackageKind::Apk;
}

QString AndroidSdkOfAdb(Flavour f, const QString& adbPath) {
  const QChar sep = Separator(f);
  const QString native = NativePath(f, adbPath);
  const int nameAt = native.lastIndexOf(sep);
  // A bare name, or a file directly in the root, has no parent folder to test.
  if (nameAt <= 0) return {};
  const QString folder = native.left(nameAt);
  const int folderAt = folder.lastIndexOf(sep);
  if (folderAt < 0 || folder.mid(folderAt + 1) != QLatin1String("platform-tools")) return {};
  // "/opt/sdk/platform-tools/adb" gives "/opt/sdk". For "/platform-tools/adb" the root separator
  // is returned, since an empty result would mean not found.
  return folderAt == 0 ? QString(sep) : folder.left(folderAt);
}

namespace {
bool isUnsetField(const QString& field) { return field.trimmed().isEmpty(); }
}  // namespace

QString AndroidSdkFolder(Flavour f, const QString& field, const QString& adbPath) {
  return isUnsetField(field) ? AndroidSdkOfAdb(f, adbPath) : field;
}

QString AndroidSdkFieldAfterAdbChange(Flavour f, const QString& field, const QString& oldAdb, const QString& newAdb) {
  if (isUnsetField(field) || field == AndroidSdkOfAdb(f, oldAdb)) return AndroidSdkOfAdb(f, newAdb);
  return field;
}

QString AndroidSdkFolderToKeep(Flavour f, const QString& field, const QString& adbPath) {
  if (isUnsetField(field) || field == AndroidSdkOfAdb(f, adbPath)) return {};
  return field;
}

QStringList BundleSdkProblems(const QString& androidSdk, const QList<int>& platforms, const QStringList& buildTools,
                              Front front) {
  const QString platform = SdkManagerPlatform();
  const QString tools = SdkManagerBuildTools();
  if (androidSdk.trimmed().isEmpty())
    return {
        (front == Front::Window
             ? QCoreApplication::translate(
                   "AirSdk",
                   "A Gradle build (App Bundles, and APKs from namespace 33.1) needs an Android SDK: set its folder "
                   "on the Configuration page\r(or pick the adb of its platform-tools folder) and install in it:\r%1")
             : QCoreApplication::translate(
                   "AirSdk",
                   "A Gradle build (App Bundles, and APKs from namespace 33.1) needs an Android SDK: give its folder "
                   "with --android-sdk and install in it:\r%1"))
            .arg(SdkManagerLine({QStringLiteral("platform-tools"), platform, tools}))};
  QStringList problems;
  if (platforms.isEmpty())
    problems << QCoreApplication::translate("AirSdk",
                                            "The Android SDK %1 has no platform (platforms/android-N).\rInstall "
                                            "one with:\r%2")
                    .arg(androidSdk, SdkManagerLine({platform}));
  if (buildTools.isEmpty())
    problems << QCoreApplication::translate("AirSdk",
                                            "The Android SDK %1 has no build tools (build-tools/<version>).\r"
                                            "Install them with:\r%2")
                    .arg(androidSdk, SdkManagerLine({tools}));
  return problems;
}

ProcessSpec JavaVersionCommand(Flavour f, const QString& javaFolder) {
  ProcessSpec spec;
  // The folder must end in its separator, because the program name is appended directly.
  spec.program = javaFolder + QStringLiteral("java") + ExeSuffix(f);
  spec.arguments = {QStringLiteral("-version")};
  return spec;
}

int PlayTargetLevelToday() { return qb::PlayTargetRuleOn(QDate::currentDate()).level; }

int JavaMajorVersion(const QByteArray& output) {
  // `java -version` says: openjdk version "17.0.9" 2023-10-17 (or "1.8.0_402").
  static const QRegularExpression version(QStringLiteral("version \"(\\d+)(?:\\.(\\d+))?"));
  const QRegularExpressionMatch m = version.match(QString::fromLocal8Bit(output));
  if (!m.hasMatch()) return 0;
  const int first = m.captured(1).toInt();
  // Old releases lead with 1 and carry the major version second: "1.7.0" gives 7, while "11.0.2"
  // keeps its first number, 11.
  return first == 1 && !m.captured(2).isEmpty() ? m.captured(2).toInt() : first;
}

bool CheckBundleJava(const QString& javaFolder, int major, QString* error, Front front) {
  if (major >= kBundleJava) return true;
  const QString found = major > 0 ? QCoreApplication::translate("AirSdk", "Java %1").arg(major)
                                  : QCoreApplication::translate("AirSdk", "no Java that tells its version");
  const QString text =
      front == Front::Window
          ? QCoreApplication::translate(
                "AirSdk",
                "A Gradle build (App Bundles, and APKs from namespace 33.1) needs a JDK %1 or newer; the Java runtime path (%2) holds %3.\r"
                "Install a JDK 17 (for example the package openjdk-17-jdk, or Temurin 17)\r"
                "and pick its bin folder on the Configuration page.")
          : QCoreApplication::translate(
                "AirSdk",
                "A Gradle build (App Bundles, and APKs from namespace 33.1) needs a JDK %1 or newer; the Java taken (%2) holds %3.\r"
                "Install a JDK 17 (for example the package openjdk-17-jdk, or Temurin 17)\r"
                "and give it with --java (the JDK's folder or its bin folder).");
  return Fail(error, text.arg(kBundleJava).arg(javaFolder, found));
}

}  // namespace qb::quillbox
