#include "loomwright_build_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "build_service.h"
#include "app_behaviour.h"
#include "builder_settings.h"
#include "loomwright_build_advice.h"
#include "loomwright_command_line.h"
#include "loomwright_command.h"
#include "image_resample.h"
#include "launcher_icons.h"
#include "pak_archive.h"
#include "process.h"
#include "process_group.h"
#include "program_folder.h"
#include "project_file.h"
#include "signing_secrets.h"
#include "text_rules.h"
#include "wizard_variant.h"

namespace lw::cli {

using namespace qb::cli;
namespace {

QString tr(const char* text) { return QCoreApplication::translate("CommandLine", text); }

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
      {"package", Takes::Value, "apk|aab", "an APK, or an App Bundle for Google Play (else the project's)"},
      {"icon-background", Takes::Value, "<#rrggbb>",
       "the colour behind the adaptive launcher icon (else the project's, else the picture's edge colour)"},
      {"monochrome-icon", Takes::Value, "<file>",
       "the themed icon's picture (else the project's, else made from the icon)"},
      {"content-origin", Takes::Value, "https|file",
       "where local pages come from: https://appassets.androidplatform.net (target 21+) or file:// (else the "
       "project's); a published app that changes it loses its players' saved data"},
      {"external-links", Takes::Value, "browser|inside", "where links to other sites open (else the project's)"},
      {"game", Takes::Flag, "", "a game: the screen kept on, sound without a first tap, the game category"},
      {"no-game", Takes::Flag, "", "not a game (else the project's choice)"},
      {"orientation", Takes::Value, "any|portrait|landscape", "the screen orientation (else the project's)"},
  };
  return options;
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

// The steps of one build command, each on what the ones before found.
class BuildRun {
 public:
  BuildRun(const QStringList& arguments, CommandLineIo& io) : arguments_(arguments), io_(io), output_(io) {}

  int run() {
    if (!readArguments()) return output_.fail(BadInput, problems_ << HelpHint());
    if (!readProject()) return code_;
    if (!readSettings()) return code_;
    if (!fillRequest()) return code_;
    if (!readPasswords()) return code_;
    if (!checkKey()) return code_;
    return build();
  }

 private:
  QString option(const char* name) const { return OptionValue(given_, QLatin1String(name)); }
  bool stop(ExitCode code, const QStringList& messages) {
    code_ = output_.fail(code, messages);
    return false;
  }

  bool readArguments() {
    QStringList positional;
    given_ = ReadOptions(BuildOptions(), QStringLiteral("build"), arguments_, &positional, &problems_);
    if (positional.size() != 1)
      problems_ << tr("\"Loomwright build\" takes one project file, such as MyApp/MyApp%1.")
                       .arg(QLatin1String(kProjectFileSuffix));
    if (!problems_.isEmpty()) return false;
    projectPath_ = QFileInfo(positional.first()).absoluteFilePath();
    return true;
  }

  // The project, with this build's version.
  bool readProject() {
    // The option overrides the file's Package, also one the file may not hold.
    std::optional<PackageKind> package;
    if (given_.contains(QStringLiteral("package"))) {
      package = ParsePackageKind(option("package"));
      if (!package) return stop(BadInput, {tr("--package takes apk or aab, not \"%1\".").arg(option("package"))});
    }
    read_ = ReadProjectFile(projectPath_, package);
    if (!read_.project)
      return stop(BadInput,
                  QStringList{tr("The project \"%1\" can't be built:").arg(QDir::toNativeSeparators(projectPath_))}
                      << read_.problems);
    request_.project = *read_.project;
    QStringList problems;
    if (given_.contains(QStringLiteral("version-code"))) {
      const QString text = option("version-code");
      const std::optional<int> code = ParseVersionCode(text);
      if (!code)
        problems
            << tr("The version code must be a whole number from 1 to %1, not \"%2\".").arg(kMaxVersionCode).arg(text);
      else
        request_.project.versionCode = *code;
    }
    // Its rule is the build's check, with every other field's.
    if (given_.contains(QStringLiteral("version-name"))) request_.project.versionName = option("version-name");
    const auto choice = [&](const char* name, auto parse, auto* into, const char* names) {
      if (!given_.contains(QLatin1String(name))) return;
      if (const auto parsed = parse(option(name)))
        *into = *parsed;
      else
        problems << tr("--%1 takes %2, not \"%3\".").arg(QLatin1String(name), QLatin1String(names), option(name));
    };
    choice("content-origin", ParseContentOrigin, &request_.project.contentOrigin, "https or file");
    choice("external-links", ParseExternalLinks, &request_.project.externalLinks, "browser or inside");
    choice("orientation", ParseOrientation, &request_.project.orientation, "any, portrait or landscape");
    if (given_.contains(QStringLiteral("game")) && given_.contains(QStringLiteral("no-game")))
      problems << tr("--game and --no-game can't both be given.");
    else if (given_.contains(QStringLiteral("game")) || given_.contains(QStringLiteral("no-game")))
      request_.project.game = given_.contains(QStringLiteral("game"));
    if (given_.contains(QStringLiteral("icon-background"))) {
      request_.project.iconBackground = option("icon-background");
      if (QString problem; !CheckIconBackground(request_.project.iconBackground, &problem)) problems << problem;
    }
    if (given_.contains(QStringLiteral("monochrome-icon"))) {
      if (QString problem; !LoadMonochromePicture(AbsolutePathFrom(QDir::currentPath(), option("monochrome-icon")),
                                                  &read_.monochromeIcon, &problem))
        problems << problem;
    }
    return problems.isEmpty() || stop(BadInput, problems);
  }

