#include "platform.h"

namespace qb {

QChar Separator(Flavour flavour) { return flavour == Flavour::Windows ? QLatin1Char('\\') : QLatin1Char('/'); }

QString WithoutTrailingSeparators(Flavour flavour, const QString& path, RootSeparator root) {
  const auto separator = [flavour](QChar c) {
    return c == QLatin1Char('/') || (flavour == Flavour::Windows && c == QLatin1Char('\\'));
  };
  const qsizetype least = root == RootSeparator::Kept ? 1 : 0;
  qsizetype end = path.size();
  while (end > least && separator(path.at(end - 1))) --end;
  return path.left(end);
}

QString NativePath(Flavour flavour, const QString& path) {
  // Outside Windows a backslash is an ordinary letter of a name.
  if (flavour != Flavour::Windows) return path;
  QString out = path;
  out.replace(QLatin1Char('/'), QLatin1Char('\\'));
  return out;
}

QString JoinPath(Flavour flavour, const QString& folder, const QString& relative) {
  const QChar sep = Separator(flavour);
  QString rel = NativePath(flavour, relative);
  if (rel.startsWith(sep)) rel.remove(0, 1);
  if (folder.isEmpty()) return sep + rel;
  if (folder.endsWith(sep)) return folder + rel;
  return folder + sep + rel;
}

QString ExeSuffix(Flavour flavour) { return flavour == Flavour::Windows ? QStringLiteral(".exe") : QString(); }

}  // namespace qb
