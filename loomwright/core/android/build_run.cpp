/*
 * Creates the Android project with the SDK's tool, fills it with the generated files and prepares
 * the console that runs the build script. RunBuild goes through these steps in order and returns
 * at the first one that fails, with the fields of its result telling how far it came. It does not
 * start the console itself: it hands back the folder, script, parameters and environment for it.
 */
#include "build_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "check.h"
#include "process.h"
#include "project_rules.h"
#include "template_lines.h"

namespace lw {

bool TemplateArchiveReady(TPakArchive& pak, const QString& archive, WizardKind kind, QString* error) {
  QString why;
  // A failed earlier open leaves no archive held: try again, the file may
  // have been put back since.
  if (pak.ArchiveCount() == 0 && !pak.OpenArchive(archive, QIODevice::ReadOnly, &why)) {
    // An empty `why` means success further down, so a failure that gave no reason gets one here.
    if (why.isEmpty()) why = QCoreApplication::translate("BuildRun", "it can't be opened");
  } else {
    // Reading each required entry finds a missing or unreadable one before a build needs it; the
    // first failure ends the loop.
    for (const QString& entry : RequiredTemplateEntries(kind)) {
      if (pak.ReadEntry(entry, &why)) continue;
      if (why.isEmpty()) why = QCoreApplication::translate("BuildRun", "it has no entry \"%1\"").arg(entry);
      break;
    }
  }
  if (why.isEmpty()) return true;
  return qb::Fail(error, QCoreApplication::translate("BuildRun",
                                                     "The template archive \"%1\" can't be used: %2\rPlease "
                                                     "reinstall the application and try again.")
                             .arg(QDir::toNativeSeparators(archive), why));
}

QString BuildProjectFolder(const BuildRequest& request) {
  return ProjectFolder(request.flavour, request.workspace, request.project.project);
}

bool BuildConsoleStart(qb::Flavour flavour, const QString& projectFolder, const QString& storePassword,
                       const QString& keyPassword, qb::ConsoleStart* start, QString* error) {
  const QString nativeFolder = QDir::toNativeSeparators(projectFolder);
  // Tested before `start` is filled, so a refused folder leaves it untouched.
  if (flavour == qb::Flavour::Windows && !CheckWindowsConsoleFolder(nativeFolder, error)) return false;
  start->folder = projectFolder;
  start->script = QDir(projectFolder).filePath(BuildScriptName(flavour));
  start->windowsParameters = WindowsConsoleParameters(nativeFolder);
  // The passwords go to this console's environment only; Ant reads them
  // there (custom_rules.xml).
  start->environment = SigningEnvironment(storePassword, keyPassword);
  return true;
}

BuildRunResult RunBuild(const BuildRequest& request, const ExtractEntryFn& extract) {
  BuildRunResult result;
  const QString p = BuildProjectFolder(request);
  result.projectFolder = p;
  const Project& f = request.project;
  const QString& sdk = request.tools.sdk;
  const int level = TargetLevel(f);
  const qb::ProcessSpec create = CreateProjectSpec(request.flavour, sdk, level, f.project, p, f.packageId);
  const QString shown = CreateProjectCommandLine(request.flavour, sdk, level, f.project, p, f.packageId);
  const qb::ProcessOutcome outcome = qb::Processes().run(create);
  // Looked at before `started`, so a stop is reported as a stop and not as a tool that failed to
  // run.
  if (outcome.stopped) {
    result.stopped = true;
    result.error = QCoreApplication::translate("BuildRun", "The build was stopped.");
    return result;
  }
  if (!outcome.started) {
    result.error =
        QCoreApplication::translate("BuildRun", "Failed to execute \"%1\": %2").arg(shown, outcome.errorText);
    return result;
  }
  // Set as soon as the tool has run, before its exit code is looked at, so it is also true when
  // the creation fails just below. The log is filled for that case too.
  result.created = true;
  result.log = SplitLines(outcome.output);
  if (outcome.crashed || outcome.exitCode != 0) {
    result.error =
        QCoreApplication::translate("BuildRun", "\"%1\" ended with exit code %2: the project was not created.")
            .arg(shown)
            .arg(outcome.exitCode);
    return result;
  }

  // The Ant files are written only after the project files succeeded, and either failure leaves
  // `ok` false with the reason in `error`.
  if (!GenerateProjectFiles(request, p, extract, &result.error) || !WriteAntFiles(request, p, &result.error))
    return result;
  // Set before the console is prepared: a console problem goes to `consoleProblem` and does not
  // undo the finished project.
  result.ok = true;

  // Without a build.xml no console is prepared, and the result is still a success.
  if (QFileInfo(QDir(p).filePath(QStringLiteral("build.xml"))).isFile()) {
    qb::ConsoleStart start;
    if (BuildConsoleStart(request.flavour, p, request.key.storePassword, request.key.keyPassword, &start,
                          &result.consoleProblem))
      result.console = start;
  }
  return result;
}

}  // namespace lw
