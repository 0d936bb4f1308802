// The descriptor document: loading, where a built descriptor's Android
// block comes from, and writing to a device or a file.
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "descriptor_document.h"
#include "stand_ins.h"
#include "text_file.h"
#include "xml_doc.h"

using qb::quillbox::DescriptorDocument;
using qb::quillbox::DescriptorValues;

namespace {

// QB_TEST_DATA_DIR has to be a string literal, since it is joined to "/quillbox/" while compiling.
// Tests that save to a file copy it to a temporary folder first, so the data files stay as they
// are.
QString dataFile(const QString& name) { return QStringLiteral(QB_TEST_DATA_DIR "/quillbox/") + name; }

// Blocks are compared as serialised text, so two of them count as equal only when their blanks,
// comments and line ends agree too.
QString androidOf(const pugi::xml_document& doc) {
  return qb::xml::ElementToText(doc.document_element().child("android"));
}

// The built-in template's block, used as the expected value. The failure text differs from the one
// fileAndroid gives, so a missing template cannot pass for an unreadable file, and it shows up in
// the failed comparison.
QString templateAndroid() {
  pugi::xml_document templ;
  if (!DescriptorDocument::LoadBuiltInTemplate(templ, nullptr)) return QStringLiteral("<no template>");
  return androidOf(templ);
}

// Reads the block straight from disk with the XML helpers and not through DescriptorDocument, so
// the expected value does not depend on the class under test.
QString fileAndroid(const QString& path) {
  pugi::xml_document doc;
  if (!qb::xml::LoadFile(doc, path)) return QStringLiteral("<unreadable>");
  return androidOf(doc);
}

// The smallest set of values the build tests use. Fields not set here keep the defaults of
// DescriptorValues, so a test about one field changes it on the returned copy.
DescriptorValues values() {
  DescriptorValues v;
  v.id = QStringLiteral("com.example.Doc");
  v.filename = QStringLiteral("Doc");
  v.content = QStringLiteral("Doc.swf");
  return v;
}

// The page's values after it was filled from `doc`.
DescriptorValues filledFrom(const DescriptorDocument& doc) { return qb::quillbox::DescriptorValuesOf(doc.read()); }

// The lines of `after` that differ from `before` (same number of lines
// expected), as "before => after".
QStringList changedLines(const QByteArray& before, const QByteArray& after) {
  // Splitting at the line feed leaves a carriage return at the end of each line. The lines are
  // compared with it and trimmed only for the report, so a changed line end shows as two texts
  // that look the same.
  const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
  // Lines are paired by index, so one line more or less would report nearly everything after it.
  // The two counts are returned instead, which also keeps the loop inside both lists.
  if (a.size() != b.size()) return {QStringLiteral("line count %1 => %2").arg(a.size()).arg(b.size())};
  QStringList out;
  for (qsizetype i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) out << QString::fromUtf8(a[i].trimmed() + " => " + b[i].trimmed());
  return out;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows that QFETCH
// reads in its namesake. The class has no fields: each test makes its own document. The usual
// order is load, adoptLoadedAndroidBlock, setFilledValues with the values read, build with an
// edited copy, then bytes or save. The difference between the two sets of values decides which
// elements may change.
class TestQuillboxCoreDescriptorDocument : public QObject {
  Q_OBJECT
 private slots:
  // A descriptor of today's tools, loaded and generated again: what the
  // page did not change stays byte for byte, every element of its own
  // (icon, versionLabel, extensions, a name in two languages, comments) in
  // its place; a changed field changes its own element only.
  void generateKeepsWhatThePageDoesNotOwn_data() {
    // "change" is a key that the test body turns into one edited field; the empty key edits none,
    // and then an empty list of changed lines is expected.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("version number")
        << "version" << QStringList{"<versionNumber>3.1.4</versionNumber> => <versionNumber>3.2.0</versionNumber>"};
    // The SDK version is the last part of the namespace: 33.1 becomes 51.2 in the xmlns of the
    // root element, and the rest of that line stays.
    QTest::newRow("namespace shown")
        << "sdk"
        << QStringList{
               "<application xmlns=\"http://ns.adobe.com/air/application/33.1\"> => <application "
               "xmlns=\"http://ns.adobe.com/air/application/51.2\">"};
    QTest::newRow("render mode") << "render"
                                 << QStringList{"<renderMode>direct</renderMode> => <renderMode>gpu</renderMode>"};
    QTest::newRow("target API level")
        << "target"
        << QStringList{
               "<manifestAdditions><![CDATA[<manifest android:installLocation=\"auto\"> => "
               "<manifestAdditions><![CDATA[<manifest android:installLocation=\"auto\">",
               "<uses-permission android:name=\"android.permission.INTERNET\"/> => <uses-sdk "
               "android:targetSdkVersion=\"35\"/>"};
  }
  void generateKeepsWhatThePageDoesNotOwn() {
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    const QString path = dataFile(QStringLiteral("today_game.xml"));
    const QByteArray original = qbtest::ReadAll(path);
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    QVERIFY(doc.adoptLoadedAndroidBlock(nullptr));
    // One read serves as baseline and as starting point. A field that still equals the baseline at
    // build time counts as untouched, so the edits below must go to the copy and not to the values
    // given to setFilledValues.
    const DescriptorValues filled = filledFrom(doc);
    QCOMPARE(filled.sdkVersion, QStringLiteral("33.1"));
    doc.setFilledValues(filled);
    DescriptorValues v = filled;
    if (change == "version") v.versionNumber = QStringLiteral("3.2.0");
    if (change == "sdk") v.sdkVersion = QStringLiteral("51.2");
    if (change == "render") v.renderMode = QStringLiteral("gpu");
    if (change == "target") v.targetSdk = QStringLiteral("35");
    QString error;
    QVERIFY2(doc.build(v, nullptr, &error), qPrintable(error));
    const QByteArray built = doc.bytes();
    // The inserted line shifts those after it, so changedLines could report nothing but the line
    // counts. The place of the new element and the growth of the file are checked instead.
    if (change == "target") {
      // One line more: the uses-sdk element, indented as the manifest's first child.
      QVERIFY2(built.contains("auto\">\r\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\r\n\t<uses-permission"),
               built.constData());
      // The file may grow by exactly the new line: one tab, the element and CR LF. The cast is
      // there because qstrlen gives an unsigned number while QByteArray sizes are signed, and
      // QCOMPARE wants both sides of one type.
      QCOMPARE(built.size(), original.size() + qsizetype(qstrlen("\t<uses-sdk android:targetSdkVersion=\"35\"/>\r\n")));
      return;
    }
    QCOMPARE(changedLines(original, built), lines);
    // Generating again changes nothing more.
    QVERIFY(doc.build(v, nullptr, &error));
    QCOMPARE(doc.bytes(), built);
  }

  // A loaded descriptor kept in version control (four blanks, LF) is
  // written back in its own layout: unchanged, byte for byte; with one
  // field changed, that field's line alone.
  void loadedLayoutIsKept_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("lines");  // "before => after", untrimmed
    QTest::newRow("nothing") << "" << QStringList{};
    // The test joins the old line, " =>" and the new line, so the blanks after the arrow are the
    // new line's own indent: four here, eight for the children of initialWindow. A changed indent
    // would therefore fail the row.
    QTest::newRow("version number")
        << "version"
        << QStringList{"    <versionNumber>2.0.1</versionNumber> =>    <versionNumber>2.1.0</versionNumber>"};
    QTest::newRow("render mode")
        << "render" << QStringList{"        <renderMode>gpu</renderMode> =>        <renderMode>direct</renderMode>"};
    QTest::newRow("auto-orienting")
        << "orients"
        << QStringList{"        <autoOrients>true</autoOrients> =>        <autoOrients>false</autoOrients>"};
    QTest::newRow("target API level")
        << "target"
        << QStringList{
               "    <uses-sdk android:minSdkVersion=\"21\" android:targetSdkVersion=\"34\"/> =>    <uses-sdk "
               "android:minSdkVersion=\"21\" android:targetSdkVersion=\"35\"/>"};
  }
  void loadedLayoutIsKept() {
    QFETCH(QString, change);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath("application.xml");
    // The test saves over the file it loaded, so it works on a copy in a folder that QTemporaryDir
    // removes at the end.
    QVERIFY(QFile::copy(dataFile("four_spaces_lf.xml"), path));
    // QFile::copy also copies the permissions. From a read-only source tree the copy would be
    // read-only as well, so write access is set before the document is saved over it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray original = qbtest::ReadAll(path);
    // Guards the test data: if a checkout had turned the line ends into CR LF, the rows would pass
    // without showing anything about LF files.
    QVERIFY(!original.contains('\r'));
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    QVERIFY(doc.adoptLoadedAndroidBlock(nullptr));
    const DescriptorValues filled = filledFrom(doc);
    doc.setFilledValues(filled);
    DescriptorValues v = filled;
    if (change == "version") v.versionNumber = QStringLiteral("2.1.0");
    if (change == "render") v.renderMode = QStringLiteral("direct");
    if (change == "orients") v.autoOrients = false;
    if (change == "target") v.targetSdk = QStringLiteral("35");
    // The file's uses-sdk already names level 34. Asking for the same level must leave the element
    // alone, so this row still expects identical bytes.
    if (change.isEmpty()) v.targetSdk = QStringLiteral("34");  // as it stands
    QString error;
    QVERIFY2(doc.build(v, nullptr, &error), qPrintable(error));
    QVERIFY(doc.save(path, &error));
    const QByteArray saved = qbtest::ReadAll(path);
    // What save wrote and what bytes returns must be the same, so the tests that look at bytes
    // alone also speak for the saved file.
    QCOMPARE(saved, doc.bytes());
    const QList<QByteArray> a = original.split('\n'), b = saved.split('\n');
    // The loop below indexes both lists with one counter, so equal lengths are needed before it
    // runs.
    QCOMPARE(b.size(), a.size());
    QStringList changed;
    for (qsizetype i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) changed << QString::fromUtf8(a[i] + " =>" + b[i]);
    QCOMPARE(changed, lines);
    if (change.isEmpty()) QCOMPARE(saved, original);
    // Loaded again and generated unchanged: the same bytes.
    DescriptorDocument again;
    // A second document has nothing left over from the first. It gets its own values both as
    // baseline and as the values to build, so there is no difference to write.
    QVERIFY(again.load(path, nullptr));
    QVERIFY(again.adoptLoadedAndroidBlock(nullptr));
    again.setFilledValues(filledFrom(again));
    QVERIFY(again.build(filledFrom(again), nullptr, nullptr));
    QCOMPARE(again.bytes(), saved);
  }

  // A loaded descriptor without initialWindow, generated unchanged, stays
  // without; a changed window field makes it, before the icon block.
  void noInitialWindowUntilAFieldOfItChanges() {
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    // The root holds just an id and an empty icon element, indented by one tab with LF line ends.
    // The icon shows where a new initialWindow goes, and the tab shows which indent it takes.
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application xmlns=\"http://ns.adobe.com/air/application/51.2\">\n"
        "\t<id>a.b</id>\n\t<icon/>\n</application>\n";
    QVERIFY(qb::WriteFileAtomic(path, original));
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    doc.setFilledValues(filledFrom(doc));
    QVERIFY(doc.build(filledFrom(doc), nullptr, nullptr));
    // (The built-in Android block joins it, the file having none.)
    QVERIFY2(doc.bytes().startsWith(original.left(original.indexOf("</application>")) + "\t<android>"),
             doc.bytes().constData());
    QVERIFY(!doc.bytes().contains("initialWindow"));
    // These values are read from the document as built, while the baseline is still the one set
    // before the first build. Just renderMode differs, so it is the one field to bring in
    // initialWindow.
    DescriptorValues v = filledFrom(doc);
    v.renderMode = QStringLiteral("gpu");
    QVERIFY(doc.build(v, nullptr, nullptr));
    // The new parent and its child take the file's tabs and LF, one tab for initialWindow and two
    // for renderMode, and the neighbours id and icon keep their bytes.
    QVERIFY2(
        doc.bytes().contains(
            "\t<id>a.b</id>\n\t<initialWindow>\n\t\t<renderMode>gpu</renderMode>\n\t</initialWindow>\n\t<icon/>\n"),
        doc.bytes().constData());
  }

  // What Generate does not change is written as the file has it: a
  // declaration with its blanks (or none), elements on one line, line ends
  // inside comments and text, single quotes; a changed field changes its
  // own bytes only, in its place.
  void keptAsWritten_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("from");  // the bytes the change replaces
    QTest::addColumn<QByteArray>("to");
    // One file gathers the layouts that are easily lost in rewriting: a blank before "?>", a
    // namespace in single quotes, CR LF inside a comment and a text, elements side by side, and a
    // commented colorDepth that must not be taken for an element.
    const QByteArray crlf =
        "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
        "<application xmlns='http://ns.adobe.com/air/application/33.1'>\r\n"
        "  <!-- Kept as written:\r\n       two lines -->\r\n"
        "  <id>com.example.kept</id>\r\n  <filename>Kept</filename>\r\n"
        "  <name><text xml:lang=\"en\">Kept</text><text xml:lang=\"fr\">Gard\xC3\xA9</text></name>\r\n"
        "  <versionNumber>1.0.0</versionNumber>\r\n  <description>One line,\r\nand another</description>\r\n"
        "  <initialWindow><content>kept.swf</content><autoOrients>true</autoOrients></initialWindow>\r\n"
        "  <android>\r\n    <manifestAdditions><![CDATA[<manifest>\r\n\t<uses-sdk android:targetSdkVersion=\"34\"/>\r\n"
        "</manifest>]]></manifestAdditions>\r\n    <!-- <colorDepth>16bit</colorDepth>\r\n    -->\r\n  </android>\r\n"
        "</application>\r\n";
    QByteArray none = crlf;
    // Cuts the text up to and including the first line feed, which is the declaration, so the file
    // starts with its root element.
    none.remove(0, none.indexOf('\n') + 1);
    none.replace("\r\n", "\n");
    QByteArray latin1 = crlf;
    // The declared encoding and the bytes must change together: the accented letter is two bytes
    // in UTF-8 and the single byte E9 in Latin-1. This declaration also has no blank before "?>",
    // which must stay so.
    latin1.replace("encoding=\"utf-8\" ?>", "encoding=\"ISO-8859-1\"?>").replace("Gard\xC3\xA9", "Gard\xE9");
    // Three files with six rows each give 18 rows. std::pair turns the names into plain char
    // pointers, so the three pairs have one type, as the braced list needs, and addRow can print
    // the name with %s.
    for (const auto& [name, file] : {std::pair{"CR LF, spaced declaration", crlf},
                                     std::pair{"LF, no declaration", none}, std::pair{"Latin-1", latin1}}) {
      QTest::addRow("%s: unchanged", name) << file << "" << QByteArray() << QByteArray();
      QTest::addRow("%s: content", name) << file << "content" << QByteArray("<content>kept.swf</content>")
                                         << QByteArray("<content>other.swf</content>");
      // A missing element is added behind autoOrients without a line break or indent, because its
      // neighbours stand on one line in this file.
      QTest::addRow("%s: full screen", name)
          << file << "fullScreen" << QByteArray("<autoOrients>true</autoOrients>")
          << QByteArray("<autoOrients>true</autoOrients><fullScreen>true</fullScreen>");
      QTest::addRow("%s: version", name) << file << "version" << QByteArray(">1.0.0<") << QByteArray(">1.0.1<");
      // A changed namespace is written as a whole attribute, so its single quotes become double
      // quotes. That is the one place where the quotes may change.
      QTest::addRow("%s: namespace", name)
          << file << "sdk" << QByteArray("xmlns='http://ns.adobe.com/air/application/33.1'")
          << QByteArray("xmlns=\"http://ns.adobe.com/air/application/51.2\"");
      QTest::addRow("%s: target level", name)
          << file << "target" << QByteArray("targetSdkVersion=\"34\"") << QByteArray("targetSdkVersion=\"35\"");
    }
  }
  void keptAsWritten() {
    QFETCH(QByteArray, file);
    QFETCH(QString, change);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QTemporaryDir dir;
    const QString path = dir.filePath("application.xml");
    QVERIFY(qb::WriteFileAtomic(path, file));
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    QVERIFY(doc.adoptLoadedAndroidBlock(nullptr));
    const DescriptorValues filled = filledFrom(doc);
    // An XML reader turns CR LF in text into LF, so the field holds a plain LF for each of the
    // three files. Building must still write back the line end the file had, as the field did not
    // change.
    QCOMPARE(filled.description, QStringLiteral("One line,\nand another"));
    doc.setFilledValues(filled);
    DescriptorValues v = filled;
    v.targetSdk = QStringLiteral("34");  // as the page shows it
    if (change == "content") v.content = QStringLiteral("other.swf");
    if (change == "fullScreen") v.fullScreen = true;
    if (change == "version") v.versionNumber = QStringLiteral("1.0.1");
    if (change == "sdk") v.sdkVersion = QStringLiteral("51.2");
    if (change == "target") v.targetSdk = QStringLiteral("35");
    QString error;
    QVERIFY2(doc.build(v, nullptr, &error), qPrintable(error));
    QByteArray expected = file;
    if (!from.isEmpty()) {
      // QByteArray::replace changes every match. The text to replace must therefore occur exactly
      // once, or the expected bytes would hold a second change that build should not make.
      QCOMPARE(expected.count(from), qsizetype(1));
      expected.replace(from, to);
    }
    QCOMPARE(doc.bytes(), expected);
    QVERIFY(doc.save(path, &error));
    QCOMPARE(qbtest::ReadAll(path), expected);
    // Loaded again and generated unchanged: the same bytes.
    DescriptorDocument again;
    QVERIFY(again.load(path, nullptr));
    QVERIFY(again.adoptLoadedAndroidBlock(nullptr));
    again.setFilledValues(filledFrom(again));
    DescriptorValues same = filledFrom(again);
    // The level is set to the one just built, 35 in the "target" rows and 34 in the others, so it
    // asks for what the file already says.
    same.targetSdk = v.targetSdk;
    QVERIFY(again.build(same, nullptr, nullptr));
    QCOMPARE(again.bytes(), expected);
  }

