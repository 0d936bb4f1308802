// Shared pieces of the reliability tests: the table of hostile texts, the
// canary search, a console run and a fake terminal.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <functional>

#include "find_child.h"
#include "process.h"
#include "recording_runner.h"
#include "stand_ins.h"
#include "tool_run.h"
#include "text_file.h"

namespace rel {

// The file every hostile text tries to create (relative to whatever folder
// a shell would run it in; the tests run inside their temporary tree).
inline const char* kCanary = "pwned";

// The recording runner and the stand-in tools come from tests/support.
using qbtest::MakeExecutable;
using qbtest::Ran;
using qbtest::ReadAll;
using qbtest::RecordedArgs;
using qbtest::RecordedEnv;
using qbtest::RecordingRunner;
using qbtest::ShWord;
using qbtest::StandIn;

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
  const qbtest::ToolRun r = qbtest::RunTool(program, args, dir, env, {}, 120000);
  if (exitCode) *exitCode = r.exitCode;
  return r.output;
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
