#pragma once

#include <QString>
#include <QList>
#include <QPair>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>

#include "build_script.h"  // IsSafeFileName

// The rules of the AIR application descriptor (application.xml) as plain
// functions: the SDK versions and the options they allow, the checks of the
// required fields, building the descriptor from the page's values and
// reading them back.
namespace qb::quillbox {

// Namespace of AIR application descriptors; the SDK version follows it.
inline constexpr const char* kNamespaceBase = "http://ns.adobe.com/air/application/";

// SDK versions offered without an SDK's own list, "2.5" to "4.0"; "3.7" is
// the default (air_sdk.h reads an SDK's list).
QStringList AirVersions();

// Lists offered by the aspect ratio and render mode boxes.
QStringList RatioListShort();    // landscape, portrait
QStringList RatioListFull();     // any, landscape, portrait
QStringList RenderListShort();   // auto, cpu, gpu
QStringList RenderListFull();    // auto, cpu, gpu, direct
QStringList RatioDesignList();   // landscape, portrait, any (before any SDK change)
QStringList RenderDesignList();  // auto, gpu, cpu, direct

// What a change of SDK version does to the two boxes.
struct SdkOptions {
  QStringList renderList;
  QStringList ratioList;
  bool renderReset = false;  // "direct" no longer offered: select "auto", tell the user
  bool ratioReset = false;   // "any" no longer offered: select "landscape", auto-orient, tell the user
};
// The rules go by version number: "direct" from 3.0 on, "any" from 3.3 on.
SdkOptions OptionsForSdk(const QString& airVersion, const QString& renderText, const QString& ratioText);

// aspectRatio is written for SDK 3.7 and older only.
bool WritesAspectRatio(const QString& airVersion);

// Typed characters accepted by the version field: backspace, dot, digits.
bool IsVersionKey(QChar c);

// The required fields' messages, in order, for the ones that are empty or a
// single blank. Empty when all are present.
QStringList RequiredFieldProblems(const QString& id, const QString& filename, const QString& version,
                                  const QString& content);

struct DescriptorValues;
// The required fields' messages for `values` (RequiredFieldProblems).
QStringList DescriptorFieldProblems(const DescriptorValues& values);

// A dotted version of digits: "51.2", "3", "1.0.320"; not "", "3.", "v3".
bool IsDottedVersion(const QString& text);

// The target API level typed on the page: empty (the AIR SDK's default) or
// a number of one to three digits; false with the message otherwise.
bool CheckTargetSdkField(const QString& level, QString* error);

// What Generate refuses, one message a line: the required fields
// (CheckDescriptorFields), then the target API level (CheckTargetSdkField).
QStringList DescriptorInputProblems(const DescriptorValues& values);

// The icon files (absolute paths by size) as the descriptor saved at
// `descriptorPath` names them: adt takes only files below the descriptor's
// folder, so each goes in as its '/' separated path below it. `folderEntry`
// gets the first folder of the last icon's path, the package entry that
// carries the icons (empty when it lies in the descriptor's folder itself).
// False, with the message that says how to mend it, for an icon outside
// that folder.
bool CheckIconsBelowDescriptor(Flavour flavour, const QString& descriptorPath,
                               const QList<QPair<int, QString>>& iconFiles, QList<QPair<int, QString>>* icons,
                               QString* folderEntry, QString* error);

// The values of the Application XML page.
struct DescriptorValues {
  QString sdkVersion = QStringLiteral("3.7");
  QString id;
  QString filename;
  QString name;
  QString versionNumber = QStringLiteral("1.0.0");
  QString description;
  QString copyright;
  QString content;
  QString aspectRatio = QStringLiteral("any");
  QString renderMode = QStringLiteral("auto");
  bool autoOrients = false;
  bool fullScreen = false;
  // Android API level the manifest targets (uses-sdk); empty: the SDK's default.
  QString targetSdk;
  // Icon files named by <icon>: pixel size and path relative to the
  // descriptor; none: the descriptor's icons are left as they are.
  QList<QPair<int, QString>> icons;
};

// Replaces everything of `doc` from its root element on by a descriptor of
// `values` (what precedes the root, such as the declaration, stays), with
// a copy of `androidBlock` as the root's last child.
void BuildDescriptorDocument(pugi::xml_document& doc, const DescriptorValues& values,
                             const pugi::xml_node& androidBlock);

// Brings a loaded descriptor `doc` up to `values`: only the elements whose
// field changed since the page was filled from it (`filled`) are set,
// added or removed, each in its place; everything else (icon, versionLabel,
// extensions, comments, ...) stays as it is. The namespace follows the
// shown version. `androidBlock`, when given, replaces the root's android
// element in its place (or is added as the last child).
void UpdateDescriptorDocument(pugi::xml_document& doc, const DescriptorValues& values, const DescriptorValues& filled,
                              const pugi::xml_node& androidBlock);

// The <icon> element naming `icons` (image36x36 ...), replacing the root's
// own in its place, or added before the android block. Nothing when empty.
void SetIconBlock(pugi::xml_node root, const QList<QPair<int, QString>>& icons);

// The target API level in the Android block's manifest additions (the
// CDATA of <manifestAdditions>), read and edited as XML: the level is the
// android:targetSdkVersion attribute of the <uses-sdk> element that is a
// child of <manifest> (not one inside a comment, not <uses-sdk-library>),
// its prefix being whichever the text binds to the Android namespace
// ("android" when it binds none). Empty when there is none, or when the
// text is not one well-formed <manifest> element.
QString TargetSdkOf(const pugi::xml_node& androidBlock);
QString TargetSdkOfManifest(const QString& manifest);
// Sets the level (digits only) in a manifest text: only that attribute's
// text changes, or is added to the existing uses-sdk (which keeps its other
// attributes), or a uses-sdk holding it becomes the manifest's first child,
// indented like the next one. Everything else of the text stays as it was,
// byte for byte; a text that already says `level` is returned unchanged.
// False (with `error`) when the text is not one well-formed <manifest>
// element or `level` is no number; `result` is then untouched.
bool ManifestWithTargetSdk(const QString& manifest, const QString& level, QString* result, QString* error = nullptr);
// The same in the block's manifest additions; a block without them gets a
// <manifestAdditions> holding a manifest with the uses-sdk alone.
bool SetTargetSdk(pugi::xml_node androidBlock, const QString& level, QString* error = nullptr);
// The block's manifest additions can be read: it has none, or they are one
// well-formed <manifest> element. False with the reason otherwise.
bool CheckManifestAdditions(const pugi::xml_node& androidBlock, QString* error);

// Parses the manifest editor's text: exactly one well-formed `android`
// element. False with a message naming the problem otherwise.
bool ParseAndroidBlock(pugi::xml_document& block, const QString& text, QString* error);

// What a descriptor says, field by field; a missing element is nullopt.
struct ParsedDescriptor {
  bool isDescriptor = false;  // root "application" with an xmlns
  QString sdkVersion;         // xmlns without the namespace base
  std::optional<QString> id, filename, name;
  QString versionNumber;                         // "1.0.0" when missing
  QString description, copyright;                // empty when missing
  QString content;                               // empty when missing
  std::optional<QString> aspectRatio;            // lower-cased
  std::optional<QString> renderMode;             // lower-cased
  bool autoOrients = false, fullScreen = false;  // false when missing
  // Booleans are read autoOrients first, then fullScreen; reading stops at
  // the first text that is no boolean: booleansRead tells how many were
  // read (2 when both are fine) and booleanError holds the message.
  int booleansRead = 2;
  QString booleanError;
};
ParsedDescriptor ReadDescriptor(const pugi::xml_node& root);
// The page's values of a parsed descriptor: a missing id, filename or name
// empty, a missing aspect ratio "any", a missing render mode "auto".
DescriptorValues DescriptorValuesOf(const ParsedDescriptor& parsed);

// "\"%s\" is not a valid boolean."
QString NotABooleanMessage(const QString& text);

// The folder of the first icon named under the root's `icon` element
// (without trailing separator), or empty.
QString FirstIconFolder(const pugi::xml_node& root);

// The files the root's `icon` element names (the texts of its child
// elements, in order; empty ones left out), as written: relative to the
// descriptor's folder.
QStringList IconFiles(const pugi::xml_node& root);
// The same of a descriptor file; false with `error` when it cannot be read.
bool DescriptorIconFiles(const QString& descriptorPath, QStringList* files, QString* error);

}  // namespace qb::quillbox
