// TPakArchive: the format's rules, its lookups and extraction, and a table of
// broken archives that must fail cleanly without writing anything.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>

#include "pak_archive.h"

namespace {

// Hand-made archive pieces, so that tests can write any header or entry.
QByteArray Int32(qint32 v) {
  // Least significant byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00
  // 00 and -5 becomes FB FF FF FF. The shifts work on the unsigned value, so negative numbers give
  // their two's complement bytes.
  QByteArray b(4, '\0');
  const auto u = static_cast<quint32>(v);
  for (int i = 0; i < 4; ++i) b[i] = char((u >> (8 * i)) & 0xFF);
  return b;
}

// The 12 bytes at the start of an archive: four of magic, then the directory's offset and its size
// in bytes. Nothing is checked, so a test can pass values that contradict the file.
QByteArray Header(const QByteArray& magic, qint32 dirOffset, qint32 dirSize) {
  return magic.left(4).leftJustified(4, '\0') + Int32(dirOffset) + Int32(dirSize);
}

QByteArray EntryBytes(const QByteArray& name, qint32 offset, qint32 size) {
  // A directory entry is 128 bytes: 120 for the name, padded with NUL, then four each for offset
  // and size. A name of 120 bytes or more leaves no NUL in the field.
  QByteArray e = name.left(120).leftJustified(120, '\0');
  return e + Int32(offset) + Int32(size);
}

// Header, then "hello" at offset 12, then one directory entry.
QByteArray OneEntry(const QByteArray& name, qint32 dataOffset, qint32 dataSize) {
  // The directory starts at 12 + 5 = 17 and the whole file is 17 + 128 = 145 bytes. dataOffset and
  // dataSize go into the entry as given and need not match "hello" at 12.
  return Header("PACK", 17, 128) + QByteArray("hello") + EntryBytes(name, dataOffset, dataSize);
}

// QVERIFY returns without a value and so cannot be used in a function that returns one. A failed
// build ends the whole test program through qFatal instead.
QByteArray BuildOrDie(const QList<QPair<QString, QByteArray>>& entries) {
  QByteArray out;
  QString error;
  if (!TPakArchive::Build(entries, &out, &error)) qFatal("%s", qPrintable(error));
  return out;
}

}  // namespace

