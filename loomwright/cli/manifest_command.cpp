// "Loomwright manifest firefox|chrome|amazon|pwa --out <folder> [options]": the
// web-app windows' fields as options, checked and written by the same
// functions the windows use. Every problem is reported before anything is
// written; the first failing write ends the run.
#include "manifest_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QVector>
#include <algorithm>
#include <functional>

#include "check.h"
#include "loomwright_command.h"
#include "image_resample.h"
#include "platform.h"
#include "webapp_forms.h"

namespace lw::cli {

using namespace qb::cli;

namespace {

struct Kind {
  const char* name;
  const char* summary;
  QVector<Option> options;
  QStringList notes = {};  // lines of the help below the options
};

const QVector<Kind>& Kinds() {
  static const QVector<Kind> kinds = {
      {"firefox",
       "Firefox OS manifest.webapp, icons and offline cache",
       {
           {"out", Takes::Value, "<folder>", "existing folder to write into (required)"},
           {"name", Takes::Value, "<text>", "app name (required)"},
           {"description", Takes::Value, "<text>", "short app description (required)"},
           {"launch-path", Takes::Value, "<path>",
            "main HTML file or server folder inside the app (default index.html)"},
           {"orientation", Takes::Value, "<both|landscape|portrait>", "orientation (default both)"},
           {"no-fullscreen", Takes::Flag, "", "do not run in fullscreen"},
           {"offline-cache", Takes::Flag, "", "write offline.appcache listing the folder's files"},
           {"icon", Takes::Value, "<picture>",
            "square picture, at least 128x128, to make the icons from (default Res/EmptyApp.png)"},
           {"developer", Takes::Value, "<name>", "developer name (required)"},
           {"developer-url", Takes::Value, "<address>", "developer website, with http:// or https:// (required)"},
           {"geolocation", Takes::OptionalValue, "[=<reason>]", "ask for geolocation; the reason is required"},
           {"storage", Takes::OptionalValue, "[=<reason>]", "ask for storage; the reason is required"},
       }},
      {"chrome",
       "Chrome app manifest.json and icons",
       {
           {"out", Takes::Value, "<folder>", "existing folder to write into (required)"},
           {"name", Takes::Value, "<text>", "app name (required)"},
           {"description", Takes::Value, "<text>", "short description"},
           {"support-url", Takes::Value, "<address>", "web app support address, http:// or https://"},
           {"location", Takes::Value, "<address|file>",
            "http:// or https:// address of the app (required), or with --local its HTML file (default "
            "index.html)"},
           {"local", Takes::Flag, "", "the app is a local HTML file beside the manifest"},
           {"offline", Takes::Flag, "", "works offline"},
           {"icon", Takes::Value, "<picture>",
            "square picture, at least 128x128, to make the icons from (default Res/EmptyApp.png)"},
       }},
      {"amazon",
       "Amazon web-app-manifest.json",
       {
           {"out", Takes::Value, "<folder>", "existing folder to write into (required)"},
           {"key", Takes::Value, "<key>", "verification key from the Amazon developer portal (required)"},
           {"launch-path", Takes::Value, "<path>", "main app file (default index.html)"},
           {"author", Takes::Value, "<name>", "developer name (required)"},
           {"geolocation", Takes::Flag, "", "ask for geolocation (needs HTTPS)"},
           {"purchases", Takes::Flag, "", "ask for in-app purchases (needs HTTPS)"},
           {"authentication", Takes::Flag, "", "ask for authentication (needs HTTPS)"},
       },
       {web::AmazonTargetNote()}},
      {"pwa",
       "installable web app: manifest.webmanifest, icons and service worker",
       {
           {"out", Takes::Value, "<folder>", "the app's existing folder to write into (required)"},
           {"name", Takes::Value, "<text>", "app name (required)"},
           {"short-name", Takes::Value, "<text>", "name under the home-screen icon (12 characters or fewer advised)"},
           {"description", Takes::Value, "<text>", "what the app does"},
           {"start-page", Takes::Value, "<path>", "start page inside the app's folder (default index.html)"},
           {"scope", Takes::Value, "<path>",
            "the part of the folder that is the app (default ./, all of it); from the site's root (/app/) it names "
            "the app folder's address"},
           {"display", Takes::Value, "<standalone|fullscreen|minimal-ui|browser>",
            "how it opens (default standalone; browser is not installable)"},
           {"orientation", Takes::Value, "<any|natural|portrait|landscape[-primary|-secondary]>",
            "orientation (default any)"},
           {"theme-color", Takes::Value, "<colour>",
            "CSS colour of the title bar: #rrggbb, #rgb, a name, rgb(...) (default #ffffff)"},
           {"background-color", Takes::Value, "<colour>",
            "CSS colour of the splash screen and behind the maskable icon (default #ffffff)"},
           {"lang", Takes::Value, "<tag>", "language of the name and description, e.g. en or pt-BR"},
           {"id", Takes::Value, "<path>",
            "the app's lasting identity, which browsers resolve against the start page's origin: give the start "
            "page's path from the site's root, e.g. /app/index.html (default: that path when --scope is given from "
            "the root, else the start page's address)"},
           {"icon", Takes::Value, "<picture>",
            "square picture, at least 144x144 (512x512 or more advised), to make the icons from (default "
            "Res/EmptyApp.png)"},
           {"service-worker", Takes::Flag, "", "write sw.js, which keeps the folder's files for offline use"},
           {"max-file-size", Takes::Value, "<size>",
            "leave larger files out of sw.js, with a warning: bytes, or with K or M (default 2M)"},
           {"replace-service-worker", Takes::Flag, "", "replace a sw.js that Loomwright did not write"},
           {"edit-start-page", Takes::Flag, "", "add the missing manifest and service worker lines after <head>"},
       },
       {QStringLiteral("Serve the folder over HTTPS. The Microsoft Store takes the app through Partner Center;"),
        QStringLiteral("for Google Play, build it with the Android wizard.")}},
  };
  return kinds;
}

const Kind* FindKind(const QString& name) {
  for (const Kind& kind : Kinds())
    if (name == QLatin1String(kind.name)) return &kind;
  return nullptr;
}

QString KindNames() {
  QStringList names;
  for (const Kind& kind : Kinds()) names << QLatin1String(kind.name);
  return names.join(QLatin1String(", "));
}

using Given = GivenOptions;

QString Text(const Given& given, const char* name, const QString& fallback = QString()) {
  return OptionValue(given, QLatin1String(name), fallback);
}

bool Has(const Given& given, const char* name) { return given.contains(QLatin1String(name)); }


// The folder written into must exist already, as a folder picked in the
// windows does; a mistyped path is not made into a new folder.
bool CheckOutFolder(const Given& given, QString* error) {
  if (!Has(given, "out"))
    return qb::Fail(error, QStringLiteral("The folder to write into is missing: give it with --out <folder>."));
  const QString out = Text(given, "out");
  const QFileInfo folder(out);
  if (folder.exists() && !folder.isDir())
    return qb::Fail(
        error, QStringLiteral("\"%1\" is a file; --out needs an existing folder.").arg(QDir::toNativeSeparators(out)));
  if (!folder.isDir())
    return qb::Fail(error, QStringLiteral("The folder \"%1\" does not exist; --out needs an existing folder.")
                               .arg(QDir::toNativeSeparators(out)));
  return true;
}

// The icons, made from --icon or, without it, from the windows' default
// picture. A picked picture is checked as the windows check it; a missing
// default picture leaves the list empty, and `checkIcons` then refuses.
QVector<QImage> ReadIcons(const Given& given, bool (*checkPicture)(const QSize&, QString*),
                          QVector<QImage> (*makeIcons)(const QImage&),
                          bool (*checkIcons)(const QVector<QImage>&, QString*), QStringList* problems) {
  if (Has(given, "icon")) {
    QString error;
    const QImage picture = qb::LoadPicture(Text(given, "icon"), &error);
    if (picture.isNull()) {
      *problems << error;
      return {};
    }
    if (QString problem; !checkPicture(picture.size(), &problem)) {
      *problems << problem;
      return {};
    }
    return makeIcons(picture);
  }
  QVector<QImage> icons = makeIcons(qb::LoadPicture(web::DefaultIconPicturePath()));
  if (QString problem; !checkIcons(icons, &problem))
    *problems << problem << QStringLiteral("Give the icon picture with --icon <picture>.");
  return icons;
}

web::PwaManifestFields PwaFields(const Given& given, QStringList* problems) {
  web::PwaManifestFields f;
  f.name = Text(given, "name");
  f.shortName = Text(given, "short-name");
  f.description = Text(given, "description");
  f.startPage = Text(given, "start-page", f.startPage);
  f.scope = Text(given, "scope");
  f.display = Text(given, "display", f.display);
  f.orientation = Text(given, "orientation", f.orientation);
  f.themeColor = Text(given, "theme-color", f.themeColor);
  f.backgroundColor = Text(given, "background-color", f.backgroundColor);
  f.lang = Text(given, "lang");
  f.id = Text(given, "id");
  f.serviceWorker = Has(given, "service-worker");
  f.editStartPage = Has(given, "edit-start-page");
  f.replaceServiceWorker = Has(given, "replace-service-worker");
  if (Has(given, "max-file-size"))
    if (QString problem; !web::ReadFileSize(Text(given, "max-file-size"), &f.maxFileSize, &problem))
      *problems << problem;
  *problems << web::PwaProblems(f);
  return f;
}

// The picture of the icons: --icon or the windows' default picture.
QImage ReadPwaPicture(const Given& given, QStringList* problems) {
  QString error;
  const bool picked = Has(given, "icon");
  const QImage picture = qb::LoadPicture(picked ? Text(given, "icon") : web::DefaultIconPicturePath(), &error);
  if (picture.isNull()) {
    *problems << error;
    if (!picked) *problems << QStringLiteral("Give the icon picture with --icon <picture>.");
    return picture;
  }
  if (QString problem; !web::CheckPwaIconPicture(picture.size(), &problem)) *problems << problem;
  return picture;
}

web::FirefoxManifestFields FirefoxFields(const Given& given, QStringList* problems) {
  web::FirefoxManifestFields f;
  f.appName = Text(given, "name");
  f.description = Text(given, "description");
  f.launchPath = Text(given, "launch-path", QStringLiteral("index.html"));
  f.developerName = Text(given, "developer");
  // The window starts this field at "http://www." for the user to finish;
  // here a missing address is left empty, so the check reports it.
  f.developerUrl = Text(given, "developer-url");
  f.useGeolocation = Has(given, "geolocation");
  f.geolocationReason = Text(given, "geolocation");
  f.useStorage = Has(given, "storage");
  f.storageReason = Text(given, "storage");
  f.offlineCache = Has(given, "offline-cache");
  f.fullscreen = !Has(given, "no-fullscreen");
  const QString orientation = Text(given, "orientation", QStringLiteral("both"));
  const QStringList orientations = {QStringLiteral("both"), QStringLiteral("landscape"), QStringLiteral("portrait")};
  f.orientation = int(orientations.indexOf(orientation));
  if (f.orientation < 0)
    *problems << QStringLiteral("Unknown orientation \"%1\": both, landscape or portrait.").arg(orientation);
  for (const web::FieldProblem& problem : web::FirefoxFieldProblems(f)) *problems << problem.message;
  return f;
}

web::ChromeManifestFields ChromeFields(const Given& given) {
  // Choosing "Local File" in the window puts index.html into the location;
  // a web address without "://" gets "http://" in front when written.
  web::ChromeManifestFields f;
  f.name = Text(given, "name");
  f.description = Text(given, "description");
  f.supportUrl = Text(given, "support-url");
  f.localFile = Has(given, "local");
  f.location = Text(given, "location", f.localFile ? QStringLiteral("index.html") : QString());
  f.offline = Has(given, "offline");
  return f;
}

web::AmazonManifestFields AmazonFields(const Given& given, QStringList* problems) {
  web::AmazonManifestFields f;
  f.verificationKey = Text(given, "key");
  f.launchPath = Text(given, "launch-path", QStringLiteral("index.html"));
  f.author = Text(given, "author");
  f.geolocation = Has(given, "geolocation");
  f.purchases = Has(given, "purchases");
  f.authentication = Has(given, "authentication");
  *problems << web::AmazonFieldProblems(f);
  // The window's key field takes no more than this; a longer key is a
  // mistake in what was pasted, not something to cut short silently.
  if (f.verificationKey.size() > web::kAmazonKeyLength)
    *problems << QStringLiteral("The verification key has more than %1 characters.").arg(web::kAmazonKeyLength);
  return f;
}

QStringList FilePaths(const QString& folder, const QStringList& names) {
  QStringList paths;
  const QDir dir(folder);
  for (const QString& name : names) paths << QDir::toNativeSeparators(QFileInfo(dir.filePath(name)).absoluteFilePath());
  return paths;
}


}  // namespace

QStringList ManifestHelpLines() {
  QVector<QPair<QString, QString>> rows;
  for (const Kind& kind : Kinds()) {
    rows.append({QStringLiteral("manifest %1 --out <folder> [options]").arg(QLatin1String(kind.name)),
                 QLatin1String(kind.summary)});
    for (const Option& option : kind.options)
      if (QLatin1String(option.name) != QLatin1String("out"))
        rows.append({QStringLiteral("  ") + OptionUsage(option), QLatin1String(option.help)});
    for (const QString& note : kind.notes.join(QLatin1Char('\r')).split(QLatin1Char('\r'))) {
      // A note stands in the column of the descriptions.
      if (!note.isEmpty()) rows.append({QString(), note});
    }
  }
  return AlignedRows(rows);
}

QString ManifestCommand::name() const { return QStringLiteral("manifest"); }

QStringList ManifestCommand::helpLines() const {
  QStringList lines{
      QCoreApplication::translate("CommandLine",
                                  "  Loomwright manifest firefox|chrome|amazon|pwa --out <folder> [options]"),
      QCoreApplication::translate("CommandLine",
                                  "      Writes a web app's manifest (and its icons) as the web-app windows do."),
  };
  for (const QString& line : ManifestHelpLines()) lines << QStringLiteral("    ") + line;
  return lines;
}

QString ManifestCommand::ownHelp() const { return ManifestHelpLines().join(QLatin1Char('\n')); }

int ManifestCommand::run(const QStringList& arguments, CommandLineIo& io) const {
  const Output output(io);
  const Kind* kind = arguments.isEmpty() ? nullptr : FindKind(arguments[0]);
  if (!kind) {
    return output.fail(
        BadInput, {arguments.isEmpty()
                       ? QStringLiteral("Which manifest? Give one of: %1.").arg(KindNames())
                       : QStringLiteral("Unknown manifest \"%1\"; give one of: %2.").arg(arguments[0], KindNames()),
                   QStringLiteral("Loomwright manifest --help lists the options.")});
  }

  QStringList problems;
  const Given givenOptions =
      ReadOptions(kind->options, QLatin1String(kind->name), arguments.mid(1), nullptr, &problems);
  // A folder named ":app" is that folder, not one of Qt's resources.
  Given given = givenOptions;
  if (Has(given, "out") && Text(given, "out").startsWith(QLatin1Char(':')))
    given.insert(QStringLiteral("out"), {QStringLiteral("./") + Text(given, "out")});
  if (QString outProblem; !CheckOutFolder(given, &outProblem)) problems << outProblem;
  const QString folder = Text(given, "out");
  const QString name = QLatin1String(kind->name);

  // Checks first, all of them; the write runs only when none failed.
  std::function<bool(QString*)> write;
  QStringList written;
  if (name == QLatin1String("firefox")) {
    const auto fields = FirefoxFields(given, &problems);
    const auto icons =
        ReadIcons(given, web::CheckFirefoxIconPicture, web::MakeFirefoxIcons, web::CheckFirefoxIcons, &problems);
    write = [=, &output](QString* error) {
      QStringList warnings;
      const bool ok = web::WriteFirefoxApp(fields, icons, folder, qb::HostFlavour(), error, &warnings);
      for (const QString& warning : warnings) output.warn(QStringLiteral("Warning: ") + warning);
      return ok;
    };
    if (fields.offlineCache) written << QStringLiteral("offline.appcache");
    written << web::FirefoxIconFileNames() << QStringLiteral("manifest.webapp");
  } else if (name == QLatin1String("chrome")) {
    const auto fields = ChromeFields(given);
    problems << web::ChromeFieldProblems(fields);
    const auto icons =
        ReadIcons(given, web::CheckChromeIconPicture, web::MakeChromeIcons, web::CheckChromeIcons, &problems);
    write = [=](QString* error) { return web::WriteChromeApp(fields, icons, folder, error); };
    written << QStringLiteral("manifest.json") << web::ChromeIconFileNames();
  } else if (name == QLatin1String("pwa")) {
    const auto fields = PwaFields(given, &problems);
    const QImage picture = ReadPwaPicture(given, &problems);
    if (problems.isEmpty() && fields.serviceWorker && !fields.replaceServiceWorker &&
        web::HasForeignServiceWorker(folder))
      problems << web::ForeignServiceWorkerMessage(folder);
    if (!problems.isEmpty()) return output.fail(BadInput, problems);
    for (const QString& warning : web::PwaWarnings(fields, picture.size()))
      output.warn(QStringLiteral("Warning: ") + warning);
    web::PwaWriteResult result;
    QString error;
    if (!web::WritePwaApp(fields, picture, folder, &result, &error)) return output.fail(ToolFailed, error);
    for (const QString& note : result.notes + result.warnings) output.warn(QStringLiteral("Warning: ") + note);
    for (const QString& path : FilePaths(folder, result.written)) output.line(path);
    if (fields.serviceWorker) output.say(web::PwaCacheSummary(result));
    output.say(web::PwaStartPageNote(fields, result));
    for (const QString& line : web::PwaStartPageLinesToAdd(fields, result)) output.line(QStringLiteral("  ") + line);
    for (const QString& line : result.servedTypes) output.say(line);
    return Success;
  } else {
    const auto fields = AmazonFields(given, &problems);
    write = [=](QString* error) { return web::WriteAmazonApp(fields, folder, error); };
    written << QStringLiteral("web-app-manifest.json");
  }
  if (!problems.isEmpty()) return output.fail(BadInput, problems);
  QString error;
  if (!write(&error)) return output.fail(ToolFailed, error);
  for (const QString& path : FilePaths(folder, written)) output.line(path);
  return Success;
}

}  // namespace lw::cli
