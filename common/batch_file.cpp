/*
 * Turns the lines of a Windows batch file into bytes that cmd will read back as the same letters.
 * ASCII lines pass straight through; for others BatchFileBytes tries code pages in turn, and the
 * desktop seam does the encoding.
 */
#include "batch_file.h"

#include "desktop.h"
#include "text_file.h"

namespace qb {

namespace {

constexpr unsigned kUtf8 = 65001;

bool isAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return true;
}

}  // namespace

unsigned ConsoleCodePage() { return DesktopServices().consoleCodePage(); }

bool EncodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  return DesktopServices().encodeInCodePage(codePage, text, out);
}

QByteArray BatchFileBytes(const QStringList& lines, unsigned codePage) {
  bool ascii = true;
  for (const QString& line : lines) ascii = ascii && isAscii(line);
  if (ascii) return JoinLines(lines);
  // With page 850 and a Cyrillic letter, the first round fails and its bytes are dropped; the
  // second writes "chcp 65001 >nul" and UTF-8.
  for (unsigned page : {codePage, kUtf8}) {
    QStringList withPage = lines;
    withPage.insert(withPage.isEmpty() ? 0 : 1, QStringLiteral("chcp %1 >nul").arg(page));
    QByteArray bytes;
    bool fits = true;
    for (const QString& line : withPage) {
      QByteArray encoded;
      if (!EncodeInCodePage(page, line, &encoded)) {
        fits = false;
        break;
      }
      bytes += encoded + "\r\n";
    }
    if (fits) return bytes;
  }
  return JoinLines(lines);  // not reached: UTF-8 holds every character
}

}  // namespace qb
