// The Web App (PWA) window driven through its controls, with the dialog seam
// in test mode; and the notes of the three older web-app windows.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "amazon_box.h"
#include "chrome_form.h"
#include "dialogs.h"
#include "find_child.h"
#include "firefox_form.h"
#include "program_folder.h"
#include "pwa_form.h"
#include "text_file.h"
#include "webapp_forms.h"

using Kind = qb::DialogRequest::Kind;

namespace {

// Returns the path it wrote, so a call can stand directly inside setNextFileName. The folder is
// made first because QImage::save creates none, and a failed save ends the whole run through
// qFatal, since later checks would rest on a picture that is not there.
QString MakePicture(const QString& path, int w, int h, QColor colour) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(colour);
  if (!img.save(path)) qFatal("cannot write %s", qPrintable(path));
  return path;
}

// Reads the dialog log and keeps the texts of messages and errors, in the order they were shown.
// Folder, colour and question requests are left out, so a test that cares about those reads
// asked() itself. The log keeps growing until clearAsked(), so clear it before a step whose
// messages are counted.
QStringList Messages() {
  QStringList out;
  for (const auto& r : qb::Dialogs::asked())
    if (r.kind == Kind::Message || r.kind == Kind::Error) out << r.text;
  return out;
}

// Looks for a QAbstractButton, so one helper serves push buttons and check boxes alike. click()
// runs directly connected slots before it returns, which is why results can be checked on the next
// line; on a disabled button it does nothing.
void Click(QObject* w, const char* name) { qbtest::Find<QAbstractButton>(w, QLatin1String(name))->click(); }

QByteArray FileBytes(const QString& path) {
  QByteArray data;
  qb::ReadFile(path, &data);
  return data;
}

// Lists the top level only, sorted by name, so a whole folder can be compared with one list and an
// empty list means nothing was written. Hidden files do not appear, as QDir::Hidden is not in the
// filter.
QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries, QDir::Name);
}

}  // namespace

// Drives TPwaBox as a user would: a test fills fields, queues the answer the next dialog is to
// give (a path, a colour, a button), clicks, and then compares the dialog log and the files in a
// temporary folder. The answer has to be queued before the click, because the dialog seam is asked
// during it. The windows take their default icon from the shared program folder, which
// initTestCase fills once, while the log is emptied before each test.
class TestLoomwrightUiPwa : public QObject {
  Q_OBJECT
  QTemporaryDir programDir_;
  // Holds the pictures to be picked, apart from the output folders, so they never turn up in a
  // listing of what the window wrote.
  QTemporaryDir pictures_;

 private slots:
  // Has to run before the first window is built: test mode answers dialogs from the queue instead
  // of showing them, and Res/EmptyApp.png is the 512x512 picture a new window reports as its icon.
  void initTestCase() {
    qb::Dialogs::setTestMode(true);
    qb::SetProgramFolder(programDir_.path());
    MakePicture(programDir_.path() + "/Res/EmptyApp.png", 512, 512, Qt::red);
  }
  // Qt Test calls this before each test function, so a count such as asked().size() == 2 speaks of
  // that test alone.
  void init() { qb::Dialogs::clearAsked(); }

