/*
 * Works out how adt will package a descriptor and prepares that run. Facts read from the
 * descriptor, the SDK's data and the user's choices meet in ChooseBuildProcess; ApplyBuildProcess
 * copies the result into a BuildScriptInput, which PackagerArguments and PackagerProcess turn into
 * a command. ChooseBuildProcess refuses nothing, so a choice the SDK cannot build is reported by
 * CheckBuildChoices instead. The other helpers test or normalise paths, the output folder and the
 * tools. The functions keep no state between calls.
 */
#include "build_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "check.h"
#include "descriptor.h"
#include "tool_paths.h"
#include "xml_doc.h"

namespace qb::quillbox {

namespace {
// Free functions have no class to supply a translation context, so it is named here; existing
// translations are looked up under this name.
QString tr(const char* text) { return QCoreApplication::translate("BuildProcess", text); }
}  // namespace

DescriptorBuildFacts ReadDescriptorBuildFacts(const pugi::xml_node& root) {
  DescriptorBuildFacts facts;
  const ParsedDescriptor parsed = ReadDescriptor(root);
  if (!parsed.isDescriptor) return facts;
  facts.read = true;
  facts.namespaceVersion = parsed.sdkVersion.trimmed();
  facts.mainFile = parsed.content;
  facts.fileName = parsed.filename.value_or(QString());
  const pugi::xml_node android = root.child("android");
  bool ok = false;
  // `ok` is tested after ReadBool has set it, so a value that does not parse counts as false and
  // leaves the Gradle process in force.
  facts.buildLegacyApk = xml::ReadBool(xml::ChildText(android, "BuildLegacyAPK").trimmed(), &ok) && ok;
  facts.buildArchitectures = xml::ChildText(android, "buildArchitectures").trimmed();
  return facts;
}

DescriptorBuildFacts ReadDescriptorBuildFile(const QString& path) {
  pugi::xml_document doc;
  if (path.isEmpty() || !QFileInfo(path).isFile() || !xml::LoadFile(doc, path)) return {};
  return ReadDescriptorBuildFacts(doc.document_element());
}

BuildProcess ChooseBuildProcess(const AirSdkInfo& sdk, const DescriptorBuildFacts& descriptor,
                                const BuildChoices& choices) {
  BuildProcess p;
  p.modernSdk = SdkTakesArch(sdk);
  // An older SDK turns a Bundle choice into an APK here, so after this the code goes by p.kind,
  // which may differ from choices.kind.
  p.kind = p.modernSdk ? choices.kind : PackageKind::Apk;
  p.target = PackageTargetName(p.kind);
  const QString ns = descriptor.namespaceVersion;
  // The bound is inclusive: 33.1 itself is a Gradle namespace. An unknown namespace is not.
  const bool gradleNamespace = !ns.isEmpty() && CompareVersions(ns, QLatin1String(kFirstGradleNamespace)) >= 0;
  if (!p.modernSdk) {
    p.hint = sdk.sdkVersion.isEmpty()
                 ? tr("This AIR SDK names no version in its airsdk.xml, as SDKs before 33 do: it builds APKs "
                      "only, with its legacy process.")
                 : tr("AIR SDK %1 is older than 33: it builds APKs only, with its legacy process.").arg(sdk.sdkVersion);
    p.archNote = tr("Architecture needs AIR SDK 33 or newer (adt -arch).");
    // Returning here leaves arch empty and gradle false, so neither an architecture nor an Android
    // SDK reaches the script's input.
    return p;
  }
  p.descriptorArchitectures = descriptor.buildArchitectures;
  // A bundle uses Gradle whatever the namespace or BuildLegacyAPK says, and p.arch stays empty
  // because the user's architecture choice does not apply.
  if (p.kind == PackageKind::Bundle) {
    p.gradle = true;
    p.hint = tr("adt builds the App Bundle with the Android build tools and Gradle: it needs the Android SDK "
                "and a JDK %1.")
                 .arg(kBundleJava);
    p.archNote = p.descriptorArchitectures.isEmpty()
                     ? tr("App Bundles take the descriptor's android/buildArchitectures.")
                     : tr("The descriptor's buildArchitectures (%1) decide.").arg(p.descriptorArchitectures);
    return p;
  }
  p.arch = choices.arch;
  p.archChoosable = true;
  // For an APK both facts count: namespace 51.2 gives Gradle, 51.2 with BuildLegacyAPK true gives
  // the legacy process, and an empty namespace gives legacy too.
  p.gradle = gradleNamespace && !descriptor.buildLegacyApk;
  if (p.gradle)
    p.hint = tr("Descriptor namespace %1 (%2 or newer): adt builds the APK with the Android build tools and "
                "Gradle, which need the Android SDK and a JDK %3. android/BuildLegacyAPK true keeps the legacy "
                "process.")
                 .arg(ns, QLatin1String(kFirstGradleNamespace))
                 .arg(kBundleJava);
  else if (gradleNamespace)
    p.hint = tr("The descriptor sets android/BuildLegacyAPK: adt builds the APK with its legacy process.");
  else if (!ns.isEmpty())
    p.hint = tr("Descriptor namespace %1 (before %2): adt builds the APK with its legacy process.")
                 .arg(ns, QLatin1String(kFirstGradleNamespace));
  else
    p.hint = tr("From descriptor namespace %1 on, adt builds APKs with the Android build tools and Gradle "
                "(Android SDK and JDK %2), unless android/BuildLegacyAPK is true.")
                 .arg(QLatin1String(kFirstGradleNamespace))
                 .arg(kBundleJava);
  // The chosen architecture stays in p.arch even then; only the note tells the user that the
  // descriptor overrides it.
  if (!p.descriptorArchitectures.isEmpty())
    p.archNote = tr("The descriptor's buildArchitectures (%1) win over this choice.").arg(p.descriptorArchitectures);
  return p;
}

bool CheckBuildChoices(const AirSdkInfo& sdk, const BuildChoices& choices, QString* error) {
  // Tests the user's choice and not BuildProcess::kind, which is already Apk for an older SDK and
  // would hide the refusal.
  if (choices.kind == PackageKind::Bundle && !SdkTakesArch(sdk))
    return Fail(error, sdk.sdkVersion.isEmpty()
                           ? tr("App Bundles need AIR SDK %1 or newer; this AIR SDK names no version in its "
                                "airsdk.xml.")
                                 .arg(QLatin1String(kFirstArchSdk))
                           : tr("App Bundles need AIR SDK %1 or newer; this one is %2.")
                                 .arg(QLatin1String(kFirstArchSdk), sdk.sdkVersion));
  // The architecture matters only for an APK; a bundle passes with any value in choices.arch.
  if (choices.kind == PackageKind::Apk && !IsArchitecture(choices.arch))
    return Fail(error, tr("Unknown architecture \"%1\": choose one of %2.")
                           .arg(choices.arch, Architectures().join(QStringLiteral(", "))));
  return true;
}

void ApplyBuildProcess(const BuildProcess& process, const QString& androidSdk, BuildScriptInput* input) {
  input->target = process.target;
  input->arch = process.arch;
  // Assigned in both cases, so an input reused after a Gradle build does not carry the old SDK
  // path into a legacy one.
  input->platformSdk = process.gradle ? androidSdk : QString();
}

bool OutputFitsPackage(const QString& output, PackageKind kind) {
  return ExtensionOf(output) == PackageExtension(kind);
}

QString OutputForPackage(const QString& output, PackageKind kind) {
  const QString other = PackageExtension(kind == PackageKind::Apk ? PackageKind::Bundle : PackageKind::Apk);
  // Only the opposite package extension is swapped: "game.aab" loses its last 4 of 8 characters
  // and gains ".apk", while "game.zip" is returned untouched.
  if (ExtensionOf(output) != other) return output;
  return output.left(output.size() - other.size()) + PackageExtension(kind);
}

bool IsDescriptorPath(const QString& path) { return ExtensionOf(path) == QLatin1String(".xml"); }

QString ContentPathFor(const QString& pickedFile, const QString& descriptorPath) {
  const QFileInfo picked(pickedFile);
  if (descriptorPath.isEmpty()) return picked.fileName();
  const QString relative = QDir(QFileInfo(descriptorPath).absolutePath()).relativeFilePath(picked.absoluteFilePath());
  // With the descriptor in /p, a pick of /q/a.swf gives "../q/a.swf" and so falls back to "a.swf".
  // The absolute test covers Windows, where a file on another drive has no relative path.
  if (relative.isEmpty() || relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
    return picked.fileName();
  return relative;
}

PackageListSplit SplitPackageList(const QStringList& entries, const QString& rootFolder) {
  PackageListSplit split;
  const QDir root(rootFolder);
  // An empty root drops every entry; without that test QDir would resolve them against the
  // process's current folder and could keep unrelated files.
  for (const QString& entry : entries)
    (!rootFolder.isEmpty() && QFileInfo::exists(root.filePath(entry)) ? split.kept : split.dropped) << entry;
  return split;
}

QString BuildStoppedLine(const QString& why) {
  QString line = why.trimmed();
  // The pair "\r\n" goes first so that it becomes one space; replacing the single characters first
  // would leave two.
  line.replace(QLatin1String("\r\n"), QLatin1String(" "))
      .replace(QLatin1Char('\r'), QLatin1Char(' '))
      .replace(QLatin1Char('\n'), QLatin1Char(' '));
  return tr("Build stopped: %1").arg(line);
}

bool CheckOutputFolder(const QString& output, QString* error) {
  const QString folder = QFileInfo(output).absolutePath();
  if (!QFileInfo(folder).isDir()) return true;
  // Qt replaces the XXXXXX with a unique ending, so no existing file is touched, and the probe is
  // deleted when it goes out of scope.
  QTemporaryFile probe(folder + QStringLiteral("/.quillbox-write-test-XXXXXX"));
  if (!probe.open())
    return Fail(error, tr("The output's folder %1 cannot be written: adt could not save the package there. Choose "
                          "another folder for it.")
                           .arg(QDir::toNativeSeparators(folder)));
  return true;
}

bool BuildFieldsGiven(const QString& descriptorPath, const QString& output, const QString& mainFile, PackageKind kind) {
  return IsDescriptorPath(descriptorPath) && OutputFitsPackage(output, kind) && !mainFile.isEmpty();
}

bool CheckPackageFolderChoice(Flavour f, const QString& folder, QString* entry, QString* error) {
  // A backslash separates folders on Windows only; elsewhere it is part of
  // the name.
  const bool backslashSeparates = f == Flavour::Windows;
  const QString path = WithoutTrailingSeparators(f, folder);
  const QString name = NamePart(path, f);
  // A root folder has no name to list: the packager would get an empty
  // entry.
  QString refusal;
  // The result is ignored because the refusal text carries it: an empty text after the next test
  // means the folder is accepted.
  CheckPackageFolder(name, &refusal);
  // Stripping the separator from a drive root such as "C:\" leaves "C:", two characters that would
  // otherwise pass for a name.
  const bool drive = backslashSeparates && path.size() == 2 && path.at(1) == QLatin1Char(':');
  // Comes after CheckPackageFolder so that its message replaces any earlier one.
  if (name.isEmpty() || drive || QDir(folder).isRoot()) refusal = QLatin1String(kUnsafeFolderName);
  if (!refusal.isEmpty()) return qb::Fail(error, refusal);
  if (entry) *entry = name;
  return true;
}

QStringList BuildPackageList(Flavour f, const QStringList& added, const QStringList& iconFiles) {
  return PackageEntries(f, SortPackageList(added), iconFiles);
}

bool CheckPackagePath(const QString& path, const QString& rootFolder, const QString& descriptorPath,
                      const QString& mainFile, QString* entry, QString* error) {
  const QFileInfo info(path);
  if (!info.exists()) return Fail(error, tr("\"%1\" was not found.").arg(QDir::toNativeSeparators(path)));
  const QString relative = QDir(rootFolder).relativeFilePath(info.absoluteFilePath());
  // "." is the root folder itself and ".." its parent. The slash in "../" matters: a file inside
  // the root named "..data" is still accepted.
  if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("../")) ||
      relative == QLatin1String("..") || QDir::isAbsolutePath(relative))
    return Fail(error, tr("\"%1\" is not inside the descriptor's folder %2: adt takes package files from there.")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(rootFolder)));
  // Each level is checked, not just the last: "my icons/a.png" is tested as "my icons" and then
  // "a.png".
  for (const QString& part : relative.split(QLatin1Char('/'))) {
    if (!CheckPackageNamePart(part, info.isDir(), descriptorPath, mainFile, error)) return false;
  }
  // Takes the whole relative path, since that is the text handed to adt as an argument.
  if (!CheckNotAnOption(relative, error)) return false;
  if (entry) *entry = relative;
  return true;
}

