#include <QTemporaryDir>
#include <QtTest>

#include "text_file.h"
#include "xml_doc.h"

using namespace qb;

class TestCommonXmlDoc : public QObject {
  Q_OBJECT
 private slots:
  void newDocumentFollowsTheConventions() {
    pugi::xml_document doc;
    auto root = doc.append_child("config");
    xml::AddComment(root, QStringLiteral("note"));
    xml::AddElement(root, "empty");
    auto deploy = xml::AddElement(root, "deploy");
    xml::AddElement(deploy, "flag", QString::fromLatin1(xml::BoolText(true)));
    xml::AddElement(root, "text", QStringLiteral("a<b & \"c\""));
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
        "<config>\r\n"
        "  <!--note-->\r\n"
        "  <empty/>\r\n"
        "  <deploy>\r\n"
        "    <flag>-1</flag>\r\n"
        "  </deploy>\r\n"
        "  <text>a&lt;b &amp; \"c\"</text>\r\n"
        "</config>\r\n";
    QCOMPARE(xml::Serialize(doc), expected);
  }

  // The layout a file's bytes show, and the same document written in it.
  void layoutOfAFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("indent");
    QTest::addColumn<QByteArray>("newline");
    QTest::addColumn<bool>("finalNewline");
    QTest::addColumn<bool>("roundTrips");  // written back in it, byte for byte
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    QTest::newRow("four blanks, LF") << decl + "\n<a>\n    <b>\n        <c>x</c>\n    </b>\n</a>\n"
                                     << QByteArray("    ") << QByteArray("\n") << true << true;
    QTest::newRow("a tab, LF, no final line end")
        << decl + "\n<a>\n\t<b/>\n\t<!--c-->\n</a>" << QByteArray("\t") << QByteArray("\n") << false << true;
    QTest::newRow("two blanks, CR LF") << decl + "\r\n<a>\r\n  <b>y</b>\r\n</a>\r\n"
                                       << QByteArray("  ") << QByteArray("\r\n") << true << true;
    QTest::newRow("three blanks after a comment before the root")
        << QByteArray("<!--\u00e9t\u00e9-->\n<a>\n   <b/>\n</a>\n") << QByteArray("   ") << QByteArray("\n") << true
        << false;
    QTest::newRow("Latin-1 letters before it")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<a t=\"\xe9\xe9\">\n    <b>\xe9</b>\n</a>\n")
        << QByteArray("    ") << QByteArray("\n") << true << true;
    QTest::newRow("first child on the root's line: default indent")
        << decl + "\n<a><b/>\n</a>\n"
        << QByteArray("  ") << QByteArray("\n") << true << false;
    QTest::newRow("one line: the defaults")
        << decl + "<a><b/></a>" << QByteArray("  ") << QByteArray("\r\n") << true << false;
    QTest::newRow("not XML: the line ends only")
        << QByteArray("<a>\n    <b>\n") << QByteArray("  ") << QByteArray("\n") << true << false;
  }
  void layoutOfAFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, roundTrips);
    const xml::Layout layout = xml::DetectLayout(bytes);
    QTEST(layout.indent, "indent");
    QTEST(layout.newline, "newline");
    QTEST(layout.finalNewline, "finalNewline");
    pugi::xml_document doc;
    if (!xml::LoadBytes(doc, bytes)) return;
    if (roundTrips) QCOMPARE(xml::Serialize(doc, layout), bytes);
    // Written in it, read again: the same layout.
    QCOMPARE(xml::DetectLayout(xml::Serialize(doc, layout)).newline, layout.newline);
  }

  void encodingOfTheDeclarationIsKept_data() {
    QTest::addColumn<QByteArray>("declaration");
    QTest::addColumn<QByteArray>("expectedText");
    QTest::newRow("latin1") << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>")
                            << QByteArray("caf\xe9 &#1046;&#128512;");
    QTest::newRow("utf8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")
                          << QByteArray("caf\xc3\xa9 \xd0\x96\xf0\x9f\x98\x80");
  }
  void encodingOfTheDeclarationIsKept() {
    QFETCH(QByteArray, declaration);
    QFETCH(QByteArray, expectedText);
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, declaration + "\n<r><t>x</t></r>"));
    const QString text = QString::fromUtf8("caf\xc3\xa9 \xd0\x96\xf0\x9f\x98\x80");
    xml::SetText(doc.document_element().child("t"), text);
    const QByteArray bytes = xml::Serialize(doc);
    QVERIFY2(bytes.startsWith(declaration + "\r\n"), bytes.constData());
    QVERIFY2(bytes.contains("<t>" + expectedText + "</t>"), bytes.constData());
    // Reads back unchanged, never as question marks.
    pugi::xml_document again;
    QVERIFY(xml::LoadBytes(again, bytes));
    QCOMPARE(xml::ChildText(again.document_element(), "t"), text);
  }

  // The parser takes declarations that a plain look at the first bytes
  // does not ("<?XML", or after text it drops); the bytes are read by the
  // declaration the parser found, as the writer writes them.
  void bytesAreReadByTheDeclarationFound_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("upper case") << QByteArray("<?XML version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>caf\xe9</r>");
    QTest::newRow("after dropped text") << QByteArray(
        ".<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>caf\xe9</r>");
    QTest::newRow("unknown name") << QByteArray("<?Xml version=\"1\" encoding=\"\xbb\xc3\xbbutf-8\"?>\n<r>caf\xe9</r>");
  }
  void bytesAreReadByTheDeclarationFound() {
    QFETCH(QByteArray, bytes);
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, bytes));
    QCOMPARE(QString::fromUtf8(doc.document_element().text().get()), QString::fromUtf8("caf\xc3\xa9"));
    const QByteArray once = xml::Serialize(doc);
    pugi::xml_document again;
    QVERIFY(xml::LoadBytes(again, once));
    QCOMPARE(xml::Serialize(again), once);
  }

  void leadingZeroWidthNoBreakSpaceIsKept_data() {
    QTest::addColumn<QByteArray>("declaration");
    QTest::newRow("latin1") << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
    QTest::newRow("utf8") << QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  }
  void leadingZeroWidthNoBreakSpaceIsKept() {
    // U+FEFF opening a value is a character like any other, not a byte-order
    // mark: it survives saving and loading, as text and as an attribute.
    QFETCH(QByteArray, declaration);
    const QString value = QChar(0xFEFF) + QStringLiteral("x");
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, declaration + "<r><t/></r>"));
    auto t = doc.document_element().child("t");
    xml::SetText(t, value);
    t.append_attribute("a").set_value(value.toUtf8().constData());
    doc.document_element().append_child(pugi::node_cdata).set_value(value.toUtf8().constData());
    const QByteArray once = xml::Serialize(doc);
    pugi::xml_document again;
    QVERIFY(xml::LoadBytes(again, once));
    QCOMPARE(xml::ChildText(again.document_element(), "t"), value);
    QCOMPARE(xml::AttributeText(again.document_element().child("t"), "a"), value);
    QCOMPARE(xml::Serialize(again), once);
  }

  void blankTextIsKept() {
    // Text of blanks alone is written as references: a parser drops it as
    // layout otherwise, and the value would read back empty.
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, "<r><t/><u>a</u></r>"));
    xml::SetText(doc.document_element().child("t"), QStringLiteral(" \n\t"));
    const QByteArray once = xml::Serialize(doc);
    QVERIFY2(once.contains("<t>&#32;&#10;&#9;</t>"), once.constData());
    pugi::xml_document again;
    QVERIFY(xml::LoadBytes(again, once));
    QCOMPARE(xml::ChildText(again.document_element(), "t"), QStringLiteral(" \n\t"));
    QCOMPARE(xml::Serialize(again), once);
  }

  void emptyTextLeavesTheElementEmpty() {
    // A reference to character 0 reads as empty text: nothing to write, and
    // the element is written empty, as it reads back.
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, "<r><a>&#0;</a><b>&#0;<c/></b></r>"));
    const QByteArray once = xml::Serialize(doc);
    QVERIFY2(once.endsWith("<r>\r\n  <a/>\r\n  <b>\r\n    <c/>\r\n  </b>\r\n</r>\r\n"), once.constData());
    pugi::xml_document again;
    QVERIFY(xml::LoadBytes(again, once));
    QCOMPARE(xml::Serialize(again), once);
  }

  void cdataAndCommentsSurviveARoundTrip() {
    const QByteArray source =
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n"
        "<!-- top -->\r\n"
        "<application xmlns=\"x\">\r\n"
        "  <android>\r\n"
        "    <manifestAdditions><![CDATA[\r\n"
        "\t<manifest>\r\n"
        "\t</manifest>\r\n"
        "]]></manifestAdditions>\r\n"
        "    <!--<colorDepth></colorDepth>-->\r\n"
        "  </android>\r\n"
        "</application>\r\n";
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, source));
    // Byte for byte: CR LF inside the CDATA section too.
    QCOMPARE(xml::Serialize(doc), source);
  }

  // CDATA keeps its line ends as they stand (CR LF, CR, LF), in files and
  // in element texts alike; text outside CDATA reads CR LF as LF.
  void cdataLineEndsAreKept() {
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, "<r><m><![CDATA[\r\na\rb\nc\r\n]]></m><t>x\r\ny</t></r>"));
    QCOMPARE(QByteArray(doc.document_element().child("m").text().get()), QByteArray("\r\na\rb\nc\r\n"));
    QCOMPARE(QByteArray(doc.document_element().child("t").text().get()), QByteArray("x\ny"));
    QVERIFY(xml::Serialize(doc).contains("<![CDATA[\r\na\rb\nc\r\n]]>"));
    // In a UTF-16 file too.
    const QString utf16 = QStringLiteral("\uFEFF<r><![CDATA[a\r\nb]]></r>");
    QVERIFY(xml::LoadBytes(doc, QByteArray(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2)));
    QCOMPARE(QByteArray(doc.document_element().text().get()), QByteArray("a\r\nb"));
    pugi::xml_document parsed;
    QVERIFY(xml::ParseElementText(parsed, QStringLiteral("<m><![CDATA[\r\na\rb\nc\r\n]]></m>")));
    QCOMPARE(xml::ElementToText(parsed.document_element()), QStringLiteral("<m><![CDATA[\r\na\rb\nc\r\n]]></m>\r\n"));
  }

  // Up to kMaxDepth levels read and write back; a deeper text, at any
  // depth, is refused with the file and the line, and nothing crashes.
  void nestingDepth_data() {
    QTest::addColumn<int>("levels");
    QTest::addColumn<bool>("loads");
    QTest::newRow("at the limit") << xml::kMaxDepth << true;
    QTest::newRow("one more") << xml::kMaxDepth + 1 << false;
    QTest::newRow("200000") << 200000 << false;
  }
  void nestingDepth() {
    QFETCH(int, levels);
    QFETCH(bool, loads);
    const QByteArray element =
        QByteArray("<a>\n").repeated(levels) + "<![CDATA[x]]>" + QByteArray("</a>").repeated(levels);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QVERIFY(WriteFileAtomic(path, "<?xml version=\"1.0\"?>\n" + element));
    pugi::xml_document doc;
    QString error;
    QCOMPARE(xml::LoadFile(doc, path, &error), loads);
    if (loads) {
      const QByteArray once = xml::Serialize(doc);
      pugi::xml_document again;
      QVERIFY2(xml::LoadBytes(again, once, &error), qPrintable(error));
      QCOMPARE(xml::Serialize(again), once);
      QVERIFY2(xml::ParseElementText(again, xml::ElementToText(doc.document_element()), &error), qPrintable(error));
    } else {
      QVERIFY(!doc.first_child());
      QVERIFY2(error.contains(QStringLiteral("deep.xml")) && error.contains(QStringLiteral("nested")) &&
                   error.contains(QStringLiteral("line %1").arg(xml::kMaxDepth + 2)),
               qPrintable(error));
    }
    pugi::xml_document parsed;
    QCOMPARE(xml::ParseElementText(parsed, QString::fromLatin1(element), &error), loads);
    if (!loads)
      QVERIFY2(error.contains(QStringLiteral("nested")) &&
                   error.contains(QStringLiteral("line %1").arg(xml::kMaxDepth + 1)),
               qPrintable(error));
  }

  void elementTextRoundTrip() {
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, "<a><android><x k=\"v\">t</x><!--c--><e/></android></a>"));
    const QString text = xml::ElementToText(doc.document_element().child("android"));
    QCOMPARE(text, QStringLiteral("<android>\r\n  <x k=\"v\">t</x>\r\n  <!--c-->\r\n  <e/>\r\n</android>\r\n"));
    pugi::xml_document parsed;
    QString error;
    QVERIFY2(xml::ParseElementText(parsed, text, &error), qPrintable(error));
    QCOMPARE(QString::fromUtf8(parsed.document_element().name()), QStringLiteral("android"));
  }

  void elementTextMustBeOneElement_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("two") << QStringLiteral("<a/><b/>");
    QTest::newRow("unclosed") << QStringLiteral("<android><x></android>");
    QTest::newRow("stray text") << QStringLiteral("hello <a/>");
  }
  void elementTextMustBeOneElement() {
    QFETCH(QString, text);
    pugi::xml_document doc;
    QString error;
    QVERIFY(!xml::ParseElementText(doc, text, &error));
    QVERIFY(!error.isEmpty());
  }

  void badFileNamesFileAndLine() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QVERIFY(WriteFileAtomic(path, "<a>\n<b>\n</a>"));
    pugi::xml_document doc;
    QString error;
    QVERIFY(!xml::LoadFile(doc, path, &error));
    QVERIFY2(error.contains(QStringLiteral("bad.xml")) && error.contains(QStringLiteral("line")), qPrintable(error));
  }

  void externalEntitiesAreNeverFetched() {
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    QVERIFY(WriteFileAtomic(secret, "TOPSECRET"));
    const QByteArray xxe =
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file://" + secret.toUtf8() + "\">]><r>&x;</r>";
    pugi::xml_document doc;
    xml::LoadBytes(doc, xxe);
    QVERIFY(!xml::Serialize(doc).contains("TOPSECRET"));
  }

  void booleans_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("-1") << "-1" << true << true;
    QTest::newRow("0") << "0" << false << true;
    QTest::newRow("2") << "2" << true << true;
    QTest::newRow("TRUE") << "TRUE" << true << true;
    QTest::newRow("False") << "False" << false << true;
    QTest::newRow("yes") << "yes" << false << false;
    QTest::newRow("empty") << "" << false << false;
  }
  void booleans() {
    QFETCH(QString, text);
    QFETCH(bool, value);
    QFETCH(bool, valid);
    bool ok = false;
    QCOMPARE(xml::ReadBool(text, &ok), value);
    QCOMPARE(ok, valid);
  }

  // Whatever loads is saved as bytes that load back into the same tree, in
  // the default layout and in the file's own.
  void savedAsItLoads_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("written");  // a part of the default layout's bytes
    QTest::newRow("a declaration value holding its end mark")
        << QByteArray("<?xml n=\"?>?>\"/><r/>") << QByteArray("<?xml n=\"/&gt;?&gt;\"?>\r\n<r/>");
    QTest::newRow("ASCII declared, a comment beyond it")
        << QByteArray("<?xml version=\"1.0\" encoding=\"us-ascii\"?><r><!--caf\xC3\xA9--><x>\xC3\xA9</x></r>")
        << QByteArray("<!--caf\xC3\xA9-->\r\n  <x>&#233;</x>");
    QTest::newRow("no declaration, CDATA beyond Latin-1")
        << QByteArray("<r><![CDATA[\xE2\x98\x83]]><x>\xC3\xA9</x></r>")
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<r>\r\n  <![CDATA[\xE2\x98\x83]]>\r\n  <x>\xC3\xA9</x>");
    QTest::newRow("no declaration, Latin-1 will do")
        << QByteArray("<r><x>\xC3\xA9 \xE2\x98\x83</x></r>")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<r>\r\n  <x>\xE9 &#9731;</x>");
    QTest::newRow("a Latin-1 byte among UTF-8") << QByteArray("<r a=\"\xE9\"><x>caf\xE9 \xC3\xA9</x></r>")
                                                << QByteArray("<r a=\"\xE9\">\r\n  <x>caf\xE9 \xE9</x>");
    QTest::newRow("line breaks inside a comment and a text")
        << QByteArray("<r>\n<!--a\r\nb\rc\nd-->\n<x>1\r\n2</x>\n</r>\n")
        << QByteArray("<!--a\r\nb\r\nc\r\nd-->\r\n  <x>1\r\n2</x>");
  }
  void savedAsItLoads() {
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, written);
    pugi::xml_document doc;
    QString error;
    QVERIFY2(xml::LoadBytes(doc, bytes, &error), qPrintable(error));
    const QByteArray once = xml::Serialize(doc);
    QVERIFY2(once.contains(written), once.constData());
    for (const xml::Layout& layout : {xml::Layout(), xml::DetectLayout(bytes)}) {
      pugi::xml_document again;
      QVERIFY2(xml::LoadBytes(again, xml::Serialize(doc, layout), &error), qPrintable(error));
      QCOMPARE(xml::ElementToText(again.document_element()), xml::ElementToText(doc.document_element()));
      QCOMPARE(QString::fromUtf8(xml::Declaration(again).attribute("n").value()),
               QString::fromUtf8(xml::Declaration(doc).attribute("n").value()));
    }
  }

  // A character reference to no character is no XML.
  void referenceToNoCharacterIsRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("beyond U+10FFFF") << QByteArray("<r>\n<x>&#x110000;</x></r>");
    QTest::newRow("a huge number") << QByteArray("<r>\n<x a=\"&#19999999999999999999999;\"/></r>");
    QTest::newRow("a surrogate") << QByteArray("<r>\n<!--c--><x>&#xD800;</x></r>");
  }
  void referenceToNoCharacterIsRefused() {
    QFETCH(QByteArray, bytes);
    pugi::xml_document doc;
    QString error;
    QVERIFY(!xml::LoadBytes(doc, bytes, &error));
    QCOMPARE(error, QStringLiteral("A character reference to no character (line 2)"));
    QVERIFY(!xml::ParseElementText(doc, QString::fromUtf8(bytes), &error));
    QCOMPARE(error, QStringLiteral("A character reference to no character (line 2)"));
  }

  // Written over the bytes it was loaded from, a document keeps them where
  // it says what they say; what changed is written in the file's layout,
  // starting its line like its neighbour.
  void writtenOverItsFile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QByteArray>("expected");  // empty: the bytes themselves
    const QByteArray spaced =
        "<?xml version = '1.0' encoding=\"utf-8\" ?>\r\n<r a = 'x' >\r\n  <!-- one\r\n  two -->\r\n"
        "  <n><t>A</t><t>B</t></n>\r\n  <w><c>c.swf</c></w>\r\n  <e></e>\r\n</r>\r\n";
    QTest::newRow("unchanged") << spaced << "" << QByteArray();
    QTest::newRow("no declaration") << QByteArray("<r>\n\t<x>1</x>\n</r>") << "" << QByteArray();
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>\xE9<!--\xE9--></r>\n")
                             << "" << QByteArray();
    QTest::newRow("a text in a one-line element")
        << spaced << "text c" << QByteArray(spaced).replace("<c>c.swf</c>", "<c>new &amp; &lt;more&gt;</c>");
    QTest::newRow("a child added, one-line")
        << spaced << "add w" << QByteArray(spaced).replace("</c></w>", "</c><added/></w>");
    QTest::newRow("a child added, on its own line")
        << spaced << "add r" << QByteArray(spaced).replace("<e></e>\r\n", "<e></e>\r\n  <added/>\r\n");
    QTest::newRow("a child removed") << spaced << "remove w"
                                     << QByteArray(spaced).replace("  <w><c>c.swf</c></w>\r\n", "");
    QTest::newRow("an attribute changed") << spaced << "attribute r" << QByteArray(spaced).replace("'x'", "\"y\"");
    QTest::newRow("a Latin-1 text changed")
        << QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>\n <c>\xE9</c>\n <!--\xE9-->\n</r>\n")
        << "text c"
        << QByteArray(
               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<r>\n <c>new &amp; &lt;more&gt;</c>\n <!--\xE9-->\n</r>\n");
  }
  void writtenOverItsFile() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, edit);
    QFETCH(QByteArray, expected);
    pugi::xml_document doc;
    QVERIFY(xml::LoadBytes(doc, bytes));
    const QString what = edit.section(' ', 0, 0);
    const QByteArray name = edit.section(' ', 1).toUtf8();
    pugi::xml_node e = doc.document_element();
    if (e.name() != name) e = e.find_node([&](const pugi::xml_node& n) { return n.name() == name; });
    if (what == "text") e.text().set("new & <more>");
    if (what == "add") e.append_child("added");
    if (what == "remove") e.parent().remove_child(e);
    if (what == "attribute") e.first_attribute().set_value("y");
    const xml::Layout layout = xml::DetectLayout(bytes);
    const QByteArray written = xml::SerializeKeeping(doc, bytes, layout);
    QCOMPARE(written, expected.isEmpty() ? bytes : expected);
    QCOMPARE(xml::WriteOver(doc, bytes, layout).value_or("none"), written);
    pugi::xml_document back;
    QVERIFY(xml::LoadBytes(back, written));
    QCOMPARE(xml::ElementToText(back.document_element()), xml::ElementToText(doc.document_element()));
  }
};

QTEST_GUILESS_MAIN(TestCommonXmlDoc)
#include "test_common_xml_doc.moc"
