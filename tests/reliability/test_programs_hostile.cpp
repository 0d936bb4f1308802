// Hostile names and passwords through every path that starts a tool or
// writes a script, run for real against stand-ins that record the arguments
// and environment they receive. Every hostile text also tries to create a
// canary file; none may ever appear.
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "ant_build.h"
#include "android_form.h"
#include "signing_secrets.h"
#include "text_file.h"
#include "find_child.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include "build_script.h"
#include "certificate.h"
#include "dialogs.h"
#include "find_child.h"
#include "main_form.h"
#include "program_folder.h"
#include "rel_fixtures.h"
#include "require_tool.h"
#include "shell_menu.h"
#include "tool_paths.h"

using qb::Dialogs;
using namespace rel;

namespace {

// One value of a distinguished name back from its escaped form; false when
// a character with a meaning in the name syntax stands unescaped.
bool UnescapeDnValue(const QString& escaped, QString* value) {
  // The output is emptied first and filled as the scan goes, so after a false return it holds the
  // part read so far. ParseDn drops it in that case.
  value->clear();
  for (int i = 0; i < escaped.size(); ++i) {
    const QChar c = escaped[i];
    if (c == QLatin1Char('\\')) {
      // The backslash itself is skipped and the next character is taken literally, whatever it is:
      // a\;b gives a;b. A backslash with nothing after it is a broken escape and fails the whole
      // value.
      if (++i >= escaped.size()) return false;
      *value += escaped[i];
      continue;
    }
    // Escaped characters never get here, so one of these is a separator or quote that was written
    // raw. With a;b the scan stops at the semicolon and returns false.
    if (QStringLiteral(",+\"<>;=\\").contains(c)) return false;
    *value += c;
  }
  return true;
}

// "k=v, k=v, ..." split at the unescaped commas into (key, value) pairs.
QList<QPair<QString, QString>> ParseDn(const QString& dn) {
  // The text is split first and unescaped second. Parts keep their backslashes, since once these
  // are gone an escaped comma looks like a separator. CN=a\,b, OU=c gives the parts "CN=a\,b" and
  // " OU=c", and then the pairs (cn, "a,b") and (ou, "c").
  QStringList parts;
  QString part;
  for (int i = 0; i < dn.size(); ++i) {
    // Both characters of an escape are copied together, so the second one is never tested as a
    // comma. A backslash at the very end has no partner, goes through the last branch and is
    // refused later by UnescapeDnValue.
    if (dn[i] == QLatin1Char('\\') && i + 1 < dn.size()) {
      part += dn[i];
      part += dn[++i];
    } else if (dn[i] == QLatin1Char(',')) {
      parts << part;
      part.clear();
    } else {
      part += dn[i];
    }
  }
  // The last part has no comma after it and is added here. An empty name therefore yields one
  // empty part, which has no equals sign and makes the result empty.
  parts << part;
  QList<QPair<QString, QString>> out;
  for (QString p : parts) {
    while (p.startsWith(QLatin1Char(' '))) p.remove(0, 1);
    // The first equals sign ends the key; a later one has to be escaped or the value is refused.
    // Only blanks before the key were removed, so a value's trailing blank, as in the "blanks"
    // row, survives for the comparison.
    const int eq = p.indexOf(QLatin1Char('='));
    QString value;
    // One bad part empties the whole list instead of being left out, so a caller's check on the
    // size or on emptiness notices it.
    if (eq < 0 || !UnescapeDnValue(p.mid(eq + 1), &value)) return {};
    // Keys are lower-cased so that callers can compare with "cn" or "c" however the name was
    // written.
    out.append({p.left(eq).toLower(), value});
  }
  return out;
}

// The value of a desktop entry key with the string escapes undone.
QString DesktopValue(const QString& raw) {
  // This undoes the outer of two layers of escaping; ExecArguments undoes the inner one. A dollar
  // sign stored as "\\$" inside the quotes becomes "\$" here and a plain $ there, so the two must
  // run in this order.
  QString out;
  for (int i = 0; i < raw.size(); ++i) {
    // A backslash that ends the text has no partner and is copied as an ordinary character, which
    // also keeps the read of the next character in range.
    if (raw[i] != QLatin1Char('\\') || i + 1 >= raw.size()) {
      out += raw[i];
      continue;
    }
    const QChar n = raw[++i];
    // Four letters stand for a blank or a control character. Any other character after the
    // backslash stands for itself, which is how a doubled backslash becomes a single one.
    out += n == QLatin1Char('s')   ? QChar(' ')
           : n == QLatin1Char('n') ? QChar('\n')
           : n == QLatin1Char('t') ? QChar('\t')
           : n == QLatin1Char('r') ? QChar('\r')
                                   : n;
  }
  return out;
}

// The program and arguments an Exec value runs for `file`, following the
// Desktop Entry rules (quoted arguments, backslash before " ` $ \ inside
// quotes, %% and %f). Empty when the value breaks the rules.
QStringList ExecArguments(const QString& exec, const QString& file) {
  // The work takes two passes: quotes and blanks first make the words, then the percent codes are
  // replaced inside each finished word. An empty list means the value broke a rule, so it can't be
  // mistaken for a command with arguments.
  QStringList words;
  QString word;
  // This flag is kept apart from the word's text because a quoted empty string is an argument too:
  // a "" b gives three words, while a run of blanks between words adds none.
  bool inWord = false;
  for (int i = 0; i < exec.size(); ++i) {
    const QChar c = exec[i];
    if (c == QLatin1Char(' ')) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else if (c == QLatin1Char('"')) {
      // Quotes can open in the middle of a word, and the word goes on after they close: a"b c"d
      // becomes the single word ab cd.
      inWord = true;
      // The loop has no end condition of its own; it leaves at the closing quote or returns when
      // the text runs out first. After the break, i stands on the closing quote and the outer loop
      // steps past it.
      for (++i;; ++i) {
        if (i >= exec.size()) return {};
        const QChar q = exec[i];
        if (q == QLatin1Char('"')) break;
        if (q == QLatin1Char('\\')) {
          // Inside quotes a backslash may stand only before a double quote, backquote, dollar sign
          // or backslash. Accepting other pairs would let a wrongly escaped Exec line pass the
          // test.
          if (i + 1 >= exec.size() || !QStringLiteral("\"`$\\").contains(exec[i + 1])) return {};
          word += exec[++i];
        } else if (q == QLatin1Char('`') || q == QLatin1Char('$')) {
          return {};  // reserved, must be escaped
        } else {
          word += q;
        }
      }
    } else {
      // Outside quotes these characters are reserved, so their presence means the writer failed to
      // quote the argument. The percent sign is not in the list, because it is dealt with in the
      // second pass.
      if (QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c)) return {};
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  // The file path goes in after the words are fixed, so its blanks, quotes and percent signs are
  // not read as syntax. In a word %%f the first two characters give one percent sign and the f is
  // copied, so the result is %f and not the path.
  QStringList args;
  for (const QString& w : words) {
    QString a;
    for (int i = 0; i < w.size(); ++i) {
      if (w[i] == QLatin1Char('%') && i + 1 < w.size()) {
        const QChar code = w[++i];
        if (code == QLatin1Char('%'))
          a += QLatin1Char('%');
        else if (code == QLatin1Char('f'))
          a += file;
        else
          return {};
      } else {
        a += w[i];
      }
    }
    args << a;
  }
  return args;
}

// Only the blank character is removed: "two  words " becomes "twowords", but the line breaks of
// the "newline" row stay. It makes names for the main file, which the window refuses when it has
// blanks.
QString WithoutBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

}  // namespace

// Each test slot runs once per hostile row, with init() before and cleanup() after it. top_ lives
// for the whole run and holds the fake terminals and the template folder; case_ lies inside it and
// is replaced for each row, so records and detached commands of one row can't be taken for those
// of another.
class TestProgramsHostile : public QObject {
  Q_OBJECT

