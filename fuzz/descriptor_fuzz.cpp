// Loads arbitrary bytes as an AIR application descriptor the way the
// Application XML page does, then generates a descriptor from what was read
// with the file's Android block: the result must load back to the same values.
#include <cstdint>
#include <cstdlib>

#include "descriptor.h"
#include "xml_doc.h"

using namespace qb::quillbox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document doc;
  if (!qb::xml::LoadBytes(doc, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) return 0;
  const pugi::xml_node root = doc.document_element();
  const ParsedDescriptor parsed = ReadDescriptor(root);
  (void)FirstIconFolder(root);
  if (!parsed.isDescriptor) return 0;

  // The page's values after the load: an SDK version the list lacks leaves
  // the default selected.
  DescriptorValues values = DescriptorValuesOf(parsed);
  if (!AirVersions().contains(parsed.sdkVersion)) values.sdkVersion = DescriptorValues().sdkVersion;

  const pugi::xml_node android = root.child("android");
  pugi::xml_document out;
  BuildDescriptorDocument(out, values, android);
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, qb::xml::Serialize(out))) abort();
  const ParsedDescriptor back = ReadDescriptor(again.document_element());
  // Every field reads back as it was written (texts exactly: the writer
  // keeps a carriage return as a reference); the aspect ratio is written
  // for SDK 3.7 and older only.
  const std::optional<QString> aspectRatio =
      WritesAspectRatio(values.sdkVersion) ? std::optional<QString>(values.aspectRatio) : std::nullopt;
  if (!back.isDescriptor || back.sdkVersion != values.sdkVersion || back.id != values.id ||
      back.filename != values.filename || back.name != values.name || back.versionNumber != values.versionNumber ||
      back.description != values.description || back.copyright != values.copyright || back.content != values.content ||
      back.aspectRatio != aspectRatio || back.renderMode != values.renderMode ||
      back.autoOrients != values.autoOrients || back.fullScreen != values.fullScreen || back.booleansRead != 2 ||
      !back.booleanError.isEmpty() || bool(again.document_element().child("android")) != bool(android))
    abort();
  return 0;
}