  // Generated from the built-in layout, loaded and generated again: the
  // same bytes (the template's own comments included).
  void templateIsAFixedPoint_data() {
    // An empty level leaves the choice to the SDK; 35 makes the build write into the manifest
    // additions. Both results must survive a second round.
    QTest::addColumn<QString>("target");
    QTest::newRow("SDK's default level") << "";
    QTest::newRow("a target level") << "35";
  }
  void templateIsAFixedPoint() {
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString path = dir.filePath("application.xml");
    DescriptorValues v = values();
    v.targetSdk = target;
    v.description = QStringLiteral("A game");
    DescriptorDocument doc;
    QString error;
    QVERIFY2(doc.build(v, nullptr, &error), qPrintable(error));
    QVERIFY(doc.save(path, &error));
    const QByteArray first = qbtest::ReadAll(path);
    // This text sits inside a comment of the template and runs over a line end, so it shows that
    // line ends within comments are written as CR LF too.
    QVERIFY(first.contains("descriptor-template.xml\r\nYou can"));
    // Walks from one carriage return to the next and wants a line feed behind each. The size is
    // checked first, so a carriage return as the last byte fails the test instead of being read
    // past.
    for (qsizetype i = first.indexOf('\r'); i >= 0; i = first.indexOf('\r', i + 1))
      QVERIFY2(i + 1 < first.size() && first[i + 1] == '\n',
               qPrintable(QStringLiteral("carriage return alone at byte %1").arg(i)));
    DescriptorDocument again;
    QVERIFY(again.load(path, nullptr));
    QVERIFY(again.adoptLoadedAndroidBlock(nullptr));
    const DescriptorValues filled = filledFrom(again);
    again.setFilledValues(filled);
    DescriptorValues same = filled;
    // The values read back get the same target level as in the first build, so the second build
    // has nothing to change.
    same.targetSdk = target;
    QVERIFY2(again.build(same, nullptr, &error), qPrintable(error));
    QCOMPARE(again.bytes(), first);
  }

