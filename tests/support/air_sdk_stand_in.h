#pragma once

#include <QString>

// An AIR SDK for tests: airsdk.xml of an old SDK (AIR 4.0, namespaces up to
// 4.0, no -arch, no App Bundles) or of today's (AIR 51.2, namespaces up to
// 51.2) and bin/adt, a stand-in that follows adt's documented command lines,
// refuses what adt refuses and writes the package (tests/data/quillbox/air-sdk/adt
// tells what it checks). It records its arguments in <record>.args
// (qbtest::RecordedArgs) where `record` is the variable QB_ADT_RECORD of its
// environment, else <sdk>/adt.
namespace qbtest {

enum class AirSdkAge { Old, Today };

// Lays the SDK out in `folder` (made when missing); false when a file could
// not be written.
bool MakeAirSdk(const QString& folder, AirSdkAge age);

// The fixture's airsdk.xml bytes.
QString AirSdkXmlFixture(AirSdkAge age);

// An Android SDK folder as adt's App Bundle build looks at it:
// platforms/android-<level> and build-tools/<version> (empty folders), and
// platform-tools/adb as a stand-in.
bool MakeBundleAndroidSdk(const QString& folder, int level = 35, const QString& buildTools = QStringLiteral("35.0.0"));

}  // namespace qbtest
