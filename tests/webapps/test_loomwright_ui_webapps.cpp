// The three web-app dialogs driven through their buttons, with the dialog
// seam in test mode and a temporary program folder.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "amazon_box.h"
#include "chrome_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "amazon_manifest.h"
#include "firefox_form.h"
#include "program_folder.h"
#include "recording_runner.h"
#include "text_file.h"

using Kind = qb::DialogRequest::Kind;

namespace {

// Read without text translation, so the comparison is byte for byte and line ends count.
// QB_TEST_DATA_DIR is a string literal joined to the folder name at compile time. A missing file
// ends the run, as it is a broken setup and not a failed check.
QByteArray Golden(const QString& name) {
  QFile f(QStringLiteral(QB_TEST_DATA_DIR "/webapps/") + name);
  if (!f.open(QIODevice::ReadOnly)) qFatal("missing golden file %s", qPrintable(name));
  return f.readAll();
}

// The counterpart of Golden for files the windows wrote. The result of ReadFile is not passed on,
// so a failed read is not reported here; the caller's comparison has to show it.
QByteArray FileBytes(const QString& path) {
  QByteArray data;
  qb::ReadFile(path, &data);
  return data;
}

// A picture of one colour, opaque, with a transparent top-left corner.
QString MakePicture(const QString& path, int w, int h, QColor colour) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  // Clears the first quarter of each side. In a 256x256 picture that is pixels 0 to 63, which
  // become 0 to 31 in a 128 pixel icon, so tests sample the lower right for colour and the upper
  // left for transparency.
  for (int y = 0; y < h / 4; ++y)
    for (int x = 0; x < w / 4; ++x) img.setPixelColor(x, y, Qt::transparent);
  if (!img.save(path)) qFatal("cannot write %s", qPrintable(path));
  return path;
}

// Keeps only messages and errors from the dialog log. The folder and file choosers of a normal run
// are left out, so an empty list here means the run had nothing to complain about.
QStringList Messages() {
  QStringList out;
  for (const auto& r : qb::Dialogs::asked())
    if (r.kind == Kind::Message || r.kind == Kind::Error) out << r.text;
  return out;
}

// Used for radio buttons and check boxes too. Unlike setChecked, click() also sends clicked(), the
// way a user's press would.
void Click(QObject* w, const char* name) { qbtest::Find<QAbstractButton>(w, QLatin1String(name))->click(); }

// A file that is missing or unreadable loads as a null image of size 0x0, so the size comparison
// fails without a separate check for existence.
QSize PngSize(const QString& path) {
  const QImage img(path);
  return img.size();
}

}  // namespace

// Runs the Firefox, Chrome and Amazon windows through the same cycle: fill the fields, queue the
// folder or picture the next chooser returns, click, then compare messages, files and pictures.
// Each test gets a fresh output folder and an empty dialog log from Reset, while the program
// folder with its red default picture is shared. Colours tell the sources of an icon apart: red is
// the default, green an earlier accepted pick, blue the latest pick.
class TestLoomwrightUiWebapps : public QObject {
  Q_OBJECT
  QTemporaryDir programDir_;
  QString out_;  // output folder of the current test
  // Owned here and held by pointer so that Reset can replace it between tests; destroying a
  // QTemporaryDir removes its folder from disk.
  QTemporaryDir* outDir_ = nullptr;

  // Deletes the previous folder before making the next one. On the first call outDir_ is null,
  // which delete accepts. out_ has to be renewed with it, as the old path no longer exists.
  void Reset() {
    qb::Dialogs::clearAsked();
    delete outDir_;
    outDir_ = new QTemporaryDir;
    out_ = outDir_->path();
  }
  QString Res(const char* name) const { return programDir_.path() + QStringLiteral("/Res/") + QLatin1String(name); }
  // Fills the fields the generation checks look at; AppLink is left out because it already starts
  // as "index.html". The golden Firefox manifest is compared with a run on these very texts, so
  // changing one here means changing that file too.
  void FillFirefox(TFirefoxBox& box) {
    qbtest::Find<QLineEdit>(&box, "AppName")->setText("Space Run");
    qbtest::Find<QLineEdit>(&box, "Desc")->setText("A tiny game");
    qbtest::Find<QLineEdit>(&box, "DevName")->setText("Jane Doe");
    qbtest::Find<QLineEdit>(&box, "DevURL")->setText("http://www.example.org");
  }

 private slots:
  void initTestCase();
  void init() { Reset(); }
  // Removes the folder of the last test, for which no further Reset comes.
  void cleanupTestCase() { delete outDir_; }

