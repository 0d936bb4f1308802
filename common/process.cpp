#include "process.h"

#include "desktop.h"
#include "process_group.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace qb {
namespace {

std::shared_ptr<ProcessRunner>& current() {
  static std::shared_ptr<ProcessRunner> runner = std::make_shared<ProcessRunner>();
  return runner;
}

QProcessEnvironment environmentFor(const ProcessSpec& spec) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (auto it = spec.environment.constBegin(); it != spec.environment.constEnd(); ++it)
    env.insert(it.key(), it.value());
  return env;
}

// How long a stopped tool has to end before its group is killed.
constexpr int kStopGraceMs = 3000;

// The running job and the tool that runs now.
struct JobState {
  int jobs = 0;
  bool stopAsked = false;
  bool userInput = false;
  QProcess* running = nullptr;
  qint64 runningPid = 0;
  QTimer* killTimer = nullptr;
};

JobState& job() {
  static JobState state;
  return state;
}

QEventLoop::ProcessEventsFlags loopFlags() {
  return job().userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
}

}  // namespace

ToolJob::ToolJob(Input input) {
  JobState& s = job();
  ++s.jobs;
  s.stopAsked = false;
  s.userInput = input == Input::Handled;
}

ToolJob::~ToolJob() {
  JobState& s = job();
  if (--s.jobs == 0) {
    s.stopAsked = false;
    s.userInput = false;
  }
}

void StopTools() {
  JobState& s = job();
  const bool again = s.stopAsked;
  if (s.jobs > 0) s.stopAsked = true;
  if (!s.running) return;
  if (again || !s.killTimer) {
    EndProcessGroup(*s.running, s.runningPid, true);
    return;
  }
  EndProcessGroup(*s.running, s.runningPid, false);
  s.killTimer->start(kStopGraceMs);
}

bool ToolsStopped() { return job().jobs > 0 && job().stopAsked; }

ProcessOutcome ProcessRunner::run(const ProcessSpec& spec, const std::function<void(const QByteArray&)>& onOutput) {
  ProcessOutcome outcome;
  QProcess process;
  process.setProgram(spec.program);
  process.setArguments(spec.arguments);
  if (!spec.workingDirectory.isEmpty()) process.setWorkingDirectory(spec.workingDirectory);
  process.setProcessEnvironment(environmentFor(spec));
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  StartInOwnGroup(process, spec.ownerOnlyFiles);

  JobState& state = job();
  // A stop asked meanwhile (a signal, a click) is seen before the tool starts.
  if (state.jobs > 0) QCoreApplication::processEvents(loopFlags());
  if (ToolsStopped()) {
    outcome.stopped = true;
    outcome.errorText = QCoreApplication::translate("Process", "stopped");
    return outcome;
  }

  QEventLoop loop;
  QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
    const QByteArray chunk = process.readAllStandardOutput();
    outcome.output += chunk;
    if (onOutput) onOutput(chunk);
  });
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
    if (e == QProcess::FailedToStart) loop.quit();
  });
  process.start();
  if (!process.waitForStarted(-1)) {
    outcome.errorText = process.errorString();
    return outcome;
  }
  outcome.started = true;
  QTimer killTimer;
  killTimer.setSingleShot(true);
  const qint64 pid = process.processId();
  QObject::connect(&killTimer, &QTimer::timeout, [&process, pid] { EndProcessGroup(process, pid, true); });
  state.running = &process;
  state.runningPid = pid;
  state.killTimer = &killTimer;
  if (process.state() != QProcess::NotRunning) loop.exec(loopFlags());
  state.running = nullptr;
  state.runningPid = 0;
  state.killTimer = nullptr;
  if (ToolsStopped()) {
    // What the tool started and left behind goes too.
    EndProcessGroup(process, pid, true);
    outcome.stopped = true;
  }
  const QByteArray rest = process.readAllStandardOutput();
  if (!rest.isEmpty()) {
    outcome.output += rest;
    if (onOutput) onOutput(rest);
  }
  outcome.crashed = process.exitStatus() == QProcess::CrashExit;
  outcome.exitCode = process.exitCode();
  return outcome;
}

bool ProcessRunner::startDetached(const ProcessSpec& spec, QString* error) {
  QProcess process;
  process.setProgram(spec.program);
  process.setArguments(spec.arguments);
  if (!spec.workingDirectory.isEmpty()) process.setWorkingDirectory(spec.workingDirectory);
  process.setProcessEnvironment(environmentFor(spec));
  process.setStandardInputFile(QProcess::nullDevice());
  if (!process.startDetached()) {
    if (error)
      *error =
          QCoreApplication::translate("Process", "Cannot start \"%1\": %2").arg(spec.program, process.errorString());
    return false;
  }
  return true;
}

ProcessRunner& Processes() { return *current(); }

void SetProcessRunner(std::shared_ptr<ProcessRunner> runner) {
  current() = runner ? std::move(runner) : std::make_shared<ProcessRunner>();
}

QString FindOnPath(const QStringList& names) {
  for (const QString& name : names) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

bool OpenWithDefault(const QString& pathOrUrl, QString* error) {
  return DesktopServices().openWithDefault(pathOrUrl, error);
}

QStringList ConsoleArguments(const QString& terminal, const QString& script) {
  const QString name = QFileInfo(terminal).fileName();
  QString option = QStringLiteral("-e");
  if (name == QLatin1String("gnome-terminal") || name == QLatin1String("kgx"))
    option = QStringLiteral("--");
  else if (name == QLatin1String("xfce4-terminal") || name == QLatin1String("mate-terminal") ||
           name == QLatin1String("terminator"))
    option = QStringLiteral("-x");
  return {option, QStringLiteral("/bin/sh"), script};
}

bool StartConsole(const QString& workingDirectory, const QString& script, const QMap<QString, QString>& environment,
                  QString* error) {
  const QString terminal =
      FindOnPath({QStringLiteral("x-terminal-emulator"), QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
                  QStringLiteral("xfce4-terminal"), QStringLiteral("mate-terminal"), QStringLiteral("lxterminal"),
                  QStringLiteral("terminator"), QStringLiteral("kgx"), QStringLiteral("xterm")});
  if (terminal.isEmpty()) {
    if (error)
      *error =
          QCoreApplication::translate("Process",
                                      "No terminal emulator was found (install xterm or set x-terminal-emulator).");
    return false;
  }
  ProcessSpec spec;
  spec.program = terminal;
  spec.arguments = ConsoleArguments(terminal, script);
  spec.workingDirectory = workingDirectory;
  spec.environment = environment;
  return Processes().startDetached(spec, error);
}

}  // namespace qb
