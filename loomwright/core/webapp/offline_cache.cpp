#include "offline_cache.h"

#include <QFile>

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace lw::web {
namespace fs = std::filesystem;

namespace {

struct Entry {
  QString key;  // upper-cased name, the sort key
  QString name;
  std::string native;  // the name as the file system gave it (folders only)
};

bool EntryLess(const Entry& a, const Entry& b) {
  const int c = a.key.compare(b.key);
  if (c != 0) return c < 0;
  return a.name < b.name;
}

QString UpperKey(const QString& name) {
  // Per code unit, like the file system's own upper-case table: no
  // locale, no change of length.
  QString key = name;
  for (QChar& ch : key) ch = ch.toUpper();
  return key;
}

void ListInto(const std::string& dir, const QString& prefix, QChar sep, QStringList* out) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir), ec);
  if (ec) return;
  std::vector<Entry> files;
  std::vector<Entry> folders;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    const std::string& full = e.path().native();
    const std::string::size_type slash = full.rfind('/');
    const char* leaf = full.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    QString name = QFile::decodeName(leaf);
    std::error_code tec;
    // The entry's type comes from the directory listing; only symbolic
    // links cost a further look at what they point to.
    if (e.is_symlink(tec)) {
      if (e.is_directory(tec)) continue;  // never followed: a link loop cannot recur
    } else if (e.is_directory(tec)) {
      if (name.startsWith(QLatin1Char('.'))) continue;  // hidden folder
      QString key = UpperKey(name);
      folders.push_back({std::move(key), std::move(name), std::string(leaf)});
      continue;
    }
    // Only what can be served as a file: a named pipe, a socket or a device
    // (or a link to one, or a dangling link) is left out.
    if (!e.is_regular_file(tec)) continue;
    QString key = UpperKey(name);
    files.push_back({std::move(key), std::move(name), {}});
  }
  std::sort(files.begin(), files.end(), EntryLess);
  std::sort(folders.begin(), folders.end(), EntryLess);
  for (const Entry& f : files) out->append(prefix + f.name);
  std::string child = dir;
  if (child.empty() || child.back() != '/') child += '/';
  const std::string::size_type base = child.size();
  for (const Entry& d : folders) {
    child.resize(base);
    child += d.native;
    ListInto(child, prefix + d.name + sep, sep, out);
  }
}

bool NeedsEncoding(char16_t c) {
  if (c <= 32 || c == 127) return true;
  if (c > 127) return false;
  return std::string_view("\"#%:<>?[\\]^`{|}").find(char(c)) != std::string_view::npos;
}

}  // namespace

QString CacheEntryUrl(const QString& relativePath, qb::Flavour flavour) {
  const QChar separator = qb::Separator(flavour);
  QString out;
  out.reserve(relativePath.size());
  for (const QChar c : relativePath) {
    if (c == separator || !NeedsEncoding(c.unicode())) {
      out += c;
    } else {
      out += QLatin1Char('%');
      out += QString::number(c.unicode(), 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
  }
  return out;
}

QStringList ListFolderFiles(const QString& folder, qb::Flavour flavour) {
  QStringList out;
  if (folder.isEmpty()) return out;
  ListInto(QFile::encodeName(folder).toStdString(), QString(), qb::Separator(flavour), &out);
  return out;
}

}  // namespace lw::web