  void startsWithItsFields() {
    TPwaBox box;
    QCOMPARE(box.windowTitle(), QStringLiteral("Web App (PWA)"));
    QCOMPARE(qbtest::Find<QLineEdit>(&box, "StartPage")->text(), QStringLiteral("index.html"));
    QCOMPARE(qbtest::Find<QComboBox>(&box, "DisplayBox")->currentText(), QStringLiteral("standalone"));
    QCOMPARE(qbtest::Find<QComboBox>(&box, "OrientationBox")->currentText(), QStringLiteral("any"));
    QCOMPARE(qbtest::Find<QPushButton>(&box, "ThemeColor")->text(), QStringLiteral("#ffffff"));
    QVERIFY(!qbtest::Find<QCheckBox>(&box, "ServiceWorker")->isChecked());
    QCOMPARE(qbtest::Find<QCheckBox>(&box, "ServiceWorker")->text(), QStringLiteral("Work offline (service worker)"));
    QCOMPARE(box.iconPicture().size(), QSize(512, 512));
    QCOMPARE(qbtest::Find<QLabel>(&box, "HeadLinesLabel")->textFormat(), Qt::PlainText);  // "<head>" shown
    // The head lines follow the fields.
    auto* lines = qbtest::Find<QPlainTextEdit>(&box, "HeadLines");
    QCOMPARE(lines->toPlainText(), QStringLiteral("<link rel=\"manifest\" href=\"manifest.webmanifest\">"));
    // Ticking the box must change the shown lines at once, with no generation in between.
    qbtest::Find<QCheckBox>(&box, "ServiceWorker")->setChecked(true);
    QVERIFY(lines->toPlainText().endsWith("navigator.serviceWorker.register(\"sw.js\");</script>"));
    // The page now lies one folder down while the manifest stays at the top, so the link has to
    // climb one level: "game/index.html" gives "../manifest.webmanifest".
    qbtest::Find<QLineEdit>(&box, "StartPage")->setText("game/index.html");
    QVERIFY(lines->toPlainText().startsWith("<link rel=\"manifest\" href=\"../manifest.webmanifest\">"));
    // Display "browser" is said not to be installable, beside the field.
    box.show();
    // Both head lines are seen whole, above the scroll bar.
    const int lineHeight = lines->fontMetrics().lineSpacing();
    // Room for two text lines plus the document margin above and below. With a line height of 16
    // and a margin of 4, for example, the viewport needs at least 2 * 16 + 2 * 4 = 40 pixels.
    QVERIFY2(lines->viewport()->height() >= 2 * lineHeight + 2 * int(lines->document()->documentMargin()),
             qPrintable(QString::number(lines->viewport()->height())));
    // The height alone would not reveal a line that wraps into a third row. The cursor at the end
    // of the text sits on the last row, and cursorRect is in viewport coordinates, so its bottom
    // edge shows whether that row is cut off.
    QTextCursor end(lines->document());
    end.movePosition(QTextCursor::End);
    QVERIFY(lines->cursorRect(end).bottom() < lines->viewport()->height());
    auto* note = qbtest::Find<QLabel>(&box, "DisplayNote");
    // isVisible() is also false for a child of a window that is not shown, so this check says
    // something only after box.show().
    QVERIFY(!note->isVisible());
    qbtest::Find<QComboBox>(&box, "DisplayBox")->setCurrentText("browser");
    QVERIFY(note->isVisible());
    QVERIFY(note->text().contains("do not offer to install"));
    box.hide();
  }

