#include "pak_archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <limits>
#include <type_traits>

#include "check.h"
#include "text_file.h"

struct TPakArchive::Archive {
  TPakHeader header;
  QString fileName;  // as passed to the open, for messages
  std::unique_ptr<QIODevice> stream;
  qint64 size = 0;  // length of the archive when it was opened
  // The directory, compacted: the names one after the other, and per entry
  // where its name is and its data. Names are decoded when asked for, so
  // opening a large archive allocates nothing per entry.
  struct Record {
    std::uint32_t nameStart = 0;
    std::int32_t dataOffset = 0;
    std::int32_t dataSize = 0;
    std::uint8_t nameLength = 0;  // up to 120
  };
  std::vector<char> names;
  std::vector<Record> records;
  int count = 0;
  const char* nameOf(const Record& r) const { return names.data() + r.nameStart; }
  // Open-addressing table of entry numbers (-1: empty) keyed by the
  // lower-cased name; holds the first entry of each name.
  struct Bucket {
    int entry = -1;
    std::uint32_t hash = 0;  // of the entry's lower-cased name
  };
  std::vector<Bucket> buckets;
};

namespace {

std::int32_t ReadInt32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const std::uint32_t v =
      std::uint32_t(u[0]) | (std::uint32_t(u[1]) << 8) | (std::uint32_t(u[2]) << 16) | (std::uint32_t(u[3]) << 24);
  return static_cast<std::int32_t>(v);
}

void WriteInt32(char* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
  p[2] = char((v >> 16) & 0xFF);
  p[3] = char((v >> 24) & 0xFF);
}

// Lower case of a Latin-1 character as QString::toLower gives it: A-Z and
// the accented capitals U+00C0-U+00DE (but U+00D7) move up by 32; every
// other Latin-1 character stays. Entry names are Latin-1, so a name that is
// not Latin-1 once lower-cased matches none.
struct LowerTable {
  char16_t of[256];
  constexpr LowerTable() : of() {
    for (int c = 0; c < 256; ++c)
      of[c] = char16_t(((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) ? c + 32 : c);
  }
};
constexpr LowerTable kLower;

// `c` is Latin-1.
constexpr char16_t LowerLatin1(char16_t c) { return kLower.of[c & 0xFF]; }

bool IsLatin1(QStringView name) {
  for (QChar c : name)
    if (c.unicode() > 0xFF) return false;
  return true;
}

// Hash of a lower-cased name of at most 120 Latin-1 characters, seeded per
// process like QHash so that crafted names cannot pile up in one chain.
template <typename Char>
std::uint32_t LowerHash(const Char* name, qsizetype size) {
  char16_t folded[TPakArchive::kNameSize];
  for (qsizetype i = 0; i < size; ++i)
    folded[i] = LowerLatin1(char16_t(static_cast<std::make_unsigned_t<Char>>(name[i])));
  return std::uint32_t(qHash(QStringView(folded, size), QHashSeed::globalSeed()));
}

// Whether a stored name (Latin-1 bytes) and a Latin-1 key are equal once
// lower-cased.
template <typename Char>
bool SameLower(const char* stored, qsizetype size, const Char* key, qsizetype keySize) {
  if (size != keySize) return false;
  for (qsizetype i = 0; i < size; ++i)
    if (LowerLatin1(char16_t(static_cast<unsigned char>(stored[i]))) !=
        LowerLatin1(char16_t(static_cast<std::make_unsigned_t<Char>>(key[i]))))
      return false;
  return true;
}

qsizetype NameLength(const char* entry) { return qsizetype(qstrnlen(entry, TPakArchive::kNameSize)); }

using qb::Fail;

QString ReadError(const QString& fileName, const QString& what) {
  return QStringLiteral("%1 - Read error: %2").arg(fileName, what);
}

}  // namespace

TPakArchive::TPakArchive(QObject* owner) : QObject(owner) {
  failed_ = std::make_unique<Archive>();
  current_ = failed_.get();
}

TPakArchive::~TPakArchive() { CloseAll(); }

void TPakArchive::resetCurrent() {
  failed_ = std::make_unique<Archive>();
  current_ = failed_.get();
}

