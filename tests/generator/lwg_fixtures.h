// Shared fixtures of the project generator tests: a template archive built
// from tests/data/generator/templates, launcher icons, golden files.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "pak_archive.h"
#include "require_tool.h"
#include "stand_ins.h"
#include "project_generator.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"

namespace lwg {

inline QString DataDir() { return QStringLiteral(QB_TEST_DATA_DIR "/generator"); }

// Bytes of a navigation picture; any bytes do, they are copied as they are.
inline QByteArray NavigationBytes(const QString& entry) { return QByteArray("nav-picture:") + entry.toUtf8(); }

// An archive of every file under `templateDir` (entry "/" + relative path)
// plus the 18 navigation pictures.
inline QByteArray BuildArchive(const QString& templateDir, const QStringList& leaveOut = {}) {
  QList<QPair<QString, QByteArray>> entries;
  QDirIterator it(templateDir, QDir::Files, QDirIterator::Subdirectories);
  QStringList files;
  while (it.hasNext()) files << it.next();
  files.sort();
  for (const QString& file : files) {
    const QString name = QLatin1Char('/') + QDir(templateDir).relativeFilePath(file);
    if (leaveOut.contains(name)) continue;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(file));
    entries.append({name, f.readAll()});
  }
  for (const auto& picture : lw::NavigationPictures())
    if (!leaveOut.contains(picture.first)) entries.append({picture.first, NavigationBytes(picture.first)});
  QByteArray archive;
  QString error;
  if (!TPakArchive::Build(entries, &archive, &error)) qFatal("%s", qPrintable(error));
  return archive;
}

inline lw::ExtractEntryFn ExtractFrom(TPakArchive& pak) {
  return [&pak](const QString& entry, const QString& target, QString* error) {
    return pak.ExtractEntry(entry, target, error);
  };
}

// Launcher icons of the set's sizes (six), each a distinct picture.
inline QList<QImage> LauncherIcons() {
  QList<QImage> icons;
  int shade = 40;
  for (const auto& density : lw::LauncherDensities()) {
    QImage image(density.first, density.first, QImage::Format_ARGB32);
    image.fill(QColor(shade, 255 - shade, 128, 255));
    QPainter painter(&image);
    painter.fillRect(0, 0, density.first / 2, density.first / 3, QColor(0, 0, 255, 128));
    painter.end();
    icons << image;
    shade += 40;
  }
  return icons;
}

using qbtest::ReadAll;

// The program's own template archive of `kind` (Res/Android.core or
// Res/Kindle.core), as the wizard opens it.
inline QString ShippedArchive(lw::WizardKind kind) {
  return QStringLiteral(QB_PROGRAM_DIR "/Res/%1.core").arg(kind == lw::WizardKind::Kindle ? "Kindle" : "Android");
}

// The project the generator's tests build, LameX (com.lame.app) of `kind`
// for the target of `level`, showing https://example.com/.
inline lw::Project LameProject(int level, lw::WizardKind kind = lw::WizardKind::Android) {
  lw::Project p;
  p.kind = kind;
  p.project = QStringLiteral("LameX");
  p.packageId = QStringLiteral("com.lame.app");
  p.appName = QStringLiteral("Lame");
  p.target = QStringLiteral("android-%1").arg(level);
  p.appUrl = QStringLiteral("https://example.com/");
  return p;
}

// Generates `project` into `folder` from the program's own archive of its
// kind, with LauncherIcons and the Amazon WebView library in
// `webViewFolder` (Kindle), the folders the SDK would have made first.
inline bool GenerateShipped(const lw::Project& project, const QString& folder, const QString& webViewFolder,
                            QString* error) {
  TPakArchive pak;
  if (!pak.OpenArchive(ShippedArchive(project.kind), QIODevice::ReadOnly, error)) return false;
  lw::BuildRequest request;
  request.project = project;
  request.icons.launcher = LauncherIcons();
  request.tools.webView = webViewFolder;
  QDir().mkpath(folder + QStringLiteral("/src/") +
                QString(project.packageId).replace(QLatin1Char('.'), QLatin1Char('/')));
  QDir().mkpath(folder + QStringLiteral("/res/layout"));
  return lw::GenerateProjectFiles(request, folder, ExtractFrom(pak), error);
}

