// The application id of an App Bundle, read from its base manifest as the
// real aapt2 writes it, and refused for every input that is not one: cut
// short, changed byte by byte, or made up to break a reader that trusts its
// lengths.
#include <QtTest>

#include "bundle_fixture.h"
#include "bundle_manifest.h"
#include "require_tool.h"
#include "text_file.h"

using namespace qb::quillbox;

namespace {

// Protocol-buffer pieces for the made-up inputs.
QByteArray varint(quint64 v) {
  QByteArray out;
  do {
    // Seven bits a byte, lowest first; the top bit says more follow. 300 gives 0xAC 0x02. The loop
    // tests at its end, so 0 still gives one zero byte.
    out += char((v & 0x7F) | (v > 0x7F ? 0x80 : 0));
    v >>= 7;
  } while (v);
  return out;
}
QByteArray field(int number, const QByteArray& bytes) {
  // Wire type 2, a length and then that many bytes. Field 1 thus starts with 0x0A and field 3 with
  // 0x1A, the keys written by hand in the rows below.
  return varint(quint64(number) << 3 | 2) + varint(quint64(bytes.size())) + bytes;
}
// XmlAttribute { namespace_uri = 1; name = 2; value = 3 }
QByteArray attribute(const QByteArray& ns, const QByteArray& name, const QByteArray& value) {
  // An empty namespace leaves its field out, as for the manifest's own package attribute. The
  // result already carries field number 4, so several can be joined and put straight into an
  // element.
  return field(4, (ns.isEmpty() ? QByteArray() : field(1, ns)) + field(2, name) + field(3, value));
}
// XmlNode { element = 1 } holding XmlElement { name = 3; attribute = 4 }
QByteArray manifestNode(const QByteArray& name, const QByteArray& attributes) {
  return field(1, field(3, name) + attributes);
}

const QByteArray kAndroid = "http://schemas.android.com/apk/res/android";

}  // namespace

// Qt Test runs the private slots; one whose name ends in _data fills the table for the slot named
// before it. realManifest is no slot, so it isn't run as a test.
class TestQuillboxCoreBundleManifest : public QObject {
  Q_OBJECT

  QByteArray realManifest(const QString& package) {
    QString why;
    // On failure the bytes are empty and the reason goes out as a warning; the caller has to check
    // for that.
    const QByteArray proto = qbtest::ProtoManifest(qbtest::BundleManifestXml(package), &why);
    if (proto.isEmpty()) qWarning("%s", qPrintable(why));
    return proto;
  }

 private slots:
  // Bundles whose base manifest aapt2 linked: the id is the manifest's
  // package, wherever the attribute stands and however long it is.
  void realManifests_data() {
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("id");
    QTest::newRow("today's manifest") << qbtest::BundleManifestXml("com.example.spiel") << "com.example.spiel";
    QTest::newRow("package after the android attributes")
        << "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\" android:versionCode=\"3\"\n"
           "  xmlns:tools=\"http://schemas.android.com/tools\" package=\"com.example.crlf\">\n"
           "  <!-- a comment -->\n  <application/>\n</manifest>\n"
        << "com.example.crlf";
    // Lengths above 127 take two bytes of varint.
    const QString longId = "org." + QString(150, 'x') + ".game_2";
    // The id is 4 + 150 + 7 = 161 characters, so its length is written as 0xA1 0x01. A reader that
    // takes one byte for the length would fail here.
    QTest::newRow("a long id") << qbtest::BundleManifestXml(longId) << longId;
  }
  void realManifests() {
    QFETCH(QString, xml);
    QFETCH(QString, id);
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE(!qbtest::FrameworkResources().isEmpty(), "the Android framework resources (android-framework-res)");
    QString why;
    const QByteArray proto = qbtest::ProtoManifest(xml, &why);
    QVERIFY2(!proto.isEmpty(), qPrintable(why));
    QTemporaryDir dir;
    // The space and the letter beyond ASCII put the opening of such a path to the test too.
    const QString bundle = dir.filePath("Spiel ü.aab");
    QVERIFY(qbtest::MakeBundle(bundle, proto));
    QString read, error;
    QVERIFY2(CheckBundleAppId(bundle, &read, &error), qPrintable(error));
    QCOMPARE(read, id);
  }