bool TPakArchive::OpenArchive(const QString& fileName, QIODevice::OpenMode mode, QString* error) {
  lastFileName_ = fileName;
  archiveNames_.clear();
  archiveNames_.append(fileName);
  resetCurrent();
  auto file = std::make_unique<QFile>(fileName);
  if (!file->open(mode)) {
    return Fail(error, QStringLiteral("%1 - Cannot open file: %2").arg(fileName, file->errorString()));
  }
  const bool writable = mode.testFlag(QIODevice::WriteOnly);
  return open(std::move(file), fileName, writable, error);
}

bool TPakArchive::OpenBytes(const QByteArray& bytes, const QString& name, QString* error) {
  lastFileName_ = name;
  archiveNames_.clear();
  archiveNames_.append(name);
  resetCurrent();
  auto buffer = std::make_unique<QBuffer>();
  buffer->setData(bytes);
  buffer->open(QIODevice::ReadOnly);
  return open(std::move(buffer), name, false, error);
}

bool TPakArchive::open(std::unique_ptr<QIODevice> device, const QString& fileName, bool writable, QString* error) {
  auto archive = std::make_unique<Archive>();
  archive->fileName = fileName;
  archive->size = device->size();

  if (archive->size == 0) {
    // An empty archive: give it an empty header of the kind last seen.
    TPakHeader& h = archive->header;
    std::memcpy(h.Magic, compressed_ ? "PACZ" : "PACK", 4);
    h.DirectoryOffset = kHeaderSize;
    h.DirectorySize = 0;
    if (compressed_) {
      return Fail(error, fileName + QStringLiteral(" - This is a compressed PAK file. This version of software "
                                                   "does not support Compressed Pak files."));
    }
    if (!writable) {
      return Fail(error, QStringLiteral("%1 - Write error: the archive is empty and opened read-only, so its "
                                        "header cannot be written")
                             .arg(fileName));
    }
    char raw[kHeaderSize];
    std::memcpy(raw, h.Magic, 4);
    WriteInt32(raw + 4, h.DirectoryOffset);
    WriteInt32(raw + 8, h.DirectorySize);
    if (device->write(raw, kHeaderSize) != kHeaderSize) {
      return Fail(error, QStringLiteral("%1 - Write error: %2").arg(fileName, device->errorString()));
    }
    archive->size = kHeaderSize;
    device->seek(0);
  }

  char raw[kHeaderSize];
  if (device->read(raw, kHeaderSize) != kHeaderSize) {
    return Fail(error, ReadError(fileName, QStringLiteral("the file is shorter than the archive header")));
  }
  TPakHeader& h = archive->header;
  std::memcpy(h.Magic, raw, 4);
  h.DirectoryOffset = ReadInt32(raw + 4);
  h.DirectorySize = ReadInt32(raw + 8);

  // The magic is compared as text up to its first NUL.
  const QByteArray magic(raw, int(qstrnlen(raw, 4)));
  if (magic != "PACK" && magic != "PACZ") return Fail(error, fileName + QStringLiteral(" - This is not PAK file"));
  compressed_ = magic == "PACZ";
  if (compressed_) {
    return Fail(error, fileName + QStringLiteral(" - This is a compressed PAK file. This version of software "
                                                 "does not support Compressed Pak files."));
  }

  const qint64 count = h.DirectorySize > 0 ? h.DirectorySize / kEntrySize : 0;
  if (count > 0) {
    // Check the whole directory against the real length first: a header that
    // claims millions of entries in a small file is refused before anything
    // is allocated.
    if (h.DirectoryOffset < 0 || qint64(h.DirectoryOffset) + count * kEntrySize > archive->size) {
      return Fail(error, ReadError(fileName, QStringLiteral("the directory runs past the end of the file")));
    }
    if (!device->seek(h.DirectoryOffset)) {
      return Fail(error, ReadError(fileName, device->errorString()));
    }
    // Read in pieces and compacted as it comes, while each piece is still
    // in the cache: a 128-byte entry usually holds a name of a few dozen.
    archive->records.resize(size_t(count));
    archive->names.reserve(size_t(count) * 32);
    size_t bucketCount = 16;
    while (bucketCount < size_t(count) * 2) bucketCount *= 2;
    archive->buckets.assign(bucketCount, Archive::Bucket());
    const size_t mask = bucketCount - 1;
    constexpr qint64 kPiece = 512;  // entries per read
    std::vector<char> piece(size_t(kPiece * kEntrySize));
    for (qint64 first = 0; first < count; first += kPiece) {
      const qint64 n = qMin(kPiece, count - first);
      if (device->read(piece.data(), n * kEntrySize) != n * kEntrySize) {
        return Fail(error, ReadError(fileName, QStringLiteral("the directory is shorter than its header says")));
      }
      for (qint64 k = 0; k < n; ++k) {
        const qint64 i = first + k;
        const char* entry = piece.data() + k * kEntrySize;
        const qsizetype length = NameLength(entry);
        Archive::Record& r = archive->records[size_t(i)];
        r.nameStart = std::uint32_t(archive->names.size());
        r.nameLength = std::uint8_t(length);
        r.dataOffset = ReadInt32(entry + kNameSize);
        r.dataSize = ReadInt32(entry + kNameSize + 4);
        archive->names.insert(archive->names.end(), entry, entry + length);
        const std::uint32_t hash = LowerHash(entry, length);
        for (size_t bucket = hash & mask;; bucket = (bucket + 1) & mask) {
          Archive::Bucket& b = archive->buckets[bucket];
          if (b.entry < 0) {
            b = {int(i), hash};
            break;
          }
          const Archive::Record& other = archive->records[size_t(b.entry)];
          if (b.hash == hash && SameLower(archive->nameOf(other), other.nameLength, entry, length))
            break;  // the first entry of a name wins
        }
      }
    }
    archive->count = int(count);
  }

  archive->stream = std::move(device);
  archives_.push_back(std::move(archive));
  current_ = archives_.back().get();
  failed_.reset();
  return true;
}

