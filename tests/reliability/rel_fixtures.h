// Shared pieces of the reliability tests: recording stand-ins for outside
// tools, a process runner that records what the programs start, the table
// of hostile texts and the canary search.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <functional>

#include "process.h"
#include "text_file.h"

namespace rel {

// The file every hostile text tries to create (relative to whatever folder
// a shell would run it in; the tests run inside their temporary tree).
inline const char* kCanary = "pwned";

// Runs waited-for tools for real (they are stand-ins) and records them;
// programs started and left alone are only recorded.
class RecordingRunner : public qb::ProcessRunner {
 public:
  QList<qb::ProcessSpec> runs;
  QList<qb::ProcessSpec> detached;
  qb::ProcessOutcome run(const qb::ProcessSpec& spec,
                         const std::function<void(const QByteArray&)>& onOutput) override {
    runs << spec;
    return qb::ProcessRunner::run(spec, onOutput);
  }
  bool startDetached(const qb::ProcessSpec& spec, QString*) override {
    detached << spec;
    return true;
  }
};

inline void MakeExecutable(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(text);
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A POSIX shell literal of `text` (for the stand-ins' own record paths).
inline QByteArray ShWord(const QString& text) {
  QByteArray t = text.toUtf8();
  t.replace("'", "'\\''");
  return "'" + t + "'";
}

// A stand-in tool at `path`: writes each argument followed by a NUL to
// `<record>.args`, its environment (NUL separated) to `<record>.env`, its
// working folder to `<record>.cwd`, and prints "stand-in ran". `extra` is
// shell text run afterwards (e.g. to create the file a real tool makes).
inline void StandIn(const QString& path, const QString& record, const QByteArray& extra = {}) {
  const QByteArray r = ShWord(record);
  MakeExecutable(path, "#!/bin/sh\n"
                       ": > " + r + ".args\n"
                       "for a in \"$@\"; do printf '%s\\0' \"$a\" >> " + r + ".args; done\n"
                       "env -0 > " + r + ".env\n"
                       "pwd > " + r + ".cwd\n"
                       "echo 'stand-in ran'\n" + extra + "\n");
}

inline QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool Ran(const QString& record) { return QFileInfo::exists(record + QStringLiteral(".args")); }

inline QStringList RecordedArgs(const QString& record) {
  QStringList out;
  for (const QByteArray& a : ReadAll(record + QStringLiteral(".args")).split('\0')) out << QString::fromUtf8(a);
  out.removeLast();  // after the last NUL
  return out;
}

inline QMap<QString, QString> RecordedEnv(const QString& record) {
  QMap<QString, QString> env;
  for (const QByteArray& entry : ReadAll(record + QStringLiteral(".env")).split('\0')) {
    const int eq = entry.indexOf('=');
    if (eq > 0) env.insert(QString::fromUtf8(entry.left(eq)), QString::fromUtf8(entry.mid(eq + 1)));
  }
  return env;
}

// Every file or folder below `root` whose name starts with the canary name.
inline QStringList Canaries(const QString& root) {
  QStringList found;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (it.fileName().startsWith(QLatin1String(kCanary))) found << it.filePath();
  }
  return found;
}

// Runs `program` as a console would: in `dir`, with the inherited
// environment plus `env`, standard input closed. Returns the output.
inline QString RunLikeConsole(const QString& program, const QStringList& args, const QString& dir,
                              const QMap<QString, QString>& env, int* exitCode = nullptr) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
  p.setProcessEnvironment(e);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.setWorkingDirectory(dir);
  p.start(program, args);
  p.closeWriteChannel();
  p.waitForFinished(120000);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromLocal8Bit(p.readAll());
}

// Hostile texts: shell and cmd syntax, each trying to create the canary,
// line breaks, and letters outside Latin-1.
// Each row says which steps refuse it (a message, nothing run or written);
// every other step must take it through. A step that starts refusing an
// ordinary value fails as surely as one that lets a hostile one run.
enum Refusal : int {
  kGoesThrough = 0,
  kRefusedByShellMenu = 1,  // a .desktop Exec line cannot hold a line break
};

inline void AddHostileRows() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("refusedBy");  // Refusal flags
  QTest::newRow("blanks") << QStringLiteral("two  words ") << int(kGoesThrough);
  QTest::newRow("double quotes") << QStringLiteral("say \"hi\" \"; touch pwned; \"") << int(kGoesThrough);
  QTest::newRow("single quotes") << QStringLiteral("it's '; touch pwned; '") << int(kGoesThrough);
  QTest::newRow("backquotes") << QStringLiteral("`touch pwned`") << int(kGoesThrough);
  QTest::newRow("command substitution") << QStringLiteral("$(touch pwned)") << int(kGoesThrough);
  QTest::newRow("variables") << QStringLiteral("$HOME ${PATH} $1") << int(kGoesThrough);
  QTest::newRow("ampersand") << QStringLiteral("a & touch pwned &") << int(kGoesThrough);
  QTest::newRow("pipe") << QStringLiteral("a | touch pwned") << int(kGoesThrough);
  QTest::newRow("semicolon") << QStringLiteral("a; touch pwned;") << int(kGoesThrough);
  QTest::newRow("percent") << QStringLiteral("100% %PATH% %%") << int(kGoesThrough);
  QTest::newRow("bang and caret") << QStringLiteral("hi!! !PATH! ^& touch pwned") << int(kGoesThrough);
  QTest::newRow("parentheses") << QStringLiteral("(touch pwned)") << int(kGoesThrough);
  QTest::newRow("redirections") << QStringLiteral("a <x >pwned") << int(kGoesThrough);
  QTest::newRow("newline") << QStringLiteral("a\ntouch pwned\n") << int(kRefusedByShellMenu);
  QTest::newRow("glob and backslash") << QStringLiteral("*?[ab] back\\slash\\") << int(kGoesThrough);
  QTest::newRow("dutch") << QStringLiteral("\u0132sselmeer") << int(kGoesThrough);
  QTest::newRow("japanese") << QStringLiteral("\u65e5\u672c\u8a9e") << int(kGoesThrough);
}

// The text as a file name part: no '/' (a file name cannot hold one).
inline QString NamePart(const QString& value) {
  QString v = value;
  v.replace(QLatin1Char('/'), QLatin1Char('_'));
  return v;
}

// A fake terminal emulator: runs the command that follows its first
// option, as xterm -e does.
inline void FakeTerminal(const QString& binFolder) {
  MakeExecutable(binFolder + QStringLiteral("/xterm"), "#!/bin/sh\nshift\nexec \"$@\"\n");
}

}  // namespace rel
