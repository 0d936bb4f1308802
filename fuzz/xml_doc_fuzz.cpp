// Loads arbitrary bytes as an XML document; whatever loads must serialize to
// bytes that load again into the same text, in the default layout and in
// the one the bytes show.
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
  // Written in the file's own layout: it loads into the same tree, which
  // is written in that layout the same again.
  const qb::xml::Layout layout = qb::xml::DetectLayout(bytes);
  const QByteArray laid = qb::xml::Serialize(doc, layout);
  pugi::xml_document third;
  if (!qb::xml::LoadBytes(third, laid)) abort();
  if (qb::xml::Serialize(third, layout) != laid || qb::xml::Serialize(third) != once) abort();
  (void)qb::xml::ElementToText(doc.document_element());
  return 0;
}