  void firefoxStartsWithItsFields();
  void firefoxDefaultGenerationMatchesGolden();
  void firefoxChecksShowEveryMessageAndWriteNothing();
  void firefoxPermissionCheckTurnsToPermissionsPage();
  void firefoxFolderCancelRunsNoCheck();
  void firefoxIconPick_data();
  void firefoxIconPick();
  void firefoxUnreadablePictureChangesNothing();
  void firefoxWithoutAnyIconRefuses();
  void firefoxCacheListsFolderAndEarlierOutput();
  void firefoxHelpAndCancel();
  void writeFailureKeepsEarlierFiles();

  void chromeLocationFollowsRadioButtons();
  void chromeOpenFileTakesNameOnly();
  void chromeWritesGoldenAndIcons();
  void chromeRejectedIconKeepsEarlierIcons();

  void amazonPermissionsWanted();
  void amazonKeyLimitAndChecks();
  void amazonWritesPermissionLines();
  void amazonHelpOpensTheManifestPage();

  void buttonStripOfEveryWindow_data();
  void buttonStripOfEveryWindow();
};

// Test mode and the program folder must be in place before the first window is built, because a
// window reads its default picture while it is being constructed.
void TestLoomwrightUiWebapps::initTestCase() {
  qb::Dialogs::setTestMode(true);
  qb::SetProgramFolder(programDir_.path());
  // The default picture: red, 256 x 256.
  MakePicture(Res("EmptyApp.png"), 256, 256, Qt::red);
}

void TestLoomwrightUiWebapps::firefoxStartsWithItsFields() {
  TFirefoxBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Firefox OS Apps"));
  QCOMPARE(box.size(), QSize(713, 534));
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "AppLink")->text(), QStringLiteral("index.html"));
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "DevURL")->text(), QStringLiteral("http://www."));
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "AppName")->placeholderText(), QStringLiteral("App name"));
  auto* obox = qbtest::Find<QComboBox>(&box, "OBox");
  QCOMPARE(obox->currentIndex(), 0);
  // The item text ends in a space, and the comparison is exact.
  QCOMPARE(obox->itemText(1), QStringLiteral("Landscape "));
  QVERIFY(qbtest::Find<QCheckBox>(&box, "Full")->isChecked());
  QVERIFY(!qbtest::Find<QCheckBox>(&box, "GenCache")->isChecked());
  QVERIFY(!qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().isNull());
  // The five icons are ready before a picture is picked, made from the default one.
  QCOMPARE(box.firefoxIcons().size(), 5);
}

void TestLoomwrightUiWebapps::firefoxDefaultGenerationMatchesGolden() {
  TFirefoxBox box;
  FillFirefox(box);
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  // The folder request is in the log as well, but Messages leaves it out, so a run without
  // complaint gives an empty list.
  QCOMPARE(Messages(), QStringList());
  QCOMPARE(FileBytes(out_ + "/manifest.webapp"), Golden("firefox_default.webapp"));
  // The cache list is written only when GenCache is ticked, and it starts unticked.
  QVERIFY(!QFile::exists(out_ + "/offline.appcache"));
  QCOMPARE(PngSize(out_ + "/icon_128.png"), QSize(128, 128));
  QCOMPARE(PngSize(out_ + "/icon_60.png"), QSize(60, 60));
  QCOMPARE(PngSize(out_ + "/icon_30.png"), QSize(30, 30));
  QCOMPARE(PngSize(out_ + "/icon_56.png"), QSize(56, 56));
  QCOMPARE(PngSize(out_ + "/icon_112.png"), QSize(112, 112));
  // Made from the default picture, alpha kept.
  const QImage icon(out_ + "/icon_128.png");
  // The icon is half the size of its 256 pixel source. Point (100, 100) comes from about (200,
  // 200), well inside the red, and (2, 2) from about (4, 4), inside the transparent corner.
  QVERIFY(icon.hasAlphaChannel());
  QCOMPARE(icon.pixelColor(100, 100), QColor(Qt::red));
  QCOMPARE(icon.pixelColor(2, 2).alpha(), 0);
  QVERIFY(box.isVisible() == false);  // generating does not show or close anything
}

void TestLoomwrightUiWebapps::firefoxChecksShowEveryMessageAndWriteNothing() {
  TFirefoxBox box;
  qbtest::Find<QLineEdit>(&box, "DevName")->setText("Jane");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages(), QStringList({"You didn't specify application name!", "Please provide a short app description"}));
  QCOMPARE(QDir(out_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  // The fields keep their text.
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "DevName")->text(), QStringLiteral("Jane"));
}

