#include "build_service.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "ant_build.h"
#include "app_behaviour.h"
#include "app_runtime.h"
#include "build_files.h"
#include "build_run.h"
#include "bundle_build.h"
#include "check.h"
#include "desktop.h"
#include "keystore.h"
#include "kindle_libs.h"
#include "options_menu.h"
#include "play_rules.h"
#include "process_lines.h"
#include "project_file.h"
#include "project_folders.h"
#include "project_rules.h"
#include "regular_file.h"
#include "signing_secrets.h"
#include "sdk_build.h"
#include "signing_secrets.h"
#include "store_icon.h"
#include "text_rules.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("BuildService", text); }

// The target platform of the request in its SDK.
bool checkTargetPlatform(const BuildRequest& request, BuildPath path, QString* error) {
  const QString target = TargetPlatformName(request.project);
  const QString platform =
      qb::JoinPath(request.flavour, request.tools.sdk + ToolFileNames(request.flavour).platforms, target);
  const QString sdk = QDir::toNativeSeparators(request.tools.sdk);
  if (path == BuildPath::CurrentSdk) {
    if (QFileInfo(qb::JoinPath(request.flavour, platform, QStringLiteral("android.jar"))).isFile()) return true;
    return qb::Fail(error, tr("The project's target %1 is not installed in the Android SDK \"%2\".\r"
                              "Install it with: %3")
                               .arg(target, sdk, qb::SdkManagerLine({QStringLiteral("platforms;") + target})));
  }
  if (QFileInfo(platform).isDir()) return true;
  return qb::Fail(error, tr("The project's target %1 is not installed in the Android SDK \"%2\".").arg(target, sdk));
}

// The key of a store that opened: its password is proven now, not first at
// signing after every other step; an APK whose lowest level cannot take an
// EC signature is refused.
QList<BuildProblem> keyUseProblems(const BuildRequest& request) {
  const QString keyPassword =
      IsNoKeyPassword(request.key.keyPassword) ? request.key.storePassword : request.key.keyPassword;
  const qb::ProcessSpec proof = KeyPasswordProofSpec(request.flavour, request.tools.jdk, request.key.storeFile,
                                                     request.project.keyAlias, request.key.storePassword, keyPassword);
  const qb::ProcessOutcome proved = qb::Processes().run(proof);
  if (!proved.started)
    return {{BuildProblemClass::MissingTool,
             KeytoolStartError(proof.program, proved.errorText, StartFailureCode(proof.program))}};
  if (proved.crashed || proved.exitCode != 0)
    return {{BuildProblemClass::BadInput,
             RefusedPasswordMessage({RefusedPassword::Key, {KeytoolCause(proved.output)}}, request.advice,
                                    request.project.keyAlias),
             BuildInput::KeyPassword, request.project.keyAlias}};
  const int lowest = MinimumApiLevel(request.project.kind);
  if (request.project.package == PackageKind::Apk && lowest < kLowestEcSignatureLevel &&
      ListKeyFacts(request.flavour, request.tools.jdk, request.key.storeFile, request.project.keyAlias,
                   request.key.storePassword)
              .algorithm == QLatin1String("EC"))
    return {{BuildProblemClass::BadInput,
             tr("The key \"%1\" is an EC key: Android takes an APK signed with one from API level %2 (Android "
                "4.3) on, and this APK installs from API level %3.\r%4")
                 .arg(request.project.keyAlias)
                 .arg(kLowestEcSignatureLevel)
                 .arg(lowest)
                 .arg(request.project.kind == WizardKind::Kindle
                          ? tr("Sign it with an RSA key.")
                          : tr("Sign it with an RSA key, or build an App Bundle."))}};
  return {};
}

}  // namespace

void AbsolutePaths(BuildRequest& request, const QString& here) {
  ToolLocations& tools = request.tools;
  for (QString* path : {&tools.sdk, &tools.jdk, &tools.ant, &tools.webView, &request.key.storeFile})
    *path = AbsolutePathFrom(here, *path);
}

