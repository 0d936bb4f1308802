// End to end with the real tool chain of this machine: a stand-in "android"
// makes the skeleton, the generator fills it, the generated build script
// runs the real Ant, which reads the passwords from the environment the
// console gets (custom_rules.xml, imported by the SDK's project build), and
// the real jarsigner signs with a keystore made by the real keytool.
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "ant_build.h"
#include "lwg_fixtures.h"
#include "process.h"
#include "project_folders.h"
#include "project_rules.h"
#include "project_generator.h"
#include "require_tool.h"
#include "tool_run.h"

using namespace lw;

namespace {

// The signing passwords reach Ant only through `env`, never from ours.
QString Run(const QString& program, const QStringList& args, const QString& dir = QString(),
            const QMap<QString, QString>& env = {}, int* exitCode = nullptr) {
  const qbtest::ToolRun r =
      qbtest::RunTool(program, args, dir, env,
                      {QLatin1String(kStorePasswordVariable), QLatin1String(kKeyPasswordVariable)});
  if (exitCode) *exitCode = r.exitCode;
  return r.output;
}

QString JdkFolder() {
  const QString javac = QFileInfo(QStandardPaths::findExecutable("javac")).canonicalFilePath();
  return QFileInfo(javac).dir().absolutePath().section('/', 0, -2);  // .../bin/javac -> ...
}

}  // namespace

