#include "bundle_build.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "check.h"
#include "play_rules.h"
#include "project_rules.h"
#include "signing_secrets.h"
#include "toolchain.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("BundleBuild", text); }

QString zipError(zip_t* zip) { return QString::fromUtf8(zip_strerror(zip)); }

QString openError(int code) {
  zip_error_t e;
  zip_error_init_with_code(&e, code);
  const QString why = QString::fromUtf8(zip_error_strerror(&e));
  zip_error_fini(&e);
  return why;
}

// Adds `source` as `name`, compressed; false with libzip's words.
bool addEntry(zip_t* zip, const QString& name, zip_source_t* source, QString* why) {
  const zip_int64_t index = source ? zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
  if (index < 0) {
    *why = zipError(zip);
    if (source) zip_source_free(source);
    return false;
  }
  // Made on MS-DOS with no attributes, as jar writes entries: Unix
  // permissions would be a part of the entry that no signature covers.
  if (zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0 ||
      zip_file_set_external_attributes(zip, zip_uint64_t(index), 0, ZIP_OPSYS_DOS, 0) < 0) {
    *why = zipError(zip);
    return false;
  }
  return true;
}

}  // namespace

QString PackageFileName(const QString& project, PackageKind kind) {
  return project + (kind == PackageKind::Bundle ? QStringLiteral(".aab") : QStringLiteral(".apk"));
}

bool CheckBundleTools(qb::Flavour flavour, BuildPath path, const CurrentBuildTools& found, const QString& jdk,
                      QString* error) {
  const QString install =
      tr("Install build tools of today with the SDK's command-line tools:\r%1").arg(qb::SdkManagerInstallLine());
  if (path == BuildPath::Ant)
    return qb::Fail(error, tr("An App Bundle needs the build tools of today; this Android SDK builds through Ant, "
                              "which makes APKs only.\r") +
                               install);
  if (!found.found() || found.aapt2.isEmpty())
    return qb::Fail(error, tr("An App Bundle needs %1 of the build tools, which links the resources in "
                              "protocol-buffer form; the build tools of this SDK have no %1.\r")
                                   .arg(BuildToolsFileNames(flavour).aapt2) +
                               install);
  const QString jarsigner = ToolFileNames(flavour).jarsigner;
  if (jdk.isEmpty() || !QFileInfo::exists(jdk + jarsigner))
    return qb::Fail(error, tr("Can't find the %1 in\rJava JDK folder: it signs the App Bundle.").arg(jarsigner));
  return true;
}

QString BundleEntryName(const QString& entry) {
  if (entry == QLatin1String("AndroidManifest.xml")) return QStringLiteral("base/manifest/AndroidManifest.xml");
  if (entry == QLatin1String("resources.pb") || entry.startsWith(QLatin1String("res/")) ||
      entry.startsWith(QLatin1String("assets/")))
    return QStringLiteral("base/") + entry;
  return QStringLiteral("base/root/") + entry;
}

bool WriteBundleZip(const QString& protoApk, const QString& dex, const QByteArray& bundleConfig, const QString& bundle,
                    QString* error) {
  const auto fail = [&](const QString& why) {
    return qb::Fail(error, tr("Can't write the App Bundle \"%1\": %2").arg(QDir::toNativeSeparators(bundle), why));
  };
  int code = 0;
  zip_t* in = zip_open(protoApk.toUtf8().constData(), ZIP_RDONLY, &code);
  if (!in) return qb::Fail(error, tr("Can't read \"%1\": %2").arg(QDir::toNativeSeparators(protoApk), openError(code)));
  QFile::remove(bundle);
  zip_t* out = zip_open(bundle.toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!out) {
    zip_close(in);
    return fail(openError(code));
  }
  QString why;
  bool ok = true;
  const zip_int64_t count = zip_get_num_entries(in, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const char* name = zip_get_name(in, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    if (!name) {
      why = zipError(in);
      ok = false;
      break;
    }
    const QString entry = QString::fromUtf8(name);
    if (entry.endsWith(QLatin1Char('/'))) continue;  // folders are implied by the names
    ok = addEntry(out, BundleEntryName(entry), zip_source_zip(out, in, zip_uint64_t(i), 0, 0, -1), &why);
  }
  if (ok)
    ok = addEntry(out, QStringLiteral("base/dex/classes.dex"), zip_source_file(out, dex.toUtf8().constData(), 0, -1),
                  &why);
  // The buffer is copied: libzip reads it only when the archive is closed.
  const QByteArray config = bundleConfig;
  if (ok)
    ok = addEntry(out, QStringLiteral("BundleConfig.pb"),
                  zip_source_buffer(out, config.constData(), zip_uint64_t(config.size()), 0), &why);
  if (ok && zip_close(out) < 0) {
    why = zipError(out);
    ok = false;
  }
  if (!ok) {
    zip_discard(out);
    QFile::remove(bundle);
  }
  zip_close(in);
  return ok || fail(why);
}

bool JarsignerVerified(const QStringList& output) {
  for (const QString& line : output)
    if (line.trimmed().startsWith(QLatin1String("jar verified"))) return true;
  return false;
}

qb::ProcessSpec CertificateListSpec(qb::Flavour flavour, const QString& jdk, const QString& storeFile,
                                    const QString& keyAlias) {
  qb::ProcessSpec s;
  s.program = jdk + ToolFileNames(flavour).keytool;
  s.arguments = QStringList{QStringLiteral("-J-Duser.language=en"),
                            QStringLiteral("-J-Duser.country=US"),
                            QStringLiteral("-list"),
                            QStringLiteral("-v"),
                            QStringLiteral("-keystore"),
                            storeFile,
                            QStringLiteral("-alias"),
                            keyAlias,
                            QStringLiteral("-storepass:env"),
                            QLatin1String(kStorePasswordVariable)};
  return s;
}

QString ReadSha256Fingerprint(const QString& keytoolOutput) {
  static const QRegularExpression line(QStringLiteral("^\\s*SHA-?256:\\s*((?:[0-9A-Fa-f]{2}:){31}[0-9A-Fa-f]{2})\\s*$"),
                                       QRegularExpression::MultilineOption);
  return line.match(keytoolOutput).captured(1).toUpper();
}

QStringList PlayReadinessLines(const Project& project, const PlayReadiness& r, const QDate& today) {
  const QString storeIcon = QDir::toNativeSeparators(r.storeIcon);
  return {
      tr("Google Play readiness:"),
      tr("  Package name: %1").arg(project.packageId),
      tr("  Version code: %1, version name: %2").arg(project.versionCode).arg(project.versionName),
      QStringLiteral("  ") + qb::TargetAgainstPlayRule(TargetLevel(project), today),
      tr("  Signing certificate SHA-256: %1")
          .arg(r.fingerprint.isEmpty() ? tr("(keytool could not list the key)") : r.fingerprint),
      r.keyAlgorithm.isEmpty() ? tr("  Signing key: (keytool could not list the key)")
      // jarsigner calls a smaller RSA key a security risk.
      : r.keyAlgorithm == QLatin1String("RSA") && r.keyBits < 2048
          ? tr("  Signing key: RSA, %1 bits: a security risk; make a new upload key of 2048 bits or more.")
                .arg(r.keyBits)
          : tr("  Signing key: %1, %2 bits").arg(r.keyAlgorithm).arg(r.keyBits),
      tr("  App Bundle: %1").arg(QDir::toNativeSeparators(r.bundle)),
      tr("  Store icon (512 x 512): %1").arg(r.storeIconWritten ? storeIcon : storeIcon + tr(" (not written)")),
  };
}

}  // namespace lw
