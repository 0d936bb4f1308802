// The secret prompt on a terminal: a pseudo-terminal stands in for the
// user's, so the test sees what the terminal would have shown.
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QtTest>
#include <thread>

#include "terminal.h"

namespace {

// Standard input replaced by `fd` while the object lives.
class StdinFrom {
 public:
  explicit StdinFrom(int fd) : saved_(dup(STDIN_FILENO)) { dup2(fd, STDIN_FILENO); }
  ~StdinFrom() {
    dup2(saved_, STDIN_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

bool EchoOn(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return (t.c_lflag & ECHO) != 0;
}

}  // namespace

class TestCommonTerminal : public QObject {
  Q_OBJECT

 private slots:
  void typedSecretIsNotEchoed() {
    int master = -1, slave = -1;
    QVERIFY(openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    QVERIFY(EchoOn(slave));
    std::optional<QString> answer;
    {
      StdinFrom in(slave);
      // The user types once the prompt has turned echo off.
      std::thread user([master, slave] {
        for (int i = 0; i < 500 && EchoOn(slave); ++i) usleep(10000);
        const char typed[] = "s3cret ä pass\n";
        (void)!write(master, typed, sizeof typed - 1);
      });
      answer = qb::ReadTerminalSecret(QStringLiteral("Password: "));
      user.join();
    }
    QVERIFY(answer);
    QCOMPARE(*answer, QString::fromUtf8("s3cret ä pass"));
    QVERIFY(EchoOn(slave));  // the terminal is left as it was

    // What the terminal showed: not the secret.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    QByteArray shown;
    char buffer[256];
    for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) shown.append(buffer, n);
    QVERIFY2(!shown.contains("s3cret"), shown.constData());
    close(master);
    close(slave);
  }

  // A pipe or a file is no terminal: nothing is asked or read.
  void noTerminalNoQuestion() {
    int pipeFds[2];
    QVERIFY(pipe(pipeFds) == 0);
    (void)!write(pipeFds[1], "typed\n", 6);
    {
      StdinFrom in(pipeFds[0]);
      QVERIFY(!qb::ReadTerminalSecret(QStringLiteral("Password: ")));
    }
    char left[8] = {};
    QCOMPARE(read(pipeFds[0], left, sizeof left), ssize_t(6));  // still unread
    close(pipeFds[0]);
    close(pipeFds[1]);
  }
};

QTEST_GUILESS_MAIN(TestCommonTerminal)
#include "test_common_terminal.moc"
