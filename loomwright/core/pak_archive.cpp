#include "pak_archive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <limits>

#include "text_file.h"

struct TPakArchive::Archive {
  TPakHeader header;
  QString fileName;  // as passed to the open, for messages
  std::unique_ptr<QIODevice> stream;
  qint64 size = 0;  // length of the archive when it was opened
  std::vector<TPakEntry> entries;
  QHash<QString, int> index;  // lower-cased name -> first entry of that name
};

namespace {

std::int32_t ReadInt32(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  const std::uint32_t v = std::uint32_t(u[0]) | (std::uint32_t(u[1]) << 8) | (std::uint32_t(u[2]) << 16) |
                          (std::uint32_t(u[3]) << 24);
  return static_cast<std::int32_t>(v);
}

void WriteInt32(char* p, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  p[0] = char(v & 0xFF);
  p[1] = char((v >> 8) & 0xFF);
  p[2] = char((v >> 16) & 0xFF);
  p[3] = char((v >> 24) & 0xFF);
}

QString LookupKey(const QString& name) { return name.toLower(); }

bool Fail(QString* error, const QString& message) {
  if (error) *error = message;
  return false;
}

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
    archive->entries.reserve(size_t(count));
    archive->index.reserve(int(count));
    char entry[kEntrySize];
    for (qint64 i = 0; i < count; ++i) {
      if (device->read(entry, kEntrySize) != kEntrySize) {
        return Fail(error, ReadError(fileName, QStringLiteral("the directory is shorter than its header says")));
      }
      TPakEntry e;
      e.Name = QString::fromLatin1(entry, int(qstrnlen(entry, kNameSize)));
      e.DataOffset = ReadInt32(entry + kNameSize);
      e.DataSize = ReadInt32(entry + kNameSize + 4);
      const QString key = LookupKey(e.Name);
      if (!archive->index.contains(key)) archive->index.insert(key, int(i));
      archive->entries.push_back(std::move(e));
    }
  }

  archive->stream = std::move(device);
  archives_.push_back(std::move(archive));
  current_ = archives_.back().get();
  failed_.reset();
  return true;
}

int TPakArchive::EntryCount() const { return static_cast<int>(current_->entries.size()); }

TPakEntry TPakArchive::Entry(int index) const {
  if (index < 0 || index >= EntryCount()) return {};
  return current_->entries[size_t(index)];
}

QStringList TPakArchive::EntryNames() const {
  QStringList names;
  names.reserve(EntryCount());
  for (const TPakEntry& e : current_->entries) names.append(e.Name);
  return names;
}

const TPakHeader& TPakArchive::CurrentHeader() const { return current_->header; }

int TPakArchive::IndexOf(const QString& name) const { return current_->index.value(LookupKey(name), -1); }

bool TPakArchive::HasEntry(const QString& name) const { return IndexOf(name) >= 0; }

std::optional<QByteArray> TPakArchive::ReadEntry(int index, QString* error) {
  if (error) error->clear();
  if (index < 0 || index >= EntryCount() || !current_->stream) {
    if (error) *error = ReadError(lastFileName_, QStringLiteral("no entry %1 in the archive").arg(index));
    return std::nullopt;
  }
  const QString& fileName = current_->fileName;
  const TPakEntry& e = current_->entries[size_t(index)];
  if (e.DataSize <= 0) return QByteArray();
  if (e.DataOffset < 0 || qint64(e.DataOffset) + e.DataSize > current_->size) {
    if (error) *error = ReadError(fileName, QStringLiteral("the data of \"%1\" run past the end of the file").arg(e.Name));
    return std::nullopt;
  }
  QIODevice* stream = current_->stream.get();
  if (!stream->seek(e.DataOffset)) {
    if (error) *error = ReadError(fileName, stream->errorString());
    return std::nullopt;
  }
  QByteArray data = stream->read(e.DataSize);
  if (data.size() != e.DataSize) {
    // The file shrank since it was opened.
    if (error) *error = ReadError(fileName, QStringLiteral("the data of \"%1\" run past the end of the file").arg(e.Name));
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
                           .arg(QDir::toNativeSeparators(targetFile),
                                QDir::toNativeSeparators(target.absolutePath())));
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
