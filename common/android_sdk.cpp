#include "android_sdk.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace qb {
namespace {

// A version's numbers and what follows them: "34.0.0-rc2" gives {34, 0, 0}
// and "-rc2".
struct Version {
  QList<qulonglong> parts;
  QString suffix;
};

Version parseVersion(const QString& text) {
  static const QRegularExpression head(QStringLiteral("^(\\d+(?:\\.\\d+)*)(.*)$"));
  Version v;
  const QRegularExpressionMatch m = head.match(text);
  if (!m.hasMatch()) return v;
  for (const QString& part : m.captured(1).split(QLatin1Char('.'))) v.parts << part.toULongLong();
  v.suffix = m.captured(2);
  return v;
}

}  // namespace

int CompareVersions(const QString& a, const QString& b) {
  const Version va = parseVersion(a), vb = parseVersion(b);
  for (qsizetype i = 0; i < std::max(va.parts.size(), vb.parts.size()); ++i) {
    const qulonglong x = i < va.parts.size() ? va.parts.at(i) : 0;
    const qulonglong y = i < vb.parts.size() ? vb.parts.at(i) : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  if (va.suffix.isEmpty() != vb.suffix.isEmpty()) return va.suffix.isEmpty() ? 1 : -1;
  const int bySuffix = QString::compare(va.suffix, vb.suffix);
  return bySuffix < 0 ? -1 : bySuffix > 0 ? 1 : 0;
}

std::optional<int> PlatformLevel(const QString& name, PlatformNames rule, QString* rest) {
  if (rule == PlatformNames::Folder) {
    static const QRegularExpression folder(QStringLiteral("^android-(\\d+)(?:-ext\\d+)?$"));
    const QRegularExpressionMatch m = folder.match(name);
    bool ok = false;
    const int level = m.hasMatch() ? m.captured(1).toInt(&ok) : 0;
    return ok ? std::optional<int>(level) : std::nullopt;
  }
  QString remainder = name;
  remainder.remove(QStringLiteral("android-"), Qt::CaseInsensitive);
  if (rest) *rest = remainder;
  static const QRegularExpression extension(QStringLiteral("^(\\d+)-ext\\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
  if (const QRegularExpressionMatch m = extension.match(remainder); m.hasMatch()) remainder = m.captured(1);
  // A whole number with an optional sign and no blanks around it, as the
  // platform's string-to-integer conversion reads one.
  bool ok = false;
  const int level = remainder.toInt(&ok, 10);
  if (!ok || remainder.isEmpty() || remainder.at(0).isSpace() || remainder.back().isSpace()) return std::nullopt;
  return level;
}

QStringList ListPlatformTargets(const QString& platformsFolder) {
  if (platformsFolder.isEmpty()) return {};
  const QDir dir(platformsFolder);
  if (!dir.exists()) return {};
  QStringList targets;
  for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted)) {
    const QFileInfo folder(dir.filePath(name));
    if (name.startsWith(QLatin1Char('.')) || folder.isHidden()) continue;
    if (QFileInfo(QDir(folder.filePath()).filePath(QStringLiteral("android.jar"))).isFile()) targets << name;
  }
  return targets;
}

QList<int> PlatformLevels(const QString& androidSdk) {
  QList<int> levels;
  if (androidSdk.isEmpty()) return levels;
  for (const QString& target : ListPlatformTargets(androidSdk + QStringLiteral("/platforms"))) {
    const std::optional<int> level = PlatformLevel(target);
    if (level && !levels.contains(*level)) levels << *level;
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

QStringList BuildToolsVersions(const QString& androidSdk) {
  if (androidSdk.isEmpty()) return {};
  QStringList versions = QDir(androidSdk + QStringLiteral("/build-tools")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return CompareVersions(a, b) < 0; });
  return versions;
}

QString SdkManagerPlatform() { return QStringLiteral("platforms;android-%1").arg(kSdkManagerLevel); }

QString SdkManagerBuildTools() { return QStringLiteral("build-tools;%1.0.0").arg(kSdkManagerLevel); }

QString SdkManagerLine(const QStringList& packages) {
  QString line = QStringLiteral("sdkmanager");
  for (const QString& p : packages) line += QStringLiteral(" \"") + p + QLatin1Char('"');
  return line;
}

QString SdkManagerInstallLine() { return SdkManagerLine({SdkManagerBuildTools(), SdkManagerPlatform()}); }

}  // namespace qb
