#pragma once

#include <QString>

// Small rules on texts that the programs' files, scripts and fields share.
namespace qb {

// What TrimBlanks removes at both ends of a text: blanks (every code up to
// 32), or blanks and the other control characters (127 to 159 too).
enum class Trimmed { Blanks, BlanksAndControls };
QString TrimBlanks(const QString& text, Trimmed what = Trimmed::Blanks);
// A double quote, the text with its double quotes doubled, a double quote.
QString QuoteText(const QString& text);
// One word of a POSIX shell line: in single quotes, each single quote
// written '\''.
QString ShQuoted(const QString& text);
// The text with every '%' doubled, as a batch file line (and a desktop
// entry's Exec key) keeps a percent sign literal.
QString PercentsDoubled(const QString& text);
// A path as a line of output shows it: native separators, and every control
// character (line breaks included: C0, DEL, C1, U+2028, U+2029) written as
// an escape (\n, \r, \t, \xHH, \uHHHH), so a path never splits or
// rewrites the line it is printed on.
QString PrintablePath(const QString& path);

}  // namespace qb