// The tests make their archives either with Build, for well-formed ones, or from the pieces above,
// for headers and entries Build would not write. Each uses TPakArchive objects of its own; what
// they share is the folder dir_, so a target that several data rows use is removed first.
class TestLoomwrightCorePakArchive : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  // Replaces an earlier file of that name. The bytes are flushed when f is destroyed on return, so
  // the path can be opened at once.
  QString write(const QString& name, const QByteArray& bytes) {
    const QString path = dir_.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytes);
    return path;
  }

 private slots:
  void buildAndReadBack() {
    QByteArray binary(300, '\0');
    // 7 has no common factor with 256, so the first 256 steps give every byte value once, NUL and
    // line ends included. Data treated as text anywhere on the way would come back changed.
    for (int i = 0; i < binary.size(); ++i) binary[i] = char(i * 7);
    const QList<QPair<QString, QByteArray>> entries = {
        {QStringLiteral("/noads/main.xml"), QByteArray("<LinearLayout/>\r\n")},
        {QStringLiteral("/res/drawable-hdpi/icon_back.png"), binary},
        {QStringLiteral("/empty.txt"), QByteArray()},
    };
    const QString path = write(QStringLiteral("ok.core"), BuildOrDie(entries));
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(path, QIODevice::ReadOnly, &error), qPrintable(error));
    QCOMPARE(pak.EntryCount(), 3);
    // The directory keeps the order given to Build, which is what lets the loop below read by
    // index.
    QCOMPARE(pak.EntryNames(), QStringList({entries[0].first, entries[1].first, entries[2].first}));
    for (int i = 0; i < entries.size(); ++i) {
      const auto data = pak.ReadEntry(i, &error);
      QVERIFY2(data.has_value(), qPrintable(error));
      QCOMPARE(*data, entries[i].second);
    }
    // Reading again (out of order) gives the same bytes: nothing depends on
    // the stream position.
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/res/drawable-hdpi/icon_back.png")), binary);
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/noads/main.xml")), entries[0].second);
  }

  void directorySizeRemainderIsIgnored() {
    // 300 bytes of directory: two entries, the last 44 bytes ignored.
    const QByteArray data = "abcdef";
    // The data fills bytes 12 to 17, so the directory starts at 18. "/a" is "abc" at 12 and "/b"
    // is "def" at 15. The file has the full 18 + 300 bytes, so the directory lies within it.
    QByteArray bytes =
        Header("PACK", 18, 300) + data + EntryBytes("/a", 12, 3) + EntryBytes("/b", 15, 3) + QByteArray(44, 'x');
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenBytes(bytes, QStringLiteral("rem.core"), &error), qPrintable(error));
    QCOMPARE(pak.EntryCount(), 2);
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/b")), QByteArray("def"));
  }

  void nameFieldForms() {
    const QByteArray full(120, 'n');  // fills the field: no terminator
    // Both entries point at offset 0 with size 4, the archive's own magic, so the file needs no
    // data part and a read gives "PACK".
    QByteArray bytes = Header("PACK", 12, 256) + EntryBytes(full, 0, 4) + EntryBytes("abc", 0, 4);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(bytes));
    QCOMPARE(pak.Entry(0).Name, QString::fromLatin1(full));
    QCOMPARE(pak.Entry(1).Name, QStringLiteral("abc"));
    QVERIFY(pak.HasEntry(QString::fromLatin1(full)));
    QCOMPARE(*pak.ReadEntry(QStringLiteral("ABC")), QByteArray("PACK"));
  }

  // Names match without regard to case, but otherwise whole and character by character: slashes
  // are neither added nor turned round.
  void lookupRules_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::newRow("exact") << "/noads/main.xml" << true;
    QTest::newRow("capitals") << "/NOADS/MAIN.XML" << true;
    QTest::newRow("mixed case") << "/NoAds/Main.Xml" << true;
    QTest::newRow("no leading slash") << "noads/main.xml" << false;
    QTest::newRow("backslashes") << "\\noads\\main.xml" << false;
    QTest::newRow("prefix only") << "/noads/main" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("Latin-1 capitals") << QStringLiteral("/ÉTÉ/GRÜN.TXT") << true;
    // U+212A is outside Latin-1, yet its lower case is the plain letter k, so it finds
    // "/noads/key". The Greek kappa in the next row stays a different letter.
    QTest::newRow("Kelvin sign for k") << QStringLiteral("/noads/\u212Aey") << true;
    QTest::newRow("Greek letters") << QStringLiteral("/noads/κey") << false;
    QTest::newRow("longer than any name") << QString(200, QLatin1Char('a')) << false;
  }
  void lookupRules() {
    QFETCH(QString, name);
    QFETCH(bool, found);
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie({{QStringLiteral("/noads/main.xml"), "layout"},
                                      {QStringLiteral("/été/grün.txt"), "layout"},
                                      {QStringLiteral("/noads/key"), "layout"}})));
    QCOMPARE(pak.HasEntry(name), found);
    const QString target = dir_.filePath(QStringLiteral("lookup.out"));
    // An earlier row may have left this file, which would make a name that is not found look
    // extracted.
    QFile::remove(target);
    QString error;
    // A name that is not in the archive is no error for ExtractEntry: it returns true, leaves the
    // message empty and writes no file. A caller has to use HasEntry or look for the file to tell
    // the cases apart.
    QVERIFY(pak.ExtractEntry(name, target, &error));
    QCOMPARE(QFile::exists(target), found);
    QVERIFY(error.isEmpty());
    QCOMPARE(pak.ReadEntry(name).has_value(), found);
  }

  void everyLatin1LetterMatchesItsOtherCase() {
    // One entry per Latin-1 character, looked up under the name and its upper
    // and lower case as QString gives them: the answer is the first entry
    // equal to it once both are lower-cased, or none.
    QList<QPair<QString, QByteArray>> entries;
    // Starts at 1, because a NUL would end the name in its field. Character c gets index c - 1.
    for (int c = 1; c < 256; ++c) entries.append({QStringLiteral("/") + QChar(c), QByteArray::number(c)});
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie(entries)));
    for (const auto& entry : entries) {
      // "/a" (index 96) answers 64 in all three forms, as "/A" comes first. The upper case of "ß"
      // is "SS", which equals no entry, so -1 is expected there.
      for (const QString& name : {entry.first, entry.first.toUpper(), entry.first.toLower()}) {
        int expected = -1;
        // The condition on expected stops the search at the first match, the rule that IndexOf is
        // held to.
        for (int i = 0; i < entries.size() && expected < 0; ++i)
          if (entries[i].first.toLower() == name.toLower()) expected = i;
        QVERIFY2(pak.IndexOf(name) == expected, qPrintable(name));
      }
    }
  }

  // Build accepts names that are equal or differ in case alone, and the directory keeps all three
  // entries. By name just the first can be reached; the others need their index.
  void firstOfEqualNamesWins() {
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie(
        {{QStringLiteral("/x"), "first"}, {QStringLiteral("/X"), "second"}, {QStringLiteral("/x"), "third"}})));
    QCOMPARE(pak.EntryCount(), 3);
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/x")), QByteArray("first"));
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/X")), QByteArray("first"));
  }

  void extractReplacesTarget() {
    const QString path =
        write(QStringLiteral("ex.core"),
              BuildOrDie({{QStringLiteral("/zero"), QByteArray()}, {QStringLiteral("/data"), "0123456789"}}));
    TPakArchive pak;
    QVERIFY(pak.OpenArchive(path));
    const QString target = dir_.filePath(QStringLiteral("target.bin"));
    // With 1000 bytes already there, a target that was overwritten but not cut would keep 990 of
    // them after the entry's ten. The second extraction covers a target of the same length.
    write(QStringLiteral("target.bin"), QByteArray(1000, 'z'));  // longer than the entry
    QString error;
    QVERIFY2(pak.ExtractEntry(QStringLiteral("/data"), target, &error), qPrintable(error));
    QVERIFY2(pak.ExtractEntry(QStringLiteral("/data"), target, &error), qPrintable(error));
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("0123456789"));
    // Closed before the same path is written again below.
    f.close();
    // An empty entry gives an empty file.
    QVERIFY(pak.ExtractEntry(QStringLiteral("/zero"), target, &error));
    QCOMPARE(QFileInfo(target).size(), 0);
    // Nothing is written for an empty target or an index out of range.
    QVERIFY(pak.ExtractEntry(1, QString(), &error));
    QVERIFY(pak.ExtractEntry(2, dir_.filePath(QStringLiteral("range.bin")), &error));
    QVERIFY(pak.ExtractEntry(-1, dir_.filePath(QStringLiteral("range.bin")), &error));
    QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("range.bin"))));
  }

  void extractIntoMissingFolderFails() {
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie({{QStringLiteral("/a"), "x"}})));
    const QString target = dir_.filePath(QStringLiteral("no/such/folder/a.txt"));
    QString error;
    QVERIFY(!pak.ExtractEntry(QStringLiteral("/a"), target, &error));
    // The message gives the target in the platform's own separators, so the expected text is
    // converted as well.
    QVERIFY2(error.contains(QDir::toNativeSeparators(target)), qPrintable(error));
    // The missing parents are not created on the way to the failure.
    QVERIFY(!QDir(dir_.filePath(QStringLiteral("no"))).exists());
  }

  // The rows have at least the 12 bytes of a header, so it is the magic that decides, not the
  // length. The comparison is exact: "pack" in lower case is refused.
  void magicMessages_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("compressed");
    const QString notPak = QStringLiteral(" - This is not PAK file");
    const QString packed = QStringLiteral(
        " - This is a compressed PAK file. This version of software does not support Compressed Pak files.");
    QTest::newRow("PACZ") << Header("PACZ", 12, 0) << packed << true;
    QTest::newRow("lower case pack") << Header("pack", 12, 0) << notPak << false;
    // The length 24 counts the 23 characters and the literal's closing NUL.
    QTest::newRow("zip") << QByteArray("PK\x03\x04 not a pack archive", 24) << notPak << false;
    QTest::newRow("PAC and NUL") << Header(QByteArray("PAC\0", 4), 12, 0) << notPak << false;
  }
  void magicMessages() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(bool, compressed);
    // The message starts with the file name exactly as passed (relative here).
    const QString path = write(QStringLiteral("magic.core"), bytes);
    const QString asPassed = QDir::current().relativeFilePath(path);
    TPakArchive pak;
    QString error;
    QVERIFY(!pak.OpenArchive(asPassed, QIODevice::ReadOnly, &error));
    QCOMPARE(error, asPassed + suffix);
    // The open fails for a compressed archive too, but the flag stays readable afterwards, so a
    // caller can tell it from a file of another kind.
    QCOMPARE(pak.Compressed(), compressed);
    QCOMPARE(pak.ArchiveCount(), 0);
  }

  void emptyFile() {
    // Read-only: refused, and the file stays empty.
    const QString path = write(QStringLiteral("empty.core"), QByteArray());
    TPakArchive pak;
    QString error;
    QVERIFY(!pak.OpenArchive(path, QIODevice::ReadOnly, &error));
    QVERIFY2(error.startsWith(path) && error.contains(QStringLiteral("Write error")), qPrintable(error));
    QCOMPARE(QFileInfo(path).size(), 0);
    // Empty bytes in memory are refused like the empty read-only file. The same object is then
    // used again, so a failed open does not stop a later one.
    QVERIFY(!pak.OpenBytes(QByteArray(), QStringLiteral("mem"), &error));
    // Opened for writing it becomes an empty plain archive.
    QVERIFY2(pak.OpenArchive(path, QIODevice::ReadWrite, &error), qPrintable(error));
    QCOMPARE(pak.EntryCount(), 0);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Just the 12-byte header: the directory would start right after it and has size 0.
    QCOMPARE(f.readAll(), Header("PACK", 12, 0));
  }

  void missingFile() {
    TPakArchive pak;
    const QString path = dir_.filePath(QStringLiteral("absent.core"));
    QString error;
    QVERIFY(!pak.OpenArchive(path, QIODevice::ReadOnly, &error));
    QVERIFY2(error.startsWith(path), qPrintable(error));
    // A read-only open must not create the file it could not find.
    QVERIFY(!QFile::exists(path));
  }

  // Broken archives: each open fails, or the open succeeds and reading the
  // entry fails, with a message naming the file; no target is written.
  void brokenArchives_data() {
    // The column "opens" tells where the damage is noticed. A bad header or directory range fails
    // the open, while a bad data range belongs to one entry and shows when that entry is read.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opens");
    const qint32 big = 0x7FFFFFFF;
    QTest::newRow("4 bytes") << QByteArray("PACK") << false;
    QTest::newRow("11 bytes") << Header("PACK", 12, 0).left(11) << false;
    QTest::newRow("directory offset negative") << Header("PACK", -128, 128) + QByteArray(128, 'a') << false;
    QTest::newRow("directory offset huge") << Header("PACK", big, 128) + QByteArray(128, 'a') << false;
    // The header claims a directory up to 12 + 256 = 268, but with one entry the file ends at 140.
    QTest::newRow("directory past the end") << Header("PACK", 12, 256) + EntryBytes("/a", 0, 1) << false;
    QTest::newRow("billion entries in a small file") << Header("PACK", 12, big) + EntryBytes("/a", 0, 1) << false;
    // 2147483637 + 1280 does not fit in 32 signed bits. A sum that wrapped to a negative number
    // would pass a plain "not past the end" test.
    QTest::newRow("offset plus size overflows") << Header("PACK", big - 10, 1280) << false;
    // The files from OneEntry are 145 bytes long. In the rows below the directory is sound and the
    // data range is not: size 200 from offset 12 would end at 212, and offset 146 lies past the
    // end.
    QTest::newRow("data offset negative") << OneEntry("/a", -5, 5) << true;
    QTest::newRow("data offset huge") << OneEntry("/a", big, 5) << true;
    QTest::newRow("data size huge") << OneEntry("/a", 12, big) << true;
    QTest::newRow("data past the end") << OneEntry("/a", 12, 200) << true;
    QTest::newRow("data offset beyond the end") << OneEntry("/a", 146, 1) << true;
  }
  void brokenArchives() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opens);
    const QString path = write(QStringLiteral("broken.core"), bytes);
    const QString target = dir_.filePath(QStringLiteral("broken.out"));
    QFile::remove(target);
    TPakArchive pak;
    QString error;
    QCOMPARE(pak.OpenArchive(path, QIODevice::ReadOnly, &error), opens);
    if (!opens) {
      QVERIFY2(error.startsWith(path), qPrintable(error));
      // Nothing of a refused directory may remain visible, neither as a count nor in a lookup.
      QCOMPARE(pak.EntryCount(), 0);
      QVERIFY(!pak.HasEntry(QStringLiteral("/a")));
    } else {
      QVERIFY(!pak.ReadEntry(QStringLiteral("/a"), &error).has_value());
      QVERIFY2(error.startsWith(path), qPrintable(error));
      // Cleared so that the next check sees the message of ExtractEntry and not the one left by
      // ReadEntry.
      error.clear();
      QVERIFY(!pak.ExtractEntry(QStringLiteral("/a"), target, &error));
      QVERIFY2(error.startsWith(path), qPrintable(error));
    }
    QVERIFY(!QFile::exists(target));
    QCOMPARE(QFileInfo(path).size(), bytes.size());  // the archive is untouched
    // The same bytes from memory behave the same way.
    TPakArchive mem;
    // No file is involved here, so the checks cannot lean on the file system to notice a bad
    // range.
    QCOMPARE(mem.OpenBytes(bytes, QStringLiteral("mem"), &error), opens);
  }

  // A negative size counts as no data: the read succeeds with an empty result, unlike the negative
  // offset in the table above, which is an error.
  void negativeDataSizeReadsEmpty() {
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(OneEntry("/a", 12, -7)));
    QString error;
    const auto data = pak.ReadEntry(QStringLiteral("/a"), &error);
    QVERIFY2(data.has_value(), qPrintable(error));
    QVERIFY(data->isEmpty());
  }

  // After a failed open the count still includes the archive opened before, while the name and the
  // lookups belong to the last attempt. "/a" is therefore gone although its archive is still
  // counted; CloseAll brings the count to 0 as well.
  void failedOpenLeavesEarlierArchivesButEmptiesLookups() {
    const QString good = write(QStringLiteral("good.core"), BuildOrDie({{QStringLiteral("/a"), "x"}}));
    // 16 bytes, long enough for a header, so the open gets as far as the wrong magic.
    const QString bad = write(QStringLiteral("bad.core"), QByteArray("JUNKJUNKJUNKJUNK"));
    TPakArchive pak;
    QVERIFY(pak.OpenArchive(good));
    QVERIFY(pak.HasEntry(QStringLiteral("/a")));
    QVERIFY(!pak.OpenArchive(bad));
    QCOMPARE(pak.ArchiveCount(), 1);
    QCOMPARE(pak.LastFileName(), bad);
    QCOMPARE(pak.ArchiveNames(), QStringList{bad});
    QVERIFY(!pak.HasEntry(QStringLiteral("/a")));
    QCOMPARE(pak.EntryCount(), 0);
    pak.CloseAll();
    QCOMPARE(pak.ArchiveCount(), 0);
    QVERIFY(pak.ArchiveNames().isEmpty());
  }

  // Lookups see the archive opened last and do not fall back to earlier ones, so "/a" is not found
  // although both archives are counted.
  void secondArchiveShadowsFirst() {
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie({{QStringLiteral("/a"), "one"}})));
    QVERIFY(pak.OpenBytes(BuildOrDie({{QStringLiteral("/b"), "two"}})));
    QCOMPARE(pak.ArchiveCount(), 2);
    QVERIFY(!pak.HasEntry(QStringLiteral("/a")));
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/b")), QByteArray("two"));
  }

  // The name field holds 120 bytes; a name that fills it has no terminator.
  // The builder takes names up to that length and the reader gives them back
  // whole, found and extracted by the whole name.
  void nameLengthEdges_data() {
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("fits");
    QTest::newRow("119 characters") << 119 << true;
    QTest::newRow("120 characters") << 120 << true;
    QTest::newRow("121 characters") << 121 << false;
  }
  void nameLengthEdges() {
    QFETCH(int, length);
    QFETCH(bool, fits);
    // The slash counts towards the length, hence one "n" less.
    const QString name = QLatin1Char('/') + QString(length - 1, QLatin1Char('n'));
    QByteArray bytes;
    QString error;
    // The second entry shows that a name filling its field does not disturb what follows it in the
    // directory.
    QCOMPARE(TPakArchive::Build({{name, "data"}, {QStringLiteral("/next"), "more"}}, &bytes, &error), fits);
    if (!fits) {
      QVERIFY2(error.contains(QLatin1String("120")), qPrintable(error));
      return;
    }
    // The name runs up to the entry's offset field, which follows at once.
    const qint32 directory = qFromLittleEndian<qint32>(bytes.constData() + 4);
    // At 119 characters the one NUL is at index 119; at 120 the field has none and indexOf gives
    // -1.
    QCOMPARE(bytes.mid(directory, 120).indexOf('\0'), length == 120 ? -1 : length);
    const QString path = write(QStringLiteral("names.core"), bytes);
    TPakArchive pak;
    QVERIFY2(pak.OpenArchive(path, QIODevice::ReadOnly, &error), qPrintable(error));
    QCOMPARE(pak.EntryNames(), QStringList({name, QStringLiteral("/next")}));
    QVERIFY(pak.HasEntry(name.toUpper()));
    // One character more or less must not match. A reader that ran on past the field or dropped
    // its last byte would fail here.
    QVERIFY(!pak.HasEntry(name + QLatin1Char('n')));
    QVERIFY(!pak.HasEntry(name.chopped(1)));
    const QString target = dir_.filePath(QStringLiteral("names.out"));
    QFile::remove(target);
    QVERIFY2(pak.ExtractEntry(name, target, &error), qPrintable(error));
    QFile out(target);
    QVERIFY(out.open(QIODevice::ReadOnly));
    QCOMPARE(out.readAll(), QByteArray("data"));
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/next")), QByteArray("more"));
  }

  // Data may lie after the directory, up to the last byte of the file: an
  // entry that ends exactly at the end reads whole, one byte more fails.
  void dataUpToTheEndOfTheFile_data() {
    QTest::addColumn<qint32>("size");
    QTest::addColumn<bool>("reads");
    QTest::newRow("ends at the last byte") << qint32(5) << true;
    QTest::newRow("one byte short of the end") << qint32(4) << true;
    QTest::newRow("one byte past the end") << qint32(6) << false;
  }
  void dataUpToTheEndOfTheFile() {
    QFETCH(qint32, size);
    QFETCH(bool, reads);
    // Header, the directory at 12, then "hello" as the file's last bytes.
    const QByteArray bytes = Header("PACK", 12, 128) + EntryBytes("/a", 140, size) + QByteArray("hello");
    QCOMPARE(bytes.size(), 145);
    const QString path = write(QStringLiteral("tail.core"), bytes);
    const QString target = dir_.filePath(QStringLiteral("tail.out"));
    QFile::remove(target);
    TPakArchive pak;
    QString error;
    QVERIFY2(pak.OpenArchive(path, QIODevice::ReadOnly, &error), qPrintable(error));
    const auto data = pak.ReadEntry(QStringLiteral("/a"), &error);
    QCOMPARE(data.has_value(), reads);
    // A failed extraction must not leave a partial target, which the next line checks.
    QCOMPARE(pak.ExtractEntry(QStringLiteral("/a"), target, &error), reads);
    QCOMPARE(QFile::exists(target), reads);
    TPakArchive mem;
    QVERIFY(mem.OpenBytes(bytes));
    QCOMPARE(mem.ReadEntry(QStringLiteral("/a")).has_value(), reads);
    // The failing row has no value, so it must leave before the results are dereferenced.
    if (!reads) return;
    QCOMPARE(*data, QByteArray("hello").left(size));
    // Size 4 gives "hell": the entry's size decides how much is read, not the end of the file.
    QCOMPARE(*mem.ReadEntry(QStringLiteral("/a")), QByteArray("hello").left(size));
  }

  // The name field stores one byte per character, so a name needs 1 to 120 characters that each
  // fit in a byte. U+4E2D does not.
  void buildRefusesBadNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("121 characters") << QString(121, QLatin1Char('n'));
    QTest::newRow("empty") << QString();
    QTest::newRow("not single-byte") << QStringLiteral("/\u4E2D.txt");
  }
  void buildRefusesBadNames() {
    QFETCH(QString, name);
    QByteArray out;
    QString error;
    QVERIFY(!TPakArchive::Build({{name, "x"}}, &out, &error));
    QVERIFY(!error.isEmpty());
  }

  void mutatedArchivesNeverReadOutOfBounds() {
    // Random damage to a good archive (fixed seed): every open either fails
    // or gives entries whose reads stay within the bytes given.
    const QByteArray good = BuildOrDie({{QStringLiteral("/noads/main.xml"), QByteArray(40, 'm')},
                                        {QStringLiteral("/res/values/strings.xml"), QByteArray(90, 's')},
                                        {QStringLiteral("/e"), QByteArray()}});
    // With a fixed seed the same build repeats the same damage on each run, so a round that fails
    // can be run again.
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 3000; ++round) {
      QByteArray bytes = good;
      // One to six edits, applied one after another to the already damaged bytes.
      const int edits = 1 + int(rng.bounded(6));
      for (int e = 0; e < edits; ++e) {
        const int at = int(rng.bounded(bytes.size()));
        switch (rng.bounded(4)) {
          case 0: bytes[at] = char(rng.bounded(256)); break;
          case 1: bytes.truncate(at); break;
          // The value 0x7FFFFFFF in the file's byte order, at any position, aligned to a field or
          // not. bounded(size - 3) gives at most size - 4, so the four bytes stay inside the
          // array.
          case 2:  // a huge offset or size somewhere
            if (bytes.size() >= 4)
              std::memcpy(bytes.data() + rng.bounded(int(bytes.size()) - 3), "\xff\xff\xff\x7f", 4);
            break;
          // Adds 0 to 299 bytes and shifts what follows, so the stored offsets no longer point at
          // their data.
          default: bytes.insert(at, QByteArray(int(rng.bounded(300)), char(rng.bounded(256)))); break;
        }
        // Truncating at 0 leaves nothing. The next edit would then index an empty array, so the
        // loop ends here; the break statements above leave just the switch.
        if (bytes.isEmpty()) break;
      }
      TPakArchive pak;
      QString error;
      if (!pak.OpenBytes(bytes, QStringLiteral("mutated"), &error)) {
        QVERIFY(!error.isEmpty());
        continue;
      }
      // Each entry takes 128 bytes of directory inside the archive, so more entries than this
      // would have been read from beyond the end.
      QVERIFY(qint64(pak.EntryCount()) * 128 <= bytes.size());
      for (int i = 0; i < pak.EntryCount(); ++i) {
        // Either outcome is fine for a damaged entry: data no longer than the archive, or a
        // failure whose message starts with the name given to OpenBytes.
        const auto data = pak.ReadEntry(i, &error);
        if (data)
          QVERIFY(data->size() <= bytes.size());
        else
          QVERIFY(error.startsWith(QLatin1String("mutated")));
      }
    }
  }

  void manyEntriesLookupIsFast() {
    // 100,000 entries and as many lookups: a linear search would need about
    // 10^10 name comparisons.
    constexpr int kCount = 100000;
    QList<QPair<QString, QByteArray>> entries;
    entries.reserve(kCount);
    for (int i = 0; i < kCount; ++i) entries.append({QStringLiteral("/res/file%1.txt").arg(i), QByteArray::number(i)});
    TPakArchive pak;
    QVERIFY(pak.OpenBytes(BuildOrDie(entries)));
    QCOMPARE(pak.EntryCount(), kCount);
    QElapsedTimer timer;
    // Started after the archive is built and opened, so the limit of 5000 ms below covers the
    // lookups and one read.
    timer.start();
    for (int i = 0; i < kCount; ++i) {
      // The names are asked for in capitals, so the timing covers matching without regard to case
      // and not just an exact hit.
      if (!pak.HasEntry(QStringLiteral("/RES/FILE%1.TXT").arg(i))) QFAIL("entry not found");
    }
    QCOMPARE(*pak.ReadEntry(QStringLiteral("/res/file99999.txt")), QByteArray("99999"));
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
  }
};

// Runs with a QCoreApplication, so no display is needed. The class is declared in this .cpp, so
// the moc output is included after it.
QTEST_GUILESS_MAIN(TestLoomwrightCorePakArchive)
#include "test_loomwright_core_pak_archive.moc"
