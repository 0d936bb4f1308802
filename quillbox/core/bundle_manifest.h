#pragma once

#include <QByteArray>
#include <QString>

// The application id of an Android App Bundle, read from its base module's
// manifest (base/manifest/AndroidManifest.xml), which aapt2 writes as a
// protocol-buffer XmlNode: the root element "manifest" and its attribute
// "package" (no namespace). Only that field is read; every varint and
// length is checked against what is left of the input, so a truncated or
// made-up file gives a refusal, never a read past its end.
namespace qb::quillbox {

// The entry of the base module's manifest inside a bundle.
inline constexpr const char* kBundleManifestEntry = "base/manifest/AndroidManifest.xml";
// A manifest larger than this is not read.
inline constexpr qint64 kMaxBundleManifestBytes = 4 * 1024 * 1024;

// The package a protocol-buffer manifest names. False with the reason when
// the bytes are not such a manifest or name no valid application id.
bool CheckProtoManifestPackage(const QByteArray& xmlNode, QString* package, QString* error);

// The application id of the bundle file. False with the reason (the file
// cannot be opened as a zip archive, has no base manifest, or the manifest
// names no package).
bool CheckBundleAppId(const QString& bundlePath, QString* appId, QString* error);

// An Android application id: two or more names joined by dots, each a
// letter followed by letters, digits or underscores.
bool IsApplicationId(const QString& id);

}  // namespace qb::quillbox
