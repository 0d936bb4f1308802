// Loads arbitrary bytes as an XML document; whatever loads must serialize to
// bytes that load again into the same tree, in the default layout and in
// the one the bytes show. Written over the bytes it came from, an unchanged
// document is those bytes, and a changed one loads back as the change.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "xml_doc.h"

// Says which property failed before the crash.
#define FAIL() (std::fprintf(stderr, "xml_doc_fuzz.cpp:%d\n", __LINE__), std::abort())

namespace {

// The children as they read: text with nothing in it left out (it writes
// nothing), texts side by side as one.
struct Child {
  pugi::xml_node node;
  std::string text;  // of a run of text
};
std::vector<Child> childrenOf(const pugi::xml_node& n, bool skipDeclaration = false) {
  std::vector<Child> out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (skipDeclaration && c == n.first_child() && c.type() == pugi::node_declaration) continue;
    if (c.type() == pugi::node_pcdata) {
      if (!*c.value()) continue;
      if (!out.empty() && out.back().node.type() == pugi::node_pcdata) {
        out.back().text += c.value();
        continue;
      }
      out.push_back({c, c.value()});
      continue;
    }
    out.push_back({c, {}});
  }
  return out;
}

// The same nodes, names, values and attributes.
bool sameTree(const pugi::xml_node& a, const pugi::xml_node& b, bool skipWrittenDeclaration = false) {
  if (a.type() != b.type() || std::strcmp(a.name(), b.name()) != 0) return false;
  if (a.type() != pugi::node_pcdata && std::strcmp(a.value(), b.value()) != 0) return false;
  pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
  for (; x && y; x = x.next_attribute(), y = y.next_attribute())
    if (std::strcmp(x.name(), y.name()) != 0 || std::strcmp(x.value(), y.value()) != 0) return false;
  if (x || y) return false;
  const std::vector<Child> c = childrenOf(a), d = childrenOf(b, skipWrittenDeclaration);
  if (c.size() != d.size()) return false;
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].node.type() == pugi::node_pcdata && (d[i].node.type() != pugi::node_pcdata || c[i].text != d[i].text))
      return false;
    if (!sameTree(c[i].node, d[i].node)) return false;
  }
  return true;
}

// `written` holds what `loaded` holds; the declaration the writer adds
// when there is none aside.
bool sameDocument(const pugi::xml_document& loaded, const pugi::xml_document& written) {
  return sameTree(loaded, written, loaded.first_child().type() != pugi::node_declaration);
}

// The n-th element of the document in document order, or the last one.
pugi::xml_node elementAt(const pugi::xml_document& doc, size_t n) {
  pugi::xml_node found;
  size_t seen = 0;
  for (pugi::xml_node e = doc.document_element(); e && seen <= n;) {
    if (e.type() == pugi::node_element) {
      found = e;
      ++seen;
    }
    if (e.first_child()) {
      e = e.first_child();
      continue;
    }
    while (e && !e.next_sibling()) e = e.parent();
    if (e) e = e.next_sibling();
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pugi::xml_document doc;
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  if (!qb::xml::LoadBytes(doc, bytes)) return 0;
  const QByteArray once = qb::xml::Serialize(doc);
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, once)) FAIL();
  if (!sameDocument(doc, again)) FAIL();
  if (qb::xml::Serialize(again) != once) FAIL();
  // Written in the file's own layout: it loads into the same tree, which
  // is written in that layout the same again.
  const qb::xml::Layout layout = qb::xml::DetectLayout(bytes);
  const QByteArray laid = qb::xml::Serialize(doc, layout);
  pugi::xml_document third;
  if (!qb::xml::LoadBytes(third, laid)) FAIL();
  if (!sameDocument(doc, third)) FAIL();
  if (qb::xml::Serialize(third, layout) != laid || qb::xml::Serialize(third) != once) FAIL();
  (void)qb::xml::ElementToText(doc.document_element());

  // Over its own bytes, unchanged: those bytes (UTF-16 and UTF-32 aside).
  const std::optional<QByteArray> over = qb::xml::WriteOver(doc, bytes, layout);
  if (over && *over != bytes) FAIL();
  const bool wide = bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || uchar(bytes[0]) >= 0xFE ||
                                          (uchar(bytes[0]) == 0xEF && uchar(bytes[1]) == 0xBB));
  if (!over && !wide) FAIL();

  // One change, chosen by the input: it loads back as the changed tree.
  pugi::xml_document changed;
  changed.reset(doc);
  const uint8_t pick = size ? data[size - 1] : 0;
  pugi::xml_node e = elementAt(changed, pick >> 2);
  switch (pick & 3) {
    case 0: e.text().set("changed & <new>"); break;
    case 1: e.append_child("added").append_child(pugi::node_comment).set_value("a\nb"); break;
    case 2:
      if (e.parent() != changed)
        e.parent().remove_child(e);
      else
        e.prepend_child("first");
      break;
    default:
      if (e.first_attribute())
        e.first_attribute().set_value("\"v\"");
      else
        e.append_attribute("a").set_value("v");
      break;
  }
  if (const std::optional<QByteArray> written = qb::xml::WriteOver(changed, bytes, layout)) {
    pugi::xml_document back;
    if (!qb::xml::LoadBytes(back, *written)) FAIL();
    if (!sameTree(changed, back)) FAIL();
  }
  return 0;
}
