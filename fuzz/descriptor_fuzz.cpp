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

  DescriptorValues values;
  values.id = parsed.id.value_or(QString());
  values.filename = parsed.filename.value_or(QString());
  values.name = parsed.name.value_or(QString());
  values.versionNumber = parsed.versionNumber;
  values.description = parsed.description;
  values.copyright = parsed.copyright;
  values.content = parsed.content;
  values.aspectRatio = parsed.aspectRatio.value_or(QStringLiteral("any"));
  values.renderMode = parsed.renderMode.value_or(QStringLiteral("auto"));
  values.autoOrients = parsed.autoOrients;
  values.fullScreen = parsed.fullScreen;

  pugi::xml_document out;
  BuildDescriptorDocument(out, values, root.child("android"));
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, qb::xml::Serialize(out))) abort();
  const ParsedDescriptor back = ReadDescriptor(again.document_element());
  // Texts are compared as XML hands them back: the parser keeps them, but
  // line ends inside them are normalised.
  auto same = [](const QString& a, const QString& b) {
    QString x = a, y = b;
    x.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    y.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return x == y;
  };
  if (!back.isDescriptor || !same(back.id.value_or(QString()), values.id) ||
      !same(back.filename.value_or(QString()), values.filename) || !same(back.content, values.content) ||
      !same(back.description, values.description) || back.autoOrients != values.autoOrients ||
      back.fullScreen != values.fullScreen)
    abort();
  return 0;
}
