// The keystore the wizard creates, made by the real JDK keytool, must sign
// with exactly the alias and passwords the wizard carries to its signing
// fields (the real jarsigner signs and verifies a small jar with them).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "keystore.h"
#include "process.h"
#include "require_tool.h"

using namespace lw;

namespace {

// Follows the link found on the PATH to the real keytool, takes its folder and cuts the last path
// part: /opt/jdk/bin/keytool gives /opt/jdk/bin and then /opt/jdk. An empty result means that
// keytool is not on the PATH, which both tests hand to QB_REQUIRE before they build a path from
// it.
QString JdkHome() {
  const QString keytool = QStandardPaths::findExecutable(QStringLiteral("keytool"));
  if (keytool.isEmpty()) return QString();
  return QFileInfo(QFileInfo(keytool).canonicalFilePath()).dir().absolutePath().section('/', 0, -2);
}

qb::ProcessOutcome Run(const QString& program, const QStringList& args, const QMap<QString, QString>& env = {},
                       const QString& dir = QString()) {
  qb::ProcessSpec spec;
  spec.program = program;
  spec.arguments = args;
  spec.environment = env;
  spec.workingDirectory = dir;
  return qb::Processes().run(spec);
}

}  // namespace

// The first test takes one key request through the whole chain: create, list, sign, verify, then
// sign again with a wrong key password. The second gives keytool a store path in a folder that
// does not exist.
class TestLoomwrightCoreKeytool : public QObject {
  Q_OBJECT
 private slots:
  void createdKeySignsWithTheCarriedAliasAndPasswords() {
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool, jarsigner)");
    QTemporaryDir dir;
    KeyRequest r;
    // Alias and passwords hold blanks, quotes and characters a shell would expand, so a quoting
    // slip between the request and keytool shows up as a failed listing or signing.
    r.alias = QStringLiteral("my key & $x");
    r.keyPassword = QStringLiteral("k p&%$\"x");  // differs from the store password
    r.storePassword = QStringLiteral("s p&%$\"y");
    r.storeFile = dir.filePath(QStringLiteral("my store.keystore"));
    r.fullName = QStringLiteral("John \"Q\" Smith");
    // Comma, plus, semicolon, hash and outer blanks have a meaning in a distinguished name:
    // unescaped, the comma would end the O value after Acme.
    r.organisation = QStringLiteral("Acme, Inc.");
    r.organisationUnit = QStringLiteral("R+D; #1");
    r.city = QStringLiteral("  Paris ");
    r.country = QStringLiteral("FR");

    const qb::ProcessOutcome made = qb::Processes().run(KeytoolSpec(qb::Flavour::Linux, jdk, r));
    QVERIFY2(made.started, qPrintable(made.errorText));
    QVERIFY2(QFileInfo::exists(r.storeFile), made.output.constData());

    // The :env suffix makes the JDK tools read a password from the named variable, so the
    // arguments carry just the names SP and KP.
    const QMap<QString, QString> env{{"SP", r.storePassword}, {"KP", r.keyPassword}};
    const qb::ProcessOutcome list =
        Run(jdk + "/bin/keytool", {"-list", "-v", "-keystore", r.storeFile, "-storepass:env", "SP"}, env);
    const QString listed = QString::fromUtf8(list.output);
    QVERIFY2(listed.contains(QStringLiteral("Alias name: my key & $x")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("O=\"Acme, Inc.\"")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("OU=\"R+D; #1\"")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("L=\"  Paris \"")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("C=FR")), qPrintable(listed));
    QVERIFY2(listed.contains(QStringLiteral("Valid from")), qPrintable(listed));

    // A small jar, signed the way the build signs (store type left to the
    // JDK's detection), then verified.
    QFile content(dir.filePath(QStringLiteral("hello.txt")));
    QVERIFY(content.open(QIODevice::WriteOnly));
    content.write("hello\n");
    content.close();
    const QString jar = dir.filePath(QStringLiteral("app.jar"));
    // Runs inside the temporary folder so that the jar entry is plain hello.txt, without a path.
    const qb::ProcessOutcome packed = Run(jdk + "/bin/jar", {"cf", jar, "hello.txt"}, {}, dir.path());
    QVERIFY2(QFileInfo::exists(jar), packed.output.constData());
    const qb::ProcessOutcome signedJar =
        Run(jdk + "/bin/jarsigner",
            {"-keystore", r.storeFile, "-storepass:env", "SP", "-keypass:env", "KP", jar, r.alias}, env);
    QVERIFY2(signedJar.exitCode == 0, signedJar.output.constData());
    const qb::ProcessOutcome verified = Run(jdk + "/bin/jarsigner", {"-verify", jar});
    // Looks at the text because jarsigner, run without -strict, can exit with 0 for an unsigned
    // jar too.
    QVERIFY2(verified.output.contains("jar verified."), verified.output.constData());

    // The wrong key password does not open the key: the two passwords are
    // both meaningful.
    const QMap<QString, QString> wrong{{"SP", r.storePassword}, {"KP", r.storePassword}};
    // SP is still right and opens the store, so a non-zero exit here comes from the key password.
    const qb::ProcessOutcome refused =
        Run(jdk + "/bin/jarsigner",
            {"-keystore", r.storeFile, "-storepass:env", "SP", "-keypass:env", "KP", jar, r.alias}, wrong);
    QVERIFY(refused.exitCode != 0);
  }

  void anUnwritableFolderMakesNoStore() {
    const QString jdk = JdkHome();
    QB_REQUIRE(!jdk.isEmpty(), "the JDK (keytool, jarsigner)");
    KeyRequest r;
    r.alias = QStringLiteral("a");
    r.keyPassword = r.storePassword = QStringLiteral("secret");
    r.storeFile = QStringLiteral("/nonexistent-folder/x.keystore");
    r.fullName = QStringLiteral("J");
    r.country = QStringLiteral("US");
    const qb::ProcessOutcome made = qb::Processes().run(KeytoolSpec(qb::Flavour::Linux, jdk, r));
    // A keytool that did not start would leave no store either, so the start is checked before the
    // absence of the file.
    QVERIFY(made.started);
    QVERIFY(!QFileInfo::exists(r.storeFile));
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreKeytool)
#include "test_loomwright_core_keytool.moc"
