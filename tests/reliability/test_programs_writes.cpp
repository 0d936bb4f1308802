// Writes that fail part-way: a full file system (emulated with a file size
// limit, so a write stops with EFBIG) and a folder that cannot take files
// (its path is held by a regular file). Every file the programs replace
// keeps its earlier content whole, and the message names the file.
#include <QDir>
#include <QAbstractButton>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtTest>
#include <csignal>
#include <memory>
#include <sys/resource.h>

#include "amazon_box.h"
#include "android_form.h"
#include "find_child.h"
#include "ant_build.h"
#include "build_script.h"
#include "chrome_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "main_form.h"
#include "pak_archive.h"
#include "program_folder.h"
#include "project_generator.h"
#include "rel_fixtures.h"
#include "tool_paths.h"
#include "webapp_icons.h"

using qb::Dialogs;
using namespace rel;

namespace {

// While alive, no file of this process may grow beyond `bytes`: writes past
// it fail with EFBIG, as on a full disk.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

constexpr rlim_t kRoom = 12;  // smaller than anything the programs write

QString LastMessage() {
  for (int i = Dialogs::asked().size() - 1; i >= 0; --i) {
    const auto& r = Dialogs::asked().at(i);
    if (r.kind == qb::DialogRequest::Kind::Error || r.kind == qb::DialogRequest::Kind::Message) return r.text;
  }
  return {};
}

QImage Picture(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(QColor(20, 120, 200));
  QPainter p(&img);
  p.fillRect(0, 0, w / 2, h / 3, QColor(250, 10, 10, 128));
  return img;
}

QList<QImage> LauncherIcons() {
  QList<QImage> icons;
  for (const auto& d : lw::LauncherDensities()) icons << Picture(d.first, d.first);
  return icons;
}

}  // namespace

class TestProgramsWrites : public QObject {
  Q_OBJECT

  std::unique_ptr<QTemporaryDir> dir_;
  std::shared_ptr<RecordingRunner> runner_;
  QString prog_;

  QString path(const QString& rel) const { return dir_->path() + QLatin1Char('/') + rel; }
  void put(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }

