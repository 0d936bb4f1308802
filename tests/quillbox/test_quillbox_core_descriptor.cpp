// The descriptor rules: file names, SDK options, required fields, building
// the descriptor and reading it back.
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "air_sdk.h"
#include "descriptor.h"
#include "text_file.h"
#include "xml_doc.h"

using namespace qb::quillbox;

namespace {

QString dataFile(const QString& name) { return QStringLiteral(QB_TEST_DATA_DIR "/quillbox/") + name; }

QByteArray readAll(const QString& path) {
  QByteArray bytes;
  if (!qb::ReadFile(path, &bytes)) qWarning() << "cannot read" << path;
  return bytes;
}

// The android element of the built-in template.
const char* kTemplateAndroid =
    "<android><manifestAdditions><![CDATA[<manifest/>]]></manifestAdditions>"
    "<!-- <colorDepth></colorDepth> --></android>";

DescriptorValues sampleValues() {
  DescriptorValues v;
  v.sdkVersion = QStringLiteral("3.7");
  v.id = QStringLiteral("com.example.EpicGame");
  v.filename = QStringLiteral("EpicGame");
  v.name = QStringLiteral("Épic & <Game>");
  v.versionNumber = QStringLiteral("1.2.3");
  v.content = QStringLiteral("EpicGame.swf");
  v.aspectRatio = QStringLiteral("portrait");
  v.renderMode = QStringLiteral("gpu");
  v.autoOrients = true;
  return v;
}

}  // namespace