  // A real manifest cut short anywhere, or with any one byte changed: the
  // reader refuses it or reads an application id, never past its end (the
  // sanitizer run checks that), and no cut gives another id.
  void damagedManifests() {
    QB_REQUIRE_TOOL("aapt2");
    QB_REQUIRE(!qbtest::FrameworkResources().isEmpty(), "the Android framework resources (android-framework-res)");
    const QByteArray proto = realManifest("com.example.spiel");
    QVERIFY(!proto.isEmpty());
    int cutsRead = 0;
    // The whole manifest is not among the cuts: n starts at 0, no bytes at all, and stops one
    // short of the full size.
    for (qsizetype n = 0; n < proto.size(); ++n) {
      QString id;
      if (CheckProtoManifestPackage(proto.left(n), &id, nullptr)) {
        QCOMPARE(id, QStringLiteral("com.example.spiel"));
        ++cutsRead;
      }
    }
    // Only a cut at the end of the root element, before what follows it,
    // can still be whole.
    QVERIFY2(cutsRead <= 1, qPrintable(QString::number(cutsRead)));
    for (qsizetype at = 0; at < proto.size(); ++at) {
      for (const char change : {char(0xFF), char(0x80), char(0x00)}) {
        QByteArray bad = proto;
        // Flipping just the top bit turns a one-byte length such as 0x09 into 0x89, which makes
        // the byte after it part of the length.
        bad[at] = char(bad[at] ^ change);
        QString id;
        // The changed byte may lie in the package name itself, so another id may come out here,
        // unlike for a cut. It must still have the form of an application id.
        if (CheckProtoManifestPackage(bad, &id, nullptr)) QVERIFY2(IsApplicationId(id), qPrintable(id));
      }
    }
  }