  void checksFirstAndWritesNothing() {
    QTemporaryDir out;
    TPwaBox box;
    qbtest::Find<QLineEdit>(&box, "StartPage")->setText("javascript:alert(1)");
    // A folder is queued although none should be asked for: if the checks let the run through, its
    // files would land here and the listing below would show them.
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    const QStringList messages = Messages();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0], QStringLiteral("The app name is empty."));
    QVERIFY(messages[1].startsWith("The start page \"javascript:alert(1)\" is not a path inside the app."));
    // No folder is asked for, nothing is written.
    QCOMPARE(qb::Dialogs::asked().size(), 2);
    QCOMPARE(Entries(out.path()), QStringList());
    // Good fields, and the folder chooser cancelled: nothing either.
    qbtest::Find<QLineEdit>(&box, "AppName")->setText("Space Run");
    qbtest::Find<QLineEdit>(&box, "StartPage")->setText("index.html");
    qb::Dialogs::clearAsked();
    // An empty name stands for a cancelled chooser.
    qb::Dialogs::setNextFileName(QString());
    Click(&box, "SelectIconBtn2");
    QCOMPARE(qb::Dialogs::asked().size(), 1);
    QCOMPARE(qb::Dialogs::asked()[0].kind, Kind::Folder);
    QCOMPARE(Entries(out.path()), QStringList());
  }

  void writesTheAppAndShowsTheLines() {
    QTemporaryDir out;
    QFile page(out.filePath("index.html"));
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body>no head</body></html>");
    page.close();
    TPwaBox box;
    qbtest::Find<QLineEdit>(&box, "AppName")->setText("Space Run");
    qbtest::Find<QCheckBox>(&box, "ServiceWorker")->setChecked(true);
    // Lets the window put the head lines into the start page. The page above has no <head>, so
    // this run takes the other way: page untouched, lines shown in the message.
    qbtest::Find<QCheckBox>(&box, "EditStartPage")->setChecked(true);
    qb::Dialogs::setNextColor(QColor(0x11, 0x22, 0x33));
    Click(&box, "ThemeColor");
    QCOMPARE(qbtest::Find<QPushButton>(&box, "ThemeColor")->text(), QStringLiteral("#112233"));
    qb::Dialogs::setNextColor(QColor());  // cancelled: unchanged
    Click(&box, "BackgroundColor");
    QCOMPARE(qbtest::Find<QPushButton>(&box, "BackgroundColor")->text(), QStringLiteral("#ffffff"));
    // Drops the two colour requests, so the log holds the writing run alone.
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    QCOMPARE(Entries(out.path()), QStringList({"icon-192.png", "icon-512.png", "icon-maskable-512.png", "index.html",
                                               "manifest.webmanifest", "sw.js"}));
    const QJsonObject m = QJsonDocument::fromJson(FileBytes(out.filePath("manifest.webmanifest"))).object();
    QCOMPARE(m["name"].toString(), QStringLiteral("Space Run"));
    QCOMPARE(m["theme_color"].toString(), QStringLiteral("#112233"));
    // The page without <head> is left alone, and the lines are shown.
    QCOMPARE(FileBytes(out.filePath("index.html")), QByteArray("<html><body>no head</body></html>"));
    QCOMPARE(Messages().size(), 1);
    // The message is one string with '\r' between its lines and is read from the end, so whatever
    // stands before does not matter. With 9 lines, takeLast and removeLast leave 7, and mid(4)
    // yields entries 4, 5 and 6: the notice and the two head lines.
    QStringList shown = Messages()[0].split('\r');
    QCOMPARE(shown.takeLast(), QStringLiteral("  .webmanifest files as application/manifest+json"));
    shown.removeLast();
    QCOMPARE(shown.mid(shown.size() - 3),
             QStringList({"index.html has no <head>, so it was left untouched. Add these lines to its <head>:",
                          "<link rel=\"manifest\" href=\"manifest.webmanifest\">",
                          "<script>if (\"serviceWorker\" in navigator) navigator.serviceWorker.register(\"sw.js\");"
                          "</script>"}));
  }

  void smallPictureIsScaledWithTheWarning() {
    TPwaBox box;
    // Under 144 pixels browsers do not install the app: refused, the
    // default picture stays.
    qb::Dialogs::setNextFileName(MakePicture(pictures_.filePath("tiny.png"), 48, 48, Qt::blue));
    Click(&box, "SelectIconBtn1");
    QCOMPARE(box.iconPicture().size(), QSize(512, 512));
    QCOMPARE(Messages().size(), 1);
    QVERIFY2(Messages()[0].startsWith("The icon picture is 48x48 pixels: browsers install a web app only with an icon "
                                      "of at least 144x144 pixels."),
             qPrintable(Messages()[0]));
    qb::Dialogs::clearAsked();
    // Exactly the smallest accepted size: 144 passes with a warning, since the largest icon has to
    // be scaled up from it.
    qb::Dialogs::setNextFileName(MakePicture(pictures_.filePath("small.png"), 144, 144, Qt::blue));
    Click(&box, "SelectIconBtn1");
    QCOMPARE(box.iconPicture().size(), QSize(144, 144));
    QCOMPARE(Messages().size(), 1);
    QVERIFY2(Messages()[0].contains("144x144") && Messages()[0].contains("scaled up"), qPrintable(Messages()[0]));
    // A picture that is not square is refused; the earlier one stays.
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(MakePicture(pictures_.filePath("wide.png"), 600, 300, Qt::green));
    Click(&box, "SelectIconBtn1");
    QCOMPARE(Messages(), QStringList({"The icon picture must be square (at least 512x512 pixels is advised)."}));
    QCOMPARE(box.iconPicture().size(), QSize(144, 144));
    // Writing says it again, with the icons made all the same.
    QTemporaryDir out;
    qbtest::Find<QLineEdit>(&box, "AppName")->setText("Space Run");
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    // value(0) gives an empty string when there is no message, so the check fails in the ordinary
    // way where [0] would run past the end of the list.
    QVERIFY(Messages().value(0).startsWith("The icon picture is 144x144 pixels"));
    QCOMPARE(QImage(out.filePath("icon-512.png")).size(), QSize(512, 512));
    // Blue proves that the picked picture was enlarged from 144 to 512 pixels; the default picture
    // is red.
    QCOMPARE(QImage(out.filePath("icon-512.png")).pixelColor(256, 256), QColor(Qt::blue));
  }

  // A sw.js of the user's own: the window asks; No writes nothing, Yes
  // replaces it.
  void usersOwnWorkerIsReplacedOnlyWhenTheUserSaysSo() {
    QTemporaryDir out;
    const QByteArray mine = "self.addEventListener('push', () => {});\n";
    QFile sw(out.filePath("sw.js"));
    QVERIFY(sw.open(QIODevice::WriteOnly));
    sw.write(mine);
    sw.close();
    TPwaBox box;
    qbtest::Find<QLineEdit>(&box, "AppName")->setText("Space Run");
    qbtest::Find<QCheckBox>(&box, "ServiceWorker")->setChecked(true);
    qb::Dialogs::setNextFileName(out.path());
    // Answers the question about the foreign sw.js. The question must also be the last request in
    // the log, so nothing more is asked after a No.
    qb::Dialogs::setNextAnswer(QMessageBox::No);
    Click(&box, "SelectIconBtn2");
    QCOMPARE(qb::Dialogs::lastAsked().kind, Kind::Question);
    QVERIFY2(qb::Dialogs::lastAsked().text.contains("a sw.js that Loomwright did not write"),
             qPrintable(qb::Dialogs::lastAsked().text));
    // No stops the whole run, not just the worker: neither manifest nor icons are written beside
    // the old file.
    QCOMPARE(Entries(out.path()), QStringList({"sw.js"}));
    QCOMPARE(FileBytes(out.filePath("sw.js")), mine);
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    qb::Dialogs::setNextAnswer(QMessageBox::Yes);
    Click(&box, "SelectIconBtn2");
    QVERIFY(lw::web::IsLoomwrightServiceWorker(FileBytes(out.filePath("sw.js"))));
    // Its own worker is replaced without a question.
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    for (const auto& asked : qb::Dialogs::asked()) QVERIFY(asked.kind != Kind::Question);
    // The largest file kept offline follows its field.
    QFile big(out.filePath("big.bin"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // 3 * 1024 * 1024 bytes is reported as 3.0 MiB, over the starting limit of 2.0. Raising the
    // field to 4 below lets the same file into the worker's list.
    big.write(QByteArray(3 * 1024 * 1024, 'x'));
    big.close();
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    QVERIFY2(Messages().value(0).contains("\"big.bin\" was left out: it is 3.0 MiB, over the limit of 2.0 MiB"),
             qPrintable(Messages().value(0)));
    qbtest::Find<QSpinBox>(&box, "MaxFileSize")->setValue(4);
    qb::Dialogs::clearAsked();
    qb::Dialogs::setNextFileName(out.path());
    Click(&box, "SelectIconBtn2");
    QVERIFY(!Messages().value(0).contains("big.bin"));
    QVERIFY(FileBytes(out.filePath("sw.js")).contains("\"big.bin\""));
  }

  // Compares fragments of each note, so the wording around them may change, but the named facts
  // and the pointers to other windows may not.
  void olderTargetsSayWhereTheyStand() {
    TAmazonBox amazon;
    QVERIFY(qbtest::Find<QLabel>(&amazon, "TargetNote")->text().contains("stopped taking web apps on 31 October 2024"));
    QVERIFY(qbtest::Find<QLabel>(&amazon, "TargetNote")->text().contains("Kindle Fire wizard"));
    TFirefoxBox firefox;
    QVERIFY(qbtest::Find<QLabel>(&firefox, "TargetNote")->text().contains("KaiOS"));
    TChromeBox chrome;
    QVERIFY(qbtest::Find<QLabel>(&chrome, "TargetNote")->text().contains("Chrome apps are retired"));
    QVERIFY(qbtest::Find<QLabel>(&chrome, "TargetNote")->text().contains("Web App (PWA)"));
  }
};

// Supplies main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this .cpp file and not in a header.
QTEST_MAIN(TestLoomwrightUiPwa)
#include "test_loomwright_ui_pwa.moc"
