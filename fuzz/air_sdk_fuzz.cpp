// Reads arbitrary bytes as an AIR SDK's airsdk.xml. Whatever is read must
// make sense to the Application XML page: the namespaces ascending, each
// once, dotted numbers from 2.5 on; the offered list never empty and
// holding the default; the newest namespace accepted for the SDK and a
// newer one refused with a message that names it.
#include <cstdint>
#include <cstdlib>

#include <QRegularExpression>

#include "air_sdk.h"

using namespace qb::quillbox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const AirSdkInfo sdk = ReadAirSdkXml(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
  if (!sdk.read && (!sdk.namespaces.isEmpty() || !sdk.sdkVersion.isEmpty())) abort();
  static const QRegularExpression dotted(QStringLiteral("^\\d+(\\.\\d+)*$"));
  if (!sdk.sdkVersion.isEmpty() && !dotted.match(sdk.sdkVersion).hasMatch()) abort();
  for (qsizetype i = 0; i < sdk.namespaces.size(); ++i) {
    const QString& v = sdk.namespaces[i];
    if (!dotted.match(v).hasMatch() || qb::CompareVersions(v, QStringLiteral("2.5")) < 0) abort();
    if (i > 0 && qb::CompareVersions(sdk.namespaces[i - 1], v) >= 0) abort();
  }
  const QStringList offered = OfferedAirVersions(sdk);
  if (offered.isEmpty() || !offered.contains(DefaultAirVersion(sdk))) abort();
  if (!sdk.namespaces.isEmpty()) {
    if (!CheckNamespaceForSdk(sdk, sdk.namespaces.last(), nullptr)) abort();
    const QString newer =
        QString::number(sdk.namespaces.last().section(QLatin1Char('.'), 0, 0).toULongLong() + 1) + QStringLiteral(".0");
    QString error;
    if (qb::CompareVersions(newer, sdk.namespaces.last()) > 0 &&
        (CheckNamespaceForSdk(sdk, newer, &error) || !error.contains(QStringLiteral("AIR SDK ") + newer)))
      abort();
  }
  return 0;
}
