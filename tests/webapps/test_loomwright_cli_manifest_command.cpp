// "Loomwright manifest firefox|chrome|amazon": the options become the
// windows' fields and are written by the windows' own functions, byte for
// byte; every bad input is reported and leaves the folder empty; a failed
// write names the file.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "loomwright_command_line.h"
#include "manifest_command.h"
#include "image_resample.h"
#include "stand_ins.h"
#include "temp_program_folder.h"
#include "webapp_forms.h"

using namespace lw::web;
using qb::cli::CommandLineIo;

// Writes what the window would write for the same fields into a folder.
using Writer = std::function<bool(const QString& folder, QString* error)>;
Q_DECLARE_METATYPE(Writer)

namespace {

struct Result {
  int code = -1;
  QStringList out;
  QStringList err;
};

// "OUT" in `arguments` (alone or after "--out=") stands for `out`.
Result Run(QStringList arguments, const QString& out) {
  for (QString& argument : arguments)
    if (argument == "OUT" || argument == "--out=OUT") argument.replace("OUT", out);
  Result r;
  CommandLineIo io;
  io.out = [&](const QString& line) { r.out << line; };
  io.err = [&](const QString& line) { r.err << line; };
  r.code = lw::cli::RunManifestCommand(arguments, io);
  return r;
}

void MakePicture(const QString& path, int w, int h, QColor colour) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  for (int y = 0; y < h / 4; ++y)
    for (int x = 0; x < w / 4; ++x) img.setPixelColor(x, y, Qt::transparent);
  QDir().mkpath(QFileInfo(path).absolutePath());
  if (!img.save(path)) qFatal("cannot write %s", qPrintable(path));
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// A folder with the app's page in it, as the user's site folder would be.
void AddPage(const QString& folder) {
  QFile page(QDir(folder).filePath("index.html"));
  if (!page.open(QIODevice::WriteOnly)) qFatal("cannot write the page");
}

QStringList Lines(const QStringList& messages) {
  QStringList lines;
  for (const QString& m : messages) lines << m.split('\r');
  return lines;
}

QStringList FirefoxMessages(const FirefoxManifestFields& f) {
  QStringList messages;
  for (const FieldProblem& p : FirefoxFieldProblems(f)) messages << p.message;
  return messages;
}

FirefoxManifestFields SomeFirefoxApp() {
  FirefoxManifestFields f;
  f.appName = "Space Run";
  f.description = "A tiny game";
  f.launchPath = "index.html";
  f.developerName = "Jane Doe";
  f.developerUrl = "http://example.org";
  return f;
}

const QStringList kFirefoxArgs = {"firefox",           "--out",       "OUT",         "--name",   "Space Run",
                                  "--description",     "A tiny game", "--developer", "Jane Doe", "--developer-url",
                                  "http://example.org"};

// A Chrome app the checks let through: a name and a web address.
const QStringList kChromeArgs = {
    "chrome", "--out", "OUT", "--name", "Space Run", "--location", "https://www.example.org/"};

}  // namespace

class TestLoomwrightCliManifestCommand : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void writesWhatTheWindowsWrite_data();
  void writesWhatTheWindowsWrite();
  void iconsComeFromThePicture_data();
  void iconsComeFromThePicture();
  void badInputWritesNothing_data();
  void badInputWritesNothing();
  void writeFailureNamesTheFile_data();
  void writeFailureNamesTheFile();
  void helpListsEveryOptionAligned();
  void pwaWritesWhatTheWindowWrites();
  void pwaBadInputWritesNothing_data();
  void pwaBadInputWritesNothing();
  void pwaPrintsOrInsertsTheStartPageLines();
  void pwaKeepsTheUsersWorker();
  void oldFieldKindsRefused_data();
  void oldFieldKindsRefused();

 private:
  QString picture(const char* name) const { return pictures_.filePath(QLatin1String(name)); }

  qbtest::TempProgramFolder program_;
  QTemporaryDir pictures_;
};

