/*
 * Finds the target level an Android package declares and words it, or an AIR SDK's age, against
 * Google Play's rule. PackageTargetLines drives the package check: it locates aapt2, turns a
 * bundle's base module into a binary APK in a temporary folder, runs aapt2 and gives the output to
 * ReadBadging. AirSdkPlayTargetNotice needs no package and works from a table of releases. Both
 * take the day as an argument, so the rule that applies is the caller's choice of date.
 */
#include "package_facts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <zip.h>

#include "android_sdk.h"
#include "check.h"
#include "play_rules.h"

namespace qb::quillbox {

namespace {
// These are free functions without a QObject class to supply a translation context, so it is named
// here.
QString tr(const char* text) { return QCoreApplication::translate("PackageFacts", text); }

QString quoted(const QString& line, const QString& key) {
  // The word boundary keeps `name` from matching the end of a longer key such as
  // compileSdkVersionCodename. The key goes into the pattern unescaped, so it must be made of
  // plain word characters. A key that is not on the line gives an empty string.
  const QRegularExpression value(QStringLiteral("\\b") + key + QStringLiteral("='([^']*)'"));
  return value.match(line).captured(1);
}
}  // namespace

PackageFacts ReadBadging(const QByteArray& output) {
  PackageFacts facts;
  int minimum = 0;
  for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
    if (line.startsWith(QLatin1String("package:"))) {
      facts.read = true;
      facts.packageName = quoted(line, QStringLiteral("name"));
      facts.versionCode = quoted(line, QStringLiteral("versionCode"));
      facts.versionName = quoted(line, QStringLiteral("versionName"));
    } else if (line.startsWith(QLatin1String("targetSdkVersion:'"))) {
      // Takes the text between the first two quotes: targetSdkVersion:'35' gives 35. Text that is
      // not a number gives 0, which the fallback after the loop treats like a missing line.
      facts.targetLevel = line.section(QLatin1Char('\''), 1, 1).toInt();
    } else if (line.startsWith(QLatin1String("sdkVersion:'"))) {
      minimum = line.section(QLatin1Char('\''), 1, 1).toInt();
    }
  }
  // Decided after the loop, so it does not matter which of the two lines comes first.
  if (facts.targetLevel == 0) facts.targetLevel = minimum;
  return facts;
}

QString Aapt2Path(Flavour f, const QString& androidSdk) {
  if (androidSdk.trimmed().isEmpty()) return {};
  QStringList versions = BuildToolsVersions(androidSdk);
  // Walks from the back, which relies on BuildToolsVersions listing the oldest first. A version
  // folder without aapt2 is passed over for the one before it.
  for (auto v = versions.crbegin(); v != versions.crend(); ++v) {
    const QString aapt2 =
        QDir(androidSdk).filePath(QStringLiteral("build-tools/") + *v + QStringLiteral("/aapt2") + ExeSuffix(f));
    if (QFileInfo(aapt2).isFile()) return NativePath(f, aapt2);
  }
  return {};
}

ProcessSpec BadgingCommand(const QString& aapt2, const QString& apk) {
  ProcessSpec spec;
  spec.program = aapt2;
  spec.arguments = {QStringLiteral("dump"), QStringLiteral("badging"), apk};
  return spec;
}

ProcessSpec ProtoToBinaryCommand(const QString& aapt2, const QString& protoApk, const QString& binaryApk) {
  ProcessSpec spec;
  spec.program = aapt2;
  spec.arguments = {QStringLiteral("convert"),
                    QStringLiteral("--output-format"),
                    QStringLiteral("binary"),
                    QStringLiteral("-o"),
                    binaryApk,
                    protoApk};
  return spec;
}

