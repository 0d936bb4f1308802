// The app's own Java classes (LocalContent, LinkRouter) as the generator
// writes them, compiled with the behaving android.* stand-ins of
// tests/data/jvm-android and the test programs of tests/runtime/java (the
// request probe and the HTTP bridge), so they run on this machine's JVM.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

#include "app_runtime.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"

namespace lwrt {

// The package the test programs import the classes from.
inline const QString kPackage = QStringLiteral("com.example.game");

inline QStringList JavaFilesUnder(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// Writes src/com/example/game/{LocalContent,LinkRouter}.java into `folder`
// from the core's lines, compiles them with the stand-ins and the test
// programs into `folder`/classes. Empty on success, else what failed.
inline QString BuildRuntimeClasses(const QString& folder) {
  const QString src = folder + QStringLiteral("/src/com/example/game");
  if (!QDir().mkpath(src)) return QStringLiteral("cannot make ") + src;
  QString error;
  if (!qb::WriteLines(src + QLatin1Char('/') + QLatin1String(lw::kLocalContentFile),
                      lw::LocalContentSourceLines(kPackage), &error) ||
      !qb::WriteLines(src + QLatin1Char('/') + QLatin1String(lw::kLinkRouterFile), lw::LinkRouterSourceLines(kPackage),
                      &error))
    return error;
  const QString jdk = qbtest::JdkFolder();
  if (jdk.isEmpty()) return QStringLiteral("no JDK (javac) found");
  // The bridge uses the JDK's own HTTP server, which --release 8 hides.
  QStringList args = {QStringLiteral("-Xlint:all,-options"),
                      QStringLiteral("-Werror"),
                      QStringLiteral("-encoding"),
                      QStringLiteral("UTF-8"),
                      QStringLiteral("-d"),
                      folder + QStringLiteral("/classes")};
  args << JavaFilesUnder(folder + QStringLiteral("/src"))
       << JavaFilesUnder(QStringLiteral(QB_TEST_DATA_DIR "/jvm-android"))
       << JavaFilesUnder(QStringLiteral(QB_SOURCE_DIR "/tests/runtime/java"));
  const qbtest::ToolRun r = qbtest::RunTool(jdk + QStringLiteral("/bin/javac"), args);
  if (r.exitCode != 0) return QStringLiteral("javac failed:\n") + r.output;
  // The generated classes themselves keep to Java 8, which every Android
  // build tool chain compiles.
  const qbtest::ToolRun r8 =
      qbtest::RunTool(jdk + QStringLiteral("/bin/javac"),
                      QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-Xlint:all"),
                                  QStringLiteral("-Werror"), QStringLiteral("-encoding"), QStringLiteral("UTF-8"),
                                  QStringLiteral("-d"), folder + QStringLiteral("/classes-8")}
                          << JavaFilesUnder(folder + QStringLiteral("/src"))
                          << JavaFilesUnder(QStringLiteral(QB_TEST_DATA_DIR "/jvm-android")));
  if (r8.exitCode != 0) return QStringLiteral("javac --release 8 failed:\n") + r8.output;
  return QString();
}

inline QString ClassPath(const QString& folder) { return folder + QStringLiteral("/classes"); }

}  // namespace lwrt
