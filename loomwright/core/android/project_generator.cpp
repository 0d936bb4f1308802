#include "project_generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <iterator>

#include "activity_names.h"
#include "app_behaviour.h"
#include "app_runtime.h"
#include "check.h"
#include "edge_to_edge.h"
#include "image_resample.h"
#include "kindle_libs.h"
#include "launcher_icons.h"
#include "options_menu.h"
#include "project_file.h"
#include "project_folders.h"
#include "text_file.h"
#include "text_rules.h"

namespace lw {
namespace {

bool isAsciiLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const QSet<QString>& javaReserved() {
  static const QSet<QString> words = {
      "abstract", "assert",    "boolean",  "break",      "byte",      "case",       "catch",    "char",
      "class",    "const",     "continue", "default",    "do",        "double",     "else",     "enum",
      "extends",  "final",     "finally",  "float",      "for",       "goto",       "if",       "implements",
      "import",   "instanceof", "int",     "interface",  "long",      "native",     "new",      "package",
      "private",  "protected", "public",   "return",     "short",     "static",     "strictfp", "super",
      "switch",   "synchronized", "this",  "throw",      "throws",    "transient",  "try",      "void",
      "volatile", "while",     "true",     "false",      "null",      "_"};
  return words;
}

// Contextual keywords that Java refuses as the name of a class, while they
// stay ordinary identifiers everywhere else (package names included).
const QSet<QString>& javaTypeRestricted() {
  static const QSet<QString> words = {"var", "yield", "record", "sealed", "permits"};
  return words;
}

// A text of ASCII letters, digits and '_' that starts with a letter (or '_'
// when `className`) and is no reserved word; a class name is no restricted
// type name either.
bool isIdentifier(const QString& text, bool className) {
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  if (!isAsciiLetter(first) && !(className && first == QLatin1Char('_'))) return false;
  for (QChar c : text)
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_')) return false;
  if (className && javaTypeRestricted().contains(text)) return false;
  return !javaReserved().contains(text);
}

void ensureFolder(const QString& path) {
  // One level; a failure (it exists, or its parent is missing) is ignored.
  QDir().mkdir(path);
}

QString under(const QString& folder, const QString& relative) { return QDir(folder).filePath(relative); }

bool editFile(const QString& path, const std::function<bool(QStringList*, QString*)>& edit, QString* error) {
  QByteArray content;
  if (!qb::ReadFile(path, &content, error)) return false;
  QStringList lines = SplitLines(content);
  if (!edit(&lines, error)) return false;
  return qb::WriteLines(path, lines, error);
}

}  // namespace

QString ProjectFolder(qb::Flavour flavour, const QString& workspace, const QString& project) {
  return workspace + qb::Separator(flavour) + project;
}

QString PackagePath(qb::Flavour flavour, const QString& packageId) {
  QString k = packageId;
  k.replace(QLatin1Char('.'), qb::Separator(flavour));
  return k;
}

int MinimumApiLevel(WizardKind kind) { return kind == WizardKind::Kindle ? 17 : 8; }

QString TargetMissingMessage(WizardKind kind) {
  if (kind == WizardKind::Kindle)
    return QStringLiteral(
        "Android target is not specified! It must be at least \"android-17\"\rDownload and install Jelly Bean 4.2.2 "
        "or newer SDK Platform.");
  return QStringLiteral(
      "Android target is not specified! It must be at least \"android-8\"\rDownload and install Froyo 2.2 or newer "
      "SDK Platform.");
}

QString TargetTooLowMessage(WizardKind kind) {
  if (kind == WizardKind::Kindle)
    return QStringLiteral(
        "Android API Level is less than 17\ror not specified. Please install Jelly Bean 4.2 or newer SDK Platform.");
  return QStringLiteral(
      "Android API Level is less than 8\ror not specified. Please install Froyo 2.2 or newer SDK Platform.");
}

QString TargetPlatformName(const ProjectFields& fields) {
  static const QRegularExpression extension(QStringLiteral("\\d-(ext\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = extension.match(fields.target);
  if (!m.hasMatch()) return QStringLiteral("android-%1").arg(fields.apiLevel);
  return QStringLiteral("android-%1-%2").arg(fields.apiLevel).arg(m.captured(1).toLower());
}

bool IsJavaIdentifier(const QString& text) { return isIdentifier(text, true); }

bool IsJavaPackageName(const QString& text) {
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() < 2) return false;
  for (const QString& part : parts)
    if (!isIdentifier(part, false)) return false;
  return true;
}

bool CheckProjectName(const QString& project, QString* error) {
  if (IsJavaIdentifier(project)) return true;
  return qb::Fail(error, QStringLiteral("Invalid project name \"%1\"!\rIt is also the Java class name of the activity: it "
                                        "must start with an ASCII letter (A to Z, a to z) or \"_\", hold only ASCII "
                                        "letters, digits and \"_\" (no dot) and must not be a Java keyword.")
                             .arg(project));
}

bool CheckPackageName(const QString& packageId, QString* error) {
  if (IsJavaPackageName(packageId)) return true;
  QString message = QStringLiteral("Invalid package name \"%1\"!\rEvery part between the dots must start with an "
                                   "ASCII letter (A to Z, a to z), hold only ASCII letters, digits and \"_\" (no "
                                   "\"-\") and must not be a Java keyword, like \"com.example.app\".")
                        .arg(packageId);
  // A letter of the user's own language is the refusal least expected:
  // it is named, with why it cannot simply be left out.
  for (QChar c : packageId)
    if (c.isLetter() && c.unicode() >= 128) {
      message += QStringLiteral("\r\"%1\" is a letter outside ASCII. Leaving it out would give another name, and "
                                "a published package name can never change: choose the name you mean to keep.")
                     .arg(c);
      break;
    }
  return qb::Fail(error, message);
}

QList<ProjectFieldProblem> ProjectFieldProblems(const ProjectFields& fields, WizardKind kind) {
  QList<ProjectFieldProblem> problems;
  if (QString problem; !CheckProjectName(fields.project, &problem) || !CheckProjectNameClash(fields.project, &problem) ||
                       !CheckProjectNameLength(fields.project, &problem))
    problems.append({ProjectField::Project, problem});
  if (!fields.packageId.contains(QLatin1Char('.')))
    problems.append({ProjectField::PackageId,
                     QCoreApplication::translate("ProjectGenerator",
                                                 "Invalid package name format!\rIt must be reverse DNS style like "
                                                 "\"com.example.app\" or \"john.smith.tetris\"")});
  else if (QString problem; !CheckPackageName(fields.packageId, &problem) || !CheckPackageFolders(fields, &problem))
    problems.append({ProjectField::PackageId, problem});
  if (fields.apiLevel < MinimumApiLevel(kind)) problems.append({ProjectField::Target, TargetTooLowMessage(kind)});
  const auto blank = [](const QString& text) { return qb::TrimBlanks(text, qb::Trimmed::BlanksAndControls).isEmpty(); };
  if (blank(fields.workspace))
    problems.append({ProjectField::Workspace, QCoreApplication::translate("ProjectGenerator", "No project path not specified!")});
  if (blank(fields.appName))
    problems.append({ProjectField::AppName, QCoreApplication::translate("ProjectGenerator", "Application name not specified!")});
  if (fields.versionCode < 1 || fields.versionCode > kMaxVersionCode)
    problems.append({ProjectField::VersionCode,
                     QCoreApplication::translate("ProjectGenerator",
                                                 "The version code must be a whole number from 1 to %1, not \"%2\".")
                         .arg(kMaxVersionCode)
                         .arg(fields.versionCode)});
  if (QString problem; !CheckVersionName(fields.versionName, &problem))
    problems.append({ProjectField::VersionName, problem});
  return problems;
}

QString AndroidResourceText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '\\': out += QStringLiteral("\\\\"); break;
      case '\'': out += QStringLiteral("\\'"); break;
      case '"': out += QStringLiteral("\\\""); break;
      case '\n': out += QStringLiteral("\\n"); break;
      case '\t': out += QStringLiteral("\\t"); break;
      case '\r': break;
      case '@':
      case '?':
        if (i == 0) out += QLatin1Char('\\');
        out += c;
        break;
      default:
        if (c.unicode() < 32) break;  // not allowed in XML 1.0
        out += c;
    }
  }
  return out;
}

