#include "command_line.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "build_run.h"
#include "builder_settings.h"
#include "command_options.h"
#include "image_resample.h"
#include "keystore.h"
#include "pak_archive.h"
#include "program_folder.h"
#include "project_file.h"
#include "project_folders.h"
#include "qb_version.h"
#include "sdk_build.h"
#include "toolchain.h"
#include "wizard_variant.h"
#include "xml_doc.h"

namespace lw::cli {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

const char* const kStorePassVariable = "LOOMWRIGHT_STOREPASS";
const char* const kKeyPassVariable = "LOOMWRIGHT_KEYPASS";

void printMessage(const std::function<void(const QString&)>& print, const QString& message) {
  if (!print) return;
  for (const QString& line : MessageLines(message)) print(line);
}

const QVector<Option>& BuildOptions() {
  static const QVector<Option> options = {
      {"sdk", Takes::Value, "<folder>", "the Android SDK"},
      {"jdk", Takes::Value, "<folder>", "the JDK"},
      {"ant", Takes::Value, "<file>", "Ant's launcher (SDKs with tools/android only)"},
      {"webview", Takes::Value, "<folder>", "the Amazon WebView library (Kindle projects)"},
      {"keystore", Takes::Value, "<file>", "the keystore (else the project's, else the settings')"},
      {"alias", Takes::Value, "<name>", "the key's alias (else the project's, else the settings')"},
      {"version-code", Takes::Value, "<N>", "the version code of this build (1 to 2100000000)"},
      {"version-name", Takes::Value, "<X>", "the version name of this build (digits and dots)"},
  };
  return options;
}

int fail(CommandLineIo& io, ExitCode code, const QString& message) {
  printMessage(io.err, message);
  return code;
}

int failAll(CommandLineIo& io, ExitCode code, const QStringList& messages) {
  for (const QString& message : messages) printMessage(io.err, message);
  return code;
}

QString helpHint() { return tr("Run \"Loomwright --help\" for the commands and their options."); }

// The builder settings of the wizard of `kind`, as the window reads them
// (never a stored password: the command line asks for its own).
bool readSettings(WizardKind kind, LoadedSettings* settings, QString* error) {
  const WizardVariant variant = kind == WizardKind::Kindle ? KindleWizard() : AndroidWizard();
  const QString path = qb::SettingsReadPath(QStringLiteral("Loomwright"), variant.settingsFile);
  if (!QFileInfo::exists(path)) return true;
  pugi::xml_document doc;
  if (!qb::xml::LoadFile(doc, path, error)) return false;
  *settings = ReadBuilderSettings(doc, kind == WizardKind::Kindle, [](const QString&) { return StoredPassword{}; });
  return true;
}

QString firstOf(std::initializer_list<QString> values) {
  for (const QString& value : values)
    if (!value.isEmpty()) return value;
  return {};
}

// A password from the environment; nullopt when the variable is unset or empty.
std::optional<QString> environmentPassword(const CommandLineIo& io, const char* variable) {
  const QString value = io.environment.value(QLatin1String(variable));
  if (value.isEmpty()) return std::nullopt;
  return value;
}

// Why the tools cannot build `project` for `apiLevel` (empty when they can):
// the checks of the build that the SDK gets, then its target platform.
QString toolProblem(const ProjectFile& project, int apiLevel, const ToolLocations& where) {
  const qb::Flavour flavour = qb::HostFlavour();
  const bool kindle = project.kind == WizardKind::Kindle;
  if (where.sdk.isEmpty()) return tr("No Android SDK is set: give --sdk, or set it in the wizard.");
  const QString platform = where.sdk + ToolFileNames(flavour).platforms + QDir::separator() +
                           QStringLiteral("android-%1").arg(apiLevel);
  if (ChooseBuildPath(flavour, where.sdk) == BuildPath::CurrentSdk) {
    if (QString problem = CurrentSdkToolProblem(flavour, kindle, where); !problem.isEmpty()) return problem;
    if (!QFileInfo(platform + QDir::separator() + QStringLiteral("android.jar")).isFile())
      return tr("The project's target %1 is not installed in the Android SDK \"%2\".\r"
                "Install it with: sdkmanager \"platforms;android-%3\"")
          .arg(project.target, QDir::toNativeSeparators(where.sdk))
          .arg(apiLevel);
    return {};
  }
  const QList<ToolCheck> checks = ToolChainChecks(flavour, kindle);
  if (const int failing = FirstFailingCheck(checks, where); failing >= 0) return checks[failing].message;
  if (!QFileInfo(platform).isDir())
    return tr("The project's target %1 is not installed in the Android SDK \"%2\".")
        .arg(project.target, QDir::toNativeSeparators(where.sdk));
  return {};
}

// An SDK with Ant: the wizard's project and files, then Ant waited for here
// with its output on the terminal (the window leaves it to a console). The
// package counts only when Ant leaves it.
int runAntBuild(const BuildRequest& request, const ExtractEntryFn& extract, CommandLineIo& io) {
  const BuildRunResult run = RunBuild(request, extract);
  for (const QString& line : run.log) printMessage(io.out, line);
  if (!run.ok) return fail(io, ToolFailed, run.error);
  const QString package =
      QDir(run.projectFolder).filePath(QStringLiteral("APK-Final/%1.apk").arg(request.fields.project));
  QFile::remove(package);
  qb::ProcessSpec ant;
  ant.program = request.antPath;
  ant.arguments = QStringList{QStringLiteral("clean"), QStringLiteral("release")};
  ant.workingDirectory = run.projectFolder;
  ant.environment = SigningEnvironment(request.storePassword, request.keyPassword);
  ant.environment.insert(QStringLiteral("JAVA_HOME"), request.jdkFolder + QDir::separator());
  const QMap<QString, QString> locale = JavaLocaleEnvironment(request.flavour, io.environment);
  for (auto it = locale.begin(); it != locale.end(); ++it) ant.environment.insert(it.key(), it.value());
  if (io.out) io.out(QStringLiteral("> ") + ShownCommandLine(ant));
  const qb::ProcessOutcome outcome = RunShowingLines(ant, io.out);
  if (!outcome.started)
    return fail(io, ToolFailed,
                tr("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(ant.program), outcome.errorText));
  if (outcome.crashed || outcome.exitCode != 0)
    return fail(io, ToolFailed, tr("Ant ended with exit code %1: the package was not built.").arg(outcome.exitCode));
  if (!QFileInfo(package).isFile())
    return fail(io, ToolFailed, tr("Ant ended without the package \"%1\".").arg(QDir::toNativeSeparators(package)));
  if (io.out) io.out(tr("Signed package: %1").arg(QDir::toNativeSeparators(package)));
  return Success;
}

}  // namespace

QStringList MessageLines(const QString& message) {
  QString text = message;
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text.split(QLatin1Char('\n'));
}

QString HelpText() {
  QVector<QPair<QString, QString>> buildRows;
  for (const Option& option : BuildOptions())
    buildRows.append({QStringLiteral("      ") + OptionUsage(option), tr(option.help)});
  QStringList lines{
      tr("Usage:"),
      tr("  Loomwright                       starts the windows"),
      tr("  Loomwright build <project file> [options]"),
      tr("      Builds the signed Android package of a project the Android or Kindle"),
      tr("      wizard wrote (<project folder>/<project>%1), with the tools of the").arg(QLatin1String(kProjectFileSuffix)),
      tr("      wizard's settings; the package lands in <project folder>/APK-Final."),
  };
  lines << AlignedRows(buildRows);
  lines << QStringList{
      tr("      Passwords are never options: the keystore password comes from %1,").arg(QLatin1String(kStorePassVariable)),
      tr("      the key password from %1 (else the keystore password is tried);").arg(QLatin1String(kKeyPassVariable)),
      tr("      without them each is asked on the terminal, without echo."),
      tr("  Loomwright manifest firefox|chrome|amazon --out <folder> [options]"),
      tr("      Writes a web app's manifest (and its icons) as the web-app windows do."),
  };
  for (const QString& line : ManifestHelpLines()) lines << QStringLiteral("    ") + line;
  lines << tr("  Loomwright <project file>        opens the project in its wizard")
        << tr("  Loomwright --version             shows the version")
        << tr("  Loomwright --help                shows this text")
        << QString() << tr("Exit codes:")
        << tr("  0  built or written")
        << tr("  1  a tool failed, or a file could not be written")
        << tr("  2  bad input: arguments, project file, settings, keystore or passwords")
        << tr("  3  a tool, the build tools, the target platform or the template archive is missing");
  return lines.join(QLatin1Char('\n'));
}

int RunCommandLine(const QStringList& arguments, CommandLineIo& io) {
  if (arguments.isEmpty()) return fail(io, BadInput, helpHint());
  const QString& command = arguments.first();
  if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
    printMessage(io.out, HelpText());
    return Success;
  }
  if (command == QLatin1String("--version")) {
    io.out(QStringLiteral("Loomwright %1").arg(QLatin1String(qb::version::kLoomwright)));
    return Success;
  }
  if (command == QLatin1String("build")) return RunBuildCommand(arguments.mid(1), io);
  if (command == QLatin1String("manifest")) return RunManifestCommand(arguments.mid(1), io);
  return failAll(io, BadInput, {tr("Unknown command \"%1\".").arg(command), helpHint()});
}

int RunBuildCommand(const QStringList& arguments, CommandLineIo& io) {
  if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
    printMessage(io.out, HelpText());
    return Success;
  }
  QStringList problems;
  QStringList positional;
  const GivenOptions given =
      ReadOptions(BuildOptions(), QStringLiteral("build"), arguments, &positional, &problems);
  if (positional.size() != 1)
    problems << tr("\"Loomwright build\" takes one project file, such as MyApp/MyApp%1.")
                    .arg(QLatin1String(kProjectFileSuffix));
  if (!problems.isEmpty()) return failAll(io, BadInput, problems << helpHint());
  const auto option = [&given](const char* name) { return given.value(QLatin1String(name)); };