class TestQuillboxCoreDescriptor : public QObject {
  Q_OBJECT
 private slots:
  void safeFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("plain") << "my_game.swf" << true;
    QTest::newRow("leading blank") << " game.swf" << true;
    QTest::newRow("trailing blank") << "game.swf " << true;
    QTest::newRow("blanks around") << "  game.swf  " << true;
    QTest::newRow("blank inside") << "my game.swf" << false;
    QTest::newRow("two blanks inside") << "my  game.swf" << false;
    QTest::newRow("punctuation") << "my-game(1).swf" << true;
    QTest::newRow("non-latin") << QStringLiteral("игра.swf") << true;
    QTest::newRow("tab is not a blank") << "my\tgame.swf" << true;
    QTest::newRow("only blanks") << "   " << true;
  }
  void safeFileName() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(IsSafeFileName(name), safe);
  }

  void sdkOptions_data() {
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("render");
    QTest::addColumn<QString>("ratio");
    QTest::addColumn<QStringList>("renderList");
    QTest::addColumn<QStringList>("ratioList");
    QTest::addColumn<bool>("renderReset");
    QTest::addColumn<bool>("ratioReset");
    const QStringList rs = RenderListShort(), rf = RenderListFull(), as = RatioListShort(), af = RatioListFull();
    QTest::newRow("2.5 direct any") << "2.5"
                                    << "direct"
                                    << "any" << rs << as << true << true;
    QTest::newRow("2.7 direct") << "2.7"
                                << "direct"
                                << "landscape" << rs << as << true << false;
    QTest::newRow("2.7 gpu") << "2.7"
                             << "gpu"
                             << "portrait" << rs << as << false << false;
    QTest::newRow("3.0 direct kept") << "3.0"
                                     << "direct"
                                     << "any" << rf << as << false << true;
    QTest::newRow("3.2 any") << "3.2"
                             << "auto"
                             << "any" << rf << as << false << true;
    QTest::newRow("3.3 any kept") << "3.3"
                                  << "auto"
                                  << "any" << rf << af << false << false;
    QTest::newRow("4.0") << "4.0"
                         << "direct"
                         << "any" << rf << af << false << false;
    // Versions compare as numbers: today's SDKs keep both.
    QTest::newRow("33.1") << "33.1"
                          << "direct"
                          << "any" << rf << af << false << false;
    QTest::newRow("51.2") << "51.2"
                          << "direct"
                          << "any" << rf << af << false << false;
    QTest::newRow("3.10 is after 3.3") << "3.10"
                                       << "direct"
                                       << "any" << rf << af << false << false;
  }
  void sdkOptions() {
    QFETCH(QString, version);
    QFETCH(QString, render);
    QFETCH(QString, ratio);
    const SdkOptions o = OptionsForSdk(version, render, ratio);
    QTEST(o.renderList, "renderList");
    QTEST(o.ratioList, "ratioList");
    QTEST(o.renderReset, "renderReset");
    QTEST(o.ratioReset, "ratioReset");
  }

  // The target API level in the manifest additions, read and set as XML:
  // an existing uses-sdk keeps its other attributes, a missing one comes
  // first in the manifest, and nothing else of the text changes. A row
  // whose result is empty is refused, the text staying as it was.
  void targetSdk_data() {
    QTest::addColumn<QString>("manifest");
    QTest::addColumn<QString>("before");  // the level read before the edit
    QTest::addColumn<QString>("result");
    QTest::newRow("added, indented like the first child")
        << "<manifest a=\"1\">\n\t\t<uses-permission/>\n</manifest>"
        << ""
        << "<manifest a=\"1\">\n\t\t<uses-sdk android:targetSdkVersion=\"35\"/>\n\t\t<uses-permission/>\n</manifest>";
    QTest::newRow("existing uses-sdk keeps minSdkVersion")
        << "<manifest><uses-sdk android:minSdkVersion=\"21\"/></manifest>"
        << ""
        << "<manifest><uses-sdk android:targetSdkVersion=\"35\" android:minSdkVersion=\"21\"/></manifest>";
    QTest::newRow("existing target replaced")
        << "<manifest>\n  <uses-sdk android:minSdkVersion='21' android:targetSdkVersion='30'/>\n</manifest>"
        << "30"
        << "<manifest>\n  <uses-sdk android:minSdkVersion='21' android:targetSdkVersion=\"35\"/>\n</manifest>";
    QTest::newRow("empty manifest") << "<manifest/>"
                                    << ""
                                    << "<manifest><uses-sdk android:targetSdkVersion=\"35\"/></manifest>";
    QTest::newRow("no manifest") << "<other/>"
                                 << ""
                                 << "";
    QTest::newRow("not XML") << "<manifest><uses-sdk></manifest>"
                             << ""
                             << "";
    QTest::newRow("two elements") << "<manifest/><manifest/>"
                                  << ""
                                  << "";
    // XML allows an attribute once in a tag.
    QTest::newRow("the level twice")
        << "<manifest><uses-sdk android:targetSdkVersion=\"34\" android:targetSdkVersion=\"30\"/></manifest>"
        << ""
        << "";
    QTest::newRow("an attribute twice deeper down")
        << "<manifest><uses-sdk android:targetSdkVersion=\"34\"/><application><activity a=\"1\"/><x b=\"1\" b=\"2\"/>"
           "</application></manifest>"
        << ""
        << "";
    QTest::newRow("one name in two tags")
        << "<manifest a=\"1\"><uses-sdk a=\"1\"/><x a=\"2\"/></manifest>"
        << ""
        << "<manifest a=\"1\"><uses-sdk android:targetSdkVersion=\"35\" a=\"1\"/><x a=\"2\"/></manifest>";
    QTest::newRow("same level: unchanged byte for byte")
        << "<manifest>\r\n  <uses-sdk  android:targetSdkVersion = '35' />\r\n</manifest>"
        << "35"
        << "<manifest>\r\n  <uses-sdk  android:targetSdkVersion = '35' />\r\n</manifest>";
    // A uses-sdk in a comment is no element: the real one is edited, or
    // one is added.
    QTest::newRow("comment before the real one")
        << "<manifest>\n\t<!-- <uses-sdk android:targetSdkVersion=\"19\"/> -->\n\t<uses-sdk android:targetSdkVersion=\"30\"/>\n</manifest>"
        << "30"
        << "<manifest>\n\t<!-- <uses-sdk android:targetSdkVersion=\"19\"/> -->\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\n</manifest>";
    QTest::newRow("only a comment")
        << "<manifest>\n\t<!-- <uses-sdk android:targetSdkVersion=\"19\"/> -->\n</manifest>"
        << ""
        << "<manifest>\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\n\t<!-- <uses-sdk android:targetSdkVersion=\"19\"/> -->\n</manifest>";
    QTest::newRow("uses-sdk-library is not uses-sdk")
        << "<manifest>\n\t<uses-sdk-library android:name=\"x\" android:versionMajor=\"1\"/>\n</manifest>"
        << ""
        << "<manifest>\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\n\t<uses-sdk-library android:name=\"x\" android:versionMajor=\"1\"/>\n</manifest>";
    QTest::newRow("> inside an attribute value")
        << "<manifest android:label=\"a>b\" x='/>'>\n  <application/>\n</manifest>"
        << ""
        << "<manifest android:label=\"a>b\" x='/>'>\n  <uses-sdk android:targetSdkVersion=\"35\"/>\n  <application/>\n</manifest>";
    QTest::newRow("a uses-sdk deeper down is not the manifest's")
        << "<manifest><application><uses-sdk android:targetSdkVersion=\"19\"/></application></manifest>"
        << ""
        << "<manifest><uses-sdk android:targetSdkVersion=\"35\"/><application><uses-sdk android:targetSdkVersion=\"19\"/></application></manifest>";
    QTest::newRow("namespaces: the prefix bound to Android")
        << "<manifest xmlns:a=\"http://schemas.android.com/apk/res/android\" xmlns:tools=\"http://schemas.android.com/tools\">"
           "<uses-sdk android:targetSdkVersion=\"1\" a:targetSdkVersion=\"30\" tools:targetSdkVersion=\"2\"/></manifest>"
        << "30"
        << "<manifest xmlns:a=\"http://schemas.android.com/apk/res/android\" xmlns:tools=\"http://schemas.android.com/tools\">"
           "<uses-sdk android:targetSdkVersion=\"1\" a:targetSdkVersion=\"35\" tools:targetSdkVersion=\"2\"/></manifest>";
    QTest::newRow("namespaces: a new uses-sdk takes the bound prefix")
        << "<manifest xmlns:droid=\"http://schemas.android.com/apk/res/android\">\n</manifest>"
        << ""
        << "<manifest xmlns:droid=\"http://schemas.android.com/apk/res/android\">\n<uses-sdk droid:targetSdkVersion=\"35\"/>\n</manifest>";
    QTest::newRow("namespaces: a prefix that is no name is not taken")
        << "<manifest xmlns:2=\"http://schemas.android.com/apk/res/android\"><uses-sdk/></manifest>"
        << ""
        << "<manifest xmlns:2=\"http://schemas.android.com/apk/res/android\"><uses-sdk android:targetSdkVersion=\"35\"/></manifest>";
    QTest::newRow("entities and CR LF elsewhere stay")
        << "<?xml version=\"1.0\"?>\r\n<manifest a=\"&amp;&#x41;\">\r\n\t<uses-sdk/>\r\n\t<x>&lt;</x>\r\n</manifest>\r\n"
        << ""
        << "<?xml version=\"1.0\"?>\r\n<manifest a=\"&amp;&#x41;\">\r\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\r\n\t<x>&lt;</x>\r\n</manifest>\r\n";
  }
  void targetSdk() {
    QFETCH(QString, manifest);
    QFETCH(QString, before);
    QFETCH(QString, result);
    QCOMPARE(TargetSdkOfManifest(manifest), before);
    QString edited = QStringLiteral("untouched"), error;
    QCOMPARE(ManifestWithTargetSdk(manifest, QStringLiteral("35"), &edited, &error), !result.isEmpty());
    QCOMPARE(edited, result.isEmpty() ? QStringLiteral("untouched") : result);
    QCOMPARE(error.isEmpty(), !result.isEmpty());
    if (result.isEmpty()) return;
    QCOMPARE(TargetSdkOfManifest(edited), QStringLiteral("35"));
    // Setting it again changes nothing.
    QString again;
    QVERIFY(ManifestWithTargetSdk(edited, QStringLiteral("35"), &again));
    QCOMPARE(again, edited);
    // The same in an Android block.
    pugi::xml_document block;
    QVERIFY(ParseAndroidBlock(block,
                              QStringLiteral("<android><manifestAdditions><![CDATA[") + manifest +
                                  QStringLiteral("]]></manifestAdditions></android>"),
                              nullptr));
    QCOMPARE(TargetSdkOf(block.document_element()), before);
    QVERIFY(SetTargetSdk(block.document_element(), QStringLiteral("35")));
    QCOMPARE(qb::xml::Text(block.document_element().child("manifestAdditions").first_child()), result);
  }

  // An Android block without manifest additions gets them; a level that is
  // no number is refused before it reaches the text.
  void targetSdkWithoutAdditions() {
    pugi::xml_document block;
    QVERIFY(ParseAndroidBlock(block, QStringLiteral("<android>\r\n  <colorDepth>16bit</colorDepth>\r\n</android>"),
                              nullptr));
    QCOMPARE(TargetSdkOf(block.document_element()), QString());
    QVERIFY(SetTargetSdk(block.document_element(), QStringLiteral("35")));
    QCOMPARE(TargetSdkOf(block.document_element()), QStringLiteral("35"));
    QCOMPARE(
        qb::xml::ElementToText(block.document_element()),
        QStringLiteral(
            "<android>\r\n  <manifestAdditions><![CDATA[<manifest>\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\n"
            "</manifest>]]></manifestAdditions>\r\n  <colorDepth>16bit</colorDepth>\r\n</android>\r\n"));
    QString error, edited;
    QVERIFY(!SetTargetSdk(block.document_element(), QStringLiteral("35\"/><evil"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!ManifestWithTargetSdk(QStringLiteral("<manifest/>"), QStringLiteral(""), &edited));
    QCOMPARE(TargetSdkOf(block.document_element()), QStringLiteral("35"));
  }

  void versionKeys() {
    for (QChar c : QStringLiteral("0123456789.\b")) QVERIFY(IsVersionKey(c));
    for (QChar c : QStringLiteral("a-, Z/")) QVERIFY(!IsVersionKey(c));
  }

  void missingFields_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("messages");
    const QString id = "*Missing unique app ID", file = "*Missing application filename for device storage",
                  ver = "*App version is missing or invalid. Use format like 1.0.0",
                  content = "*Missing main content file";
    QTest::newRow("all there") << QStringList{"a", "b", "1.0.0", "c.swf"} << QStringList{};
    QTest::newRow("all missing") << QStringList{"", "", "", ""} << QStringList{id, file, ver, content};
    QTest::newRow("one blank counts as missing") << QStringList{" ", "b", " ", "c"} << QStringList{id, ver};
    QTest::newRow("two blanks do not") << QStringList{"  ", "  ", "  ", "  "} << QStringList{};
    QTest::newRow("content only") << QStringList{"a", "b", "1", ""} << QStringList{content};
  }
  void missingFields() {
    QFETCH(QStringList, fields);
    QTEST(RequiredFieldProblems(fields[0], fields[1], fields[2], fields[3]), "messages");
  }

  void dottedVersions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("dotted");
    QTest::newRow("one part") << "3" << true;
    QTest::newRow("two parts") << "51.2" << true;
    QTest::newRow("three parts") << "1.0.320" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("trailing dot") << "3." << false;
    QTest::newRow("leading dot") << ".3" << false;
    QTest::newRow("two dots") << "3..1" << false;
    QTest::newRow("letter") << "v3" << false;
    QTest::newRow("blank") << "3 .1" << false;
  }
  void dottedVersions() {
    QFETCH(QString, text);
    QTEST(IsDottedVersion(text), "dotted");
  }

  // Generate: the required fields, then the target API level (empty, or up
  // to three digits).
  void inputProblems_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("targetSdk");
    QTest::addColumn<QStringList>("messages");
    const QString id = "*Missing unique app ID";
    const QString level =
        QStringLiteral("*Target Android API level must be a number such as %1").arg(PlayTargetLevelToday());
    QTest::newRow("all fine, no level") << "a.b"
                                        << "" << QStringList{};
    QTest::newRow("one digit") << "a.b"
                               << "9" << QStringList{};
    QTest::newRow("three digits") << "a.b"
                                  << "100" << QStringList{};
    QTest::newRow("four digits") << "a.b"
                                 << "1000" << QStringList{level};
    QTest::newRow("a word") << "a.b"
                            << "thirty" << QStringList{level};
    QTest::newRow("a blank") << "a.b"
                             << " " << QStringList{level};
    QTest::newRow("minus") << "a.b"
                           << "-35" << QStringList{level};
    QTest::newRow("a decimal") << "a.b"
                               << "35.0" << QStringList{level};
    QTest::newRow("after the fields") << ""
                                      << "x" << QStringList{id, level};
  }
  void inputProblems() {
    QFETCH(QString, id);
    QFETCH(QString, targetSdk);
    DescriptorValues v = sampleValues();
    v.id = id;
    v.targetSdk = targetSdk;
    QTEST(DescriptorInputProblems(v), "messages");
    QString error;
    const bool fine = CheckTargetSdkField(targetSdk, &error);
    QCOMPARE(fine, error.isEmpty());
  }

  // adt takes the icons from below the descriptor's folder only: they go
  // in by their path below it, and the first folder of that path is the
  // package entry that carries them.
  void iconsBelowDescriptor_data() {
    QTest::addColumn<QString>("descriptor");  // below the temporary folder "@"
    QTest::addColumn<QStringList>("files");   // the icons, of sizes 36, 48, ...
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QStringList>("names");  // as the descriptor names them
    QTest::addColumn<QString>("entry");
    QTest::newRow("no icons") << "game/app.xml" << QStringList{} << true << QStringList{} << "";
    QTest::newRow("in a folder below") << "game/app.xml" << QStringList{"game/icons/i36.png", "game/icons/i48.png"}
                                       << true << QStringList{"icons/i36.png", "icons/i48.png"} << "icons";
    QTest::newRow("two levels below") << "game/app.xml" << QStringList{"game/res/icons/i36.png"} << true
                                      << QStringList{"res/icons/i36.png"} << "res";
    QTest::newRow("beside the descriptor")
        << "game/app.xml" << QStringList{"game/i36.png"} << true << QStringList{"i36.png"} << "";
    QTest::newRow("the last icon's folder") << "game/app.xml" << QStringList{"game/a/i36.png", "game/b/i48.png"} << true
                                            << QStringList{"a/i36.png", "b/i48.png"} << "b";
    QTest::newRow("above the descriptor")
        << "game/app.xml" << QStringList{"icons/i36.png"} << false << QStringList{} << "";
    QTest::newRow("a sibling folder") << "game/app.xml" << QStringList{"game/icons/i36.png", "other/i48.png"} << false
                                      << QStringList{} << "";
    QTest::newRow("a folder named like dots")
        << "game/app.xml" << QStringList{"game/..icons/i36.png"} << true << QStringList{"..icons/i36.png"} << "..icons";
  }
  void iconsBelowDescriptor() {
    QFETCH(QString, descriptor);
    QFETCH(QStringList, files);
    QFETCH(bool, fits);
    QFETCH(QStringList, names);
    QFETCH(QString, entry);
    QTemporaryDir dir;
    QList<QPair<int, QString>> icons;
    int size = 36;
    for (const QString& file : files) icons << qMakePair(size++, dir.filePath(file));
    QList<QPair<int, QString>> named;
    QString folderEntry = "unchanged";
    QString error;
    QCOMPARE(CheckIconsBelowDescriptor(qb::Flavour::Linux, dir.filePath(descriptor), icons, &named, &folderEntry,
                                       &error),
             fits);
    if (!fits) {
      QVERIFY(named.isEmpty());
      QCOMPARE(folderEntry, QString("unchanged"));
      const QString outside = QFileInfo(dir.filePath(files.last())).absolutePath();
      QVERIFY2(error.startsWith(QStringLiteral("The icons saved in %1 are outside the descriptor's folder %2.\r")
                                    .arg(outside, QFileInfo(dir.filePath(descriptor)).absolutePath())),
               qPrintable(error));
      return;
    }
    QVERIFY(error.isEmpty());
    QCOMPARE(folderEntry, entry);
    QCOMPARE(named.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
      QCOMPARE(named[i].first, int(36 + i));
      QCOMPARE(named[i].second, names[i]);
    }
  }

  // The whole generated file, byte for byte.
  void buildMatchesGolden() {
    pugi::xml_document android;
    QVERIFY(qb::xml::ParseElementText(android, QString::fromLatin1(kTemplateAndroid)));
    pugi::xml_document doc;
    BuildDescriptorDocument(doc, sampleValues(), android.document_element());
    const QByteArray golden = readAll(dataFile("generated_37.xml"));
    QVERIFY(!golden.isEmpty());
    QCOMPARE(qb::xml::Serialize(doc), golden);
  }

  // A loaded file's declaration and what precedes its root stay; the rest
  // of the old tree goes.
  void buildKeepsLoadedDeclaration() {
    pugi::xml_document doc;
    QVERIFY(qb::xml::LoadFile(doc, dataFile("epic_game.xml")));
    pugi::xml_document android;
    QVERIFY(qb::xml::ParseElementText(android, QString::fromLatin1(kTemplateAndroid)));
    BuildDescriptorDocument(doc, sampleValues(), android.document_element());
    const QByteArray out = qb::xml::Serialize(doc);
    QVERIFY(out.startsWith(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)"
                           "\r\n"));
    QVERIFY(!out.contains("icon36"));
    QVERIFY(out.contains(QStringLiteral("<name>Épic &amp; &lt;Game&gt;</name>").toUtf8()));
  }

  void optionalElements_data() {
    QTest::addColumn<QString>("sdkVersion");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<bool>("hasAspect");
    QTest::newRow("3.7 writes aspectRatio") << "3.7"
                                            << ""
                                            << "" << true;
    QTest::newRow("2.5 writes aspectRatio") << "2.5"
                                            << "d"
                                            << "" << true;
    QTest::newRow("3.8 no aspectRatio") << "3.8"
                                        << ""
                                        << "c" << false;
    QTest::newRow("3.9 no aspectRatio") << "3.9"
                                        << "d"
                                        << "c" << false;
    QTest::newRow("4.0 no aspectRatio") << "4.0"
                                        << ""
                                        << "" << false;
    QTest::newRow("33.1 no aspectRatio") << "33.1"
                                         << ""
                                         << "" << false;
    QTest::newRow("51.2 no aspectRatio") << "51.2"
                                         << ""
                                         << "" << false;
    QTest::newRow("3.10 no aspectRatio") << "3.10"
                                         << ""
                                         << "" << false;
  }
  void optionalElements() {
    QFETCH(QString, sdkVersion);
    QFETCH(QString, description);
    QFETCH(QString, copyright);
    QFETCH(bool, hasAspect);
    DescriptorValues v = sampleValues();
    v.sdkVersion = sdkVersion;
    v.description = description;
    v.copyright = copyright;
    pugi::xml_document doc;
    BuildDescriptorDocument(doc, v, pugi::xml_node());
    const pugi::xml_node root = doc.document_element();
    QCOMPARE(qb::xml::AttributeText(root, "xmlns"), QString::fromLatin1(kNamespaceBase) + v.sdkVersion);
    QCOMPARE(bool(root.child("initialWindow").child("aspectRatio")), hasAspect);
    QCOMPARE(bool(root.child("description")), !description.isEmpty());
    QCOMPARE(bool(root.child("copyright")), !copyright.isEmpty());
    QCOMPARE(qb::xml::ChildText(root, "description"), description);
  }

  // Generated values read back into the same fields.
  void roundTrip() {
    DescriptorValues v = sampleValues();
    v.description = QStringLiteral("Ünïcødé ☃ description");
    v.copyright = QStringLiteral("(c) <me> & \"you\"");
    v.fullScreen = true;
    v.autoOrients = false;
    pugi::xml_document doc;
    BuildDescriptorDocument(doc, v, pugi::xml_node());
    pugi::xml_document back;
    QString error;
    QVERIFY2(qb::xml::LoadBytes(back, qb::xml::Serialize(doc), &error), qPrintable(error));
    const ParsedDescriptor d = ReadDescriptor(back.document_element());
    QVERIFY(d.isDescriptor);
    QCOMPARE(d.sdkVersion, v.sdkVersion);
    QCOMPARE(d.id.value_or("?"), v.id);
    QCOMPARE(d.filename.value_or("?"), v.filename);
    QCOMPARE(d.name.value_or("?"), v.name);
    QCOMPARE(d.versionNumber, v.versionNumber);
    QCOMPARE(d.description, v.description);
    QCOMPARE(d.copyright, v.copyright);
    QCOMPARE(d.content, v.content);
    QCOMPARE(d.aspectRatio.value_or("?"), v.aspectRatio);
    QCOMPARE(d.renderMode.value_or("?"), v.renderMode);
    QCOMPARE(d.autoOrients, false);
    QCOMPARE(d.fullScreen, true);
    QVERIFY(d.booleanError.isEmpty());
  }

  void readLoadedFile() {
    pugi::xml_document doc;
    QVERIFY(qb::xml::LoadFile(doc, dataFile("epic_game.xml")));
    const ParsedDescriptor d = ReadDescriptor(doc.document_element());
    QVERIFY(d.isDescriptor);
    QCOMPARE(d.sdkVersion, QStringLiteral("3.3"));  // base removed ignoring letter case
    QCOMPARE(*d.name, QStringLiteral("Épic Gäme & Co"));
    QCOMPARE(*d.aspectRatio, QStringLiteral("portrait"));
    QCOMPARE(*d.renderMode, QStringLiteral("gpu"));
    QVERIFY(d.autoOrients && d.fullScreen);
    QCOMPARE(FirstIconFolder(doc.document_element()), QStringLiteral("icons"));
  }

  // A descriptor file nested as deep as a file may be is read, rebuilt in
  // place with its own Android block and written; any deeper one, to
  // 200000 levels, is refused by name when read.
  void readNestedFile_data() {
    QTest::addColumn<int>("levels");  // of the Android block, below the root
    QTest::addColumn<bool>("loads");
    QTest::newRow("deepest allowed") << qb::xml::kMaxDepth - 1 << true;
    QTest::newRow("200000") << 200000 << false;
  }
  void readNestedFile() {
    QFETCH(int, levels);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.xml"));
    QVERIFY(qb::WriteFileAtomic(path,
                                "<application xmlns=\"http://ns.adobe.com/air/application/3.7\"><id>n</id>"
                                "<android>" +
                                    QByteArray("<a>").repeated(levels - 1) + QByteArray("</a>").repeated(levels - 1) +
                                    "</android></application>"));
    pugi::xml_document doc;
    QString error;
    QCOMPARE(qb::xml::LoadFile(doc, path, &error), loads);
    if (!loads) {
      QVERIFY2(error.contains(QStringLiteral("nested.xml")) && error.contains(QStringLiteral("nested more than")),
               qPrintable(error));
      return;
    }
    const ParsedDescriptor d = ReadDescriptor(doc.document_element());
    QCOMPARE(d.id, std::optional<QString>(QStringLiteral("n")));
    pugi::xml_document block;
    block.reset(doc);
    DescriptorValues v;
    v.id = *d.id;
    BuildDescriptorDocument(doc, v, block.document_element().child("android"));
    pugi::xml_document again;
    QVERIFY2(qb::xml::LoadBytes(again, qb::xml::Serialize(doc), &error), qPrintable(error));
    QCOMPARE(qb::xml::ElementToText(again.document_element().child("android")),
             qb::xml::ElementToText(block.document_element().child("android")));
  }

  void readMissingParts_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<bool>("isDescriptor");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("hasId");
    QTest::newRow("other root") << R"(<descriptor xmlns="http://ns.adobe.com/air/application/3.7"/>)" << false << ""
                                << false;
    QTest::newRow("no xmlns") << "<application><id>x</id></application>" << false << "" << false;
    QTest::newRow("root name case") << R"(<Application xmlns="x"/>)" << false << "" << false;
    QTest::newRow("bare") << R"(<application xmlns="http://ns.adobe.com/air/application/5.0"/>)" << true << "1.0.0"
                          << false;
    QTest::newRow("empty id counts as present")
        << R"(<application xmlns="x"><id/><versionNumber>3</versionNumber></application>)" << true << "3" << true;
  }
  void readMissingParts() {
    QFETCH(QString, xml);
    pugi::xml_document doc;
    QVERIFY(qb::xml::LoadBytes(doc, xml.toUtf8()));
    const ParsedDescriptor d = ReadDescriptor(doc.document_element());
    QTEST(d.isDescriptor, "isDescriptor");
    if (!d.isDescriptor) return;
    QTEST(d.versionNumber, "version");
    QTEST(d.id.has_value(), "hasId");
    QVERIFY(!d.aspectRatio && !d.renderMode);
    QVERIFY(d.content.isEmpty() && d.description.isEmpty());
    QVERIFY(!d.autoOrients && !d.fullScreen);
  }

  void booleans_data() {
    QTest::addColumn<QString>("autoOrients");
    QTest::addColumn<QString>("fullScreen");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("f");
    QTest::addColumn<QString>("error");
    QTest::newRow("words any case") << "TRUE"
                                    << "False" << 2 << true << false << "";
    QTest::newRow("numbers") << "0"
                             << "-1" << 2 << false << true << "";
    QTest::newRow("non-zero number") << "2"
                                     << "0.0" << 2 << true << false << "";
    QTest::newRow("bad first") << "yes"
                               << "true" << 0 << false << false << "\"yes\" is not a valid boolean.";
    QTest::newRow("bad second") << "true"
                                << "on" << 1 << true << false << "\"on\" is not a valid boolean.";
    QTest::newRow("empty text") << ""
                                << "true" << 0 << false << false << "\"\" is not a valid boolean.";
  }
  void booleans() {
    QFETCH(QString, autoOrients);
    QFETCH(QString, fullScreen);
    const QString xml = QStringLiteral(
                            "<application xmlns=\"x\"><initialWindow><autoOrients>%1</autoOrients>"
                            "<fullScreen>%2</fullScreen></initialWindow></application>")
                            .arg(autoOrients, fullScreen);
    pugi::xml_document doc;
    QVERIFY(qb::xml::LoadBytes(doc, xml.toUtf8()));
    const ParsedDescriptor d = ReadDescriptor(doc.document_element());
    QTEST(d.booleansRead, "read");
    QTEST(d.autoOrients, "a");
    QTEST(d.fullScreen, "f");
    QTEST(d.booleanError, "error");
  }

  void iconFolder_data() {
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("folder");
    QTest::newRow("relative") << "<image36x36>icons/icon36.png</image36x36>"
                              << "icons";
    QTest::newRow("backslashes") << "<image48x48>assets\\icons\\i48.png</image48x48>"
                                 << "assets\\icons";
    QTest::newRow("mixed, deep") << "<image48x48>a/b\\c.png</image48x48>"
                                 << "a/b";
    QTest::newRow("no folder") << "<image36x36>icon36.png</image36x36>"
                               << "";
    QTest::newRow("root only") << "<image36x36>/icon36.png</image36x36>"
                               << "";
    QTest::newRow("first element counts")
        << "<!-- c --><image72x72>big/i.png</image72x72><image36x36>small/i.png</image36x36>"
        << "big";
    QTest::newRow("no image") << ""
                              << "";
  }
  void iconFolder() {
    QFETCH(QString, icon);
    pugi::xml_document doc;
    QVERIFY(qb::xml::LoadBytes(doc, QStringLiteral("<application><icon>%1</icon></application>").arg(icon).toUtf8()));
    QTEST(FirstIconFolder(doc.document_element()), "folder");
  }

  void androidBlockText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("element") << "<android><colorDepth>16bit</colorDepth></android>" << true << "";
    QTest::newRow("comments around") << "<!-- a -->\n<android/>\n<!-- b -->" << true << "";
    QTest::newRow("unclosed") << "<android><manifestAdditions></android>" << false << "mismatch";
    QTest::newRow("other element") << "<manifest/>" << false << "<manifest>";
    QTest::newRow("two elements") << "<android/><android/>" << false << "more than one";
    QTest::newRow("empty") << "" << false << "no element";
    QTest::newRow("stray text") << "hello <android/>" << false << "";
  }
  void androidBlockText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, errorPart);
    pugi::xml_document block;
    QString error;
    QCOMPARE(ParseAndroidBlock(block, text, &error), ok);
    if (ok) {
      QCOMPARE(QString::fromUtf8(block.document_element().name()), QStringLiteral("android"));
    } else {
      QVERIFY(!error.isEmpty());
      QVERIFY2(error.contains(errorPart, Qt::CaseInsensitive), qPrintable(error));
    }
  }

  // The editor's block sits one level below the root: a block as deep as
  // it may be gives a descriptor that reads back, one level more is refused.
  void androidBlockDepth() {
    auto nested = [](int levels) {
      return QStringLiteral("<android>") + QStringLiteral("<a>").repeated(levels - 1) +
             QStringLiteral("</a>").repeated(levels - 1) + QStringLiteral("</android>");
    };
    pugi::xml_document block;
    QString error;
    QVERIFY(!ParseAndroidBlock(block, nested(qb::xml::kMaxDepth), &error));
    QVERIFY2(error.contains(QStringLiteral("nested"), Qt::CaseInsensitive), qPrintable(error));
    QVERIFY2(ParseAndroidBlock(block, nested(qb::xml::kMaxDepth - 1), &error), qPrintable(error));
    pugi::xml_document doc;
    BuildDescriptorDocument(doc, DescriptorValues{}, block.document_element());
    pugi::xml_document again;
    QVERIFY2(qb::xml::LoadBytes(again, qb::xml::Serialize(doc), &error), qPrintable(error));
  }
};

QTEST_GUILESS_MAIN(TestQuillboxCoreDescriptor)
#include "test_quillbox_core_descriptor.moc"
