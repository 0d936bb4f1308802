/*
 * Registers two adb commands with a freedesktop desktop, and takes them out again. Registration
 * builds the texts of the desktop entries and the MIME package, scales a picture to a PNG icon,
 * and writes below the user's data folder what differs. It then edits mimeapps.list as a list of
 * lines, leaving other entries alone, and last starts the database tools for what changed. Removal
 * works from the same file list and undoes the default in the same text.
 */
#include "shell_menu.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include "image_resample.h"
#include "process.h"
#include "regular_file.h"
#include "text_file.h"
#include "text_rules.h"

namespace qb::quillbox {

// ---- Linux ----

QString UserDataFolder() {
  // An unset variable and an empty one both come back as empty text, and both take the fallback.
  const QString env = qEnvironmentVariable("XDG_DATA_HOME");
  if (!env.isEmpty()) return env;
  return QDir::homePath() + QStringLiteral("/.local/share");
}

QString UserConfigFolder() {
  const QString env = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (!env.isEmpty()) return env;
  return QDir::homePath() + QStringLiteral("/.config");
}

QString DesktopExecQuoted(const QString& argument) {
  // Inside a quoted argument '"', '`', '$' and '\' take a backslash; the
  // key's value then escapes every backslash once more, and a '%' that is
  // not a field code is written "%%".
  QString quoted;
  for (QChar c : argument) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
      quoted += QLatin1Char('\\');
    quoted += c;
  }
  // Must run after the loop, so that the backslashes added there are doubled too: a '$' becomes
  // "\$" and then "\\$", and a single backslash ends up as four.
  quoted.replace(QLatin1String("\\"), QLatin1String("\\\\"));
  return QLatin1Char('"') + PercentsDoubled(quoted) + QLatin1Char('"');
}

namespace {

// `exec` must come already quoted and `mimeTypes` with its closing ';', as both go in unchanged.
// Terminal=true lets the user see what adb prints; NoDisplay=true keeps the entry out of the
// application menus while it still serves as a file handler.
QStringList desktopEntry(const QString& name, const QString& exec, const QString& mimeTypes) {
  return {QStringLiteral("[Desktop Entry]"),
          QStringLiteral("Type=Application"),
          QStringLiteral("Name=") + name,
          QStringLiteral("Comment=Runs the Android Debug Bridge (adb) on the file"),
          QStringLiteral("Exec=") + exec,
          QStringLiteral("Icon=") + QLatin1String(kApkIconName),
          QStringLiteral("MimeType=") + mimeTypes,
          QStringLiteral("Terminal=true"),
          QStringLiteral("NoDisplay=true")};
}

// The desktop entries and the MIME package refer to the icon by its bare name, so the file name
// must come from the same constant. The 48x48 folder has to agree with the size the picture is
// scaled to at registration.
QString iconRelativePath() {
  return QStringLiteral("icons/hicolor/48x48/mimetypes/") + QLatin1String(kApkIconName) + QStringLiteral(".png");
}

QByteArray unixLines(const QStringList& lines) {
  QByteArray out;
  for (const QString& l : lines) out += l.toUtf8() + '\n';
  return out;
}

// Lines of a key file; `group` found or not, and the line index range.
struct GroupRange {
  // Both stay -1 when the group is absent; findKey then has an empty range and finds nothing.
  int header = -1;
  int end = -1;  // one past the group's last line
};

// Takes the first group of that name. With the lines "[A]", "x=1", "[B]", "y=2", "[C]", looking
// for B gives header 2 and end 4.
GroupRange findGroup(const QStringList& lines, const QString& group) {
  GroupRange r;
  for (int i = 0; i < lines.size(); ++i) {
    const QString t = lines[i].trimmed();
    if (r.header < 0) {
      if (t == QLatin1Char('[') + group + QLatin1Char(']')) r.header = i;
    } else if (t.startsWith(QLatin1Char('['))) {
      r.end = i;
      return r;
    }
  }
  // No further header came, so the group runs to the end of the text.
  if (r.header >= 0) r.end = int(lines.size());
  return r;
}

// Index of the first line in the group with this key, or -1. Lines without a '=' or with nothing
// before it are passed over.
int findKey(const QStringList& lines, const GroupRange& r, const QString& key) {
  for (int i = r.header + 1; i < r.end; ++i) {
    const QString t = lines[i];
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq > 0 && t.left(eq).trimmed() == key) return i;
  }
  return -1;
}

