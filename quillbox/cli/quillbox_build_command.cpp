#include "quillbox_build_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <pugixml.hpp>

#include "air_sdk.h"
#include "build_process.h"
#include "build_script.h"
#include "certificate.h"
#include "quillbox_command_line.h"
#include "config_file.h"
#include "descriptor.h"
#include "package_facts.h"
#include "process.h"
#include "process_group.h"
#include "program_folder.h"
#include "tool_paths.h"
#include "xml_doc.h"

namespace qb::quillbox::cli {

using namespace qb::cli;
namespace {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

const QVector<Option>& BuildOptions() {
  static const QVector<Option> options = {
      {"output", Takes::Value, "<file>", "the package to make (else <filename>.apk or .aab beside the descriptor)"},
      {"package", Takes::Value, "apk|aab", "an APK or an App Bundle (else the output's extension, else the settings')"},
      {"arch", Takes::Value, "<name>", "the APK's processor: armv8, armv7, x86, x64 or all (AIR SDK 33 and newer)"},
      {"add", Takes::Value, "<file or folder>",
       "a file or folder inside the descriptor's folder to package (repeat it)", true},
      {"air-sdk", Takes::Value, "<folder>", "the AIR SDK (else the settings')"},
      {"java", Takes::Value, "<folder>", "the JDK, or the folder of java (else the settings')"},
      {"android-sdk", Takes::Value, "<folder>", "the Android SDK, for Gradle builds (else the settings')"},
      {"certificate", Takes::Value, "<file>", "the PKCS12 signing certificate (else Quillbox's own)"},
  };
  return options;
}

// The steps of one build, each on what the ones before found.
class BuildRun {
 public:
  BuildRun(const QStringList& arguments, CommandLineIo& io) : arguments_(arguments), io_(io), output_(io) {}

  int run() {
    if (!readArguments()) return output_.fail(BadInput, problems_ << HelpHint());
    if (!readSettings() || !readDescriptor() || !chooseProcess() || !readPackageList() || !checkTools() ||
        !readPassword())
      return code_;
    return build();
  }

 private:
  QString option(const char* name) const { return OptionValue(given_, QLatin1String(name)); }
  bool stop(ExitCode code, const QStringList& messages) {
    code_ = output_.fail(code, messages);
    return false;
  }
  static QString native(const QString& path) { return QDir::toNativeSeparators(path); }

  bool readArguments() {
    QStringList positional;
    given_ = ReadOptions(BuildOptions(), QStringLiteral("build"), arguments_, &positional, &problems_);
    if (positional.size() != 1)
      problems_ << tr("\"Quillbox build\" takes one application descriptor, such as game/application.xml.");
    if (!problems_.isEmpty()) return false;
    descriptorPath_ = QFileInfo(positional.first()).absoluteFilePath();
    return true;
  }

  // The tool paths the window uses, each replaced by its option.
  bool readSettings() {
    ConfigRead read;
    pugi::xml_document doc;
    // Settings that cannot be read are not used: the options may give every
    // tool, and a missing one names the file.
    if (LoadConfigFile(ConfigReadPath(), doc, &settingsProblem_) == SettingsLoad::Read)
      read = ReadConfigDoc(doc);
    else if (!settingsProblem_.isEmpty())
      output_.warn(tr("Warning: %1 Quillbox's settings are not used.").arg(settingsProblem_));
    const Flavour f = HostFlavour();
    airSdk_ = WithoutTrailingSeparators(f, setting("air-sdk", read.airPath, tr("The AIR SDK")));
    java_ = JavaFolderOfChoice(f, setting("java", read.java, tr("The Java folder")));
    if (java_.isEmpty()) java_ = FindJavaFolder(f);
    // The Android SDK as the Configuration page gives it: its field, else
    // the one holding the ADB setting in its platform-tools folder.
    std::optional<QString> android;
    if (const QString chosen =
            AndroidSdkFolder(f, read.androidSdkFolder.value_or(QString()), read.androidSdk.value_or(QString()));
        !chosen.isEmpty())
      android = chosen;
    androidSdk_ = setting("android-sdk", android, tr("The Android SDK"));
    certificate_ = option("certificate");
    if (certificate_.isEmpty()) certificate_ = CertificatePath(f, UserFilesFolder(QStringLiteral("Quillbox")));
    certificate_ = QFileInfo(certificate_).absoluteFilePath();
    settingsChoices_ = SettingsBuildChoices(read);
    return true;
  }