bool WriteBaseModuleApk(const QString& bundle, const QString& protoApk, QString* error) {
  int code = 0;
  zip_t* in = zip_open(bundle.toUtf8().constData(), ZIP_RDONLY, &code);
  // There is no archive to ask for its error, so the text is made from the code. It is copied into
  // `why` before zip_error_fini releases the error.
  if (!in) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return Fail(error, why);
  }
  // ZIP_EXCL refuses an existing file, so a leftover from an earlier run has to go first.
  QFile::remove(protoApk);
  zip_t* out = zip_open(protoApk.toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!out) {
    zip_close(in);
    return Fail(error, tr("can't write %1").arg(QDir::toNativeSeparators(protoApk)));
  }
  bool manifest = false, ok = true;
  const zip_int64_t count = zip_get_num_entries(in, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const char* raw = zip_get_name(in, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    const QString name = raw ? QString::fromUtf8(raw) : QString();
    // Stays empty for entries that are not wanted, including ones whose name cannot be read. The
    // manifest moves to the root of the APK; for the others mid(5) drops "base/", so
    // base/res/layout/main.xml becomes res/layout/main.xml.
    QString inModule;
    if (name == QLatin1String("base/manifest/AndroidManifest.xml"))
      inModule = QStringLiteral("AndroidManifest.xml");
    else if (name == QLatin1String("base/resources.pb") ||
             (name.startsWith(QLatin1String("base/res/")) && !name.endsWith(QLatin1Char('/'))))
      inModule = name.mid(5);
    if (inModule.isEmpty()) continue;
    // The source covers the whole entry (start 0, length -1) and is read only when `out` is
    // closed. `in` must therefore stay open until after that.
    zip_source_t* source = zip_source_zip(out, in, zip_uint64_t(i), 0, 0, -1);
    ok = source && zip_file_add(out, inModule.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) >= 0;
    // zip_file_add takes over the source only when it succeeds; after a failure it still has to be
    // freed here.
    if (!ok && source) zip_source_free(source);
    manifest |= ok && inModule == QLatin1String("AndroidManifest.xml");
  }
  // Copied now, because the text belongs to `out` and is gone once that is discarded.
  QString why = ok ? QString() : QString::fromUtf8(zip_strerror(out));
  // Tested before closing, so a bundle without a manifest leaves no APK behind.
  if (ok && !manifest) {
    ok = false;
    why = tr("the bundle has no base/manifest/AndroidManifest.xml");
  }
  // Closing does the actual writing, so a full disk shows up here. A failed close leaves `out`
  // open, which is why the discard below covers this case too; after a successful close `out` must
  // not be touched.
  if (ok && zip_close(out) < 0) {
    why = QString::fromUtf8(zip_strerror(out));
    ok = false;
  }
  if (!ok) zip_discard(out);
  zip_close(in);
  return ok || Fail(error, why);
}

QStringList PackageTargetLines(Flavour f, const QString& androidSdk, const QString& package, PackageKind kind,
                               const QDate& today) {
  const QString skipped = tr("The target level Google Play will see was not checked: %1");
  const QString aapt2 = Aapt2Path(f, androidSdk);
  if (aapt2.isEmpty())
    return {skipped.arg(
        androidSdk.trimmed().isEmpty()
            ? tr("no Android SDK is set to take aapt2 from (--android-sdk, or the Configuration page).")
            : tr("the Android SDK %1 has no build-tools/<version>/aapt2.").arg(QDir::toNativeSeparators(androidSdk)))};
  // Has to live until the last aapt2 run is over: its destructor deletes the folder with both
  // APKs.
  QTemporaryDir work;
  QString apk = package;
  if (kind == PackageKind::Bundle) {
    const QString proto = work.filePath(QStringLiteral("base-proto.apk"));
    apk = work.filePath(QStringLiteral("base.apk"));
    QString why;
    if (!work.isValid() || !WriteBaseModuleApk(package, proto, &why))
      return {skipped.arg(tr("the bundle's base module can't be read (%1).").arg(why))};
    const ProcessOutcome converted = Processes().run(ProtoToBinaryCommand(aapt2, proto, apk));
    if (!converted.started || converted.exitCode != 0)
      return {skipped.arg(tr("aapt2 convert failed: %1").arg(QString::fromLocal8Bit(converted.output).trimmed()))};
  }
  const ProcessOutcome badging = Processes().run(BadgingCommand(aapt2, apk));
  const PackageFacts facts = ReadBadging(badging.output);
  // An exit code of 0 is not enough. Without a "package:" line the name would be empty and the
  // level 0, and the report would show them as facts.
  if (!badging.started || badging.exitCode != 0 || !facts.read)
    return {
        skipped.arg(tr("aapt2 can't read the package (%1).").arg(QString::fromLocal8Bit(badging.output).trimmed()))};
  QStringList lines{tr("Google Play will see: package %1, target level android-%2, version code %3.")
                        .arg(facts.packageName)
                        .arg(facts.targetLevel)
                        .arg(facts.versionCode)};
  lines << TargetLevelWarnings(facts.targetLevel, today);
  return lines;
}

