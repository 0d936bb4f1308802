#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace qbtest {

struct ToolRun {
  int exitCode = -1;  // -1 when it crashed, could not start or did not finish
  QString output;     // standard output and standard error, merged
};

// Runs a real tool (or a script the programs wrote) to its end the way a
// console would: standard input closed, in `folder` when one is given, with
// the inherited environment less `unset` plus `env`.
ToolRun RunTool(const QString& program, const QStringList& arguments, const QString& folder = QString(),
                const QMap<QString, QString>& env = {}, const QStringList& unset = {}, int timeoutMs = 240000);

}  // namespace qbtest