void TestLoomwrightCliManifestCommand::initTestCase() {
  // The windows' default picture is red, a picked one blue.
  MakePicture(program_.filePath("Res/EmptyApp.png"), 256, 256, Qt::red);
  MakePicture(picture("blue.png"), 300, 300, Qt::blue);
  MakePicture(picture("wide.png"), 200, 100, Qt::blue);
  MakePicture(picture("small.png"), 127, 127, Qt::blue);
  MakePicture(picture("small143.png"), 143, 143, Qt::blue);
  QFile broken(picture("broken.png"));
  QVERIFY(broken.open(QIODevice::WriteOnly));
  broken.write("not a picture");
}

void TestLoomwrightCliManifestCommand::writesWhatTheWindowsWrite_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<Writer>("writer");
  QTest::addColumn<QStringList>("written");

  const QImage defaultPicture = qb::LoadPicture(DefaultIconPicturePath());
  const QImage blue = qb::LoadPicture(picture("blue.png"));
  const QStringList firefoxFiles = FirefoxIconFileNames() << "manifest.webapp";

  // Defaults as the window starts: launch path index.html, both
  // orientations, fullscreen, no cache, no permissions, default icons.
  QTest::newRow("firefox, defaults") << kFirefoxArgs << Writer([=](const QString& folder, QString* error) {
    return WriteFirefoxApp(SomeFirefoxApp(), MakeFirefoxIcons(defaultPicture), folder, qb::HostFlavour(), error);
  }) << firefoxFiles;

  {
    FirefoxManifestFields f = SomeFirefoxApp();
    f.appName = "Space \"Run\"";
    f.launchPath = "/game/";
    f.orientation = 2;
    f.fullscreen = false;
    f.offlineCache = true;
    f.useGeolocation = true;
    f.geolocationReason = "maps";
    f.useStorage = true;
    f.storageReason = "saved games";
    QStringList args = kFirefoxArgs;
    args << "--name=Space \"Run\""
         << "--launch-path"
         << "/game/"
         << "--orientation=portrait"
         << "--no-fullscreen"
         << "--offline-cache"
         << "--geolocation=maps"
         << "--storage=saved games"
         << "--icon" << picture("blue.png");
    args.remove(3, 2);  // the plain --name
    QTest::newRow("firefox, every option") << args << Writer([=](const QString& folder, QString* error) {
      return WriteFirefoxApp(f, MakeFirefoxIcons(blue), folder, qb::HostFlavour(), error);
    }) << QStringList{"offline.appcache"} + firefoxFiles;
  }
  {
    FirefoxManifestFields f = SomeFirefoxApp();
    f.orientation = 1;
    f.useStorage = true;
    f.storageReason = "saves";
    QTest::newRow("firefox, landscape, storage")
        << kFirefoxArgs + QStringList{"--orientation", "landscape", "--storage=saves"}
        << Writer([=](const QString& folder, QString* error) {
             return WriteFirefoxApp(f, MakeFirefoxIcons(defaultPicture), folder, qb::HostFlavour(), error);
           })
        << firefoxFiles;
  }

  const QStringList chromeFiles = QStringList{"manifest.json"} + ChromeIconFileNames();
  {
    // A web address without "://" gets "http://" in front, as the window writes it.
    ChromeManifestFields f;
    f.name = "Space Run";
    f.description = "A tiny game";
    f.location = "http://www.example.org/play";
    QTest::newRow("chrome, web address")
        << QStringList{"chrome",     "--out=OUT",           "--name", "Space Run", "--description=A tiny game",
                       "--location", "www.example.org/play"}
        << Writer([=](const QString& folder, QString* error) {
             return WriteChromeApp(f, MakeChromeIcons(defaultPicture), folder, error);
           })
        << chromeFiles;
  }
  {
    // Local without a location: index.html, as choosing "Local File" sets it.
    ChromeManifestFields f;
    f.name = "Space Run";
    f.localFile = true;
    f.location = "index.html";
    f.supportUrl = "http://example.org/help";
    f.offline = true;
    QTest::newRow("chrome, local, offline")
        << QStringList{"chrome",   "--local",           "--offline", "--support-url", "http://example.org/help",
                       "--icon",   picture("blue.png"), "--out",     "OUT",           "--name",
                       "Space Run"}
        << Writer([=](const QString& folder, QString* error) {
             return WriteChromeApp(f, MakeChromeIcons(blue), folder, error);
           })
        << chromeFiles;
  }
  {
    ChromeManifestFields f;
    f.name = "Run";
    f.localFile = true;
    f.location = "play.html";
    QTest::newRow("chrome, local file without http")
        << QStringList{"chrome", "--out", "OUT", "--local", "--location", "play.html", "--name=Run"}
        << Writer([=](const QString& folder, QString* error) {
             return WriteChromeApp(f, MakeChromeIcons(defaultPicture), folder, error);
           })
        << chromeFiles;
  }
  {
    AmazonManifestFields f;
    f.verificationKey = "1234567-89ab-cdef-0123-456789abcdef";
    f.launchPath = "index.html";
    f.author = "Jane Doe";
    QTest::newRow("amazon, no permissions")
        << QStringList{"amazon", "--out", "OUT", "--key", f.verificationKey, "--author", "Jane Doe"}
        << Writer([=](const QString& folder, QString* error) { return WriteAmazonApp(f, folder, error); })
        << QStringList{"web-app-manifest.json"};
    f.launchPath = "start.html";
    f.purchases = true;
    f.authentication = true;
    QTest::newRow("amazon, purchases and authentication")
        << QStringList{"amazon",   "--authentication", "--out",         "OUT",        "--key=" + f.verificationKey,
                       "--author", "Jane Doe",         "--launch-path", "start.html", "--purchases"}
        << Writer([=](const QString& folder, QString* error) { return WriteAmazonApp(f, folder, error); })
        << QStringList{"web-app-manifest.json"};
  }
}

