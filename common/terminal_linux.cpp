#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "terminal.h"

namespace qb {

namespace {

// The terminal's settings while echo is off, so an interrupt restores them
// before the program ends (else the shell would be left without echo).
struct termios g_saved {};
volatile sig_atomic_t g_quiet = 0;

void restoreAndRaise(int signal) {
  if (g_quiet) tcsetattr(STDIN_FILENO, TCSAFLUSH, &g_saved);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

std::optional<QString> ReadTerminalSecret(const QString& prompt) {
  if (!isatty(STDIN_FILENO)) return std::nullopt;
  struct termios saved {};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return std::nullopt;
  std::fputs(prompt.toLocal8Bit().constData(), stderr);
  std::fflush(stderr);

  struct termios quiet = saved;
  quiet.c_lflag &= ~tcflag_t(ECHO);
  quiet.c_lflag |= ICANON;
  g_saved = saved;
  g_quiet = 1;
  struct sigaction action {
  }, oldInt{}, oldTerm{}, oldHup{};
  action.sa_handler = restoreAndRaise;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &oldInt);
  sigaction(SIGTERM, &action, &oldTerm);
  sigaction(SIGHUP, &action, &oldHup);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);

  // Read byte by byte from the descriptor: stdio's buffer would keep what
  // was typed after the line for nobody.
  std::string line;
  for (;;) {
    char c = 0;
    const ssize_t n = ::read(STDIN_FILENO, &c, 1);
    if (n <= 0 || c == '\n') break;  // end of input (Ctrl-D) answers what was typed so far
    line.push_back(c);
  }
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  g_quiet = 0;
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGHUP, &oldHup, nullptr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const QString answer = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
  std::fill(line.begin(), line.end(), '\0');
  return answer;
}

}  // namespace qb