  void madeUpInputs_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("id");  // empty: refused
    const QByteArray package = attribute({}, "package", "com.example.game");
    QTest::newRow("the smallest manifest") << manifestNode("manifest", package) << "com.example.game";
    QTest::newRow("empty") << QByteArray() << "";
    // The first byte, '<' or 0x3C, reads as a key of field 7 with wire type 4, the end of a group
    // that was never begun.
    QTest::newRow("text, not a manifest") << QByteArray("<manifest package=\"com.example.game\"/>") << "";
    QTest::newRow("a key of eleven varint bytes") << QByteArray(11, char(0xFF)) << "";
    // The element's length in eleven bytes, one more than a varint may take.
    const QByteArray inner = field(3, "manifest") + package;
    // The inner bytes number 39, so the length starts with 0xA7; nine bytes 0x80 add nothing but
    // ask for more, and the zero ends it. The value is still right, so only the count of bytes can
    // be the reason to refuse. Inner must stay below 128 bytes for its size to fit the first byte.
    QTest::newRow("an eleven-byte varint")
        << QByteArray("\x0A") + char(inner.size() | 0x80) + QByteArray(9, char(0x80)) + QByteArray(1, '\0') + inner
        << "";
    // The same length with one padding byte fewer. Longer than needed, but within the ten bytes a
    // 64-bit value may take, so it is read.
    QTest::newRow("a ten-byte varint") << QByteArray("\x0A") + char(inner.size() | 0x80) + QByteArray(8, char(0x80)) +
                                              QByteArray(1, '\0') + inner
                                       << "com.example.game";
    // 0x8A is the key 0x0A with the top bit set: it promises a byte that isn't there.
    QTest::newRow("a key cut inside its varint") << QByteArray(1, char(0x8A)) << "";
    // Five bytes are promised and two follow. The literal is split because "\x05ab" would be taken
    // as one long hex escape.
    QTest::newRow("a length past the end") << QByteArray(
                                                  "\x0A\x05"
                                                  "ab",
                                                  4)
                                           << "";
    // Turned into a signed 64-bit size, this length is negative and would slip under a plain
    // "greater than what is left" check.
    QTest::newRow("a length of 2^63") << QByteArray("\x0A") + varint(quint64(1) << 63) + "ab"
                                      << "";
    // Added to a 64-bit position, this wraps round to one less than the position, so a check on
    // the sum would let it pass.
    QTest::newRow("a length of 2^64 - 1") << QByteArray("\x0A") + varint(~quint64(0)) + "ab"
                                          << "";
    // The name claims 0x40, or 64, bytes where the element has eight left.
    QTest::newRow("an inner length past its message") << field(1, QByteArray("\x1A\x40") + "manifest") + package << "";
    // 0x09 is field 1 with wire type 1, which needs eight bytes; two follow.
    QTest::newRow("a fixed64 cut short") << QByteArray("\x09\x01\x02", 3) << "";
    QTest::newRow("a group") << QByteArray("\x0B\x0C", 2) << "";
    // The size is given because a literal without it would end at the zero byte.
    QTest::newRow("field number 0") << QByteArray("\x02\x00", 2) << "";
    QTest::newRow("root element not manifest") << manifestNode("application", package) << "";
    QTest::newRow("manifest in a namespace") << field(1, field(2, "urn:x") + field(3, "manifest") + package) << "";
    QTest::newRow("no package") << manifestNode("manifest", attribute(kAndroid, "versionCode", "3")) << "";
    QTest::newRow("package of the android namespace only")
        << manifestNode("manifest", attribute(kAndroid, "package", "com.example.game")) << "";
    // Two packages are refused rather than one of them picked.
    QTest::newRow("package twice") << manifestNode("manifest", package + attribute({}, "package", "com.example.other"))
                                   << "";
    QTest::newRow("a package that is an option") << manifestNode("manifest", attribute({}, "package", "-appid")) << "";
    QTest::newRow("a package with shell characters")
        << manifestNode("manifest", attribute({}, "package", "com.example.x;rm -rf")) << "";
    QTest::newRow("a one-name package") << manifestNode("manifest", attribute({}, "package", "game")) << "";
    QTest::newRow("a package with an empty name")
        << manifestNode("manifest", attribute({}, "package", "com..game")) << "";
    QTest::newRow("a package beyond ASCII")
        << manifestNode("manifest", attribute({}, "package", "com.exämple.game")) << "";
    QTest::newRow("a package of a path") << manifestNode("manifest", attribute({}, "package", "../../x.y")) << "";
    // 0x18 0x07 is field 3 as a varint, 0x25 is field 4 with four fixed bytes. The reader must
    // step over both by wire type, not take them for the element's name and attributes, which have
    // the same numbers one level down.
    QTest::newRow("fields after the element are skipped")
        << manifestNode("manifest", package) + QByteArray("\x18\x07\x25\x01\x02\x03\x04", 7) << "com.example.game";
  }
  void madeUpInputs() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, id);
    QString read, error;
    const bool ok = CheckProtoManifestPackage(bytes, &read, &error);
    QCOMPARE(ok, !id.isEmpty());
    QCOMPARE(ok ? read : QString(), id);
    // A reason is given exactly when the input is refused.
    QCOMPARE(error.isEmpty(), ok);
  }

  // Files that are not bundles say why.
  void notBundles_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a text file") << "text"
                                 << "it cannot be read as an App Bundle (a zip archive)";
    // No branch of the test makes a file for this kind, so the path stays empty.
    QTest::newRow("missing") << "missing"
                             << "it cannot be read as an App Bundle (a zip archive)";
    QTest::newRow("a folder") << "folder"
                              << "it cannot be read as an App Bundle (a zip archive)";
    QTest::newRow("no base manifest") << "no manifest"
                                      << "it holds no base/manifest/AndroidManifest.xml";
    QTest::newRow("a garbage manifest") << "garbage"
                                        << "it is not a manifest in aapt2's protocol-buffer format";
    QTest::newRow("a huge manifest") << "huge"
                                     << "its base/manifest/AndroidManifest.xml is larger than 4194304 bytes";
  }
  void notBundles() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("game.aab");
    if (kind == "text") QVERIFY(qb::WriteFileAtomic(path, "stand-in aab package\nid=com.example.Game\n"));
    if (kind == "folder") QVERIFY(QDir().mkpath(path));
    if (kind == "no manifest") QVERIFY(qbtest::MakeBundle(path, QByteArray()));
    // The element claims 127 bytes and eight follow.
    if (kind == "garbage") QVERIFY(qbtest::MakeBundle(path, QByteArray("\x0A\x7F garbage", 10)));
    // The zeros alone fill the limit, so the manifest before them takes the entry over it.
    if (kind == "huge")
      QVERIFY(qbtest::MakeBundle(path, manifestNode("manifest", attribute({}, "package", "a.b")) +
                                           QByteArray(int(kMaxBundleManifestBytes), '\0')));
    // A refusal must leave the caller's id as it was; the preset value shows whether it did.
    QString id = "untouched", error;
    QVERIFY(!CheckBundleAppId(path, &id, &error));
    QCOMPARE(error, reason);
    QCOMPARE(id, QStringLiteral("untouched"));
  }
};

// Runs on QCoreApplication, so no display is needed. The moc file is included below because the
// Q_OBJECT class stands in this source and not in a header.
QTEST_GUILESS_MAIN(TestQuillboxCoreBundleManifest)
#include "test_quillbox_core_bundle_manifest.moc"
