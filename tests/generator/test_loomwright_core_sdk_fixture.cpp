// The assembled current Android SDK (tests/support/test_sdk) works for real
// in a folder whose name holds shell and URI specials and non-ASCII letters:
// the resource compilers and javac accept its platform jars, the Kindle
// WebView jars compile, the stand-in d8 records and fails on demand, the
// copied tools run.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "require_tool.h"
#include "stand_ins.h"
#include "test_sdk.h"
#include "text_file.h"
#include "tool_run.h"

namespace {

// The theme @android:style/Theme.NoTitleBar is looked up in the jar given with -I, so this
// manifest links only against a platform jar that really holds the framework's resources.
const char kManifest[] =
    "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" package=\"com.lame.app\">\n"
    "  <uses-sdk android:minSdkVersion=\"8\" />\n"
    "  <application android:label=\"Lame\" android:theme=\"@android:style/Theme.NoTitleBar\">\n"
    "    <activity android:name=\"Web\" />\n"
    "  </application>\n"
    "</manifest>\n";

// What every level has.
const char kWeb[] =
    "package com.lame.app;\n"
    "import android.app.Activity;\n"
    "import android.os.Bundle;\n"
    "import android.webkit.WebView;\n"
    "public class Web extends Activity {\n"
    "  @Override public void onCreate(Bundle state) {\n"
    "    super.onCreate(state);\n"
    "    WebView view = new WebView(this);\n"
    "    view.getSettings().setJavaScriptEnabled(true);\n"
    "    view.loadUrl(\"file:///android_asset/index.html\");\n"
    "  }\n"
    "}\n";

// What API 11 added.
const char kPause[] =
    "package com.lame.app;\n"
    "public class Pause {\n"
    "  static void pause(android.webkit.WebView view) { view.onPause(); }\n"
    "}\n";

// Activity and Bundle come from the platform jar and AmazonWebView from the Kindle interface jar,
// so this source compiles only with both on the class path.
const char kKindle[] =
    "package com.lame.app;\n"
    "import android.app.Activity;\n"
    "import android.os.Bundle;\n"
    "import com.amazon.android.webkit.AmazonWebView;\n"
    "public class Kindle extends Activity {\n"
    "  @Override public void onCreate(Bundle state) {\n"
    "    super.onCreate(state);\n"
    "    AmazonWebView view = new AmazonWebView(this);\n"
    "    view.loadUrl(\"file:///android_asset/index.html\");\n"
    "  }\n"
    "}\n";

// Returns the path when the file was written and the error text when it was not. Callers may hand
// the result straight to a tool, whose failure then shows the error text, or compare it with the
// path they asked for. The parent folder is made first, as callers name folders that do not exist
// yet.
QString Write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QString error;
  return qb::WriteFileAtomic(path, text, &error) ? path : error;
}

// With --release 8 the java.* classes come from the JDK's own record of Java 8, while the
// android.* classes are found on the class path. The sources stay last in the argument list,
// behind all the options.
qbtest::ToolRun Javac(const QString& classpath, const QString& classes, const QStringList& sources) {
  return qbtest::RunTool(qbtest::JdkFolder() + "/bin/javac",
                         QStringList{"--release", "8", "-nowarn", "-classpath", classpath, "-d", classes} + sources);
}

}  // namespace

class TestLoomwrightCoreSdkFixture : public QObject {
  Q_OBJECT
  QTemporaryDir base_;
  QString root_;  // a folder below base_ with a hostile name

 private slots:
  // Qt runs this once before the tests and runs none of them when it fails, so root_ is always set
  // when a test reads it. The tools of the machine are checked before any folder is made.
  void initTestCase() {
    for (const char* tool : {"aapt", "aapt2", "zipalign", "adb", "javac", "java", "jar"}) {
      QB_REQUIRE(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(), tool);
    }
    QB_REQUIRE(QFileInfo::exists("/usr/share/java/apksigner.jar"), "apksigner (/usr/share/java/apksigner.jar)");
    QB_REQUIRE(!qbtest::FrameworkResources().isEmpty(), "the Android framework resources (android-framework-res)");
    QVERIFY(base_.isValid());
    // The name breaks each kind of careless quoting: a shell would split it at the space and
    // expand $h, and a URI reader would take %f! for a broken escape. fromUtf8 is needed for the
    // two letters outside ASCII.
    root_ = base_.filePath(QString::fromUtf8("a b'c\"d&e%f!g$h ä日"));
    QVERIFY(QDir().mkpath(root_));
  }

