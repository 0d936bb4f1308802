/*
 * Builds the program and argument list for the adb, adt and adl runs. Nothing is started here: a
 * method returns a ProcessSpec, and running it is left to the caller. Arguments stay separate list
 * items, so a path with blanks remains one argument. The adt builders do not look at the
 * characters in their paths, so on Windows a spec of theirs has to pass CheckBatchRun before it is
 * run.
 */
#include "device_commands.h"

#include <algorithm>

#include "check.h"
#include "tool_paths.h"

namespace qb::quillbox {

QStringList ScreenSizes() {
  // PreviewCommand hands the entries after the first to adl word for word, so they must not be
  // translated or reworded.
  return {QStringLiteral("(No change)"),
          QStringLiteral("480"),
          QStringLiteral("720"),
          QStringLiteral("1080"),
          QStringLiteral("Droid"),
          QStringLiteral("FWQVGA"),
          QStringLiteral("FWVGA"),
          QStringLiteral("HVGA"),
          QStringLiteral("iPad"),
          QStringLiteral("iPadRetina"),
          QStringLiteral("iPhone"),
          QStringLiteral("iPhoneRetina"),
          QStringLiteral("iPhone5Retina"),
          QStringLiteral("iPod"),
          QStringLiteral("iPodRetina"),
          QStringLiteral("iPod5Retina"),
          QStringLiteral("NexusOne"),
          QStringLiteral("QVGA"),
          QStringLiteral("SamsungGalaxyS"),
          QStringLiteral("SamsungGalaxyTab"),
          QStringLiteral("WQVGA"),
          QStringLiteral("WVGA")};
}

bool IsUnsetPath(const QString& path) { return path.isEmpty() || path == QLatin1String(" "); }

ProcessSpec InstallCommand(const QString& adbPath, const QString& apkPath) {
  ProcessSpec spec;
  spec.program = adbPath;
  spec.arguments = {QStringLiteral("install"), QStringLiteral("-r"), apkPath};
  return spec;
}

ProcessSpec BundleInstallCommand(Flavour f, const QString& airSdk, const QString& androidSdk,
                                 const QString& bundlePath) {
  ProcessSpec spec;
  spec.program = AdtPath(f, airSdk);
  spec.arguments = {QStringLiteral("-installApp"), QStringLiteral("-platform"), QStringLiteral("android")};
  // Switch and value go in together or not at all, so -platformsdk cannot swallow the argument
  // that follows it.
  if (!androidSdk.isEmpty()) spec.arguments << QStringLiteral("-platformsdk") << androidSdk;
  spec.arguments << QStringLiteral("-package") << bundlePath;
  return spec;
}

ProcessSpec BundleUninstallCommand(Flavour f, const QString& airSdk, const QString& androidSdk, const QString& appId) {
  ProcessSpec spec;
  spec.program = AdtPath(f, airSdk);
  spec.arguments = {QStringLiteral("-uninstallApp"), QStringLiteral("-platform"), QStringLiteral("android")};
  if (!androidSdk.isEmpty()) spec.arguments << QStringLiteral("-platformsdk") << androidSdk;
  spec.arguments << QStringLiteral("-appid") << appId;
  return spec;
}

bool CheckBatchRun(Flavour f, const ProcessSpec& spec, QString* error) {
  if (f != Flavour::Windows) return true;
  static const QString kConsoleSpecials = QStringLiteral("%!^&|<>\"");
  // The program is checked along with the arguments, because an SDK folder such as C:\R&D puts its
  // & on the same console line.
  for (const QString& text : QStringList{spec.program} + spec.arguments) {
    // The limit of 32 refuses tab, CR and LF but lets the blank (32) through, so ordinary paths
    // with blanks pass.
    const bool unsafe =
        std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 32 || kConsoleSpecials.contains(c); });
    if (unsafe)
      return Fail(error, QStringLiteral("Can't run adt here: \"%1\" holds a character that the Windows console would "
                                        "read as part of the command (%, !, ^, &, |, <, > or a quote).\rMove the file "
                                        "or the SDK to a folder without it.")
                             .arg(text));
  }
  return true;
}

std::optional<ProcessSpec> PreviewCommand(Flavour f, const QString& airSdk, bool noDebug, int screenIndex,
                                          const QString& screenText, const QString& descriptorPath) {
  if (screenIndex < 0) return std::nullopt;
  ProcessSpec spec;
  spec.program = AdlPath(f, airSdk);
  if (noDebug) spec.arguments << QStringLiteral("-nodebug");
  // Index 2 with the text 720 gives -screensize 720 ahead of the descriptor; index 0 adds nothing,
  // whatever the text says.
  if (screenIndex >= 1) spec.arguments << QStringLiteral("-screensize") << screenText;
  spec.arguments << descriptorPath;
  return spec;
}

QString CommandLineText(const ProcessSpec& spec) {
  // Nothing is quoted, so a path with a blank looks like two arguments. The text is for showing
  // and must not be run.
  return (QStringList{spec.program} + spec.arguments).join(QLatin1Char(' '));
}

}  // namespace qb::quillbox
