#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// PACK template archives (Res/Android.core, Res/Kindle.core).
//
// Layout, all integers 32-bit signed little-endian, offsets from the file start:
//   header   12 bytes: magic "PACK" (plain) or "PACZ" (compressed, refused),
//            DirectoryOffset, DirectorySize
//   directory DirectorySize / 128 entries of 128 bytes: a 120-byte name (NUL
//            padded; no terminator when it fills all 120 bytes), DataOffset,
//            DataSize
//   data     anywhere in the file, uncompressed.
//
// The reader trusts nothing in the file: every offset and size is checked
// against the real length before anything is read or allocated, so a broken
// or hostile archive gives an error and never a crash, a hang or a huge
// allocation.

struct TPakHeader {
  char Magic[4] = {'P', 'A', 'C', 'K'};
  std::int32_t DirectoryOffset = 12;
  std::int32_t DirectorySize = 0;
};

struct TPakEntry {
  QString Name;  // Latin-1 decoded name, exactly as stored
  std::int32_t DataOffset = 0;
  std::int32_t DataSize = 0;
};

class TPakArchive : public QObject {
  Q_OBJECT
 public:
  static constexpr int kHeaderSize = 12;
  static constexpr int kEntrySize = 128;
  static constexpr int kNameSize = 120;

  // Created with its owner (the window that uses it); empty.
  explicit TPakArchive(QObject* owner = nullptr);
  ~TPakArchive() override;

  // Opens and indexes an archive file; it stays open until CloseAll or
  // destruction. On failure `error` holds the message (it begins with the
  // file name as passed) and the current archive is an empty one, so lookups
  // find nothing; archives opened before stay open.
  // An empty file opened for writing receives an empty "PACK" header; opened
  // read-only it fails (nothing is ever written to a read-only archive).
  bool OpenArchive(const QString& fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly, QString* error = nullptr);

  // Same as OpenArchive, over bytes in memory (`name` stands for the file
  // name in messages). Needs no event loop; the entry point for fuzzing.
  bool OpenBytes(const QByteArray& bytes, const QString& name = QStringLiteral("<memory>"), QString* error = nullptr);

  // Number of entries of the current archive (DirectorySize div 128).
  int EntryCount() const;
  // Entry `index` of the current archive (0 <= index < EntryCount()).
  TPakEntry Entry(int index) const;
  // The entry names of the current archive, in directory order.
  QStringList EntryNames() const;

  // Case-insensitive lookup of a whole name; separators are compared as
  // they are. With equal names the first entry in directory order wins.
  bool HasEntry(const QString& name) const;
  // Index of the first entry called `name` (case-insensitive), or -1.
  int IndexOf(const QString& name) const;

  // The bytes of an entry. std::nullopt with `error` set when the data run
  // past the end of the archive or cannot be read; by name, std::nullopt
  // with an empty error when there is no such entry.
  std::optional<QByteArray> ReadEntry(int index, QString* error = nullptr);
  std::optional<QByteArray> ReadEntry(const QString& name, QString* error = nullptr);

  // Writes an entry's bytes to `targetFile`, replacing it atomically. The
  // target's folder must exist. An empty target, an index out of range or a
  // name that is not there does nothing and succeeds.
  bool ExtractEntry(int index, const QString& targetFile, QString* error = nullptr);
  bool ExtractEntry(const QString& name, const QString& targetFile, QString* error = nullptr);

  // Forgets every archive and closes every archive file.
  void CloseAll();

  const TPakHeader& CurrentHeader() const;
  QString LastFileName() const { return lastFileName_; }
  QStringList ArchiveNames() const { return archiveNames_; }
  // Number of archives opened successfully and still held.
  int ArchiveCount() const { return static_cast<int>(archives_.size()); }
  // True when the last header read had the magic "PACZ".
  bool Compressed() const { return compressed_; }

  // Builds a plain archive holding `entries` (name, bytes) in that order:
  // header, data, then the directory. False (and `error`) when a name does
  // not fit in 120 Latin-1 bytes or the whole would exceed 2 GiB.
  static bool Build(const QList<QPair<QString, QByteArray>>& entries, QByteArray* archive, QString* error = nullptr);

 private:
  struct Archive;
  bool open(std::unique_ptr<QIODevice> device, const QString& fileName, bool writable, QString* error);
  void resetCurrent();

  QStringList archiveNames_;
  QString lastFileName_;
  bool compressed_ = false;
  std::vector<std::unique_ptr<Archive>> archives_;
  // The archive lookups go to: the last one opened, or an empty one after a
  // failed open (held in failed_).
  Archive* current_ = nullptr;
  std::unique_ptr<Archive> failed_;
};
