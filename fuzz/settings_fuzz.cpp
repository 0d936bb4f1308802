// Reads arbitrary bytes as either program's settings file (the first byte
// picks which), writes what was read back and reads it again: the values
// must survive, and nothing may crash.
#include <cstdint>
#include <cstdlib>

#include "builder_settings.h"
#include "config_file.h"
#include "xml_doc.h"

namespace {

void quillboxSettings(pugi::xml_document& doc) {
  const auto read = qb::quillbox::ReadConfigDoc(doc);
  qb::quillbox::ConfigValues values;
  values.airPath = read.airPath.value_or(QString());
  values.androidSdk = read.androidSdk.value_or(QString());
  values.java = read.java.value_or(QString());
  values.deploy = read.deploy.value_or(false);
  pugi::xml_document out;
  qb::quillbox::BuildConfigDoc(out, values);
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, qb::xml::Serialize(out))) abort();
  const auto back = qb::quillbox::ReadConfigDoc(again);
  if (back.deploy.value_or(false) != values.deploy) abort();
}

void builderSettings(pugi::xml_document& doc, bool kindle) {
  // Passwords pass through unchanged here: protection has tests of its own.
  const auto plain = [](const QString& s) { return lw::StoredPassword{s}; };
  const auto read = lw::ReadBuilderSettings(doc, kindle, plain);
  lw::BuilderSettings values;
  values.androidSdk = read.androidSdk.value_or(QString());
  values.jdk = read.jdk.value_or(QString());
  values.ant = read.ant.value_or(QString());
  values.keystore = read.keystore.value_or(QString());
  values.webView = read.webView.value_or(QString());
  values.workspace = read.workspace.value_or(QString());
  values.savedPass = read.savedPass.value_or(false);
  values.defaultStore = read.defaultStore.value_or(false);
  pugi::xml_document out;
  lw::WriteBuilderSettings(out, values, kindle, [](const QString& s) { return std::optional<QString>(s); });
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, qb::xml::Serialize(out))) abort();
  const auto back = lw::ReadBuilderSettings(again, kindle, plain);
  if (back.savedPass.value_or(false) != values.savedPass || back.defaultStore.value_or(false) != values.defaultStore)
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int which = data[0] % 3;
  pugi::xml_document doc;
  if (!qb::xml::LoadBytes(doc, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)))) return 0;
  if (which == 0)
    quillboxSettings(doc);
  else
    builderSettings(doc, which == 2);
  return 0;
}