// "a\nb\n" splits into "a", "b" and an empty rest, which is dropped because joinLines puts the
// last line end back. Just one empty rest goes, so blank lines at the end of the text survive.
// Empty text gives no lines.
QStringList splitLines(const QString& text) {
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QString joinLines(const QStringList& lines) {
  return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The desktop and MIME databases are brought up to date by their tools,
// started and left alone: the window does not wait for them.
void refreshDatabases(const QString& dataFolder, bool applications, bool mime) {
  // A tool that is not found is skipped without an error: the files are in place either way.
  const QString desktopDb = FindOnPath({QStringLiteral("update-desktop-database")});
  if (applications && !desktopDb.isEmpty())
    Processes().startDetached(
        {desktopDb, {QStringLiteral("-q"), dataFolder + QStringLiteral("/applications")}, {}, {}});
  const QString mimeDb = FindOnPath({QStringLiteral("update-mime-database")});
  // On removal the icon may be deleted where no mime folder exists, hence the check.
  if (mime && !mimeDb.isEmpty() && QFileInfo::exists(dataFolder + QStringLiteral("/mime")))
    Processes().startDetached({mimeDb, {dataFolder + QStringLiteral("/mime")}, {}, {}});
}

// Writes `bytes` to `path` unless the file holds them already; `changed`
// tells whether it was written.
bool writeWhenDifferent(const QString& path, const QByteArray& bytes, bool* changed, QString* error) {
  *changed = false;
  QFile file;
  // The size is compared first, so a file of another length is not read. One that cannot be
  // opened, such as a missing file, counts as different and is written.
  if (OpenRegularFile(file, path) && file.size() == bytes.size() && file.readAll() == bytes) return true;
  file.close();
  if (!WriteFileAtomic(path, bytes, error)) return false;
  *changed = true;
  return true;
}

}  // namespace

QStringList InstallDesktopLines(const QString& adbPath) {
  // The field code %f, one file, stands outside the quotes, because field codes are not to be used
  // inside a quoted argument.
  return desktopEntry(QStringLiteral("Install Application"),
                      DesktopExecQuoted(adbPath) + QStringLiteral(" install -r %f"),
                      QLatin1String(kApkMimeType) + QLatin1Char(';'));
}

QStringList PushDesktopLines(const QString& adbPath) {
  // In the shared MIME database ordinary files of other types count as subclasses of
  // application/octet-stream, so this entry is offered for them too.
  return desktopEntry(QStringLiteral("Push to Android SD Card"),
                      DesktopExecQuoted(adbPath) + QStringLiteral(" push %f /mnt/sdcard"),
                      QStringLiteral("application/octet-stream;"));
}

QStringList MimePackageLines() {
  return {QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
          QStringLiteral("<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">"),
          QStringLiteral("  <mime-type type=\"") + QLatin1String(kApkMimeType) + QStringLiteral("\">"),
          QStringLiteral("    <comment>Android package</comment>"),
          QStringLiteral("    <icon name=\"") + QLatin1String(kApkIconName) + QStringLiteral("\"/>"),
          QStringLiteral("    <glob pattern=\"*.apk\"/>"),
          QStringLiteral("  </mime-type>"),
          QStringLiteral("</mime-info>")};
}

// Returns the text itself when nothing is to be done, which the caller compares to decide whether
// to write. Otherwise the entry goes into a new group at the end, replaces a key with an empty
// value, or is added to the existing group.
QString WithDefaultApplication(const QString& mimeApps, const QString& mimeType, const QString& desktopFile) {
  QStringList lines = splitLines(mimeApps);
  const QString group = QStringLiteral("Default Applications");
  GroupRange r = findGroup(lines, group);
  const QString entry = mimeType + QLatin1Char('=') + desktopFile + QLatin1Char(';');
  if (r.header < 0) {
    if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
    lines << QLatin1Char('[') + group + QLatin1Char(']') << entry;
    return joinLines(lines);
  }
  const int at = findKey(lines, r, mimeType);
  if (at >= 0) {
    // A default already named (ours, or the user's own choice) stays.
    if (!lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1).trimmed().isEmpty()) return mimeApps;
    // The key is there without a value; filling that line avoids naming the key twice in the
    // group.
    lines[at] = entry;
  } else {
    // Directly below the header the entry is sure to belong to this group, whatever follows it.
    lines.insert(r.header + 1, entry);
  }
  return joinLines(lines);
}

// Takes only `desktopFile` out of the key's list: "type=ours;other;" becomes "type=other;", while
// "type=ours;" loses its whole line. The group header stays even when its last entry goes.
QString WithoutDefaultApplication(const QString& mimeApps, const QString& mimeType, const QString& desktopFile) {
  QStringList lines = splitLines(mimeApps);
  const GroupRange r = findGroup(lines, QStringLiteral("Default Applications"));
  if (r.header < 0) return mimeApps;
  const int at = findKey(lines, r, mimeType);
  if (at < 0) return mimeApps;
  const QString value = lines[at].mid(lines[at].indexOf(QLatin1Char('=')) + 1).trimmed();
  QStringList apps = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  // Nothing removed means the key names other applications only, so the text goes back untouched.
  if (!apps.removeAll(desktopFile)) return mimeApps;
  if (apps.isEmpty())
    lines.removeAt(at);
  else
    lines[at] = mimeType + QLatin1Char('=') + apps.join(QLatin1Char(';')) + QLatin1Char(';');
  return joinLines(lines);
}

// The order matters: registration picks the files by index, and removal counts the first two as
// applications and the rest as MIME data. A new entry needs both adjusted.
QStringList ShellMenuFiles() {
  return {QStringLiteral("applications/") + QLatin1String(kInstallDesktopFile),
          QStringLiteral("applications/") + QLatin1String(kPushDesktopFile),
          QStringLiteral("mime/packages/") + QLatin1String(kMimePackageFile), iconRelativePath()};
}

bool RegisterShellMenuFreedesktop(const QString& adbPath, const QString& iconSource, QString* error) {
  // Checked before anything is made: a line break in the path would end the Exec line and turn the
  // rest into lines of its own in the desktop entry.
  for (QChar c : adbPath)
    if (c.unicode() < 32) {
      if (error)
        *error =
            QCoreApplication::translate("ShellMenu", "The ADB path holds a control character: \"%1\"").arg(adbPath);
      return false;
    }
  const QString data = UserDataFolder();
  const QStringList files = ShellMenuFiles();
  for (const QString& f : files) QDir().mkpath(QFileInfo(data + QLatin1Char('/') + f).absolutePath());
  // Only what is missing or differs is written, so a registration made at
  // every start changes nothing once it is in place.
  bool install = false, push = false, mime = false, icon = false;
  if (!writeWhenDifferent(data + QLatin1Char('/') + files[0], unixLines(InstallDesktopLines(adbPath)), &install,
                          error) ||
      !writeWhenDifferent(data + QLatin1Char('/') + files[1], unixLines(PushDesktopLines(adbPath)), &push, error) ||
      !writeWhenDifferent(data + QLatin1Char('/') + files[2], unixLines(MimePackageLines()), &mime, error))
    return false;
  const QImage picture = LoadPicture(iconSource);
  // A picture that cannot be loaded is no failure; the commands are registered without writing an
  // icon.
  if (!picture.isNull()) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!ResampleImage(picture, 48, 48).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG")) {
      if (error) *error = QCoreApplication::translate("ShellMenu", "Cannot encode \"%1\" as PNG").arg(iconSource);
      return false;
    }
    if (!writeWhenDifferent(data + QLatin1Char('/') + files[3], png, &icon, error)) return false;
  }

  // The default for .apk files is set only where none is named; one the
  // user chose is never replaced.
  const QString config = UserConfigFolder();
  QDir().mkpath(config);
  const QString listPath = config + QStringLiteral("/mimeapps.list");
  QByteArray old;
  // A missing list counts as empty text. One that exists but cannot be read ends the registration,
  // since going on would replace the user's list with our entry alone.
  if (QFileInfo::exists(listPath) && !ReadFile(listPath, &old, error)) return false;
  const QString text = QString::fromUtf8(old);
  const QString updated = WithDefaultApplication(text, QLatin1String(kApkMimeType), QLatin1String(kInstallDesktopFile));
  // (The desktop's own list, written through a link the user made to it.)
  if (updated != text && !WriteFileAtomic(listPath, updated.toUtf8(), error, Links::Follow)) return false;
  // With nothing written both flags are false and no tool is started.
  refreshDatabases(data, install || push, mime || icon);
  return true;
}

void RemoveShellMenuFreedesktop() {
  const QString data = UserDataFolder();
  const QStringList files = ShellMenuFiles();
  bool applications = false, mime = false;
  // remove succeeds only for a file that was there, so the flags tell which database has changed.
  // The folders are left, as other programs' files may lie in them.
  for (int i = 0; i < files.size(); ++i)
    if (QFile::remove(data + QLatin1Char('/') + files[i])) (i < 2 ? applications : mime) = true;
  const QString listPath = UserConfigFolder() + QStringLiteral("/mimeapps.list");
  QByteArray old;
  if (QFileInfo::exists(listPath) && ReadFile(listPath, &old)) {
    const QString text = QString::fromUtf8(old);
    const QString updated =
        WithoutDefaultApplication(text, QLatin1String(kApkMimeType), QLatin1String(kInstallDesktopFile));
    // A failed write is not reported; the files are already deleted and the refresh below still
    // runs.
    if (updated != text) WriteFileAtomic(listPath, updated.toUtf8(), nullptr, Links::Follow);
  }
  refreshDatabases(data, applications, mime);
}

}  // namespace qb::quillbox
