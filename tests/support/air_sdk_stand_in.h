#pragma once

#include <QMap>
#include <QString>

// An AIR SDK for tests: airsdk.xml of an old SDK (AIR 4.0, namespaces up to
// 4.0, no -arch, no App Bundles) or of today's (AIR 51.2, namespaces up to
// 51.2) and bin/adt, a stand-in that follows adt's documented command lines,
// refuses what adt refuses and writes the package (tests/data/quillbox/air-sdk/adt
// tells what it checks). It records its arguments in <record>.args
// (qbtest::RecordedArgs) where `record` is the variable QB_ADT_RECORD of its
// environment, else <sdk>/adt, and what it saw of Java in <record>.java
// (RecordedJava); its environment (`env` lines) in <record>.env and that of a
// child it starts in <record>.child-env. With QB_ADT_PACKAGE set, the package
// it writes is a copy of that file. Its device, where bundles' apps are installed, is the
// folder QB_ADT_DEVICE of its environment, else <sdk>/device.
namespace qbtest {

enum class AirSdkAge { Old, Today };

// Lays the SDK out in `folder` (made when missing); false when a file could
// not be written.
bool MakeAirSdk(const QString& folder, AirSdkAge age);

// What the adt stand-in writing to `record` saw of Java: "java", the first
// java on its PATH (empty when none), and "JAVA_HOME". Empty when it did
// not run.
QMap<QString, QString> RecordedJava(const QString& record);

// The fixture's airsdk.xml bytes.
QString AirSdkXmlFixture(AirSdkAge age);

// An Android SDK folder as adt's App Bundle build looks at it:
// platforms/android-<level> and build-tools/<version> (empty folders), and
// platform-tools/adb as a stand-in.
bool MakeBundleAndroidSdk(const QString& folder, int level = 35, const QString& buildTools = QStringLiteral("35.0.0"));

}  // namespace qbtest