  // The builder settings of the project's wizard, as the window reads them
  // (never a stored password: the command line asks for its own).
  bool readSettings() {
    QString error;
    // Unreadable settings do not stop a build whose options give the tools.
    if (!ReadWizardSettings(request_.project.kind == WizardKind::Kindle ? KindleWizard() : AndroidWizard(), &settings_,
                            &error)) {
      settings_ = LoadedSettings();
      output_.warn(tr("Warning: the settings can't be read, so the build goes on without them: %1").arg(error));
    }
    return true;
  }

  // The request from the project, the settings and the options, checked
  // as the wizard's is.
  bool fillRequest() {
    const WizardVariant variant = request_.project.kind == WizardKind::Kindle ? KindleWizard() : AndroidWizard();
    BuildRequest& r = request_;
    r.flavour = qb::HostFlavour();
    r.advice = CommandLineAdvice;
    r.workspace = read_.workspace;
    const QString wizard = variant.kindle ? QStringLiteral("Kindle") : QStringLiteral("Android");
    ToolLocations& tools = r.tools;
    tools.sdk = toolLocation("sdk", ToolBase::Sdk, settings_.androidSdk, tr("The Android SDK folder"), wizard);
    tools.jdk = toolLocation("jdk", ToolBase::Jdk, settings_.jdk, tr("The JDK folder"), wizard);
    tools.ant = toolLocation("ant", ToolBase::AntFile, settings_.ant, tr("Ant's launcher"), wizard);
    tools.webView =
        toolLocation("webview", ToolBase::WebView, settings_.webView, tr("The Amazon WebView folder"), wizard);
    if (tools.sdk.isEmpty())
      return stop(MissingTool, {tr("No Android SDK is set: give --sdk, or set it in the wizard.")});
    // Every path once made absolute: the tools run in the project folder. A
    // path given here is taken from the folder the command runs in, the
    // project's keystore from the project file's folder.
    const QString here = QDir::currentPath();
    r.key.storeFile = firstOf({AbsolutePathFrom(here, option("keystore")), read_.keystorePath,
                               AbsolutePathFrom(here, settings_.keystore.value_or(QString()))});
    AbsolutePaths(r, here);
    r.project.keyAlias = firstOf({option("alias"), r.project.keyAlias, settings_.keyAlias.value_or(QString())});

    const BuildCheck check = BuildRequestProblems(r, pak_, qb::DataFile(variant.archiveFile));
    return check.ok || reportLeading(check);
  }

  // The option's value, else the wizard's setting; a tool taken from the
  // settings is noted, to be named when that tool is missing.
  QString toolLocation(const char* name, ToolBase base, const std::optional<QString>& setting, const QString& what,
                       const QString& wizard) {
    if (const QString given = option(name); !given.isEmpty()) return given;
    const QString value = setting.value_or(QString());
    if (!value.isEmpty())
      fromSettings_.insert(base, tr("%1 \"%2\" comes from the %3 wizard's settings; give --%4 to use another.")
                                     .arg(what, QDir::toNativeSeparators(value), wizard, QLatin1String(name)));
    return value;
  }

  // The problems of the first class found, with its exit code: a missing
  // tool is named alone (with where the settings gave its location), the
  // input's problems all at once.
  bool reportLeading(const BuildCheck& check) {
    const QList<BuildProblem>& problems = check.problems;
    const BuildProblemClass first = problems.first().problemClass;
    QStringList messages;
    for (const BuildProblem& problem : problems) {
      if (problem.problemClass != first) break;
      messages << problem.message;
    }
    if (const std::optional<ToolBase> tool = check.missingTool;
        first == BuildProblemClass::MissingTool && tool && fromSettings_.contains(*tool))
      messages << fromSettings_.value(*tool);
    return stop(first == BuildProblemClass::MissingTool ? MissingTool : BadInput, messages);
  }

  // The passwords: never an argument; the environment, else the terminal.
  bool readPasswords() {
    std::optional<QString> storePassword = environmentPassword(io_, kCommandStorePassVariable);
    const bool asked = !storePassword && io_.readSecret;
    if (asked)
      storePassword =
          io_.readSecret(tr("Keystore password for %1: ").arg(QFileInfo(request_.key.storeFile).fileName()));
    if (!storePassword)
      return stop(BadInput, {tr("No keystore password: set %1, or run the build on a terminal to be asked for it.")
                                 .arg(QLatin1String(kCommandStorePassVariable))});
    if (storePassword->isEmpty()) return stop(BadInput, {tr("The keystore password is empty.")});
    // The key password is asked only of someone who typed the keystore's: a
    // script that hands over the one would hang on a question for the other.
    std::optional<QString> keyPassword = environmentPassword(io_, kCommandKeyPassVariable);
    if (!keyPassword && asked)
      keyPassword =
          io_.readSecret(tr("Key password for %1 (Enter: the keystore password): ").arg(request_.project.keyAlias));
    request_.key.storePassword = *storePassword;
    request_.key.keyPassword = keyPassword && !IsNoKeyPassword(*keyPassword) ? *keyPassword : *storePassword;
    return true;
  }

