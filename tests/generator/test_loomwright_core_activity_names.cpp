// The activity's class is named after the project: a project named like a
// class or package the generated sources use cannot be built. The rule
// that refuses such names is checked against the sources themselves, as
// the program's templates and the generator write them for several targets
// and options (and the resource class the SDK generates beside them), so a
// class that later work adds to them fails here until the rule knows it.
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "activity_names.h"
#include "lwg_fixtures.h"
#include "pak_archive.h"
#include "project_folders.h"
#include "project_rules.h"
#include "template_edits.h"
#include "project_generator.h"
#include "require_tool.h"
#include "test_sdk.h"
#include "tool_run.h"

using namespace lw;

namespace {

// The source without comments, string and character literals.
QString CodeOf(const QString& source) {
  static const QRegularExpression noise(
      QStringLiteral("/\\*.*?\\*/|//[^\\n]*|\"(?:\\\\.|[^\"\\\\\\n])*\"|'(?:\\\\.|[^'\\\\\\n])*'"),
      QRegularExpression::DotMatchesEverythingOption);
  QString code = source;
  code.replace(noise, QStringLiteral(" "));
  return code;
}

struct Token {
  QString text;
  bool identifier = false;
};

QList<Token> Tokens(const QString& code) {
  static const QRegularExpression token(QStringLiteral("[A-Za-z_$][A-Za-z0-9_$]*|\\S"));
  QList<Token> tokens;
  for (auto it = token.globalMatch(code); it.hasNext();) {
    const QString t = it.next().captured(0);
    tokens.append({t, t.at(0).isLetter() || t.at(0) == '_' || t.at(0) == '$'});
  }
  return tokens;
}

bool IsKeyword(const QString& word) {
  static const QSet<QString> words = {"abstract",     "boolean", "break",      "byte",    "case",       "catch",
                                      "char",         "class",   "continue",   "default", "do",         "double",
                                      "else",         "enum",    "extends",    "final",   "finally",    "float",
                                      "for",          "if",      "implements", "import",  "instanceof", "int",
                                      "interface",    "long",    "new",        "package", "private",    "protected",
                                      "public",       "return",  "short",      "static",  "super",      "switch",
                                      "synchronized", "this",    "throw",      "throws",  "try",        "void",
                                      "volatile",     "while",   "true",       "false",   "null"};
  return words.contains(word);
}

// Every simple name of a class or package the source takes from outside
// its own statements: the simple names it imports, the classes it defines,
// the capitalised names it uses unqualified (constants like SDK_INT and
// INSIDE left out) and the first part of every qualified name that is no variable
// (android in android.os.Build). With `topLevelOnly` (a source of the
// tools), only the classes it defines outside any brace.
QSet<QString> UsedNames(const QString& source, bool topLevelOnly) {
  const QList<Token> tokens = Tokens(CodeOf(source));
  QSet<QString> names;
  QSet<QString> variables;  // declared: a type before, = ; , ) after
  for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
    const Token& before = tokens.at(i - 1);
    if (tokens.at(i).identifier && (before.identifier || before.text == ">" || before.text == "]") &&
        QStringList{"=", ";", ",", ")", ":"}.contains(tokens.at(i + 1).text))
      variables.insert(tokens.at(i).text);
  }
  static const QRegularExpression constant(QStringLiteral("^[A-Z][A-Z0-9_]+$"));
  int depth = 0;
  for (qsizetype i = 0; i < tokens.size(); ++i) {
    const QString& t = tokens.at(i).text;
    if (t == "{") ++depth;
    if (t == "}") --depth;
    if (t == "package" || t == "import") {
      // A declaration's names are not resolved in the class: only the
      // simple name an import brings.
      qsizetype end = i;
      while (end < tokens.size() && tokens.at(end).text != ";") ++end;
      if (t == "import" && !topLevelOnly && tokens.at(end - 1).identifier) names.insert(tokens.at(end - 1).text);
      i = end;
      continue;
    }
    if (!tokens.at(i).identifier || IsKeyword(t)) continue;
    const QString before = i > 0 ? tokens.at(i - 1).text : QString();
    const QString after = i + 1 < tokens.size() ? tokens.at(i + 1).text : QString();
    const bool defined = before == "class" || before == "interface" || before == "enum";
    if (topLevelOnly) {
      if (defined && depth == 0) names.insert(t);
      continue;
    }
    if (before == ".") continue;  // a member of what comes before
    if (defined || (t.at(0).isUpper() && !constant.match(t).hasMatch()) || (after == "." && !variables.contains(t)))
      names.insert(t);
  }
  return names;
}

}  // namespace

