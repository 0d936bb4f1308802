#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

// The one seam through which both programs start outside programs. Programs
// always get an argument list (never a command line for a shell to split);
// secrets travel in `environment`, which is added to the child's environment
// only. Tests swap the runner (see SetProcessRunner) to record requests or
// to point tools at stand-ins.
namespace qb {

struct ProcessSpec {
  QString program;
  QStringList arguments;
  QString workingDirectory;
  // Added to (or replacing) the inherited environment of the child only.
  QMap<QString, QString> environment;
  // Files the child creates can be read and written by the user alone
  // (umask 077 from its start: no moment in which others could open them).
  bool ownerOnlyFiles = false;
};

struct ProcessOutcome {
  bool started = false;
  QString errorText;  // why it could not be started
  int exitCode = -1;
  bool crashed = false;
  QByteArray output;     // standard output and standard error, merged
  bool stopped = false;  // ended (or never started) by StopTools()
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;

  // Runs to completion with standard input closed, collecting the output
  // while it runs (onOutput sees each piece as it arrives). The program
  // runs in a process group of its own, which StopTools() ends. The
  // caller's window keeps painting meanwhile; user input is processed only
  // inside a ToolJob that asks for it.
  virtual ProcessOutcome run(const ProcessSpec& spec, const std::function<void(const QByteArray&)>& onOutput = {});

  // Starts and leaves it alone (consoles, help files, the sister program).
  virtual bool startDetached(const ProcessSpec& spec, QString* error = nullptr);
};

ProcessRunner& Processes();

// A job of several tools that the user may stop (a build). While one
// lives, StopTools() ends the tool that runs now together with every
// process it started (its process group: asked to end, then killed when it
// has not ended after a moment) and every later run of the job refuses to
// start; both outcomes are marked `stopped`. A job begins and ends with no
// stop asked. With Input::Handled the window's input is processed while
// the tools run, so a Stop button works: the window disables everything
// else of its own first.
class ToolJob {
 public:
  enum class Input { Excluded, Handled };
  explicit ToolJob(Input input = Input::Excluded);
  ~ToolJob();
  ToolJob(const ToolJob&) = delete;
  ToolJob& operator=(const ToolJob&) = delete;
};

// Stops the tools of the running job (a second call kills the running tool
// at once). Outside a job it ends only the tool that runs now, if any.
void StopTools();
// A stop was asked in the running job.
bool ToolsStopped();
// Installs a runner (tests); nullptr goes back to the real one.
void SetProcessRunner(std::shared_ptr<ProcessRunner> runner);

// Hands a document, folder or web address to the desktop's default handler
// (DesktopServices().openWithDefault), not waited for.
bool OpenWithDefault(const QString& pathOrUrl, QString* error = nullptr);

// First program of `names` found on PATH (full path), or empty.
QString FindOnPath(const QStringList& names);

// Opens a terminal window in `workingDirectory` that runs the shell script
// `script` (with /bin/sh) and stays open at its end as the script decides.
// `environment` is given to that console only. Not waited for.
bool StartConsole(const QString& workingDirectory, const QString& script, const QMap<QString, QString>& environment,
                  QString* error = nullptr);

// The argument list StartConsole gives `terminal` (its file name decides
// the option that introduces the command).
QStringList ConsoleArguments(const QString& terminal, const QString& script);

}  // namespace qb
