#include "test_sdk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "require_tool.h"
#include "stand_ins.h"
#include "text_file.h"
#include "tool_run.h"

namespace qbtest {

namespace {

const QString kStubs = QStringLiteral(QB_TEST_DATA_DIR "/android-stubs");
const QString kStandIns = QStringLiteral(QB_TEST_DATA_DIR "/sdk-stand-ins");
// Debian's apksigner; its manifest names apksig.jar by an absolute path, so a
// copy runs from anywhere.
const QString kApksigner = QStringLiteral("/usr/share/java/apksigner.jar");

// Runs a tool to its end; empty on success, else the command and its output.
QString Run(const QString& program, const QStringList& arguments, const QString& folder = QString()) {
  const ToolRun r = RunTool(program, arguments, folder);
  if (r.exitCode == 0) return QString();
  return QStringLiteral("%1 %2 failed (exit code %3):\n%4")
      .arg(program, arguments.join(QLatin1Char(' ')), QString::number(r.exitCode), r.output);
}

QString JdkTool(const QString& name) { return JdkFolder() + QStringLiteral("/bin/") + name; }

QStringList JavaFiles(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// javac --release 8 of `sources` into `classes`, `more` before the sources.
QString Compile(const QStringList& sources, const QString& classes, const QStringList& more = {}) {
  if (sources.isEmpty()) return QStringLiteral("no Java sources to compile into %1").arg(classes);
  const QStringList args = QStringList{QStringLiteral("--release"),
                                       QStringLiteral("8"),
                                       QStringLiteral("-nowarn"),
                                       QStringLiteral("-encoding"),
                                       QStringLiteral("UTF-8"),
                                       QStringLiteral("-d"),
                                       classes} +
                           more + sources;
  return Run(JdkTool(QStringLiteral("javac")), args);
}

// Copies the file `from` points to (links resolved) to `to`, replacing it;
// `executable` makes the copy runnable.
QString CopyResolved(const QString& from, const QString& to, bool executable) {
  const QString source = QFileInfo(from).canonicalFilePath();
  if (source.isEmpty()) return QStringLiteral("%1 is not there").arg(from);
  QDir().mkpath(QFileInfo(to).absolutePath());
  QFile::remove(to);
  QFile in(source);
  if (!in.copy(to)) return QStringLiteral("cannot copy %1 to %2: %3").arg(source, to, in.errorString());
  QFileDevice::Permissions p =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  if (executable) p |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  if (!QFile::setPermissions(to, p)) return QStringLiteral("cannot set the permissions of %1").arg(to);
  return QString();
}

// A real program on PATH, copied to `to`.
QString CopyProgram(const QString& name, const QString& to) {
  const QString found = QStandardPaths::findExecutable(name);
  if (found.isEmpty()) return QStringLiteral("%1 is not installed").arg(name);
  return CopyResolved(found, to, true);
}

// The stand-in d8: D8.java compiled and packed with its main class.
QString MakeD8(const QString& scratch, const QString& jar) {
  const QString classes = scratch + QStringLiteral("/d8");
  QString error = Compile(JavaFiles(kStandIns), classes);
  if (!error.isEmpty()) return error;
  QFile::remove(jar);
  return Run(JdkTool(QStringLiteral("jar")), {QStringLiteral("cfe"), jar, QStringLiteral("com.android.tools.r8.D8"),
                                              QStringLiteral("-C"), classes, QStringLiteral(".")});
}

// platforms/android-<level>/android.jar: the framework resources extracted in
// `framework` plus the android.* stand-ins of that level. resources.arsc is
// stored uncompressed, as in the SDK's jar (aapt2 maps it and warns when it
// is compressed).
QString MakePlatform(const QString& scratch, const QString& framework, int level, const QString& jar) {
  const QString tag = QString::number(level);
  const QString sources = scratch + QStringLiteral("/stubs-") + tag;
  const QString classes = scratch + QStringLiteral("/classes-") + tag;
  QString error;
  if (!CopyForLevel(kStubs + QStringLiteral("/android"), sources + QStringLiteral("/android"), level, &error))
    return error;
  error = Compile(JavaFiles(sources), classes);
  if (!error.isEmpty()) return error;

  QDir().mkpath(QFileInfo(jar).absolutePath());
  QFile::remove(jar);
  const QString jarTool = JdkTool(QStringLiteral("jar"));
  error = Run(jarTool, {QStringLiteral("cf0"), jar, QStringLiteral("-C"), framework, QStringLiteral("resources.arsc")});
  if (!error.isEmpty()) return error;
  QStringList update{QStringLiteral("uf"), jar};
  const QStringList entries =
      QDir(framework).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QString& entry : entries) {
    if (entry != QLatin1String("resources.arsc")) update << QStringLiteral("-C") << framework << entry;
  }
  update << QStringLiteral("-C") << classes << QStringLiteral("android");
  return Run(jarTool, update);
}

}  // namespace

QString JdkFolder() {
  const QString javac = QStandardPaths::findExecutable(QStringLiteral("javac"));
  if (javac.isEmpty()) return QString();
  const QString real = QFileInfo(javac).canonicalFilePath();
  if (real.isEmpty()) return QString();
  QDir bin = QFileInfo(real).absoluteDir();
  for (const char* tool : {"javac", "java", "jar", "keytool"}) {
    if (!QFileInfo(bin.filePath(QString::fromLatin1(tool))).isExecutable()) return QString();
  }
  bin.cdUp();
  return bin.absolutePath();
}

bool CopyForLevel(const QString& from, const QString& to, int level, QString* error) {
  static const QRegularExpression marker(QStringLiteral("\\bAPI (\\d+)\\b"));
  static const QRegularExpression classMarker(QStringLiteral("^// Class of API (\\d+)$"),
                                              QRegularExpression::MultilineOption);
  QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
    QDir().mkpath(QFileInfo(target).path());
    QByteArray in;
    if (!qb::ReadFile(file, &in, error)) return false;
    // A class the level does not have yet: its file is left out.
    if (const QRegularExpressionMatch c = classMarker.match(QString::fromUtf8(in));
        c.hasMatch() && c.captured(1).toInt() > level)
      continue;
    QByteArray out;
    for (const QByteArray& line : in.split('\n')) {
      const QRegularExpressionMatch m = marker.match(QString::fromUtf8(line));
      if (!m.hasMatch() || m.captured(1).toInt() <= level) out += line + '\n';
    }
    if (!qb::WriteFileAtomic(target, out, error)) return false;
  }
  return true;
}

