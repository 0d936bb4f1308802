#include "config_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "air_sdk.h"
#include "program_folder.h"
#include "xml_doc.h"

namespace qb::quillbox {

SettingsLoad LoadConfigFile(const QString& path, pugi::xml_document& doc, QString* problem) {
  const QFileInfo info(path);
  if (!info.exists()) return SettingsLoad::Missing;
  const QString shown = QDir::toNativeSeparators(path);
  if (info.isDir()) {
    if (problem)
      *problem = QCoreApplication::translate("ConfigFile", "The settings file %1 is a folder, not a file.").arg(shown);
    return SettingsLoad::Unreadable;
  }
  QString error;
  if (!xml::LoadFile(doc, path, &error)) {
    if (problem)
      // The reader's message names the file.
      *problem = QCoreApplication::translate("ConfigFile", "The settings file can't be read: %1").arg(error);
    return SettingsLoad::Unreadable;
  }
  return SettingsLoad::Read;
}

QString JavaFolderText(Flavour f, const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + Separator(f);
}

QString JavaFolderOfChoice(Flavour f, const QString& given, const FileExists& exists) {
  const QString folder = JavaFolderText(f, given);
  if (folder.isEmpty() || exists(JavaExePath(f, folder))) return folder;
  const QString bin = folder + QStringLiteral("bin") + Separator(f);
  if (exists(JavaExePath(f, bin))) return bin;
  // The java file itself.
  if (exists(given) && NamePart(given, f).compare(QStringLiteral("java") + ExeSuffix(f),
                                                  f == Flavour::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
    return FolderPart(given, f);
  return folder;
}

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
  // Written by hand, the folder may lack its separator.
  if (auto n = setup.child("Java")) read.java = JavaFolderText(HostFlavour(), xml::Text(n));
  if (auto n = setup.child("deploy")) read.deploy = xml::ReadBool(xml::Text(n));
  if (auto n = setup.child("AndroidSdkFolder")) read.androidSdkFolder = xml::Text(n);
  if (auto n = setup.child("apkarch"); n && IsArchitecture(xml::Text(n))) read.arch = xml::Text(n);
  if (auto n = setup.child("apktarget");
      n && (xml::Text(n) == QLatin1String("apk") || xml::Text(n) == QLatin1String("aab")))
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
