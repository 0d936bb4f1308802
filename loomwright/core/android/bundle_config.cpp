#include "bundle_config.h"

namespace lw {
namespace {

// Wire types of the protocol-buffer encoding.
constexpr quint8 kLengthDelimited = 2;

void appendVarint(QByteArray* out, quint64 value) {
  do {
    quint8 byte = value & 0x7f;
    value >>= 7;
    if (value) byte |= 0x80;
    out->append(char(byte));
  } while (value);
}

// A length-delimited field: a string or an embedded message.
void appendField(QByteArray* out, int field, const QByteArray& bytes) {
  appendVarint(out, quint64(field) << 3 | kLengthDelimited);
  appendVarint(out, quint64(bytes.size()));
  out->append(bytes);
}

}  // namespace

const QStringList& UncompressedGlobs() {
  static const QStringList globs{
      QStringLiteral("assets/**.[mM][pP]3"),        QStringLiteral("assets/**.[oO][gG][gG]"),
      QStringLiteral("assets/**.[wW][aA][vV]"),     QStringLiteral("assets/**.[mM]4[aA]"),
      QStringLiteral("assets/**.[mM][pP]4"),        QStringLiteral("assets/**.[wW][eE][bB][mM]"),
      QStringLiteral("assets/**.[pP][nN][gG]"),     QStringLiteral("assets/**.[jJ][pP][gG]"),
      QStringLiteral("assets/**.[jJ][pP][eE][gG]"), QStringLiteral("assets/**.[wW][eE][bB][pP]"),
  };
  return globs;
}

QByteArray BundleConfigBytes(const QString& bundletoolVersion, const QStringList& uncompressedGlobs) {
  QByteArray bundletool;
  appendField(&bundletool, 2, bundletoolVersion.toUtf8());
  QByteArray compression;
  for (const QString& glob : uncompressedGlobs) appendField(&compression, 1, glob.toUtf8());
  QByteArray config;
  appendField(&config, 1, bundletool);
  appendField(&config, 3, compression);
  return config;
}

}  // namespace lw
