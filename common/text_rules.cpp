#include "text_rules.h"

namespace qb {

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

}  // namespace qb
