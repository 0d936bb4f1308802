// Loads arbitrary bytes as an XML document; whatever loads must serialize to
// bytes that load again into the same text.
#include <cstdint>
#include <cstdlib>

#include "xml_doc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document doc;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (!qb::xml::LoadBytes(doc, bytes)) return 0;
  const QByteArray once = qb::xml::Serialize(doc);
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, once)) abort();
  if (qb::xml::Serialize(again) != once) abort();
  (void)qb::xml::ElementToText(doc.document_element());
  return 0;
}