QList<BuildProblem> KeyProblems(const BuildRequest& request) {
  QList<BuildProblem> problems;
  // A fact about `input`, ended by the front end's advice on it.
  const auto bad = [&](BuildInput input, const QString& named, const QString& fact, const QString& joint) {
    const QString advice = AdviceFor(request, {input, named});
    problems.append({BuildProblemClass::BadInput, advice.isEmpty() ? fact : fact + joint + advice, input, named});
  };
  const QString store = QDir::toNativeSeparators(request.key.storeFile);
  if (request.key.storeFile.isEmpty())
    bad(BuildInput::NoKeystore, QString(), tr("No keystore:"), QStringLiteral(" "));
  else if (!QFileInfo::exists(request.key.storeFile))
    bad(BuildInput::Keystore, request.key.storeFile, tr("Can't find the keystore \"%1\".").arg(store),
        QStringLiteral("\r"));
  else if (QString why; !qb::CheckRegularFile(request.key.storeFile, &why))
    problems.append({BuildProblemClass::BadInput, tr("Can't use the keystore \"%1\": %2.").arg(store, why),
                     BuildInput::Keystore, request.key.storeFile});
  else if (!IsKeystoreFileName(request.key.storeFile))
    problems.append({BuildProblemClass::BadInput,
                     tr("The keystore \"%1\" must end in %2.").arg(store, KeystoreExtensionsText()),
                     BuildInput::Keystore, request.key.storeFile});
  if (request.project.keyAlias.isEmpty())
    bad(BuildInput::NoKeyAlias, QString(), tr("No key alias:"), QStringLiteral(" "));
  if (!problems.isEmpty() || request.key.storePassword.isEmpty()) return problems;
  // The store opens with its password and holds the key: found now, not
  // after the whole build at signing.
  const KeystoreOpening opened = OpenKeystore(request.flavour, request.tools.jdk, request.key.storeFile,
                                              request.project.keyAlias, request.key.storePassword);
  switch (opened.result) {
    case KeystoreOpening::Opened: problems += keyUseProblems(request); break;
    case KeystoreOpening::NotStarted: problems.append({BuildProblemClass::MissingTool, opened.detail}); break;
    case KeystoreOpening::Refused:
      bad(BuildInput::StorePassword, request.key.storeFile,
          KeystoreRefusedMessage(request.key.storeFile, opened.detail), QStringLiteral("\r"));
      break;
    case KeystoreOpening::NoSuchKey:
      bad(BuildInput::KeyAlias, request.project.keyAlias,
          tr("The keystore \"%1\" holds no key \"%2\":")
              .arg(QFileInfo(request.key.storeFile).fileName(), request.project.keyAlias),
          QStringLiteral(" "));
      break;
  }
  return problems;
}