  // A descriptor of the built-in layout is written the programs' own way,
  // also after a loaded file with another layout.
  void builtInLayoutStays() {
    DescriptorDocument doc;
    QVERIFY(doc.load(dataFile("four_spaces_lf.xml"), nullptr));
    QTemporaryDir dir;
    // Well-formed XML with another root element loads without error, but gives no descriptor to
    // build on. The four blanks and LF of both files must not reach the next build.
    QVERIFY(qb::WriteFileAtomic(dir.filePath("other.xml"), "<other>\n    <x/>\n</other>\n"));
    QVERIFY(doc.load(dir.filePath("other.xml"), nullptr));
    doc.setFilledValues(values());  // not a descriptor: a build starts from the built-in layout
    QVERIFY(doc.build(values(), nullptr, nullptr));
    // The built-in layout shows in three ways: CR LF line ends, an indent of two blanks and the
    // namespace 3.7, which the test does not set itself.
    const QByteArray bytes = doc.bytes();
    QVERIFY2(bytes.contains(
                 "?>\r\n<application xmlns=\"http://ns.adobe.com/air/application/3.7\">\r\n  <!--Generated by"),
             bytes.constData());
    QVERIFY(!bytes.contains("    <id>"));
  }

  // The target API level reaches the loaded file's manifest additions, or
  // additions made for it; additions that are no XML stop the build with a
  // message instead of losing the level.
  void targetLevelInTheLoadedFile_data() {
    QTest::addColumn<QByteArray>("android");
    QTest::addColumn<QString>("manifest");  // the manifest additions after the build; "" when refused
    // The block has no manifestAdditions, so the build makes the element with a manifest that
    // holds just the level, and keeps colorDepth beside it.
    QTest::newRow("no manifest additions") << QByteArray("<android>\n    <colorDepth>16bit</colorDepth>\n  </android>")
                                           << "<manifest>\n\t<uses-sdk android:targetSdkVersion=\"35\"/>\n</manifest>";
    // A uses-sdk inside a comment does not count as one. The new element goes in as first child
    // before the comment, without an indent because the comment has none, and the comment keeps
    // its 19.
    QTest::newRow("a commented uses-sdk")
        << QByteArray(
               "<android>\n    <manifestAdditions><![CDATA[<manifest>\n<!--<uses-sdk android:targetSdkVersion=\"19\"/>-->\n"
               "</manifest>]]></manifestAdditions>\n  </android>")
        << "<manifest>\n<uses-sdk android:targetSdkVersion=\"35\"/>\n<!--<uses-sdk android:targetSdkVersion=\"19\"/>-->\n</manifest>";
    QTest::newRow("additions that are no XML")
        << QByteArray(
               "<android>\n    <manifestAdditions><![CDATA[<manifest><uses-sdk></manifest>]]></manifestAdditions>\n  </android>")
        << "";
    // An attribute given twice is not well-formed XML: it is unclear which of 34 and 30 would be
    // the level, so the build refuses instead of picking one.
    QTest::newRow("an attribute twice")
        << QByteArray(
               "<android>\n    <manifestAdditions><![CDATA[<manifest>\n\t<uses-sdk android:targetSdkVersion=\"34\" "
               "android:targetSdkVersion=\"30\"/>\n</manifest>]]></manifestAdditions>\n  </android>")
        << "";
  }
  void targetLevelInTheLoadedFile() {
    QFETCH(QByteArray, android);
    QFETCH(QString, manifest);
    QTemporaryDir dir;
    const QString path = dir.filePath("d.xml");
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<application xmlns=\"http://ns.adobe.com/air/application/51.2\">\n"
        "  <id>a.b</id>\n  <filename>B</filename>\n  <initialWindow>\n    <content>b.swf</content>\n"
        "  </initialWindow>\n  ";
    QVERIFY(qb::WriteFileAtomic(path, head + android + "\n</application>\n"));
    DescriptorDocument doc;
    QVERIFY(doc.load(path, nullptr));
    doc.adoptLoadedAndroidBlock(nullptr);
    doc.setFilledValues(filledFrom(doc));
    DescriptorValues v = filledFrom(doc);
    v.targetSdk = QStringLiteral("35");
    // Taken before the build, so that a refused build can be shown to leave the document byte for
    // byte as it was.
    const QByteArray before = doc.bytes();
    QString error;
    // The expected manifest doubles as the expected outcome: an empty one means that build must
    // return false.
    QCOMPARE(doc.build(v, nullptr, &error), !manifest.isEmpty());
    if (manifest.isEmpty()) {
      QVERIFY2(error.contains("The target API level was not set"), qPrintable(error));
      // A quote, a blank and then the attribute occur together just in the row that gives it
      // twice, so the more exact message is asked for in that row alone.
      if (android.contains("\" android:targetSdkVersion"))
        QVERIFY2(error.contains("attribute android:targetSdkVersion given twice"), qPrintable(error));
      QCOMPARE(doc.bytes(), before);
      return;
    }
    const pugi::xml_node block = doc.document().document_element().child("android");
    // The additions are a CDATA section, the first child of the element. Its text is compared
    // whole, so the line breaks and tabs around the new uses-sdk count as well.
    QCOMPARE(qb::xml::Text(block.child("manifestAdditions").first_child()), manifest);
    QCOMPARE(qb::quillbox::TargetSdkOf(block), QStringLiteral("35"));
    // Of the two rows that get this far, the first has colorDepth and must keep it. The second has
    // none, and the build must not add one.
    QCOMPARE(qb::xml::ChildText(block, "colorDepth"),
             android.contains("colorDepth") ? QStringLiteral("16bit") : QString());
  }

