#include "program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qb {
namespace {
QString& overrideFolder() {
  static QString folder;
  return folder;
}

std::function<bool(const QString&)>& writeCheck() {
  static std::function<bool(const QString&)> check;
  return check;
}

QString withSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}
}  // namespace

QString ProgramFolder() {
  if (!overrideFolder().isEmpty()) return overrideFolder();
  return withSlash(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder) {
  overrideFolder() = folder.isEmpty() ? QString() : withSlash(QDir::fromNativeSeparators(folder));
}

QString ProgramFile(const QString& relative) { return ProgramFolder() + relative; }

QString InstalledDataFolder(const QString& programFolder) {
  return withSlash(QDir::cleanPath(programFolder + QLatin1Char('/') + QStringLiteral(QB_INSTALLED_DATA_FROM_BIN)));
}

namespace {
bool holdsData(const QString& folder) { return QFileInfo(folder + QStringLiteral("Res")).isDir(); }
}  // namespace

QString DataFolder() {
  const QString program = ProgramFolder();
  if (holdsData(program)) return program;
  const QString installed = InstalledDataFolder(program);
  return holdsData(installed) ? installed : program;
}

QString DataFile(const QString& relative) { return DataFolder() + relative; }

bool RunsInstalled() { return DataFolder() != ProgramFolder(); }

QString UserFilesFolder(const QString& program) {
  if (!RunsInstalled()) return ProgramFolder();
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return withSlash(QDir::cleanPath(base + QLatin1Char('/') + program));
}

QString UserSettingsFile(const QString& program, const QString& relative) {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir::cleanPath(base + QLatin1Char('/') + program) + QLatin1Char('/') + QFileInfo(relative).fileName();
}

QString SettingsReadPath(const QString& program, const QString& relative) {
  const QString user = UserSettingsFile(program, relative);
  return QFileInfo(user).isFile() ? user : DataFile(relative);
}

QString SettingsWritePath(const QString& program, const QString& relative) {
  const QString user = UserSettingsFile(program, relative);
  if (QFileInfo(user).isFile()) return user;
  const QString beside = ProgramFile(relative);
  if (!RunsInstalled() && (writeCheck() ? writeCheck()(beside) : CanWriteFile(beside))) return beside;
  QDir().mkpath(QFileInfo(user).absolutePath());
  return user;
}

bool CanWriteFile(const QString& file) {
  const QFileInfo info(file);
  const QString folder = info.absolutePath();
  if (!QDir().mkpath(folder)) return false;
  {
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    if (!probe.open()) return false;
  }
  return !info.exists() || (info.isFile() && info.isWritable());
}

void SetWriteCheck(std::function<bool(const QString& file)> check) { writeCheck() = std::move(check); }

}  // namespace qb