  // A Quillbox program folder whose settings name stand-ins for the tools.
  void quillboxProgram() {
    const qb::Flavour f = qb::HostFlavour();
    const QString sdk = path("sdk"), java = path("java") + "/", adb = path("adb/adb");
    for (const QString& tool :
         {qb::quillbox::AdtPath(f, sdk), qb::quillbox::AdlPath(f, sdk), qb::quillbox::JavaExePath(f, java), adb,
          qb::quillbox::CertificatePath(f, qb::ProgramFolder())})
      MakeExecutable(tool, "#!/bin/sh\n");
    put(prog_ + "config.xml",
        QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<quillbox>\r\n  <setup>\r\n"
                       "    <AndroidSDK>%1</AndroidSDK>\r\n    <AIRPath>%2</AIRPath>\r\n    <Java>%3</Java>\r\n"
                       "    <deploy>0</deploy>\r\n  </setup>\r\n</quillbox>\r\n")
            .arg(adb, sdk, java)
            .toUtf8());
    QDir().mkpath(prog_ + "Res");
    QFile::copy(QStringLiteral(QB_SOURCE_DIR "/res/Res/DefaultAndroid.xml"), prog_ + "Res/DefaultAndroid.xml");
  }

  void loomwrightProgram() {
    QDir().mkpath(prog_ + "Res");
    for (const char* file : {"Res/Android.core", "Res/Kindle.core", "Res/EmptyProject.png", "Res/EmptyApp.png"})
      QFile::copy(QStringLiteral(QB_PROGRAM_DIR "/") + file, prog_ + file);
  }

  // Runs one case: `target` is the file the action replaces; `act` does the
  // write and returns the message the user got (or the error text).
  // With `fullDisk` the target holds earlier content that must stay whole.
  void runCase(const QString& target, bool fullDisk, const std::function<QString()>& act) {
    const QByteArray old = "earlier content of " + QFileInfo(target).fileName().toUtf8() + " that must stay whole";
    QString blocker;
    if (fullDisk) {
      put(target, old);
    } else {
      blocker = QFileInfo(target).absolutePath();
      QDir(blocker).removeRecursively();
      put(blocker, old);  // the folder's path is taken by a regular file
    }
    QString message;
    {
      std::unique_ptr<FullDisk> full;
      if (fullDisk) full = std::make_unique<FullDisk>(kRoom);
      message = act();
    }
    QCOMPARE(ReadAll(fullDisk ? target : blocker), old);
    QVERIFY2(!message.isEmpty(), "the failure was not reported");
    QVERIFY2(message.contains(target),
             qPrintable(QStringLiteral("the message does not name %1: %2").arg(target, message)));
    if (fullDisk) {
      // No temporary file is left beside it.
      const QStringList left = QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden);
      for (const QString& name : left)
        QVERIFY2(!name.startsWith(QFileInfo(target).fileName() + QLatin1Char('.')) &&
                     !name.startsWith(QLatin1Char('.') + QFileInfo(target).fileName()),
                 qPrintable(name));
    }
  }

 private slots:
  void initTestCase() { Dialogs::setTestMode(true); }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    prog_ = path("prog/");
    QDir().mkpath(prog_);
    qb::SetProgramFolder(prog_);
    Dialogs::clearAsked();
    runner_ = std::make_shared<RecordingRunner>();
    qb::SetProcessRunner(runner_);
  }
  void cleanup() {
    qb::SetProcessRunner(nullptr);
    qb::SetProgramFolder(QString());
    dir_.reset();
  }

  void failedWrite_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("fullDisk");
    const QStringList both = {"descriptor",    "MakeAPK",      "project files",   "ant.properties", "build script",
                              "web-app icons", "ExtractEntry", "chrome manifest", "amazon manifest"};
    const QStringList fullOnly = {"config.xml", "loomwright settings"};
    for (const QString& w : both + fullOnly) QTest::newRow(qPrintable(w + " / full disk")) << w << true;
    for (const QString& w : both) QTest::newRow(qPrintable(w + " / folder taken")) << w << false;
  }
  void failedWrite() {
    QFETCH(QString, what);
    QFETCH(bool, fullDisk);

    if (what == "config.xml") {
      quillboxProgram();
      TMainForm form;
      Dialogs::clearAsked();
      runCase(prog_ + "config.xml", fullDisk, [&] {
        if (!QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "SaveConfig"), "click"))
          return QStringLiteral("no slot SaveConfigClick");
        return LastMessage();
      });
    } else if (what == "descriptor") {
      quillboxProgram();
      TMainForm form;
      qbtest::Find<QLineEdit>(&form, "IDEdit")->setText("com.example.Game");
      qbtest::Find<QLineEdit>(&form, "AppFilename")->setText("Game");
      qbtest::Find<QLineEdit>(&form, "ContentField")->setText("Game.swf");
      Dialogs::clearAsked();
      const QString target = path("out/application.xml");
      QDir().mkpath(path("out"));
      runCase(target, fullDisk, [&] {
        Dialogs::setNextFileName(target);
        if (!QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "GenXML"), "click"))
          return QStringLiteral("no slot GenXMLClick");
        return LastMessage();
      });
    } else if (what == "MakeAPK") {
      quillboxProgram();
      const QString root = path("game/");
      put(root + "app.xml", "<application/>");
      put(root + "Game.swf", "swf");
      TMainForm form;
      qbtest::Find<QLineEdit>(&form, "AppXML")->setText(root + "app.xml");
      qbtest::Find<QLineEdit>(&form, "MainFile")->setText("Game.swf");
      qbtest::Find<QLineEdit>(&form, "APKFile")->setText(path("out.apk"));
      qbtest::Find<QLineEdit>(&form, "PassEdit")->setText("secret-pass");
      Dialogs::clearAsked();
      const QString target = root + qb::quillbox::BuildScriptName(qb::HostFlavour());
      if (!fullDisk) {
        // The descriptor's folder must exist; refuse the script itself by
        // holding its name with a folder.
        QDir().mkpath(target);
        QVERIFY(QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"));
        QVERIFY2(LastMessage().contains(target), qPrintable(LastMessage()));
        QVERIFY(QFileInfo(target).isDir());
      } else {
        runCase(target, true, [&] {
          if (!QMetaObject::invokeMethod(qbtest::Find<QPushButton>(&form, "BuildAPK"), "click"))
            return QStringLiteral("no slot BuildAPKClick");
          return LastMessage();
        });
      }
      QVERIFY2(runner_->detached.isEmpty(), "a console was started without its script");
    } else if (what == "loomwright settings") {
      loomwrightProgram();
      std::unique_ptr<TAndroidBox> box = std::make_unique<TAndroidBox>();
      const QString target = box->SettingsPath();
      Dialogs::clearAsked();
      qbtest::Find<QLineEdit>(&*box, "DroidSDK")->setText(path("another sdk"));
      qbtest::Find<QCheckBox>(&*box, "DefStore")->toggle();  // a change, so closing saves
      runCase(target, fullDisk, [&] {
        box.reset();
        return LastMessage();
      });
    } else if (what == "project files") {
      loomwrightProgram();
      TPakArchive pak;
      QString error;
      QVERIFY2(pak.OpenArchive(prog_ + "Res/Android.core", QIODevice::ReadOnly, &error), qPrintable(error));
      lw::BuildRequest in;
      in.project.project = "LameX";
      in.project.appName = "Lame X";
      in.project.packageId = "com.lame.app";
      in.project.target = "android-19";
      in.project.localContent = true;
      in.project.appUrl = "index.html";
      in.icons.launcher = LauncherIcons();
      const QString folder = path("work/LameX");
      QDir().mkpath(folder + "/res/layout");
      // The manifest is the first file written; with its folder taken,
      // the layout (the next one) is.
      const QString target = fullDisk ? folder + "/AndroidManifest.xml" : folder + "/res/layout/main.xml";
      runCase(target, fullDisk, [&] {
        QString e;
        const bool ok = lw::GenerateProjectFiles(
            in, folder,
            [&](const QString& entry, const QString& t, QString* err) { return pak.ExtractEntry(entry, t, err); }, &e);
        return ok ? QString() : e;
      });
    } else if (what == "ExtractEntry") {
      loomwrightProgram();
      TPakArchive pak;
      QString error;
      QVERIFY2(pak.OpenArchive(prog_ + "Res/Android.core", QIODevice::ReadOnly, &error), qPrintable(error));
      const QString target = path("x/strings.xml");
      runCase(target, fullDisk, [&] {
        QString e;
        return pak.ExtractEntry(QStringLiteral("/res/values/strings.xml"), target, &e) ? QString() : e;
      });
    } else if (what == "ant.properties" || what == "build script") {
      lw::BuildRequest in;
      in.project.project = "LameX";
      in.key.storeFile = path("app.keystore");
      in.project.keyAlias = "lame";
      in.tools.jdk = path("jdk");
      in.tools.ant = path("ant/bin/ant");
      const QString folder = path("work/LameX");
      QDir().mkpath(folder);
      const bool props = what == "ant.properties";
      const QString target = folder + (props ? "/ant.properties" : "/" + lw::BuildScriptName(in.flavour));
      runCase(target, fullDisk, [&] {
        QString e;
        const bool ok = props ? lw::WriteAntPropertiesFile(in, folder, &e) : lw::WriteBuildScript(in, folder, &e);
        return ok ? QString() : e;
      });
    } else if (what == "web-app icons") {
      const QString folder = path("site");
      QDir().mkpath(folder);
      const QVector<QImage> icons = lw::web::MakeSquareIcons(Picture(256, 256), {128, 60});
      runCase(folder + "/icon_128.png", fullDisk, [&] {
        QString e;
        return lw::web::SaveIcons(icons, {"icon_128.png", "icon_60.png"}, folder, &e) ? QString() : e;
      });
    } else if (what == "chrome manifest" || what == "amazon manifest") {
      loomwrightProgram();
      const QString folder = path("site");
      QDir().mkpath(folder);
      put(path("pics/p.png"), {});
      QVERIFY(Picture(256, 256).save(path("pics/p.png")));
      std::unique_ptr<QDialog> box;
      QString target;
      if (what == "chrome manifest") {
        box = std::make_unique<TChromeBox>();
        box->findChild<QLineEdit*>("ExName")->setText("Space Run");
        box->findChild<QLineEdit*>("Desc")->setText("A tiny game");
        box->findChild<QLineEdit*>("SpeedLink")->setText("https://www.example.org/");
        target = folder + "/manifest.json";
      } else {
        box = std::make_unique<TAmazonBox>();
        box->findChild<QLineEdit*>("VerCode")->setText("01234567-89ab-cdef-0123-456789abcdef");
        box->findChild<QLineEdit*>("AppLink")->setText("index.html");
        box->findChild<QLineEdit*>("DevName")->setText("Jane Doe");
        target = folder + "/web-app-manifest.json";
      }
      if (box->findChild<QAbstractButton*>("SelectIconBtn1")) {
        Dialogs::setNextFileName(path("pics/p.png"));
        box->findChild<QAbstractButton*>("SelectIconBtn1")->click();
      }
      Dialogs::clearAsked();
      Dialogs::clearAsked();
      runCase(target, fullDisk, [&] {
        Dialogs::setNextFileName(folder);
        box->findChild<QAbstractButton*>("SelectIconBtn2")->click();
        return LastMessage();
      });
    } else {
      QFAIL("unknown case");
    }
  }
};

QTEST_MAIN(TestProgramsWrites)
#include "test_programs_writes.moc"
