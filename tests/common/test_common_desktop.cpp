#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "batch_file.h"
#include "desktop.h"
#include "process.h"
#include "recording_desktop.h"
#include "recording_runner.h"
#include "secret_box.h"
#include "secret_environment.h"
#include "stand_ins.h"

using namespace qb;

// The Linux side of the desktop seam: what it starts (recorded, never
// shown), the secrets it seals, the code pages and the program check.
class TestCommonDesktop : public QObject {
  Q_OBJECT

  std::shared_ptr<qbtest::RecordingRunner> runner_;
  QByteArray path_;

 private slots:
  void init() {
    runner_ = std::make_shared<qbtest::RecordingRunner>();
    SetProcessRunner(runner_);
    path_ = qgetenv("PATH");
  }

  void cleanup() {
    SetProcessRunner(nullptr);
    qputenv("PATH", path_);
  }

  void theConsoleIsATerminalRunningTheScript_data() {
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("option");
    QTest::newRow("x-terminal-emulator") << "x-terminal-emulator"
                                         << "-e";
    QTest::newRow("gnome-terminal") << "gnome-terminal"
                                    << "--";
    QTest::newRow("xfce4-terminal") << "xfce4-terminal"
                                    << "-x";
    QTest::newRow("xterm") << "xterm"
                           << "-e";
  }

  void theConsoleIsATerminalRunningTheScript() {
    QFETCH(QString, terminal);
    QFETCH(QString, option);
    QTemporaryDir bin;
    qbtest::MakeExecutable(bin.filePath(terminal), "#!/bin/sh\n");
    qputenv("PATH", QFile::encodeName(bin.path()));

    ConsoleStart start;
    start.folder = QStringLiteral("/work/game folder");
    start.script = QStringLiteral("/work/game folder/MakeAPK.sh");
    start.windowsParameters = QStringLiteral("/k \"never used here\"");
    start.environment = {{QStringLiteral("QB_STOREPASS"), QStringLiteral("s3cret")}};
    QString error;
    QVERIFY2(PlatformDesktop().startConsole(start, &error), qPrintable(error));

    QCOMPARE(runner_->detached.size(), 1);
    QVERIFY(runner_->runs.isEmpty());
    const ProcessSpec& spec = runner_->detached.first();
    QCOMPARE(spec.program, bin.filePath(terminal));
    QCOMPARE(spec.arguments, QStringList({option, "/bin/sh", start.script}));
    QCOMPARE(spec.workingDirectory, start.folder);
    QCOMPARE(spec.environment, start.environment);
  }

  void noTerminalIsReported() {
    QTemporaryDir empty;
    qputenv("PATH", QFile::encodeName(empty.path()));
    ConsoleStart start;
    start.folder = empty.path();
    start.script = empty.filePath("MakeAPK.sh");
    QString error;
    QVERIFY(!PlatformDesktop().startConsole(start, &error));
    QVERIFY2(error.contains("terminal emulator"), qPrintable(error));
    QVERIFY(runner_->detached.isEmpty());
  }

  void theDefaultProgramIsXdgOpen() {
    QString error;
    QVERIFY(PlatformDesktop().openWithDefault(QStringLiteral("https://example.org/a b"), &error));
    QVERIFY(PlatformDesktop().openWithDefault(QStringLiteral("/tmp/Read Me.html"), &error));
    QCOMPARE(runner_->detached.size(), 2);
    QCOMPARE(runner_->detached[0].program, QStringLiteral("xdg-open"));
    QCOMPARE(runner_->detached[0].arguments, QStringList{"https://example.org/a b"});
    QCOMPARE(runner_->detached[1].arguments, QStringList{"/tmp/Read Me.html"});
    // process.h's shortcut goes through the installed desktop.
    qbtest::InstalledDesktop desktop;
    QVERIFY(OpenWithDefault(QStringLiteral("/tmp/x.txt")));
    QCOMPARE(desktop->opened, QStringList{"/tmp/x.txt"});
    QCOMPARE(runner_->detached.size(), 2);
  }

  void secretsRoundTripWithTheUsersKey() {
    QTemporaryDir dir;
    const QString keyPath = dir.filePath("Owner/secret.key");
    const QByteArray plain("p\xc3\xa4ss word \0 with a NUL", 23);
    QByteArray sealed;
    QString error;
    QVERIFY2(SealWithUserKey(keyPath, plain, &sealed, &error), qPrintable(error));
    QCOMPARE(sealed.size(), 24 + 16 + plain.size());
    QVERIFY(!sealed.contains("word"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(keyPath).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
    QCOMPARE(st.st_size, 32);
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("Owner")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);

    OpenedSecret opened = OpenWithUserKey(keyPath, sealed);
    QVERIFY2(opened.ok, qPrintable(opened.error));
    QCOMPARE(opened.plain, plain);

    // A second seal uses the same key with a new nonce.
    QByteArray again;
    QVERIFY(SealWithUserKey(keyPath, plain, &again, &error));
    QVERIFY(again != sealed);
    QCOMPARE(OpenWithUserKey(keyPath, again).plain, plain);

    // One changed byte: refused, not opened into something else.
    QByteArray damaged = sealed;
    damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 1);
    opened = OpenWithUserKey(keyPath, damaged);
    QVERIFY(!opened.ok && !opened.keyMissing && opened.plain.isEmpty());
    QVERIFY(!OpenWithUserKey(keyPath, sealed.left(39)).ok);
  }