QStringList GradleToolProblems(const QString& androidSdk, const QString& javaFolder, int javaMajor, Front front) {
  QStringList problems =
      BundleSdkProblems(androidSdk, PlatformLevels(androidSdk), BuildToolsVersions(androidSdk), front);
  // Added to the SDK's problems instead of returning early, so the user sees everything to install
  // at once.
  if (QString java; !CheckBundleJava(javaFolder, javaMajor, &java, front)) problems << java;
  return problems;
}

QStringList PackagerArguments(const BuildScriptInput& in) {
  QStringList args;
  for (const PackagerWord& word : PackagerWords(in)) args << word.text;
  return args;
}

int PasswordSlot(const QStringList& arguments) {
  const int at = int(arguments.indexOf(QLatin1String("-storepass")));
  // A "-storepass" that ends the list has no value after it and counts as no slot. With it at
  // index 4 and more to follow, the result is 5.
  return at < 0 || at + 1 >= arguments.size() ? -1 : at + 1;
}

namespace {
// Rebuilds its arguments with the password in the numbered one, takes the
// password out of the environment and becomes the packager.
QString passwordShell() {
  // `for a do` walks the arguments as they stood at the start. Each turn shifts the oldest off and
  // appends it, or the password when the count reaches n, so after a full round the order is
  // unchanged. The quotes keep blanks and empty arguments whole, and `set --` stops a leading "-"
  // from being read as an option of set.
  return QStringLiteral(
             "n=$1; shift; i=0\n"
             "for a do\n"
             "  shift; i=$((i + 1))\n"
             "  if [ \"$i\" -eq \"$n\" ]; then set -- \"$@\" \"$%1\"; else set -- \"$@\" \"$a\"; fi\n"
             "done\n"
             "unset %1\n"
             "exec \"$@\"\n")
      .arg(QLatin1String(kPasswordVariable));
}
}  // namespace

