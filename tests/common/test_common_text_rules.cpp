// The small text and path rules both programs' scripts and fields share.
#include <QtTest>

#include "platform.h"
#include "text_rules.h"

using namespace qb;

// Runs three text functions over tables of inputs and expected results: quoting a word for sh,
// doubling percent signs and cutting separators off the end of a path. Qt Test calls each _data
// slot before the slot of the same name, once to fill the table, and then runs the test for each
// row. QTEST compares the result with the column it names.
class TestCommonTextRules : public QObject {
  Q_OBJECT
 private slots:
  void shQuoted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    QTest::newRow("plain") << "/opt/ant"
                           << "'/opt/ant'";
    // Without the quotes sh would see no argument at all instead of an empty one.
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("what sh expands stays inert") << "$HOME `id` \"x\" \\"
                                                 << "'$HOME `id` \"x\" \\'";
    // Nothing can be escaped inside single quotes, so the word is closed, an escaped quote added
    // and the word opened again: 'it' then \' then 's'.
    QTest::newRow("single quote") << "it's"
                                  << "'it'\\''s'";
    QTest::newRow("quote at both ends") << "'a'"
                                        << "''\\''a'\\'''";
  }
  void shQuoted() {
    QFETCH(QString, text);
    QTEST(ShQuoted(text), "word");
  }

  void percentsDoubled_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("doubled");
    QTest::newRow("none") << "C:\\Java"
                          << "C:\\Java";
    QTest::newRow("variable") << "%PATH%"
                              << "%%PATH%%";
    // Signs are doubled without a look at their neighbours, so a second pass over the same text
    // doubles again: two become four.
    QTest::newRow("already doubled") << "100%%"
                                     << "100%%%%";
  }
  void percentsDoubled() {
    QFETCH(QString, text);
    QTEST(PercentsDoubled(text), "doubled");
  }

  void withoutTrailingSeparators_data() {
    QTest::addColumn<bool>("windows");
    QTest::addColumn<bool>("rootKept");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stripped");
    QTest::newRow("none") << false << true << "/opt/air"
                          << "/opt/air";
    QTest::newRow("several") << false << true << "/opt/air///"
                             << "/opt/air";
    QTest::newRow("backslash is a name on Linux") << false << true << "/opt/air\\"
                                                  << "/opt/air\\";
    QTest::newRow("both on Windows") << true << true << "C:\\AIR\\/\\"
                                     << "C:\\AIR";
    // A path of separators only shrinks to a single one, not to an empty text, while the root is
    // kept.
    QTest::newRow("root kept") << false << true << "//"
                               << "/";
    QTest::newRow("Windows root kept") << true << true << "\\"
                                       << "\\";
    // With the root dropped the same kind of path becomes empty.
    QTest::newRow("root dropped") << true << false << "/\\"
                                  << "";
    QTest::newRow("empty") << false << true << ""
                           << "";
  }
  void withoutTrailingSeparators() {
    QFETCH(bool, windows);
    QFETCH(bool, rootKept);
    QFETCH(QString, path);
    QTEST(WithoutTrailingSeparators(windows ? Flavour::Windows : Flavour::Linux, path,
                                    rootKept ? RootSeparator::Kept : RootSeparator::Dropped),
          "stripped");
  }
};

QTEST_GUILESS_MAIN(TestCommonTextRules)
#include "test_common_text_rules.moc"