  // With the password: the store opens and holds the key (the check before
  // had no password to try).
  bool checkKey() {
    BuildCheck check;
    check.problems = KeyProblems(request_);
    check.ok = check.problems.isEmpty();
    return check.ok || reportLeading(check);
  }

  int build() {
    QImage icon = read_.icon;
    if (icon.isNull()) icon = qb::LoadPicture(qb::DataFile(QStringLiteral("Res/EmptyProject.png")));
    if (icon.isNull()) {
      // As the window does without its placeholder picture.
      icon = QImage(144, 144, QImage::Format_ARGB32);
      icon.fill(QColor(0xd0, 0xd0, 0xd0));
    }
    request_.icons.launcher = MakeLauncherIcons(icon);
    request_.icons.picture = icon;
    request_.icons.monochrome = read_.monochromeIcon;
    output_.line(tr("Building %1 %2 (version code %3) for %4")
                     .arg(request_.project.appName, request_.project.versionName)
                     .arg(request_.project.versionCode)
                     .arg(request_.project.target));
    BuildRunOptions options;
    options.antFinish = AntFinish::Wait;
    options.environment = io_.environment;
    BuildEvents events;
    events.line = io_.out;
    // SIGINT, SIGTERM or SIGHUP stops the running tool and every process it
    // started; the program then ends as the signal would have ended it.
    const qb::ToolJob job;
    qb::StopSignalWatch stopSignals([](int) { qb::StopTools(); });
    const BuildOutcome outcome = RunBuildRequest(request_, pak_, options, events);
    // After a failure the last line says whether APK-Final holds an earlier package.
    const auto messagesOf = [&outcome](const QString& error) {
      QStringList messages{error};
      if (!outcome.packageNote.isEmpty()) messages << outcome.packageNote;
      return messages;
    };
    if (const int signal = stopSignals.signal(); signal != 0)
      return output_.fail(ExitCode(kSignalExitBase + signal),
                          messagesOf(outcome.failure == BuildFailure::Stopped ? outcome.error
                                                                              : tr("The build was stopped.")));
    if (!outcome.ok)
      return output_.fail(outcome.failure == BuildFailure::WrongPassword ? BadInput : ToolFailed,
                          messagesOf(outcome.error));
    for (const QString& note : outcome.notes) output_.line(note);
    output_.line(tr("Signed package: %1").arg(qb::PrintablePath(outcome.package)));
    // After it, on standard error: standard output still ends with the package.
    for (const QString& line : outcome.closing) output_.warn(line);
    return Success;
  }

  const QStringList arguments_;
  CommandLineIo& io_;
  const Output output_;
  int code_ = Success;
  QStringList problems_;
  QMap<ToolBase, QString> fromSettings_;  // what the settings gave, for a missing tool
  GivenOptions given_;
  QString projectPath_;
  ProjectFileRead read_;
  LoadedSettings settings_;
  BuildRequest request_;
  TPakArchive pak_;
};

}  // namespace

QString BuildCommand::name() const { return QStringLiteral("build"); }

QStringList BuildCommand::helpLines() const {
  QVector<QPair<QString, QString>> rows;
  for (const Option& option : BuildOptions())
    rows.append({QStringLiteral("      ") + OptionUsage(option), tr(option.help)});
  QStringList lines{
      tr("  Loomwright build <project file> [options]"),
      tr("      Builds the signed Android package of a project the Android or Kindle"),
      tr("      wizard wrote (<project folder>/<project>%1), with the tools of the")
          .arg(QLatin1String(kProjectFileSuffix)),
      tr("      wizard's settings; the package lands in <project folder>/APK-Final."),
      tr("      A relative path in an option is taken from the folder the command runs"),
      tr("      in; the project's own <Keystore> from the project file's folder."),
  };
  lines << AlignedRows(rows);
  lines << tr("      Passwords are never options: the keystore password comes from %1,")
               .arg(QLatin1String(kCommandStorePassVariable))
        << tr("      the key password from %1 (else the keystore password is tried);")
               .arg(QLatin1String(kCommandKeyPassVariable))
        << tr("      without them each is asked on the terminal, without echo. Both are")
        << tr("      checked first, with keytool, before any tool of the build runs.")
        << tr("      EC and DSA keys sign App Bundles (an APK takes an EC key from level 18).")
        << tr("      A relative <Keystore> of the project stays relative in the file.");
  return lines;
}

QString BuildCommand::ownHelp() const { return HelpText(); }

int BuildCommand::run(const QStringList& arguments, CommandLineIo& io) const { return BuildRun(arguments, io).run(); }

}  // namespace lw::cli
