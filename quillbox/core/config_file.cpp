#include "config_file.h"

#include "air_sdk.h"
#include "program_folder.h"
#include "xml_doc.h"

namespace qb::quillbox {

void BuildConfigDoc(pugi::xml_document& doc, const ConfigValues& values) {
  pugi::xml_node root = doc.document_element();
  if (!root) root = doc.append_child(pugi::node_element);
  xml::Clear(root);
  root.set_name("quillbox");
  pugi::xml_node setup = xml::AddElement(root, "setup");
  xml::AddComment(setup, QStringLiteral("Quillbox v1.2.1 config xml"));
  xml::AddComment(setup, QStringLiteral("Do not edit manually if your hands are shaking :)"));
  xml::AddElement(setup, "AIRPath", values.airPath);
  xml::AddElement(setup, "AndroidSDK", values.androidSdk);
  xml::AddElement(setup, "Java", values.java);
  xml::AddElement(setup, "apkdebug", QString::fromLatin1(xml::BoolText(false)));
  xml::AddElement(setup, "apkcaptive", QString::fromLatin1(xml::BoolText(false)));
  xml::AddElement(setup, "apkemulator", QString::fromLatin1(xml::BoolText(false)));
  xml::AddComment(setup, QStringLiteral("This is your certifacte password encoded for security."));
  xml::AddElement(setup, "deploy", QString::fromLatin1(xml::BoolText(values.deploy)));
  if (!values.androidSdkFolder.isEmpty()) xml::AddElement(setup, "AndroidSdkFolder", values.androidSdkFolder);
  SetBuildChoices(doc, values.buildChoices);
}

namespace {
void setOrRemove(pugi::xml_node setup, const char* name, const QString& value, const QString& byDefault) {
  pugi::xml_node e = setup.child(name);
  if (value == byDefault || value.isEmpty()) {
    if (e) setup.remove_child(e);
    return;
  }
  if (!e) e = setup.append_child(name);
  while (e.first_child()) e.remove_child(e.first_child());
  xml::SetText(e, value);
}
}  // namespace

void SetBuildChoices(pugi::xml_document& doc, const BuildChoices& choices) {
  pugi::xml_node root = doc.document_element();
  if (!root) root = doc.append_child("quillbox");
  pugi::xml_node setup = root.child("setup");
  if (!setup) setup = root.append_child("setup");
  const BuildChoices defaults;
  setOrRemove(setup, "apkarch", choices.arch, defaults.arch);
  setOrRemove(setup, "apktarget", PackageTargetName(choices.kind), PackageTargetName(defaults.kind));
}

ConfigRead ReadConfigDoc(pugi::xml_document& doc) {
  ConfigRead read;
  pugi::xml_node root = doc.document_element();
  if (!root) return read;
  root.set_name("quillbox");
  const pugi::xml_node setup = root.child("setup");
  if (!setup) return read;
  if (auto n = setup.child("AndroidSDK")) read.androidSdk = xml::Text(n);
  if (auto n = setup.child("AIRPath")) read.airPath = xml::Text(n);
  if (auto n = setup.child("Java")) read.java = xml::Text(n);
  if (auto n = setup.child("deploy")) read.deploy = xml::ReadBool(xml::Text(n));
  if (auto n = setup.child("AndroidSdkFolder")) read.androidSdkFolder = xml::Text(n);
  if (auto n = setup.child("apkarch"); n && IsArchitecture(xml::Text(n))) read.arch = xml::Text(n);
  if (auto n = setup.child("apktarget"); n && (xml::Text(n) == QLatin1String("apk") || xml::Text(n) == QLatin1String("aab")))
    read.target = xml::Text(n);
  return read;
}

BuildChoices SettingsBuildChoices(const ConfigRead& read) {
  BuildChoices choices;
  if (read.arch) choices.arch = *read.arch;
  if (read.target) choices.kind = PackageKindFromName(*read.target);
  return choices;
}

QString ConfigReadPath() { return qb::SettingsReadPath(QStringLiteral("Quillbox"), QLatin1String(kConfigFileName)); }

QString ConfigWritePath() { return qb::SettingsWritePath(QStringLiteral("Quillbox"), QLatin1String(kConfigFileName)); }

}  // namespace qb::quillbox