void TestLoomwrightUiWebapps::firefoxPermissionCheckTurnsToPermissionsPage() {
  TFirefoxBox box;
  FillFirefox(box);
  auto* tabs = qbtest::Find<QTabWidget>(&box, "MyTabs");
  QCOMPARE(tabs->currentIndex(), 0);
  // Asking for a permission without giving a reason is the second error of this run; the reason
  // field is left empty.
  qbtest::Find<QCheckBox>(&box, "UseGeo")->setChecked(true);
  qbtest::Find<QLineEdit>(&box, "DevURL")->setText("www.example.org");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages().size(), 2);
  QVERIFY(Messages()[0].startsWith("Developer URL is empty"));
  QCOMPARE(Messages()[1],
           QStringLiteral("You didn't provided a reason why your app needs a geolocation\rPlease fill some details."));
  // Compared by title, so the test holds if the pages are put in another order. The page turns
  // although the first message belongs to a field elsewhere.
  QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Permissions"));
  QVERIFY(!QFile::exists(out_ + "/manifest.webapp"));
}

void TestLoomwrightUiWebapps::firefoxFolderCancelRunsNoCheck() {
  TFirefoxBox box;  // every check would fail
  // Clears the one required field that starts filled, so that any check that ran would leave a
  // message in the log.
  qbtest::Find<QLineEdit>(&box, "AppLink")->clear();
  qb::Dialogs::setNextFileName(QString());
  Click(&box, "SelectIconBtn2");
  // This window asks for the folder before it checks the fields, the reverse of the Web App (PWA)
  // window. A cancelled chooser therefore ends the run with one request and no message.
  QCOMPARE(qb::Dialogs::asked().size(), 1);
  QCOMPARE(qb::Dialogs::asked()[0].kind, Kind::Folder);
}

// Each row gives a picture size and the message expected for it; an empty message means the
// picture is accepted. The shape is judged before the size: 200x100 has a side under 128, yet is
// reported as not square. 127 and 128 lie on either side of the limit.
void TestLoomwrightUiWebapps::firefoxIconPick_data() {
  QTest::addColumn<int>("w");
  QTest::addColumn<int>("h");
  QTest::addColumn<QString>("message");
  QTest::newRow("64x64 too small") << 64 << 64 << "Sorry... image is too small. It must be at least 128x128px size.";
  QTest::newRow("200x100 not square") << 200 << 100 << "The image must be square and at least 128x128px size!";
  QTest::newRow("100x200 not square") << 100 << 200 << "The image must be square and at least 128x128px size!";
  QTest::newRow("127x127 too small") << 127 << 127
                                     << "Sorry... image is too small. It must be at least 128x128px size.";
  QTest::newRow("300x300 accepted") << 300 << 300 << "";
  QTest::newRow("128x128 accepted") << 128 << 128 << "";
}

// Picks a green picture that is accepted, then the blue one of the row, and generates. A refusal
// resets the preview to the default but leaves the stored icons alone, so the preview turns red
// while the written files stay green.
void TestLoomwrightUiWebapps::firefoxIconPick() {
  QFETCH(int, w);
  QFETCH(int, h);
  QFETCH(QString, message);
  TFirefoxBox box;
  FillFirefox(box);
  // An accepted green icon first, then the picture of this row in blue.
  qb::Dialogs::setNextFileName(MakePicture(out_ + "/pics/green.png", 256, 256, Qt::green));
  Click(&box, "SelectIconBtn1");
  qb::Dialogs::setNextFileName(MakePicture(out_ + "/pics/blue.png", w, h, Qt::blue));
  Click(&box, "SelectIconBtn1");
  // The first entry is the green pick, so the chooser's settings are checked on it, whatever this
  // row's picture leads to.
  const auto& picks = qb::Dialogs::asked();
  QCOMPARE(picks[0].kind, Kind::OpenFile);
  QCOMPARE(picks[0].defaultExt, QStringLiteral(".png"));
  QVERIFY(picks[0].filter.startsWith("Portable Network Graphic (*.png)|*.png|Joint Picture Expert Group"));
  QCOMPARE(Messages(), message.isEmpty() ? QStringList() : QStringList{message});

  // The preview: the default (red) picture after a rejection, the pick otherwise.
  const QImage preview = qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().toImage();
  // Sampled 5 pixels in from the lower right, away from the transparent corner at the upper left.
  QCOMPARE(preview.pixelColor(preview.width() - 5, preview.height() - 5),
           message.isEmpty() ? QColor(Qt::blue) : QColor(Qt::red));
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  // What is written follows the last accepted picture and not the preview: green after a refusal,
  // where the preview shows red.
  const QColor expected = message.isEmpty() ? QColor(Qt::blue) : QColor(Qt::green);
  // Only the first entry names std::pair; the others take their type from it.
  for (auto [name, size] : {std::pair{"icon_128.png", 128},
                            {"icon_60.png", 60},
                            {"icon_30.png", 30},
                            {"icon_56.png", 56},
                            {"icon_112.png", 112}}) {
    const QImage icon(out_ + "/" + name);
    QCOMPARE(icon.size(), QSize(size, size));
    // For icon_30.png this is pixel (28, 28), while the transparent corner covers about 0 to 7.
    QCOMPARE(icon.pixelColor(size - 2, size - 2), expected);
  }
}

