/*
 * Cuts, quotes or escapes text in functions that each build a new string from their argument and
 * share no state, so calls need no order.
 */
#include "text_rules.h"

#include <QDir>

namespace qb {

// Both ends move inward; for a text of blanks alone, begin reaches end, the second loop stops at
// once and the result is empty.
QString TrimBlanks(const QString& text, Trimmed what) {
  int begin = 0;
  int end = text.size();
  auto trimmed = [what](QChar c) {
    return c.unicode() <= 32 || (what == Trimmed::BlanksAndControls && c.category() == QChar::Other_Control);
  };
  while (begin < end && trimmed(text.at(begin))) ++begin;
  while (end > begin && trimmed(text.at(end - 1))) --end;
  return text.mid(begin, end - begin);
}

QString QuoteText(const QString& text) {
  QString inner = text;
  inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString ShQuoted(const QString& text) {
  QString inner = text;
  // Rewritten before the outer pair goes on, so that pair stays as it is: it's becomes 'it'\''s'.
  inner.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
  return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString PercentsDoubled(const QString& text) {
  QString out = text;
  out.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return out;
}

QString PrintablePath(const QString& path) {
  QString out;
  for (const QChar c : QDir::toNativeSeparators(path)) {
    const char16_t u = c.unicode();
    // These three are tested first because the range further down holds their codes too.
    if (u == '\n')
      out += QStringLiteral("\\n");
    else if (u == '\r')
      out += QStringLiteral("\\r");
    else if (u == '\t')
      out += QStringLiteral("\\t");
    else if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
      out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
    else if (u == 0x2028 || u == 0x2029)
      out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    else
      out += c;
  }
  return out;
}

}  // namespace qb
