/*
 * Fills a project folder from template entries, which the caller's `extract` function writes out,
 * and from the request's values and icons. Texts and icon count are checked before the first
 * write; after that each template file is extracted, then edited in place. The first failure ends
 * the run and leaves what was already written, so a folder is complete only after true. The entry
 * and density tables drive the same steps, so they must change together with them.
 */
#include "project_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "activity_names.h"
#include "app_behaviour.h"
#include "app_runtime.h"
#include "image_resample.h"
#include "kindle_libs.h"
#include "launcher_icons.h"
#include "options_menu.h"
#include "project_rules.h"
#include "template_edits.h"
#include "text_file.h"

namespace lw {
namespace {

void ensureFolder(const QString& path) {
  // One level; a failure (it exists, or its parent is missing) is ignored.
  QDir().mkdir(path);
}

// The second part has to be relative: QDir::filePath returns an absolute path unchanged, which
// would leave `folder` out.
QString under(const QString& folder, const QString& relative) { return QDir(folder).filePath(relative); }

// The edit works on lines in memory and the file is written only when it succeeds, so a refused
// edit leaves the file as extracted.
bool editFile(const QString& path, const std::function<bool(QStringList*, QString*)>& edit, QString* error) {
  QByteArray content;
  if (!qb::ReadFile(path, &content, error)) return false;
  QStringList lines = SplitLines(content);
  if (!edit(&lines, error)) return false;
  return qb::WriteLines(path, lines, error);
}

}  // namespace

QString ActivityTemplateEntry(WizardKind kind) {
  return kind == WizardKind::Kindle ? QStringLiteral("/noads/AmazonNoAds.java")
                                    : QStringLiteral("/noads/MySuperActivity.java");
}

// Pairs the template entry with its place in the project, 18 in all (three densities of six
// pictures), for example "/res/drawable-hdpi/icon_back.png" with
// "res/drawable-hdpi/icon_back.png". The second has no leading slash because under() would take it
// for an absolute path.
QList<QPair<QString, QString>> NavigationPictures() {
  QList<QPair<QString, QString>> out;
  for (const char* density : {"hdpi", "mdpi", "ldpi"})
    for (const char* name : {"icon_back", "icon_forward", "icon_home", "icon_quit", "icon_reload", "icon_stop"}) {
      const QString rel = QStringLiteral("res/drawable-%1/%2.png").arg(QLatin1String(density), QLatin1String(name));
      out.append({QLatin1Char('/') + rel, rel});
    }
  return out;
}

// Names each entry that GenerateProjectFiles extracts for this kind; an extraction added there
// needs its entry here too.
QStringList RequiredTemplateEntries(WizardKind kind) {
  QStringList entries{QStringLiteral("/noads/AndroidManifest.xml"), QStringLiteral("/noads/main.xml"),
                      ActivityTemplateEntry(kind), QStringLiteral("/res/layout/menu.xml"),
                      QStringLiteral("/res/values/strings.xml")};
  for (const auto& picture : NavigationPictures()) entries << picture.first;
  return entries;
}

// Largest first, in the order LauncherSizes documents, because GenerateProjectFiles matches
// pictures to folders by position. The sizes are 48 dp at each density: 48 pixels at mdpi, four
// times that (192) at xxxhdpi, three quarters (36) at ldpi.
QList<QPair<int, QString>> LauncherDensities() {
  return {{192, QStringLiteral("drawable-xxxhdpi")}, {144, QStringLiteral("drawable-xxhdpi")},
          {96, QStringLiteral("drawable-xhdpi")},    {72, QStringLiteral("drawable-hdpi")},
          {48, QStringLiteral("drawable-mdpi")},     {36, QStringLiteral("drawable-ldpi")}};
}

bool GenerateProjectFiles(const BuildRequest& request, const QString& projectFolder, const ExtractEntryFn& extract,
                          QString* error) {
  const Project& f = request.project;
  const BuildIcons& icons = request.icons;
  // Texts that would leave a project that cannot compile are refused here
  // too, whatever the window checked before.
  if (!CheckProjectName(f.project, error) || !CheckProjectNameClash(f.project, error) ||
      !CheckPackageName(f.packageId, error))
    return false;
  // The icon loop below indexes this list once per density, so a shorter one would be read past
  // its end. Checking here also refuses it before any file is written.
  if (icons.launcher.size() < LauncherDensities().size()) {
    if (error)
      *error = QCoreApplication::translate("ProjectGenerator",
                                           "The launcher icon set is incomplete: pick the application icon again.");
    return false;
  }

  const QString& p = projectFolder;
  const QString k = PackagePath(qb::Flavour::Linux, f.packageId);  // '/' works on every host
  const QString manifest = under(p, QStringLiteral("AndroidManifest.xml"));
  const QString activity =
      under(p, QStringLiteral("src/") + k + QLatin1Char('/') + f.project + QStringLiteral(".java"));
  const QString strings = under(p, QStringLiteral("res/values/strings.xml"));

  // ensureFolder makes one level only, so res has to exist before the folders inside it are made
  // further down.
  ensureFolder(under(p, QStringLiteral("res")));
  if (!extract(QStringLiteral("/noads/AndroidManifest.xml"), manifest, error)) return false;
  if (!extract(QStringLiteral("/noads/main.xml"), under(p, QStringLiteral("res/layout/main.xml")), error)) return false;
  // Either kind's template is written under the project's own name, since Java wants a public
  // class in a file of the same name.
  if (!extract(ActivityTemplateEntry(f.kind), activity, error)) return false;

  const QString activityName = QFileInfo(activity).fileName();
  // The three edits share one list of lines and run in this order, each on what the one before
  // left. If one fails, the rest are skipped and none of them reaches the disk.
  if (!editFile(
          activity,
          [&](QStringList* l, QString* e) {
            return EditActivityLines(f, l, activityName, e) && AddAppBehaviour(f, l, activityName, e) &&
                   AddMenuOpening(f, l, activityName, e);
          },
          error))
    return false;
  // The app's own classes beside the activity.
  const QString sources = QFileInfo(activity).absolutePath();
  if (!qb::WriteLines(QDir(sources).filePath(QLatin1String(kLinkRouterFile)), LinkRouterSourceLines(f.packageId),
                      error))
    return false;
  // Written only for a project that serves its own pages, unlike the link router above, which each
  // project gets.
  if (ServesLocalContent(f) && !qb::WriteLines(QDir(sources).filePath(QLatin1String(kLocalContentFile)),
                                               LocalContentSourceLines(f.packageId), error))
    return false;
  if (!editFile(
          manifest,
          [&](QStringList* l, QString* e) { return EditManifestLines(f, l, QStringLiteral("AndroidManifest.xml"), e); },
          error))
    return false;

  if (f.kind == WizardKind::Kindle) {
    const QString libs = under(p, QStringLiteral("libs"));
    ensureFolder(libs);
    if (!CopyKindleLibs(request.tools.webView, libs, error)) return false;
  }

  ensureFolder(under(p, QStringLiteral("res/layout")));
  ensureFolder(under(p, QStringLiteral("res/values")));
  if (!extract(QStringLiteral("/res/layout/menu.xml"), under(p, QStringLiteral("res/layout/menu.xml")), error))
    return false;
  if (!extract(QStringLiteral("/res/values/strings.xml"), strings, error)) return false;

  // All density folders are made before the navigation pictures and launcher icons that go into
  // them.
  for (const char* folder : {"res/drawable-ldpi", "res/drawable-xhdpi", "res/drawable-xxhdpi", "res/drawable-hdpi",
                             "res/drawable-mdpi", "res/drawable-xxxhdpi", "APK-Final"})
    ensureFolder(under(p, QLatin1String(folder)));

  for (const auto& picture : NavigationPictures())
    if (!extract(picture.first, under(p, picture.second), error)) return false;

  // Has to follow the extraction of strings.xml above, which would otherwise overwrite the edited
  // lines.
  if (!editFile(
          strings, [&](QStringList* l, QString* e) { return EditStringsLines(f, l, QStringLiteral("strings.xml"), e); },
          error))
    return false;

  const auto densities = LauncherDensities();
  for (int i = 0; i < densities.size(); ++i) {
    const int size = densities.at(i).first;
    QImage icon = icons.launcher.at(i);
    // A picture that already has the exact size is saved as it is, so its pixels are not softened
    // by a needless resampling.
    if (icon.width() != size || icon.height() != size) icon = qb::ResampleImage(icon, size, size);
    const QString target =
        under(p, QStringLiteral("res/") + densities.at(i).second + QStringLiteral("/ic_launcher.png"));
    if (!qb::SavePng(icon, target, error)) return false;
  }
  // Below level 26 the drawable pictures just written are the whole icon set.
  if (UsesAdaptiveIcon(TargetLevel(f))) {
    // Without the original picture the 192 pixel icon, the largest of the set, stands in; the size
    // check at the top ensures that it exists. The background is taken from this same picture, so
    // an edge colour matches the foreground drawn on it.
    const QImage picture = icons.picture.isNull() ? icons.launcher.first() : icons.picture;
    if (!WriteAdaptiveIcon(p, picture, IconBackgroundOf(f.iconBackground, picture), icons.monochrome, error))
      return false;
  }
  return true;
}

}  // namespace lw
