// Loads arbitrary bytes as a descriptor the way "Load From File" does and
// generates it again the way Generate does. Unchanged, the update must
// leave the document as it was, written in the file's own layout byte for
// byte the same; one changed field must read back changed and every other
// field as it was; a target API level the block takes must read back.
#include <cstdint>
#include <cstdlib>

#include "descriptor.h"
#include "xml_doc.h"

using namespace qb::quillbox;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  pugi::xml_document doc;
  if (!qb::xml::LoadBytes(doc, bytes)) return 0;
  const ParsedDescriptor parsed = ReadDescriptor(doc.document_element());
  if (!parsed.isDescriptor || parsed.booleansRead != 2) return 0;
  const qb::xml::Layout layout = qb::xml::DetectLayout(bytes);
  const QByteArray before = qb::xml::Serialize(doc, layout);
  const DescriptorValues filled = DescriptorValuesOf(parsed);

  // Unchanged: the same bytes.
  pugi::xml_document same;
  same.reset(doc);
  UpdateDescriptorDocument(same, filled, filled, pugi::xml_node());
  if (qb::xml::Serialize(same, layout) != before) abort();
  // Written over the file's bytes: those bytes (UTF-16 and UTF-32 aside).
  if (const auto over = qb::xml::WriteOver(same, bytes, layout); over && *over != bytes) abort();

  // One field changed: it reads back changed, the others as they were.
  DescriptorValues changed = filled;
  changed.versionNumber =
      filled.versionNumber == QLatin1String("9.9.9") ? QStringLiteral("1.2.3") : QStringLiteral("9.9.9");
  changed.renderMode = filled.renderMode == QLatin1String("gpu") ? QStringLiteral("cpu") : QStringLiteral("gpu");
  pugi::xml_document updated;
  updated.reset(doc);
  UpdateDescriptorDocument(updated, changed, filled, pugi::xml_node());
  const QByteArray written = qb::xml::Serialize(updated, layout);
  pugi::xml_document back;
  if (!qb::xml::LoadBytes(back, written)) abort();
  // Over the file's bytes, the same fields read back.
  if (const auto over = qb::xml::WriteOver(updated, bytes, layout)) {
    pugi::xml_document kept;
    if (!qb::xml::LoadBytes(kept, *over)) abort();
    const ParsedDescriptor k = ReadDescriptor(kept.document_element());
    if (k.versionNumber != changed.versionNumber || k.renderMode != changed.renderMode || k.id != parsed.id ||
        k.content != parsed.content || k.name != parsed.name || k.autoOrients != parsed.autoOrients)
      abort();
  }
  const ParsedDescriptor b = ReadDescriptor(back.document_element());
  if (!b.isDescriptor || b.versionNumber != changed.versionNumber || b.renderMode != changed.renderMode ||
      b.sdkVersion != parsed.sdkVersion || b.id != parsed.id || b.filename != parsed.filename ||
      b.name != parsed.name || b.description != parsed.description || b.copyright != parsed.copyright ||
      b.content != parsed.content || b.aspectRatio != parsed.aspectRatio || b.autoOrients != parsed.autoOrients ||
      b.fullScreen != parsed.fullScreen)
    abort();
  // Written in the file's layout, it keeps its line ends.
  if (bytes.contains('\n') && qb::xml::DetectLayout(written).newline != layout.newline) abort();

  // The target API level, where the Android block takes it.
  const pugi::xml_node android = back.document_element().child("android");
  if (android && SetTargetSdk(android, QStringLiteral("35")) && TargetSdkOf(android) != QLatin1String("35")) abort();
  return 0;
}
