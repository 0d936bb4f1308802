// What the tests of an installed Quillbox and Loomwright check, wherever
// they were installed (a temporary prefix, or /usr by the Debian package):
// the programs answer from any folder, build a project, start their windows
// and find their data, and write settings only into the user's
// configuration folder.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app_form.h"
#include "code_form.h"
#include "config_file.h"
#include "dialogs.h"
#include "find_child.h"
#include "main_form.h"
#include "program_folder.h"
#include "project_file.h"
#include "qb_version.h"
#include "require_tool.h"
#include "signing_fixture.h"
#include "test_sdk.h"

namespace qbtest::installed {

// Every file and folder below `root` with its size and modification time:
// equal snapshots mean nothing was written there.
inline QStringList Snapshot(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo& info = it.fileInfo();
    entries << QStringLiteral("%1 %2 %3")
                   .arg(QDir(root).relativeFilePath(info.filePath()))
                   .arg(info.isDir() ? -1 : info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
  }
  entries.sort();
  return entries;
}

// A user's environment without a display: the windows start offscreen, the
// home and the XDG folders are `home`'s.
inline QProcessEnvironment UserEnvironment(const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("HOME"), home);
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
  env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
  return env;
}

struct ProgramRun {
  int code = -1;  // -1: crashed or did not finish
  QString out;
  QString err;
};

inline ProgramRun RunProgram(const QString& program, const QStringList& args, const QString& folder,
                             const QProcessEnvironment& env, int timeoutMs = 60000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.setStandardInputFile(QProcess::nullDevice());
  p.start(program, args);
  ProgramRun r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
  } else if (p.exitStatus() == QProcess::NormalExit) {
    r.code = p.exitCode();
  }
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// Starts a program's windows; empty when it was still running after a few
// seconds (it is ended then), else how it ended and what it printed.
inline QString StaysUp(const QString& program, const QStringList& args, const QString& folder,
                       const QProcessEnvironment& env) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(folder);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForStarted(30000)) return program + QStringLiteral(" did not start: ") + p.errorString();
  if (p.waitForFinished(4000))
    return QStringLiteral("%1 %2 ended with %3: %4")
        .arg(program, args.join(' '))
        .arg(p.exitCode())
        .arg(QString::fromLocal8Bit(p.readAll()));
  p.kill();
  p.waitForFinished();
  return {};
}

// A project file as Loomwright's wizard writes it, in <workspace>/LameX.
inline QString WriteProject(const QString& workspace, const QString& keystore) {
  lw::Project p;
  p.project = QStringLiteral("LameX");
  p.appName = QStringLiteral("Lame X");
  p.packageId = QStringLiteral("com.lame.app");
  p.target = QStringLiteral("android-34");
  p.appUrl = QStringLiteral("http://example.com/app");
  p.keystore = keystore;
  p.keyAlias = kKeyAlias;
  const QString folder = workspace + QStringLiteral("/LameX");
  QDir().mkpath(folder);
  const QString path = lw::ProjectFilePath(folder, p.project);
  return lw::WriteProjectFile(path, p, nullptr) ? path : QString();
}

// --version, --help and the project file argument, from a folder that is
// not the programs' own.
inline void CheckCommandLine(const QString& bin, const QString& work) {
  const QProcessEnvironment env = UserEnvironment(work + QStringLiteral("/home"));
  ProgramRun r = RunProgram(bin + QStringLiteral("Loomwright"), {QStringLiteral("--version")}, work, env);
  QCOMPARE(r.code, 0);
  QCOMPARE(r.out, QStringLiteral("Loomwright %1\n").arg(QLatin1String(qb::version::kLoomwright)));
  r = RunProgram(bin + QStringLiteral("Quillbox"), {QStringLiteral("--version")}, work, env);
  QCOMPARE(r.code, 0);
  QCOMPARE(r.out, QStringLiteral("Quillbox %1\n").arg(QLatin1String(qb::version::kQuillbox)));
  r = RunProgram(bin + QStringLiteral("Loomwright"), {QStringLiteral("--help")}, work, env);
  QCOMPARE(r.code, 0);
  QVERIFY2(r.out.contains(QStringLiteral("Loomwright build <project file>")) &&
               r.out.contains(QStringLiteral("Loomwright <project file>")),
           qPrintable(r.out));
  // A command it does not know is still the command line's.
  r = RunProgram(bin + QStringLiteral("Loomwright"), {QStringLiteral("bulid")}, work, env);
  QCOMPARE(r.code, 2);
}

// Both programs' windows start (offscreen) and stay up; Loomwright given a
// project file opens its windows too, and a missing program or library
// would end them at once.
inline void CheckWindowsStart(const QString& bin, const QString& work) {
  const QProcessEnvironment env = UserEnvironment(work + QStringLiteral("/home"));
  const QString project = WriteProject(work + QStringLiteral("/projects"), work + QStringLiteral("/none.keystore"));
  QVERIFY(!project.isEmpty());
  for (const auto& [program, args] : QList<QPair<QString, QStringList>>{{QStringLiteral("Quillbox"), {}},
                                                                        {QStringLiteral("Loomwright"), {}},
                                                                        {QStringLiteral("Loomwright"), {project}}}) {
    const QString problem = StaysUp(bin + program, args, work, env);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
  }
}

