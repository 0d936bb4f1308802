#pragma once

#include <QList>
#include <QString>

// An Android SDK laid out as the current one is downloaded, assembled for a
// test from this machine's real tools (Debian's aapt, aapt2, zipalign, adb,
// apksigner, the framework resources and the JDK) plus stand-ins for what
// Debian lacks: d8 and the platforms' android.jar classes.
namespace qbtest {

struct TestSdkOptions {
  QList<int> platforms{17, 34};  // platforms/android-<N>/android.jar each
  QString buildToolsVersion = QStringLiteral("34.0.0");
  bool aapt2 = true;  // build-tools/<v>/aapt2
  bool aapt = true;   // build-tools/<v>/aapt
};

struct TestSdk {
  QString error;         // empty when assembled; else what failed (tool output included)
  QString folder;        // the SDK root (== the folder given)
  QString buildTools;    // <folder>/build-tools/<v>
  QString d8Record;      // "<buildTools>/lib/d8": the stand-in writes d8.args there (RecordedArgs(d8Record))
  QString d8FailSwitch;  // "<buildTools>/lib/d8.fail": while this file exists the stand-in d8 fails
};

// Assembles the SDK in `folder` (made when missing):
//   build-tools/<v>/{aapt2,aapt,zipalign}   copies of the real binaries
//   build-tools/<v>/lib/apksigner.jar       copy of the real apksigner
//   build-tools/<v>/lib/d8.jar              the stand-in dex compiler (tests/data/sdk-stand-ins)
//   platforms/android-<N>/android.jar       the framework resources plus the android.* stand-in
//                                           classes of level N (tests/data/android-stubs)
//   platform-tools/adb                      copy of the real adb
TestSdk MakeCurrentSdk(const QString& folder, const TestSdkOptions& options = {});

// The Amazon WebView library folder: awv_interface.jar holds the compiled
// com.amazon stand-ins of tests/data/android-stubs, awv_android_factory.jar a
// small class. Returns an error text, empty on success.
QString MakeAmazonWebViewJars(const QString& folder);

// The JDK of this machine: the folder whose bin/ holds javac, java, jar and
// keytool, found from javac's canonical path. Empty when there is none.
QString JdkFolder();

// A JDK in `folder` whose tools are links to those of `realJdk`, except
// javac: it starts a helper process (sleep), writes "<its pid> <the
// helper's pid>" to `pids`, waits a minute for the helper and only then
// runs the real javac. With `ignoreTerm` both ignore SIGTERM. Empty on
// success, else what failed.
QString MakeWaitingJdk(const QString& folder, const QString& realJdk, const QString& pids, bool ignoreTerm);

// The pids MakeWaitingJdk's javac wrote to `pids` (empty until it ran),
// and whether a process is gone: no longer there, or a zombie only
// waiting to be reaped (by a parent that is not the program).
QList<qint64> RecordedPids(const QString& pids);
bool ProcessGone(qint64 pid);

// Copies `from` into `to`, leaving out every line marked "API n" with n
// above `level`, and every file marked "// Class of API n" (a line of its
// own) with n above `level`: the stand-ins of that platform level.
bool CopyForLevel(const QString& from, const QString& to, int level, QString* error);

}  // namespace qbtest
