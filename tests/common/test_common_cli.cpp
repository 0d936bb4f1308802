// The command-line reader both programs' commands use: one table of
// options drives the reading of the arguments and the help lines.
#include <QtTest>

#include "cli_base.h"
#include "text_rules.h"

using namespace qb::cli;

namespace {

const QVector<Option>& Options() {
  static const QVector<Option> options = {
      {"sdk", Takes::Value, "<folder>", "the SDK"},
      {"offline", Takes::Flag, "", "no network"},
      {"geolocation", Takes::OptionalValue, "[=<reason>]", "asks for the position"},
      {"add", Takes::Value, "<file>", "a file to package (repeat it)", true},
  };
  return options;
}

QString Given(const GivenOptions& given) {
  QStringList parts;
  QStringList names = given.keys();
  names.sort();
  for (const QString& name : names) parts << name + "=" + given.value(name).join('|');
  return parts.join(' ');
}

}  // namespace

class TestCommonCli : public QObject {
  Q_OBJECT
 private slots:
  // A printed path stays on its line, whatever its name holds; a path
  // without control characters is printed as it is.
  void printablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/home/me/Apps/LameX.apk"
                           << "/home/me/Apps/LameX.apk";
    QTest::newRow("blanks and quotes") << "/home/my \"apps\"/a b.apk"
                                       << "/home/my \"apps\"/a b.apk";
    QTest::newRow("letters outside ASCII")
        << QString::fromUtf8("/home/j\u00fcrgen/\u65e5.apk") << QString::fromUtf8("/home/j\u00fcrgen/\u65e5.apk");
    QTest::newRow("line feed") << "/tmp/a\nb/LameX.apk"
                               << "/tmp/a\\nb/LameX.apk";
    QTest::newRow("carriage return and tab") << "/tmp/a\rb\tc"
                                             << "/tmp/a\\rb\\tc";
    QTest::newRow("escape and DEL") << "/tmp/\x1b[2J\x7f"
                                    << "/tmp/\\x1b[2J\\x7f";
    QTest::newRow("C1 next line") << QString("/tmp/a") + QChar(0x85) + "b"
                                  << "/tmp/a\\x85b";
    QTest::newRow("line separator") << QString("/tmp/a") + QChar(0x2028) + "b"
                                    << "/tmp/a\\u2028b";
  }
  void printablePath() {
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(qb::PrintablePath(path), shown);
    QCOMPARE(qb::cli::MessageLines(qb::PrintablePath(path)).size(), 1);
  }

  void readsOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("given");  // name=value|value ..., sorted
    QTest::addColumn<QStringList>("positional");
    QTest::addColumn<QString>("problems");  // joined by " / "
    QTest::newRow("value, flag, file") << QStringList{"--sdk", "/opt/sdk", "--offline", "app.lwproj"}
                                       << "offline= sdk=/opt/sdk" << QStringList{"app.lwproj"} << "";
    QTest::newRow("value after =") << QStringList{"--sdk=--odd"} << "sdk=--odd" << QStringList() << "";
    QTest::newRow("repeated, in order") << QStringList{"--add", "b.swf", "--add=a.swf"} << "add=b.swf|a.swf"
                                        << QStringList() << "";
    QTest::newRow("once only") << QStringList{"--sdk", "a", "--sdk", "b"} << "sdk=a" << QStringList()
                               << "Option --sdk is given more than once.";
    QTest::newRow("a forgotten value") << QStringList{"--sdk", "--offline"} << "offline=" << QStringList()
                                       << "Option --sdk needs a value <folder>.";
    QTest::newRow("no value at the end") << QStringList{"--sdk"} << "" << QStringList()
                                         << "Option --sdk needs a value <folder>.";
    QTest::newRow("a flag takes none") << QStringList{"--offline=yes"} << "" << QStringList()
                                       << "Option --offline takes no value.";
    QTest::newRow("an optional value is never the next argument")
        << QStringList{"--geolocation", "maps"} << "geolocation=" << QStringList{"maps"} << "";
    QTest::newRow("an optional value after =")
        << QStringList{"--geolocation=maps"} << "geolocation=maps" << QStringList() << "";
    QTest::newRow("unknown") << QStringList{"--jdk", "x"} << "" << QStringList{"x"}
                             << "Unknown option --jdk for build.";
    QTest::newRow("-- ends the options") << QStringList{"--offline", "--", "--sdk", "-x"}
                                         << "offline=" << QStringList{"--sdk", "-x"} << "";
  }
  void readsOptions() {
    QFETCH(QStringList, arguments);
    QStringList positional, problems;
    const GivenOptions given = ReadOptions(Options(), "build", arguments, &positional, &problems);
    QTEST(Given(given), "given");
    QTEST(positional, "positional");
    QTEST(problems.join(" / "), "problems");
  }

  // Without a place for them, a file or other argument is a problem.
  void noPositionalArguments() {
    QStringList problems;
    ReadOptions(Options(), "manifest", {"stray"}, nullptr, &problems);
    QCOMPARE(problems, QStringList{"Unexpected argument \"stray\"."});
  }

  void optionValue() {
    QStringList problems;
    const GivenOptions given = ReadOptions(Options(), "build", {"--sdk", "/s", "--offline"}, nullptr, &problems);
    QCOMPARE(OptionValue(given, "sdk"), QString("/s"));
    QCOMPARE(OptionValue(given, "offline", "x"), QString());
    QCOMPARE(OptionValue(given, "add", "none"), QString("none"));
  }

  void helpLinesAreAligned() {
    QCOMPARE(OptionHelpLines(Options(), "  "),
             (QStringList{"  --sdk <folder>            the SDK", "  --offline                 no network",
                          "  --geolocation[=<reason>]  asks for the position",
                          "  --add <file>              a file to package (repeat it)"}));
  }
};

QTEST_GUILESS_MAIN(TestCommonCli)
#include "test_common_cli.moc"
