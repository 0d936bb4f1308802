#pragma once

#include <QString>
#include <optional>
#include <pugixml.hpp>

#include "descriptor.h"
#include "xml_doc.h"

class QIODevice;

namespace qb::quillbox {

// The application descriptor being edited: the document last loaded or
// built, the file it was loaded from, and the Android block a generated
// descriptor takes (the loaded file's own, or the built-in template's).
// Reading and writing live here; the page only moves values in and out.
class DescriptorDocument {
 public:
  DescriptorDocument();

  // Reads a descriptor file. On success it becomes the document and the
  // loaded file; on failure (not well-formed, unreadable) nothing changes.
  bool load(const QString& path, QString* error);

  // The file last loaded; empty when none was.
  const QString& loadedPath() const { return loadedPath_; }
  const pugi::xml_document& document() const { return document_; }

  // What the document says, field by field.
  ParsedDescriptor read() const;

  // The page's values as filled from the loaded document. A build then
  // changes only the elements whose value differs from these and keeps
  // everything else of the loaded document; without them (nothing loaded,
  // or not a descriptor) a build starts from the built-in layout.
  void setFilledValues(const DescriptorValues& values);

  // Takes the loaded document's Android block as the one generated
  // descriptors keep. False when it has none: the built-in template's
  // block stands in then (a template that cannot be read sets `error`).
  bool adoptLoadedAndroidBlock(QString* error);

  // The folder of the first icon the loaded document names, or empty.
  QString iconFolder() const;

  // The Android block the manifest editor restores: the adopted block, or
  // the built-in template's when there is none; empty when that cannot be
  // read.
  QString androidText() const;

  // Rebuilds the document from `values`. Its Android block: the loaded
  // file's own (read again now), else the built-in template's;
  // `editedAndroid`, when given, replaces either. False (with `error`) when
  // the block cannot be obtained; the document is then unchanged.
  bool build(const DescriptorValues& values, const QString* editedAndroid, QString* error);

  // Writes the document: the bytes a descriptor file holds. A loaded
  // descriptor updated by a build keeps the file's bytes for what the build
  // left as it was (xml::SerializeKeeping) and writes what changed in the
  // file's indentation and line ends (xml::DetectLayout); one built from
  // the built-in layout is written with two blanks and CR LF.
  QByteArray bytes() const;
  bool write(QIODevice* device, QString* error) const;
  // Replaces `path` atomically.
  bool save(const QString& path, QString* error) const;

  // The descriptor template compiled into the program.
  static bool LoadBuiltInTemplate(pugi::xml_document& doc, QString* error);

 private:
  pugi::xml_document document_;
  pugi::xml_document template_;
  pugi::xml_node android_;
  QString loadedPath_;
  std::optional<DescriptorValues> filled_;
  // How the document is written: the loaded file's layout while it is that
  // file updated, the programs' own once built from the built-in layout.
  qb::xml::Layout layout_;
  // The loaded file's bytes while the document is that file updated.
  QByteArray loadedBytes_;
};

// Saves `document` to `path` unless the file already holds its bytes: it
// is then left untouched, its date too. `unchanged` says which it was.
bool SaveDescriptorIfChanged(const DescriptorDocument& document, const QString& path, bool* unchanged, QString* error);

}  // namespace qb::quillbox
