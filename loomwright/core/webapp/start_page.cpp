/*
 * Reads a start page's HTML well enough to find its head, manifest link, scripts and service
 * worker registrations, and adds the missing lines after the head tag. InsertHeadLines drives
 * this: ScanPage walks the tags and hands inline scripts to ScriptRegistrations,
 * RegistersAppWorker judges each registration found, and the outcome goes back as a StartPageEdit
 * and the other worker's name, which StartPageEditNote puts into words. Scripts in files are not
 * read here: ScriptFile names the file, and registrations found in it can be passed in as
 * `external`. Positions are byte offsets into the page, so the scan must keep one character per
 * byte.
 */
#include "start_page.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>

namespace lw::web {

namespace {

// The white space of HTML. QChar::isSpace would also take the no-break space, which belongs to
// names and values in a tag.
bool IsSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f');
}

// ASCII only: in HTML a "<" before an accented letter is text, not a tag, and QChar::isLetter
// would accept it.
bool IsLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool IsJavaScriptType(const QString& type) {
  const QString t = type.trimmed().toLower();
  static const QStringList types = {"",
                                    "module",
                                    "text/javascript",
                                    "application/javascript",
                                    "application/ecmascript",
                                    "application/x-javascript",
                                    "text/ecmascript",
                                    "text/jscript"};
  // Parameters are cut off, so "text/javascript; charset=utf-8" counts. Data blocks such as
  // "application/json" or "importmap" do not, and ScanPage then ignores what they hold.
  return types.contains(t.section(QLatin1Char(';'), 0, 0).trimmed());
}

struct Tag {
  QString name;  // lower case
  QHash<QString, QString> attributes;
  qsizetype end = 0;  // just after its '>'
};

// The start tag at `at` ("<" then a letter), read as the HTML tokenizer
// does: quoted values may hold '>'.
Tag ReadStartTag(const QString& text, qsizetype at) {
  // For <script src="a>b.js" async> this gives the name "script", "src" with the value a>b.js,
  // "async" with an empty value, and an end after the last '>'.
  Tag tag;
  qsizetype i = at + 1;
  const qsizetype n = text.size();
  while (i < n && !IsSpace(text[i]) && text[i] != QLatin1Char('/') && text[i] != QLatin1Char('>')) ++i;
  tag.name = text.mid(at + 1, i - at - 1).toLower();
  while (i < n) {
    while (i < n && (IsSpace(text[i]) || text[i] == QLatin1Char('/'))) ++i;
    if (i >= n) break;
    if (text[i] == QLatin1Char('>')) {
      tag.end = i + 1;
      return tag;
    }
    const qsizetype nameStart = i;
    // The step past the first character also guarantees progress: the loop below stops at '=', so
    // a stray one would otherwise hold the scan in place for good.
    ++i;  // a name may start with '='
    while (i < n && !IsSpace(text[i]) && text[i] != QLatin1Char('/') && text[i] != QLatin1Char('>') &&
           text[i] != QLatin1Char('='))
      ++i;
    const QString name = text.mid(nameStart, i - nameStart).toLower();
    while (i < n && IsSpace(text[i])) ++i;
    QString value;
    // An attribute without '=' is still stored, with an empty value, so callers can ask contains()
    // whether it is there.
    if (i < n && text[i] == QLatin1Char('=')) {
      ++i;
      while (i < n && IsSpace(text[i])) ++i;
      if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
        const QChar quote = text[i];
        const qsizetype close = text.indexOf(quote, i + 1);
        value = text.mid(i + 1, (close < 0 ? n : close) - i - 1);
        // A quote that is never closed takes the rest of the page as its value, and the tag then
        // ends at the page's end.
        i = close < 0 ? n : close + 1;
      } else {
        // An unquoted value may contain '/', so src=js/app.js is read whole; only white space or
        // '>' ends it.
        const qsizetype valueStart = i;
        while (i < n && !IsSpace(text[i]) && text[i] != QLatin1Char('>')) ++i;
        value = text.mid(valueStart, i - valueStart);
      }
    }
    if (!tag.attributes.contains(name)) tag.attributes.insert(name, value);  // the first one counts
  }
  tag.end = n;
  return tag;
}

