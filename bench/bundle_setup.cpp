// Assembles, for bench/run.sh's bundle row, the Android SDK the tests build
// with (this machine's aapt2, zipalign, apksigner and the framework
// resources, the stand-in d8 and platform classes) in the folder given, and
// prints the build-tools folder and the platform jar.
#include <QCoreApplication>
#include <QTextStream>

#include "test_sdk.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout), err(stderr);
  if (app.arguments().size() != 2) {
    err << "usage: bench_bundle_setup <sdk folder>\n";
    return 2;
  }
  qbtest::TestSdkOptions options;
  options.platforms = {34};
  const qbtest::TestSdk sdk = qbtest::MakeCurrentSdk(app.arguments().at(1), options);
  if (!sdk.error.isEmpty()) {
    err << sdk.error << "\n";
    return 1;
  }
  out << sdk.buildTools << "\n" << sdk.folder << "/platforms/android-34/android.jar\n";
  return 0;
}
