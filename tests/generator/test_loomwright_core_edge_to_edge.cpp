// Edge to edge: when the generated activity pads its content by the system
// bars (a target of 35 or more, not fullscreen), where the lines go in the
// program's own templates, and that the activity of every kind of target
// compiles with javac against the platform jar of its level (the test SDK's
// stand-in classes lack what a level did not have yet).
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "edge_to_edge.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "template_edits.h"
#include "project_generator.h"
#include "require_tool.h"
#include "test_sdk.h"
#include "tool_run.h"

using namespace lw;

namespace {

Project Fields(int level, bool fullScreen, WizardKind kind = WizardKind::Android) {
  Project f = lwg::LameProject(level, kind);
  f.fullScreen = fullScreen;
  return f;
}

}  // namespace

class TestLoomwrightCoreEdgeToEdge : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString sdk_;
  QString awv_;

 private slots:
  // The padding is written for a target of 35 or more that is not
  // fullscreen: after setContentView, its classes before the class's
  // closing brace; the numbered lines of the template are where they were.
  void insetPaddingWritten_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("padded");
    const int android = int(WizardKind::Android), kindle = int(WizardKind::Kindle);
    QTest::newRow("21") << android << 21 << false << false;
    QTest::newRow("34") << android << 34 << false << false;
    QTest::newRow("35") << android << 35 << false << true;
    QTest::newRow("35, fullscreen") << android << 35 << true << false;
    QTest::newRow("36") << android << 36 << false << true;
    QTest::newRow("36, fullscreen") << android << 36 << true << false;
    QTest::newRow("kindle 34") << kindle << 34 << false << false;
    QTest::newRow("kindle 35") << kindle << 35 << false << true;
    QTest::newRow("kindle 36, fullscreen") << kindle << 36 << true << false;
  }
  void insetPaddingWritten() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    QFETCH(bool, padded);
    const WizardKind k = WizardKind(kind);
    const Project f = Fields(level, fullScreen, k);
    QCOMPARE(PadsBySystemBars(f), padded);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(lwg::ShippedArchive(k), QIODevice::ReadOnly, &error), qPrintable(error));
    const auto bytes = pak.ReadEntry(ActivityTemplateEntry(k));
    QVERIFY(bytes);
    const QStringList templ = SplitLines(*bytes);
    QStringList lines = templ;
    QVERIFY2(EditActivityLines(f, &lines, "LameX.java", &error), qPrintable(error));
    const bool kindleKind = k == WizardKind::Kindle;
    QCOMPARE(lines.indexOf(SystemBarsCallLine()) >= 0, padded);
    QCOMPARE(lines.size(), templ.size() + (padded ? 1 + SystemBarsClassLines().size() : 0));
    // The lines the template's numbers name, numbered as in the template up
    // to the inserted call.
    QCOMPARE(lines[0], QString("package com.lame.app;"));
    QCOMPARE(lines[(kindleKind ? 21 : 20) - 1], QString("public class LameX extends Activity{"));
    if (!padded) return;
    const qsizetype call = lines.indexOf(SystemBarsCallLine());
    QCOMPARE(lines[call - 1].trimmed(), QString("setContentView(R.layout.main);"));
    const int shift = 1;  // the call line, before the numbered lines below
    QCOMPARE(lines[(kindleKind ? 167 : 150) - 1 + shift], QString(16, ' ') + "LameX.this.finish(); ");
    QCOMPARE(lines[(kindleKind ? 190 : 167) - 1 + shift], QString("    webView.clearCache(true);"));
    QCOMPARE(lines.last(), QString("}"));
    QCOMPARE(lines.mid(lines.size() - 1 - SystemBarsClassLines().size(), SystemBarsClassLines().size()),
             SystemBarsClassLines());
  }

  // A template without the anchors is refused with its name.
  void templateWithoutAnchorsIsRefused() {
    QStringList lines{"public class A extends Activity{", "}"};
    QString error;
    QVERIFY(!AddSystemBarsPadding(Fields(35, false), &lines, "A.java", &error));
    QVERIFY2(error.contains("\"A.java\"") && error.contains("setContentView"), qPrintable(error));
    QVERIFY(AddSystemBarsPadding(Fields(34, false), &lines, "A.java", &error));  // nothing to add
  }

  void initTestCase() {
    LWG_REQUIRE_PROJECT_TOOLS();
    QCOMPARE(lwg::MakeLevelSdk(root_.path(), {21, 28, 35, 36}, &sdk_, &awv_), QString());
  }

  // The generated project's activity compiles against the platform of its
  // target, padded or not.
  void activityCompilesForItsTarget_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    for (int level : {21, 28, 35, 36}) {
      QTest::addRow("android %d", level) << int(WizardKind::Android) << level << false;
      QTest::addRow("android %d, fullscreen", level) << int(WizardKind::Android) << level << true;
    }
    for (int level : {21, 35, 36}) QTest::addRow("kindle %d", level) << int(WizardKind::Kindle) << level << false;
  }
  void activityCompilesForItsTarget() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    const WizardKind k = WizardKind(kind);
    QString error;
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    const Project fields = Fields(level, fullScreen, k);
    QVERIFY2(lwg::GenerateShipped(fields, p, awv_, &error), qPrintable(error));
    const QString source = p + "/src/com/lame/app/LameX.java";
    QCOMPARE(QString::fromUtf8(lwg::ReadAll(source)).contains(SystemBarsCallLine()), PadsBySystemBars(fields));

    const QString jar = sdk_ + QString("/platforms/android-%1/android.jar").arg(level);
    error = lwg::WriteRJava(sdk_ + "/build-tools/34.0.0/aapt", p, jar);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList sources = lwg::JavaFilesUnder(p + "/src") + lwg::JavaFilesUnder(p + "/gen");
    QString classPath = jar;
    if (k == WizardKind::Kindle) classPath += ":" + p + "/libs/awv_interface.jar";
    qbtest::ToolRun r = lwg::CompileJava(sources, classPath, p + "/classes");
    QVERIFY2(r.exitCode == 0, qPrintable(r.output));
    QVERIFY(QFileInfo::exists(p + "/classes/com/lame/app/LameX.class"));
    if (!PadsBySystemBars(fields)) return;
    // The padding needs API 30: against the platform of 28 the same source
    // does not compile, so the stand-ins of each level are faithful.
    r = lwg::CompileJava(sources, QString(classPath).replace(QString("android-%1").arg(level), "android-28"),
                         p + "/classes-28");
    QVERIFY2(r.exitCode != 0 && r.output.contains("getInsets"), qPrintable(r.output));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreEdgeToEdge)
#include "test_loomwright_core_edge_to_edge.moc"
