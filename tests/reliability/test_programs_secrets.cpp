// Passwords leave no trace: the flows that handle them run with distinctive
// values, then every file written under the test's folders, the settings
// files, the recorded process requests, the windows' logs and the
// program's own output are searched for them in clear, as Base64 (of UTF-8
// and of UTF-16) and as XML character references. Only the environment of
// the child that needs a password may hold it, and the settings file only
// its protected form.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <memory>
#include <unistd.h>
#include <fcntl.h>

#include "android_form.h"
#include "find_child.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include "ant_build.h"
#include "build_script.h"
#include "certificate.h"
#include "loomwright_command_line.h"
#include "dialogs.h"
#include "find_child.h"
#include "keystore.h"
#include "find_child.h"
#include "main_form.h"
#include "program_folder.h"
#include "rel_fixtures.h"
#include "require_tool.h"
#include "secret_store.h"
#include "test_sdk.h"
#include "wizard_pages.h"
#include "xml_doc.h"

using qb::Dialogs;
using namespace rel;

namespace {

// The Greek capital omega lies outside ASCII, so each encoding of the password gives different
// bytes: CE A9 in UTF-8, 03 A9 in big-endian UTF-16, &#937; as a decimal reference. With ASCII
// letters alone the reference forms would equal the clear text and test nothing more.
const QString kBuildPass = QStringLiteral("S3cr3t-\u03a9mega-7731");
// keytool refuses a PKCS12 password outside ASCII.
const QString kCertPass = QStringLiteral("C3rt-Omega-4410");
// The store and key passwords differ, so a value put in the other's field or variable shows up in
// the comparisons at the end of the test.
const QString kStorePass = QStringLiteral("St0re-\u03a9mega-9920");
const QString kKeyPass = QStringLiteral("K3y-\u03a9mega-5581");
// Leak() searches for the entries of this list alone, so a password added to the flows must be
// added here too. The list stays below the four constants because globals in one source file are
// initialised in the order they are defined.
const QStringList kSecrets = {kBuildPass, kCertPass, kStorePass, kKeyPass};

// Writes each UTF-16 code unit as two bytes in the order asked for: omega, U+03A9, becomes A9 03
// in little-endian and 03 A9 in big-endian. No byte order mark is added, since it would keep the
// result from matching in the middle of a file.
QByteArray Utf16(const QString& s, bool bigEndian) {
  QByteArray out;
  for (QChar c : s) {
    const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
    out.append(bigEndian ? hi : lo);
    out.append(bigEndian ? lo : hi);
  }
  return out;
}

// A password as it could be written: in clear, as Base64 of its UTF-8 or
// UTF-16 bytes, or with character references for a Latin-1 document.
QList<QPair<QString, QByteArray>> Forms(const QString& secret) {
  QList<QPair<QString, QByteArray>> forms;
  const QByteArray utf8 = secret.toUtf8();
  forms.append({QStringLiteral("UTF-8"), utf8});
  forms.append({QStringLiteral("UTF-16LE"), Utf16(secret, false)});
  forms.append({QStringLiteral("UTF-16BE"), Utf16(secret, true)});
  for (const auto& raw : {utf8, Utf16(secret, false)}) {
    // Base64 without its padding, so it is found inside longer texts too.
    QByteArray b = raw.toBase64(QByteArray::OmitTrailingEquals);
    // The last characters of a Base64 text can depend on the bytes that follow the password. The
    // store password has 17 bytes in UTF-8 and encodes to 23 characters, the last of which holds
    // only four of its bits; in a longer text the other two bits come from the next byte. Dropping
    // two characters leaves 21 that stay the same whatever follows, if the password starts on a
    // three-byte group.
    b.chop(2);
    forms.append({QStringLiteral("Base64"), b});
    // The URL alphabet differs only in using - and _ for + and /. When neither occurs, this form
    // repeats the one before it, which costs a second search and changes no result.
    QByteArray u = raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    u.chop(2);
    forms.append({QStringLiteral("Base64url"), u});
  }
  QString dec, hex;
  for (QChar c : secret) {
    // ASCII characters stay as they are and others become references, so omega gives &#937; here
    // and &#x3a9; in the next line. The results are pure ASCII, so the later conversion to Latin-1
    // loses nothing.
    dec += c.unicode() < 128 ? QString(c) : QStringLiteral("&#%1;").arg(c.unicode());
    hex += c.unicode() < 128 ? QString(c) : QStringLiteral("&#x%1;").arg(c.unicode(), 0, 16);
  }
  forms.append({QStringLiteral("character reference"), dec.toLatin1()});
  forms.append({QStringLiteral("character reference"), hex.toLatin1()});
  forms.append({QStringLiteral("character reference"), hex.toUpper().replace("&#X", "&#x").toLatin1()});
  return forms;
}

// Where `bytes` shows a password ("" when nowhere).
QString Leak(const QByteArray& bytes) {
  // Stops at the first hit, so an input that shows several passwords is reported with one of them.
  // The answer names the password and the form it was found in, which tells the maintainer what
  // kind of writer to look for.
  for (const QString& secret : kSecrets)
    for (const auto& form : Forms(secret))
      if (bytes.contains(form.second)) return secret + QStringLiteral(" as ") + form.first;
  return {};
}

// Global because a Qt message handler is a plain function and cannot carry state of its own. The
// test clears it before the flows and searches it after them.
QByteArray g_messages;
// Messages are kept as UTF-8, one of the forms Leak() looks for. While this handler is installed
// they are not printed, so this buffer is the only place to find them.
void CaptureMessages(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages += text.toUtf8() + '\n'; }

// Sends this process's standard output and error to a file while alive.
class OutputCapture {
 public:
  // Flushing first sends text already buffered to the old destination instead of the file. The
  // redirection is done on descriptors 1 and 2, not on the C streams, so child processes that
  // inherit them write to the file as well. The duplicates keep the original targets for the
  // destructor.
  explicit OutputCapture(const QString& file) {
    fflush(stdout);
    fflush(stderr);
    fd_ = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    saved1_ = ::dup(1);
    saved2_ = ::dup(2);
    ::dup2(fd_, 1);
    ::dup2(fd_, 2);
  }
  // The flush has to come before the descriptors are switched back. Otherwise text still in the
  // buffers would go to the real output and be missing from the file that is searched.
  ~OutputCapture() {
    fflush(stdout);
    fflush(stderr);
    ::dup2(saved1_, 1);
    ::dup2(saved2_, 2);
    ::close(saved1_);
    ::close(saved2_);
    ::close(fd_);
  }

