#include "xml_doc.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>

#include "text_file.h"

namespace qb::xml {
namespace {

// The parser's UTF-8 as text, every character kept: QString::fromUtf8 drops
// a U+FEFF that stands first, and a value may well begin with one.
QString FromUtf8(const char* s) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(s));
}

constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_cdata | pugi::parse_pi;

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

// The first node whose name, value or attributes are no UTF-8: what the
// parser makes of a character reference to no character (beyond U+10FFFF,
// a surrogate). Walks without recursion.
pugi::xml_node noCharacter(const pugi::xml_node& top) {
  auto bad = [](const char* s) { return !QByteArrayView(s).isValidUtf8(); };
  pugi::xml_node n = top.first_child();
  while (n) {
    if (bad(n.name()) || bad(n.value())) return n;
    for (auto a : n.attributes())
      if (bad(a.name()) || bad(a.value())) return n;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) {
      n = n.parent();
      if (n == top) return {};
    }
    if (n) n = n.next_sibling();
  }
  return {};
}

QString noCharacterMessage() { return QCoreApplication::translate("XmlDoc", "A character reference to no character"); }

QString tooDeepMessage(int limit) {
  return QCoreApplication::translate("XmlDoc", "Elements nested more than %1 levels deep").arg(limit);
}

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

bool beyondLatin1(const char* s) {
  for (const uchar* p = reinterpret_cast<const uchar*>(s); *p; ++p)
    if (*p >= 0xC4) return true;  // UTF-8 lead bytes of U+0100 and above
  return false;
}

// A document without a declaration is written with the default one
// (iso-8859-1), unless it holds characters beyond Latin-1 where no
// character reference can stand (names, comments, CDATA sections,
// processing instructions): then with UTF-8's, so that it reads back the
// same. Walks without recursion.
bool needsUtf8(const pugi::xml_document& doc) {
  pugi::xml_node n = doc.first_child();
  while (n) {
    if (beyondLatin1(n.name()) || (n.type() != pugi::node_pcdata && beyondLatin1(n.value()))) return true;
    for (auto a : n.attributes())
      if (beyondLatin1(a.name())) return true;
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && !n.next_sibling()) n = n.parent();
    if (n) n = n.next_sibling();
  }
  return false;
}

constexpr const char* kUtf8Declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