  // The option's value, else the setting; a setting used is noted, to be
  // named when its tool is missing.
  QString setting(const char* name, const std::optional<QString>& value, const QString& what) {
    if (const QString given = option(name); !given.isEmpty()) return QFileInfo(given).absoluteFilePath();
    const QString v = value.value_or(QString());
    if (!v.isEmpty())
      fromSettings_ << tr("%1 \"%2\" comes from Quillbox's settings; give --%3 to use another.")
                           .arg(what, native(v), QLatin1String(name));
    return v;
  }

  // The descriptor and its main file, as the page checks them.
  bool readDescriptor() {
    if (!IsDescriptorPath(descriptorPath_))
      return stop(BadInput, {tr("The application descriptor must be an .xml file: %1").arg(native(descriptorPath_))});
    if (!QFileInfo(descriptorPath_).isFile())
      return stop(BadInput, {tr("Can't create APK. Application descriptor XML wasn't found") + QStringLiteral(": ") +
                             native(descriptorPath_)});
    facts_ = ReadDescriptorBuildFile(descriptorPath_);
    if (!facts_.read)
      return stop(BadInput, {tr("%1 is not an AIR application descriptor (a root <application> with its xmlns).")
                                 .arg(native(descriptorPath_))});
    root_ = FolderPart(descriptorPath_);
    if (facts_.mainFile.isEmpty())
      return stop(BadInput, {tr("The descriptor names no main content file (initialWindow/content).")});
    if (!IsSafeFileName(facts_.mainFile)) return stop(BadInput, {QString::fromLatin1(kUnsafeFileName)});
    const QStringList problems = BuildInputProblems(descriptorPath_, facts_.mainFile);
    return problems.isEmpty() || stop(BadInput, problems);
  }

  bool chooseProcess() {
    sdk_ = ReadAirSdk(HostFlavour(), airSdk_);
    BuildChoices choices;
    output_path_ = option("output");
    if (given_.contains(QStringLiteral("package"))) {
      const QString kind = option("package");
      if (kind != QLatin1String("apk") && kind != QLatin1String("aab"))
        return stop(BadInput, {tr("--package takes apk or aab, not \"%1\".").arg(kind)});
      choices.kind = PackageKindFromName(kind);
    } else if (OutputFitsPackage(output_path_, PackageKind::Bundle)) {
      choices.kind = PackageKind::Bundle;
    } else if (!OutputFitsPackage(output_path_, PackageKind::Apk)) {
      choices.kind = settingsChoices_.kind;
    }
    archGiven_ = given_.contains(QStringLiteral("arch"));
    choices.arch = archGiven_ ? option("arch") : settingsChoices_.arch;
    QString error;
    if (!CheckBuildChoices(sdk_, choices, &error))
      return stop(choices.kind == PackageKind::Bundle ? MissingTool : BadInput, {error});
    // An architecture that cannot be honoured is bad input, not dropped.
    if (archGiven_ && !CheckArchitectureAsked(sdk_, &error)) return stop(BadInput, {error});
    // adt refuses a namespace newer than its SDK: say which SDK it needs.
    if (!CheckDescriptorNamespace(descriptorPath_, sdk_, &error, Front::CommandLine)) return stop(BadInput, {error});
    if (const QString notice = AirSdkPlayTargetNotice(sdk_, QDate::currentDate()); !notice.isEmpty())
      output_.warn(tr("Warning: %1").arg(notice));
    process_ = ChooseBuildProcess(sdk_, facts_, choices);
    if (output_path_.isEmpty()) {
      if (facts_.fileName.trimmed().isEmpty())
        return stop(BadInput, {tr("The descriptor names no <filename>: give --output <file>.")});
      output_path_ = root_ + facts_.fileName.trimmed() + PackageExtension(process_.kind);
    }
    output_path_ = QFileInfo(output_path_).absoluteFilePath();
    if (!OutputFitsPackage(output_path_, process_.kind))
      return stop(BadInput, {tr("The output %1 must end in %2 for %3.")
                                 .arg(native(output_path_), PackageExtension(process_.kind),
                                      process_.kind == PackageKind::Bundle ? tr("an App Bundle") : tr("an APK"))});
    if (!QFileInfo(FolderPart(output_path_)).isDir())
      return stop(BadInput, {tr("The output's folder %1 does not exist.").arg(native(FolderPart(output_path_)))});
    if (QString error; !CheckOutputFolder(output_path_, &error)) return stop(BadInput, {error});
    return true;
  }