// Where the text of a raw-text element that starts at `from` ends: at its
// end tag, else at the end of the page.
qsizetype EndOfRawText(const QString& text, qsizetype from, const QString& name) {
  // The lookahead keeps "</scripts>" from ending a script. The name goes into the pattern
  // unescaped, which holds because ScanPage passes only "script" or a name from its fixed list.
  const QRegularExpression end(QStringLiteral("</%1(?=[\\s/>])").arg(name), QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = end.match(text, from);
  return m.hasMatch() ? m.capturedStart() : text.size();
}

// A JavaScript string literal's value from its opening quote at `at`;
// `end` is set after its closing quote.
QString ReadJsString(const QString& s, qsizetype at, qsizetype* end) {
  // Must be called with `at` on a quote. `at` is a copy, so a caller may pass its own position as
  // both `at` and `end`.
  const QChar quote = s[at];
  QString value;
  qsizetype i = at + 1;
  while (i < s.size() && s[i] != quote && s[i] != QLatin1Char('\n')) {
    // An escaped character is taken along with its backslash, so \" does not close the literal. A
    // backslash at the very end of the text has nothing to escape and is kept as it is.
    if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
      const QChar e = s[i + 1];
      value += e == QLatin1Char('n') ? QLatin1Char('\n') : e == QLatin1Char('t') ? QLatin1Char('\t') : e;
      i += 2;
      continue;
    }
    value += s[i++];
  }
  *end = i < s.size() ? i + 1 : i;
  return value;
}

// Past a template text from its opening backquote, ${...} parts included.
qsizetype SkipTemplate(const QString& s, qsizetype at) {
  qsizetype i = at + 1;
  while (i < s.size() && s[i] != QLatin1Char('`')) i += s[i] == QLatin1Char('\\') ? 2 : 1;
  // Without a closing backquote this lies beyond the end of the text, so a caller must compare
  // with "<" before it reads there.
  return i + 1;
}

// Resolves "." and "..": "game/../sw.js" becomes "sw.js", while "../sw.js" gives an empty string.
// Empty also stands for the app's folder itself, so callers cannot tell the two apart.
QString Normalised(const QString& path) {
  QStringList out;
  for (const QString& segment : path.split(QLatin1Char('/'))) {
    if (segment == QLatin1String("..")) {
      if (out.isEmpty()) return QString();  // above the app's folder
      out.removeLast();
    } else if (segment != QLatin1String(".")) {
      out << segment;
    }
  }
  while (!out.isEmpty() && out.first().isEmpty()) out.removeFirst();
  return out.join(QLatin1Char('/'));
}

}  // namespace

// A small scanner rather than a plain search: comments, strings and templates are stepped over
// whole, so a call that is merely mentioned in one of them is not reported.
QStringList ScriptRegistrations(const QString& s) {
  QStringList found;
  static const QRegularExpression call(QStringLiteral("\\GserviceWorker\\s*\\.\\s*register\\s*\\("));
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
      const qsizetype eol = s.indexOf(QLatin1Char('\n'), i);
      // Stops on the line end itself; the next round passes over it as an ordinary character.
      i = eol < 0 ? n : eol;
    } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
      i = close < 0 ? n : close + 2;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      ReadJsString(s, i, &i);
    } else if (c == QLatin1Char('`')) {
      i = SkipTemplate(s, i);
    } else if (c == QLatin1Char('s') && (i == 0 || !(s[i - 1].isLetterOrNumber() || s[i - 1] == QLatin1Char('_') ||
                                                     s[i - 1] == QLatin1Char('$')))) {
      // The match is tied to this position. A free search would run ahead from here and could find
      // a call inside a later comment or string. The test before it looks at the preceding
      // character, so "navigator.serviceWorker" is tried and "myserviceWorker" is not.
      const QRegularExpressionMatch m =
          call.match(s, i, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
      if (!m.hasMatch()) {
        ++i;
        continue;
      }
      i = m.capturedEnd();
      while (i < n && s[i].isSpace()) ++i;
      if (i < n && (s[i] == QLatin1Char('"') || s[i] == QLatin1Char('\''))) {
        found << ReadJsString(s, i, &i);
      } else {
        // An expression: as written, up to its end at depth 0.
        const qsizetype start = i;
        // Depth lets register(pick(a, b), options) yield "pick(a, b)": the comma inside the inner
        // call is at depth 1 and does not end the argument. The loop stops on a ')' at depth 0, so
        // the count cannot go negative.
        int depth = 0;
        while (i < n && !(depth == 0 && (s[i] == QLatin1Char(',') || s[i] == QLatin1Char(')')))) {
          if (s[i] == QLatin1Char('(')) ++depth;
          if (s[i] == QLatin1Char(')')) --depth;
          ++i;
        }
        found << s.mid(start, i - start).trimmed();
      }
    } else {
      ++i;
    }
  }
  return found;
}

