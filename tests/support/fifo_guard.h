// Named pipes for the tests of readers that must refuse them: a reader that
// opens a pipe with no writer waits for good, so each run is given a time
// limit, after which the test opens the pipe's writing end and closes it, so
// the stuck reader sees the end and the test fails instead of hanging.
// Header only, POSIX: the tests run on Linux.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

namespace qbtest {

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Runs `work` on a thread of its own and tells whether it ended within
// `limitMs`. When it did not, every pipe of `pipes` is opened for writing
// and closed again until the work ends, so a reader stuck on one of them
// wakes up; the result is then false.
inline bool EndsWithin(int limitMs, const QStringList& pipes, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < limitMs) QThread::msleep(5);
  const bool inTime = done;
  while (!done) {
    for (const QString& pipe : pipes) {
      const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
    QThread::msleep(5);
  }
  worker.join();
  return inTime;
}

}  // namespace qbtest