  bool readPackageList() {
    QStringList entries, problems;
    for (const QString& path : given_.value(QStringLiteral("add"))) {
      QString entry, error;
      if (CheckPackagePath(QFileInfo(path).absoluteFilePath(), root_, descriptorPath_, facts_.mainFile, &entry, &error))
        entries << entry;
      else
        problems << error;
    }
    if (!problems.isEmpty()) return stop(BadInput, problems);
    // The icons the descriptor names join the package wherever they lie.
    QStringList icons;
    QString error;
    if (!DescriptorIconFiles(descriptorPath_, &icons, &error)) return stop(BadInput, {error});
    if (const QStringList left = IconPackageProblems(HostFlavour(), icons, root_); !left.isEmpty())
      return stop(BadInput, left);
    entries_ = BuildPackageList(HostFlavour(), entries, icons);
    return true;
  }

  bool checkTools() {
    const Flavour f = HostFlavour();
    // Settings that could not be read are named with every missing tool.
    if (!settingsProblem_.isEmpty()) fromSettings_ << settingsProblem_;
    if (airSdk_.isEmpty())
      return stop(MissingTool,
                  QStringList{tr("No AIR SDK is set: give --air-sdk, or set it on the Configuration page.")}
                      << fromSettings_);
    if (!RealFileExists(AdtPath(f, airSdk_)))
      return stop(
          MissingTool,
          QStringList{tr("ADT was not found! Check AIR SDK path") + QStringLiteral(": ") + native(AdtPath(f, airSdk_))}
              << fromSettings_);
    if (!RealFileExists(JavaExePath(f, java_)))
      return stop(MissingTool, QStringList{tr("Java was not found! Check the Java path") + QStringLiteral(": ") +
                                           native(JavaExePath(f, java_))}
                                   << fromSettings_);
    if (!QFileInfo(certificate_).isFile())
      return stop(BadInput, {tr("The certificate %1 was not found: give --certificate, or create one on the "
                                "Configuration page.")
                                 .arg(native(certificate_))});
    if (!process_.gradle) return true;
    const ProcessOutcome java = Processes().run(JavaVersionCommand(f, java_));
    const QStringList problems =
        GradleToolProblems(androidSdk_, java_, java.started ? JavaMajorVersion(java.output) : 0, Front::CommandLine);
    return problems.isEmpty() || stop(MissingTool, problems + fromSettings_);
  }

  // Never an argument: the environment, else the terminal.
  bool readPassword() {
    std::optional<QString> password;
    if (const QString value = io_.environment.value(QLatin1String(kPasswordVariable)); !value.isEmpty())
      password = value;
    else if (io_.readSecret)
      password = io_.readSecret(tr("Certificate password for %1: ").arg(QFileInfo(certificate_).fileName()));
    if (!password)
      return stop(BadInput, {tr("No certificate password: set %1, or run the build on a terminal to be asked for it.")
                                 .arg(QLatin1String(kPasswordVariable))});
    if (password->isEmpty()) return stop(BadInput, {tr("The certificate password is empty.")});
    password_ = *password;
    // The JDK's keytool opens the certificate first, when it is there: a
    // refused password is told apart from adt's other failures.
    const Flavour f = HostFlavour();
    if (!RealFileExists(KeytoolPath(f, java_))) return true;
    const ProcessOutcome list = Processes().run(CertificateListCommand(f, java_, certificate_, password_));
    if (list.started && list.exitCode != 0 && PasswordRefused(list.output))
      return stop(BadInput, {tr("The certificate %1 does not open with this password (keytool: %2).")
                                 .arg(native(certificate_), QString::fromLocal8Bit(list.output).trimmed())});
    return true;
  }