void TestLoomwrightCliManifestCommand::writesWhatTheWindowsWrite() {
  QFETCH(QStringList, arguments);
  QFETCH(Writer, writer);
  QFETCH(QStringList, written);
  QTemporaryDir byCommand, byWindow;
  AddPage(byCommand.path());
  AddPage(byWindow.path());
  QString error;
  QVERIFY2(writer(byWindow.path(), &error), qPrintable(error));

  const Result r = Run(arguments, byCommand.path());
  QVERIFY2(r.err.isEmpty(), qPrintable(r.err.join('\n')));
  QCOMPARE(r.code, int(qb::cli::Success));
  QStringList paths;
  for (const QString& name : written) paths << QDir::toNativeSeparators(QDir(byCommand.path()).absoluteFilePath(name));
  QCOMPARE(r.out, paths);
  QCOMPARE(Entries(byCommand.path()), Entries(byWindow.path()));
  for (const QString& name : Entries(byWindow.path()))
    QVERIFY2(qbtest::ReadAll(byCommand.filePath(name)) == qbtest::ReadAll(byWindow.filePath(name)), qPrintable(name));
}

void TestLoomwrightCliManifestCommand::iconsComeFromThePicture_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("icons");
  QTest::addColumn<QList<int>>("sizes");
  QTest::newRow("firefox") << kFirefoxArgs << FirefoxIconFileNames() << QList<int>{128, 60, 30, 56, 112};
  QTest::newRow("chrome") << kChromeArgs << ChromeIconFileNames() << QList<int>{128, 48, 16};
}

void TestLoomwrightCliManifestCommand::iconsComeFromThePicture() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, icons);
  QFETCH(QList<int>, sizes);
  QTemporaryDir out;
  const Result r = Run(arguments << "--icon" << picture("blue.png"), out.path());
  QCOMPARE(r.code, int(qb::cli::Success));
  for (int i = 0; i < icons.size(); ++i) {
    const QImage icon(out.filePath(icons[i]));
    QCOMPARE(icon.size(), QSize(sizes[i], sizes[i]));
    // Blue below the transparent corner: the picked picture, not the default.
    QCOMPARE(icon.pixelColor(sizes[i] - 1, sizes[i] - 1), QColor(Qt::blue));
    QCOMPARE(icon.pixelColor(0, 0).alpha(), 0);
  }
}