  QTemporaryDir top_;
  // Stands first on PATH from initTestCase() on, and holds the fake terminals under two names.
  QString bin_;
  // Shared with the program through SetProcessRunner. The tests read the consoles the windows
  // started from its detached list, which is fresh for each row.
  std::shared_ptr<RecordingRunner> runner_;
  std::unique_ptr<QTemporaryDir> case_;
  QString base_;  // this case's folder
  QString rec_;   // where the stand-ins write their records

  // The closing slash is part of the value, since file names are appended to it directly.
  QString templatesProgram() const { return top_.path() + QStringLiteral("/lw-prog/"); }

  // The case folder lies inside top_, so a canary made there appears twice in the message.
  // QVERIFY2 returns from this helper only: the row is marked as failed, but a caller that has
  // more steps carries on with them.
  void verifyNoCanary() {
    const QStringList found = Canaries(base_) + Canaries(top_.path());
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a command ran: ") + found.join(QLatin1Char(' '))));
  }

 private slots:
  void initTestCase() {
    QVERIFY(top_.isValid());
    Dialogs::setTestMode(true);
    bin_ = top_.path() + QStringLiteral("/bin");
    FakeTerminal(bin_);
    // The same script under a second name, so a lookup of either terminal name on PATH finds a
    // fake. Both drop their first argument and execute the rest, which keeps each argument as it
    // was passed.
    MakeExecutable(bin_ + QStringLiteral("/x-terminal-emulator"), ReadAll(bin_ + QStringLiteral("/xterm")));
    qputenv("PATH", bin_.toLocal8Bit() + ":" + qgetenv("PATH"));
    // The folder is made first because QFile::copy does not create missing folders.
    QDir().mkpath(templatesProgram() + QStringLiteral("Res"));
    for (const char* file : {"Res/Android.core", "Res/Kindle.core", "Res/EmptyProject.png"})
      QVERIFY2(QFile::copy(QStringLiteral(QB_PROGRAM_DIR "/") + file, templatesProgram() + file), file);
  }

