// The descriptor document: loading, where a built descriptor's Android
// block comes from, and writing to a device or a file.
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "descriptor_document.h"
#include "stand_ins.h"
#include "text_file.h"
#include "xml_doc.h"

using qb::quillbox::DescriptorDocument;
using qb::quillbox::DescriptorValues;

namespace {

QString dataFile(const QString& name) { return QStringLiteral(QB_TEST_DATA_DIR "/quillbox/") + name; }

QString androidOf(const pugi::xml_document& doc) {
  return qb::xml::ElementToText(doc.document_element().child("android"));
}

QString templateAndroid() {
  pugi::xml_document templ;
  if (!DescriptorDocument::LoadBuiltInTemplate(templ, nullptr)) return QStringLiteral("<no template>");
  return androidOf(templ);
}

QString fileAndroid(const QString& path) {
  pugi::xml_document doc;
  if (!qb::xml::LoadFile(doc, path)) return QStringLiteral("<unreadable>");
  return androidOf(doc);
}

DescriptorValues values() {
  DescriptorValues v;
  v.id = QStringLiteral("com.example.Doc");
  v.filename = QStringLiteral("Doc");
  v.content = QStringLiteral("Doc.swf");
  return v;
}

}  // namespace

class TestDescriptorDocument : public QObject {
  Q_OBJECT
 private slots:
  void templateHasAndroidBlock() {
    QVERIFY(templateAndroid().startsWith(QStringLiteral("<android>")));
    QVERIFY(templateAndroid().contains(QStringLiteral("ACCESS_FINE_LOCATION")));
  }

  void load_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("hasAndroid");
    QTest::newRow("with android block") << "epic_game.xml" << true << true;
    QTest::newRow("without android block") << "no_android.xml" << true << false;
    QTest::newRow("not well-formed") << "malformed.xml" << false << false;
  }
  void load() {
    QFETCH(QString, file);
    QFETCH(bool, loads);
    QFETCH(bool, hasAndroid);
    DescriptorDocument doc;
    QString error;
    QCOMPARE(doc.load(dataFile(file), &error), loads);
    QCOMPARE(error.isEmpty(), loads);
    QCOMPARE(doc.loadedPath(), loads ? dataFile(file) : QString());
    if (!loads) {
      QVERIFY(!doc.document().document_element());
      return;
    }
    QVERIFY(doc.read().isDescriptor);
    QString templateError;
    QCOMPARE(doc.adoptLoadedAndroidBlock(&templateError), hasAndroid);
    QVERIFY(templateError.isEmpty());
    QCOMPARE(doc.androidText(), hasAndroid ? fileAndroid(dataFile(file)) : templateAndroid());
  }

  // A failed load keeps what was loaded before.
  void failedLoadKeepsDocument() {
    DescriptorDocument doc;
    QVERIFY(doc.load(dataFile("epic_game.xml"), nullptr));
    QVERIFY(!doc.load(dataFile("malformed.xml"), nullptr));
    QCOMPARE(doc.loadedPath(), dataFile("epic_game.xml"));
    QCOMPARE(doc.read().id, std::optional<QString>(QStringLiteral("com.example.EpicGame")));
  }

  // Where a built descriptor's Android block comes from.
  void buildAndroidBlock_data() {
    QTest::addColumn<QString>("loaded");  // data file copied and loaded first, or ""
    QTest::addColumn<QString>("edited");  // accepted editor text, or ""
    QTest::addColumn<QString>("expected");  // "template", "file", "edited"
    QTest::newRow("nothing loaded") << "" << "" << "template";
    QTest::newRow("loaded with block") << "epic_game.xml" << "" << "file";
    QTest::newRow("loaded without block") << "no_android.xml" << "" << "template";
    QTest::newRow("editor over template") << "" << "<android>\r\n  <x/>\r\n</android>\r\n" << "edited";
    QTest::newRow("editor over loaded block") << "epic_game.xml" << "<android>\r\n  <x/>\r\n</android>\r\n" << "edited";
  }
  void buildAndroidBlock() {
    QFETCH(QString, loaded);
    QFETCH(QString, edited);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    DescriptorDocument doc;
    if (!loaded.isEmpty()) {
      QVERIFY(QFile::copy(dataFile(loaded), path));
      QVERIFY(doc.load(path, nullptr));
    }
    QString error;
    QVERIFY2(doc.build(values(), edited.isEmpty() ? nullptr : &edited, &error), qPrintable(error));
    QCOMPARE(doc.read().id, std::optional<QString>(QStringLiteral("com.example.Doc")));
    const QString block = androidOf(doc.document());
    if (expected == "template") QCOMPARE(block, templateAndroid());
    if (expected == "file") QCOMPARE(block, fileAndroid(path));
    if (expected == "edited") QCOMPARE(block, edited);
  }

  // The loaded file's block is read again at each build: a change made to
  // the file meanwhile is what the built descriptor keeps.
  void buildReadsLoadedFileAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    QVERIFY(QFile::copy(dataFile("epic_game.xml"), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    QVERIFY(qb::WriteFileAtomic(path, "<application xmlns=\"http://ns.adobe.com/air/application/3.7\">"
                                      "<android><changed/></android></application>"));
    QVERIFY(doc.build(values(), nullptr, nullptr));
    QVERIFY(androidOf(doc.document()).contains(QStringLiteral("changed")));
    QVERIFY(!androidOf(doc.document()).contains(QStringLiteral("VIBRATE")));
    // The file gone: no block to take, the document stays as it was.
    const QByteArray before = doc.bytes();
    QVERIFY(QFile::remove(path));
    QString error;
    QVERIFY(!doc.build(values(), nullptr, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.bytes(), before);
  }

  void buildRefusesBadEditorText_data() {
    QTest::addColumn<QString>("edited");
    QTest::newRow("not well-formed") << "<android>";
    QTest::newRow("two elements") << "<android/><android/>";
    QTest::newRow("no element") << "text";
  }
  void buildRefusesBadEditorText() {
    QFETCH(QString, edited);
    DescriptorDocument doc;
    QVERIFY(doc.build(values(), nullptr, nullptr));
    const QByteArray before = doc.bytes();
    DescriptorValues other = values();
    other.id = QStringLiteral("com.example.Other");
    QString error;
    QVERIFY(!doc.build(other, &edited, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(doc.bytes(), before);
  }

  void writeAndSave() {
    DescriptorDocument doc;
    QVERIFY(doc.build(values(), nullptr, nullptr));
    const QByteArray bytes = doc.bytes();
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<application"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(doc.write(&buffer, &error));
    QCOMPARE(buffer.data(), bytes);
    // A device that takes nothing: false, with its error.
    QBuffer closed;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not open"));
    QVERIFY(!doc.write(&closed, &error));
    QVERIFY(!error.isEmpty());
    QTemporaryDir dir;
    QVERIFY(doc.save(dir.filePath("out.xml"), &error));
    QCOMPARE(qbtest::ReadAll(dir.filePath("out.xml")), bytes);
    QVERIFY(!doc.save(dir.filePath("no/such/folder/out.xml"), &error));
  }
};

QTEST_GUILESS_MAIN(TestDescriptorDocument)
#include "test_quillbox_core_descriptor_document.moc"