void TestLoomwrightCliManifestCommand::badInputWritesNothing_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("err");
  QTest::addColumn<bool>("withoutDefaultPicture");

  const QString help = "Loomwright manifest --help lists the options.";
  QTest::newRow("no kind") << QStringList{}
                           << QStringList{"Which manifest? Give one of: firefox, chrome, amazon, pwa.", help} << false;
  QTest::newRow("unknown kind")
      << QStringList{"safari", "--out", "OUT"}
      << QStringList{"Unknown manifest \"safari\"; give one of: firefox, chrome, amazon, pwa.", help} << false;

  // Every problem of the arguments together.
  QTest::newRow("option problems") << QStringList{"chrome",        "--out",  "OUT", "--colour=red", "extra",
                                                  "--offline=yes", "--name", "a",   "--name",       "b",
                                                  "--icon"}
                                   << QStringList{"Unknown option --colour for chrome.",
                                                  "Unexpected argument \"extra\".", "Option --offline takes no value.",
                                                  "Option --name is given more than once.",
                                                  "Option --icon needs a value <picture>."} +
                                          Lines(ChromeFieldProblems({"a", "", "", false, "", false}))
                                   << false;
  QTest::newRow("an option is not a value")
      << QStringList{"amazon", "--out", "OUT", "--author", "Jane", "--key", "--launch-path", "x"}
      << QStringList{"Option --key needs a value <key>."} + Lines(AmazonFieldProblems({"", "x", "Jane"})) << false;
  QTest::newRow("an option for another kind")
      << QStringList{"amazon", "--out", "OUT", "--key", "k", "--author", "A", "--icon", picture("blue.png")}
      << QStringList{"Unknown option --icon for amazon.", "Unexpected argument \"" + picture("blue.png") + "\"."}
      << false;

  QTest::newRow("no folder") << QStringList{"amazon", "--key", "k", "--author", "A"}
                             << QStringList{"The folder to write into is missing: give it with --out <folder>."}
                             << false;
  const QString missing = QDir::toNativeSeparators(pictures_.filePath("missing"));
  QTest::newRow("folder missing") << QStringList{"amazon", "--out", missing, "--key", "k", "--author", "A"}
                                  << QStringList{"The folder \"" + missing +
                                                 "\" does not exist; --out needs an existing folder."}
                                  << false;
  const QString file = QDir::toNativeSeparators(picture("blue.png"));
  QTest::newRow("folder is a file") << QStringList{"amazon", "--out", file, "--key", "k", "--author", "A"}
                                    << QStringList{"\"" + file + "\" is a file; --out needs an existing folder."}
                                    << false;

  // The window's field checks, all of them, each message line by line.
  {
    FirefoxManifestFields f = SomeFirefoxApp();
    f.appName = f.description = "";
    f.launchPath = " ";
    QTest::newRow("firefox fields") << QStringList{"firefox",
                                                   "--out",
                                                   "OUT",
                                                   "--launch-path= ",
                                                   "--developer",
                                                   "Jane Doe",
                                                   "--developer-url",
                                                   "http://example.org"}
                                    << Lines(FirefoxMessages(f)) << false;
  }
  {
    // The window's "http://www." is a start for typing; left out here, it is
    // reported as missing.
    FirefoxManifestFields f = SomeFirefoxApp();
    f.developerUrl = "";
    f.useGeolocation = f.useStorage = true;
    f.storageReason = "saves";
    QStringList args = kFirefoxArgs.mid(0, 9) << "--geolocation"
                                              << "--storage=saves"
                                              << "--orientation"
                                              << "up";
    QTest::newRow("firefox address, reason, orientation")
        << args << QStringList{"Unknown orientation \"up\": both, landscape or portrait."} + Lines(FirefoxMessages(f))
        << false;
  }
  // The Chrome window's checks: a name, web addresses that are web pages.
  QTest::newRow("chrome fields") << QStringList{"chrome",
                                                "--out",
                                                "OUT",
                                                "--name",
                                                " ",
                                                "--location",
                                                "javascript:alert(1)",
                                                "--support-url",
                                                "javascript:alert(2)"}
                                 << Lines(ChromeFieldProblems(
                                        {" ", "", "javascript:alert(2)", false, "javascript:alert(1)", false}))
                                 << false;
  QTest::newRow("chrome, no location") << QStringList{"chrome", "--out", "OUT", "--name", "Run"}
                                       << Lines(ChromeFieldProblems({"Run", "", "", false, "", false})) << false;
  {
    FirefoxManifestFields f = SomeFirefoxApp();
    f.launchPath = "../../../etc/passwd";
    QTest::newRow("firefox launch path outside the app")
        << kFirefoxArgs + QStringList{"--launch-path", f.launchPath} << Lines(FirefoxMessages(f)) << false;
  }
  QTest::newRow("amazon fields") << QStringList{"amazon", "--out", "OUT", "--key", " ", "--author="}
                                 << Lines(AmazonFieldProblems({" ", "index.html", ""})) << false;
  QTest::newRow("amazon key too long")
      << QStringList{"amazon", "--out", "OUT", "--key", QString(kAmazonKeyLength + 1, 'k'), "--author", "A"}
      << QStringList{"The verification key has more than 36 characters."} << false;

  // The pictures the windows refuse.
  QTest::newRow("firefox, wide picture") << kFirefoxArgs + QStringList{"--icon", picture("wide.png")}
                                         << QStringList{FirefoxSquareMessage()} << false;
  QTest::newRow("chrome, small picture") << kChromeArgs + QStringList{"--icon", picture("small.png")}
                                         << QStringList{ChromeTooSmallMessage()} << false;
  QString unreadable;
  qb::LoadPicture(picture("broken.png"), &unreadable);
  QTest::newRow("chrome, unreadable picture")
      << kChromeArgs + QStringList{"--icon", picture("broken.png")} << Lines({unreadable}) << false;
  const QString giveIcon = "Give the icon picture with --icon <picture>.";
  QTest::newRow("firefox, no default picture") << kFirefoxArgs << Lines({FirefoxNoIconMessage(), giveIcon}) << true;
  QTest::newRow("chrome, no default picture") << kChromeArgs << Lines({ChromeNoIconMessage(), giveIcon}) << true;
}

