#include "bundle_manifest.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "check.h"

namespace qb::quillbox {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("BundleManifest", text); }

// Wire types of the protocol-buffer encoding.
enum Wire { Varint = 0, Fixed64 = 1, Length = 2, Fixed32 = 5 };

// One field of a message: its number, its wire type and, for a
// length-delimited field, its bytes; for the others the value is skipped.
struct Field {
  quint64 number = 0;
  int wire = 0;
  QByteArrayView bytes;
};

// Reads the fields of one message in order. A field that runs past the end
// of the message, a varint longer than ten bytes or a wire type that is not
// one of the four above stops it with `broken` set.
class Reader {
 public:
  explicit Reader(QByteArrayView data) : data_(data) {}
  bool broken() const { return broken_; }

  std::optional<Field> next() {
    if (broken_ || at_ >= data_.size()) return std::nullopt;
    const std::optional<quint64> key = varint();
    if (!key) return fail();
    Field field;
    field.number = *key >> 3;
    field.wire = int(*key & 7);
    switch (field.wire) {
      case Varint:
        if (!varint()) return fail();
        break;
      case Fixed64:
      case Fixed32: {
        const qsizetype size = field.wire == Fixed64 ? 8 : 4;
        if (data_.size() - at_ < size) return fail();
        at_ += size;
        break;
      }
      case Length: {
        const std::optional<quint64> size = varint();
        if (!size || *size > quint64(data_.size() - at_)) return fail();
        field.bytes = data_.sliced(at_, qsizetype(*size));
        at_ += qsizetype(*size);
        break;
      }
      default: return fail();
    }
    if (field.number == 0) return fail();
    return field;
  }

 private:
  std::optional<Field> fail() {
    broken_ = true;
    return std::nullopt;
  }
  std::optional<quint64> varint() {
    quint64 value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= data_.size()) return std::nullopt;
      const auto byte = quint8(data_[at_++]);
      value |= quint64(byte & 0x7F) << shift;
      if (!(byte & 0x80)) return value;
    }
    return std::nullopt;
  }

  QByteArrayView data_;
  qsizetype at_ = 0;
  bool broken_ = false;
};

// Resources.proto: XmlNode { XmlElement element = 1; ... }
// XmlElement { string namespace_uri = 2; string name = 3; repeated XmlAttribute attribute = 4; ... }
// XmlAttribute { string namespace_uri = 1; string name = 2; string value = 3; ... }
constexpr quint64 kNodeElement = 1;
constexpr quint64 kElementNamespace = 2, kElementName = 3, kElementAttribute = 4;
constexpr quint64 kAttributeNamespace = 1, kAttributeName = 2, kAttributeValue = 3;

// The last value of each wanted length-delimited field of one message, as
// protocol buffers read a repeated scalar field; false when it is broken.
bool readStrings(QByteArrayView message, std::initializer_list<std::pair<quint64, QByteArrayView*>> wanted) {
  Reader reader(message);
  while (const std::optional<Field> field = reader.next()) {
    for (const auto& [number, out] : wanted)
      if (field->number == number && field->wire == Length) *out = field->bytes;
  }
  return !reader.broken();
}

}  // namespace

bool IsApplicationId(const QString& id) {
  const QStringList parts = id.split(QLatin1Char('.'));
  if (parts.size() < 2) return false;
  for (const QString& part : parts) {
    if (part.isEmpty() || !(part.at(0).unicode() < 128 && part.at(0).isLetter())) return false;
    for (const QChar c : part)
      if (!(c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('_')))) return false;
  }
  return true;
}

bool CheckProtoManifestPackage(const QByteArray& xmlNode, QString* package, QString* error) {
  const QString notManifest = tr("it is not a manifest in aapt2's protocol-buffer format");
  QByteArrayView element;
  bool haveElement = false;
  Reader node(xmlNode);
  while (const std::optional<Field> field = node.next()) {
    if (field->number == kNodeElement && field->wire == Length) {
      element = field->bytes;
      haveElement = true;
    }
  }
  if (node.broken() || !haveElement) return Fail(error, notManifest);
  QByteArrayView elementNamespace, name;
  if (!readStrings(element, {{kElementNamespace, &elementNamespace}, {kElementName, &name}}) ||
      name != QByteArrayView("manifest") || !elementNamespace.isEmpty())
    return Fail(error, notManifest);
  std::optional<QByteArrayView> value;
  Reader attributes(element);
  while (const std::optional<Field> field = attributes.next()) {
    if (field->number != kElementAttribute || field->wire != Length) continue;
    QByteArrayView attributeNamespace, attributeName, attributeValue;
    if (!readStrings(field->bytes, {{kAttributeNamespace, &attributeNamespace},
                                    {kAttributeName, &attributeName},
                                    {kAttributeValue, &attributeValue}}))
      return Fail(error, notManifest);
    if (attributeNamespace.isEmpty() && attributeName == QByteArrayView("package")) {
      if (value) return Fail(error, tr("its manifest names the package twice"));
      value = attributeValue;
    }
  }
  if (attributes.broken()) return Fail(error, notManifest);
  if (!value) return Fail(error, tr("its manifest names no package"));
  const QString id = QString::fromUtf8(*value);
  if (!IsApplicationId(id)) return Fail(error, tr("its manifest's package \"%1\" is not an application id").arg(id));
  if (package) *package = id;
  return true;
}

bool CheckBundleAppId(const QString& bundlePath, QString* appId, QString* error) {
  int code = 0;
  // libzip takes UTF-8 file names on every system.
  zip_t* zip = QFileInfo(bundlePath).isFile() ? zip_open(bundlePath.toUtf8().constData(), ZIP_RDONLY, &code) : nullptr;
  if (!zip) return Fail(error, tr("it cannot be read as an App Bundle (a zip archive)"));
  const auto closeZip = qScopeGuard([zip] { zip_discard(zip); });
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(zip, kBundleManifestEntry, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
    return Fail(error, tr("it holds no %1").arg(QLatin1String(kBundleManifestEntry)));
  if (stat.size > quint64(kMaxBundleManifestBytes))
    return Fail(
        error,
        tr("its %1 is larger than %2 bytes").arg(QLatin1String(kBundleManifestEntry)).arg(kMaxBundleManifestBytes));
  zip_file_t* file = zip_fopen(zip, kBundleManifestEntry, 0);
  if (!file) return Fail(error, tr("its %1 cannot be read").arg(QLatin1String(kBundleManifestEntry)));
  QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
  const zip_int64_t read = bytes.isEmpty() ? 0 : zip_fread(file, bytes.data(), stat.size);
  zip_fclose(file);
  if (read != zip_int64_t(stat.size))
    return Fail(error, tr("its %1 cannot be read").arg(QLatin1String(kBundleManifestEntry)));
  return CheckProtoManifestPackage(bytes, appId, error);
}

}  // namespace qb::quillbox