void TestLoomwrightUiWebapps::firefoxUnreadablePictureChangesNothing() {
  TFirefoxBox box;
  FillFirefox(box);
  const QString bad = out_ + "/broken.png";
  QFile f(bad);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // The name says PNG but the content is no picture, so loading fails after the chooser has
  // accepted the file.
  f.write("not a picture");
  f.close();
  // Taken before the pick, because an unreadable file must leave the preview as it is, unlike a
  // picture refused for its size, which resets it to the default.
  const QImage before = qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().toImage();
  qb::Dialogs::setNextFileName(bad);
  Click(&box, "SelectIconBtn1");
  QCOMPARE(Messages().size(), 1);
  QVERIFY2(Messages()[0].contains("broken.png"), qPrintable(Messages()[0]));
  QCOMPARE(qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().toImage(), before);
  QCOMPARE(box.firefoxIcons().size(), 5);
  QCOMPARE(box.firefoxIcons()[0].pixelColor(100, 100), QColor(Qt::red));
}

void TestLoomwrightUiWebapps::firefoxWithoutAnyIconRefuses() {
  QTemporaryDir empty;
  // The program folder is a global setting, so it points to the empty folder only while the window
  // is built and is put back at once. Otherwise later tests would find no default picture.
  qb::SetProgramFolder(empty.path());
  TFirefoxBox box;
  qb::SetProgramFolder(programDir_.path());
  QVERIFY(qbtest::Find<QLabel>(&box, "IconPrev")->pixmap().isNull());
  QVERIFY(box.firefoxIcons().isEmpty());
  FillFirefox(box);
  // With the cache wanted, the empty folder below also proves that the missing icon is noticed
  // before the cache list is written.
  qbtest::Find<QCheckBox>(&box, "GenCache")->setChecked(true);
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages().size(), 1);
  // The message has to lead the user to the button that solves the problem.
  QVERIFY(Messages()[0].contains("Pick Icon"));
  QCOMPARE(QDir(out_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

  // A picked icon makes generation possible.
  qb::Dialogs::setNextFileName(MakePicture(empty.path() + "/p.png", 128, 128, Qt::blue));
  // 128x128 is the smallest accepted size and is enough to make all five icons.
  Click(&box, "SelectIconBtn1");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QVERIFY(QFile::exists(out_ + "/manifest.webapp"));
  QVERIFY(QFile::exists(out_ + "/icon_30.png"));
}

void TestLoomwrightUiWebapps::firefoxCacheListsFolderAndEarlierOutput() {
  QDir().mkpath(out_ + "/js");
  // Opening for writing is enough to create the empty files; each is closed when f goes out of
  // scope at the end of its turn.
  for (const char* p : {"/index.html", "/js/app.js"}) {
    QFile f(out_ + p);
    QVERIFY(f.open(QIODevice::WriteOnly));
  }
  TFirefoxBox box;
  FillFirefox(box);
  qbtest::Find<QCheckBox>(&box, "GenCache")->setChecked(true);
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  // The folder is listed before the run writes anything, so the icons and the manifest of this
  // same run are missing from the list.
  QCOMPARE(FileBytes(out_ + "/offline.appcache"),
           qb::JoinLines({"CACHE MANIFEST", "# Generated by Quillbox", "index.html", "js/app.js", "NETWORK:", "*"}));
  QVERIFY(FileBytes(out_ + "/manifest.webapp").contains("\"appcache_path\": \"/offline.appcache\",\r\n"));

  // A second generation into the same folder lists what the first one wrote.
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  // Now the first run's output is in the folder and is listed too, the cache file itself included.
  // Files of the top folder come first, sorted by name, then those in js.
  QCOMPARE(FileBytes(out_ + "/offline.appcache"),
           qb::JoinLines({"CACHE MANIFEST", "# Generated by Quillbox", "icon_112.png", "icon_128.png", "icon_30.png",
                          "icon_56.png", "icon_60.png", "index.html", "manifest.webapp", "offline.appcache",
                          "js/app.js", "NETWORK:", "*"}));
  QCOMPARE(Messages(), QStringList());
  // The folder chooser starts where the last one ended.
  QCOMPARE(qb::Dialogs::lastAsked().initialDir, out_);
}

void TestLoomwrightUiWebapps::firefoxHelpAndCancel() {
  TFirefoxBox box;
  Click(&box, "SpeedButton4");
  QCOMPARE(Messages(), QStringList({"(optional, required for packaged apps) The path within the app's origin that is "
                                    "loaded when the app starts.\rIf not provided, the app's origin is treated as the "
                                    "launch domain URL."}));
  // Cancel closes with the Cancel result and keeps the fields.
  qbtest::Find<QLineEdit>(&box, "AppName")->setText("Kept");
  // exec() does not return until the dialog closes, so the click has to be scheduled beforehand. A
  // timer of 0 fires once exec() has started its event loop.
  QTimer::singleShot(0, &box, [&] { Click(&box, "SelectIconBtn3"); });
  QCOMPARE(box.exec(), int(QDialog::Rejected));
  // Closing only hides the window; the object lives on in this test, and its fields must still
  // hold what was typed.
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "AppName")->text(), QStringLiteral("Kept"));
}

