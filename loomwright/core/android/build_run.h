#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "desktop.h"
#include "platform.h"
#include "ant_build.h"
#include "build_request.h"
#include "pak_archive.h"
#include "project_generator.h"

// The build run of the wizards: the SDK's project skeleton, the generated
// files, ant.properties, custom_rules.xml and the build script, and the
// console that runs Ant. Plain code: what happened comes back as a result,
// the window shows it.
namespace lw {

// The template archive `pak` is open on `archive` (opened now when it holds
// none yet) and holds every entry the generator reads; else false with a
// message that names the archive.
bool TemplateArchiveReady(TPakArchive& pak, const QString& archive, WizardKind kind, QString* error);

// {P} of the request: its workspace and project joined by its flavour.
QString BuildProjectFolder(const BuildRequest& request);

// The console that runs the build script in `projectFolder`, the two
// passwords in its environment only. False with the reason when the
// Windows console cannot be started in that folder (CheckWindowsConsoleFolder).
bool BuildConsoleStart(qb::Flavour flavour, const QString& projectFolder, const QString& storePassword,
                       const QString& keyPassword, qb::ConsoleStart* start, QString* error);

struct BuildRunResult {
  bool ok = false;
  QString error;         // why the run stopped (shown to the user)
  bool stopped = false;  // by StopTools (process.h)
  bool created = false;  // the SDK's tool ran: `log` replaces the log
  QStringList log;       // its output lines
  QString projectFolder;
  // When the project has its build.xml: the console to start, or why it
  // cannot be started.
  std::optional<qb::ConsoleStart> console;
  QString consoleProblem;
};

// Runs the SDK's "create project" (waited for), then writes the project's
// files through `extract` and the Ant files. Stops at the first failure.
BuildRunResult RunBuild(const BuildRequest& request, const ExtractEntryFn& extract);

}  // namespace lw
