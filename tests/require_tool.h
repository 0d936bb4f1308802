// Tests that need a real outside tool (the JDK, Ant, aapt, the Android
// framework resources, xdg-mime, ...) state it with QB_REQUIRE_TOOL or
// QB_REQUIRE. On a developer's machine without the tool the test is skipped
// with a message naming it; under CI (CI set and not "0"/"false") a missing
// tool fails the test, so a missing install step cannot turn a run green.
//
// Both are macros because QSKIP and QFAIL return from the calling test
// function.
#ifndef QB_TESTS_REQUIRE_TOOL_H
#define QB_TESTS_REQUIRE_TOOL_H

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QtTest>

namespace qbtest {

inline bool UnderCi() {
  const QByteArray ci = qgetenv("CI").trimmed().toLower();
  return !ci.isEmpty() && ci != "0" && ci != "false";
}

// The Android framework resources (framework-res.apk) as the package system
// lists them: the file list of Debian's android-framework-res, so a move of
// the file in a later package is followed. QB_FRAMEWORK_RES names the file on
// machines without that package. Empty when not installed.
inline QString FrameworkResources() {
  const QString named = qEnvironmentVariable("QB_FRAMEWORK_RES");
  if (!named.isEmpty()) return QFileInfo(named).isFile() ? named : QString();
  const QString dpkgQuery = QStandardPaths::findExecutable(QStringLiteral("dpkg-query"));
  if (dpkgQuery.isEmpty()) return QString();
  QProcess p;
  p.start(dpkgQuery, {QStringLiteral("-L"), QStringLiteral("android-framework-res")});
  p.closeWriteChannel();
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
  const QStringList files = QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (const QString& f : files) {
    const QString path = f.trimmed();
    if (path.endsWith(QLatin1String("/framework-res.apk")) && QFileInfo(path).isFile()) return path;
  }
  return QString();
}

}  // namespace qbtest

// Skips (locally) or fails (under CI) the current test function when
// `present` is false; `what` names what is missing.
#define QB_REQUIRE(present, what)                                                                           \
  do {                                                                                                      \
    if (!(present)) {                                                                                       \
      if (qbtest::UnderCi())                                                                                \
        QFAIL(qPrintable(QStringLiteral("needs %1, which is not installed; CI is set, so the install step " \
                                        "must provide it")                                                  \
                             .arg(QString::fromUtf8(what))));                                               \
      QSKIP(qPrintable(QStringLiteral("needs %1, which is not installed").arg(QString::fromUtf8(what))));   \
    }                                                                                                       \
  } while (false)

// The same for a program looked up on PATH.
#define QB_REQUIRE_TOOL(name) QB_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral(name)).isEmpty(), name)

#endif  // QB_TESTS_REQUIRE_TOOL_H
