#include "xml_doc.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include "text_file.h"

namespace qb::xml {
namespace {

// The parser's UTF-8 as text, every character kept: QString::fromUtf8 drops
// a U+FEFF that stands first, and a value may well begin with one.
QString FromUtf8(const char* s) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(s));
}

constexpr unsigned kParseFlags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments |
                                 pugi::parse_cdata | pugi::parse_pi;

int lineOfOffset(const QByteArray& bytes, ptrdiff_t offset) {
  if (offset < 0) return 1;
  if (offset > bytes.size()) offset = bytes.size();
  return int(std::count(bytes.constBegin(), bytes.constBegin() + offset, '\n')) + 1;
}

// The first element nested deeper than `limit` levels below `top` (its
// children are level 1), or a null node. Walks without recursion.
pugi::xml_node tooDeep(const pugi::xml_node& top, int limit) {
  int depth = 1;
  pugi::xml_node n = top.first_child();
  while (n) {
    if (depth > limit && n.type() == pugi::node_element) return n;
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    while (!n.next_sibling()) {
      n = n.parent();
      --depth;
      if (n == top) return {};
    }
    n = n.next_sibling();
  }
  return {};
}

// The parser reads CR LF and a lone CR as LF everywhere, as XML says.
// CDATA sections are kept byte for byte instead (a descriptor's manifest
// block is handed on as it stands, CR LF included): their values are taken
// from a second parse that leaves line ends alone, whose tree has the same
// shape. Walks without recursion.
void keepCDataLineEnds(pugi::xml_document& doc, const QByteArray& bytes, unsigned flags, pugi::xml_encoding encoding) {
  if (!bytes.contains('\r')) return;  // (UTF-16 and UTF-32 hold the byte as well)
  pugi::xml_document raw;
  if (!raw.load_buffer(bytes.constData(), size_t(bytes.size()), flags & ~pugi::parse_eol, encoding)) return;
  pugi::xml_node a = doc.first_child(), b = raw.first_child();
  while (a && b) {
    if (a.type() == pugi::node_cdata && b.type() == pugi::node_cdata) a.set_value(b.value());
    if (a.first_child() && b.first_child()) {
      a = a.first_child();
      b = b.first_child();
      continue;
    }
    while (a && b && !a.next_sibling()) {
      a = a.parent();
      b = b.parent();
      if (a == doc) return;
    }
    if (!a || !b) return;
    a = a.next_sibling();
    b = b.next_sibling();
  }
}

QString tooDeepMessage(int limit) { return QCoreApplication::translate("XmlDoc", "Elements nested more than %1 levels deep").arg(limit); }

enum class Charset { Utf8, Ascii, Latin1 };

// How a declared encoding name is read and written: UTF-8 (also when none is
// named, as XML says), ASCII, or else as a single-byte Latin-1 text.
Charset charsetOf(const QString& declared) {
  const QString encoding = declared.trimmed().toLower();
  if (encoding.isEmpty() || encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8"))
    return Charset::Utf8;
  if (encoding == QLatin1String("us-ascii") || encoding == QLatin1String("ascii")) return Charset::Ascii;
  return Charset::Latin1;
}

// Highest code point the document's encoding holds; characters above it are
// written as character references.
char32_t limitOf(const pugi::xml_document& doc) {
  if (Declaration(doc).empty()) return 0xFF;  // the default declaration names iso-8859-1
  switch (charsetOf(QString::fromUtf8(Declaration(doc).attribute("encoding").value()))) {
    case Charset::Utf8: return 0x10FFFF;
    case Charset::Ascii: return 0x7F;
    case Charset::Latin1: return 0xFF;
  }
  return 0xFF;
}

// The encoding to parse with, decided from the declaration's own `encoding`
// attribute exactly as the writer reads it, so that what we write reads back
// the same. A byte-order mark or UTF-16/32 bytes are left to the parser.
pugi::xml_encoding encodingToParse(const QByteArray& bytes) {
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || uchar(bytes[0]) >= 0xFE ||
                            (uchar(bytes[0]) == 0xEF && bytes.size() >= 3 && uchar(bytes[1]) == 0xBB)))
    return pugi::encoding_auto;
  if (!bytes.startsWith("<?xml") || bytes.size() < 6 || !QChar::isSpace(uchar(bytes[5]))) return pugi::encoding_utf8;
  const qsizetype end = bytes.indexOf("?>");
  const QByteArray declaration = bytes.left(end < 0 ? 0 : end);
  static const QRegularExpression attribute(QStringLiteral("\\sencoding\\s*=\\s*([\"'])([^\"']*)\\1"));
  const auto match = attribute.match(QString::fromLatin1(declaration));
  if (!match.hasMatch()) return pugi::encoding_utf8;
  return charsetOf(match.captured(2)) == Charset::Latin1 ? pugi::encoding_latin1 : pugi::encoding_utf8;
}

