#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Lines of a template as the generator reads them: a line ends at CR LF, LF
// or CR.
inline QStringList TemplateLines(const QByteArray& bytes) {
  QString text = QString::fromUtf8(bytes);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

inline const char* const kNavigationNames[] = {"icon_back", "icon_forward", "icon_home",
                                               "icon_quit", "icon_reload",  "icon_stop"};
struct Density {
  const char* name;
  int size;
};
inline const Density kNavigationDensities[] = {{"hdpi", 72}, {"mdpi", 48}, {"ldpi", 36}};
