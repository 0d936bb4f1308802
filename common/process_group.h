#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

class QProcess;

// The platform part of the process seam (process.h): the build compiles
// process_group_linux.cpp (POSIX process groups and signals) or
// process_group_windows.cpp. Only the seam and the command line use it.
namespace qb {

// Set on a process before it starts: it gets a process group (a session)
// of its own, so that ending the group reaches every process it started,
// and the terminal's Ctrl+C reaches the program alone, which then stops
// the group itself. Should the program end without stopping it (killed),
// the process is killed too. With `ownerOnlyFiles` every file it creates
// is for the user alone (umask 077; Windows: as inherited).
void StartInOwnGroup(QProcess& process, bool ownerOnlyFiles = false);

// Ends the group of the process started as `pid` with StartInOwnGroup:
// asks it to end (SIGTERM), or kills it (SIGKILL) when `force`; then waits
// a moment for the processes of a killed group to be gone. Windows: ends
// the process itself, as QProcess::kill does.
void EndProcessGroup(QProcess& process, qint64 pid, bool force);

// While it lives, SIGINT, SIGTERM and SIGHUP no longer end the program:
// each is noted and handed to `onSignal` from the event loop (a self-pipe
// watched by a socket notifier; the handler itself only writes a byte).
// The earlier handlers come back with its end. Windows: watches nothing.
class StopSignalWatch {
 public:
  explicit StopSignalWatch(std::function<void(int signal)> onSignal);
  ~StopSignalWatch();
  StopSignalWatch(const StopSignalWatch&) = delete;
  StopSignalWatch& operator=(const StopSignalWatch&) = delete;

  // The first signal that came (also one not yet handed over because no
  // event loop ran since), or 0.
  int signal();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qb