QString XmlAttributeText(const QString& text) {
  QString out;
  for (QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); break;
      case '<': out += QStringLiteral("&lt;"); break;
      case '>': out += QStringLiteral("&gt;"); break;
      case '"': out += QStringLiteral("&quot;"); break;
      default:
        if (c.unicode() < 32) break;
        out += c;
    }
  }
  return out;
}

QStringList SplitLines(const QByteArray& content) {
  QString text = QString::fromUtf8(content);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines;
  int start = 0;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      lines << text.mid(start, i - start);
      if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines << text.mid(start);
  return lines;
}

bool ReplaceLine(QStringList* lines, int number, const QString& text, const QString& what, QString* error) {
  if (number < 1 || number > lines->size()) {
    if (error)
      *error = QCoreApplication::translate("ProjectGenerator",
                                           "Can't replace line %1 of \"%2\": the file has only %3 lines.")
                   .arg(number)
                   .arg(what)
                   .arg(lines->size());
    return false;
  }
  (*lines)[number - 1] = text;
  return true;
}

bool EditActivityLines(WizardKind kind, const ProjectFields& f, QStringList* lines, const QString& what,
                       QString* error) {
  const bool kindle = kind == WizardKind::Kindle;
  const QString finish = QString(16, QLatin1Char(' ')) + f.project + QStringLiteral(".this.finish(); ");
  const QString clearCache =
      f.noCache ? QStringLiteral("    webView.clearCache(true);") : QStringLiteral("    webView.clearCache(false);");
  if (!ReplaceLine(lines, 1, QStringLiteral("package ") + f.packageId + QLatin1Char(';'), what, error)) return false;
  if (!ReplaceLine(lines, kindle ? 21 : 20, QStringLiteral("public class ") + f.project + QStringLiteral(" extends Activity{"),
                   what, error))
    return false;
  if (!ReplaceLine(lines, kindle ? 167 : 150, finish, what, error)) return false;
  if (!kindle && f.apiLevel >= 18 &&
      !ReplaceLine(lines, 38, QStringLiteral("//No plugins support for API 18+"), what, error))
    return false;
  if (f.hideMenu && !ReplaceLine(lines, kindle ? 80 : 63, QStringLiteral("//No menu"), what, error)) return false;
  return ReplaceLine(lines, kindle ? 190 : 167, clearCache, what, error) &&
         AddSystemBarsPadding(f, lines, what, error);
}