int TPakArchive::EntryCount() const { return current_->count; }

TPakEntry TPakArchive::Entry(int index) const {
  if (index < 0 || index >= EntryCount()) return {};
  const Archive::Record& r = current_->records[size_t(index)];
  TPakEntry e;
  e.Name = QString::fromLatin1(current_->nameOf(r), r.nameLength);
  e.DataOffset = r.dataOffset;
  e.DataSize = r.dataSize;
  return e;
}

QStringList TPakArchive::EntryNames() const {
  QStringList names;
  names.reserve(EntryCount());
  for (int i = 0; i < EntryCount(); ++i) {
    const Archive::Record& r = current_->records[size_t(i)];
    names.append(QString::fromLatin1(current_->nameOf(r), r.nameLength));
  }
  return names;
}

const TPakHeader& TPakArchive::CurrentHeader() const { return current_->header; }

int TPakArchive::IndexOf(const QString& name) const {
  const Archive& a = *current_;
  if (a.buckets.empty()) return -1;
  QString lowered;
  QStringView key = name;
  if (!IsLatin1(key)) {
    // A few other letters lower-case into Latin-1 (the Kelvin sign into k).
    lowered = name.toLower();
    if (!IsLatin1(lowered)) return -1;
    key = lowered;
  }
  if (key.size() > kNameSize) return -1;
  const std::uint32_t hash = LowerHash(key.utf16(), key.size());
  const size_t mask = a.buckets.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Archive::Bucket& b = a.buckets[slot];
    const int i = b.entry;
    if (i < 0) return -1;
    const Archive::Record& r = a.records[size_t(i)];
    if (b.hash == hash && SameLower(a.nameOf(r), r.nameLength, key.utf16(), key.size())) return i;
  }
}

bool TPakArchive::HasEntry(const QString& name) const { return IndexOf(name) >= 0; }

