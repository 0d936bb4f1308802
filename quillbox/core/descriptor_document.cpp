#include "descriptor_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include "text_file.h"
#include "xml_doc.h"

// The template is a resource of this library; a program or test linking it
// statically registers it once.
static void initResources() { Q_INIT_RESOURCE(quillbox); }

namespace qb::quillbox {

DescriptorDocument::DescriptorDocument() { template_.append_child("application"); }

bool DescriptorDocument::LoadBuiltInTemplate(pugi::xml_document& doc, QString* error) {
  initResources();
  QFile f(QStringLiteral(":/AndroidManifest"));
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QCoreApplication::translate("DescriptorDocument", "The built-in descriptor template is missing.");
    return false;
  }
  return qb::xml::LoadBytes(doc, f.readAll(), error, QStringLiteral("AndroidManifest"));
}

bool DescriptorDocument::load(const QString& path, QString* error) {
  QByteArray bytes;
  if (!qb::ReadFile(path, &bytes, error)) return false;
  pugi::xml_document doc;
  if (!qb::xml::LoadBytes(doc, bytes, error, QDir::toNativeSeparators(path))) return false;
  loadedPath_ = path;
  document_.reset(doc);
  layout_ = qb::xml::DetectLayout(bytes);
  loadedBytes_ = bytes;
  filled_.reset();
  return true;
}

void DescriptorDocument::setFilledValues(const DescriptorValues& values) {
  if (read().isDescriptor)
    filled_ = values;
  else
    filled_.reset();
}

ParsedDescriptor DescriptorDocument::read() const { return ReadDescriptor(document_.document_element()); }

bool DescriptorDocument::adoptLoadedAndroidBlock(QString* error) {
  template_.reset(document_);
  android_ = template_.document_element().child("android");
  if (android_) return true;
  LoadBuiltInTemplate(template_, error);
  return false;
}

QString DescriptorDocument::iconFolder() const { return FirstIconFolder(document_.document_element()); }

QString DescriptorDocument::androidText() const {
  if (android_) return qb::xml::ElementToText(android_);
  pugi::xml_document templ;
  if (!LoadBuiltInTemplate(templ, nullptr)) return QString();
  return qb::xml::ElementToText(templ.document_element().child("android"));
}

bool DescriptorDocument::build(const DescriptorValues& values, const QString* editedAndroid, QString* error) {
  android_ = pugi::xml_node();
  if (!loadedPath_.isEmpty()) {
    if (!qb::xml::LoadFile(template_, loadedPath_, error)) {
      template_.append_child("application");
      return false;
    }
    android_ = template_.document_element().child("android");
  }
  pugi::xml_node block = android_;
  if (!block) {
    if (!LoadBuiltInTemplate(template_, error)) return false;
    block = template_.document_element().child("android");
  }
  pugi::xml_document edited;
  if (editedAndroid) {
    if (!ParseAndroidBlock(edited, *editedAndroid, error)) return false;
    block = edited.document_element();
  }
  pugi::xml_document built;
  built.reset(document_);
  // An update keeps the loaded file's layout; a descriptor of the built-in
  // layout is written the programs' own way.
  qb::xml::Layout layout = layout_;
  if (filled_) {
    UpdateDescriptorDocument(built, values, *filled_, block);
  } else {
    BuildDescriptorDocument(built, values, block);
    layout = qb::xml::Layout();
    loadedBytes_.clear();
  }
  // A level the manifest additions could not take is said, not lost (set
  // again, it changes nothing where it was taken).
  if (!values.targetSdk.isEmpty() && !SetTargetSdk(built.document_element().child("android"), values.targetSdk, error))
    return false;
  // The next build starts from this one.
  if (filled_) filled_ = values;
  document_.reset(built);
  layout_ = layout;
  return true;
}

QByteArray DescriptorDocument::bytes() const {
  if (loadedBytes_.isEmpty()) return qb::xml::Serialize(document_, layout_);
  return qb::xml::SerializeKeeping(document_, loadedBytes_, layout_);
}

bool DescriptorDocument::write(QIODevice* device, QString* error) const {
  const QByteArray data = bytes();
  if (device->write(data) != data.size()) {
    if (error) *error = device->errorString();
    return false;
  }
  return true;
}

bool DescriptorDocument::save(const QString& path, QString* error) const {
  return qb::WriteFileAtomic(path, bytes(), error);
}

bool SaveDescriptorIfChanged(const DescriptorDocument& document, const QString& path, bool* unchanged, QString* error) {
  QByteArray held;
  *unchanged = QFileInfo(path).isFile() && qb::ReadFile(path, &held) && held == document.bytes();
  return *unchanged || document.save(path, error);
}

}  // namespace qb::quillbox
