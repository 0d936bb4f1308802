#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>

// XML documents of the settings files, the AIR descriptor and the manifest
// editor text. pugixml holds the tree (UTF-8 inside); these functions add the
// programs' conventions on top:
//  - loading keeps the declaration, comments and CDATA sections, and never
//    fetches anything (no DTD, no external entity); in bytes read as UTF-8
//    a byte that begins no UTF-8 character is read as the Latin-1 one, and
//    a character reference to no character is refused;
//  - saving writes the loaded declaration (or <?xml version="1.0"
//    encoding="iso-8859-1"?> when there is none, UTF-8's when the document
//    holds characters beyond Latin-1 where no reference can stand: names,
//    comments, CDATA, processing instructions), two blanks of indentation
//    per level, CR LF after every line (line breaks inside comments and
//    text too), empty elements self-closing, and
//    text in the encoding the declaration names; a character that encoding
//    cannot hold becomes a numeric character reference;
//  - booleans are written "-1"/"0" and read as true for any non-zero number
//    or the word true in any letter case;
//  - a text whose elements nest deeper than kMaxDepth levels is refused when
//    it is read, so no tree held here is deeper (the writer and pugixml's
//    node removal walk a tree level by level on the stack, and every level
//    is indented on its own line).
namespace qb::xml {

// Deepest element nesting read (the document element is level 1).
inline constexpr int kMaxDepth = 256;

inline constexpr const char* kDefaultDeclaration = R"(<?xml version="1.0" encoding="iso-8859-1"?>)";

// Parses a file into `doc`. On failure `doc` is left empty and `error`
// names the file, the line and the parser's message.
bool LoadFile(pugi::xml_document& doc, const QString& path, QString* error = nullptr);
bool LoadBytes(pugi::xml_document& doc, const QByteArray& bytes, QString* error = nullptr,
               const QString& sourceName = QString());

// How a file lays its lines out: the indentation of one level, the line
// end, and whether the last line ends with one. The default is the
// programs' own (two blanks, CR LF, a final line end).
struct Layout {
  QByteArray indent = "  ";
  QByteArray newline = "\r\n";
  bool finalNewline = true;
  bool operator==(const Layout&) const = default;
};
// The layout of a file's bytes, so that a document loaded from it is
// written back the way it was: the line end its first line ends with, the
// indentation of the document element's first child (when that begins a
// line), and the end of its last line. What it cannot tell keeps the
// default.
Layout DetectLayout(const QByteArray& bytes);

// The whole document as file bytes.
QByteArray Serialize(const pugi::xml_document& doc, const Layout& layout = Layout());

// The document written over `original`, the bytes it was loaded from: a
// node that still says what the file said keeps the file's bytes (the
// declaration as written or its absence, an element on one line, the line
// ends inside comments and text, the quotes of attributes); what changed
// is written anew in `layout`, a new node starting its line like the node
// beside it. Nothing when the bytes cannot be matched to the document
// (another declaration, UTF-16 or UTF-32 bytes). SerializeKeeping checks
// that the bytes read back as the document, and else writes it as
// Serialize does.
std::optional<QByteArray> WriteOver(const pugi::xml_document& doc, const QByteArray& original, const Layout& layout);
QByteArray SerializeKeeping(const pugi::xml_document& doc, const QByteArray& original, const Layout& layout);

// Serialize + atomic replace of `path`: the settings files, written
// through a link the user made to them.
bool SaveFile(const pugi::xml_document& doc, const QString& path, QString* error = nullptr);
bool SaveFile(const pugi::xml_document& doc, const QString& path, const Layout& layout, QString* error);

// One element with everything below it, as text (no declaration), indented
// from level 0, each line ending with CR LF.
QString ElementToText(const pugi::xml_node& element);

// Parses a text that holds exactly one element (comments and blanks around
// it allowed) into `doc`. False with a message naming the problem otherwise.
// `maxDepth` is the deepest nesting accepted, the element being level 1.
bool ParseElementText(pugi::xml_document& doc, const QString& text, QString* error = nullptr, int maxDepth = kMaxDepth);

// Declaration node of a document, if any.
pugi::xml_node Declaration(const pugi::xml_document& doc);

// Booleans.
const char* BoolText(bool value);  // "-1" or "0"
bool ReadBool(const QString& text, bool* ok = nullptr);

// Convenience for QString <-> UTF-8 node text.
QString Text(const pugi::xml_node& node);
void SetText(pugi::xml_node node, const QString& text);
QString ChildText(const pugi::xml_node& node, const char* name);
pugi::xml_node AddElement(pugi::xml_node parent, const char* name, const QString& text = QString());
void AddComment(pugi::xml_node parent, const QString& text);
QString AttributeText(const pugi::xml_node& node, const char* name);

// Removes every child and attribute of `node`.
void Clear(pugi::xml_node node);

}  // namespace qb::xml