void TestLoomwrightUiWebapps::writeFailureKeepsEarlierFiles() {
  // A folder in the way of icon_60.png: the cache and the first icon are
  // written whole, the old manifest stays as it was, the error names the file.
  QVERIFY(QDir().mkpath(out_ + "/icon_60.png"));
  QFile old(out_ + "/manifest.webapp");
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old manifest");
  old.close();
  TFirefoxBox box;
  FillFirefox(box);
  qbtest::Find<QCheckBox>(&box, "GenCache")->setChecked(true);
  qb::Dialogs::setNextFileName(out_);
  // The files are written in a fixed order: cache list, icon_128.png, then icon_60.png, where a
  // folder of that name makes the write fail. The manifest comes last, so a run that breaks off
  // cannot leave a new manifest pointing to icons that were not made.
  Click(&box, "SelectIconBtn2");
  QCOMPARE(qb::Dialogs::lastAsked().kind, Kind::Error);
  QVERIFY2(qb::Dialogs::lastAsked().text.contains("icon_60.png"), qPrintable(qb::Dialogs::lastAsked().text));
  QVERIFY(FileBytes(out_ + "/offline.appcache").startsWith("CACHE MANIFEST\r\n"));
  QCOMPARE(PngSize(out_ + "/icon_128.png"), QSize(128, 128));
  // The run stops at the first failure and does not go on to the remaining icons.
  QVERIFY(!QFile::exists(out_ + "/icon_30.png"));
  QCOMPARE(FileBytes(out_ + "/manifest.webapp"), QByteArray("old manifest"));
  // Looks for temporary files of the manifest, with the extra part behind the name or a dot in
  // front. Hidden files are included, since a name that starts with a dot would otherwise be
  // passed over.
  QCOMPARE(QDir(out_).entryList({"*.webapp.*", ".*.webapp*"}, QDir::Files | QDir::Hidden), QStringList());

  // The same for Chrome: the manifest comes first, then the icons.
  QVERIFY(QDir().mkpath(out_ + "/icon_48.png"));
  TChromeBox chrome;
  qbtest::Find<QLineEdit>(&chrome, "ExName")->setText("Space Run");
  qbtest::Find<QLineEdit>(&chrome, "SpeedLink")->setText("https://www.example.org/");
  qb::Dialogs::setNextFileName(out_);
  Click(&chrome, "SelectIconBtn2");
  QCOMPARE(qb::Dialogs::lastAsked().kind, Kind::Error);
  QVERIFY(qb::Dialogs::lastAsked().text.contains("icon_48.png"));
  // The ending shows that the manifest was written to its last line before the icon failed.
  // icon_128.png would prove nothing here, as the Firefox run left one in the same folder.
  QVERIFY(FileBytes(out_ + "/manifest.json").endsWith("}\r\n"));
}

