#include "webapp_json.h"

namespace lw::web {

QString JsonString(const QString& text) {
  QString out;
  out.reserve(text.size() + 2);
  out += QLatin1Char('"');
  const int n = int(text.size());
  for (int i = 0; i < n; ++i) {
    const char16_t c = text.at(i).unicode();
    switch (c) {
      case u'"': out += QLatin1String("\\\""); continue;
      case u'\\': out += QLatin1String("\\\\"); continue;
      case u'\b': out += QLatin1String("\\b"); continue;
      case u'\f': out += QLatin1String("\\f"); continue;
      case u'\n': out += QLatin1String("\\n"); continue;
      case u'\r': out += QLatin1String("\\r"); continue;
      case u'\t': out += QLatin1String("\\t"); continue;
      default: break;
    }
    bool escape = c < 0x20 || c == 0x7F || c == 0x2028 || c == 0x2029;
    // A surrogate without its partner cannot be written as UTF-8; the
    // escape keeps the code unit instead of turning it into '?'.
    if (QChar::isHighSurrogate(c)) {
      if (i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        out += text.at(i);
        out += text.at(++i);
        continue;
      }
      escape = true;
    } else if (QChar::isLowSurrogate(c)) {
      escape = true;
    }
    if (escape)
      out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    else
      out += QChar(c);
  }
  out += QLatin1Char('"');
  return out;
}

bool IsBlank(const QString& text) {
  for (const QChar ch : text)
    if (ch.unicode() > 32) return false;
  return true;
}

}  // namespace lw::web