QString MakeWaitingJdk(const QString& folder, const QString& realJdk, const QString& pids, bool ignoreTerm) {
  if (!QDir().mkpath(folder + QStringLiteral("/bin"))) return QStringLiteral("cannot make %1/bin").arg(folder);
  for (const QString& tool : QDir(realJdk + QStringLiteral("/bin")).entryList(QDir::Files))
    if (tool != QLatin1String("javac") &&
        !QFile::link(realJdk + QStringLiteral("/bin/") + tool, folder + QStringLiteral("/bin/") + tool))
      return QStringLiteral("cannot link %1").arg(tool);
  QByteArray script = "#!/bin/sh\n";
  if (ignoreTerm) script += "trap '' TERM\n";
  script += "sleep 60 &\necho \"$$ $!\" > " + ShWord(pids + QStringLiteral(".tmp")) + " && mv " +
            ShWord(pids + QStringLiteral(".tmp")) + " " + ShWord(pids) + "\nwait\nexec " +
            ShWord(realJdk + QStringLiteral("/bin/javac")) + " \"$@\"\n";
  MakeExecutable(folder + QStringLiteral("/bin/javac"), script);
  return QString();
}

QList<qint64> RecordedPids(const QString& pids) {
  QList<qint64> found;
  for (const QByteArray& word : ReadAll(pids).simplified().split(' '))
    if (const qint64 pid = word.toLongLong(); pid > 0) found << pid;
  return found;
}

bool ProcessGone(qint64 pid) {
  const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.isEmpty()) return true;
  // "pid (name) S ...": the state follows the name's closing parenthesis.
  const qsizetype close = stat.lastIndexOf(')');
  return close >= 0 && stat.mid(close + 2, 1) == "Z";
}