void TestLoomwrightCliManifestCommand::badInputWritesNothing() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, err);
  QFETCH(bool, withoutDefaultPicture);
  const QString defaultPicture = DefaultIconPicturePath(), away = defaultPicture + ".away";
  if (withoutDefaultPicture) QVERIFY(QFile::rename(defaultPicture, away));
  QTemporaryDir out;
  const Result r = Run(arguments, out.path());
  if (withoutDefaultPicture) QVERIFY(QFile::rename(away, defaultPicture));
  QCOMPARE(r.err, err);
  QCOMPARE(r.code, int(qb::cli::BadInput));
  QCOMPARE(r.out, QStringList());
  QCOMPARE(Entries(out.path()), QStringList());
}

void TestLoomwrightCliManifestCommand::writeFailureNamesTheFile_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("blocked");
  QTest::newRow("firefox") << kFirefoxArgs << "icon_60.png";
  QTest::newRow("chrome") << kChromeArgs << "manifest.json";
  QTest::newRow("amazon") << QStringList{"amazon", "--out", "OUT", "--key", "k", "--author", "A"}
                          << "web-app-manifest.json";
}

void TestLoomwrightCliManifestCommand::writeFailureNamesTheFile() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, blocked);
  // A folder where the file goes cannot be replaced, even by root.
  QTemporaryDir out;
  QVERIFY(QDir().mkpath(out.filePath(blocked)));
  const Result r = Run(arguments, out.path());
  QCOMPARE(r.code, int(qb::cli::ToolFailed));
  QVERIFY2(r.err.join('\n').contains(blocked), qPrintable(r.err.join('\n')));
  QCOMPARE(r.out, QStringList());
}