 private:
  int fd_ = -1, saved1_ = -1, saved2_ = -1;
};

}  // namespace

class TestProgramsSecrets : public QObject {
  Q_OBJECT

 private slots:
  void passwordsLeaveNoTrace() {
    // Looked up before PATH is changed below. The canonical path follows symbolic links, so the
    // link made in the test's JDK folder points straight at the real program; it is empty when
    // keytool is not found.
    const QString keytool = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("keytool"))).canonicalFilePath();
    QB_REQUIRE(!keytool.isEmpty(), "keytool");
    QTemporaryDir tmp;
    const QString t = tmp.path();
    Dialogs::setTestMode(true);
    // The test keeps its own shared pointer because the lists of recorded requests are read after
    // the runner has been taken out of use.
    auto runner = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner);
    const QString bin = t + QStringLiteral("/bin");
    FakeTerminal(bin);
    MakeExecutable(bin + QStringLiteral("/x-terminal-emulator"), ReadAll(bin + QStringLiteral("/xterm")));
    // The test's folder goes in front of the old value, so its terminal scripts are found before
    // any installed terminal while the other tools stay reachable.
    qputenv("PATH", bin.toLocal8Bit() + ":" + qgetenv("PATH"));
    // A file written under a relative name now lands inside the tree that is searched later.
    QDir::setCurrent(t);

    // Tools: stand-ins that say something, the real keytool.
    const QString air = t + QStringLiteral("/air"), sdk = t + QStringLiteral("/sdk");
    MakeExecutable(air + QStringLiteral("/bin/adt"), "#!/bin/sh\necho \"adt ran\"\n");
    // The script walks through its arguments and takes the word after --path as the project
    // folder: with "--path /w/LameX" it creates /w/LameX/src, res, libs and so on, and an empty
    // build.xml. Other arguments are ignored.
    MakeExecutable(sdk + QStringLiteral("/tools/android"),
                   "#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --path ] && path=$2; shift; done\n"
                   "mkdir -p \"$path/src/com/lame/app\"\n"
                   "for d in src res/layout res/values libs bin; do mkdir -p \"$path/$d\"; done\n"
                   "printf '<project/>\\n' > \"$path/build.xml\"\necho created\n");
    const QString ant = t + QStringLiteral("/ant/bin/ant");
    MakeExecutable(ant, "#!/bin/sh\necho \"ant $*\" > /dev/null\necho BUILD SUCCESSFUL\n");
    const QString jdk = t + QStringLiteral("/jdk");
    QDir().mkpath(jdk + QStringLiteral("/bin"));
    // The keystore and certificate are really created, while java beside it is an empty script.
    // The keystore must be genuine because a later flow signs with it.
    QVERIFY(QFile::link(keytool, jdk + QStringLiteral("/bin/keytool")));
    MakeExecutable(jdk + QStringLiteral("/bin/java"), "#!/bin/sh\n");

    // Each program gets a folder of its own inside the temporary tree, so the settings it saves
    // there are covered by the search.
    const QString qprog = t + QStringLiteral("/quillbox/"), lprog = t + QStringLiteral("/loomwright/");
    QDir().mkpath(lprog + QStringLiteral("Res"));
    for (const char* file : {"Res/Android.core", "Res/Kindle.core", "Res/EmptyProject.png", "Res/EmptyApp.png"})
      QFile::copy(QStringLiteral(QB_PROGRAM_DIR "/") + file, lprog + file);
    QDir().mkpath(qprog + QStringLiteral("Res"));
    QFile::copy(QStringLiteral(QB_SOURCE_DIR "/res/Res/DefaultAndroid.xml"),
                qprog + QStringLiteral("Res/DefaultAndroid.xml"));

    QStringList logs;
    QStringList consoleOutput;
    g_messages.clear();
    const QtMessageHandler oldHandler = qInstallMessageHandler(CaptureMessages);
    // A failing QVERIFY inside this lambda returns from the lambda only, not from the test. The
    // caller therefore has to ask for currentTestFailed() after running it.
    const auto flows = [&] {
      // --- Quillbox: "Create certificate", then Build APK with a password.
      qb::SetProgramFolder(qprog);
      {
        TMainForm form;
        qbtest::Find<QLineEdit>(&form, "Java")->setText(jdk + QStringLiteral("/bin/"));
        // The answers are set before the click because the handler asks for them while it runs:
        // first the name, then the password and its repetition.
        Dialogs::setNextText(QStringLiteral("Jane Doe"));
        Dialogs::setNextText(kCertPass);
        Dialogs::setNextText(kCertPass);
        QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "CreateCertificate"), "click"));
        qbtest::Find<QLineEdit>(&form, "AirSDK")->setText(air);
        QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "SaveConfig"), "click"));

        const QString root = t + QStringLiteral("/game/");
        QDir().mkpath(root);
        QVERIFY(qb::WriteFileAtomic(root + QStringLiteral("app.xml"), "<application/>"));
        QVERIFY(qb::WriteFileAtomic(root + QStringLiteral("Game.swf"), "swf"));
        qbtest::Find<QLineEdit>(&form, "AppXML")->setText(root + QStringLiteral("app.xml"));
        qbtest::Find<QLineEdit>(&form, "MainFile")->setText(QStringLiteral("Game.swf"));
        qbtest::Find<QLineEdit>(&form, "APKFile")->setText(t + QStringLiteral("/Game.apk"));
        qbtest::Find<QLineEdit>(&form, "PassEdit")->setText(kBuildPass);
        QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"));
        // The text is copied out here since the form, and its memos with it, is destroyed at the
        // end of this block.
        logs << qbtest::Find<QPlainTextEdit>(&form, "CMemo")->toPlainText()
             << qbtest::Find<QPlainTextEdit>(&form, "ADBMemo")->toPlainText();
      }

      // --- Loomwright: new keystore, remembered passwords, build run.
      qb::SetProgramFolder(lprog);
      {
        TAndroidBox box;
        qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
        qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(sdk);
        qbtest::Find<QLineEdit>(&box, "ANT")->setText(ant);
        qbtest::Find<QRadioButton>(&box, "NewStore")->setChecked(true);
        qbtest::Find<QLineEdit>(&box, "storefile")->setText(t + QStringLiteral("/my.keystore"));
        qbtest::Find<QLineEdit>(&box, "storepass1")->setText(kStorePass);
        qbtest::Find<QLineEdit>(&box, "storepass2")->setText(kStorePass);
        qbtest::Find<QLineEdit>(&box, "kalias")->setText(QStringLiteral("lame"));
        qbtest::Find<QLineEdit>(&box, "keypass1")->setText(kKeyPass);
        qbtest::Find<QLineEdit>(&box, "keypass2")->setText(kKeyPass);
        qbtest::Find<QLineEdit>(&box, "fullname")->setText(QStringLiteral("Jane Doe"));
        qbtest::Find<QLineEdit>(&box, "country")->setText(QStringLiteral("LV"));
        qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
        qbtest::Find<QCheckBox>(&box, "SavePass")->setChecked(true);
        qbtest::Find<QCheckBox>(&box, "DefStore")->setChecked(true);

        const QString workspace = t + QStringLiteral("/work");
        QDir().mkpath(workspace);
        // The project name "Lame X" gives a folder without the space, LameX, which the paths below
        // and the later checks rely on.
        qbtest::FillProjectPage(&box, workspace, QStringLiteral("Lame X"), QStringLiteral("android-19"));
        qbtest::Find<QAbstractButton>(&box, "NextTab4")->click();
        QVERIFY(qb::WriteFileAtomic(workspace + QStringLiteral("/LameX/assets/index.html"), "<html/>"));
        qbtest::Find<QRadioButton>(&box, "LocalApp")->setChecked(true);
        qbtest::Find<QLineEdit>(&box, "AppURL")->setText(QStringLiteral("index.html"));
        qbtest::Find<QAbstractButton>(&box, "BuildAppBtn")->click();
        logs << qbtest::Find<QPlainTextEdit>(&box, "CMemo")->toPlainText();
        QVERIFY(box.settingsChanged());  // saved as the window closes
      }

      // --- Loomwright with an SDK of today: the tools run from the window,
      // apksigner signs with the keystore made above.
      {
        const qbtest::TestSdk current = qbtest::MakeCurrentSdk(t + QStringLiteral("/current-sdk"));
        QVERIFY2(current.error.isEmpty(), qPrintable(current.error));
        TAndroidBox box;
        qbtest::Find<QLineEdit>(&box, "JDK")->setText(qbtest::JdkFolder());
        qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(current.folder);
        qbtest::Find<QLineEdit>(&box, "storefile")->setText(t + QStringLiteral("/my.keystore"));
        // The fields for an existing keystore are filled in here, with the file, alias and
        // passwords the previous flow used when it made my.keystore. The two blocks therefore
        // cannot change places.
        qbtest::Find<QLineEdit>(&box, "storepass1")->setText(kStorePass);
        qbtest::Find<QLineEdit>(&box, "KeyAlias")->setText(QStringLiteral("lame"));
        qbtest::Find<QLineEdit>(&box, "PassEdit")->setText(kKeyPass);
        const QString workspace = t + QStringLiteral("/work-current");
        QDir().mkpath(workspace);
        qbtest::FillProjectPage(&box, workspace, QStringLiteral("Lame X"), QStringLiteral("android-34"));
        qbtest::Find<QAbstractButton>(&box, "NextTab4")->click();
        qbtest::Find<QRadioButton>(&box, "OnlineApp")->setChecked(true);
        qbtest::Find<QLineEdit>(&box, "AppURL")->setText(QStringLiteral("https://example.com/"));
        qbtest::Find<QAbstractButton>(&box, "BuildAppBtn")->click();
        logs << qbtest::Find<QPlainTextEdit>(&box, "CMemo")->toPlainText();

        // The project the window wrote, built again from the command line.
        qb::cli::CommandLineIo io;
        // Both output streams of the command line go into the same list as the window logs, so one
        // search covers them all and a failed build can print them.
        io.out = [&logs](const QString& line) { logs << line; };
        io.err = io.out;
        // The passwords are handed over in the environment given to the command line; the argument
        // lists below contain none.
        io.environment.insert(QStringLiteral("LOOMWRIGHT_STOREPASS"), kStorePass);
        io.environment.insert(QStringLiteral("LOOMWRIGHT_KEYPASS"), kKeyPass);
        // The window has already built this APK. Removing it makes the later check for the file
        // prove that the command line built it again.
        QFile::remove(workspace + QStringLiteral("/LameX/APK-Final/LameX.apk"));
        const int code =
            lw::cli::RunCommandLine({QStringLiteral("build"), workspace + QStringLiteral("/LameX/LameX.lwproj"),
                                     QStringLiteral("--sdk"), current.folder, QStringLiteral("--jdk"),
                                     qbtest::JdkFolder()},
                                    io);
        QVERIFY2(code == 0, qPrintable(logs.join('\n')));
        // And as an App Bundle: jarsigner signs it, keytool lists the key.
        const int bundleCode =
            lw::cli::RunCommandLine({QStringLiteral("build"), workspace + QStringLiteral("/LameX/LameX.lwproj"),
                                     QStringLiteral("--sdk"), current.folder, QStringLiteral("--jdk"),
                                     qbtest::JdkFolder(), QStringLiteral("--package"), QStringLiteral("aab")},
                                    io);
        QVERIFY2(bundleCode == 0, qPrintable(logs.join('\n')));
      }
      // Reset only now because the first Loomwright window saves its settings when it is
      // destroyed, and they must go to the folder set above.
      qb::SetProgramFolder(QString());

      // The consoles run as the terminal would run them.
      for (const qb::ProcessSpec& s : runner->detached)
        if (s.arguments.contains(QStringLiteral("/bin/sh")))
          consoleOutput << RunLikeConsole(s.program, s.arguments, s.workingDirectory, s.environment);
    };
    {
      // The inner block ends the capture before anything is reported. Otherwise the messages about
      // failures further down would vanish into the file.
      OutputCapture capture(t + QStringLiteral("/program-output.txt"));
      flows();
    }
    qInstallMessageHandler(oldHandler);
    // Reached with a failure, the flows may have stopped halfway, before the program folder was
    // reset, so the global settings are put back here. The failure text itself was written while
    // output was redirected, which is why the captured file is given as the message.
    if (QTest::currentTestFailed()) {
      qb::SetProgramFolder(QString());
      qb::SetProcessRunner(nullptr);
      QDir::setCurrent(QDir::tempPath());
      QFAIL(ReadAll(t + QStringLiteral("/program-output.txt")).constData());
    }
    qb::SetProcessRunner(nullptr);
    // Leaves the temporary folder, which is deleted when the test function ends.
    QDir::setCurrent(QDir::tempPath());

    // The flows did happen.
    QVERIFY2(QFileInfo(qprog + QStringLiteral("Certificate/certificate.p12")).isFile(), qPrintable(logs.join('\n')));
    // These files are the proof that each flow ran to its result. Without them a flow that stopped
    // quietly would leave nothing to find, and the search would pass.
    QVERIFY(QFileInfo(t + QStringLiteral("/game/MakeAPK.sh")).isFile());
    QVERIFY(QFileInfo(t + QStringLiteral("/my.keystore")).isFile());
    QVERIFY(QFileInfo(t + QStringLiteral("/work/LameX/build.sh")).isFile());
    QVERIFY(QFileInfo(t + QStringLiteral("/work/LameX/ant.properties")).isFile());
    QVERIFY2(QFileInfo(t + QStringLiteral("/work-current/LameX/APK-Final/LameX.apk")).isFile(),
             qPrintable(logs.join('\n')));
    QVERIFY2(QFileInfo(t + QStringLiteral("/work-current/LameX/APK-Final/LameX.aab")).isFile(),
             qPrintable(logs.join('\n')));
    // One console script comes from the Quillbox build and one from the Loomwright build with Ant;
    // the flow with the current SDK runs its tools from the window instead.
    QCOMPARE(consoleOutput.size(), 2);

    // The remembered passwords are kept in their protected form only.
    pugi::xml_document settings;
    QString error;
    QVERIFY2(qb::xml::LoadFile(settings, lprog + QStringLiteral("Res/Android.xml"), &error), qPrintable(error));
    const pugi::xml_node android = settings.document_element().child("Android");
    const QString storedStore = QString::fromUtf8(android.child("StorePass").text().get());
    const QString storedKey = QString::fromUtf8(android.child("KeyPass").text().get());
    QVERIFY2(!storedStore.isEmpty() && !storedKey.isEmpty(), "the passwords were not remembered");
    // Reading the stored text back to the original password shows that the protected form can be
    // used again. That the file does not also hold the password in clear is left to the file
    // search below, as the file lies inside the test's tree.
    QCOMPARE(lw::ReadStoredPassword(storedStore).text, kStorePass);
    QCOMPARE(lw::ReadStoredPassword(storedKey).text, kKeyPass);
    // Who may read them: the user alone, as the new keystore.
    for (const QString& secret : {lprog + QStringLiteral("Res/Android.xml"), t + QStringLiteral("/my.keystore")})
      QVERIFY2((QFile::permissions(secret) & 0x0FFF) == (QFileDevice::ReadUser | QFileDevice::WriteUser),
               qPrintable(secret));

    // Files: the test's tree and the user's folders.
    QStringList leaks;
    for (const QString& top : {t, QDir::homePath(), qEnvironmentVariable("XDG_CONFIG_HOME"),
                               qEnvironmentVariable("XDG_DATA_HOME"), qEnvironmentVariable("XDG_CACHE_HOME")}) {
      // An XDG variable that is not set gives an empty string and is passed over.
      if (top.isEmpty()) continue;
      // Hidden files are included because settings often live in dot files. Symbolic links are
      // left out, so the linked keytool is not read.
      QDirIterator it(top, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QString file = it.next();
        const QString leak = Leak(ReadAll(file));
        if (!leak.isEmpty()) leaks << file + QStringLiteral(": ") + leak;
      }
    }
    // Process requests: never in a program or argument.
    for (const qb::ProcessSpec& s : runner->runs + runner->detached) {
      // The environment is left out on purpose, as it is the one place where a password may stand.
      // The line break between the parts keeps two neighbouring arguments from forming a match
      // together.
      const QString leak = Leak((QStringList{s.program, s.workingDirectory} + s.arguments).join('\n').toUtf8());
      if (!leak.isEmpty()) leaks << QStringLiteral("arguments of ") + s.program + QStringLiteral(": ") + leak;
    }
    const QString logLeak = Leak(logs.join('\n').toUtf8());
    if (!logLeak.isEmpty()) leaks << QStringLiteral("window log: ") + logLeak;
    const QString outLeak = Leak(consoleOutput.join('\n').toUtf8());
    if (!outLeak.isEmpty()) leaks << QStringLiteral("console output: ") + outLeak;
    // Joins the Qt messages with what the process and its children wrote to standard output and
    // error during the flows.
    const QString msgLeak = Leak(g_messages + ReadAll(t + QStringLiteral("/program-output.txt")));
    if (!msgLeak.isEmpty()) leaks << QStringLiteral("program output: ") + msgLeak;
    // Leaks are collected first and checked once, so a failing run lists every place found and not
    // just the first.
    QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join('\n')));

    // The passwords did reach the children that need them, by environment.
    bool buildConsole = false, antConsole = false, certificate = false, keystore = false, apksigner = false,
         jarsigner = false, fingerprint = false;
    for (const qb::ProcessSpec& s : runner->runs + runner->detached) {
      // Each flag stays true once a single request matches. A variable that is absent reads as an
      // empty string and so never equals a password.
      buildConsole |= s.environment.value(QLatin1String(qb::quillbox::kPasswordVariable)) == kBuildPass;
      antConsole |= s.environment.value(QLatin1String(lw::kStorePasswordVariable)) == kStorePass &&
                    s.environment.value(QLatin1String(lw::kKeyPasswordVariable)) == kKeyPass;
      certificate |= s.environment.value(QLatin1String(qb::quillbox::kKeytoolPasswordVariable)) == kCertPass;
      // Creating the keystore uses other variable names than signing does. Both passwords must be
      // present in the same request for the flag to be set.
      keystore |= s.environment.value(QLatin1String(lw::kStorePassVariable)) == kStorePass &&
                  s.environment.value(QLatin1String(lw::kKeyPassVariable)) == kKeyPass;
      apksigner |= s.arguments.contains(QStringLiteral("sign")) &&
                   s.environment.value(QLatin1String(lw::kStorePasswordVariable)) == kStorePass &&
                   s.environment.value(QLatin1String(lw::kKeyPasswordVariable)) == kKeyPass;
      // Only the file name is compared, since the tools are started by full paths that depend on
      // the JDK folder.
      const QString program = QFileInfo(s.program).fileName();
      jarsigner |= program == QStringLiteral("jarsigner") && s.arguments.contains(QStringLiteral("-signedjar")) &&
                   s.environment.value(QLatin1String(lw::kStorePasswordVariable)) == kStorePass &&
                   s.environment.value(QLatin1String(lw::kKeyPasswordVariable)) == kKeyPass;
      // Listing a keystore entry is checked for the store password alone; the key password is not
      // asked for here.
      fingerprint |= program == QStringLiteral("keytool") && s.arguments.contains(QStringLiteral("-list")) &&
                     s.environment.value(QLatin1String(lw::kStorePasswordVariable)) == kStorePass;
    }
    // Together with the search above this shows both sides: the passwords were really in use, and
    // they travelled only by environment.
    QVERIFY(buildConsole && antConsole && certificate && keystore && apksigner);
    QVERIFY(jarsigner && fingerprint);
  }
};

QTEST_MAIN(TestProgramsSecrets)
#include "test_programs_secrets.moc"