  // The project, with this build's version.
  const QString projectPath = QFileInfo(positional.first()).absoluteFilePath();
  const ProjectFileRead read = ReadProjectFile(projectPath);
  if (!read.project)
    return failAll(io, BadInput,
                   QStringList{tr("The project \"%1\" can't be built:").arg(QDir::toNativeSeparators(projectPath))}
                       << read.problems);
  ProjectFile project = *read.project;
  if (given.contains(QStringLiteral("version-code"))) {
    const QString text = option("version-code");
    const std::optional<int> code = ParseVersionCode(text);
    if (!code)
      problems << tr("The version code must be a whole number from 1 to %1, not \"%2\".").arg(kMaxVersionCode).arg(text);
    else
      project.versionCode = *code;
  }
  if (given.contains(QStringLiteral("version-name"))) {
    project.versionName = option("version-name");
    if (const QString problem = VersionNameProblem(project.versionName); !problem.isEmpty()) problems << problem;
  }
  if (!problems.isEmpty()) return failAll(io, BadInput, problems);

  LoadedSettings settings;
  QString error;
  if (!readSettings(project.kind, &settings, &error))
    return fail(io, BadInput, tr("The settings can't be read: %1").arg(error));

  const bool kindle = project.kind == WizardKind::Kindle;
  const qb::Flavour flavour = qb::HostFlavour();
  ToolLocations where;
  where.sdk = firstOf({option("sdk"), settings.androidSdk.value_or(QString())});
  where.jdk = firstOf({option("jdk"), settings.jdk.value_or(QString())});
  where.ant = firstOf({option("ant"), settings.ant.value_or(QString())});
  where.webView = firstOf({option("webview"), settings.webView.value_or(QString())});

