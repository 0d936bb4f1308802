#include "tool_run.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace qbtest {

ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& folder,
                const QMap<QString, QString>& env, const QStringList& unset, int timeoutMs) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (const QString& name : unset) e.remove(name);
  for (auto it = env.begin(); it != env.end(); ++it) e.insert(it.key(), it.value());
  p.setProcessEnvironment(e);
  p.setProcessChannelMode(QProcess::MergedChannels);
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, arguments);
  p.closeWriteChannel();
  ToolRun r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.output = QString::fromLocal8Bit(p.readAll()) + program + QStringLiteral(" did not finish");
    return r;
  }
  r.output = QString::fromLocal8Bit(p.readAll());
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

}  // namespace qbtest
