#include "webapp_fields.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <optional>

#include "text_rules.h"

namespace lw::web {

namespace {

// The text as a browser reads a link: blanks and controls around it dropped,
// tabs and line breaks inside it too, a backslash taken for a slash.
QString AsBrowserReadsIt(const QString& given) {
  QString text;
  for (const QChar c : given)
    if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
      text += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
  return qb::TrimBlanks(text);
}

// The path part (before any query or fragment), percent-decoded.
QString DecodedPath(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  const QString path = end < 0 ? text : text.left(end);
  return QUrl::fromPercentEncoding(path.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// A number of an IPv4 address as the URL standard reads it: decimal, octal
// after a leading 0, hex after 0x; nothing when it is none.
std::optional<quint64> Ipv4Number(QString part) {
  if (part.isEmpty()) return std::nullopt;
  int radix = 10;
  if (part.size() >= 2 && (part.startsWith(QLatin1String("0x")) || part.startsWith(QLatin1String("0X")))) {
    radix = 16;
    part.remove(0, 2);
  } else if (part.size() >= 2 && part.startsWith(QLatin1Char('0'))) {
    radix = 8;
    part.remove(0, 1);
  }
  if (part.isEmpty()) return 0;
  quint64 value = 0;
  for (const QChar c : part) {
    const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                      : radix == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')
                          ? c.toLower().unicode() - 'a' + 10
                          : 99;
    if (digit >= radix) return std::nullopt;
    value = value * radix + quint64(digit);
    if (value > (quint64(1) << 40)) value = quint64(1) << 40;  // far past any address, no overflow
  }
  return value;
}

// Whether the host's last label is a number, so the URL standard reads the
// whole host as an IPv4 address.
bool EndsInNumber(const QString& host) {
  QStringList parts = host.split(QLatin1Char('.'));
  if (parts.last().isEmpty()) {
    if (parts.size() == 1) return false;
    parts.removeLast();
  }
  const QString last = parts.last();
  static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
  return digits.match(last).hasMatch() || Ipv4Number(last).has_value();
}

bool IsIpv4Address(const QString& host) {
  QStringList parts = host.split(QLatin1Char('.'));
  if (parts.last().isEmpty() && parts.size() > 1) parts.removeLast();
  if (parts.size() > 4) return false;
  QList<quint64> numbers;
  for (const QString& part : parts) {
    const std::optional<quint64> n = Ipv4Number(part);
    if (!n) return false;
    numbers << *n;
  }
  for (int i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return false;
  return numbers.last() < (quint64(1) << (8 * (5 - numbers.size())));
}

// RFC 3492: the code points of a Punycode label (without "xn--"); empty
// when it is none.
QList<char32_t> PunycodeDecode(const QString& text) {
  constexpr quint32 base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
  QList<char32_t> out;
  const qsizetype delimiter = text.lastIndexOf(QLatin1Char('-'));
  for (qsizetype i = 0; i < delimiter; ++i) {
    if (text[i].unicode() >= 0x80) return {};
    out << text[i].unicode();
  }
  quint64 n = 128, i = 0, bias = 72;
  for (qsizetype in = delimiter < 0 ? 0 : delimiter + 1; in < text.size();) {
    const quint64 oldi = i;
    quint64 w = 1;
    for (quint64 k = base;; k += base) {
      if (in >= text.size()) return {};
      const char16_t c = text[in++].toLower().unicode();
      const quint32 digit = c >= 'a' && c <= 'z' ? c - 'a' : c >= '0' && c <= '9' ? c - '0' + 26 : base;
      if (digit >= base) return {};
      i += digit * w;
      const quint64 t = k <= bias ? tmin : k >= bias + tmax ? tmax : k - bias;
      if (i > 0x10FFFF * 64 || w > 0x10FFFF * 64) return {};
      if (digit < t) break;
      w *= base - t;
    }
    const quint64 length = quint64(out.size()) + 1;
    quint64 delta = oldi == 0 ? (i - oldi) / damp : (i - oldi) / 2;
    delta += delta / length;
    quint64 k = 0;
    while (delta > ((base - tmin) * tmax) / 2) {
      delta /= base - tmin;
      k += base;
    }
    bias = k + (base - tmin + 1) * delta / (delta + skew);
    n += i / length;
    i %= length;
    if (n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return {};
    out.insert(qsizetype(i), char32_t(n));
    ++i;
  }
  return out;
}

// An "xn--" label as IDNA takes it: Punycode that decodes to letters that
// are not all ASCII, are already in their mapped form (lower case, NFC),
// are assigned and no controls or blanks, and do not start with a mark.
bool IsValidAceLabel(const QString& label) {
  const QList<char32_t> points = PunycodeDecode(label.mid(4));
  if (points.isEmpty()) return false;
  bool beyondAscii = false;
  for (const char32_t c : points) {
    if (c >= 0x80) beyondAscii = true;
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Other_Control || category == QChar::Other_NotAssigned ||
        category == QChar::Other_Surrogate || category == QChar::Other_PrivateUse ||
        category == QChar::Separator_Space || category == QChar::Separator_Line ||
        category == QChar::Separator_Paragraph || QChar::toLower(c) != c || c == U'.')
      return false;
  }
  const QChar::Category first = QChar::category(points.first());
  if (first == QChar::Mark_NonSpacing || first == QChar::Mark_SpacingCombining || first == QChar::Mark_Enclosing)
    return false;
  const QString decoded = QString::fromUcs4(points.constData(), points.size());
  return beyondAscii && decoded.normalized(QString::NormalizationForm_C) == decoded;
}

// The host as the URL standard judges it, from QUrl's ASCII form: a host
// that ends in a number must be an IPv4 address; every "xn--" label must
// be valid Punycode.
bool IsStandardHost(const QString& host) {
  if (host.isEmpty()) return false;
  if (host.contains(QLatin1Char(':'))) return true;  // IPv6, checked by QUrl
  if (EndsInNumber(host)) return IsIpv4Address(host);
  for (const QString& label : host.split(QLatin1Char('.')))
    if (label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive) && !IsValidAceLabel(label)) return false;
  return true;
}

}  // namespace

bool IsWebAddress(const QString& text) {
  qsizetype begin = 0, end = text.size();
  while (begin < end && text.at(begin).unicode() <= 32) ++begin;
  while (end > begin && text.at(end - 1).unicode() <= 32) --end;
  const QString address = text.mid(begin, end - begin);
  for (const QChar c : address)
    if (c.unicode() <= 32 || c.unicode() == 127) return false;
  if (!address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) &&
      !address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
    return false;
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && !url.host().isEmpty() && IsStandardHost(url.host(QUrl::FullyEncoded));
}

bool IsPathInsideApp(const QString& given) {
  const QString text = AsBrowserReadsIt(given);
  if (text.startsWith(QLatin1String("//"))) return false;  // another host
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  const QString path = end < 0 ? text : text.left(end);
  const qsizetype slash = path.indexOf(QLatin1Char('/'));
  if (path.left(slash < 0 ? path.size() : slash).contains(QLatin1Char(':'))) return false;  // a scheme or a drive
  // No ".." may climb above the app's folder, also when written as %2e%2e.
  int depth = 0;
  for (const QString& segment : DecodedPath(text).split(QLatin1Char('/'))) {
    if (segment == QLatin1String("..")) {
      if (--depth < 0) return false;
    } else if (!segment.isEmpty() && segment != QLatin1String(".")) {
      ++depth;
    }
  }
  return true;
}

bool IsFileInsideApp(const QString& given) {
  const QString text = AsBrowserReadsIt(given);
  if (text.isEmpty() || text.startsWith(QLatin1Char('/'))) return false;
  return IsPathInsideApp(given);
}

bool IsRelativePathInsideApp(const QString& given) {
  if (!IsPathInsideApp(given)) return false;
  const QString text = AsBrowserReadsIt(given);
  if (text.startsWith(QLatin1Char('/'))) return false;
  for (const QString& segment : DecodedPath(text).split(QLatin1Char('/')))
    if (segment == QLatin1String("..")) return false;
  return true;
}

QString NotWebAddressMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral("%1 \"%2\" is not an http:// or https:// address with a host,\rlike %3")
      .arg(label, text, example);
}

QString NotFileInsideAppMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral(
             "%1 \"%2\" is not a file inside the app's folder.\rGive its path relative to that folder, like %3: not "
             "empty, no leading \"/\", no address such as \"http:\" and no \"..\" above the folder.")
      .arg(label, text, example);
}

QString NotPathInsideAppMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral(
             "%1 \"%2\" leads outside the app.\rGive a path inside it, like %3: no address such as \"http:\" or "
             "\"javascript:\", and no \"..\" above the app's folder.")
      .arg(label, text, example);
}

}  // namespace lw::web
