#pragma once

#include <QByteArray>
#include <QString>

// App Bundles for the tests of what Quillbox reads from one: the base
// module's manifest as the real aapt2 links it in its protocol-buffer form,
// laid into a zip at base/manifest/AndroidManifest.xml.
namespace qbtest {

// An AndroidManifest.xml naming `package`, with a version code, a uses-sdk
// and an application, as a bundle's base module has them.
QString BundleManifestXml(const QString& package);

// The protocol-buffer manifest `aapt2 link --proto-format` makes of
// `manifestXml` against the Android framework resources; empty, with `why`,
// when aapt2 or the resources are missing or aapt2 refuses the text.
QByteArray ProtoManifest(const QString& manifestXml, QString* why = nullptr);

// Writes a bundle at `path` holding `protoManifest` as its base manifest
// (none when it is null) and a dex file beside it. With `standInId`, the
// archive's comment holds the line "id=<id>", which the adt stand-in reads as
// the bundle's app id. False when the file could not be written.
bool MakeBundle(const QString& path, const QByteArray& protoManifest, const QString& standInId = QString());

}  // namespace qbtest