// Levels must rise along the list: the notice takes the first entry that reaches the rule's level,
// and the last entry as the newest.
const QList<AirTargetRelease>& AirTargetReleases() {
  // airsdk.dev, "Release 51.2.2.1" (21 July 2025): APKs and bundles target
  // and compile for API 35. No release is known to write 36 yet (51.3.2
  // still writes 35 when 36 is asked).
  static const QList<AirTargetRelease> releases{{35, "51.2", "51.2.2.1"}};
  return releases;
}

QString AirSdkPlayTargetNotice(const AirSdkInfo& sdk, const QDate& today) {
  if (!sdk.read && !sdk.withoutSdkXml) return {};
  const PlayTargetRule rule = PlayTargetRuleOn(today);
  // The test for an empty table also protects the step back from cend() below, which needs at
  // least one entry.
  if (rule.level == 0 || AirTargetReleases().isEmpty()) return {};
  const QString since = rule.from.toString(Qt::ISODate);
  // The first release that writes the rule's level; when none is known to
  // yet, the newest one known, which writes the highest level there is.
  auto first = std::find_if(AirTargetReleases().cbegin(), AirTargetReleases().cend(),
                            [&](const AirTargetRelease& r) { return r.level >= rule.level; });
  const bool known = first != AirTargetReleases().cend();
  // With the single entry for 35, a rule of 35 finds it, while a rule of 36 finds none and falls
  // back to it with `known` false, which selects the second wording.
  if (!known) first = AirTargetReleases().cend() - 1;
  // An SDK without a version skips this comparison and counts as older. Version 51.2 equals the
  // entry and gives no notice; 51.1 gets one.
  if (!sdk.sdkVersion.isEmpty() && CompareVersions(sdk.sdkVersion, QLatin1String(first->sdk)) >= 0) return {};
  const QString have = sdk.sdkVersion.isEmpty() ? tr("This AIR SDK (no version in airsdk.xml, before 33)")
                                                : tr("AIR SDK %1").arg(sdk.sdkVersion);
  if (known)
    return tr("%1 is older than %2, the first release that writes target android-%3,\rwhich Google Play asks of new "
              "apps and updates since %4.\rInstall AIR SDK %2 or newer (airsdk.dev).")
        .arg(have, QLatin1String(first->release))
        .arg(first->level)
        .arg(since);
  return tr("%1 is older than %2, the first release that writes target android-%3.\rGoogle Play asks for "
            "android-%4 since %5, which no AIR SDK release known to Quillbox writes yet.\rInstall AIR SDK %2 or "
            "newer (airsdk.dev), and look there for one that writes android-%4.")
      .arg(have, QLatin1String(first->release))
      .arg(first->level)
      .arg(rule.level)
      .arg(since);
}

QString PlayTargetNoticeTitle() { return tr("Google Play's target level"); }

}  // namespace qb::quillbox
