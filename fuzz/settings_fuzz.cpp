// Reads arbitrary bytes as either program's settings file (the first byte
// picks which), writes what was read back and reads it again: the values
// must survive, and nothing may crash.
#include <cstdint>
#include <cstdlib>

#include <optional>

#include "builder_settings.h"
#include "config_file.h"
#include "text_rules.h"
#include "wizard_variant.h"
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
  // Every field is written, so every field reads back as it was.
  if (back.airPath != values.airPath || back.androidSdk != values.androidSdk || back.java != values.java ||
      back.deploy != values.deploy)
    abort();
}

void builderSettings(pugi::xml_document& doc, bool kindle) {
  // Passwords pass through unchanged here: protection has tests of its own.
  const auto plain = [](const QString& s) { return lw::StoredPassword{s, false, QString()}; };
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
  values.storePass = read.storePass.value_or(QString());
  values.keyAlias = read.keyAlias.value_or(QString());
  values.keyPass = read.keyPass.value_or(QString());
  pugi::xml_document out;
  lw::WriteBuilderSettings(out, values, kindle, [](const QString& s) { return std::optional<QString>(s); });
  pugi::xml_document again;
  if (!qb::xml::LoadBytes(again, qb::xml::Serialize(out))) abort();
  const auto back = lw::ReadBuilderSettings(again, kindle, plain);
  // Every field reads back as it was; the store password is written when
  // saved and not blank, the key alias and password likewise, the web view
  // folder for the Kindle only, a default store only with a store.
  const bool storePassKept = values.savedPass && !qb::TrimBlanks(values.storePass).isEmpty();
  const bool keyKept = values.savedPass && !qb::TrimBlanks(values.keyPass).isEmpty();
  const auto kept = [](bool written, const QString& value) {
    return written ? std::optional<QString>(value) : std::optional<QString>();
  };
  if (back.androidSdk != values.androidSdk || back.jdk != values.jdk || back.ant != values.ant ||
      back.keystore != values.keystore || back.workspace != values.workspace ||
      back.webView != kept(kindle, values.webView) || back.storePass != kept(storePassKept, values.storePass) ||
      back.keyAlias != kept(keyKept, values.keyAlias) || back.keyPass != kept(keyKept, values.keyPass) ||
      back.savedPass != values.savedPass || back.defaultStore != (values.defaultStore && !values.keystore.isEmpty()))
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