TestSdk MakeCurrentSdk(const QString& folder, const TestSdkOptions& options) {
  TestSdk sdk;
  sdk.folder = folder;
  sdk.buildTools = folder + QStringLiteral("/build-tools/") + options.buildToolsVersion;
  sdk.d8Record = sdk.buildTools + QStringLiteral("/lib/d8");
  sdk.d8FailSwitch = sdk.buildTools + QStringLiteral("/lib/d8.fail");
  auto failed = [&sdk](const QString& error) {
    sdk.error = error;
    return !error.isEmpty();
  };

  if (JdkFolder().isEmpty()) {
    sdk.error = QStringLiteral("no JDK: javac, java, jar and keytool are needed");
    return sdk;
  }
  if (!QDir().mkpath(sdk.buildTools + QStringLiteral("/lib"))) {
    sdk.error = QStringLiteral("cannot make %1/lib").arg(sdk.buildTools);
    return sdk;
  }
  if (options.aapt2 && failed(CopyProgram(QStringLiteral("aapt2"), sdk.buildTools + QStringLiteral("/aapt2"))))
    return sdk;
  if (options.aapt && failed(CopyProgram(QStringLiteral("aapt"), sdk.buildTools + QStringLiteral("/aapt")))) return sdk;
  if (failed(CopyProgram(QStringLiteral("zipalign"), sdk.buildTools + QStringLiteral("/zipalign")))) return sdk;
  if (failed(CopyProgram(QStringLiteral("adb"), folder + QStringLiteral("/platform-tools/adb")))) return sdk;
  if (failed(CopyResolved(kApksigner, sdk.buildTools + QStringLiteral("/lib/apksigner.jar"), false))) return sdk;

  // The work files lie inside the SDK folder, so its name reaches every tool.
  QTemporaryDir scratch(folder + QStringLiteral("/.scratch-XXXXXX"));
  if (!scratch.isValid()) {
    sdk.error = QStringLiteral("cannot make a work folder in %1: %2").arg(folder, scratch.errorString());
    return sdk;
  }
  if (failed(MakeD8(scratch.path(), sdk.buildTools + QStringLiteral("/lib/d8.jar")))) return sdk;

  if (options.platforms.isEmpty()) return sdk;
  const QString frameworkRes = FrameworkResources();
  if (frameworkRes.isEmpty()) {
    sdk.error = QStringLiteral("the Android framework resources (android-framework-res) are not installed");
    return sdk;
  }
  const QString framework = scratch.filePath(QStringLiteral("framework"));
  QDir().mkpath(framework);
  if (failed(Run(JdkTool(QStringLiteral("jar")), {QStringLiteral("xf"), frameworkRes}, framework))) return sdk;
  if (!QFileInfo::exists(framework + QStringLiteral("/resources.arsc"))) {
    sdk.error = QStringLiteral("%1 holds no resources.arsc").arg(frameworkRes);
    return sdk;
  }
  for (int level : options.platforms) {
    const QString jar = folder + QStringLiteral("/platforms/android-%1/android.jar").arg(level);
    if (failed(MakePlatform(scratch.path(), framework, level, jar))) return sdk;
  }
  return sdk;
}

QString MakeAmazonWebViewJars(const QString& folder) {
  if (JdkFolder().isEmpty()) return QStringLiteral("no JDK: javac and jar are needed");
  if (!QDir().mkpath(folder)) return QStringLiteral("cannot make %1").arg(folder);
  QTemporaryDir scratch(folder + QStringLiteral("/.scratch-XXXXXX"));
  if (!scratch.isValid())
    return QStringLiteral("cannot make a work folder in %1: %2").arg(folder, scratch.errorString());
  const QString jarTool = JdkTool(QStringLiteral("jar"));

  // The interface classes alone: the android.* stand-ins are read from
  // source for their types, not compiled into the jar.
  const QString interface = scratch.filePath(QStringLiteral("interface"));
  QString error = Compile(JavaFiles(kStubs + QStringLiteral("/com/amazon")), interface,
                          {QStringLiteral("-implicit:none"), QStringLiteral("-sourcepath"), kStubs});
  if (!error.isEmpty()) return error;
  const QString interfaceJar = folder + QStringLiteral("/awv_interface.jar");
  QFile::remove(interfaceJar);
  error = Run(jarTool, {QStringLiteral("cf"), interfaceJar, QStringLiteral("-C"), interface, QStringLiteral("com")});
  if (!error.isEmpty()) return error;

  const QString factorySource =
      scratch.filePath(QStringLiteral("factory-src/com/amazon/android/webkit/android/StandInFactory.java"));
  QDir().mkpath(QFileInfo(factorySource).absolutePath());
  if (!qb::WriteFileAtomic(factorySource,
                           "package com.amazon.android.webkit.android;\n\n"
                           "public final class StandInFactory {}\n",
                           &error))
    return error;
  const QString factory = scratch.filePath(QStringLiteral("factory"));
  error = Compile({factorySource}, factory);
  if (!error.isEmpty()) return error;
  const QString factoryJar = folder + QStringLiteral("/awv_android_factory.jar");
  QFile::remove(factoryJar);
  return Run(jarTool, {QStringLiteral("cf"), factoryJar, QStringLiteral("-C"), factory, QStringLiteral("com")});
}

}  // namespace qbtest