  void anotherKeyIsRefused() {
    QTemporaryDir dir;
    const QString keyPath = dir.filePath("secret.key");
    QByteArray sealed;
    QVERIFY(SealWithUserKey(keyPath, "secret", &sealed, nullptr));

    QVERIFY(QFile::remove(keyPath));
    OpenedSecret opened = OpenWithUserKey(keyPath, sealed);
    QVERIFY(!opened.ok && opened.keyMissing);
    QVERIFY2(opened.error.contains(keyPath), qPrintable(opened.error));

    QByteArray other;
    QVERIFY(SealWithUserKey(keyPath, "other", &other, nullptr));  // makes a new key
    opened = OpenWithUserKey(keyPath, sealed);
    QVERIFY(!opened.ok && !opened.keyMissing && opened.plain.isEmpty());
    QCOMPARE(OpenWithUserKey(keyPath, other).plain, QByteArray("other"));
  }

  void theDesktopSealsWithTheOwnersKey() {
    QCOMPARE(PlatformDesktop().secretProtection(), SecretProtection::UserKey);
    const QString owner = QStringLiteral("QbDesktopTest");
    QCOMPARE(UserSecretKeyPath(owner), qEnvironmentVariable("XDG_CONFIG_HOME") + "/QbDesktopTest/secret.key");
    QFile::remove(UserSecretKeyPath(owner));
    QByteArray sealed;
    QVERIFY(PlatformDesktop().protectSecret(owner, "pw", &sealed, nullptr));
    QVERIFY(QFileInfo::exists(UserSecretKeyPath(owner)));
    QCOMPARE(OpenWithUserKey(UserSecretKeyPath(owner), sealed).plain, QByteArray("pw"));
    // A recording desktop keeps the platform's secrets.
    qbtest::InstalledDesktop desktop;
    QCOMPARE(DesktopServices().unprotectSecret(owner, sealed).plain, QByteArray("pw"));
    QVERIFY(!DesktopServices().unprotectSecret(QStringLiteral("QbOtherOwner"), sealed).ok);
  }

  // A child asked to make files for the user alone does so from its start
  // (no chmod after the fact, which leaves a moment to open the file).
  void anOwnerOnlyChildMakesPrivateFiles_data() {
    QTest::addColumn<bool>("ownerOnly");
    QTest::addColumn<int>("mode");
    QTest::newRow("owner only") << true << 0600;
    QTest::newRow("as the umask says") << false << 0644;
  }
  void anOwnerOnlyChildMakesPrivateFiles() {
    QFETCH(bool, ownerOnly);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const mode_t old = ::umask(022);
    SetProcessRunner(nullptr);
    ProcessSpec spec;
    spec.program = QStringLiteral("/bin/sh");
    spec.arguments = {QStringLiteral("-c"), QStringLiteral(": > \"$1\""), QStringLiteral("sh"), dir.filePath("f")};
    spec.ownerOnlyFiles = ownerOnly;
    const ProcessOutcome outcome = Processes().run(spec);
    ::umask(old);
    QVERIFY(outcome.started);
    QCOMPARE(outcome.exitCode, 0);
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(dir.filePath("f")).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), mode);
  }

  // A secret handed over in the environment leaves what /proc shows of the
  // program, not only what getenv sees; the rest of the block stays.
  void aForgottenSecretLeavesTheFirstEnvironmentBlock() {
    const auto block = [] {
      QFile f(QStringLiteral("/proc/self/environ"));
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QVERIFY2(block().contains("QB_TEST_SECRET=first-block-s3cret"), "the test runs without its secret");
    const QByteArray home = "HOME=" + qgetenv("HOME");
    QVERIFY(block().contains(home));
    qputenv("QB_LATER_SECRET", "later-s3cret");  // not in the first block
    ForgetSecretVariable("QB_TEST_SECRET");
    ForgetSecretVariable("QB_LATER_SECRET");
    ForgetSecretVariable("QB_NOT_THERE");
    QVERIFY(!qEnvironmentVariableIsSet("QB_TEST_SECRET"));
    QVERIFY(!qEnvironmentVariableIsSet("QB_LATER_SECRET"));
    QVERIFY(!block().contains("s3cret"));
    QVERIFY(block().contains(home));
  }

  void codePagesForBatchFiles() {
    QCOMPARE(ConsoleCodePage(), 65001u);
    QByteArray bytes;
    QVERIFY(EncodeInCodePage(437, QStringLiteral("J\u00fcrgen & co"), &bytes));
    QCOMPARE(bytes, QByteArray("J\x81rgen & co"));
    QVERIFY(EncodeInCodePage(1252, QStringLiteral("\u0160imon"), &bytes));
    QCOMPARE(bytes, QByteArray("\x8aimon"));
    QVERIFY(!EncodeInCodePage(850, QStringLiteral("\u0160imon"), &bytes));
    QVERIFY(EncodeInCodePage(65001, QStringLiteral("\u0141ukasz"), &bytes));
    QCOMPARE(bytes, QByteArray("\xc5\x81ukasz"));
  }

  void programsMustBeExecutableFiles_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<int>("code");
    QTest::newRow("executable") << "bin/tool" << 0;
    QTest::newRow("missing") << "bin/none" << ENOENT;
    QTest::newRow("missing folder") << "nowhere/tool" << ENOENT;
    QTest::newRow("folder") << "bin" << EACCES;
    QTest::newRow("not executable") << "bin/data.txt" << EACCES;
  }

  void programsMustBeExecutableFiles() {
    QFETCH(QString, relative);
    QFETCH(int, code);
    QTemporaryDir dir;
    qbtest::MakeExecutable(dir.filePath("bin/tool"), "#!/bin/sh\n");
    QFile data(dir.filePath("bin/data.txt"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.close();
    QCOMPARE(PlatformDesktop().startFailureCode(dir.filePath(relative)), code);
  }
};

QTEST_GUILESS_MAIN(TestCommonDesktop)
#include "test_common_desktop.moc"