void TestLoomwrightUiWebapps::chromeLocationFollowsRadioButtons() {
  TChromeBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Chrome Web App"));
  QCOMPARE(box.size(), QSize(589, 456));
  auto* link = qbtest::Find<QLineEdit>(&box, "SpeedLink");
  auto* pick = qbtest::Find<QPushButton>(&box, "PickHTML");
  QVERIFY(qbtest::Find<QRadioButton>(&box, "OnlineFile")->isChecked());
  QVERIFY(!pick->isEnabled());
  QCOMPARE(link->text(), QString());

  // Online with an empty location, a script or another scheme: refused with
  // a message, the field kept as typed, nothing written.
  const QString notWeb =
      "The app's web address is not an http:// or https:// address with a host,\r"
      "like https://www.example.com/game/";
  // With a valid name the address is the only thing left to refuse, so exactly one message is
  // expected on each turn of the loop.
  qbtest::Find<QLineEdit>(&box, "ExName")->setText("Space Run");
  for (const QString& typed : {QString(), QStringLiteral("javascript:alert(1)"), QStringLiteral("ftp://x.org/")}) {
    link->setText(typed);
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out_);
    Click(&box, "SelectIconBtn2");
    QCOMPARE(Messages(), QStringList{notWeb});
    QCOMPARE(link->text(), typed);
    QCOMPARE(QDir(out_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }
  // So is a support address that is not a web page, and an empty name.
  qbtest::Find<QLineEdit>(&box, "Title")->setText("javascript:alert(1)");
  // A name of one space counts as empty. The location below is valid, so the two messages come
  // from the name and the support address, in that order.
  qbtest::Find<QLineEdit>(&box, "ExName")->setText(" ");
  link->setText("https://x.org");
  qb::Dialogs::clearAsked();
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages(), QStringList({"The app name is empty.",
                                    "The support address is not an http:// or https:// address with a host,\r"
                                    "like https://www.example.com/help/"}));
  QCOMPARE(QDir(out_).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  qbtest::Find<QLineEdit>(&box, "Title")->clear();
  qbtest::Find<QLineEdit>(&box, "ExName")->setText("Space Run");
  qb::Dialogs::clearAsked();

  // A bare host gets "http://" in front, and the field shows it.
  link->setText("www.example.org/play");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(link->text(), QStringLiteral("http://www.example.org/play"));
  link->setText("https://x.org");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  // An address that already has its scheme stays as it is.
  QCOMPARE(link->text(), QStringLiteral("https://x.org"));

  Click(&box, "LocalFile");
  QCOMPARE(link->text(), QStringLiteral("index.html"));
  QVERIFY(pick->isEnabled());
  link->setText("start");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(link->text(), QStringLiteral("start"));
  QVERIFY(FileBytes(out_ + "/manifest.json").contains("         \"local_path\": \"start\"\r\n"));

  Click(&box, "OnlineFile");
  // Each radio button puts its own starting text into the location, so "start" is gone after the
  // switch. A new window differs: the online choice is already set there, but the location is
  // empty.
  QCOMPARE(link->text(), QStringLiteral("http://www."));
  QVERIFY(!pick->isEnabled());
  // The log was last cleared before the bare host, so this covers the three generations since
  // then.
  QCOMPARE(Messages(), QStringList());
}

void TestLoomwrightUiWebapps::chromeOpenFileTakesNameOnly() {
  TChromeBox box;
  Click(&box, "LocalFile");
  // The file does not exist. In test mode the chooser hands back the queued name, and only its
  // last part, "game.html", is kept.
  qb::Dialogs::setNextFileName(out_ + "/site/pages/game.html");
  Click(&box, "PickHTML");
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "SpeedLink")->text(), QStringLiteral("game.html"));
  // Copied out of the log, so the second chooser below does not affect what is compared.
  const auto r = qb::Dialogs::lastAsked();
  QCOMPARE(r.kind, Kind::OpenFile);
  QCOMPARE(r.defaultExt, QStringLiteral(".html"));
  // The filter alternates label and patterns with '|' between them, and ';' separates several
  // patterns under one label.
  QCOMPARE(r.filter, QStringLiteral("HTML Files (*.html)|*.html;*.htm;*.xhtml|Shockwave Flash Files (*.swf)|*.swf"));
  qb::Dialogs::setNextFileName(QString());  // cancelled: nothing changes
  Click(&box, "PickHTML");
  QCOMPARE(qbtest::Find<QLineEdit>(&box, "SpeedLink")->text(), QStringLiteral("game.html"));
}

void TestLoomwrightUiWebapps::chromeWritesGoldenAndIcons() {
  TChromeBox box;
  qbtest::Find<QLineEdit>(&box, "ExName")->setText("Space Run");
  qbtest::Find<QLineEdit>(&box, "Desc")->setText("A tiny game");
  // The spaces around the address do not make it fail the check for a web address.
  qbtest::Find<QLineEdit>(&box, "Title")->setText(" http://www.example.org/help ");
  qbtest::Find<QLineEdit>(&box, "SpeedLink")->setText("http://www.example.org/play/");
  qbtest::Find<QCheckBox>(&box, "Offline")->setChecked(true);
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(FileBytes(out_ + "/manifest.json"), Golden("chrome_online_full.json"));
  for (auto [name, size] : {std::pair{"icon_128.png", 128}, {"icon_48.png", 48}, {"icon_16.png", 16}})
    QCOMPARE(PngSize(out_ + "/" + name), QSize(size, size));

  // Uses the same window for a second run into the same folder, so the manifest must be replaced
  // whole, and nothing of the online address may linger after the switch to local.
  Click(&box, "LocalFile");
  qbtest::Find<QLineEdit>(&box, "SpeedLink")->setText("game.html");
  qbtest::Find<QLineEdit>(&box, "Desc")->clear();
  // Spaces alone count as no support address: the run goes through, where other text that is not a
  // web address would be refused.
  qbtest::Find<QLineEdit>(&box, "Title")->setText("   ");
  qbtest::Find<QCheckBox>(&box, "Offline")->setChecked(false);
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(FileBytes(out_ + "/manifest.json"), Golden("chrome_local_minimal.json"));
}