void TestLoomwrightCliManifestCommand::helpListsEveryOptionAligned() {
  const QStringList lines = lw::cli::ManifestHelpLines();
  for (const char* line : {"manifest firefox --out <folder> [options]", "manifest chrome --out <folder> [options]",
                           "manifest amazon --out <folder> [options]", "  --geolocation[=<reason>]",
                           "  --no-fullscreen", "  --location <address|file>", "  --key <key>"})
    QVERIFY2(!lines.filter(QRegularExpression("^" + QRegularExpression::escape(line) + "  +\\S")).isEmpty(), line);
  // Every description starts in one column.
  const qsizetype column = lines[0].indexOf("Firefox OS");
  QVERIFY(column > 0);
  for (const QString& line : lines)
    QVERIFY2(line.left(column).endsWith("  ") && !line.at(column).isSpace(), qPrintable(line));

  for (const QStringList& arguments : {QStringList{"--help"}, QStringList{"chrome", "--out", "OUT", "-h"}}) {
    QTemporaryDir out;
    const Result r = Run(arguments, out.path());
    QCOMPARE(r.code, int(qb::cli::Success));
    QCOMPARE(r.out, lines);
    QCOMPARE(Entries(out.path()), QStringList());
  }
}

void TestLoomwrightCliManifestCommand::pwaWritesWhatTheWindowWrites() {
  QTemporaryDir out, expected;
  for (const QTemporaryDir* dir : {&out, &expected}) {
    QFile page(QDir(dir->path()).filePath("index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<head></head>");
  }
  const Result r = Run({"pwa",
                        "--out",
                        "OUT",
                        "--name",
                        "Space Run",
                        "--short-name",
                        "Space",
                        "--description",
                        "A tiny game",
                        "--display",
                        "fullscreen",
                        "--orientation",
                        "landscape",
                        "--theme-color",
                        "#112233",
                        "--background-color",
                        "#445566",
                        "--lang",
                        "en",
                        "--id",
                        "space",
                        "--scope",
                        "./",
                        "--start-page",
                        "index.html",
                        "--icon",
                        picture("blue.png"),
                        "--service-worker"},
                       out.path());
  QCOMPARE(r.code, int(qb::cli::Success));
  PwaManifestFields f;
  f.name = "Space Run";
  f.shortName = "Space";
  f.description = "A tiny game";
  f.display = "fullscreen";
  f.orientation = "landscape";
  f.themeColor = "#112233";
  f.backgroundColor = "#445566";
  f.lang = "en";
  f.id = "space";
  f.scope = "./";
  f.serviceWorker = true;
  PwaWriteResult result;
  QString error;
  QVERIFY(WritePwaApp(f, qb::LoadPicture(picture("blue.png")), expected.path(), &result, &error));
  QCOMPARE(Entries(out.path()), Entries(expected.path()));
  for (const QString& name : Entries(expected.path())) {
    QFile a(QDir(out.path()).filePath(name)), b(QDir(expected.path()).filePath(name));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QVERIFY2(a.readAll() == b.readAll(), qPrintable(name));
  }
  // The 300-pixel picture is below the advised 512: said, and written all the same.
  QCOMPARE(r.err.size(), 1);
  QVERIFY2(r.err[0].startsWith("Warning: The icon picture is 300x300 pixels"), qPrintable(r.err[0]));
}

void TestLoomwrightCliManifestCommand::pwaBadInputWritesNothing_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("message");
  const QStringList base = {"pwa", "--out", "OUT", "--name", "Space Run"};
  QTest::newRow("no name") << QStringList{"pwa", "--out", "OUT"} << "The app name is empty.";
  QTest::newRow("start page script") << base + QStringList{"--start-page", "javascript:alert(1)"}
                                     << "The start page \"javascript:alert(1)\" is not a path inside the app.";
  QTest::newRow("start page outside") << base + QStringList{"--start-page", "../../etc/passwd"}
                                      << "The start page \"../../etc/passwd\" is not a path inside the app.";
  QTest::newRow("scope address") << base + QStringList{"--scope", "https://example.org/"}
                                 << "The scope \"https://example.org/\" is not a path inside the app.";
  QTest::newRow("colour") << base + QStringList{"--theme-color", "bluish"}
                          << "The theme colour \"bluish\" is not a CSS colour";
  QTest::newRow("small picture") << base + QStringList{"--icon", picture("small143.png")}
                                 << "The icon picture is 143x143 pixels: browsers install a web app only with an "
                                    "icon of at least 144x144 pixels.";
  QTest::newRow("file size") << base + QStringList{"--max-file-size", "lots"}
                             << "The largest file size \"lots\" is not a size like 2M";
  QTest::newRow("display") << base + QStringList{"--display", "window"} << "Unknown display \"window\"";
  QTest::newRow("not square") << base + QStringList{"--icon", picture("wide.png")} << "The icon picture must be square";
}

