#include "template_lines.h"

#include <QCoreApplication>

namespace lw {

QString AndroidResourceText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\'': out += QStringLiteral("\\'"); break;
      case '"': out += QStringLiteral("\\\""); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\t': out += QStringLiteral("\\t"); break;
      case '\r': break;
      case '@':
      case '?':
        if (i == 0) out += QLatin1Char('\\');
        out += c;
        break;
      default:
        if (c.unicode() < 32) break;  // not allowed in XML 1.0
        out += c;
    }
  }
  return out;
}

QString XmlAttributeText(const QString& text) {
  QString out;
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      default:
        if (c.unicode() < 32) break;
        out += c;
    }
  }
  return out;
}

QStringList SplitLines(const QByteArray& content) {
  QString text = QString::fromUtf8(content);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines;
  int start = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << text.mid(start, i - start);
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

bool ReplaceLine(QStringList* lines, int number, const QString& text, const QString& what, QString* error) {
  if (number < 1 || number > lines->size()) {
    if (error)
      *error = QCoreApplication::translate("ProjectGenerator",
                                           "Can't replace line %1 of \"%2\": the file has only %3 lines.")
                   .arg(number)
                   .arg(what)
                   .arg(lines->size());
    return false;
  }
  (*lines)[number - 1] = text;
  return true;
}

}  // namespace lw
