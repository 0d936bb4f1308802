// The Android SDK knowledge both programs share: version order, the
// platforms and build tools an SDK folder holds, the sdkmanager advice.

#include <QtTest>

#include "android_sdk.h"

using namespace qb;

namespace {
void touch(const QString& path) {
  QVERIFY(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("PK");
}
}  // namespace

class TestCommonAndroidSdk : public QObject {
  Q_OBJECT
 private slots:
  // Descriptor namespaces, AIR SDK versions and build-tools folders alike.
  void versionsOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("4.0 < 33.1") << "4.0"
                                << "33.1" << -1;
    QTest::newRow("numbers, not text") << "9.0.0"
                                       << "34.0.0" << -1;
    QTest::newRow("3.10 > 3.9") << "3.10"
                                << "3.9" << 1;
    QTest::newRow("missing part is 0") << "51"
                                       << "51.0" << 0;
    QTest::newRow("fewer parts") << "30.0"
                                 << "30.0.3" << -1;
    QTest::newRow("equal") << "34.0.0"
                           << "34.0.0" << 0;
    QTest::newRow("pre-release before release") << "35.0.0-rc1"
                                                << "35.0.0" << -1;
    QTest::newRow("pre-release after older release") << "34.0.0"
                                                     << "35.0.0-rc1" << -1;
    QTest::newRow("pre-releases by suffix") << "35.0.0-rc1"
                                            << "35.0.0-rc2" << -1;
    QTest::newRow("large part") << "4294967296"
                                << "4294967295" << 1;
  }
  void versionsOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
    QCOMPARE(CompareVersions(b, a), -order);
  }

  // Both rules side by side: Quillbox reads the SDK's folders, Loomwright
  // a project's target as its list and project files hold it. -1: refused.
  void platformLevels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("folder");
    QTest::addColumn<int>("target");
    QTest::newRow("platform") << "android-34" << 34 << 34;
    QTest::newRow("extension platform") << "android-34-ext12" << 34 << 34;
    QTest::newRow("extension without number") << "android-34-ext" << -1 << -1;
    QTest::newRow("extension without level") << "android-ext12" << -1 << -1;
    QTest::newRow("preview letter") << "android-S" << -1 << -1;
    QTest::newRow("other folder") << "sources" << -1 << -1;
    QTest::newRow("no number") << "android-" << -1 << -1;
    QTest::newRow("any case") << "Android-34" << -1 << 34;
    QTest::newRow("extension, any case") << "ANDROID-34-EXT12" << -1 << 34;
    QTest::newRow("level only") << "34" << -1 << 34;
    QTest::newRow("sign") << "android-+34" << -1 << 34;
    QTest::newRow("every occurrence") << "android-android-17" << -1 << 17;
    QTest::newRow("blank after") << "android-34 " << -1 << -1;
    QTest::newRow("vendor target") << "Google Inc.:Google APIs:19" << -1 << -1;
  }
  void platformLevels() {
    QFETCH(QString, name);
    QFETCH(int, folder);
    QFETCH(int, target);
    QCOMPARE(PlatformLevel(name).value_or(-1), folder);
    QCOMPARE(PlatformLevel(name, PlatformNames::Folder).value_or(-1), folder);
    QCOMPARE(PlatformLevel(name, PlatformNames::Target).value_or(-1), target);
  }

  // Only folders with an android.jar are platforms; an extension platform
  // counts for its level, once.
  void sdkFolders() {
    QTemporaryDir tmp;
    const QString sdk = tmp.path() + "/Android Sdk";
    QCOMPARE(PlatformLevels(sdk), QList<int>());
    QCOMPARE(BuildToolsVersions(sdk), QStringList());
    touch(sdk + "/platforms/android-35/android.jar");
    touch(sdk + "/platforms/android-9/android.jar");
    touch(sdk + "/platforms/android-34/android.jar");
    touch(sdk + "/platforms/android-34-ext12/android.jar");
    touch(sdk + "/platforms/.temp/android.jar");
    touch(sdk + "/platforms/sources/android.jar");
    QVERIFY(QDir().mkpath(sdk + "/platforms/android-40"));
    QCOMPARE(PlatformLevels(sdk), (QList<int>{9, 34, 35}));
    QStringList targets = ListPlatformTargets(sdk + "/platforms");
    targets.sort();
    QCOMPARE(targets, (QStringList{"android-34", "android-34-ext12", "android-35", "android-9", "sources"}));
    for (const char* version : {"35.0.0", "9.0.0", "35.0.0-rc1", "34.0.0"})
      QVERIFY(QDir().mkpath(sdk + "/build-tools/" + version));
    QCOMPARE(BuildToolsVersions(sdk), (QStringList{"9.0.0", "34.0.0", "35.0.0-rc1", "35.0.0"}));
  }

  void sdkManagerLines() {
    QCOMPARE(SdkManagerInstallLine(), QString("sdkmanager \"build-tools;36.0.0\" \"platforms;android-36\""));
    QCOMPARE(SdkManagerLine({"platform-tools", SdkManagerPlatform()}),
             QString("sdkmanager \"platform-tools\" \"platforms;android-36\""));
  }
};

QTEST_GUILESS_MAIN(TestCommonAndroidSdk)
#include "test_common_android_sdk.moc"