  int build() {
    const Flavour f = HostFlavour();
    // adt's password goes through a POSIX shell (PackagerProcess).
    if (f == Flavour::Windows)
      return output_.fail(MissingTool, tr("\"Quillbox build\" runs adt on Linux; on Windows use the Build APK page."));
    BuildScriptInput in;
    in.airSdk = airSdk_;
    in.java = java_;
    in.certificate = certificate_;
    in.withPassword = true;
    in.apkFile = output_path_;
    in.descriptorName = NamePart(descriptorPath_);
    in.mainFile = facts_.mainFile;
    in.packageEntries = entries_;
    in.rootFolder = root_;
    ApplyBuildProcess(process_, androidSdk_, &in);
    output_.say(process_.hint);
    // The note beside the window's Architecture box, for an --arch given.
    if (archGiven_ && !process_.archNote.isEmpty()) output_.say(process_.archNote);
    output_.say(tr("Java: %1").arg(native(JavaExePath(f, java_))));
    output_.say(tr("Building %1").arg(native(output_path_)));
    const ProcessSpec spec =
        PackagerProcess(f, in, password_, AdtEnvironment(f, java_, io_.environment.value(QStringLiteral("PATH"))));

    // adt's output is shown line by line as it comes.
    QByteArray pending;
    const auto show = [this, &pending](const QByteArray& piece) {
      pending += piece;
      for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
        output_.say(QString::fromLocal8Bit(pending.left(end)).remove(QLatin1Char('\r')));
    };
    // SIGINT, SIGTERM or SIGHUP ends adt and every process it started; the
    // program then ends as the signal would have ended it.
    const ToolJob job;
    StopSignalWatch stopSignals([](int) { StopTools(); });
    const ProcessOutcome outcome = Processes().run(spec, show);
    if (!pending.isEmpty()) output_.say(QString::fromLocal8Bit(pending));
    if (const int signal = stopSignals.signal(); signal != 0)
      return output_.fail(ExitCode(kSignalExitBase + signal), tr("The build was stopped: adt was ended."));
    if (!outcome.started) return output_.fail(MissingTool, tr("adt could not be started: %1").arg(outcome.errorText));
    // adt's word alone is not trusted: the package must be there.
    if (outcome.exitCode != 0 || outcome.crashed || !QFileInfo(output_path_).isFile())
      return output_.fail(ToolFailed, tr("adt did not build %1 (exit code %2); its output is above.")
                                          .arg(native(output_path_))
                                          .arg(outcome.exitCode));
    // What Play will see, from the package's own manifest.
    for (const QString& line : PackageTargetLines(f, androidSdk_, output_path_, process_.kind, QDate::currentDate()))
      line.startsWith(QLatin1String("Warning")) ? output_.warn(line) : output_.say(line);
    output_.say(tr("Package: %1").arg(native(output_path_)));
    return Success;
  }

  const QStringList arguments_;
  CommandLineIo& io_;
  const Output output_;
  int code_ = Success;
  QStringList problems_;
  QStringList fromSettings_;
  QString settingsProblem_;
  bool archGiven_ = false;
  GivenOptions given_;
  QString descriptorPath_, root_;
  QString airSdk_, java_, androidSdk_, certificate_;
  BuildChoices settingsChoices_;
  QString output_path_, password_;
  DescriptorBuildFacts facts_;
  AirSdkInfo sdk_;
  BuildProcess process_;
  QStringList entries_;
};

}  // namespace

QString BuildCommand::name() const { return QStringLiteral("build"); }

QString BuildCommand::ownHelp() const { return HelpText(); }

QStringList BuildCommand::helpLines() const {
  QStringList lines{
      tr("  Quillbox build <descriptor> [options]"),
      tr("      Builds the signed package of an AIR application descriptor (application.xml)"),
      tr("      as the Build APK page does, with the tools of Quillbox's settings:"),
  };
  lines << OptionHelpLines(BuildOptions(), QStringLiteral("      "));
  lines << tr("      The main file is the descriptor's initialWindow/content; every icon its <icon>")
        << tr("      block names is packaged too. From descriptor namespace %1 on, adt builds APKs, as it")
               .arg(QLatin1String(kFirstGradleNamespace))
        << tr("      builds App Bundles, with the Android build tools and Gradle: they need the")
        << tr("      Android SDK (platforms, build-tools) and a JDK %1, unless the descriptor's").arg(kBundleJava)
        << tr("      android/BuildLegacyAPK is true. AIR SDKs before 33 build APKs only, without -arch.")
        << tr("      The certificate password is never an option: it comes from %1,")
               .arg(QLatin1String(kPasswordVariable))
        << tr("      else it is asked on the terminal, without echo. adt takes it only as its -storepass")
        << tr("      argument, so while adt runs other local users can see it in adt's command line")
        << tr("      (ps); it is in no file, in no argument Quillbox passes and in no output.")
        << tr("      After the build, the Android SDK's aapt2 reads the package's manifest: the target")
        << tr("      level and version code Google Play will see.");
  return lines;
}

int BuildCommand::run(const QStringList& arguments, CommandLineIo& io) const { return BuildRun(arguments, io).run(); }

}  // namespace qb::quillbox::cli