// The same decision from the declaration the parser found in `doc`.
pugi::xml_encoding encodingDeclaredIn(const pugi::xml_document& doc) {
  const pugi::xml_node declaration = doc.first_child();
  if (declaration.type() != pugi::node_declaration) return pugi::encoding_utf8;
  return charsetOf(QString::fromUtf8(declaration.attribute("encoding").value())) == Charset::Latin1
             ? pugi::encoding_latin1
             : pugi::encoding_utf8;
}

enum class Context { Text, Attribute, Comment, CData, Name };

class Writer {
 public:
  explicit Writer(char32_t limit, const Layout& layout = Layout()) : limit_(limit), layout_(layout) {}

  void raw(const char* s) { out_ += s; }
  void indent(int depth) {
    for (int i = 0; i < depth; ++i) out_ += layout_.indent;
  }
  void newline() { out_ += layout_.newline; }

  // Writes UTF-8 text `s`, escaping for `context` and encoding for the limit.
  void text(const char* s, Context context) {
    const QString str = FromUtf8(s);
    const auto ucs4 = str.toUcs4();
    if (context == Context::Text && !ucs4.isEmpty() &&
        std::all_of(ucs4.cbegin(), ucs4.cend(), [](char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; })) {
      // Text of blanks alone would read back as no text at all (parsers drop
      // it as layout): written as references, it stays.
      for (char32_t c : ucs4) charRef(c);
      return;
    }
    for (char32_t c : ucs4) {
      if (context == Context::Text || context == Context::Attribute) {
        if (c == '&') { out_ += "&amp;"; continue; }
        if (c == '<') { out_ += "&lt;"; continue; }
        if (c == '>' && context == Context::Text) { out_ += "&gt;"; continue; }
        if (context == Context::Attribute) {
          if (c == '"') { out_ += "&quot;"; continue; }
          if (c == '\r' || c == '\n' || c == '\t') { charRef(c); continue; }
        } else if (c == '\r') {
          charRef(c);
          continue;
        }
      }
      if (c > limit_) {
        if (context == Context::Name) {
          // A name cannot hold a character reference.
          out_ += '_';
        } else if (context == Context::CData) {
          // Leave the section, write the character as a reference, re-open it.
          out_ += "]]>";
          charRef(c);
          out_ += "<![CDATA[";
        } else {
          charRef(c);
        }
        continue;
      }
      put(c);
    }
  }

  void node(const pugi::xml_node& n, int depth) {
    const pugi::xml_node_type type = n.type();
    if (type == pugi::node_element) {
      element(n, depth);
      return;
    }
    if (type != pugi::node_declaration && type != pugi::node_pi && type != pugi::node_comment &&
        type != pugi::node_pcdata && type != pugi::node_cdata)
      return;
    // Every other kind of node is a line of its own.
    indent(depth);
    switch (type) {
      case pugi::node_declaration:
      case pugi::node_pi:
        raw("<?");
        name(n.name());
        if (type == pugi::node_declaration) {
          for (auto a : n.attributes()) {
            raw(" ");
            name(a.name());
            raw("=\"");
            text(a.value(), Context::Attribute);
            raw("\"");
          }
        } else if (*n.value()) {
          raw(" ");
          text(n.value(), Context::Comment);
        }
        raw("?>");
        break;
      case pugi::node_comment:
        raw("<!--");
        text(n.value(), Context::Comment);
        raw("-->");
        break;
      case pugi::node_pcdata:
        text(n.value(), Context::Text);
        break;
      default:  // pugi::node_cdata
        cdata(n);
        break;
    }
    newline();
  }