void TestLoomwrightUiWebapps::chromeRejectedIconKeepsEarlierIcons() {
  TChromeBox box;
  qbtest::Find<QLineEdit>(&box, "ExName")->setText("Space Run");
  qbtest::Find<QLineEdit>(&box, "SpeedLink")->setText("https://www.example.org/");
  auto* preview = qbtest::Find<QLabel>(&box, "IconImage");
  QVERIFY(!preview->pixmap().isNull());  // built-in picture
  qb::Dialogs::setNextFileName(MakePicture(out_ + "/pics/green.png", 300, 300, Qt::green));
  Click(&box, "SelectIconBtn1");
  // Two refusals follow the accepted green picture: 127x127 is square but one pixel short, and
  // 200x100 gets the message about its shape although one side is also too small.
  qb::Dialogs::setNextFileName(MakePicture(out_ + "/pics/blue.png", 127, 127, Qt::blue));
  Click(&box, "SelectIconBtn1");
  qb::Dialogs::setNextFileName(MakePicture(out_ + "/pics/wide.png", 200, 100, Qt::blue));
  Click(&box, "SelectIconBtn1");
  QCOMPARE(Messages(), QStringList({"Image is too small for icon. It must be at least 128x128px image.",
                                    "The extension icon must be square image!"}));
  // After the refusal the preview shows what Generate writes: the green icon.
  const QImage shown = preview->pixmap().toImage();
  // Unlike the Firefox window, which falls back to the default picture, this preview returns to
  // the last accepted one. The sample lies in the middle near the lower edge, clear of the
  // transparent corner.
  QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() - 2), QColor(Qt::green));
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  for (auto [name, size] : {std::pair{"icon_128.png", 128}, {"icon_48.png", 48}, {"icon_16.png", 16}}) {
    const QImage icon(out_ + "/" + name);
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(icon.pixelColor(size - 1, size - 1), QColor(Qt::green));
  }
}

// PermissionsWanted is true while at least one of the three boxes is ticked. The clicks trace it:
// ABox on gives true, GeoBox on and ABox off is still true, GeoBox off gives false, BuyBox on
// gives true again.
void TestLoomwrightUiWebapps::amazonPermissionsWanted() {
  TAmazonBox box;
  QCOMPARE(box.windowTitle(), QStringLiteral("Amazon Web Apps"));
  QCOMPARE(box.size(), QSize(464, 418));
  QCOMPARE(box.property("PermissionsWanted").toBool(), false);
  auto* geo = qbtest::Find<QCheckBox>(&box, "GeoBox");
  auto* buy = qbtest::Find<QCheckBox>(&box, "BuyBox");
  auto* a = qbtest::Find<QCheckBox>(&box, "ABox");
  a->click();
  QCOMPARE(box.property("PermissionsWanted").toBool(), true);
  geo->click();
  a->click();
  QCOMPARE(box.property("PermissionsWanted").toBool(), true);
  geo->click();
  QCOMPARE(box.property("PermissionsWanted").toBool(), false);
  buy->click();
  QCOMPARE(box.property("PermissionsWanted").toBool(), true);
}

void TestLoomwrightUiWebapps::amazonKeyLimitAndChecks() {
  TAmazonBox box;
  auto* key = qbtest::Find<QLineEdit>(&box, "VerCode");
  QCOMPARE(key->placeholderText(), QStringLiteral("0000000-0000-0000-0000-000000000000"));
  // Types 39 characters; the field takes the first 36 and drops "XYZ".
  QTest::keyClicks(key, QStringLiteral("01234567-89ab-cdef-0123-456789abcdefXYZ"));
  QCOMPARE(key->text(), QStringLiteral("01234567-89ab-cdef-0123-456789abcdef"));  // 36 characters
  // The limit holds for text set by code as well: 50 characters are cut to 36.
  key->setText(QStringLiteral("x").repeated(50));
  QCOMPARE(key->text().size(), 36);

  // A space as the key and a tab as the launch path count as empty, so together with the untouched
  // creator name all three checks complain in a single run.
  key->setText(" ");
  qbtest::Find<QLineEdit>(&box, "AppLink")->setText("\t");
  qb::Dialogs::setNextFileName(out_);
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages(),
           QStringList({"You didn't provided verification key from Amazon Developer portal.\rPlease generate it and "
                        "paste it.",
                        "Provide a creator name.\rI bet you have one.",
                        "You didn't provided launch path.\rIt needs to point into main app file to launch like "
                        "\"index.html\""}));
  QVERIFY(!QFile::exists(out_ + "/web-app-manifest.json"));

  qb::Dialogs::clearAsked();
  qb::Dialogs::setNextFileName(QString());  // cancelled: no check runs
  Click(&box, "SelectIconBtn2");
  QCOMPARE(Messages(), QStringList());
}