namespace {

ExtractEntryFn extractFrom(TPakArchive& pak) {
  return [&pak](const QString& entry, const QString& target, QString* error) {
    return pak.ExtractEntry(entry, target, error);
  };
}

void say(const BuildEvents& events, const QString& line) {
  if (events.line) events.line(line);
}

// Ant waited for in the project, as the build script runs it, but with its
// package written into bin/: the package in APK-Final is replaced only by
// one that Ant has finished.
void runAnt(const BuildRequest& request, const BuildRunOptions& options, const BuildEvents& events,
            BuildOutcome* outcome) {
  const QString package = qb::JoinPath(request.flavour, outcome->projectFolder,
                                       QStringLiteral("APK-Final/%1.apk").arg(request.project.project));
  const QString built = qb::JoinPath(request.flavour, outcome->projectFolder,
                                     QStringLiteral("bin/%1-final.apk").arg(request.project.project));
  QFile::remove(built);
  qb::ProcessSpec ant = AntBuildSpec(request, outcome->projectFolder, options.environment);
  ant.arguments.prepend(QStringLiteral("-Dout.final.file=") + built);
  say(events, QStringLiteral("> ") + ShownCommandLine(ant));
  const QDateTime began = QDateTime::currentDateTime();
  QStringList lines;
  const qb::ProcessOutcome run = qb::RunShowingLines(ant, [&](const QString& line) {
    lines << line;
    say(events, line);
  });
  outcome->failure = BuildFailure::Tool;
  if (run.stopped) {
    outcome->failure = BuildFailure::Stopped;
    outcome->error = tr("The build was stopped.");
    // A package Ant was writing when it was stopped is no package; the one
    // in APK-Final is the earlier build's and stays.
    const QFileInfo written(built);
    if (written.isFile() && written.lastModified() >= began) QFile::remove(built);
    return;
  }
  const SigningRefusal refusal = ReadSigningRefusal(lines);
  if (run.started && (run.crashed || run.exitCode != 0) && refusal.password != RefusedPassword::None) {
    outcome->failure = BuildFailure::WrongPassword;
    outcome->error = tr("Ant ended with exit code %1: the package was not signed.\r%2")
                         .arg(run.exitCode)
                         .arg(RefusedPasswordMessage(refusal, request.advice, request.project.keyAlias));
    return;
  }
  if (!run.started)
    outcome->error = tr("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(ant.program), run.errorText);
  else if (run.crashed || run.exitCode != 0)
    outcome->error = tr("Ant ended with exit code %1: the package was not built.").arg(run.exitCode);
  else if (!QFileInfo(built).isFile())
    outcome->error = tr("Ant ended without the package \"%1\".").arg(QDir::toNativeSeparators(built));
  else if (ReplaceFileWith(built, package, &outcome->error)) {
    outcome->ok = true;
    outcome->failure = BuildFailure::None;
    outcome->package = package;
  }
}

void runWithAnt(const BuildRequest& request, TPakArchive& pak, const BuildRunOptions& options,
                const BuildEvents& events, BuildOutcome* outcome) {
  const BuildRunResult run = RunBuild(request, extractFrom(pak));
  outcome->projectFolder = run.projectFolder;
  if (run.created) {
    if (events.logBegins) events.logBegins();
    for (const QString& line : run.log) say(events, line);
  }
  if (!run.ok) {
    outcome->error = run.error;
    outcome->failure = run.stopped ? BuildFailure::Stopped : BuildFailure::Tool;
    return;
  }
  if (options.antFinish == AntFinish::Wait) {
    runAnt(request, options, events, outcome);
    return;
  }
  outcome->ok = true;
  outcome->failure = BuildFailure::None;
  if (!run.consoleProblem.isEmpty())
    outcome->consoleProblem = run.consoleProblem;
  else if (run.console)
    qb::DesktopServices().startConsole(*run.console, &outcome->consoleProblem);
}

bool checkTools(qb::Flavour flavour, WizardKind kind, const ToolLocations& where, const CurrentBuildTools& found,
                QString* error, ToolBase* failed = nullptr) {
  const bool kindle = kind == WizardKind::Kindle;
  // Build tools of today need no Ant.
  if (ChooseBuildPath(flavour, where.sdk, found) == BuildPath::CurrentSdk)
    return CheckCurrentSdkTools(flavour, kindle, where, found, error, failed);
  // An SDK that is neither kind is named with what both layouts need.
  if (failed) *failed = ToolBase::Sdk;
  if (!CheckSdkFolder(flavour, where.sdk, error)) return false;
  const QList<ToolRequirement> checks = ToolChainChecks(flavour, kindle);
  if (const int failing = FirstFailingCheck(checks, where); failing >= 0) {
    if (failed) *failed = checks.at(failing).base;
    return qb::Fail(error, checks.at(failing).message);
  }
  return true;
}

// The files below src/ and libs/ that the build writes itself, relative to
// {P}: the activity and, for Kindle Fire, the Amazon WebView jars.
QStringList filesWrittenBy(const BuildRequest& request) {
  const QString sources = QStringLiteral("src/") + PackagePath(qb::Flavour::Linux, request.project.packageId);
  QStringList files{QStringLiteral("%1/%2.java").arg(sources, request.project.project),
                    sources + QLatin1Char('/') + QLatin1String(kLinkRouterFile)};
  if (ServesLocalContent(request.project)) files << sources + QLatin1Char('/') + QLatin1String(kLocalContentFile);
  if (request.project.kind == WizardKind::Kindle)
    for (const QString& jar : KindleLibraryFiles()) files << QStringLiteral("libs/") + jar;
  return files;
}

QString lockRefusal(QLockFile& lock, const QString& projectFolder) {
  qint64 pid = 0;
  QString host, app;
  const QString folder = QDir::toNativeSeparators(projectFolder);
  if (lock.error() == QLockFile::LockFailedError && lock.getLockInfo(&pid, &host, &app))
    return tr("Another build of this project is running: process %1 (%2) on %3.\r"
              "This build did not start; wait for that one to end. The project folder: %4")
        .arg(pid)
        .arg(QDir::toNativeSeparators(app), host, folder);
  return tr("Can't lock the project folder \"%1\" for the build (%2).")
      .arg(folder, QDir::toNativeSeparators(BuildLockPath(projectFolder)));
}

// Runs the build on the path that `found`, the SDK's build tools, chooses.
void runBuild(const BuildRequest& request, const CurrentBuildTools& found, TPakArchive& pak,
              const BuildRunOptions& options, const BuildEvents& events, BuildOutcome* out) {
  BuildOutcome& outcome = *out;
  if (ChooseBuildPath(request.flavour, request.tools.sdk, found) == BuildPath::Ant) {
    runWithAnt(request, pak, options, events, &outcome);
    return;
  }
  // The tools run one after the other; their output comes line by line.
  if (events.logBegins) events.logBegins();
  if (!checkTools(request.flavour, request.project.kind, request.tools, found, &outcome.error) ||
      !checkTargetPlatform(request, BuildPath::CurrentSdk, &outcome.error))
    return;
  const SdkBuildResult run = RunSdkBuild(request, found, extractFrom(pak), events.line);
  outcome.ok = run.ok;
  outcome.error = run.error;
  outcome.failure = run.failure;
  outcome.package = run.package;
  outcome.projectFolder = run.projectFolder;
}

// Why the request cannot be built as asked, before any tool runs: a bundle
// needs today's build tools with aapt2, and Kindle Fire takes APKs only.
bool checkPackageKind(const BuildRequest& request, const CurrentBuildTools& found, BuildProblem* problem) {
  if (request.project.package != PackageKind::Bundle) return true;
  if (request.project.kind == WizardKind::Kindle) {
    *problem = {BuildProblemClass::BadInput, tr("A Kindle Fire project is built as an APK; App Bundles are for "
                                                "Google Play.")};
    return false;
  }
  problem->problemClass = BuildProblemClass::MissingTool;
  return CheckBundleTools(request.flavour, ChooseBuildPath(request.flavour, request.tools.sdk, found), found,
                          request.tools.jdk, &problem->message);
}

// The last lines of a build that made its package: the target level
// against Play's rule, and for a bundle what Play will see of it.
QStringList notesAfter(const BuildRequest& request, const BuildRunOptions& options, const BuildOutcome& outcome) {
  QStringList notes = qb::TargetLevelWarnings(TargetLevel(request.project), options.today);
  if (request.project.package != PackageKind::Bundle) return notes;
  PlayReadiness r;
  qb::ProcessSpec list =
      CertificateListSpec(request.flavour, request.tools.jdk, request.key.storeFile, request.project.keyAlias);
  list.environment.insert(JavaLocaleEnvironment(request.flavour, options.environment));
  list.environment.insert(QLatin1String(kStorePasswordVariable), request.key.storePassword);
  const qb::ProcessOutcome listed = qb::Processes().run(list);
  if (listed.started && listed.exitCode == 0) {
    const QString listing = QString::fromLocal8Bit(listed.output);
    r.fingerprint = ReadSha256Fingerprint(listing);
    const KeyFacts key = ReadKeyFacts(listing);
    r.keyAlgorithm = key.algorithm;
    r.keyBits = key.bits;
  }
  r.bundle = outcome.package;
  r.storeIcon = QDir::toNativeSeparators(StoreIconPath(
      qb::JoinPath(request.flavour, outcome.projectFolder, QStringLiteral("APK-Final")), request.project.project));
  r.storeIconWritten = QFileInfo(r.storeIcon).isFile();
  return notes << PlayReadinessLines(request.project, r, options.today);
}

}  // namespace

bool CheckBuildTools(qb::Flavour flavour, WizardKind kind, const ToolLocations& where, QString* error) {
  return checkTools(flavour, kind, where, FindCurrentBuildTools(flavour, where.sdk), error);
}

BuildCheck BuildRequestProblems(const BuildRequest& request, TPakArchive& pak, const QString& archive,
                                BuildCheckScope scope) {
  BuildCheck check;
  const ToolLocations& where = request.tools;
  const ContentChoice content =
      ResolveContent(request.project, QDir(BuildProjectFolder(request)).filePath(QStringLiteral("assets")));
  const CurrentBuildTools found = FindCurrentBuildTools(request.flavour, request.tools.sdk);
  QString error;
  // A bundle the SDK cannot make is named before the rest of its tools.
  if (BuildProblem problem; !checkPackageKind(request, found, &problem)) check.problems.append(problem);
  ToolBase failed = ToolBase::Sdk;  // the target platform is the SDK's
  if (scope.tools &&
      (!checkTools(request.flavour, request.project.kind, where, found, &error, &failed) ||
       !checkTargetPlatform(request, ChooseBuildPath(request.flavour, request.tools.sdk, found), &error))) {
    // The tool's words, and where the front end's advice says it looked.
    const QString location = ToolBaseText(failed, where);
    if (const QString advice = AdviceFor(request, {BuildInput::ToolLocation, location, failed}); !advice.isEmpty())
      error += QLatin1Char('\r') + advice;
    check.problems.append({BuildProblemClass::MissingTool, error, BuildInput::ToolLocation, location});
    check.missingTool = failed;
  }
  // Every field rule, for every front end.
  for (const ProjectFieldProblem& problem : ProjectFieldProblems(request.project, request.workspace))
    check.problems.append({BuildProblemClass::BadInput, problem.message});
  // keytool runs only for a request that has nothing else against it.
  if (scope.key) {
    BuildRequest withoutPassword = request;
    if (!check.problems.isEmpty() || content.status != ContentChoice::Ok) withoutPassword.key.storePassword.clear();
    check.problems += KeyProblems(withoutPassword);
  }
  if (content.status != ContentChoice::Ok) check.problems.append({BuildProblemClass::BadInput, content.message});
  for (const QString& link : ProjectLinkProblems(BuildProjectFolder(request), filesWrittenBy(request)))
    check.problems.append({BuildProblemClass::BadInput, link});
  if (!TemplateArchiveReady(pak, archive, request.project.kind, &error))
    check.problems.append({BuildProblemClass::MissingTool, error});
  check.ok = check.problems.isEmpty();
  return check;
}

BuildOutcome RunBuildRequest(const BuildRequest& request, TPakArchive& pak, const BuildRunOptions& options,
                             const BuildEvents& events) {
  BuildOutcome outcome;
  outcome.projectFolder = BuildProjectFolder(request);
  outcome.failure = BuildFailure::Tool;
  if (!CheckProjectFolder(request.workspace, request.project.project, &outcome.error)) return outcome;
  // The SDK's build tools are looked for once: they choose the path and
  // are the tools the build runs.
  const CurrentBuildTools found = FindCurrentBuildTools(request.flavour, request.tools.sdk);
  if (BuildProblem problem; !checkPackageKind(request, found, &problem)) {
    outcome.error = problem.message;
    return outcome;
  }
  // One build of a project at a time, whichever front end starts it. A lock
  // left by a build that has ended (its process is gone) is taken over; a
  // running build keeps it however long it takes.
  QDir().mkdir(outcome.projectFolder);
  QLockFile lock(BuildLockPath(outcome.projectFolder));
  lock.setStaleLockTime(0);
  if (!lock.tryLock(0)) {
    outcome.error = lockRefusal(lock, outcome.projectFolder);
    return outcome;
  }
  const QString package =
      qb::JoinPath(request.flavour, outcome.projectFolder,
                   QStringLiteral("APK-Final/") + PackageFileName(request.project.project, request.project.package));
  // Nothing is written through a link (planted since the check, too).
  const QStringList written = filesWrittenBy(request);
  if (const QStringList links = ProjectLinkProblems(outcome.projectFolder, written); !links.isEmpty()) {
    outcome.error = links.join(QLatin1Char('\r'));
    return outcome;
  }
  // The files of the earlier build go; the user's stay, and the log names them.
  const EarlierBuildFiles earlier = ClearEarlierBuildFiles(outcome.projectFolder);
  const QStringList kept = KeptUserFiles(earlier, written);
  outcome.started = true;
  BuildEvents told = events;
  told.logBegins = [&events, &kept, &request] {
    if (events.logBegins) events.logBegins();
    for (const QString& file : kept)
      say(events, tr("Kept your file %1: the build did not write it.").arg(QDir::toNativeSeparators(file)));
    // What the app will do on a phone, by the rules the generator follows.
    for (const QString& line : AppBehaviourLines(request.project)) say(events, line);
    say(events, MenuOpeningLine(request.project));
  };
  runBuild(request, found, pak, options, told, &outcome);
  QString recordError;
  if (!RecordBuildFiles(outcome.projectFolder, earlier, written, &recordError)) say(events, recordError);
  if (!outcome.ok) outcome.packageNote = EarlierPackageNote(package);
  if (outcome.ok) outcome.notes = notesAfter(request, options, outcome);
  if (outcome.ok && request.project.package == PackageKind::Bundle)
    outcome.closing = qb::PlayUploadRefusal(TargetLevel(request.project), options.today);
  return outcome;
}

}  // namespace lw