  void element(const pugi::xml_node& n, int depth) {
    indent(depth);
    raw("<");
    name(n.name());
    attributes(n);
    if (!hasContent(n)) {
      raw("/>");
      newline();
      return;
    }
    // Text inside an element is written as it stands: indenting it would
    // add blanks to the text (elements holding text and other nodes alike).
    // (A CDATA section holding a character the encoding lacks is written
    // with a character reference between two sections: text as well.)
    bool hasText = false;
    for (auto c : n.children())
      if ((c.type() == pugi::node_pcdata && *c.value()) || (c.type() == pugi::node_cdata && exceedsLimit(c.value())))
        hasText = true;
    bool inlineOnly = true;
    for (auto c : n.children())
      if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) inlineOnly = false;
    raw(">");
    if (inlineOnly || hasText) {
      for (auto c : n.children()) compact(c);
    } else {
      newline();
      for (auto c : n.children())
        if (!isEmptyText(c)) node(c, depth + 1);
      indent(depth);
    }
    raw("</");
    name(n.name());
    raw(">");
    newline();
  }

  // A node and everything below it without any added white space.
  void compact(const pugi::xml_node& n) {
    switch (n.type()) {
      case pugi::node_pcdata:
        text(n.value(), Context::Text);
        break;
      case pugi::node_cdata:
        cdata(n);
        break;
      case pugi::node_comment:
        raw("<!--");
        text(n.value(), Context::Comment);
        raw("-->");
        break;
      case pugi::node_pi:
        raw("<?");
        name(n.name());
        if (*n.value()) {
          raw(" ");
          text(n.value(), Context::Comment);
        }
        raw("?>");
        break;
      case pugi::node_element:
        raw("<");
        name(n.name());
        attributes(n);
        if (!hasContent(n)) {
          raw("/>");
          break;
        }
        raw(">");
        for (auto c : n.children()) compact(c);
        raw("</");
        name(n.name());
        raw(">");
        break;
      default:
        break;
    }
  }

  void attributes(const pugi::xml_node& n) {
    for (auto a : n.attributes()) {
      raw(" ");
      name(a.name());
      raw("=\"");
      text(a.value(), Context::Attribute);
      raw("\"");
    }
  }

  void cdata(const pugi::xml_node& n) {
    raw("<![CDATA[");
    text(n.value(), Context::CData);
    raw("]]>");
  }

  void name(const char* s) { text(s, Context::Name); }

  // Text with nothing in it (a reference to character 0 reads as that)
  // writes nothing and reads back as no node at all: it does not count.
  static bool isEmptyText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata && !*n.value(); }
  static bool hasContent(const pugi::xml_node& n) {
    for (auto c : n.children())
      if (!isEmptyText(c)) return true;
    return false;
  }

  bool exceedsLimit(const char* s) const {
    const auto ucs4 = FromUtf8(s).toUcs4();
    return std::any_of(ucs4.cbegin(), ucs4.cend(), [this](char32_t c) { return c > limit_; });
  }

  QByteArray take() { return std::move(out_); }

 private:
  void charRef(char32_t c) { out_ += "&#" + QByteArray::number(uint(c)) + ";"; }
  void put(char32_t c) {
    // Encoded here: QString::fromUcs4 would take a lone U+FEFF for a
    // byte-order mark and drop it.
    if (limit_ <= 0xFF || c < 0x80) {
      out_ += char(c);
    } else if (c < 0x800) {
      out_ += char(0xC0 | (c >> 6));
      out_ += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out_ += char(0xE0 | (c >> 12));
      out_ += char(0x80 | ((c >> 6) & 0x3F));
      out_ += char(0x80 | (c & 0x3F));
    } else {
      out_ += char(0xF0 | (c >> 18));
      out_ += char(0x80 | ((c >> 12) & 0x3F));
      out_ += char(0x80 | ((c >> 6) & 0x3F));
      out_ += char(0x80 | (c & 0x3F));
    }
  }

  char32_t limit_;
  Layout layout_;
  QByteArray out_;
};

}  // namespace