  void currentSdkBuildsForReal() {
    const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(root_ + "/sdk");
    QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
    QCOMPARE(sdk.buildTools, root_ + "/sdk/build-tools/34.0.0");
    // No work files left behind.
    QCOMPARE(QDir(sdk.folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name),
             QStringList({"build-tools", "platform-tools", "platforms"}));
    // isFile follows links, so a link to the system's tool would pass it; isSymLink is asked as
    // well to prove that the SDK holds copies of its own.
    for (const QString& tool : {sdk.buildTools + "/aapt", sdk.buildTools + "/aapt2", sdk.buildTools + "/zipalign",
                                root_ + "/sdk/platform-tools/adb"}) {
      const QFileInfo info(tool);
      QVERIFY2(info.isFile() && !info.isSymLink() && info.isExecutable(), qPrintable(tool));
    }
    const QString manifest = Write(root_ + "/app/AndroidManifest.xml", kManifest);
    const QString web = Write(root_ + "/app/src/com/lame/app/Web.java", kWeb);
    const QString pause = Write(root_ + "/app/src/com/lame/app/Pause.java", kPause);

    // The files of level 17 are used again further down: zipalign reads "aapt 17.apk", and d8 gets
    // Web.class out of "classes 17". Taking 17 out of this list breaks those steps.
    for (int level : {17, 34}) {
      const QString jar = root_ + QString("/sdk/platforms/android-%1/android.jar").arg(level);
      const QString apk = root_ + QString("/app/aapt %1.apk").arg(level);
      qbtest::ToolRun r =
          qbtest::RunTool(sdk.buildTools + "/aapt", {"package", "-f", "-M", manifest, "-I", jar, "-F", apk});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
      r = qbtest::RunTool(sdk.buildTools + "/aapt2", {"link", "-I", jar, "--manifest", manifest, "-o",
                                                      root_ + QString("/app/aapt2 %1.apk").arg(level)});
      // Quiet too: a compressed resources.arsc draws a warning.
      QVERIFY2(r.exitCode == 0 && r.output.trimmed().isEmpty(), qPrintable(r.output));
      r = Javac(jar, root_ + QString("/app/classes %1").arg(level), {web, pause});
      QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    }
    qbtest::ToolRun r = qbtest::RunTool(sdk.buildTools + "/zipalign",
                                        {"-p", "-f", "4", root_ + "/app/aapt 17.apk", root_ + "/app/aligned.apk"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    r = qbtest::RunTool(root_ + "/sdk/platform-tools/adb", {"version"});
    QVERIFY2(r.exitCode == 0 && r.output.contains("Android Debug Bridge"), qPrintable(r.output));

    // Kindle: the activity compiles against the WebView interface jar.
    const QString awv = root_ + "/awv libs";
    QCOMPARE(qbtest::MakeAmazonWebViewJars(awv), QString());
    const QString kindle = Write(root_ + "/app/kindle/com/lame/app/Kindle.java", kKindle);
    // The two jars are joined with a colon, the class path separator on this platform. The hostile
    // folder name therefore holds no colon, which would cut the path in two.
    r = Javac(root_ + "/sdk/platforms/android-17/android.jar:" + awv + "/awv_interface.jar", root_ + "/app/kindle-out",
              {kindle});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    r = qbtest::RunTool(qbtest::JdkFolder() + "/bin/jar", {"tf", awv + "/awv_android_factory.jar"});
    QVERIFY2(r.exitCode == 0 && r.output.contains(".class"), qPrintable(r.output));

    // The stand-in d8 records its arguments next to its jar and writes a dex.
    const QString java = qbtest::JdkFolder() + "/bin/java";
    const QString dexOut = root_ + "/app/dex ä";
    QVERIFY(QDir().mkpath(dexOut));
    // The same list is passed to d8 and compared with its record, so a changed order, a split at
    // the space in "dex ä" or a mangled letter shows as a difference.
    const QStringList d8Args{"--output", dexOut, "--min-api", "8", root_ + "/app/classes 17/com/lame/app/Web.class"};
    r = qbtest::RunTool(java, QStringList{"-cp", sdk.buildTools + "/lib/d8.jar", "com.android.tools.r8.D8"} + d8Args);
    QVERIFY2(r.exitCode == 0 && r.output.contains("stand-in d8 wrote classes.dex"), qPrintable(r.output));
    // The length 8 is given because the header ends in a zero byte: "dex", a line feed, "035" and
    // the zero make 3 + 1 + 3 + 1 = 8. Without it the text would stop at the zero, after 7 bytes.
    QVERIFY(qbtest::ReadAll(dexOut + "/classes.dex").startsWith(QByteArray("dex\n035\0", 8)));
    QCOMPARE(qbtest::RecordedArgs(sdk.d8Record), d8Args);

    // The dex of the good run has to go first, or the last check of this step could not tell it
    // from one written by the failing run. The failure itself is switched on by the mere presence
    // of an empty file.
    QVERIFY(QFile::remove(dexOut + "/classes.dex"));
    QCOMPARE(Write(sdk.d8FailSwitch, ""), sdk.d8FailSwitch);
    r = qbtest::RunTool(java, QStringList{"-cp", sdk.buildTools + "/lib/d8.jar", "com.android.tools.r8.D8"} + d8Args);
    QVERIFY2(r.exitCode != 0 && r.output.contains("Error: stand-in d8 was told to fail"), qPrintable(r.output));
    QVERIFY(!QFileInfo::exists(dexOut + "/classes.dex"));

    r = qbtest::RunTool(java, {"-jar", sdk.buildTools + "/lib/apksigner.jar", "--version"});
    QVERIFY2(r.exitCode == 0 && QRegularExpression("^\\d+\\.\\d+").match(r.output).hasMatch(), qPrintable(r.output));
  }

  // Options leave tools out and pick the platforms; an old platform's jar
  // lacks what later levels added.
  void optionsShapeTheSdk() {
    // Assigning the list replaces the default platforms, while appending to it would keep them;
    // the check of the platforms folder below expects android-10 alone.
    qbtest::TestSdkOptions options;
    options.platforms = {10};
    options.buildToolsVersion = "21.1.2";
    options.aapt = false;
    options.aapt2 = false;
    const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(root_ + "/old sdk", options);
    QVERIFY2(sdk.error.isEmpty(), qPrintable(sdk.error));
    QCOMPARE(sdk.d8Record, root_ + "/old sdk/build-tools/21.1.2/lib/d8");
    QVERIFY(!QFileInfo::exists(sdk.buildTools + "/aapt"));
    QVERIFY(!QFileInfo::exists(sdk.buildTools + "/aapt2"));
    QVERIFY(QFileInfo(sdk.buildTools + "/zipalign").isExecutable());
    QVERIFY(QFileInfo::exists(sdk.buildTools + "/lib/d8.jar"));
    QCOMPARE(QDir(root_ + "/old sdk/platforms").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"android-10"});

    const QString jar = root_ + "/old sdk/platforms/android-10/android.jar";
    const QString web = Write(root_ + "/old/com/lame/app/Web.java", kWeb);
    const QString pause = Write(root_ + "/old/com/lame/app/Pause.java", kPause);
    // The plain activity must compile first. Only then does the failure of the next source, which
    // must name onPause, prove that the method is missing and not that the jar is unusable.
    qbtest::ToolRun r = Javac(jar, root_ + "/old/classes", {web});
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    r = Javac(jar, root_ + "/old/classes", {pause});
    QVERIFY2(r.exitCode != 0 && r.output.contains("onPause"), qPrintable(r.output));
  }
};

// This main makes no GUI application, so the tests run on a machine without a display.
QTEST_GUILESS_MAIN(TestLoomwrightCoreSdkFixture)
#include "test_loomwright_core_sdk_fixture.moc"
