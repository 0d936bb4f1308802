#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>

#include "process_group.h"

namespace qb {

void StartInOwnGroup(QProcess& process, bool ownerOnlyFiles) {
  const pid_t parent = ::getpid();
  // Runs in the child between fork and exec: async-signal-safe calls only.
  process.setChildProcessModifier([parent, ownerOnlyFiles] {
    ::setsid();
    if (ownerOnlyFiles) ::umask(077);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);  // the program ended before the line above
  });
}

void EndProcessGroup(QProcess&, qint64 pid, bool force) {
  if (pid <= 0) return;
  if (::kill(-pid_t(pid), force ? SIGKILL : SIGTERM) != 0 || !force) return;
  // A killed group is gone at once; processes that the program's end left
  // to init may take a moment to be reaped.
  const QDeadlineTimer deadline(1000);
  while (!deadline.hasExpired() && ::kill(-pid_t(pid), 0) == 0) QThread::msleep(10);
}

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

void noteSignal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

struct StopSignalWatch::State {
  std::function<void(int)> onSignal;
  int first = 0;
  QSocketNotifier* notifier = nullptr;
  struct sigaction old[3]{};
  bool installed = false;

  // Takes the signals written so far; true when one came.
  void drain() {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
      if (first == 0) first = byte;
      if (onSignal) onSignal(byte);
    }
  }
};

StopSignalWatch::StopSignalWatch(std::function<void(int signal)> onSignal) : state_(std::make_unique<State>()) {
  state_->onSignal = std::move(onSignal);
  if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // one watch at a time
  state_->notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(state_->notifier, &QSocketNotifier::activated, [state = state_.get()] { state->drain(); });
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &state_->old[i]);
  state_->installed = true;
}

StopSignalWatch::~StopSignalWatch() {
  if (!state_->installed) return;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &state_->old[i], nullptr);
  delete state_->notifier;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

int StopSignalWatch::signal() {
  if (state_->installed) state_->drain();
  return state_->first;
}

}  // namespace qb
