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
  std::string native;  // the name as the file system gave it
  qint64 size = 0;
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

struct Walk {
  ListingRules rules;
  QChar sep;
  std::string root;  // the folder's real path, with a trailing '/'
  FolderListing* out;
};

// True when the name read back gives the same bytes: a name that is not
// UTF-8, or that starts with U+FEFF (dropped when read), cannot be asked
// for by a URL that names this file.
bool ReadsBack(const QString& name, const char* leaf) { return QFile::encodeName(name) == QByteArray(leaf); }

void ListInto(const Walk& walk, const std::string& dir, const QString& prefix, const QString& slashPrefix,
              const std::string& nativePrefix) {
  std::error_code ec;
  fs::directory_iterator it(fs::path(dir), ec);
  if (ec) return;
  std::vector<Entry> files;
  std::vector<Entry> folders;
  const auto leaveOut = [&](const char* leaf, LeftOut why, qint64 size) {
    walk.out->leftOut.push_back({EscapedName(QByteArray::fromStdString(nativePrefix + leaf)), why, size});
  };
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::directory_entry& e = *it;
    const std::string& full = e.path().native();
    const std::string::size_type slash = full.rfind('/');
    const char* leaf = full.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    QString name = QFile::decodeName(leaf);
    const bool hidden = leaf[0] == '.';
    std::error_code tec;
    // The entry's type comes from the directory listing; only symbolic
    // links cost a further look at what they point to.
    const bool link = e.is_symlink(tec);
    if (link) {
      if (e.is_directory(tec)) continue;  // never followed: a link loop cannot recur
    } else if (e.is_directory(tec)) {
      const bool wellKnown = walk.rules.wellKnown && nativePrefix.empty() && std::string_view(leaf) == ".well-known";
      if (hidden && !wellKnown) continue;  // hidden folder
      if (!ReadsBack(name, leaf)) {
        leaveOut(leaf, LeftOut::NotAUrl, 0);
        continue;
      }
      QString key = UpperKey(name);
      folders.push_back({std::move(key), std::move(name), std::string(leaf)});
      continue;
    }
    // Only what can be served as a file: a named pipe, a socket or a device
    // (or a link to one, or a dangling link) is left out.
    if (!e.is_regular_file(tec)) continue;
    if (hidden && !walk.rules.hiddenFiles) {
      leaveOut(leaf, LeftOut::Hidden, qint64(e.file_size(tec)));
      continue;
    }
    const qint64 size = qint64(e.file_size(tec));
    if (link) {
      // A link may lead anywhere: only a file inside the folder is listed.
      const std::string target = fs::canonical(e.path(), tec).native();
      if (tec || target.compare(0, walk.root.size(), walk.root) != 0) {
        leaveOut(leaf, LeftOut::LinksOutside, size);
        continue;
      }
    }
    if (!ReadsBack(name, leaf)) {
      leaveOut(leaf, LeftOut::NotAUrl, size);
      continue;
    }
    if (walk.rules.maxFileSize > 0 && size > walk.rules.maxFileSize) {
      leaveOut(leaf, LeftOut::TooLarge, size);
      continue;
    }
    QString key = UpperKey(name);
    files.push_back({std::move(key), std::move(name), std::string(leaf), size});
  }
  std::sort(files.begin(), files.end(), EntryLess);
  std::sort(folders.begin(), folders.end(), EntryLess);
  for (const Entry& f : files) walk.out->files.push_back({prefix + f.name, slashPrefix + f.name, f.size});
  std::string child = dir;
  if (child.empty() || child.back() != '/') child += '/';
  const std::string::size_type base = child.size();
  for (const Entry& d : folders) {
    child.resize(base);
    child += d.native;
    ListInto(walk, child, prefix + d.name + walk.sep, slashPrefix + d.name + QLatin1Char('/'),
             nativePrefix + d.native + '/');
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
  for (const ListedFile& file : ListAppFolder(folder, ListingRules(), flavour).files) out << file.path;
  return out;
}

FolderListing ListAppFolder(const QString& folder, const ListingRules& rules, qb::Flavour flavour) {
  FolderListing out;
  if (folder.isEmpty()) return out;
  const std::string native = QFile::encodeName(folder).toStdString();
  std::error_code ec;
  std::string root = fs::canonical(fs::path(native), ec).native();
  if (ec) root = native;
  if (root.empty() || root.back() != '/') root += '/';
  const Walk walk{rules, qb::Separator(flavour), root, &out};
  ListInto(walk, native, QString(), QString(), std::string());
  return out;
}

QString FolderFilePath(const QString& folder, const QString& relative) {
  if (folder.isEmpty()) return QStringLiteral("./") + relative;
  return folder.endsWith(QLatin1Char('/')) ? folder + relative : folder + QLatin1Char('/') + relative;
}

QString EscapedName(const QByteArray& name) {
  QString out;
  const auto hex = [](uint value, int width) {
    return QString::number(value, 16).rightJustified(width, QLatin1Char('0'));
  };
  qsizetype i = 0;
  while (i < name.size()) {
    const uchar b = uchar(name[i]);
    // The length of the UTF-8 sequence that starts here, 0 when none does.
    int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length > 1) {
      if (i + length > name.size()) length = 0;
      for (int k = 1; k < length; ++k)
        if ((uchar(name[i + k]) & 0xC0) != 0x80) length = 0;
    }
    char32_t c = 0;
    if (length > 0) {
      c = length == 1 ? b : char32_t(b & (0xFF >> (length + 1)));
      for (int k = 1; k < length; ++k) c = (c << 6) | (uchar(name[i + k]) & 0x3F);
      // Overlong forms, surrogates and what lies past U+10FFFF are no UTF-8.
      static constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
      if (c < smallest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) length = 0;
    }
    if (length == 0) {
      out += QStringLiteral("\\x") + hex(b, 2);
      ++i;
      continue;
    }
    const QString decoded = QString::fromUcs4(&c, 1);
    if (c == U'\\')
      out += QStringLiteral("\\\\");
    else if (c < 0x20 || c == 0x7F || QChar::category(c) == QChar::Other_Format)
      out += QStringLiteral("\\u") + hex(uint(c), 4);
    else
      out += decoded;
    i += length;
  }
  return out;
}

QString SizeText(qint64 bytes) {
  if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
  if (bytes < 1024 * 1024) return QStringLiteral("%1 KiB").arg(double(bytes) / 1024, 0, 'f', 1);
  return QStringLiteral("%1 MiB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
}

QString LeftOutMessage(const LeftOutFile& file, qint64 maxFileSize) {
  switch (file.why) {
    case LeftOut::NotAUrl:
      return QStringLiteral(
                 "\"%1\" was left out: its name is not UTF-8 text that a web address can name exactly. "
                 "Rename it to use it in the app.")
          .arg(file.shown);
    case LeftOut::TooLarge:
      return QStringLiteral("\"%1\" was left out: it is %2, over the limit of %3 for one file kept offline.")
          .arg(file.shown, SizeText(file.size), SizeText(maxFileSize));
    case LeftOut::Hidden:
      return QStringLiteral("\"%1\" was left out: hidden files are not kept offline (servers refuse many of them).")
          .arg(file.shown);
    case LeftOut::LinksOutside:
      return QStringLiteral("\"%1\" was left out: it is a symbolic link to a file outside the app's folder.")
          .arg(file.shown);
  }
  return QString();
}

}  // namespace lw::web