  // The tools, as the wizard checks them for the build that this SDK gets.
  int apiLevel = 0;
  ApiLevelFromTarget(project.target, &apiLevel);
  if (const QString problem = toolProblem(project, apiLevel, where); !problem.isEmpty())
    return fail(io, MissingTool, problem);
  const BuildPath path = ChooseBuildPath(flavour, where.sdk);

  // The key.
  const QString storeFile = firstOf({option("keystore"), project.keystore,
                                     settings.keystore.value_or(QString())});
  const QString keyAlias = firstOf({option("alias"), project.keyAlias,
                                    settings.keyAlias.value_or(QString())});
  if (storeFile.isEmpty())
    problems << tr("No keystore: give --keystore, or build the project once in the wizard.");
  else if (!QFileInfo(storeFile).isFile())
    problems << tr("Can't find the keystore \"%1\".").arg(QDir::toNativeSeparators(storeFile));
  else if (!IsKeystoreFileName(storeFile))
    problems << tr("The keystore \"%1\" must end in .keystore, .jks or .bks.").arg(QDir::toNativeSeparators(storeFile));
  if (keyAlias.isEmpty()) problems << tr("No key alias: give --alias.");

  // What the app shows.
  const QString projectFolder = QFileInfo(projectPath).absolutePath();
  const ContentChoice content =
      ResolveContent(project.localContent, project.appUrl, QDir(projectFolder).filePath(QStringLiteral("assets")));
  if (content.status != ContentChoice::Ok) problems << content.message;
  if (!problems.isEmpty()) return failAll(io, BadInput, problems);