std::optional<QByteArray> TPakArchive::ReadEntry(int index, QString* error) {
  if (error) error->clear();
  if (index < 0 || index >= EntryCount() || !current_->stream) {
    if (error) *error = ReadError(lastFileName_, QStringLiteral("no entry %1 in the archive").arg(index));
    return std::nullopt;
  }
  const QString& fileName = current_->fileName;
  const std::int32_t dataOffset = current_->records[size_t(index)].dataOffset;
  const std::int32_t dataSize = current_->records[size_t(index)].dataSize;
  const auto pastTheEnd = [&] {
    return ReadError(fileName,
                     QStringLiteral("the data of \"%1\" run past the end of the file").arg(Entry(index).Name));
  };
  if (dataSize <= 0) return QByteArray();
  if (dataOffset < 0 || qint64(dataOffset) + dataSize > current_->size) {
    if (error) *error = pastTheEnd();
    return std::nullopt;
  }
  QIODevice* stream = current_->stream.get();
  // Entries read in file order follow each other: no seek, so the reads
  // stay in the device's buffer.
  if (stream->pos() != dataOffset && !stream->seek(dataOffset)) {
    if (error) *error = ReadError(fileName, stream->errorString());
    return std::nullopt;
  }
  QByteArray data = stream->read(dataSize);
  if (data.size() != dataSize) {
    // The file shrank since it was opened.
    if (error) *error = pastTheEnd();
    return std::nullopt;
  }
  return data;
}

std::optional<QByteArray> TPakArchive::ReadEntry(const QString& name, QString* error) {
  if (error) error->clear();
  const int index = IndexOf(name);
  if (index < 0) return std::nullopt;
  return ReadEntry(index, error);
}

bool TPakArchive::ExtractEntry(int index, const QString& targetFile, QString* error) {
  if (targetFile.isEmpty() || index < 0 || index >= EntryCount()) return true;
  const QFileInfo target(targetFile);
  if (!target.absoluteDir().exists()) {
    return Fail(error, QStringLiteral("Cannot create \"%1\": the folder \"%2\" does not exist")
                           .arg(QDir::toNativeSeparators(targetFile), QDir::toNativeSeparators(target.absolutePath())));
  }
  const std::optional<QByteArray> data = ReadEntry(index, error);
  if (!data) return false;
  return qb::WriteFileAtomic(targetFile, *data, error);
}

bool TPakArchive::ExtractEntry(const QString& name, const QString& targetFile, QString* error) {
  const int index = IndexOf(name);
  if (index < 0) return true;
  return ExtractEntry(index, targetFile, error);
}

void TPakArchive::CloseAll() {
  archives_.clear();  // closes every archive file
  archiveNames_.clear();
  resetCurrent();
}

bool TPakArchive::Build(const QList<QPair<QString, QByteArray>>& entries, QByteArray* archive, QString* error) {
  qint64 total = kHeaderSize + qint64(entries.size()) * kEntrySize;
  for (const auto& [name, data] : entries) total += data.size();
  if (total > std::numeric_limits<std::int32_t>::max()) {
    return Fail(error, QStringLiteral("The archive would be larger than 2 GiB"));
  }
  QByteArray out(kHeaderSize, '\0');
  QByteArray directory;
  directory.reserve(int(entries.size()) * kEntrySize);
  for (const auto& [name, data] : entries) {
    const QByteArray latin = name.toLatin1();
    if (QString::fromLatin1(latin) != name || latin.contains('\0')) {
      return Fail(error, QStringLiteral("The entry name \"%1\" is not single-byte text").arg(name));
    }
    if (latin.isEmpty() || latin.size() > kNameSize) {
      return Fail(error, QStringLiteral("The entry name \"%1\" must have 1 to %2 characters").arg(name).arg(kNameSize));
    }
    char entry[kEntrySize] = {};
    std::memcpy(entry, latin.constData(), size_t(latin.size()));
    WriteInt32(entry + kNameSize, std::int32_t(out.size()));
    WriteInt32(entry + kNameSize + 4, std::int32_t(data.size()));
    directory.append(entry, kEntrySize);
    out.append(data);
  }
  std::memcpy(out.data(), "PACK", 4);
  WriteInt32(out.data() + 4, std::int32_t(out.size()));
  WriteInt32(out.data() + 8, std::int32_t(directory.size()));
  out.append(directory);
  *archive = out;
  return true;
}