void TestLoomwrightUiWebapps::amazonWritesPermissionLines() {
  TAmazonBox box;
  qbtest::Find<QLineEdit>(&box, "VerCode")->setText("1234567-89ab-cdef-0123-456789abcdef");
  qbtest::Find<QLineEdit>(&box, "DevName")->setText("Jane Doe");
  const QString file = out_ + "/web-app-manifest.json";
  // Queues the folder anew for each run. The runs share one window and one file, so each golden
  // comparison also shows that the previous manifest was replaced.
  auto generate = [&] {
    qb::Dialogs::setNextFileName(out_);
    Click(&box, "SelectIconBtn2");
  };
  generate();
  QCOMPARE(FileBytes(file), Golden("amazon_none.json"));
  // Checked in reverse order: the lines keep their fixed order.
  Click(&box, "ABox");
  Click(&box, "GeoBox");
  generate();
  QCOMPARE(FileBytes(file), Golden("amazon_geo_auth.json"));
  Click(&box, "BuyBox");
  generate();
  QCOMPARE(FileBytes(file), Golden("amazon_all.json"));
  // Unticking one box removes its line and leaves the other two in their order.
  Click(&box, "ABox");
  generate();
  QCOMPARE(FileBytes(file), Golden("amazon_geo_iap.json"));
  QCOMPARE(Messages(), QStringList());
}

void TestLoomwrightUiWebapps::amazonHelpOpensTheManifestPage() {
  auto runner = std::make_shared<qbtest::RecordingRunner>();
  // The process runner is global. The recording one only notes the command, so no browser opens
  // during the test.
  qb::SetProcessRunner(runner);
  TAmazonBox box;
  Click(&box, "SelectIconBtn4");
  // Put back before the checks, because a failing QCOMPARE leaves the function at once and the
  // recorder would stay in place for later tests. The shared pointer keeps the recorded calls
  // readable.
  qb::SetProcessRunner(nullptr);
  QCOMPARE(runner->detached.size(), 1);
  QCOMPARE(runner->detached[0].arguments, QStringList{lw::web::AmazonManifestHelpUrl()});
  QCOMPARE(Messages(), QStringList());
}

// The row names are for the test report. The value in the column is what the test compares when it
// picks the window, so "Firefox OS" carries "Firefox".
void TestLoomwrightUiWebapps::buttonStripOfEveryWindow_data() {
  QTest::addColumn<QString>("window");
  QTest::newRow("Chrome") << "Chrome";
  QTest::newRow("Firefox OS") << "Firefox";
  QTest::newRow("Amazon") << "Amazon";
}

void TestLoomwrightUiWebapps::buttonStripOfEveryWindow() {
  QFETCH(QString, window);
  // Held as QDialog, since the test uses only what the three windows share. The column value must
  // match one of the names below; otherwise no window is made.
  std::unique_ptr<QDialog> box;
  if (window == "Chrome") box = std::make_unique<TChromeBox>();
  if (window == "Firefox") box = std::make_unique<TFirefoxBox>();
  if (window == "Amazon") box = std::make_unique<TAmazonBox>();
  auto* generate = qbtest::Find<QPushButton>(box.get(), "SelectIconBtn2");
  auto* cancel = qbtest::Find<QPushButton>(box.get(), "SelectIconBtn3");
  QCOMPARE(generate->text(), QStringLiteral("Generate Manifest"));
  QCOMPARE(generate->toolTip(), QStringLiteral("Generate required manifest and icons"));
  QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
  // Enter in a field does not press either of them.
  QVERIFY(!generate->autoDefault() && !cancel->autoDefault());
  // Side by side at the bottom right, Cancel last.
  box->show();
  // Both positions are converted to window coordinates, so they can be compared even if the
  // buttons sit inside other widgets. The window is shown first so that its layout has been
  // applied.
  const QPoint g = generate->mapTo(box.get(), QPoint(0, 0));
  const QPoint c = cancel->mapTo(box.get(), QPoint(0, 0));
  QCOMPARE(g.y(), c.y());
  QVERIFY(g.x() < c.x());
  QVERIFY(c.y() > box->height() / 2);
  // Measures the gap between the right edge of Cancel and that of the window: in a window 464
  // wide, a button ending at 450 leaves 14.
  QVERIFY(box->width() - (c.x() + cancel->width()) < 20);
  box->hide();

  // Generate asks for the folder first; Cancel closes with the Cancel result.
  qb::Dialogs::setNextFileName(QString());
  generate->click();
  // The fields are untouched and would fail the checks, so a single request proves that the folder
  // comes first and that cancelling it ends the run silently.
  QCOMPARE(qb::Dialogs::asked().size(), 1);
  QCOMPARE(qb::Dialogs::asked()[0].kind, Kind::Folder);
  // Scheduled before exec(), which blocks until the dialog closes. The window is the timer's
  // context object, so the call is dropped if the window is destroyed first.
  QTimer::singleShot(0, box.get(), [cancel] { cancel->click(); });
  QCOMPARE(box->exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TestLoomwrightUiWebapps)
#include "test_loomwright_ui_webapps.moc"