  void init() {
    // The case folder's own name is plain; the tests put the hostile text into names below it.
    case_ = std::make_unique<QTemporaryDir>(top_.path() + QStringLiteral("/case-XXXXXX"));
    base_ = case_->path();
    rec_ = base_ + QStringLiteral("/rec/");
    QDir().mkpath(rec_);
    // A relative canary made by anything run from here lands in the tree.
    QDir::setCurrent(base_);
    Dialogs::clearAsked();
    runner_ = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner_);
    qb::SetProgramFolder(templatesProgram());
  }
  // This runs after a failed row as well, so the next row does not inherit the runner or the
  // program folder. The current folder is moved away before case_.reset() deletes the case folder,
  // or the process would be left standing in a deleted one.
  void cleanup() {
    qb::SetProcessRunner(nullptr);
    qb::SetProgramFolder(QString());
    QDir::setCurrent(top_.path());
    case_.reset();
  }

  // Build APK: the package list through its handlers, the script written by
  // the window, the console it starts run as the terminal would, the
  // packager stand-in receiving exactly the intended arguments and the
  // password through its environment only.
  void quillboxBuildScript_data() { AddHostileRows(); }
  void quillboxBuildScript() {
    QFETCH(QString, value);
    // The root folder and descriptor keep their blanks, while the main file and the package
    // entries use nb. For "two  words " the folder ends in "/game two  words /" and the main file
    // is "maintwowords.swf".
    const QString n = NamePart(value), nb = WithoutBlanks(n);
    const QString root = base_ + QStringLiteral("/game ") + n + QLatin1Char('/');
    const QString descriptor = root + QStringLiteral("app ") + n + QStringLiteral(".xml");
    const QString mainName = QStringLiteral("main") + nb + QStringLiteral(".swf");
    QDir().mkpath(root);
    QVERIFY(qb::WriteFileAtomic(descriptor, "<application/>"));
    QVERIFY(qb::WriteFileAtomic(root + mainName, "swf"));
    const QString air = base_ + QStringLiteral("/air ") + n;
    StandIn(air + QStringLiteral("/bin/adt"), rec_ + QStringLiteral("adt"));
    const QString java = base_ + QStringLiteral("/java ") + n + QLatin1Char('/');
    const QString cert = base_ + QStringLiteral("/cert ") + n + QStringLiteral(".p12");
    const QString apk = base_ + QStringLiteral("/out ") + n + QStringLiteral(".apk");
    // The prefix matters for the searches below. The paths contain the bare hostile text too, so
    // looking for that alone would find it in the script's paths; "pw " followed by the value
    // occurs in none of the paths built here.
    const QString password = QStringLiteral("pw ") + value;

    TMainForm form;
    qbtest::Find<QLineEdit>(&form, "AirSDK")->setText(air);
    qbtest::Find<QLineEdit>(&form, "Java")->setText(java);
    qbtest::Find<QLineEdit>(&form, "Certificate")->setText(cert);
    qbtest::Find<QLineEdit>(&form, "AppXML")->setText(descriptor);
    qbtest::Find<QLineEdit>(&form, "APKFile")->setText(apk);
    qbtest::Find<QLineEdit>(&form, "PassEdit")->setText(password);
    // Filling in the fields could leave entries in the list, so it is emptied here and the count
    // after the click covers the click alone.
    Dialogs::clearAsked();

    // A main file name with blanks is refused before anything is written.
    qbtest::Find<QLineEdit>(&form, "MainFile")->setText(QStringLiteral("main ") + n + QStringLiteral(".swf"));
    // A true result says only that the click slot could be called. Whether the build was refused
    // or carried out shows in the dialogs and files checked next.
    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"));
    QCOMPARE(Dialogs::asked().size(), 1);
    QCOMPARE(Dialogs::lastAsked().text, QString::fromLatin1(qb::quillbox::kUnsafeFileName));
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("MakeAPK.sh")));
    qbtest::Find<QLineEdit>(&form, "MainFile")->setText(mainName);

    // Package entries go through the list's handlers.
    Dialogs::clearAsked();
    // The picker's answer has to be queued before the click that opens it, once for the file and
    // once for the folder.
    Dialogs::setNextFileName(root + QStringLiteral("pkg") + nb + QStringLiteral(".dat"));
    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "AddFile"), "click"));
    Dialogs::setNextFileName(root + QStringLiteral("dir") + nb);
    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "AddFolder"), "click"));
    QVERIFY2(Dialogs::asked().size() == 2, "the two pickers only");
    QCOMPARE(qbtest::Find<QListWidget>(&form, "FileBox")->count(), 2);

    Dialogs::clearAsked();
    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"));
    // The message may be built even when the check holds, so lastAsked() is called only if there
    // is a dialog to read.
    QVERIFY2(Dialogs::asked().isEmpty(),
             qPrintable(Dialogs::asked().isEmpty() ? QString() : Dialogs::lastAsked().text));
    const QString script = root + QStringLiteral("MakeAPK.sh");
    QVERIFY(QFileInfo::exists(script));
    QVERIFY2(!ReadAll(script).contains(password.toUtf8()), "the password is in the script");

    QCOMPARE(runner_->detached.size(), 1);
    const qb::ProcessSpec console = runner_->detached.first();
    QVERIFY(console.arguments.contains(script));
    for (const QString& a : console.arguments) QVERIFY(!a.contains(password));
    QCOMPARE(console.environment.value(QLatin1String(qb::quillbox::kPasswordVariable)), password);
    // The recorded console is run with its own folder and environment, so a quoting mistake in the
    // script or the terminal command would take effect here and show up in the packager's record
    // or as a canary.
    RunLikeConsole(console.program, console.arguments, console.workingDirectory, console.environment);

    const QString rec = rec_ + QStringLiteral("adt");
    QVERIFY2(Ran(rec), "the packager did not run");
    // The certificate and the APK are absolute paths; the descriptor, main file and package
    // entries are relative and depend on the working folder checked below. The folder is expected
    // ahead of the file although the file was added first.
    const QStringList expected = {QStringLiteral("-package"),
                                  QStringLiteral("-target"),
                                  QStringLiteral("apk"),
                                  QStringLiteral("-storetype"),
                                  QStringLiteral("pkcs12"),
                                  QStringLiteral("-keystore"),
                                  cert,
                                  QStringLiteral("-storepass"),
                                  password,
                                  apk,
                                  QStringLiteral("app ") + n + QStringLiteral(".xml"),
                                  mainName,
                                  QStringLiteral("dir") + nb,
                                  QStringLiteral("pkg") + nb + QStringLiteral(".dat")};
    QCOMPARE(RecordedArgs(rec), expected);
    const QMap<QString, QString> env = RecordedEnv(rec);
    // The script hands the password to adt as its -storepass only: adt's
    // environment, which its children inherit, holds no copy.
    QVERIFY2(!env.contains(QLatin1String(qb::quillbox::kPasswordVariable)), "adt inherited the password variable");
    // Iterating a QMap yields its values, so a copy of the password under some other variable name
    // is found too.
    for (const QString& value : env) QVERIFY2(!value.contains(password), "adt's environment holds the password");
    QVERIFY2(env.value(QStringLiteral("PATH")).startsWith(java + QLatin1Char(':')), "Java is not first on the path");
    // The record ends in one line break and root in one slash, so exactly one character is cut
    // from each. Trimming would be wrong: in the "newline" row the folder name itself ends in a
    // line break.
    QCOMPARE(QString::fromUtf8(ReadAll(rec + QStringLiteral(".cwd"))).chopped(1), root.chopped(1));
    verifyNoCanary();
  }

  // Install and preview: adb and adl get the paths as single arguments
  // through the process seam, their output reaches the memo.
  void quillboxDeviceTools_data() { AddHostileRows(); }
  void quillboxDeviceTools() {
    QFETCH(QString, value);
    const QString n = NamePart(value);
    const QString adb = base_ + QStringLiteral("/adb ") + n + QStringLiteral("/adb");
    const QString air = base_ + QStringLiteral("/air ") + n;
    StandIn(adb, rec_ + QStringLiteral("adb"));
    StandIn(air + QStringLiteral("/bin/adl"), rec_ + QStringLiteral("adl"));
    const QString apk = base_ + QStringLiteral("/inst ") + n + QStringLiteral(".apk");
    const QString descriptor = base_ + QStringLiteral("/app ") + n + QStringLiteral(".xml");

    TMainForm form;
    qbtest::Find<QLineEdit>(&form, "AndroidSDK")->setText(adb);
    qbtest::Find<QLineEdit>(&form, "AirSDK")->setText(air);
    qbtest::Find<QLineEdit>(&form, "APK")->setText(apk);
    qbtest::Find<QLineEdit>(&form, "XML")->setText(descriptor);
    qbtest::Find<QCheckBox>(&form, "nodebug")->setChecked(true);
    QVERIFY(qbtest::Find<QComboBox>(&form, "ScreenBox")->count() > 1);
    // The check before this makes sure that index 1 exists; its text is the screen size expected
    // after -screensize.
    qbtest::Find<QComboBox>(&form, "ScreenBox")->setCurrentIndex(1);
    Dialogs::clearAsked();

    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "InstallAPK"), "click"));
    // The record is read straight after the click, so the tool must have finished by the time the
    // click returns. No console is involved, unlike in the build.
    QCOMPARE(RecordedArgs(rec_ + QStringLiteral("adb")),
             QStringList({QStringLiteral("install"), QStringLiteral("-r"), apk}));
    QVERIFY(qbtest::Find<QPlainTextEdit>(&form, "ADBMemo")->toPlainText().contains(QStringLiteral("stand-in ran")));

    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "RunADL"), "click"));
    QCOMPARE(RecordedArgs(rec_ + QStringLiteral("adl")),
             QStringList({QStringLiteral("-nodebug"), QStringLiteral("-screensize"),
                          qbtest::Find<QComboBox>(&form, "ScreenBox")->itemText(1), descriptor}));
    QVERIFY(Dialogs::asked().isEmpty());
    verifyNoCanary();
  }

  // "Create certificate" with a hostile program folder, Java folder, name
  // and password: keytool gets the name as one escaped distinguished name
  // value and the password through its environment only.
  void quillboxCreateCertificate_data() { AddHostileRows(); }
  void quillboxCreateCertificate() {
    QFETCH(QString, value);
    const QString n = NamePart(value);
    const QString program = base_ + QStringLiteral("/prog ") + n + QLatin1Char('/');
    QDir().mkpath(program);
    // Replaces the folder set by init() before the form is made; the expected certificate path is
    // worked out from the same folder. cleanup() resets it.
    qb::SetProgramFolder(program);
    const QString java = base_ + QStringLiteral("/jdk ") + n + QLatin1Char('/');
    const QString rec = rec_ + QStringLiteral("keytool");
    StandIn(java + QStringLiteral("keytool"), rec,
            "while [ $# -gt 0 ]; do [ \"$1\" = -keystore ] && : > \"$2\"; shift; done");
    const QString name = QStringLiteral("Name ") + value;
    const QString password = QStringLiteral("pw ") + value;

    TMainForm form;
    qbtest::Find<QLineEdit>(&form, "Java")->setText(java);
    qbtest::Find<QPlainTextEdit>(&form, "CMemo")->clear();
    Dialogs::clearAsked();
    // The answers are used in the order they are queued: the name, the password, and the password
    // again for its confirmation.
    Dialogs::setNextText(name);
    Dialogs::setNextText(password);
    Dialogs::setNextText(password);
    QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "CreateCertificate"), "click"));

    const QString cert = qb::quillbox::CertificatePath(qb::HostFlavour(), program);
    QVERIFY2(Ran(rec), qPrintable(qbtest::Find<QPlainTextEdit>(&form, "CMemo")->toPlainText()));
    const QStringList args = RecordedArgs(rec);
    for (const QString& a : args) QVERIFY2(!a.contains(password), "the password is on keytool's command line");
    // Without this check a missing option would go unnoticed at first: indexOf gives -1, and -1 +
    // 1 would read argument 0 as if it were the path.
    QVERIFY(args.indexOf(QStringLiteral("-keystore")) >= 0);
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-keystore")) + 1), cert);
    const auto dn = ParseDn(args.value(args.indexOf(QStringLiteral("-dname")) + 1));
    // A quote, semicolon, angle bracket or backslash left unescaped in the name makes ParseDn
    // return nothing, so the size would be 0. Exactly one pair shows that the whole text stayed
    // one value.
    QCOMPARE(dn.size(), 1);
    QCOMPARE(dn.first().first, QStringLiteral("cn"));
    QCOMPARE(dn.first().second, name);
    QCOMPARE(RecordedEnv(rec).value(QLatin1String(qb::quillbox::kKeytoolPasswordVariable)), password);
    QCOMPARE(qbtest::Find<QLineEdit>(&form, "Certificate")->text(), cert);
    QVERIFY(!qbtest::Find<QPlainTextEdit>(&form, "CMemo")->toPlainText().contains(password));
    verifyNoCanary();
  }

  // The wizard's keystore creation: alias, store path, distinguished name
  // parts and both passwords, to a recording keytool, then to the real one.
  void loomwrightKeystore_data() { AddHostileRows(); }
  void loomwrightKeystore() {
    QFETCH(QString, value);
    const QString n = NamePart(value);
    const QString jdk = base_ + QStringLiteral("/jdk ") + n;
    const QString rec = rec_ + QStringLiteral("keytool");
    StandIn(jdk + QStringLiteral("/bin/keytool"), rec);
    const QString store = base_ + QStringLiteral("/store ") + n + QStringLiteral(".keystore");
    // Each value has its own prefix, so the store password, key password and alias can't be
    // swapped without a comparison failing.
    const QString storePass = QStringLiteral("sp ") + value, keyPass = QStringLiteral("kp ") + value;
    const QString alias = QStringLiteral("alias ") + value;

    TAndroidBox box;
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(store);
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText(storePass);
    qbtest::Find<QLineEdit>(&box, "storepass2")->setText(storePass);
    qbtest::Find<QLineEdit>(&box, "kalias")->setText(alias);
    qbtest::Find<QLineEdit>(&box, "keypass1")->setText(keyPass);
    qbtest::Find<QLineEdit>(&box, "keypass2")->setText(keyPass);
    qbtest::Find<QLineEdit>(&box, "fullname")->setText(QStringLiteral("Full ") + value);
    qbtest::Find<QLineEdit>(&box, "org")->setText(value);
    qbtest::Find<QLineEdit>(&box, "orgunit")->setText(value);
    qbtest::Find<QLineEdit>(&box, "city")->setText(value);
    qbtest::Find<QLineEdit>(&box, "state")->setText(value);
    // A country in a distinguished name is a two-letter code, so this field gets a plain value
    // instead of the hostile one.
    qbtest::Find<QLineEdit>(&box, "country")->setText(QStringLiteral("LV"));
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    QVERIFY2(Dialogs::asked().isEmpty(),
             qPrintable(Dialogs::asked().isEmpty() ? QString() : Dialogs::lastAsked().text));

    QVERIFY(Ran(rec));
    const QStringList args = RecordedArgs(rec);
    for (const QString& a : args)
      QVERIFY2(!a.contains(storePass) && !a.contains(keyPass), "a password is on keytool's command line");
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-alias")) + 1), alias);
    QCOMPARE(args.value(args.indexOf(QStringLiteral("-keystore")) + 1), store);
    const auto dn = ParseDn(args.value(args.indexOf(QStringLiteral("-dname")) + 1));
    QVERIFY2(!dn.isEmpty(), "the distinguished name does not parse");
    // The parts are matched by key and not by position: cn carries the full name, c the country,
    // and the other four the bare hostile text. The count of 6 after the loop catches a part that
    // was dropped.
    for (const auto& part : dn)
      QCOMPARE(part.second, part.first == QLatin1String("cn")  ? QStringLiteral("Full ") + value
                            : part.first == QLatin1String("c") ? QStringLiteral("LV")
                                                               : value);
    QCOMPARE(dn.size(), 6);
    const QMap<QString, QString> env = RecordedEnv(rec);
    // Both passwords are looked up among the values, so the names of the variables that carry them
    // are not fixed here.
    QVERIFY(env.values().contains(storePass));
    QVERIFY(env.values().contains(keyPass));
    verifyNoCanary();

    // The real keytool makes the store, which opens with those values.
    const QString keytool = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("keytool"))).canonicalFilePath();
    QB_REQUIRE(!keytool.isEmpty(), "keytool");
    QFile::remove(jdk + QStringLiteral("/bin/keytool"));
    QVERIFY(QFile::link(keytool, jdk + QStringLiteral("/bin/keytool")));
    qbtest::Find<QAbstractButton>(&box, "NextTab3")->click();
    QVERIFY2(QFileInfo(store).isFile(), qPrintable(qbtest::Find<QPlainTextEdit>(&box, "CMemo")->toPlainText()));
    int code = -1;
    // The password goes to the check through a variable as well, which keeps its quotes and line
    // breaks out of the command line. Exit code 0 means that the store opened with that password
    // and that the alias was found.
    const QString listing =
        RunLikeConsole(keytool,
                       {QStringLiteral("-list"), QStringLiteral("-keystore"), store, QStringLiteral("-storepass:env"),
                        QStringLiteral("REL_SP"), QStringLiteral("-alias"), alias},
                       base_, {{QStringLiteral("REL_SP"), storePass}}, &code);
    QVERIFY2(code == 0, qPrintable(listing));
    QVERIFY(listing.contains(QStringLiteral("PrivateKeyEntry")));
    verifyNoCanary();
  }

  // The build run: the SDK's create project with hostile workspace, SDK,
  // JDK and Ant folders, then build.sh run as the console would against a
  // recording ant; ant.properties read back by the real Ant.
  void loomwrightProjectAndAnt_data() { AddHostileRows(); }
  void loomwrightProjectAndAnt() {
    QFETCH(QString, value);
    const QString n = NamePart(value);
    const QString sdk = base_ + QStringLiteral("/sdk ") + n;
    StandIn(sdk + QStringLiteral("/tools/android"), rec_ + QStringLiteral("android"),
            "while [ $# -gt 0 ]; do [ \"$1\" = --path ] && path=$2; [ \"$1\" = --package ] && package=$2; shift; done\n"
            "mkdir -p \"$path/src/$(printf '%s' \"$package\" | tr . /)\"\n"
            "for d in src res/layout res/values libs bin res/drawable-hdpi res/drawable-mdpi res/drawable-ldpi "
            "res/drawable-xhdpi; do mkdir -p \"$path/$d\"; done\n"
            "printf '<project/>\\n' > \"$path/build.xml\"");
    const QString ant = base_ + QStringLiteral("/ant ") + n + QStringLiteral("/bin/ant");
    StandIn(ant, rec_ + QStringLiteral("ant"));
    const QString jdk = base_ + QStringLiteral("/jdk ") + n;
    const QString workspace = base_ + QStringLiteral("/work ") + n;
    QDir().mkpath(workspace);
    const QString store = base_ + QStringLiteral("/store ") + n + QStringLiteral(".keystore");
    QVERIFY(qb::WriteFileAtomic(store, "a keystore"));
    // keytool opens the store before the build: each value one argument.
    StandIn(jdk + QStringLiteral("/bin/keytool"), rec_ + QStringLiteral("keytool"));
    const QString alias = QStringLiteral("alias ") + value;
    const QString storePass = QStringLiteral("sp ") + value, keyPass = QStringLiteral("kp ") + value;

    TAndroidBox box;
    qbtest::Find<QLineEdit>(&box, "APKProject")->setText(QStringLiteral("LameX"));
    qbtest::Find<QLineEdit>(&box, "APKPath")->setText(workspace);
    qbtest::Find<QLineEdit>(&box, "APKName")->setText(QStringLiteral("App ") + value);
    qbtest::Find<QLineEdit>(&box, "APKID")->setText(QStringLiteral("com.lame.app"));
    qbtest::Find<QComboBox>(&box, "APIBox")->clear();
    // The list is filled by hand so that the result does not depend on an installed SDK; this text
    // is the --target expected below.
    qbtest::Find<QComboBox>(&box, "APIBox")->addItem(QStringLiteral("android-19"));
    qbtest::Find<QStackedWidget>(&box, "MyTabs")->setCurrentWidget(qbtest::Find<QWidget>(&box, "AndroidTab"));
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&box, "NextTab4")->click();
    QVERIFY2(qbtest::Find<QStackedWidget>(&box, "MyTabs")->currentIndex() == 4,
             qPrintable(QStringLiteral("the project page refused it: ") +
                        (Dialogs::asked().isEmpty() ? QString() : Dialogs::lastAsked().text)));
    const QString p = workspace + QStringLiteral("/LameX");
    // The page that AppURL names for the local application. It is written after the project page
    // was accepted and before the build is started.
    QVERIFY(qb::WriteFileAtomic(p + QStringLiteral("/assets/index.html"), "<html/>"));
    qbtest::Find<QLineEdit>(&box, "DroidSDK")->setText(sdk);
    qbtest::Find<QLineEdit>(&box, "JDK")->setText(jdk);
    qbtest::Find<QLineEdit>(&box, "ANT")->setText(ant);
    qbtest::Find<QLineEdit>(&box, "storefile")->setText(store);
    qbtest::Find<QLineEdit>(&box, "storepass1")->setText(storePass);
    // The build takes its alias and key password from KeyAlias and PassEdit, not from the kalias
    // and keypass1 fields that the keystore test fills.
    qbtest::Find<QLineEdit>(&box, "KeyAlias")->setText(alias);
    qbtest::Find<QLineEdit>(&box, "PassEdit")->setText(keyPass);
    qbtest::Find<QRadioButton>(&box, "LocalApp")->setChecked(true);
    qbtest::Find<QLineEdit>(&box, "AppURL")->setText(QStringLiteral("index.html"));
    Dialogs::clearAsked();
    qbtest::Find<QAbstractButton>(&box, "BuildAppBtn")->click();
    QVERIFY2(Dialogs::asked().isEmpty(),
             qPrintable(Dialogs::asked().isEmpty() ? QString() : Dialogs::lastAsked().text));

    // The workspace path, blanks and all, has to arrive as the single argument after --path. The
    // hostile application name from APKName is not among these arguments; the plain project name
    // is used for both --name and --activity.
    QCOMPARE(RecordedArgs(rec_ + QStringLiteral("android")),
             QStringList({QStringLiteral("-s"), QStringLiteral("create"), QStringLiteral("project"),
                          QStringLiteral("--target"), QStringLiteral("android-19"), QStringLiteral("--name"),
                          QStringLiteral("LameX"), QStringLiteral("--path"), p, QStringLiteral("--activity"),
                          QStringLiteral("LameX"), QStringLiteral("--package"), QStringLiteral("com.lame.app")}));
    // The last keytool run before the build: the key's algorithm, listed.
    QCOMPARE(RecordedArgs(rec_ + QStringLiteral("keytool")),
             QStringList({QStringLiteral("-J-Duser.language=en"), QStringLiteral("-J-Duser.country=US"),
                          QStringLiteral("-v"), QStringLiteral("-list"), QStringLiteral("-keystore"), store,
                          QStringLiteral("-alias"), alias, QStringLiteral("-storepass:env"),
                          QLatin1String(lw::kStorePassVariable)}));
    for (const char* file : {"ant.properties", "build.sh"}) {
      const QByteArray bytes = ReadAll(p + QLatin1Char('/') + QLatin1String(file));
      QVERIFY2(!bytes.contains(storePass.toUtf8()) && !bytes.contains(keyPass.toUtf8()), file);
    }

    QVERIFY(!runner_->detached.isEmpty());
    const qb::ProcessSpec console = runner_->detached.first();
    QVERIFY(console.arguments.contains(p + QStringLiteral("/build.sh")));
    RunLikeConsole(console.program, console.arguments, console.workingDirectory, console.environment);
    const QString rec = rec_ + QStringLiteral("ant");
    QVERIFY2(Ran(rec), "ant did not run");
    // The passwords reach Ant in its environment, as typed, and on no
    // command line.
    QCOMPARE(RecordedArgs(rec), QStringList({QStringLiteral("clean"), QStringLiteral("release")}));
    const QMap<QString, QString> env = RecordedEnv(rec);
    QCOMPARE(env.value(QLatin1String(lw::kStorePasswordVariable)), lw::AntEnvironmentText(storePass));
    QCOMPARE(env.value(QLatin1String(lw::kKeyPasswordVariable)), lw::AntEnvironmentText(keyPass));
    // The JDK field was filled without a closing slash, and the build is expected to add one.
    QCOMPARE(env.value(QStringLiteral("JAVA_HOME")), jdk + QLatin1Char('/'));
    QVERIFY(env.value(QStringLiteral("PATH")).startsWith(QFileInfo(ant).path() + QLatin1Char(':')));
    // p has no closing slash, so only the record's own line break is cut off, unlike in the
    // packager test.
    QCOMPARE(QString::fromUtf8(ReadAll(rec + QStringLiteral(".cwd"))).chopped(1), p);
    verifyNoCanary();

    // What Ant itself reads from ant.properties.
    QB_REQUIRE(!QStandardPaths::findExecutable(QStringLiteral("ant"), {QStringLiteral("/usr/bin")}).isEmpty(), "ant");
    // The properties file is copied to a folder of its own, so that the small build file written
    // there can read it without the project's build.xml.
    const QString probe = base_ + QStringLiteral("/probe");
    QDir().mkpath(probe);
    QVERIFY(QFile::copy(p + QStringLiteral("/ant.properties"), probe + QStringLiteral("/ant.properties")));
    // Ant leaves a reference to an unset property in the text as it stands, so a key missing from
    // the file shows up in the comparison. The result goes to a UTF-8 file because console output
    // would depend on the locale.
    QVERIFY(qb::WriteFileAtomic(probe + QStringLiteral("/build.xml"),
                                "<project default=\"p\"><property file=\"ant.properties\"/><target name=\"p\">"
                                "<echo file=\"out.txt\" encoding=\"UTF-8\" message=\"${key.store}|${key.alias}|"
                                "${out.final.file}\"/></target></project>"));
    int code = -1;
    const QString out = RunLikeConsole(QStringLiteral("/usr/bin/ant"), {QStringLiteral("-q")}, probe, {}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // ant.properties is read as ISO-8859-1 with backslash escapes and one
    // property per line: the values must be written in that syntax.
    QCOMPARE(QString::fromUtf8(ReadAll(probe + QStringLiteral("/out.txt"))),
             store + QLatin1Char('|') + alias + QStringLiteral("|APK-Final/LameX.apk"));
  }

  // The .apk file manager entries: the Exec lines run adb with the path as
  // one argument and the picked file as another; an adb path the format
  // cannot carry is refused with a message.
  void shellMenuEntries_data() { AddHostileRows(); }
  void shellMenuEntries() {
    QFETCH(QString, value);
    QFETCH(int, refusedBy);
    namespace qq = qb::quillbox;
    const QString adb = base_ + QStringLiteral("/adb ") + NamePart(value) + QStringLiteral("/adb");
    const QString picked = base_ + QStringLiteral("/picked ") + NamePart(value) + QStringLiteral(".apk");
    QString error;
    // No file exists at this adb path, and the entry's command is not run. The test reads the
    // written entry and works out the arguments it would give.
    const bool registered =
        qq::RegisterShellMenuFreedesktop(adb, QStringLiteral(QB_SOURCE_DIR "/res/Res/Android.ico"), &error);
    const QString data = qq::UserDataFolder();
    // A failing check returns from the function early, and the guard still removes the entries
    // then. Entries left behind would upset the refused row, which requires that the first file
    // does not exist.
    const auto cleanupMenu = qScopeGuard([] { qq::RemoveShellMenuFreedesktop(); });
    if (refusedBy & kRefusedByShellMenu) {
      QVERIFY2(!registered && !error.isEmpty(), "a line break in the adb path was accepted");
      // A refusal must come before anything is written, so the error text alone is not enough.
      QVERIFY(!QFileInfo::exists(data + QLatin1Char('/') + qq::ShellMenuFiles().first()));
      return;
    }
    QVERIFY2(registered, qPrintable(error));
    const QList<QPair<QString, QStringList>> entries = {
        {qq::ShellMenuFiles().at(0), {adb, QStringLiteral("install"), QStringLiteral("-r"), picked}},
        {qq::ShellMenuFiles().at(1), {adb, QStringLiteral("push"), picked, QStringLiteral("/mnt/sdcard")}}};
    for (const auto& entry : entries) {
      const QString file = data + QLatin1Char('/') + entry.first;
      const QStringList lines = QString::fromUtf8(ReadAll(file)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
      QStringList execs;
      for (const QString& line : lines) {
        // Every line that is not empty must be a group heading or a key with a value. A line break
        // that slipped out of the adb path would leave a piece of it on a line of its own.
        QVERIFY2(line.startsWith(QLatin1Char('[')) || line.contains(QLatin1Char('=')), qPrintable(line));
        if (line.startsWith(QLatin1String("Exec="))) execs << line.mid(5);
      }
      QCOMPARE(execs.size(), 1);
      // The string escapes are undone first and the Exec quoting after them. In the "percent" row
      // the adb path must be stored with each percent sign doubled, or the second step would meet
      // an unknown code and return an empty list.
      QCOMPARE(ExecArguments(DesktopValue(execs.first()), picked), entry.second);
      const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
      QB_REQUIRE(!validator.isEmpty(), "desktop-file-validate");
      int code = -1;
      const QString out = RunLikeConsole(validator, {file}, base_, {}, &code);
      // The output is searched as well as the exit code, so an error that the validator only
      // prints also fails the row.
      QVERIFY2(code == 0 && !out.contains(QLatin1String("error:")), qPrintable(out));
    }
    verifyNoCanary();
  }
};

// The tests create real windows, so they need the application object that this macro sets up
// before it runs the slots. The moc output is included below because the Q_OBJECT class is
// declared in a source file and not in a header.
QTEST_MAIN(TestProgramsHostile)
#include "test_programs_hostile.moc"