void TestLoomwrightCliManifestCommand::pwaBadInputWritesNothing() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, message);
  QTemporaryDir out;
  const Result r = Run(arguments, out.path());
  QCOMPARE(r.code, int(qb::cli::BadInput));
  QVERIFY2(r.err.join('\n').contains(message), qPrintable(r.err.join('\n')));
  QCOMPARE(Entries(out.path()), QStringList());
}

void TestLoomwrightCliManifestCommand::pwaPrintsOrInsertsTheStartPageLines() {
  const QStringList lines = StartPageHeadLines([] {
    PwaManifestFields f;
    f.serviceWorker = true;
    return f;
  }());
  QTemporaryDir out;
  QFile page(QDir(out.path()).filePath("index.html"));
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.write("<body>no head</body>");
  page.close();
  const QStringList args = {
      "pwa", "--out", "OUT", "--name", "Space Run", "--icon", picture("blue.png"), "--service-worker"};
  Result r = Run(args, out.path());
  QCOMPARE(r.code, int(qb::cli::Success));
  const qsizetype note = r.out.indexOf("Add these lines to the <head> of index.html:");
  QVERIFY2(note >= 0, qPrintable(r.out.join('\n')));
  QCOMPARE(r.out.mid(note + 1, 2), QStringList({"  " + lines[0], "  " + lines[1]}));
  // The last lines: what the server must send for the manifest.
  QCOMPARE(r.out.mid(r.out.size() - 2),
           QStringList({"The server must send these content types, or browsers refuse the files, online and "
                        "offline alike:",
                        "  .webmanifest files as application/manifest+json"}));
  // Asked to edit a page without <head>: left alone, the lines shown.
  r = Run(args + QStringList{"--edit-start-page"}, out.path());
  QCOMPARE(r.code, int(qb::cli::Success));
  QVERIFY(r.out.contains("index.html has no <head>, so it was left untouched. Add these lines to its <head>:"));
  QVERIFY(r.out.contains("  " + lines[0]));
  QVERIFY(page.open(QIODevice::ReadOnly));
  QCOMPARE(page.readAll(), QByteArray("<body>no head</body>"));
  page.close();
  // With a <head>: inserted once, then found there.
  QVERIFY(page.open(QIODevice::WriteOnly));
  page.write("<head></head>");
  page.close();
  r = Run(args + QStringList{"--edit-start-page"}, out.path());
  QCOMPARE(r.out.at(r.out.size() - 3), QStringLiteral("The lines were added after the <head> of index.html."));
  r = Run(args + QStringList{"--edit-start-page"}, out.path());
  QCOMPARE(r.out.at(r.out.size() - 3), QStringLiteral("index.html already holds the lines; it was left as it was."));
  QVERIFY(page.open(QIODevice::ReadOnly));
  QCOMPARE(page.readAll().count("rel=\"manifest\""), 1);
}

// The old targets' fields take the same two rules from the command line.
void TestLoomwrightCliManifestCommand::oldFieldKindsRefused_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("given");
  QTest::newRow("chrome local script") << QStringList{"chrome", "--out",   "OUT",        "--name",
                                                      "X",      "--local", "--location", "javascript:alert(1)"}
                                       << "javascript:alert(1)";
  QTest::newRow("chrome local outside") << QStringList{"chrome", "--out",   "OUT",        "--name",
                                                       "X",      "--local", "--location", "../../etc/passwd"}
                                        << "../../etc/passwd";
  const QStringList firefox = kFirefoxArgs.mid(0, kFirefoxArgs.size() - 2);  // without its --developer-url
  QTest::newRow("firefox developer script")
      << firefox + QStringList{"--developer-url", "javascript:alert(1)//http://"} << "javascript:alert(1)//http://";
  QTest::newRow("firefox developer ftp") << firefox + QStringList{"--developer-url", "ftp://x/"} << "ftp://x/";
  QTest::newRow("amazon launch script")
      << QStringList{"amazon", "--out", "OUT", "--key", "k", "--author", "A", "--launch-path", "javascript:alert(1)"}
      << "javascript:alert(1)";
  QTest::newRow("amazon launch outside") << QStringList{"amazon",   "--out", "OUT",           "--key",   "k",
                                                        "--author", "A",     "--launch-path", "../../.."}
                                         << "../../..";
  // Paths inside the app's folder: never absolute, never empty.
  QTest::newRow("chrome local absolute") << QStringList{"chrome", "--out",   "OUT",        "--name",
                                                        "X",      "--local", "--location", "/etc/passwd"}
                                         << "/etc/passwd";
  QTest::newRow("chrome local empty") << QStringList{"chrome", "--out",   "OUT",        "--name",
                                                     "X",      "--local", "--location", ""}
                                      << "";
  QTest::newRow("amazon launch absolute")
      << QStringList{"amazon", "--out", "OUT", "--key", "k", "--author", "A", "--launch-path", "/etc/passwd"}
      << "/etc/passwd";
}