void FitManifestToApiLevel(int apiLevel, QStringList* lines) {
  struct Since {
    const char* name;
    int level;
  };
  static const Since attributes[] = {{"hardwareAccelerated", 11}};
  static const QRegularExpression changesValue(QStringLiteral("(android:configChanges\\s*=\\s*\")([^\"]*)\""));
  for (QString& line : *lines) {
    const QString before = line;
    for (const Since& a : attributes) {
      if (apiLevel >= a.level) continue;
      const QRegularExpression attribute(QStringLiteral("\\s*android:%1\\s*=\\s*\"[^\"]*\"").arg(QLatin1String(a.name)));
      line.remove(attribute);
    }
    if (line != before && line.trimmed().isEmpty()) line.clear();
    const QRegularExpressionMatch m = changesValue.match(line);
    if (!m.hasMatch()) continue;
    QStringList kept;
    for (const QString& value : m.captured(2).split(QLatin1Char('|'))) {
      if (apiLevel >= ConfigChangeLevel(value.trimmed())) kept << value;
    }
    line.replace(m.capturedStart(2), m.capturedLength(2), kept.join(QLatin1Char('|')));
  }
}

QString ApplicationThemeLine(const ProjectFields& f) {
  // The theme: without a title, or with the action bar that opens the
  // options menu (options_menu.h).
  QString theme = QStringLiteral("\tandroid:theme=\"@android:style/%1\"> ").arg(ApplicationTheme(f));
  // From API 28 on a platform loads no http:// address unless the app
  // allows clear text; only such an address gets the setting.
  if (f.apiLevel >= 28 && f.contentUrl.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
    theme.insert(1, QStringLiteral("android:usesCleartextTraffic=\"true\" "));
  // A game is exempt from the large-screen overrides of Android 16.
  if (HasGameCategory(f)) theme.insert(1, QStringLiteral("android:appCategory=\"game\" "));
  return theme;
}

QString ActivityStartLine(const ProjectFields& f) {
  QString activity = QStringLiteral("         <activity android:name=") + qb::QuoteText(f.project);
  // From API 31 on an activity with an intent filter must say whether
  // other apps may start it; the launcher must.
  if (f.apiLevel >= 31) activity += QStringLiteral(" android:exported=\"true\"");
  if (const QString orientation = ScreenOrientationFor(f.orientation, f.apiLevel); !orientation.isEmpty())
    activity += QStringLiteral(" android:screenOrientation=\"%1\"").arg(orientation);
  if (ResizesForKeyboard(f)) activity += QStringLiteral(" android:windowSoftInputMode=\"adjustResize\"");
  return activity;
}

bool EditManifestLines(const ProjectFields& f, QStringList* lines, const QString& what, QString* error) {
  return ReplaceLine(lines, 3, QStringLiteral("      package=") + qb::QuoteText(f.packageId), what, error) &&
         ReplaceLine(lines, 12, ApplicationThemeLine(f), what, error) &&
         ReplaceLine(lines, 13, ActivityStartLine(f), what, error) &&
         ReplaceLine(lines, 4, QStringLiteral("      android:versionCode=") + qb::QuoteText(QString::number(f.versionCode)),
                     what, error) &&
         ReplaceLine(lines, 5,
                     QStringLiteral("      android:versionName=") + qb::QuoteText(XmlAttributeText(f.versionName)) +
                         QLatin1Char('>'),
                     what, error) &&
         (FitManifestToApiLevel(f.apiLevel, lines), UseLauncherIconOfLevel(f.apiLevel, lines), true);
}

bool EditStringsLines(const ProjectFields& f, QStringList* lines, const QString& what, QString* error) {
  // formatted="false": the resource compilers read "%s %d" in a string as a
  // format and refuse more than one such (also "%20b%20c" in an address);
  // these texts are shown as they are, never formatted.
  return ReplaceLine(lines, 3,
                     QStringLiteral("    <string name=\"app_name\" formatted=\"false\">") +
                         AndroidResourceText(f.appName) + QStringLiteral("</string> "),
                     what, error) &&
         ReplaceLine(lines, 4,
                     QStringLiteral("    <string name=\"my_url\" formatted=\"false\">") +
                         AndroidResourceText(f.contentUrl) +
                         QStringLiteral("</string>"),
                     what, error);
}

QString ActivityTemplateEntry(WizardKind kind) {
  return kind == WizardKind::Kindle ? QStringLiteral("/noads/AmazonNoAds.java")
                                    : QStringLiteral("/noads/MySuperActivity.java");
}

QList<QPair<QString, QString>> NavigationPictures() {
  QList<QPair<QString, QString>> out;
  for (const char* density : {"hdpi", "mdpi", "ldpi"})
    for (const char* name : {"icon_back", "icon_forward", "icon_home", "icon_quit", "icon_reload", "icon_stop"}) {
      const QString rel = QStringLiteral("res/drawable-%1/%2.png").arg(QLatin1String(density), QLatin1String(name));
      out.append({QLatin1Char('/') + rel, rel});
    }
  return out;
}

QStringList RequiredTemplateEntries(WizardKind kind) {
  QStringList entries{QStringLiteral("/noads/AndroidManifest.xml"), QStringLiteral("/noads/main.xml"),
                      ActivityTemplateEntry(kind), QStringLiteral("/res/layout/menu.xml"),
                      QStringLiteral("/res/values/strings.xml")};
  for (const auto& picture : NavigationPictures()) entries << picture.first;
  return entries;
}

QList<QPair<int, QString>> LauncherDensities() {
  return {{192, QStringLiteral("drawable-xxxhdpi")},
          {144, QStringLiteral("drawable-xxhdpi")},
          {96, QStringLiteral("drawable-xhdpi")},
          {72, QStringLiteral("drawable-hdpi")},
          {48, QStringLiteral("drawable-mdpi")},
          {36, QStringLiteral("drawable-ldpi")}};
}

bool GenerateProjectFiles(const GeneratorInput& input, const ExtractEntryFn& extract, QString* error) {
  const ProjectFields& f = input.fields;
  // Texts that would leave a project that cannot compile are refused here
  // too, whatever the window checked before.
  if (!CheckProjectName(f.project, error) || !CheckProjectNameClash(f.project, error) ||
      !CheckPackageName(f.packageId, error))
    return false;
  if (input.launcherIcons.size() < LauncherDensities().size()) {
    if (error)
      *error = QCoreApplication::translate("ProjectGenerator",
                                           "The launcher icon set is incomplete: pick the application icon again.");
    return false;
  }

  const QString p = input.projectFolder;
  const QString k = PackagePath(qb::Flavour::Linux, f.packageId);  // '/' works on every host
  const QString manifest = under(p, QStringLiteral("AndroidManifest.xml"));
  const QString activity = under(p, QStringLiteral("src/") + k + QLatin1Char('/') + f.project + QStringLiteral(".java"));
  const QString strings = under(p, QStringLiteral("res/values/strings.xml"));

  ensureFolder(under(p, QStringLiteral("res")));
  if (!extract(QStringLiteral("/noads/AndroidManifest.xml"), manifest, error)) return false;
  if (!extract(QStringLiteral("/noads/main.xml"), under(p, QStringLiteral("res/layout/main.xml")), error)) return false;
  if (!extract(ActivityTemplateEntry(input.kind), activity, error)) return false;

  const QString activityName = QFileInfo(activity).fileName();
  if (!editFile(activity,
                [&](QStringList* l, QString* e) {
                  return EditActivityLines(input.kind, f, l, activityName, e) &&
                         AddAppBehaviour(input.kind, f, l, activityName, e) &&
                         AddMenuOpening(input.kind, f, l, activityName, e);
                },
                error))
    return false;
  // The app's own classes beside the activity.
  const QString sources = QFileInfo(activity).absolutePath();
  if (!qb::WriteLines(QDir(sources).filePath(QLatin1String(kLinkRouterFile)), LinkRouterSourceLines(f.packageId), error))
    return false;
  if (ServesLocalContent(input.kind, f) &&
      !qb::WriteLines(QDir(sources).filePath(QLatin1String(kLocalContentFile)), LocalContentSourceLines(f.packageId),
                      error))
    return false;
  if (!editFile(manifest, [&](QStringList* l, QString* e) { return EditManifestLines(f, l, QStringLiteral("AndroidManifest.xml"), e); },
                error))
    return false;

  if (input.kind == WizardKind::Kindle) {
    const QString libs = under(p, QStringLiteral("libs"));
    ensureFolder(libs);
    if (!CopyKindleLibs(input.webViewFolder, libs, error)) return false;
  }

  ensureFolder(under(p, QStringLiteral("res/layout")));
  ensureFolder(under(p, QStringLiteral("res/values")));
  if (!extract(QStringLiteral("/res/layout/menu.xml"), under(p, QStringLiteral("res/layout/menu.xml")), error)) return false;
  if (!extract(QStringLiteral("/res/values/strings.xml"), strings, error)) return false;

  for (const char* folder : {"res/drawable-ldpi", "res/drawable-xhdpi", "res/drawable-xxhdpi", "res/drawable-hdpi",
                             "res/drawable-mdpi", "res/drawable-xxxhdpi", "APK-Final"})
    ensureFolder(under(p, QLatin1String(folder)));

  for (const auto& picture : NavigationPictures())
    if (!extract(picture.first, under(p, picture.second), error)) return false;

  if (!editFile(strings, [&](QStringList* l, QString* e) { return EditStringsLines(f, l, QStringLiteral("strings.xml"), e); },
                error))
    return false;

  const auto densities = LauncherDensities();
  for (int i = 0; i < densities.size(); ++i) {
    const int size = densities.at(i).first;
    QImage icon = input.launcherIcons.at(i);
    if (icon.width() != size || icon.height() != size) icon = qb::ResampleImage(icon, size, size);
    const QString target = under(p, QStringLiteral("res/") + densities.at(i).second + QStringLiteral("/ic_launcher.png"));
    if (!qb::SavePng(icon, target, error)) return false;
  }
  if (UsesAdaptiveIcon(f.apiLevel)) {
    const QImage picture = input.iconPicture.isNull() ? input.launcherIcons.first() : input.iconPicture;
    if (!WriteAdaptiveIcon(p, picture, IconBackgroundOf(input.iconBackground, picture), input.monochromePicture, error))
      return false;
  }
  return true;
}

}  // namespace lw
