// Opens arbitrary bytes as a PACK archive, lists it, looks every name up and
// reads every entry. Nothing may crash, hang or allocate beyond the input.
#include <cstdint>
#include <cstdlib>

#include "pak_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPakArchive pak;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString error;
  if (!pak.OpenBytes(bytes, QStringLiteral("fuzz.core"), &error)) {
    if (error.isEmpty()) abort();  // every refusal says why
    return 0;
  }
  const int count = pak.EntryCount();
  if (count < 0 || qsizetype(count) * TPakArchive::kEntrySize > bytes.size()) abort();
  // For small archives, every lookup is checked against the plain rule: the
  // first entry equal once lower-cased.
  QStringList lowered;
  if (count <= 64)
    for (int j = 0; j < count; ++j) lowered.append(pak.Entry(j).Name.toLower());
  for (int i = 0; i < count; ++i) {
    const TPakEntry entry = pak.Entry(i);
    const int first = pak.IndexOf(entry.Name);
    if (first < 0 || first > i) abort();  // the first entry of that name wins
    if (!lowered.isEmpty()) {
      const QString upper = entry.Name.toUpper();
      if (pak.IndexOf(upper) != int(lowered.indexOf(upper.toLower()))) abort();
    }
    const auto content = pak.ReadEntry(i);
    // A size of zero or less reads as empty.
    if (content && content->size() != qMax(entry.DataSize, 0)) abort();
  }
  (void)pak.HasEntry(QStringLiteral("/noads/AndroidManifest.xml"));
  return 0;
}