PageScan ScanPage(const QByteArray& page) {
  PageScan scan;
  // Latin-1 turns each byte into one character, whatever the page's encoding, so headEnd can be
  // used on the byte array in InsertHeadLines. Decoding as UTF-8 would shift it after the first
  // non-ASCII letter.
  const QString text = QString::fromLatin1(page);
  const qsizetype n = text.size();
  bool bodySeen = false;
  qsizetype i = 0;
  while (i < n) {
    if (text[i] != QLatin1Char('<')) {
      ++i;
      continue;
    }
    if (text.mid(i, 4) == QLatin1String("<!--")) {
      // "<!-->" and "<!--->" end at once, as browsers read them.
      qsizetype close = text.indexOf(QLatin1String("-->"), i + 2);
      if (text.mid(i, 5) == QLatin1String("<!-->")) close = i + 2;
      i = close < 0 ? n : close + 3;
      continue;
    }
    // Skips doctypes, processing instructions and end tags up to the next '>'. It has to come
    // after the comment test, because a comment also starts with "<!" and may hold a '>'.
    if (i + 1 < n &&
        (text[i + 1] == QLatin1Char('!') || text[i + 1] == QLatin1Char('?') || (text[i + 1] == QLatin1Char('/')))) {
      const qsizetype close = text.indexOf(QLatin1Char('>'), i + 1);
      i = close < 0 ? n : close + 1;
      continue;
    }
    // A "<" with no letter after it, as in "a < b", is plain text.
    if (i + 1 >= n || !IsLetter(text[i + 1])) {
      ++i;
      continue;
    }
    const Tag tag = ReadStartTag(text, i);
    i = tag.end;
    if (tag.name == QLatin1String("head")) {
      // Just the first head tag counts, and not one that turns up after the body has begun.
      if (scan.headEnd < 0 && !bodySeen) scan.headEnd = tag.end;
    } else if (tag.name == QLatin1String("body")) {
      bodySeen = true;
    } else if (tag.name == QLatin1String("link")) {
      const QStringList rel = tag.attributes.value(QStringLiteral("rel"))
                                  .toLower()
                                  .split(QRegularExpression(QStringLiteral("[\\s]+")), Qt::SkipEmptyParts);
      // rel is a list of words in any case, so "icon Manifest" counts too.
      if (rel.contains(QLatin1String("manifest"))) scan.manifestLink = true;
    } else if (tag.name == QLatin1String("script")) {
      const qsizetype end = EndOfRawText(text, i, tag.name);
      if (IsJavaScriptType(tag.attributes.value(QStringLiteral("type")))) {
        // With a src attribute, browsers ignore the text between the tags, so a registration
        // written there does not count.
        if (tag.attributes.contains(QStringLiteral("src")))
          scan.scriptSources << tag.attributes.value(QStringLiteral("src")).trimmed();
        else
          scan.registered << ScriptRegistrations(text.mid(i, end - i));
      }
      // Goes on at "</script", past the content, so markup inside a script's strings is not taken
      // for tags of the page.
      i = end;
    } else {
      static const QStringList raw = {"style",   "textarea", "title",    "xmp",      "iframe",
                                      "noembed", "noframes", "noscript", "template", "plaintext"};
      // The content of these elements is passed over, so a manifest link inside a template or
      // noscript does not count as the page's own.
      if (raw.contains(tag.name)) i = EndOfRawText(text, i, tag.name);
    }
  }
  return scan;
}

// The address is resolved from the start page's folder, as register() does it. With start page
// "game/index.html", "../sw.js" resolves to "sw.js" and matches, while "sw.js" resolves to
// "game/sw.js" and does not. An argument recorded as an expression, such as workerUrl, is compared
// like a file name and so counts as another worker.
bool RegistersAppWorker(const QString& registered, const QString& startPage) {
  QString path = registered.trimmed();
  const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) path.truncate(end);
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  // From the site's root or another origin, the app's place is not known
  // here: its own file name is taken for it.
  if (path.startsWith(QLatin1Char('/')) || scheme.match(path).hasMatch())
    return path.section(QLatin1Char('/'), -1) == QLatin1String("sw.js");
  const qsizetype slash = startPage.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QString() : startPage.left(slash + 1);
  return Normalised(folder + path) == QLatin1String("sw.js");
}

