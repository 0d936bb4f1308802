// The keytool knowledge both programs share: a distinguished name's values
// escaped so that the real keytool reads them back letter for letter, and
// the -genkeypair line with its passwords in the environment only.

#include <QtTest>

#include "keytool.h"
#include "process.h"
#include "require_tool.h"

using namespace qb;

// Checks the escaping of a name's value and the building of the -genkeypair call, first as plain
// text and then against the real keytool. Each data row carries a raw value, its escaped form and
// the Owner line the new key must show. The test compares the escaped form, makes a PKCS12 store
// with it as the CN, lists that store and looks for the row's Owner line. The last test runs no
// program: it compares a built ProcessSpec's program, arguments and environment.
class TestCommonKeytool : public QObject {
  Q_OBJECT
 private slots:
  void escapedValuesReadBack_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("escaped");
    // The listing puts a value that needs protection in double quotes instead of escaping it with
    // backslashes, so this column differs from the escaped one although both stand for the same
    // value.
    QTest::addColumn<QString>("owner");  // keytool -list -v's line of the new key
    QTest::newRow("plain") << "John Smith"
                           << "John Smith"
                           << "Owner: CN=John Smith";
    // Blanks at the ends of a name's value are dropped in parsing unless escaped, so each one gets
    // its own backslash: two before and two after Paris give four.
    QTest::newRow("every leading and trailing blank") << "  Paris  "
                                                      << "\\ \\ Paris\\ \\ "
                                                      << "Owner: CN=\"  Paris  \"";
    QTest::newRow("one leading blank") << " a"
                                       << "\\ a"
                                       << "Owner: CN=\" a\"";
    QTest::newRow("inner blanks as they are") << "a  b"
                                              << "a  b"
                                              << "Owner: CN=\"a  b\"";
    // Here each blank is both leading and trailing, yet it must be escaped once only: three blanks
    // give three pairs.
    QTest::newRow("only blanks") << "   "
                                 << "\\ \\ \\ "
                                 << "Owner: CN=\"   \"";
    QTest::newRow("comma") << "Doe, John"
                           << "Doe\\, John"
                           << "Owner: CN=\"Doe, John\"";
    // At the start of a value an unescaped # announces a hex-encoded value; further in, as in the
    // next row, it is an ordinary character.
    QTest::newRow("leading hash") << "#1"
                                  << "\\#1"
                                  << "Owner: CN=\"#1\"";
    QTest::newRow("inner hash as it is") << "a#1"
                                         << "a#1"
                                         << "Owner: CN=\"a#1\"";
    // The value ends in a backslash and a quoted q. The listing still escapes backslashes and
    // quotes inside its own double quotes, while = + ; < > stand there bare.
    QTest::newRow("every special character") << "a=b+c;d<e>\\\"q\""
                                             << "a\\=b\\+c\\;d\\<e\\>\\\\\\\"q\\\""
                                             << "Owner: CN=\"a=b+c;d<e>\\\\\\\"q\\\"\"";
  }
  void escapedValuesReadBack() {
    QFETCH(QString, value);
    QFETCH(QString, escaped);
    QFETCH(QString, owner);
    // Compared before the tool is asked for, so this half does not depend on keytool.
    QCOMPARE(EscapeDnValue(value), escaped);

    QB_REQUIRE_TOOL("keytool");
    const QString keytool = QStandardPaths::findExecutable(QStringLiteral("keytool"));
    QTemporaryDir tmp;
    const QString store = tmp.filePath("key store.p12");
    // Store and key share one variable and one password, as keytool's PKCS12 stores do not take a
    // separate key password. The blanks in the file name and the password show that each reaches
    // keytool whole.
    const ProcessSpec make = GenKeyPairSpec({.keytool = keytool,
                                             .alias = "key",
                                             .distinguishedName = "CN=" + EscapeDnValue(value),
                                             .validityDays = 30,
                                             .storeType = "pkcs12",
                                             .storeFile = store,
                                             .storePassVariable = "QB_TEST_STORE_PASS",
                                             .keyPassVariable = "QB_TEST_STORE_PASS",
                                             .storePassword = "s3cret pass",
                                             .keyPassword = "s3cret pass"});
    const ProcessOutcome made = Processes().run(make);
    QVERIFY2(made.started && made.exitCode == 0, made.output.constData());
    // With -storepass:env the argument is the name of a variable, here PW, and the password itself
    // is only in the environment.
    const ProcessOutcome listed = Processes().run(
        {keytool, {"-list", "-v", "-keystore", store, "-storepass:env", "PW"}, {}, {{"PW", "s3cret pass"}}});
    QVERIFY2(listed.exitCode == 0, listed.output.constData());
    const QStringList lines = QString::fromUtf8(listed.output).split('\n');
    // Whole lines are compared, so a lost blank or an extra character in the name fails.
    QVERIFY2(lines.contains(owner), listed.output.constData());
  }

  void genKeyPairKeepsPasswordsOffTheLine() {
    const ProcessSpec spec = GenKeyPairSpec({.keytool = "/jdk/bin/keytool",
                                             .alias = "my key",
                                             .distinguishedName = "cn=A, c=LV",
                                             .validityDays = 9125,
                                             .storeType = "JKS",
                                             .storeFile = "/keys/my.keystore",
                                             .storePassVariable = "STORE",
                                             .keyPassVariable = "KEY",
                                             .storePassword = "store pw",
                                             .keyPassword = "key pw"});
    QCOMPARE(spec.program, QString("/jdk/bin/keytool"));
    // The full list is compared in order, so a password slipping in as an argument would fail. "my
    // key" stays one argument, without quotes of its own.
    QCOMPARE(spec.arguments,
             (QStringList{"-genkeypair",    "-alias",     "my key",       "-keyalg",   "RSA",
                          "-keysize",       "2048",       "-validity",    "9125",      "-dname",
                          "cn=A, c=LV",     "-storetype", "JKS",          "-keystore", "/keys/my.keystore",
                          "-storepass:env", "STORE",      "-keypass:env", "KEY",       "-noprompt"}));
    // Two variables with different values would show the store and key passwords being swapped.
    QCOMPARE(spec.environment, (QMap<QString, QString>{{"STORE", "store pw"}, {"KEY", "key pw"}}));
  }
};

QTEST_GUILESS_MAIN(TestCommonKeytool)
#include "test_common_keytool.moc"
