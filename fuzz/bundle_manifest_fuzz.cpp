// Reads arbitrary bytes as an App Bundle's protocol-buffer manifest. The
// reader never reads past the input (the sanitizers watch), and what it
// accepts is an application id, with no message; what it refuses has one.
#include <cstdint>
#include <cstdlib>

#include "bundle_manifest.h"

using namespace qb::quillbox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QString id, error;
  const bool read = CheckProtoManifestPackage(bytes, &id, &error);
  if (read != error.isEmpty()) abort();
  if (read && !IsApplicationId(id)) abort();
  if (!read && !id.isEmpty()) abort();
  return 0;
}
