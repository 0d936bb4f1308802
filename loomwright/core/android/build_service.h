#pragma once

#include <QDate>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <functional>
#include <optional>

#include "ant_build.h"
#include "build_request.h"
#include "pak_archive.h"
#include "platform.h"
#include "project_generator.h"
#include "toolchain.h"

// The one build of an Android or Kindle project, for every front end: the
// wizard and "Loomwright build" fill a BuildRequest, check it with
// BuildRequestProblems and run it with RunBuildRequest; nothing else of theirs
// reaches the Ant run (build_run.h) or the build of a current SDK
// (sdk_build.h).
namespace lw {

// The tool chain of the build that the SDK in `where` gets (current build
// tools, or the SDK's project tool and Ant): true when usable, else false
// with the first missing tool's message.
bool CheckBuildTools(qb::Flavour flavour, WizardKind kind, const ToolLocations& where, QString* error);

// What a problem says about its cause: the command line exits with a code
// per class.
enum class BuildProblemClass { BadInput, MissingTool };
struct BuildProblem {
  BuildProblem() = default;
  BuildProblem(BuildProblemClass problemClass, const QString& message, BuildInput input = BuildInput::None,
               const QString& named = {})
      : problemClass(problemClass), message(message), input(input), named(named) {}
  BuildProblemClass problemClass = BuildProblemClass::BadInput;
  QString message;  // the fact, ended by the front end's advice on `input`
  BuildInput input = BuildInput::None;
  QString named;  // what the problem names: the keystore, the alias, the tool location
};

// The request's paths (tools and keystore), each typed as a relative path
// taken from the folder `here`: made absolute once, as the tools run in
// the project folder.
void AbsolutePaths(BuildRequest& request, const QString& here);
struct BuildCheck {
  bool ok = true;
  QList<BuildProblem> problems;  // every problem found, in the order below
  // The location that lacks the missing tool or target platform, when one does.
  std::optional<ToolBase> missingTool;
};

// What a check covers besides the content and the template archive. The
// windows check the tool chain on their own page before the build, the
// command line has only this check.
struct BuildCheckScope {
  bool tools = true;  // the tool chain and the target platform
  bool key = true;    // the keystore file, the key alias, and the store opening (KeyProblems)
};

// The key part of the check: the keystore file and the alias; with the
// store password given, whether keytool opens the store with it and finds
// the key (a store that does not open or lacks the key is bad input, a
// keytool that cannot run a missing tool). Advised by request.advice.
QList<BuildProblem> KeyProblems(const BuildRequest& request);

// Everything a request needs before anything is written, every problem at
// once: the tool chain and the target platform (missing tool), the
// project's values, the keystore and the key alias, its content address
// (ResolveContent in the project folder's assets; bad input), the template
// archive `archive`, opened on `pak` (missing tool).
BuildCheck BuildRequestProblems(const BuildRequest& request, TPakArchive& pak, const QString& archive,
                                BuildCheckScope scope = {});

// How the Ant build ends: in a console of its own that the run starts and
// leaves (the windows), or waited for here with its output shown (the
// command line).
enum class AntFinish { Console, Wait };

struct BuildRunOptions {
  AntFinish antFinish = AntFinish::Console;
  // What Ant inherits (its Java locale) when waited for.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The day Google Play's target rule is taken for (play_rules.h).
  QDate today = QDate::currentDate();
};

// What a run says while it runs.
struct BuildEvents {
  std::function<void()> logBegins;                // this build's own log starts (a window clears its log)
  std::function<void(const QString& line)> line;  // each step, command and line of the tools' output
};

struct BuildOutcome {
  bool ok = false;
  bool started = false;  // the build folders were emptied: the project folder is there
  QString error;         // why the build failed
  BuildFailure failure = BuildFailure::None;
  QString consoleProblem;  // the Ant console could not be started (the project was made)
  QString package;         // the signed package, when this run leaves one
  QString projectFolder;
  // After a failure: that the package in APK-Final is the earlier one, with
  // its date (empty when there is none). A front end shows it last.
  QString packageNote;
  // After a build: the warnings on its target level, and for a bundle the
  // summary of what Google Play will see. A front end shows them last.
  QStringList notes;
  // For a bundle whose target Play refuses: that notice, shown after the
  // package itself, as the very last (PlayUploadRefusal).
  QStringList closing;
};

// Builds the checked request on the path its SDK gets, the files taken from
// `pak`, holding the project folder's lock (BuildLockPath) throughout: a
// second build of the same project is refused at once, naming the running
// one. The files the earlier build wrote into src/ and libs/ are replaced or
// removed, every other file there stays (the log names them), and the
// package in APK-Final is replaced only by a new one that is complete. Its
// tools can be stopped inside a qb::ToolJob (process.h): the run then ends
// with BuildFailure::Stopped and no package of its own. The build of a
// current SDK checks its tools and target platform again first (a window's
// tools page may have been left long ago).
BuildOutcome RunBuildRequest(const BuildRequest& request, TPakArchive& pak, const BuildRunOptions& options,
                             const BuildEvents& events);

}  // namespace lw