class TestLoomwrightCoreActivityNames : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString sdk_;
  QString awv_;

  // Generates the project of `f` into `p` and lets aapt write its R.java
  // into p/gen.
  void generate(const Project& f, const QString& p) {
    QString error;
    QVERIFY2(lwg::GenerateShipped(f, p, awv_, &error), qPrintable(error));
    error = lwg::WriteRJava(sdk_ + "/build-tools/34.0.0/aapt", p,
                            sdk_ + QString("/platforms/%1/android.jar").arg(f.target));
    QVERIFY2(error.isEmpty(), qPrintable(error));
  }

 private slots:
  void initTestCase() {
    LWG_REQUIRE_PROJECT_TOOLS();
    QCOMPARE(lwg::MakeLevelSdk(root_.path(), {17, 21, 28, 35, 36}, &sdk_, &awv_), QString());
  }

  // Every name the generated sources use is refused as a project name.
  void everyUsedNameIsRefused_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("hideMenu");
    const int android = int(WizardKind::Android), kindle = int(WizardKind::Kindle);
    for (int level : {17, 21, 28, 35, 36}) {
      QTest::addRow("android %d", level) << android << level << false << false;
      QTest::addRow("android %d, fullscreen, no menu", level) << android << level << true << true;
    }
    QTest::newRow("kindle 17") << kindle << 17 << false << false;
    QTest::newRow("kindle 35") << kindle << 35 << false << true;
    QTest::newRow("kindle 36, fullscreen") << kindle << 36 << true << false;
  }
  void everyUsedNameIsRefused() {
    QFETCH(int, kind);
    QFETCH(int, level);
    QFETCH(bool, fullScreen);
    QFETCH(bool, hideMenu);
    Project f = lwg::LameProject(level, WizardKind(kind));
    f.fullScreen = fullScreen;
    f.hideMenu = hideMenu;
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    generate(f, p);
    if (QTest::currentTestFailed()) return;
    QSet<QString> used;
    const QStringList ours = lwg::JavaFilesUnder(p + "/src");
    QVERIFY(!ours.isEmpty());
    for (const QString& file : ours) used += UsedNames(QString::fromUtf8(lwg::ReadAll(file)), false);
    for (const QString& file : lwg::JavaFilesUnder(p + "/gen"))
      used += UsedNames(QString::fromUtf8(lwg::ReadAll(file)), true);
    used.remove(f.project);
    // The reading finds what the sources are known to hold.
    QStringList known{"Bundle", "Menu", "R", "String", "Override", "PageClient"};
    if (kind == int(WizardKind::Android))
      known << "WebView"
            << "android";
    for (const QString& name : known) QVERIFY2(used.contains(name), qPrintable(name));
    if (qEnvironmentVariableIsSet("LWG_SHOW_NAMES")) qInfo() << QStringList(used.begin(), used.end());
    QStringList accepted;
    for (const QString& name : used) {
      Project named = f;
      named.project = name;
      const QList<ProjectFieldProblem> problems = ProjectFieldProblems(named, dir.path());
      if (std::none_of(problems.begin(), problems.end(),
                       [](const ProjectFieldProblem& x) { return x.field == ProjectField::Project; }))
        accepted << name;
    }
    accepted.sort();
    QVERIFY2(accepted.isEmpty(), qPrintable("accepted as project names: " + accepted.join(", ")));
    // The class files of the activity's own classes, named
    // "<project>$<class>.class", fit the room a project name leaves.
    static const QRegularExpression defined(QStringLiteral("\\b(?:class|interface|enum)\\s+([A-Za-z_$][\\w$]*)"));
    for (const QString& file : ours)
      for (auto it = defined.globalMatch(CodeOf(QString::fromUtf8(lwg::ReadAll(file)))); it.hasNext();) {
        const QString suffix = "$" + it.next().captured(1) + ".class";
        QVERIFY2(suffix.size() <= kProjectNameRoom, qPrintable(suffix));
      }
  }

  // What the rule refuses does not build: javac refuses the activity named
  // so (the clash is real, the list no guess); the names that differ only in
  // letter case from a class beside the activity build here, on a file
  // system that tells them apart.
  void refusedNamesDoNotCompile_data() {
    QTest::addColumn<QString>("project");
    QTest::addColumn<bool>("compiles");
    for (const char* name :
         {"Bundle", "WebView", "Menu", "R", "SystemBars", "BarsPadding", "String", "Override", "android", "PageClient"})
      QTest::newRow(name) << QString(name) << false;
    QTest::newRow("LameX") << QString("LameX") << true;
    QTest::newRow("r (letter case)") << QString("r") << true;
  }
  void refusedNamesDoNotCompile() {
    QFETCH(QString, project);
    QFETCH(bool, compiles);
    QString error;
    QCOMPARE(CheckProjectNameClash(project, &error), project == "LameX");
    if (project != "LameX") QVERIFY2(error.contains("\"" + project + "\""), qPrintable(error));
    // The project generated as LameX, its activity then named `project`
    // past the rule.
    const Project f = lwg::LameProject(36);
    QTemporaryDir dir;
    const QString p = dir.filePath("LameX");
    generate(f, p);
    if (QTest::currentTestFailed()) return;
    TPakArchive pak;
    QVERIFY2(pak.OpenArchive(lwg::ShippedArchive(WizardKind::Android), QIODevice::ReadOnly, &error), qPrintable(error));
    QStringList lines = SplitLines(*pak.ReadEntry(ActivityTemplateEntry(WizardKind::Android)));
    Project named = f;
    named.project = project;
    QVERIFY2(EditActivityLines(named, &lines, project + ".java", &error), qPrintable(error));
    QFile::remove(p + "/src/com/lame/app/LameX.java");
    const QString source = p + "/src/com/lame/app/" + project + ".java";
    QVERIFY2(qb::WriteLines(source, lines, &error), qPrintable(error));
    // With the app's other classes beside it.
    const QStringList sources = lwg::JavaFilesUnder(p + "/src") + QStringList{p + "/gen/com/lame/app/R.java"};
    const qbtest::ToolRun r = lwg::CompileJava(sources, sdk_ + "/platforms/android-36/android.jar", p + "/classes");
    QVERIFY2((r.exitCode == 0) == compiles, qPrintable(r.output));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreActivityNames)
#include "test_loomwright_core_activity_names.moc"
