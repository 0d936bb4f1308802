// What scripts/run-test.sh must hand a test: the environment and working
// folder ctest gives it. Run by ctest it passes as a plain test; the check of
// the script runs one function of it through the script.
#include <QDir>
#include <QtTest>

class TestReadmeRunTestProbe : public QObject {
  Q_OBJECT
 private slots:
  void hasTheEnvironmentOfCtest() {
    QCOMPARE(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QVERIFY2(QDir::fromNativeSeparators(qEnvironmentVariable("HOME"))
                 .endsWith(QStringLiteral("/test-home/test_readme_run_test_probe")),
             qPrintable(qEnvironmentVariable("HOME")));
    QCOMPARE(QDir::current().absolutePath(), QDir(QStringLiteral(QB_PROBE_FOLDER)).absolutePath());
  }
  void isNotRunWhenAnotherIsNamed() {}
};

QTEST_GUILESS_MAIN(TestReadmeRunTestProbe)
#include "test_readme_run_test_probe.moc"