// Highest code point the document's encoding holds; characters above it are
// written as character references.
char32_t limitOf(const pugi::xml_document& doc) {
  if (Declaration(doc).empty()) return needsUtf8(doc) ? 0x10FFFF : 0xFF;  // the declaration Serialize adds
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

// Bytes read as UTF-8 that are not all UTF-8 (a file saved as Latin-1
// without saying so): each byte that begins no UTF-8 character is read as
// the Latin-1 character it is, so that it is kept instead of becoming a
// replacement character when written. `wide` gets the offsets, in the
// result, of the characters that took one byte and take two.
QByteArray readableUtf8(const QByteArray& bytes, std::vector<qsizetype>* wide) {
  QByteArray out;
  out.reserve(bytes.size() + 16);
  const qsizetype n = bytes.size();
  auto cont = [&](qsizetype i, uchar lo = 0x80, uchar hi = 0xBF) {
    return i < n && uchar(bytes[i]) >= lo && uchar(bytes[i]) <= hi;
  };
  for (qsizetype i = 0; i < n;) {
    const uchar b = uchar(bytes[i]);
    qsizetype len = 0;
    if (b < 0x80)
      len = 1;
    else if (b >= 0xC2 && b <= 0xDF && cont(i + 1))
      len = 2;
    else if (b == 0xE0 && cont(i + 1, 0xA0) && cont(i + 2))
      len = 3;
    else if (((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) && cont(i + 1) && cont(i + 2))
      len = 3;
    else if (b == 0xED && cont(i + 1, 0x80, 0x9F) && cont(i + 2))
      len = 3;
    else if (b == 0xF0 && cont(i + 1, 0x90) && cont(i + 2) && cont(i + 3))
      len = 4;
    else if (b >= 0xF1 && b <= 0xF3 && cont(i + 1) && cont(i + 2) && cont(i + 3))
      len = 4;
    else if (b == 0xF4 && cont(i + 1, 0x80, 0x8F) && cont(i + 2) && cont(i + 3))
      len = 4;
    if (len) {
      out += QByteArrayView(bytes).sliced(i, len);
      i += len;
      continue;
    }
    if (wide) wide->push_back(out.size());
    out += char(0xC0 | (b >> 6));
    out += char(0x80 | (b & 0x3F));
    ++i;
  }
  return out;
}

// Bytes the parser reads as UTF-16 or UTF-32 (by a byte-order mark or the
// zero bytes of a first '<'); all others it reads as UTF-8 or Latin-1.
bool isUtf16Or32(const QByteArray& bytes) {
  return bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE") ||
         (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0'));
}

enum class Context { Text, Attribute, Declaration, Comment, Pi, CData, Name };

class Writer {
 public:
  // `limit`: the highest character written as itself in text and
  // attributes; `bytesHold`: the highest the bytes can carry (255 for a
  // Latin-1 file, else UTF-8), which comments, CDATA sections, processing
  // instructions and names are written in as far as they can (by default:
  // Latin-1 for a limit of 255, else UTF-8, ASCII files being read as UTF-8).
  explicit Writer(char32_t limit, const Layout& layout = Layout(), char32_t bytesHold = 0)
      : limit_(limit), bytesHold_(bytesHold ? bytesHold : (limit == 0xFF ? 0xFF : 0x10FFFF)), layout_(layout) {}

  void raw(const char* s) { out_ += s; }
  void indent(int depth) {
    for (int i = 0; i < depth; ++i) out_ += layout_.indent;
  }
  void newline() { out_ += layout_.newline; }

  // Writes UTF-8 text `s`, escaping for `context` and encoding for the limit.
  void text(const char* s, Context context) {
    const QString str = FromUtf8(s);
    const auto ucs4 = str.toUcs4();
    if (context == Context::Text && !ucs4.isEmpty() && std::all_of(ucs4.cbegin(), ucs4.cend(), [](char32_t c) {
          return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        })) {
      // Text of blanks alone would read back as no text at all (parsers drop
      // it as layout): written as references, it stays.
      for (char32_t c : ucs4) charRef(c);
      return;
    }
    for (qsizetype i = 0; i < ucs4.size(); ++i) {
      const char32_t c = ucs4[i];
      if (context == Context::Text || context == Context::Attribute || context == Context::Declaration) {
        if (c == '&') {
          out_ += "&amp;";
          continue;
        }
        if (c == '<') {
          out_ += "&lt;";
          continue;
        }
        // In a declaration the first "?>" ends it, quotes or not.
        if (c == '>' && context != Context::Attribute) {
          out_ += "&gt;";
          continue;
        }
        if (context != Context::Text) {
          if (c == '"') {
            out_ += "&quot;";
            continue;
          }
          if (c == '\r' || c == '\n' || c == '\t') {
            charRef(c);
            continue;
          }
        } else if (c == '\r') {
          charRef(c);
          continue;
        } else if (c == '\n') {
          // A line break of the text is one of the file's.
          newline();
          continue;
        }
      }
      if (context == Context::Comment && (c == '\r' || c == '\n')) {
        // A comment's line breaks read back as line feeds whatever they
        // were: each is written as the file's line end.
        if (c == '\r' && i + 1 < ucs4.size() && ucs4[i + 1] == '\n') ++i;
        newline();
        continue;
      }
      const bool asText = context == Context::Text || context == Context::Attribute || context == Context::Declaration;
      if (c > (asText ? limit_ : bytesHold_)) {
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
            text(a.value(), Context::Declaration);
            raw("\"");
          }
        } else if (*n.value()) {
          raw(" ");
          text(n.value(), Context::Pi);
        }
        raw("?>");
        break;
      case pugi::node_comment:
        raw("<!--");
        text(n.value(), Context::Comment);
        raw("-->");
        break;
      case pugi::node_pcdata: text(n.value(), Context::Text); break;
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
      case pugi::node_pcdata: text(n.value(), Context::Text); break;
      case pugi::node_cdata: cdata(n); break;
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
          text(n.value(), Context::Pi);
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
      default: break;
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
    return std::any_of(ucs4.cbegin(), ucs4.cend(), [this](char32_t c) { return c > bytesHold_; });
  }

  QByteArray take() { return std::move(out_); }

 private:
  void charRef(char32_t c) { out_ += "&#" + QByteArray::number(uint(c)) + ";"; }
  void put(char32_t c) {
    // Encoded here: QString::fromUcs4 would take a lone U+FEFF for a
    // byte-order mark and drop it.
    if (bytesHold_ <= 0xFF || c < 0x80) {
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
  char32_t bytesHold_;
  Layout layout_;
  QByteArray out_;
};

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool allBlank(QByteArrayView v) { return std::all_of(v.begin(), v.end(), isBlankByte); }

// A loaded document written back over the bytes it was loaded from: a node
// that still says what the file said is written as the file had it
// (declaration, quotes, one-line elements, line ends inside comments and
// text), and only what changed is written anew, in the layout, each new
// node starting its line like the node it stands beside.
class Splice {
 public:
  Splice(const QByteArray& original, const Layout& layout) : bytes_(original), layout_(layout) {}

  std::optional<QByteArray> write(const pugi::xml_document& doc) {
    if (encodingToParse(bytes_) == pugi::encoding_auto) return std::nullopt;
    // Parsed with the blank text between nodes kept, so that every byte
    // lies in a node or between two.
    constexpr unsigned flags = kParseFlags | pugi::parse_ws_pcdata;
    if (!source_.load_buffer(bytes_.constData(), size_t(bytes_.size()), flags, pugi::encoding_utf8))
      return std::nullopt;
    text_ = bytes_;
    const bool latin1 = encodingDeclaredIn(source_) == pugi::encoding_latin1;
    if (!latin1 && !QByteArrayView(bytes_).isValidUtf8()) {
      text_ = readableUtf8(bytes_, &wide_);
      if (!source_.load_buffer(text_.constData(), size_t(text_.size()), flags, pugi::encoding_utf8))
        return std::nullopt;
    } else if (latin1) {
      // Read as UTF-8, as the document was; offsets count in that text, a
      // character of two bytes there being one in the file.
      text_.clear();
      for (const char c : bytes_) {
        if (uchar(c) < 0x80) {
          text_ += c;
          continue;
        }
        wide_.push_back(text_.size());
        text_ += char(0xC0 | (uchar(c) >> 6));
        text_ += char(0x80 | (uchar(c) & 0x3F));
      }
      if (!source_.load_buffer(text_.constData(), size_t(text_.size()), flags, pugi::encoding_utf8))
        return std::nullopt;
    }
    // Another declaration may name another encoding: written anew then.
    const pugi::xml_node declared = doc.first_child(), was = source_.first_child();
    const bool hasDeclaration = declared.type() == pugi::node_declaration;
    if (hasDeclaration != (was.type() == pugi::node_declaration) || (hasDeclaration && !same(declared, was)))
      return std::nullopt;
    limit_ = hasDeclaration ? limitOf(doc) : 0x10FFFF;  // no declaration: UTF-8
    bytesHold_ = latin1 ? 0xFF : 0x10FFFF;
    for (auto n : doc.children())
      if (n.type() == pugi::node_pcdata) return std::nullopt;
    if (same(doc, source_)) return bytes_;
    // A declaration that the parser ended at a later "?>" cannot stand
    // alone.
    if (hasDeclaration && QByteArrayView(text_).sliced(0, end(was)).last(2) != "?>") return std::nullopt;
    if (!content(doc, source_, 0, text_.size(), 0) || failed_) return std::nullopt;
    return out_;
  }

 private:
  static constexpr size_t kMaxCells = size_t(1) << 22;  // alignment table of one element's children

  qsizetype fileAt(qsizetype t) const { return t - (std::lower_bound(wide_.begin(), wide_.end(), t) - wide_.begin()); }
  void keep(qsizetype from, qsizetype to) {
    if (from < 0 || to < from || to > text_.size()) {
      failed_ = true;
      return;
    }
    out_ += QByteArrayView(bytes_).sliced(fileAt(from), fileAt(to) - fileAt(from));
  }
  qsizetype find(const char* what, qsizetype from) {
    const qsizetype at = from < 0 ? -1 : text_.indexOf(what, from);
    if (at < 0) failed_ = true;
    return at < 0 ? text_.size() : at;
  }

  // Where a node of the source begins and ends in text_.
  qsizetype begin(const pugi::xml_node& n) {
    const qsizetype at = n.offset_debug();
    if (at < 0) failed_ = true;
    switch (n.type()) {
      case pugi::node_element: return at - 1;
      case pugi::node_declaration:
      case pugi::node_pi: return at - 2;
      case pugi::node_comment: return at - 4;
      case pugi::node_cdata: return at - 9;
      default: return at;
    }
  }
  qsizetype end(const pugi::xml_node& n) {
    const qsizetype at = n.offset_debug();
    switch (n.type()) {
      case pugi::node_comment: return find("-->", at) + 3;
      case pugi::node_cdata: return find("]]>", at) + 3;
      case pugi::node_pi: return find("?>", at) + 2;
      case pugi::node_declaration: return tagEnd(at) + 1;
      case pugi::node_pcdata: {
        const qsizetype lt = at < 0 ? -1 : text_.indexOf('<', at);
        return lt < 0 ? text_.size() : lt;
      }
      case pugi::node_element: {
        const auto known = ends_.constFind(n.internal_object());
        if (known != ends_.cend()) return *known;
        qsizetype e;
        if (n.last_child()) {
          e = find(">", end(n.last_child())) + 1;
        } else {
          const qsizetype tag = tagEnd(at);
          e = tag > 0 && text_[tag - 1] == '/' ? tag + 1 : find(">", tag + 1) + 1;
        }
        ends_.insert(n.internal_object(), e);
        return e;
      }
      default: failed_ = true; return text_.size();
    }
  }
  // The '>' that ends the tag whose name begins at `at`, quoted values skipped.
  qsizetype tagEnd(qsizetype at) {
    for (qsizetype i = std::max<qsizetype>(at, 0); i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '"' || c == '\'') {
        i = text_.indexOf(c, i + 1);
        if (i < 0) break;
      } else if (c == '>') {
        return i;
      }
    }
    failed_ = true;
    return text_.size() - 1;
  }
  QByteArrayView rawCData(const pugi::xml_node& n) {
    const qsizetype at = n.offset_debug();
    return QByteArrayView(text_).sliced(at, find("]]>", at) - at);
  }

  // Blank text between two nodes of the source: layout, not content.
  bool isLayout(const pugi::xml_node& n) {
    if (n.type() != pugi::node_pcdata) return false;
    const qsizetype at = n.offset_debug();
    return at >= 0 && allBlank(QByteArrayView(text_).sliced(at, end(n) - at));
  }
  // The children that say something (no layout, no empty text).
  std::vector<pugi::xml_node> meaningful(const pugi::xml_node& n, bool source) {
    std::vector<pugi::xml_node> out;
    for (auto c : n.children()) {
      if (c.type() == pugi::node_pcdata && (!*c.value() || (source && isLayout(c)))) continue;
      out.push_back(c);
    }
    return out;
  }
  static bool sameAttributes(const pugi::xml_node& a, const pugi::xml_node& b) {
    pugi::xml_attribute x = a.first_attribute(), y = b.first_attribute();
    for (; x && y; x = x.next_attribute(), y = y.next_attribute())
      if (qstrcmp(x.name(), y.name()) != 0 || qstrcmp(x.value(), y.value()) != 0) return false;
    return !x && !y;
  }
  // `u` of the document says what `o` of the source says.
  bool same(const pugi::xml_node& u, const pugi::xml_node& o) {
    if (u.type() != o.type()) return false;
    switch (u.type()) {
      case pugi::node_document: break;
      case pugi::node_element:
        if (qstrcmp(u.name(), o.name()) != 0 || !sameAttributes(u, o)) return false;
        break;
      case pugi::node_declaration:
        return qstrcmp(u.name(), o.name()) == 0 && sameAttributes(u, o) && !u.first_child() && !o.first_child();
      case pugi::node_pi: return qstrcmp(u.name(), o.name()) == 0 && qstrcmp(u.value(), o.value()) == 0;
      case pugi::node_comment:
      case pugi::node_pcdata: return qstrcmp(u.value(), o.value()) == 0;
      case pugi::node_cdata: return rawCData(o) == QByteArrayView(u.value());
      default: return false;
    }
    const auto a = meaningful(u, false), b = meaningful(o, true);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!same(a[i], b[i])) return false;
    return true;
  }
  // Two nodes that may be one changed: the same kind, name or comment.
  static bool counterparts(const pugi::xml_node& u, const pugi::xml_node& o) {
    if (u.type() != o.type()) return false;
    switch (u.type()) {
      case pugi::node_element:
      case pugi::node_pi: return qstrcmp(u.name(), o.name()) == 0;
      case pugi::node_comment: return qstrcmp(u.value(), o.value()) == 0;
      default: return true;
    }
  }
  // Text among the children: blanks around them would join it, so such an
  // element is written whole.
  bool holdsText(const std::vector<pugi::xml_node>& children) const {
    for (const auto& c : children) {
      if (c.type() == pugi::node_pcdata) return true;
      if (c.type() == pugi::node_cdata) {
        const auto ucs4 = FromUtf8(c.value()).toUcs4();
        if (std::any_of(ucs4.cbegin(), ucs4.cend(), [this](char32_t ch) { return ch > bytesHold_; })) return true;
      }
    }
    return false;
  }

  void fresh(const pugi::xml_node& u, int depth) {
    Writer w(limit_, layout_, bytesHold_);
    w.node(u, depth);
    QByteArray b = w.take();
    const QByteArray lead = layout_.indent.repeated(depth);
    if (b.startsWith(lead)) b.remove(0, lead.size());
    if (b.endsWith(layout_.newline)) b.chop(layout_.newline.size());
    out_ += b;
  }
  // A line start for a new node, like the one in the gap [from, to).
  QByteArray lineStartLike(qsizetype from, qsizetype to, int depth) const {
    const QByteArray gap = text_.mid(from, to - from);
    if (!allBlank(gap)) return layout_.newline + layout_.indent.repeated(depth);
    const qsizetype lf = gap.lastIndexOf('\n');
    if (lf < 0) return gap;
    return gap.mid(lf > 0 && gap[lf - 1] == '\r' ? lf - 1 : lf);
  }

  void node(const pugi::xml_node& u, const pugi::xml_node& o, int depth) {
    if (same(u, o)) {
      keep(begin(o), end(o));
      return;
    }
    if (u.type() == pugi::node_element && qstrcmp(u.name(), o.name()) == 0) {
      const auto a = meaningful(u, false), b = meaningful(o, true);
      if (!a.empty() && !b.empty() && !holdsText(a) && !holdsText(b)) {
        const qsizetype tag = tagEnd(o.offset_debug());
        startTag(u, o, tag);
        const qsizetype closing = end(o.last_child());
        if (content(u, o, tag + 1, closing, depth + 1)) {
          keep(closing, end(o));
          return;
        }
        failed_ = true;
        return;
      }
    }
    fresh(u, depth);
  }

  // The start tag of `o` (ending at `tag`) with the attributes of `u`:
  // as it stands, or with only the values that changed written anew, or
  // written anew when the attributes are others.
  void startTag(const pugi::xml_node& u, const pugi::xml_node& o, qsizetype tag) {
    const qsizetype from = begin(o);
    if (sameAttributes(u, o)) {
      keep(from, tag + 1);
      return;
    }
    struct Value {
      qsizetype begin, end;
    };
    std::vector<Value> values;
    qsizetype i = o.offset_debug() + qsizetype(qstrlen(o.name()));
    pugi::xml_attribute a = u.first_attribute();
    bool matches = true;
    while (i < tag && matches) {
      while (i < tag && isBlankByte(text_[i])) ++i;
      if (i >= tag || text_[i] == '/' || text_[i] == '>') break;
      const qsizetype nameAt = i;
      while (i < tag && text_[i] != '=' && !isBlankByte(text_[i])) ++i;
      const QByteArrayView attrName = QByteArrayView(text_).sliced(nameAt, i - nameAt);
      while (i < tag && text_[i] != '"' && text_[i] != '\'') ++i;
      const qsizetype close = i < tag ? text_.indexOf(text_[i], i + 1) : -1;
      if (close < 0 || close > tag || !a || attrName != QByteArrayView(a.name())) {
        matches = false;
        break;
      }
      values.push_back({i, close + 1});
      i = close + 1;
      a = a.next_attribute();
    }
    if (!matches || a || values.size() != size_t(std::distance(o.attributes_begin(), o.attributes_end()))) {
      Writer w(limit_, layout_, bytesHold_);
      w.raw("<");
      w.name(u.name());
      w.attributes(u);
      w.raw(">");
      out_ += w.take();
      return;
    }
    qsizetype at = from;
    pugi::xml_attribute x = u.first_attribute(), y = o.first_attribute();
    for (const Value& v : values) {
      if (qstrcmp(x.value(), y.value()) != 0) {
        keep(at, v.begin);
        Writer w(limit_, layout_, bytesHold_);
        w.raw("\"");
        w.text(x.value(), Context::Attribute);
        w.raw("\"");
        out_ += w.take();
        at = v.end;
      }
      x = x.next_attribute();
      y = y.next_attribute();
    }
    keep(at, tag + 1);
  }

  // The children of `u` written over those of `o`, whose bytes are [from, to).
  bool content(const pugi::xml_node& u, const pugi::xml_node& o, qsizetype from, qsizetype to, int depth) {
    const auto a = meaningful(u, false), b = meaningful(o, true);
    const size_t n = a.size(), m = b.size();
    if ((n + 1) * (m + 1) > kMaxCells) return false;
    // lcs[i][j]: the longest run of counterparts in a[i..] and b[j..].
    std::vector<uint32_t> lcs((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint32_t& { return lcs[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = counterparts(a[i], b[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    auto gapBefore = [&](size_t j) { return j == 0 ? from : end(b[j - 1]); };
    qsizetype pos = from;
    size_t i = 0, j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && counterparts(a[i], b[j]) && at(i, j) == at(i + 1, j + 1) + 1) {
        keep(pos, begin(b[j]));
        node(a[i], b[j], depth);
        pos = end(b[j]);
        ++i, ++j;
      } else if (j < m && (i == n || at(i, j + 1) >= at(i + 1, j))) {
        pos = end(b[j]);  // left out, with the layout before it
        ++j;
      } else {
        const size_t like = j < m ? j : m - 1;
        out_ += m == 0 ? layout_.newline + layout_.indent.repeated(depth)
                       : lineStartLike(gapBefore(like), begin(b[like]), depth);
        fresh(a[i], depth);
        ++i;
      }
    }
    keep(pos, to);
    return !failed_;
  }

  const QByteArray& bytes_;
  Layout layout_;
  QByteArray text_;
  std::vector<qsizetype> wide_;
  pugi::xml_document source_;
  QHash<const void*, qsizetype> ends_;
  char32_t limit_ = 0x10FFFF, bytesHold_ = 0x10FFFF;
  bool failed_ = false;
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
  QByteArray readable;
  if (result && (encoding == pugi::encoding_utf8 || (encoding == pugi::encoding_auto && !isUtf16Or32(bytes))) &&
      !QByteArrayView(bytes).isValidUtf8()) {
    readable = readableUtf8(bytes, nullptr);
    doc.reset();
    result = doc.load_buffer(readable.constData(), size_t(readable.size()), kParseFlags, encoding);
  }
  const QByteArray& input = readable.isEmpty() ? bytes : readable;
  // The parser is lenient about what stands outside the root; XML is not:
  // one element, with only comments and processing instructions beside it.
  QString outside;
  ptrdiff_t offset = result.offset;
  if (result) {
    int elements = 0;
    for (auto n : doc.children()) {
      if (n.type() == pugi::node_element)
        ++elements;
      else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
        outside = QCoreApplication::translate("XmlDoc", "Text outside the document element");
      else if (n.type() == pugi::node_declaration && n != doc.first_child())
        outside = QStringLiteral("XML declaration not at the start of the document");
    }
    if (elements == 0)
      outside = QCoreApplication::translate("XmlDoc", "No document element");
    else if (elements > 1)
      outside = QCoreApplication::translate("XmlDoc", "More than one document element");
    else if (const pugi::xml_node deep = tooDeep(doc, kMaxDepth)) {
      outside = tooDeepMessage(kMaxDepth);
      offset = deep.offset_debug();
    } else if (const pugi::xml_node bad = noCharacter(doc)) {
      outside = noCharacterMessage();
      offset = bad.offset_debug();
    }
  }
  if (!result || !outside.isEmpty()) {
    if (error) {
      const QString what = result ? outside : QString::fromUtf8(result.description());
      const QString where = sourceName.isEmpty() ? QString() : QStringLiteral("\"%1\": ").arg(sourceName);
      *error = QStringLiteral("%1%2 (line %3)").arg(where, what).arg(lineOfOffset(input, offset));
    }
    doc.reset();
    return false;
  }
  keepCDataLineEnds(doc, input, kParseFlags, encoding);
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
  const char32_t limit = limitOf(doc);
  Writer w(limit, layout);
  if (Declaration(doc).empty()) {
    w.raw(limit > 0xFF ? kUtf8Declaration : kDefaultDeclaration);
    w.newline();
  }
  for (auto n : doc.children()) w.node(n, 0);
  QByteArray out = w.take();
  if (!layout.finalNewline && out.endsWith(layout.newline)) out.chop(layout.newline.size());
  return out;
}

std::optional<QByteArray> WriteOver(const pugi::xml_document& doc, const QByteArray& original, const Layout& layout) {
  return Splice(original, layout).write(doc);
}

QByteArray SerializeKeeping(const pugi::xml_document& doc, const QByteArray& original, const Layout& layout) {
  const QByteArray plain = Serialize(doc, layout);
  const std::optional<QByteArray> kept = WriteOver(doc, original, layout);
  if (!kept) return plain;
  // Read back, the bytes must be the document: written the plain way,
  // both are the same.
  pugi::xml_document back;
  if (!LoadBytes(back, *kept) || Serialize(back, layout) != plain) return plain;
  return *kept;
}

bool SaveFile(const pugi::xml_document& doc, const QString& path, QString* error) {
  return WriteFileAtomic(path, Serialize(doc), error, Links::Follow);
}

bool SaveFile(const pugi::xml_document& doc, const QString& path, const Layout& layout, QString* error) {
  return WriteFileAtomic(path, Serialize(doc, layout), error, Links::Follow);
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
  const pugi::xml_parse_result result =
      doc.load_buffer(bytes.constData(), size_t(bytes.size()), flags, pugi::encoding_utf8);
  if (!result) {
    if (error)
      *error = QStringLiteral("%1 (line %2)")
                   .arg(QString::fromUtf8(result.description()))
                   .arg(lineOfOffset(bytes, result.offset));
    doc.reset();
    return false;
  }
  int elements = 0;
  for (auto n : doc.children()) {
    if (n.type() == pugi::node_element)
      ++elements;
    else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
      elements += 2;  // stray text
  }
  if (elements != 1) {
    if (error)
      *error = elements == 0 ? QCoreApplication::translate("XmlDoc", "The text holds no element")
                             : QCoreApplication::translate("XmlDoc", "The text holds more than one element");
    doc.reset();
    return false;
  }
  if (const pugi::xml_node deep = tooDeep(doc, maxDepth)) {
    if (error)
      *error =
          QStringLiteral("%1 (line %2)").arg(tooDeepMessage(maxDepth)).arg(lineOfOffset(bytes, deep.offset_debug()));
    doc.reset();
    return false;
  }
  if (const pugi::xml_node bad = noCharacter(doc)) {
    if (error)
      *error = QStringLiteral("%1 (line %2)").arg(noCharacterMessage()).arg(lineOfOffset(bytes, bad.offset_debug()));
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

QString AttributeText(const pugi::xml_node& node, const char* name) { return FromUtf8(node.attribute(name).value()); }

void Clear(pugi::xml_node node) {
  while (node.first_child()) node.remove_child(node.first_child());
  while (node.first_attribute()) node.remove_attribute(node.first_attribute());
}

}  // namespace qb::xml
