#include "webapp_fields.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace lw::web {

namespace {

// The text as a browser reads a link: blanks and controls around it dropped,
// tabs and line breaks inside it too, a backslash taken for a slash.
QString AsBrowserReadsIt(const QString& given) {
  QString text;
  for (const QChar c : given)
    if (c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
      text += c == QLatin1Char('\\') ? QLatin1Char('/') : c;
  while (!text.isEmpty() && text.front().unicode() <= 32) text.remove(0, 1);
  while (!text.isEmpty() && text.back().unicode() <= 32) text.chop(1);
  return text;
}

// The path part (before any query or fragment), percent-decoded.
QString DecodedPath(const QString& text) {
  const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  const QString path = end < 0 ? text : text.left(end);
  return QUrl::fromPercentEncoding(path.toUtf8()).replace(QLatin1Char('\\'), QLatin1Char('/'));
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
  return url.isValid() && !url.host().isEmpty();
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

QString NotPathInsideAppMessage(const QString& label, const QString& text, const QString& example) {
  return QStringLiteral(
             "%1 \"%2\" leads outside the app.\rGive a path inside it, like %3: no address such as \"http:\" or "
             "\"javascript:\", and no \"..\" above the app's folder.")
      .arg(label, text, example);
}

}  // namespace lw::web
