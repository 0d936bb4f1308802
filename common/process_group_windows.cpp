#include <QProcess>

#include "process_group.h"

// Windows keeps what QProcess does: a stop ends the tool's own process.
namespace qb {

void StartInOwnGroup(QProcess&, bool) {}

void EndProcessGroup(QProcess& process, qint64, bool) {
  if (process.state() != QProcess::NotRunning) process.kill();
}

struct StopSignalWatch::State {};

StopSignalWatch::StopSignalWatch(std::function<void(int)>) : state_(std::make_unique<State>()) {}
StopSignalWatch::~StopSignalWatch() = default;
int StopSignalWatch::signal() { return 0; }

}  // namespace qb