pugi::xml_node Declaration(const pugi::xml_document& doc) {
  const pugi::xml_node first = doc.first_child();
  return first.type() == pugi::node_declaration ? first : pugi::xml_node();
}

bool LoadBytes(pugi::xml_document& doc, const QByteArray& bytes, QString* error, const QString& sourceName) {
  doc.reset();
  pugi::xml_encoding encoding = encodingToParse(bytes);
  pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseFlags, encoding);
  // The parser also takes a declaration that the quick look above passes
  // over ("<?XML", or after text it drops); the writer goes by the one the
  // parser found, so read the bytes by that one too.
  if (result && encoding != pugi::encoding_auto) {
    const pugi::xml_encoding declared = encodingDeclaredIn(doc);
    if (declared != encoding) {
      encoding = declared;
      doc.reset();
      result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseFlags, encoding);
    }
  }
  // The parser is lenient about what stands outside the root; XML is not:
  // one element, with only comments and processing instructions beside it.
  QString outside;
  ptrdiff_t offset = result.offset;
  if (result) {
    int elements = 0;
    for (auto n : doc.children()) {
      if (n.type() == pugi::node_element) ++elements;
      else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) outside = QCoreApplication::translate("XmlDoc", "Text outside the document element");
      else if (n.type() == pugi::node_declaration && n != doc.first_child())
        outside = QStringLiteral("XML declaration not at the start of the document");
    }
    if (elements == 0) outside = QCoreApplication::translate("XmlDoc", "No document element");
    else if (elements > 1) outside = QCoreApplication::translate("XmlDoc", "More than one document element");
    else if (const pugi::xml_node deep = tooDeep(doc, kMaxDepth)) {
      outside = tooDeepMessage(kMaxDepth);
      offset = deep.offset_debug();
    }
  }
  if (!result || !outside.isEmpty()) {
    if (error) {
      const QString what = result ? outside : QString::fromUtf8(result.description());
      const QString where = sourceName.isEmpty() ? QString() : QStringLiteral("\"%1\": ").arg(sourceName);
      *error = QStringLiteral("%1%2 (line %3)").arg(where, what).arg(lineOfOffset(bytes, offset));
    }
    doc.reset();
    return false;
  }
  keepCDataLineEnds(doc, bytes, kParseFlags, encoding);
  return true;
}

bool LoadFile(pugi::xml_document& doc, const QString& path, QString* error) {
  QByteArray bytes;
  if (!ReadFile(path, &bytes, error)) {
    doc.reset();
    return false;
  }
  return LoadBytes(doc, bytes, error, QDir::toNativeSeparators(path));
}

Layout DetectLayout(const QByteArray& bytes) {
  Layout layout;
  const qsizetype firstEnd = bytes.indexOf('\n');
  if (firstEnd < 0) return layout;  // one line tells nothing
  layout.newline = firstEnd > 0 && bytes[firstEnd - 1] == '\r' ? QByteArray("\r\n") : QByteArray("\n");
  layout.finalNewline = bytes.endsWith('\n');
  // Parsed as the bytes stand (Latin-1 letters pass through unconverted),
  // so that the parser's offsets are offsets into `bytes`.
  pugi::xml_document doc;
  if (!doc.load_buffer(bytes.constData(), size_t(bytes.size()), kParseFlags, pugi::encoding_utf8)) return layout;
  // The first child element of the document element, if it begins a line.
  const pugi::xml_node first =
      doc.document_element().find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
  // (Bytes of UTF-16 or UTF-32 are not where the parser found them: the
  // name must stand there.)
  const qsizetype nameAt = qsizetype(first.offset_debug());
  if (!first || nameAt < 1 || nameAt > bytes.size() || bytes[nameAt - 1] != '<' ||
      bytes.mid(nameAt, qstrlen(first.name())) != QByteArray(first.name()))
    return layout;
  qsizetype begin = nameAt - 1;
  while (begin > 0 && (bytes[begin - 1] == ' ' || bytes[begin - 1] == '\t')) --begin;
  if (begin == nameAt - 1 || begin == 0 || bytes[begin - 1] != '\n') return layout;
  layout.indent = bytes.mid(begin, nameAt - 1 - begin);
  return layout;
}

