#include "batch_file.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "text_file.h"

#ifdef Q_OS_WIN
#include "win/win_platform.h"
#endif

namespace qb {

namespace {

constexpr unsigned kUtf8 = 65001;

bool isAscii(const QString& text) {
  for (QChar c : text)
    if (c.unicode() > 0x7f) return false;
  return true;
}

}  // namespace

unsigned ConsoleCodePage() {
#ifdef Q_OS_WIN
  return win::OemCodePage();
#else
  return kUtf8;
#endif
}

bool EncodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  if (codePage == kUtf8) {
    *out = text.toUtf8();
    return true;
  }
#ifdef Q_OS_WIN
  std::string bytes;
  if (!win::EncodeInCodePage(codePage, text.toStdWString(), &bytes)) return false;
  *out = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
  return true;
#else
  // The converters of the ICU library know the Windows code pages by these
  // names.
  const QByteArray name = "cp" + QByteArray::number(codePage);
  QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
  QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid() || !decoder.isValid()) return false;
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return false;
  // A character the code page lacks may also come out as a look-alike.
  const QString back = decoder.decode(bytes);
  if (decoder.hasError() || back != text) return false;
  *out = bytes;
  return true;
#endif
}

QByteArray BatchFileBytes(const QStringList& lines, unsigned codePage) {
  bool ascii = true;
  for (const QString& line : lines) ascii = ascii && isAscii(line);
  if (ascii) return JoinLines(lines);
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
