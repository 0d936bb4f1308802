#include "webapp_json.h"

#include <QJsonArray>
#include <QJsonDocument>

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

namespace {

qsizetype SkipBlanks(const QByteArray& t, qsizetype i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

// Past the string that starts at `i` (its opening quote).
qsizetype SkipString(const QByteArray& t, qsizetype i) {
  for (++i; i < t.size() && t[i] != '"'; ++i)
    if (t[i] == '\\') ++i;
  return i + 1;
}

// Past the value that starts at `i`; the text is known to be valid JSON.
qsizetype SkipValue(const QByteArray& t, qsizetype i) {
  if (t[i] == '"') return SkipString(t, i);
  if (t[i] == '{' || t[i] == '[') {
    int depth = 0;
    for (; i < t.size(); ++i) {
      if (t[i] == '"') {
        i = SkipString(t, i) - 1;
      } else if (t[i] == '{' || t[i] == '[') {
        ++depth;
      } else if (t[i] == '}' || t[i] == ']') {
        if (--depth == 0) return i + 1;
      }
    }
    return i;
  }
  while (i < t.size() && t[i] != ',' && t[i] != '}' && t[i] != ']' && t[i] != ' ' && t[i] != '\t' && t[i] != '\n' &&
         t[i] != '\r')
    ++i;
  return i;
}

}  // namespace

bool JsonObjectMembers(const QByteArray& given, QVector<QPair<QString, QByteArray>>* members, QString* error) {
  members->clear();
  QByteArray text = given;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  QJsonParseError parse;
  const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
  if (parse.error != QJsonParseError::NoError) {
    if (error) *error = QStringLiteral("%1 at character %2").arg(parse.errorString()).arg(parse.offset);
    return false;
  }
  if (!document.isObject()) {
    if (error) *error = QStringLiteral("it is not a JSON object");
    return false;
  }
  qsizetype i = SkipBlanks(text, 0) + 1;  // past '{'
  while (true) {
    i = SkipBlanks(text, i);
    if (i >= text.size() || text[i] == '}') break;
    if (text[i] == ',') {
      ++i;
      continue;
    }
    const qsizetype keyEnd = SkipString(text, i);
    const QString key = QJsonDocument::fromJson("[" + text.mid(i, keyEnd - i) + "]").array().at(0).toString();
    i = SkipBlanks(text, keyEnd) + 1;  // past ':'
    i = SkipBlanks(text, i);
    const qsizetype valueEnd = SkipValue(text, i);
    members->append({key, text.mid(i, valueEnd - i)});
    i = valueEnd;
  }
  return true;
}

}  // namespace lw::web