QByteArray Serialize(const pugi::xml_document& doc, const Layout& layout) {
  Writer w(limitOf(doc), layout);
  if (Declaration(doc).empty()) {
    w.raw(kDefaultDeclaration);
    w.newline();
  }
  for (auto n : doc.children()) w.node(n, 0);
  QByteArray out = w.take();
  if (!layout.finalNewline && out.endsWith(layout.newline)) out.chop(layout.newline.size());
  return out;
}

bool SaveFile(const pugi::xml_document& doc, const QString& path, QString* error) {
  return WriteFileAtomic(path, Serialize(doc), error);
}

bool SaveFile(const pugi::xml_document& doc, const QString& path, const Layout& layout, QString* error) {
  return WriteFileAtomic(path, Serialize(doc, layout), error);
}

QString ElementToText(const pugi::xml_node& element) {
  Writer w(0x10FFFF);
  w.node(element, 0);
  return FromUtf8(w.take().constData());
}

bool ParseElementText(pugi::xml_document& doc, const QString& text, QString* error, int maxDepth) {
  const QByteArray bytes = text.toUtf8();
  doc.reset();
  const unsigned flags = (kParseFlags & ~pugi::parse_declaration) | pugi::parse_fragment;
  const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags, pugi::encoding_utf8);
  if (!result) {
    if (error)
      *error = QStringLiteral("%1 (line %2)").arg(QString::fromUtf8(result.description())).arg(lineOfOffset(bytes, result.offset));
    doc.reset();
    return false;
  }
  int elements = 0;
  for (auto n : doc.children()) {
    if (n.type() == pugi::node_element) ++elements;
    else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) elements += 2;  // stray text
  }
  if (elements != 1) {
    if (error)
      *error = elements == 0 ? QCoreApplication::translate("XmlDoc", "The text holds no element")
                             : QCoreApplication::translate("XmlDoc", "The text holds more than one element");
    doc.reset();
    return false;
  }
  if (const pugi::xml_node deep = tooDeep(doc, maxDepth)) {
    if (error) *error = QStringLiteral("%1 (line %2)").arg(tooDeepMessage(maxDepth)).arg(lineOfOffset(bytes, deep.offset_debug()));
    doc.reset();
    return false;
  }
  keepCDataLineEnds(doc, bytes, flags, pugi::encoding_utf8);
  return true;
}

const char* BoolText(bool value) { return value ? "-1" : "0"; }

bool ReadBool(const QString& text, bool* ok) {
  const QString t = text.trimmed();
  if (ok) *ok = true;
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
  bool isNumber = false;
  const double value = t.toDouble(&isNumber);
  if (isNumber) return value != 0;
  if (ok) *ok = false;
  return false;
}

QString Text(const pugi::xml_node& node) { return FromUtf8(node.text().get()); }

void SetText(pugi::xml_node node, const QString& text) { node.text().set(text.toUtf8().constData()); }

QString ChildText(const pugi::xml_node& node, const char* name) { return Text(node.child(name)); }

pugi::xml_node AddElement(pugi::xml_node parent, const char* name, const QString& text) {
  pugi::xml_node e = parent.append_child(name);
  if (!text.isEmpty()) SetText(e, text);
  return e;
}

void AddComment(pugi::xml_node parent, const QString& text) {
  parent.append_child(pugi::node_comment).set_value(text.toUtf8().constData());
}

QString AttributeText(const pugi::xml_node& node, const char* name) {
  return FromUtf8(node.attribute(name).value());
}

void Clear(pugi::xml_node node) {
  while (node.first_child()) node.remove_child(node.first_child());
  while (node.first_attribute()) node.remove_attribute(node.first_attribute());
}

}  // namespace qb::xml