class TestLoomwrightCoreAntBuild : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    for (const char* tool : {"ant", "keytool", "jarsigner", "javac"})
      QB_REQUIRE(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
  }

  // What the real Ant reads from the written ant.properties: each value as
  // it was given. Ant reads the file as ISO-8859-1 with backslash escapes
  // and drops the blanks in front of a value unless they are escaped.
  void antReadsThePropertiesAsGiven_data() {
    QTest::addColumn<int>("flavour");
    QTest::addColumn<QString>("storeFile");
    QTest::addColumn<QString>("keyAlias");
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("outFile");  // out.final.file as Ant reads it
    const int linux = int(qb::Flavour::Linux), windows = int(qb::Flavour::Windows);
    QTest::newRow("leading blank") << linux << "/keys/app.keystore"
                                   << " my key"
                                   << "LameX"
                                   << "APK-Final/LameX.apk";
    QTest::newRow("leading blanks and tab") << linux << "/keys/app.keystore"
                                            << "  \tkey"
                                            << "LameX"
                                            << "APK-Final/LameX.apk";
    QTest::newRow("trailing blank") << linux << "/keys/app.keystore"
                                    << "key "
                                    << "LameX"
                                    << "APK-Final/LameX.apk";
    QTest::newRow("Latin-1 letters") << linux << QStringLiteral("/home/J\u00fcrgen/\u00e9t\u00e9.keystore")
                                     << QStringLiteral("cl\u00e9 \u00d8") << QStringLiteral("Caf\u00e9")
                                     << QStringLiteral("APK-Final/Caf\u00e9.apk");
    QTest::newRow("letters beyond Latin-1") << linux << QStringLiteral("/home/\u65e5\u672c/\u0132.keystore")
                                            << QStringLiteral("\u041a\u043b\u044e\u0447 \u20ac \U0001F600") << "LameX"
                                            << "APK-Final/LameX.apk";
    QTest::newRow("comment marks and separators") << linux << "/keys/#1 !x=y:z.keystore"
                                                  << "#alias = a:b !"
                                                  << "LameX"
                                                  << "APK-Final/LameX.apk";
    QTest::newRow("Windows path") << windows << "C:\\Users\\J\u00fcrgen\\my app.keystore"
                                  << " key\\x"
                                  << "LameX"
                                  << "APK-Final\\LameX.apk";
  }
  void antReadsThePropertiesAsGiven() {
    QFETCH(int, flavour);
    QFETCH(QString, storeFile);
    QFETCH(QString, keyAlias);
    QFETCH(QString, project);
    QFETCH(QString, outFile);
    QTemporaryDir dir;
    BuildRequest in;
    in.flavour = qb::Flavour(flavour);
    in.project.project = project;
    in.key.storeFile = storeFile;
    in.project.keyAlias = keyAlias;
    QString error;
    QVERIFY2(WriteAntPropertiesFile(in, dir.path(), &error), qPrintable(error));
    QVERIFY(qb::WriteFileAtomic(dir.filePath("build.xml"),
                                "<project default=\"p\"><property file=\"ant.properties\"/><target name=\"p\">"
                                "<echo file=\"out.txt\" encoding=\"UTF-8\" message=\"[${key.store}][${key.alias}]"
                                "[${out.final.file}]\"/></target></project>"));
    int code = -1;
    const QString out = Run("ant", {"-q"}, dir.path(), {}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QCOMPARE(QString::fromUtf8(lwg::ReadAll(dir.filePath("out.txt"))),
             QLatin1Char('[') + storeFile + QStringLiteral("][") + keyAlias + QStringLiteral("][") + outFile +
                 QLatin1Char(']'));
  }

  void buildsAndSignsBothWizards_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("android") << int(WizardKind::Android);
    QTest::newRow("kindle") << int(WizardKind::Kindle);
  }
  void buildsAndSignsBothWizards() {
    QFETCH(int, kind);
    QTemporaryDir dir;
    // Characters of cmd, sh, Ant and the properties file syntax, a leading
    // blank and a trailing backslash (keytool takes only ASCII for PKCS12).
    const QString storePassword = " store \"pass\"& $1 !x! %PATH% ${key.alias} $$ <a/> \\";
    const QString keyPassword = "key&pass'\"2=#:\\";
    const QString keystore = dir.filePath("keys/my app.keystore");
    QDir().mkpath(dir.filePath("keys"));
    Run("keytool",
        {"-genkeypair", "-keyalg", "RSA", "-keysize", "2048", "-dname", "cn=Tester, c=LV", "-alias", "my key",
         "-keypass", keyPassword, "-keystore", keystore, "-storepass", storePassword, "-validity", "9125"});
    QVERIFY(QFileInfo::exists(keystore));

    const QString workspace = dir.filePath("work space");
    QVERIFY(QDir().mkpath(workspace));
    const QString p = ProjectFolder(qb::Flavour::Linux, workspace, "LameX");

    // The SDK tool, run through the program's process seam.
    qb::ProcessSpec create =
        CreateProjectSpec(qb::Flavour::Linux, lwg::DataDir() + "/sdk", 19, "LameX", p, "com.lame.app");
    create.environment.insert("ANDROID_STANDIN_LOG", dir.filePath("android.args"));
    const qb::ProcessOutcome created = qb::Processes().run(create);
    QVERIFY2(created.started, qPrintable(created.errorText));
    QVERIFY2(created.output.contains("Added file " + p.toUtf8() + "/build.xml"), created.output.constData());
    QCOMPARE(lwg::ReadAll(dir.filePath("android.args")),
             QByteArray("-s\ncreate\nproject\n--target\nandroid-19\n--name\nLameX\n--path\n") + p.toUtf8() +
                 "\n--activity\nLameX\n--package\ncom.lame.app\n");

    const QString web = dir.filePath("awv");
    QDir().mkpath(web);
    for (const char* jar : {"awv_interface.jar", "awv_android_factory.jar"})
      Run("jar", {"cf", web + "/" + jar, "-C", lwg::DataDir(), "templates/noads/main.xml"});

    BuildRequest in;
    in.flavour = qb::Flavour::Linux;
    in.project.kind = WizardKind(kind);
    in.icons.launcher = lwg::LauncherIcons();
    in.tools.webView = web;
    in.tools.jdk = JdkFolder();
    in.tools.ant = QFileInfo(QStandardPaths::findExecutable("ant")).absoluteFilePath();
    in.project.project = "LameX";
    in.project.packageId = "com.lame.app";
    in.project.appName = "Lame X";
    in.project.target = "android-19";
    in.project.appUrl = "http://example.com";
    in.project.keyAlias = "my key";
    in.key.storeFile = keystore;
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(lwg::BuildArchive(lwg::DataDir() + "/templates")));
    QString error;
    QVERIFY2(GenerateProjectFiles(in, p, lwg::ExtractFrom(pak), &error), qPrintable(error));
    QVERIFY2(WriteAntFiles(in, p, &error), qPrintable(error));
    QVERIFY(!lwg::ReadAll(p + "/ant.properties").contains("pass"));
    QVERIFY(QFileInfo(p + "/build.sh").isExecutable());

    // Run by hand, without the console's environment: Ant has no passwords.
    int code = 0;
    QString out = Run("/bin/sh", {"build.sh"}, p, {}, &code);
    QVERIFY2(code != 0 && out.contains("key.store.password is not set"), qPrintable(out));
    QVERIFY(!QFileInfo::exists(p + "/APK-Final/LameX.apk"));

    // As the console runs it, with the environment the program gives it.
    out = Run("/bin/sh", {"build.sh"}, p, SigningEnvironment(storePassword, keyPassword), &code);
    QVERIFY2(code == 0 && out.contains("BUILD SUCCESSFUL"), qPrintable(out));
    // No file of the project holds a password.
    for (QDirIterator it(p, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
      const QByteArray bytes = lwg::ReadAll(it.next());
      for (const QString& password : {storePassword, keyPassword})
        QVERIFY2(!bytes.contains(password.toUtf8()), qPrintable(it.filePath()));
    }
    const QString apk = p + "/APK-Final/LameX.apk";
    QVERIFY2(QFileInfo::exists(apk), qPrintable(out));
    const QString verify = Run("jarsigner", {"-verify", apk});
    QVERIFY2(verify.contains("jar verified"), qPrintable(verify));
    if (WizardKind(kind) == WizardKind::Kindle) {
      QCOMPARE(QDir(p + "/libs").entryList(QDir::Files), QStringList({"awv_android_factory.jar", "awv_interface.jar"}));
      const QString listing = Run("jar", {"tf", apk});
      QVERIFY(listing.contains("libs/awv_interface.jar"));
    }
  }
};

QTEST_GUILESS_MAIN(TestLoomwrightCoreAntBuild)
#include "test_loomwright_core_ant_build.moc"