  // The template archive and the icon, before anything is asked or written.
  TPakArchive pak;
  if (!TemplateArchiveReady(pak, qb::DataFile(kindle ? KindleWizard().archiveFile : AndroidWizard().archiveFile),
                            project.kind, &error))
    return fail(io, MissingTool, error);
  QImage icon = read.icon;
  if (icon.isNull()) icon = qb::LoadPicture(qb::DataFile(QStringLiteral("Res/EmptyProject.png")));
  if (icon.isNull()) {
    // As the window does without its placeholder picture.
    icon = QImage(144, 144, QImage::Format_ARGB32);
    icon.fill(QColor(0xd0, 0xd0, 0xd0));
  }

  // The passwords: never an argument; the environment, else the terminal.
  std::optional<QString> storePassword = environmentPassword(io, kStorePassVariable);
  const bool asked = !storePassword && io.readSecret;
  if (asked) storePassword = io.readSecret(tr("Keystore password for %1: ").arg(QFileInfo(storeFile).fileName()));
  if (!storePassword)
    return fail(io, BadInput,
                tr("No keystore password: set %1, or run the build on a terminal to be asked for it.")
                    .arg(QLatin1String(kStorePassVariable)));
  if (storePassword->isEmpty()) return fail(io, BadInput, tr("The keystore password is empty."));
  // The key password is asked only of someone who typed the keystore's: a
  // script that hands over the one would hang on a question for the other.
  std::optional<QString> keyPassword = environmentPassword(io, kKeyPassVariable);
  if (!keyPassword && asked)
    keyPassword = io.readSecret(tr("Key password for %1 (Enter: the keystore password): ").arg(keyAlias));
  if (!keyPassword || keyPassword->isEmpty()) keyPassword = storePassword;

  BuildRequest request;
  request.kind = project.kind;
  request.flavour = flavour;
  request.sdkFolder = where.sdk;
  request.jdkFolder = where.jdk;
  request.antPath = where.ant;
  request.webViewFolder = where.webView;
  request.fields.workspace = read.workspace;
  request.fields.project = project.project;
  request.fields.appName = project.appName;
  request.fields.packageId = project.packageId;
  request.fields.apiLevel = apiLevel;
  request.fields.versionCode = project.versionCode;
  request.fields.versionName = project.versionName;
  request.fields.fullScreen = project.fullScreen;
  request.fields.hideMenu = project.hideMenu;
  request.fields.noCache = project.noCache;
  request.fields.contentUrl = content.contentUrl;
  request.launcherIcons = MakeLauncherIcons(icon);
  request.storeFile = storeFile;
  request.keyAlias = keyAlias;
  request.storePassword = *storePassword;
  request.keyPassword = *keyPassword;

  if (!EmptyProjectBuildFolders(request.fields.workspace, request.fields.project, &error))
    return fail(io, ToolFailed, error);
  const ExtractEntryFn extract = [&pak](const QString& entry, const QString& target, QString* why) {
    return pak.ExtractEntry(entry, target, why);
  };
  if (io.out)
    io.out(tr("Building %1 %2 (version code %3) for %4")
               .arg(project.appName, project.versionName)
               .arg(project.versionCode)
               .arg(project.target));

  if (path == BuildPath::CurrentSdk) {
    const SdkBuildResult run = RunSdkBuild(request, extract, io.out);
    if (!run.ok) return fail(io, ToolFailed, run.error);
    if (io.out) io.out(tr("Signed package: %1").arg(QDir::toNativeSeparators(run.package)));
    return Success;
  }

  return runAntBuild(request, extract, io);
}

}  // namespace lw::cli