  // Icons saved on the Icons page replace the descriptor's icon block in
  // its place; the template layout gets one before its android block.
  void iconBlock() {
    DescriptorDocument doc;
    QVERIFY(doc.load(dataFile(QStringLiteral("today_game.xml")), nullptr));
    doc.setFilledValues(filledFrom(doc));
    DescriptorValues v = filledFrom(doc);
    // Each entry pairs a size with a path; 36 becomes the element image36x36. The list replaces
    // the icon block as a whole, which is why gfx/icon48.png must be gone afterwards.
    v.icons = {{36, QStringLiteral("icons/icon36.png")}, {512, QStringLiteral("icons/icon512.png")}};
    QVERIFY(doc.build(v, nullptr, nullptr));
    const QByteArray built = doc.bytes();
    // The neighbours are part of the expected text: the comment before the block and
    // supportedProfiles behind it show that the new block stands where the old one stood.
    QVERIFY2(built.contains(
                 "  <!--Icons for every density-->\r\n  <icon>\r\n    <image36x36>icons/icon36.png</image36x36>\r\n"
                 "    <image512x512>icons/icon512.png</image512x512>\r\n  </icon>\r\n  <supportedProfiles>"),
             built.constData());
    QVERIFY(!built.contains("gfx/icon48.png"));

    DescriptorDocument fresh;
    // The same values without a loaded file go into the template, which has no icon block of its
    // own to replace.
    QVERIFY(fresh.build(v, nullptr, nullptr));
    QVERIFY2(fresh.bytes().contains(
                 "  <supportedProfiles>mobileDevice</supportedProfiles>\r\n  <icon>\r\n    <image36x36>"
                 "icons/icon36.png</image36x36>\r\n    <image512x512>icons/icon512.png</image512x512>\r\n"
                 "  </icon>\r\n  <android>"),
             fresh.bytes().constData());
  }

