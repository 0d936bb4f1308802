// What both browser tests share: the Node folder in the build tree with the
// pinned playwright-core beside a copy of the test's script, and writing the
// files of a site.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>

namespace qbbrowser {

inline void Write(const QString& path, const QByteArray& data) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
  f.write(data);
}

// Copies package.json, package-lock.json and `script` from `scripts` into
// `nodeDir` and installs the packages the lock file pins there ("npm ci",
// no browser download). Empty when done, else what npm said.
inline QString PrepareNode(const QString& scripts, const QString& nodeDir, const QString& script) {
  if (!QDir().mkpath(nodeDir)) return QStringLiteral("can't make ") + nodeDir;
  for (const QString& name : {QStringLiteral("package.json"), QStringLiteral("package-lock.json"), script}) {
    QFile::remove(QDir(nodeDir).filePath(name));
    if (!QFile::copy(QDir(scripts).filePath(name), QDir(nodeDir).filePath(name)))
      return QStringLiteral("can't copy ") + name;
  }
  QProcess npm;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD"), QStringLiteral("1"));
  npm.setProcessEnvironment(env);
  npm.setWorkingDirectory(nodeDir);
  npm.start(QStandardPaths::findExecutable(QStringLiteral("npm")),
            {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
             QStringLiteral("--prefer-offline")});
  if (!npm.waitForFinished(280000)) return QStringLiteral("npm ci did not finish");
  if (npm.exitStatus() != QProcess::NormalExit || npm.exitCode() != 0)
    return QString::fromLocal8Bit(npm.readAllStandardError());
  return {};
}

}  // namespace qbbrowser
