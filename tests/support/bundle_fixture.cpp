#include "bundle_fixture.h"

#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "require_tool.h"
#include "tool_run.h"

namespace qbtest {

QString BundleManifestXml(const QString& package) {
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
             "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"%1\"\n"
             "    android:versionCode=\"7\" android:versionName=\"2.1\">\n"
             "  <uses-sdk android:minSdkVersion=\"24\" android:targetSdkVersion=\"35\"/>\n"
             "  <application android:label=\"Spiel\" android:hasCode=\"false\"/>\n"
             "</manifest>\n")
      .arg(package);
}

QByteArray ProtoManifest(const QString& manifestXml, QString* why) {
  const auto fail = [why](const QString& text) {
    if (why) *why = text;
    return QByteArray();
  };
  if (QStandardPaths::findExecutable(QStringLiteral("aapt2")).isEmpty()) return fail(QStringLiteral("aapt2"));
  const QString framework = FrameworkResources();
  if (framework.isEmpty()) return fail(QStringLiteral("the Android framework resources (android-framework-res)"));
  QTemporaryDir work;
  QFile manifest(work.filePath(QStringLiteral("AndroidManifest.xml")));
  if (!manifest.open(QIODevice::WriteOnly) || manifest.write(manifestXml.toUtf8()) < 0)
    return fail(QStringLiteral("a work file"));
  manifest.close();
  const QString linked = work.filePath(QStringLiteral("linked.apk"));
  const ToolRun run = RunTool(QStringLiteral("aapt2"),
                              {QStringLiteral("link"), QStringLiteral("--proto-format"), QStringLiteral("-o"), linked,
                               QStringLiteral("-I"), framework, QStringLiteral("--manifest"), manifest.fileName()});
  if (run.exitCode != 0) return fail(QStringLiteral("aapt2 link: ") + run.output);
  const ToolRun unzipped =
      RunTool(QStringLiteral("unzip"),
              {QStringLiteral("-o"), QStringLiteral("-q"), linked, QStringLiteral("AndroidManifest.xml"),
               QStringLiteral("-d"), work.filePath(QStringLiteral("out"))});
  QFile proto(work.filePath(QStringLiteral("out/AndroidManifest.xml")));
  if (unzipped.exitCode != 0 || !proto.open(QIODevice::ReadOnly))
    return fail(QStringLiteral("unzip: ") + unzipped.output);
  return proto.readAll();
}

bool MakeBundle(const QString& path, const QByteArray& protoManifest, const QString& standInId) {
  QFile::remove(path);
  int code = 0;
  zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_EXCL, &code);
  if (!zip) return false;
  const auto add = [zip](const char* entry, const QByteArray& bytes) {
    // libzip copies nothing: the bytes must live until zip_close.
    void* copy = std::malloc(size_t(std::max<qsizetype>(1, bytes.size())));
    std::memcpy(copy, bytes.constData(), size_t(bytes.size()));
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(bytes.size()), 1);
    if (!source) std::free(copy);
    if (!source || zip_file_add(zip, entry, source, ZIP_FL_OVERWRITE) < 0) {
      if (source) zip_source_free(source);
      return false;
    }
    return true;
  };
  bool ok = add("base/dex/classes.dex", QByteArray("dex\n035\0", 8));
  if (!protoManifest.isNull()) ok = ok && add("base/manifest/AndroidManifest.xml", protoManifest);
  if (ok && !standInId.isEmpty()) {
    const QByteArray comment = "\nid=" + standInId.toUtf8() + "\n";
    ok = zip_set_archive_comment(zip, comment.constData(), zip_uint16_t(comment.size())) == 0;
  }
  if (!ok || zip_close(zip) < 0) {
    zip_discard(zip);
    return false;
  }
  return true;
}

}  // namespace qbtest
