// Takes arbitrary bytes as the manifest additions of a descriptor's Android
// block and sets the target API level in them the way Generate does. What
// is accepted must come out as XML that says the new level, with nothing
// else of the tree changed; a text that already says a level is written
// back byte for byte when set to it again.
#include <cstdint>
#include <cstdlib>
#include <cctype>
#include <cstring>

#include <QString>
#include <QStringDecoder>
#include <pugixml.hpp>

#include "descriptor.h"

using namespace qb::quillbox;

namespace {

constexpr unsigned kFlags = pugi::parse_default | pugi::parse_comments | pugi::parse_cdata | pugi::parse_pi;

bool parse(pugi::xml_document& doc, const QByteArray& bytes) {
  return bool(doc.load_buffer(bytes.constData(), size_t(bytes.size()), kFlags, pugi::encoding_utf8));
}

// Whether a prefix is a name (no ':', not empty, no digit first).
bool isName(const char* p) {
  if (!*p || (*p >= '0' && *p <= '9') || *p == '-' || *p == '.') return false;
  for (; *p; ++p)
    if (!(uchar(*p) >= 0x80 || std::isalnum(uchar(*p)) || *p == '_' || *p == '-' || *p == '.')) return false;
  return true;
}

// The name of the target attribute where `usesSdk` stands: the prefix
// bound to the Android namespace, "android" when none is.
std::string targetName(pugi::xml_node usesSdk) {
  for (pugi::xml_node n = usesSdk; n && n.type() == pugi::node_element; n = n.parent())
    for (pugi::xml_attribute a : n.attributes())
      if (std::strncmp(a.name(), "xmlns:", 6) == 0 && isName(a.name() + 6) &&
          std::strcmp(a.value(), "http://schemas.android.com/apk/res/android") == 0)
        return std::string(a.name() + 6) + ":targetSdkVersion";
  return "android:targetSdkVersion";
}

// The tree as text, without the target attribute of the manifest's
// uses-sdk (and without that element when `dropUsesSdk`).
std::string withoutTarget(pugi::xml_document& doc, bool dropUsesSdk) {
  pugi::xml_node manifest = doc.document_element();
  if (pugi::xml_node usesSdk = manifest.child("uses-sdk")) {
    if (dropUsesSdk)
      manifest.remove_child(usesSdk);
    else
      usesSdk.remove_attribute(targetName(usesSdk).c_str());
  }
  struct Out : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
  } out;
  doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  return out.text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every character kept, a leading U+FEFF too (a CDATA section may begin
  // with one).
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  const QString manifest = decoder.decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
  const QString before = TargetSdkOfManifest(manifest);
  QString edited, error;
  if (!ManifestWithTargetSdk(manifest, QStringLiteral("35"), &edited, &error)) {
    if (error.isEmpty() || !edited.isEmpty()) abort();
    return 0;
  }
  // The result is XML and says the level; setting it again changes nothing.
  if (TargetSdkOfManifest(edited) != QLatin1String("35")) abort();
  QString again;
  if (!ManifestWithTargetSdk(edited, QStringLiteral("35"), &again) || again != edited) abort();
  // Only the target attribute (or a uses-sdk made for it) is new.
  pugi::xml_document a, b;
  if (!parse(a, manifest.toUtf8()) || !parse(b, edited.toUtf8())) abort();
  const bool hadUsesSdk = bool(a.document_element().child("uses-sdk"));
  if (!hadUsesSdk) {  // the one made holds the attribute alone
    const pugi::xml_node made = b.document_element().child("uses-sdk");
    if (made.first_child() || !made.first_attribute() || made.first_attribute().next_attribute()) abort();
  }
  if (withoutTarget(a, false) != withoutTarget(b, !hadUsesSdk)) abort();
  // A level already there, set again: the same text, byte for byte.
  bool number = !before.isEmpty() && before.size() <= 9;
  for (QChar c : before) number = number && c.isDigit() && c.unicode() < 128;
  if (number) {
    QString same;
    if (!ManifestWithTargetSdk(manifest, before, &same) || same != manifest) abort();
  }
  return 0;
}
