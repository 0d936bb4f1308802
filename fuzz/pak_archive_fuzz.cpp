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
  for (int i = 0; i < count; ++i) {
    const TPakEntry entry = pak.Entry(i);
    const int first = pak.IndexOf(entry.Name);
    if (first < 0 || first > i) abort();  // the first entry of that name wins
    if (count <= 64) {
      // Against the plain rule: the first entry equal once lower-cased.
      const QString upper = entry.Name.toUpper();
      int expected = -1;
      for (int j = 0; j < count && expected < 0; ++j)
        if (pak.Entry(j).Name.toLower() == upper.toLower()) expected = j;
      if (pak.IndexOf(upper) != expected) abort();
    }
    const auto content = pak.ReadEntry(i);
    // A size of zero or less reads as empty.
    if (content && content->size() != qMax(entry.DataSize, 0)) abort();
  }
  (void)pak.HasEntry(QStringLiteral("/noads/AndroidManifest.xml"));
  return 0;
}