// What a double click on a project file in a file manager does, on an X
// display (Xvfb): "Loomwright <file>.lwproj" shows the chooser and the
// project's wizard, the project loaded.
inline void CheckProjectOpensItsWizard(const QString& bin, const QString& work) {
  QB_REQUIRE_TOOL("xvfb-run");
  QB_REQUIRE_TOOL("xwininfo");
  const QString project = WriteProject(work + QStringLiteral("/double click"), work + QStringLiteral("/none.keystore"));
  QVERIFY(!project.isEmpty());
  QProcessEnvironment env = UserEnvironment(work + QStringLiteral("/home"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  // Under AddressSanitizer: the X platform's keymap loader (libxkbcommon-x11)
  // hands strndup a name that is not ended within its length, which strict
  // string checks report as a read past it. That is the library's, not ours.
  if (env.contains(QStringLiteral("ASAN_OPTIONS")))
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS"))
                   .replace(QStringLiteral("strict_string_checks=1"), QStringLiteral("strict_string_checks=0")));
  // The window names on the display once the wizard is there (or after
  // ten seconds), then the program is ended.
  const QString script = QStringLiteral(
      "\"$1\" \"$2\" & pid=$!\n"
      "i=0; while [ $i -lt 50 ] && ! xwininfo -root -tree | grep -q \"$3\"; do sleep 0.2; i=$((i+1)); done\n"
      "xwininfo -root -tree | grep -o '\"[^\"]*\"'\n"
      "kill $pid; wait $pid; exit 0\n");
  const ProgramRun r =
      RunProgram(QStringLiteral("xvfb-run"),
                 {QStringLiteral("-a"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
                  bin + QStringLiteral("Loomwright"), project, QStringLiteral("Android Packager for HTML5/Websites")},
                 work, env, 120000);
  QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
  QVERIFY2(r.out.contains(QStringLiteral("\"Android Packager for HTML5/Websites\"")), qPrintable(r.out + r.err));
  QVERIFY2(r.out.contains(QStringLiteral("\"Loomwright\"")), qPrintable(r.out + r.err));
}

// "Loomwright build" of a project with the test SDK of this machine's tools,
// run from another folder: the signed package lands in the project.
inline void CheckBuild(const QString& bin, const QString& work) {
  QB_REQUIRE_TOOL("keytool");
  QB_REQUIRE_TOOL("aapt2");
  QB_REQUIRE_TOOL("zipalign");
  QB_REQUIRE_TOOL("apksigner");
  const TestSdk sdk = MakeCurrentSdk(work + QStringLiteral("/SDK"));
  QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
  const QString keystore = work + QStringLiteral("/keys/app.keystore");
  const QString keyProblem = MakeSigningKeystore(keystore);
  QVERIFY2(keyProblem.isEmpty(), qPrintable(keyProblem));
  const QString project = WriteProject(work + QStringLiteral("/build"), keystore);
  QVERIFY(!project.isEmpty());
  QProcessEnvironment env = UserEnvironment(work + QStringLiteral("/home"));
  env.insert(QStringLiteral("LOOMWRIGHT_STOREPASS"), kStorePassword);
  env.insert(QStringLiteral("LOOMWRIGHT_KEYPASS"), kKeyPassword);
  const ProgramRun r = RunProgram(bin + QStringLiteral("Loomwright"),
                                  {QStringLiteral("build"), project, QStringLiteral("--sdk"), sdk.folder,
                                   QStringLiteral("--jdk"), JdkFolder()},
                                  work, env, 600000);
  QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
  const QString apk = QFileInfo(project).path() + QStringLiteral("/APK-Final/LameX.apk");
  QVERIFY2(r.out.contains(QStringLiteral("Signed package: ")), qPrintable(r.out));
  QVERIFY(QFileInfo(apk).isFile());
}

// In process, with the installed program folder: the windows find every
// data file (no message at start-up), and what they write lands in the
// user's configuration folder `config`.
inline void CheckWindowsFindTheirData(const QString& bin, const QString& config) {
  qb::SetProgramFolder(bin);
  QVERIFY(qb::RunsInstalled());
  QCOMPARE(qb::DataFolder(), qb::InstalledDataFolder(bin));
  QVERIFY(QFileInfo(qb::DataFile(QStringLiteral("Res/Android.core"))).isFile());
  qb::Dialogs::setTestMode(true);
  qb::Dialogs::clearAsked();
  const QString ant = config + QStringLiteral("/../ant/bin/ant");
  QDir().mkpath(QFileInfo(ant).path());
  QFile(ant).open(QIODevice::WriteOnly);
  {
    std::unique_ptr<THTML5Apps> chooser = CreateProgramWindows();
    QVERIFY2(qb::Dialogs::asked().isEmpty(), qPrintable(qb::Dialogs::lastAsked().text));
    // A setting changed: the wizard writes its file when it goes.
    qb::Dialogs::setNextFileName(ant);
    Find<QAbstractButton>(Find<QDialog>(chooser.get(), "AndroidBox"), "OpenANT")->click();
  }
  const QString settings = config + QStringLiteral("/Loomwright/Android.xml");
  QVERIFY2(QFileInfo(settings).isFile(), qPrintable(settings));

  {
    TMainForm main;
    auto* box = new TManifestBox(&main);
    main.attachManifestBox(box);
    QFile manifest(qb::DataFile(QStringLiteral("Res/DefaultAndroid.xml")));
    QVERIFY(manifest.open(QIODevice::ReadOnly));
    QVERIFY(manifest.size() > 0);
    QCOMPARE(Find<QPlainTextEdit>(box, "CodePad")->toPlainText().trimmed(),
             QString::fromUtf8(manifest.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
  }
  QCOMPARE(qb::quillbox::ConfigWritePath(), config + QStringLiteral("/Quillbox/config.xml"));
  QCOMPARE(qb::UserFilesFolder(QStringLiteral("Quillbox")), config + QStringLiteral("/Quillbox/"));
  qb::SetProgramFolder(QString());
}

}  // namespace qbtest::installed
