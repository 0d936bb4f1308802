#include "stand_ins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace qbtest {

void MakeExecutable(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
  f.write(text);
  f.close();
  f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray ShWord(const QString& text) {
  QByteArray t = text.toUtf8();
  t.replace("'", "'\\''");
  return "'" + t + "'";
}

void StandIn(const QString& path, const QString& record, const QByteArray& extra) {
  const QByteArray r = ShWord(record);
  MakeExecutable(path,
                 "#!/bin/sh\n"
                 ": > " +
                     r +
                     ".args\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> " +
                     r +
                     ".args; done\n"
                     "env -0 > " +
                     r +
                     ".env\n"
                     "pwd > " +
                     r +
                     ".cwd\n"
                     "echo 'stand-in ran'\n" +
                     extra + "\n");
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Ran(const QString& record) { return QFileInfo::exists(record + QStringLiteral(".args")); }

QStringList RecordedArgs(const QString& record) {
  QStringList out;
  for (const QByteArray& a : ReadAll(record + QStringLiteral(".args")).split('\0')) out << QString::fromUtf8(a);
  out.removeLast();  // after the last NUL
  return out;
}

QMap<QString, QString> RecordedEnv(const QString& record) {
  QMap<QString, QString> env;
  for (const QByteArray& entry : ReadAll(record + QStringLiteral(".env")).split('\0')) {
    const int eq = entry.indexOf('=');
    if (eq > 0) env.insert(QString::fromUtf8(entry.left(eq)), QString::fromUtf8(entry.mid(eq + 1)));
  }
  return env;
}

}  // namespace qbtest