ProcessSpec PackagerProcess(Flavour f, const BuildScriptInput& input, const QString& password,
                            const QMap<QString, QString>& javaEnvironment) {
  BuildScriptInput in = input;
  // Must be set before the arguments are built: without "-storepass" PasswordSlot returns -1, the
  // number passed becomes 1, and the password would replace adt's path.
  in.withPassword = true;
  const QStringList adtArguments = PackagerArguments(in);
  ProcessSpec spec;
  // After -c and the script, "adt" becomes $0 and the slot number $1. An index of 5 among adt's
  // arguments is passed as 7: one more for counting from 1, one for the path in front.
  spec.program = QStringLiteral("/bin/sh");
  // The slot counts from 1 with adt's path first.
  spec.arguments = QStringList{QStringLiteral("-c"), passwordShell(), QStringLiteral("adt"),
                               QString::number(PasswordSlot(adtArguments) + 2), AdtPath(f, in.airSdk)} +
                   adtArguments;
  // Package entries are relative to the root folder, so adt has to start there.
  spec.workingDirectory = in.rootFolder;
  spec.environment = javaEnvironment;
  // Inserted after the Java settings are copied, so the password wins if they hold the same key.
  spec.environment.insert(QLatin1String(kPasswordVariable), password);
  return spec;
}

}  // namespace qb::quillbox