  void templateHasAndroidBlock() {
    // The exact comparisons elsewhere use this block as expected value, so the test first makes
    // sure that it is a real android element with content and not the failure text.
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
    // A message is given exactly when loading fails, so callers may go by either sign.
    QCOMPARE(error.isEmpty(), loads);
    QCOMPARE(doc.loadedPath(), loads ? dataFile(file) : QString());
    if (!loads) {
      // After a failed first load there is no root element at all, so no half-read document can be
      // built on.
      QVERIFY(!doc.document().document_element());
      return;
    }
    QVERIFY(doc.read().isDescriptor);
    QString templateError;
    // False means that the file has no block of its own and the built-in one was taken. That is no
    // failure, hence the empty error text and the template's text behind androidText.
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
    // read gives each field as an optional, which keeps a missing element apart from an empty one.
    // QCOMPARE needs the same type on both sides, so the expected value is wrapped too.
    QCOMPARE(doc.read().id, std::optional<QString>(QStringLiteral("com.example.EpicGame")));
  }

  // Where a built descriptor's Android block comes from.
  void buildAndroidBlock_data() {
    QTest::addColumn<QString>("loaded");    // data file copied and loaded first, or ""
    QTest::addColumn<QString>("edited");    // accepted editor text, or ""
    QTest::addColumn<QString>("expected");  // "template", "file", "edited"
    QTest::newRow("nothing loaded") << ""
                                    << ""
                                    << "template";
    QTest::newRow("loaded with block") << "epic_game.xml"
                                       << ""
                                       << "file";
    QTest::newRow("loaded without block") << "no_android.xml"
                                          << ""
                                          << "template";
    QTest::newRow("editor over template") << ""
                                          << "<android>\r\n  <x/>\r\n</android>\r\n"
                                          << "edited";
    // An accepted editor text wins over the block of the loaded file as well as over the template.
    QTest::newRow("editor over loaded block") << "epic_game.xml"
                                              << "<android>\r\n  <x/>\r\n</android>\r\n"
                                              << "edited";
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
    // A null pointer means that no editor text was accepted. An empty cell is therefore passed as
    // null and not as an empty text, which would be no element.
    QVERIFY2(doc.build(values(), edited.isEmpty() ? nullptr : &edited, &error), qPrintable(error));
    QCOMPARE(doc.read().id, std::optional<QString>(QStringLiteral("com.example.Doc")));
    const QString block = androidOf(doc.document());
    if (expected == "template") QCOMPARE(block, templateAndroid());
    if (expected == "file") QCOMPARE(block, fileAndroid(path));
    // The editor text ends in CR LF after the closing tag. The serialised block has the same
    // ending, so the two can be compared without trimming.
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
    // The file is replaced after loading. The new one has a single child in its block, so
    // "changed" can come from a second read and nowhere else.
    QVERIFY(qb::WriteFileAtomic(path,
                                "<application xmlns=\"http://ns.adobe.com/air/application/3.7\">"
                                "<android><changed/></android></application>"));
    QVERIFY(doc.build(values(), nullptr, nullptr));
    QVERIFY(androidOf(doc.document()).contains(QStringLiteral("changed")));
    QVERIFY(!androidOf(doc.document()).contains(QStringLiteral("VIBRATE")));
    // The file gone: no block to take, the document stays as it was.
    const QByteArray before = doc.bytes();
    // With the file gone there is no block to read, and build must fail with a message instead of
    // falling back to the template.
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
    // The new id would show in the bytes if build had written some values before it refused the
    // editor text.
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
    // Without a loaded file the declaration names iso-8859-1, and its line end is CR LF.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<application"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    QVERIFY(doc.write(&buffer, &error));
    QCOMPARE(buffer.data(), bytes);
    // A device that takes nothing: false, with its error.
    QBuffer closed;
    // Writing to a buffer that was not opened makes Qt print a warning. ignoreMessage expects it,
    // and the test would fail if the warning did not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not open"));
    QVERIFY(!doc.write(&closed, &error));
    QVERIFY(!error.isEmpty());
    QTemporaryDir dir;
    QVERIFY(doc.save(dir.filePath("out.xml"), &error));
    QCOMPARE(qbtest::ReadAll(dir.filePath("out.xml")), bytes);
    // save does not create missing folders: it returns false when the target's folder is not
    // there.
    QVERIFY(!doc.save(dir.filePath("no/such/folder/out.xml"), &error));
  }
};

// No widgets are used here, so the test runs with a core application and needs no display. The
// class is declared in a source file, so its generated moc code has to be included below.
QTEST_GUILESS_MAIN(TestQuillboxCoreDescriptorDocument)
#include "test_quillbox_core_descriptor_document.moc"