void TestLoomwrightCliManifestCommand::pwaKeepsTheUsersWorker() {
  QTemporaryDir out;
  const QByteArray mine = "self.addEventListener('push', () => {});\n";
  QFile sw(QDir(out.path()).filePath("sw.js"));
  QVERIFY(sw.open(QIODevice::WriteOnly));
  sw.write(mine);
  sw.close();
  QFile hidden(QDir(out.path()).filePath(".env"));
  QVERIFY(hidden.open(QIODevice::WriteOnly));
  hidden.write("SECRET=1");
  hidden.close();
  const QStringList args = {
      "pwa", "--out", "OUT", "--name", "Space Run", "--icon", picture("blue.png"), "--service-worker"};
  Result r = Run(args, out.path());
  QCOMPARE(r.code, int(qb::cli::BadInput));
  QVERIFY2(r.err.join('\n').contains("holds a sw.js that Loomwright did not write, so nothing was written"),
           qPrintable(r.err.join('\n')));
  QCOMPARE(Entries(out.path()), QStringList({".env", "sw.js"}));
  QVERIFY(sw.open(QIODevice::ReadOnly));
  QCOMPARE(sw.readAll(), mine);
  sw.close();
  // Asked for, it is replaced; the hidden file is named, left out, and the
  // size of what is kept is said.
  r = Run(args + QStringList{"--replace-service-worker"}, out.path());
  QCOMPARE(r.code, int(qb::cli::Success));
  QVERIFY(sw.open(QIODevice::ReadOnly));
  QVERIFY(IsLoomwrightServiceWorker(sw.readAll()));
  sw.close();
  QVERIFY2(r.err.contains("Warning: \".env\" was left out: hidden files are not kept offline (servers refuse many of "
                          "them)."),
           qPrintable(r.err.join('\n')));
  // A folder whose name begins with ':' is that folder, not a Qt resource.
  QTemporaryDir parent;
  QVERIFY(QDir().mkpath(parent.path() + "/:app"));
  const QString before = QDir::currentPath();
  QVERIFY(QDir::setCurrent(parent.path()));
  const Result colon = Run({"pwa", "--out", ":app", "--name", "Space Run", "--icon", picture("blue.png")}, QString());
  QDir::setCurrent(before);
  QCOMPARE(colon.code, int(qb::cli::Success));
  QVERIFY(QFileInfo::exists(parent.path() + "/:app/manifest.webmanifest"));
  QVERIFY2(r.out.join('\n').contains(
               QRegularExpression("The service worker keeps 4 files for offline use, .* bytes\\)\\.")),
           qPrintable(r.out.join('\n')));
}

void TestLoomwrightCliManifestCommand::oldFieldKindsRefused() {
  QFETCH(QStringList, arguments);
  QFETCH(QString, given);
  QTemporaryDir out;
  const Result r = Run(arguments, out.path());
  QCOMPARE(r.code, int(qb::cli::BadInput));
  QVERIFY2(r.err.join('\n').contains("\"" + given + "\""), qPrintable(r.err.join('\n')));
  QCOMPARE(Entries(out.path()), QStringList());
}

QTEST_MAIN(TestLoomwrightCliManifestCommand)
#include "test_loomwright_cli_manifest_command.moc"
