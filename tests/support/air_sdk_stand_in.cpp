#include "air_sdk_stand_in.h"

#include <QDir>
#include <QFile>

#include "stand_ins.h"

namespace qbtest {

namespace {
QString fixture(const QString& name) { return QStringLiteral(QB_TEST_DATA_DIR "/quillbox/air-sdk/") + name; }
}  // namespace

QString AirSdkXmlFixture(AirSdkAge age) {
  return fixture(age == AirSdkAge::Today ? QStringLiteral("airsdk-51.xml") : QStringLiteral("airsdk-4.0.xml"));
}

bool MakeAirSdk(const QString& folder, AirSdkAge age) {
  if (!QDir().mkpath(folder + QStringLiteral("/bin"))) return false;
  QFile::remove(folder + QStringLiteral("/airsdk.xml"));
  if (!QFile::copy(AirSdkXmlFixture(age), folder + QStringLiteral("/airsdk.xml"))) return false;
  MakeExecutable(folder + QStringLiteral("/bin/adt"), ReadAll(fixture(QStringLiteral("adt"))));
  return QFileInfo(folder + QStringLiteral("/bin/adt")).isExecutable();
}

QMap<QString, QString> RecordedJava(const QString& record) {
  QMap<QString, QString> seen;
  for (const QByteArray& line : ReadAll(record + QStringLiteral(".java")).split('\n')) {
    const int eq = line.indexOf('=');
    if (eq > 0) seen.insert(QString::fromUtf8(line.left(eq)), QString::fromUtf8(line.mid(eq + 1)));
  }
  return seen;
}

bool MakeBundleAndroidSdk(const QString& folder, int level, const QString& buildTools) {
  bool ok = true;
  if (level > 0) {
    const QString platform = folder + QStringLiteral("/platforms/android-%1").arg(level);
    ok &= QDir().mkpath(platform);
    QFile jar(platform + QStringLiteral("/android.jar"));
    ok &= jar.open(QIODevice::WriteOnly) && jar.write("PK") == 2;
  }
  if (!buildTools.isEmpty()) ok &= QDir().mkpath(folder + QStringLiteral("/build-tools/") + buildTools);
  MakeExecutable(folder + QStringLiteral("/platform-tools/adb"), "#!/bin/sh\necho stand-in adb\n");
  return ok && QDir(folder).exists();
}

}  // namespace qbtest
