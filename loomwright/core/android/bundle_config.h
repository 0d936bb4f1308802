#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// BundleConfig.pb at the root of an App Bundle: a protocol-buffer message
// of which the build writes two fields, by hand (no protobuf library):
//   BundleConfig { Bundletool bundletool = 1; Compression compression = 3; }
//   Bundletool   { string version = 2; }
//   Compression  { repeated string uncompressed_glob = 1; }
namespace lw {

// The bundletool version whose bundle layout the build follows.
inline constexpr char kBundletoolVersion[] = "1.17.2";

// Files of the app that are kept uncompressed in the APKs made from the
// bundle: media a game streams or maps from its assets.
const QStringList& UncompressedGlobs();

QByteArray BundleConfigBytes(const QString& bundletoolVersion, const QStringList& uncompressedGlobs);

}  // namespace lw