// Gives the file below the app's folder, or an empty string when the source is from the site's
// root, another origin or above the folder. From "game/index.html", "../js/a.js?v=2" gives
// "js/a.js".
QString ScriptFile(const QString& source, const QString& startPage) {
  QString path = source.trimmed();
  const qsizetype end = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
  if (end >= 0) path.truncate(end);
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
  if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')) ||
      scheme.match(path).hasMatch())
    return QString();
  const qsizetype slash = startPage.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QString() : startPage.left(slash + 1);
  return Normalised(folder + QUrl::fromPercentEncoding(path.toUtf8()));
}

QByteArray InsertHeadLines(const QByteArray& page, const QStringList& lines, const QString& startPage,
                           StartPageEdit* result, QString* otherWorker, const QStringList& external) {
  // Cleared first, so the early returns leave no name from an earlier call; the pointer must not
  // be null.
  otherWorker->clear();
  PageScan scan = ScanPage(page);
  // The external registrations are judged like those in the page, so they too must be relative to
  // the start page, not to the script they came from.
  scan.registered << external;
  if (scan.headEnd < 0) {
    *result = StartPageEdit::NoHead;
    return page;
  }
  bool ours = false;
  for (const QString& registered : scan.registered) {
    if (RegistersAppWorker(registered, startPage))
      ours = true;
    else if (otherWorker->isEmpty())
      *otherWorker = registered;
  }
  // Once the app's own worker is registered, other registrations are not reported.
  if (ours) otherWorker->clear();
  QStringList missing;
  for (const QString& line : lines) {
    const bool manifest = line.startsWith(QLatin1String("<link"));
    // A "<link" line is missing when the page has no manifest link; any other line is taken for
    // the registration and is missing only if no worker is registered at all. So a page with
    // another worker can still get the manifest line alone, with `otherWorker` set and the result
    // Inserted.
    if (manifest ? !scan.manifestLink : (!ours && otherWorker->isEmpty())) missing << line;
  }
  if (missing.isEmpty()) {
    *result = otherWorker->isEmpty() ? StartPageEdit::AlreadyThere : StartPageEdit::OtherWorker;
    return page;
  }
  // Follows the page's own line ends, so a page with "\r\n" does not end up with mixed ones.
  const QByteArray eol = page.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
  QByteArray inserted;
  for (const QString& line : missing) inserted += eol + line.toUtf8();
  const qsizetype at = scan.headEnd;
  // Each line brings its line end in front. When text follows the head tag directly, one more is
  // needed, or "<head><meta>" would leave the meta tag on the last inserted line.
  if (at < page.size() && page.at(at) != '\r' && page.at(at) != '\n') inserted += eol;
  QByteArray out = page;
  out.insert(at, inserted);
  *result = StartPageEdit::Inserted;
  return out;
}

QString StartPageEditNote(StartPageEdit edit, const QString& startPage, const QString& otherWorker) {
  QString note;
  switch (edit) {
    case StartPageEdit::NotAsked: note = QStringLiteral("Add these lines to the <head> of %1:").arg(startPage); break;
    case StartPageEdit::Inserted:
      note = otherWorker.isEmpty()
                 ? QStringLiteral("The lines were added after the <head> of %1.").arg(startPage)
                 : QStringLiteral("The manifest line was added after the <head> of %1.").arg(startPage);
      break;
    case StartPageEdit::AlreadyThere:
      note = QStringLiteral("%1 already holds the lines; it was left as it was.").arg(startPage);
      break;
    // This case and Missing return at once: they ask for all the lines to be added, and the
    // paragraph about another worker is left out.
    case StartPageEdit::NoHead:
      return QStringLiteral("%1 has no <head>, so it was left untouched. Add these lines to its <head>:")
          .arg(startPage);
    case StartPageEdit::Missing:
      return QStringLiteral("There is no %1 in the folder. Add these lines to the <head> of the start page:")
          .arg(startPage);
    // The note stays empty here, so the paragraph below becomes the whole message instead of
    // following a first one.
    case StartPageEdit::OtherWorker: break;
  }
  if (otherWorker.isEmpty()) return note;
  const QString other =
      QStringLiteral(
          "%1 registers the service worker \"%2\", not this app's sw.js, so the app does not work offline with "
          "it. Two workers of one scope take each other's place at every visit, so its registration was left as "
          "it was: replace it with this line (or keep your worker and leave out the service worker):")
          .arg(startPage, otherWorker);
  // A '\r' separates the two paragraphs.
  return note.isEmpty() ? other : note + QLatin1Char('\r') + other;
}

}  // namespace lw::web