// What building and reading back a generated project needs, required
// (QB_REQUIRE) in the calling test function: the SDK's tools as Debian has
// them, the JDK and the framework's resources.
#define LWG_REQUIRE_PROJECT_TOOLS()                                                                                 \
  do {                                                                                                              \
    for (const char* tool : {"aapt", "aapt2", "zipalign", "adb", "javac", "java", "jar"})                           \
      QB_REQUIRE(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);                       \
    QB_REQUIRE(QFileInfo::exists("/usr/share/java/apksigner.jar"), "apksigner (/usr/share/java/apksigner.jar)");    \
    QB_REQUIRE(!qbtest::FrameworkResources().isEmpty(), "the Android framework resources (android-framework-res)"); \
  } while (false)

// A current SDK under root/sdk with a platform for each of `levels` (each
// holding only its level's classes) and the Amazon WebView library under
// root/awv: empty when made, else what failed.
inline QString MakeLevelSdk(const QString& root, const QList<int>& levels, QString* sdk, QString* awv) {
  qbtest::TestSdkOptions options;
  options.platforms = levels;
  const qbtest::TestSdk made = qbtest::MakeCurrentSdk(root + QStringLiteral("/sdk"), options);
  if (!made.error.isEmpty()) return made.error;
  *sdk = made.folder;
  *awv = root + QStringLiteral("/awv");
  return qbtest::MakeAmazonWebViewJars(*awv);
}

// Every .java file below `folder`.
inline QStringList JavaFilesUnder(const QString& folder) {
  QStringList files;
  for (QDirIterator it(folder, {QStringLiteral("*.java")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
    files << it.next();
  files.sort();
  return files;
}

// aapt's R.java of the generated project in `folder` into folder/gen,
// against the platform `jar` (and the resources into `apk` when given):
// aapt's output when it failed, else empty.
inline QString WriteRJava(const QString& aapt, const QString& folder, const QString& jar, const QString& apk = {}) {
  QDir().mkpath(folder + QStringLiteral("/gen"));
  QStringList args{QStringLiteral("package"),
                   QStringLiteral("-f"),
                   QStringLiteral("-m"),
                   QStringLiteral("-J"),
                   folder + QStringLiteral("/gen"),
                   QStringLiteral("-M"),
                   folder + QStringLiteral("/AndroidManifest.xml"),
                   QStringLiteral("-S"),
                   folder + QStringLiteral("/res"),
                   QStringLiteral("-I"),
                   jar};
  if (!apk.isEmpty()) args << QStringLiteral("-F") << apk;
  const qbtest::ToolRun r = qbtest::RunTool(aapt, args);
  return r.exitCode == 0 ? QString() : QStringLiteral("aapt: ") + r.output;
}

// javac of `sources` against `classPath` into `classes`, as the build runs it.
inline qbtest::ToolRun CompileJava(const QStringList& sources, const QString& classPath, const QString& classes) {
  return qbtest::RunTool(qbtest::JdkFolder() + QStringLiteral("/bin/javac"),
                         QStringList{QStringLiteral("--release"), QStringLiteral("8"), QStringLiteral("-nowarn"),
                                     QStringLiteral("-encoding"), QStringLiteral("UTF-8"), QStringLiteral("-classpath"),
                                     classPath, QStringLiteral("-d"), classes} +
                             sources);
}


// Compares a file with its golden copy; QB_UPDATE_GOLDEN=1 rewrites the
// golden copy instead.
inline bool MatchesGolden(const QString& actualPath, const QString& goldenRelative, QString* why) {
  const QString golden = DataDir() + QStringLiteral("/golden/") + goldenRelative;
  const QByteArray actual = ReadAll(actualPath);
  if (qEnvironmentVariableIsSet("QB_UPDATE_GOLDEN")) {
    QDir().mkpath(QFileInfo(golden).path());
    return qb::WriteFileAtomic(golden, actual, why);
  }
  if (!QFileInfo::exists(actualPath)) {
    *why = actualPath + QStringLiteral(" was not written");
    return false;
  }
  const QByteArray expected = ReadAll(golden);
  if (expected == actual) return true;
  *why = QStringLiteral("%1 differs from %2:\n--- expected\n%3\n--- actual\n%4")
             .arg(actualPath, golden, QString::fromUtf8(expected), QString::fromUtf8(actual));
  return false;
}

inline bool LinesMatchGolden(const QStringList& lines, const QString& goldenRelative, QString* why,
                             const QString& scratchDir) {
  const QString path = scratchDir + QStringLiteral("/") + QFileInfo(goldenRelative).fileName();
  if (!qb::WriteLines(path, lines, why)) return false;
  return MatchesGolden(path, goldenRelative, why);
}

}  // namespace lwg
