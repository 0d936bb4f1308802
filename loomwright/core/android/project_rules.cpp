/*
 * Checks the values of a project before a build uses them, and derives from them the project's
 * folder, package path, target platform name and content address. The checks share one pattern:
 * true when the value may be used, otherwise qb::Fail with the message for the caller's `error`.
 * ProjectFieldProblems runs them over a whole project and collects the refusals instead of
 * stopping at the first, so a front end can show them together. Nothing is kept between calls
 * except constant word lists and a compiled pattern.
 */
#include "project_rules.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>

#include "activity_names.h"
#include "android_sdk.h"
#include "check.h"
#include "text_rules.h"

namespace lw {
namespace {

// Compared by hand because QChar::isLetter accepts letters of every script, while these names
// become Java names and folder names that must stay ASCII.
bool isAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The lookup is case-sensitive, so "class" is refused and "Class" passes. The entry "_" matters
// for class names: a lone underscore passes the character tests of isIdentifier and is refused
// only here.
const QSet<QString>& javaReserved() {
  static const QSet<QString> words = {
      "abstract",  "assert",   "boolean",  "break",    "byte",    "case",         "catch",     "char",       "class",
      "const",     "continue", "default",  "do",       "double",  "else",         "enum",      "extends",    "final",
      "finally",   "float",    "for",      "goto",     "if",      "implements",   "import",    "instanceof", "int",
      "interface", "long",     "native",   "new",      "package", "private",      "protected", "public",     "return",
      "short",     "static",   "strictfp", "super",    "switch",  "synchronized", "this",      "throw",      "throws",
      "transient", "try",      "void",     "volatile", "while",   "true",         "false",     "null",       "_"};
  return words;
}

// Contextual keywords that Java refuses as the name of a class, while they
// stay ordinary identifiers everywhere else (package names included).
const QSet<QString>& javaTypeRestricted() {
  // "record" is therefore refused as a project name, while the package "com.example.record" is
  // accepted.
  static const QSet<QString> words = {"var", "yield", "record", "sealed", "permits"};
  return words;
}

// A text of ASCII letters, digits and '_' that starts with a letter (or '_'
// when `className`) and is no reserved word; a class name is no restricted
// type name either.
bool isIdentifier(const QString& text, bool className) {
  // Has to come before at(0), which needs at least one character.
  if (text.isEmpty()) return false;
  const QChar first = text.at(0);
  // "_app" is accepted as a class name but refused as a part of a package.
  if (!isAsciiLetter(first) && !(className && first == QLatin1Char('_'))) return false;
  for (QChar c : text)
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != QLatin1Char('_')) return false;
  if (className && javaTypeRestricted().contains(text)) return false;
  return !javaReserved().contains(text);
}

// A long name shown by its start and its length.
QString shortened(const QString& name) { return name.size() <= 40 ? name : name.left(40) + QStringLiteral("\u2026"); }

}  // namespace

// The two are joined as they stand: workspace "/home/me/ws" and project "Demo" give
// "/home/me/ws/Demo" with a "/" separator.
QString ProjectFolder(qb::Flavour flavour, const QString& workspace, const QString& project) {
  return workspace + qb::Separator(flavour) + project;
}

// "com.example.app" becomes "com/example/app" with a "/" separator.
QString PackagePath(qb::Flavour flavour, const QString& packageId) {
  QString k = packageId;
  k.replace(QLatin1Char('.'), qb::Separator(flavour));
  return k;
}

// The level does more than refuse low targets: the SDK build also passes it to the resource tools
// as the package's minimum SDK version and to d8 as --min-api. Changing it changes which devices
// can install the app.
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

// The 0 for a target without a level lies below both minimum levels, so ProjectFieldProblems
// refuses such a target without a test of its own.
int TargetLevel(const Project& project) {
  return qb::PlatformLevel(project.target, qb::PlatformNames::Target).value_or(0);
}

QString TargetPlatformName(const Project& project) {
  // The suffix counts only after a digit and at the very end of the target. For a target of level
  // 33 that ends in "-33-EXT4", the capture is "EXT4" and the result "android-33-ext4"; without a
  // match the result is plain "android-33".
  static const QRegularExpression extension(QStringLiteral("\\d-(ext\\d+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = extension.match(project.target);
  if (!m.hasMatch()) return QStringLiteral("android-%1").arg(TargetLevel(project));
  return QStringLiteral("android-%1-%2").arg(TargetLevel(project)).arg(m.captured(1).toLower());
}

QString ContentAddress(const Project& project) {
  const QString& url = project.appUrl;
  if (project.localContent)
    return url.contains(QLatin1String("file:///")) ? url : QStringLiteral("file:///android_asset/") + url;
  return url.contains(QLatin1String("://")) ? url : QStringLiteral("http://") + url;
}

bool IsJavaIdentifier(const QString& text) { return isIdentifier(text, true); }

bool IsJavaPackageName(const QString& text) {
  // split keeps empty parts, so "com..app" and "com.app." each yield an empty part, which
  // isIdentifier refuses. A single part such as "app" fails the count below.
  const QStringList parts = text.split(QLatin1Char('.'));
  if (parts.size() < 2) return false;
  for (const QString& part : parts)
    if (!isIdentifier(part, false)) return false;
  return true;
}

bool CheckProjectName(const QString& project, QString* error) {
  if (IsJavaIdentifier(project)) return true;
  return qb::Fail(error,
                  QStringLiteral("Invalid project name \"%1\"!\rIt is also the Java class name of the activity: it "
                                 "must start with an ASCII letter (A to Z, a to z) or \"_\", hold only ASCII "
                                 "letters, digits and \"_\" (no dot) and must not be a Java keyword.")
                      .arg(project));
}

bool CheckPackageName(const QString& packageId, QString* error) {
  if (IsJavaPackageName(packageId)) return true;
  QString message = QStringLiteral(
                        "Invalid package name \"%1\"!\rEvery part between the dots must start with an "
                        "ASCII letter (A to Z, a to z), hold only ASCII letters, digits and \"_\" (no "
                        "\"-\") and must not be a Java keyword, like \"com.example.app\".")
                        .arg(packageId);
  // A letter of the user's own language is the refusal least expected:
  // it is named, with why it cannot simply be left out.
  for (QChar c : packageId)
    if (c.isLetter() && c.unicode() >= 128) {
      // The first such letter is enough, so the loop ends after naming it. Other refused
      // characters, such as "-" or a space, get the general message alone.
      message += QStringLiteral(
                     "\r\"%1\" is a letter outside ASCII. Leaving it out would give another name, and "
                     "a published package name can never change: choose the name you mean to keep.")
                     .arg(c);
      break;
    }
  return qb::Fail(error, message);
}

// Each field gets at most one problem. In the conditions joined by ||, the first check that fails
// writes `problem` and the later ones are skipped, so the message belongs to the check that
// refused.
QList<ProjectFieldProblem> ProjectFieldProblems(const Project& fields, const QString& workspace) {
  const WizardKind kind = fields.kind;
  QList<ProjectFieldProblem> problems;
  if (QString problem; !CheckProjectName(fields.project, &problem) ||
                       !CheckProjectNameClash(fields.project, &problem) ||
                       !CheckProjectNameLength(fields.project, &problem))
    problems.append({ProjectField::Project, problem});
  // A name without a dot would fail CheckPackageName too; it is caught first to show the expected
  // reverse DNS form instead of the rules for each part.
  if (!fields.packageId.contains(QLatin1Char('.')))
    problems.append({ProjectField::PackageId,
                     QCoreApplication::translate("ProjectGenerator",
                                                 "Invalid package name format!\rIt must be reverse DNS style like "
                                                 "\"com.example.app\" or \"john.smith.tetris\"")});
  else if (QString problem;
           !CheckPackageName(fields.packageId, &problem) || !CheckPackageFolders(fields, workspace, &problem))
    problems.append({ProjectField::PackageId, problem});
  if (TargetLevel(fields) < MinimumApiLevel(kind)) problems.append({ProjectField::Target, TargetTooLowMessage(kind)});
  // A text made only of blanks or control characters counts as missing, just like an empty one.
  const auto blank = [](const QString& text) { return qb::TrimBlanks(text, qb::Trimmed::BlanksAndControls).isEmpty(); };
  if (blank(workspace))
    problems.append(
        {ProjectField::Workspace, QCoreApplication::translate("ProjectGenerator", "No project path not specified!")});
  if (blank(fields.appName))
    problems.append(
        {ProjectField::AppName, QCoreApplication::translate("ProjectGenerator", "Application name not specified!")});
  // Both ends are allowed: 1 and 2100000000 pass, 0 and 2100000001 are refused.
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

bool CheckProjectNameLength(const QString& project, QString* error) {
  // The limit is on bytes, not characters. With 255 for a file name and 32 kept free for what the
  // build appends, a name of 223 bytes passes and one of 224 is refused.
  const qsizetype bytes = project.toUtf8().size();
  if (bytes + kProjectNameRoom <= kFileNameMax) return true;
  return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                     "The project name \"%1\" is %2 letters long: it names the "
                                                     "project folder and files such as its class files, which a file "
                                                     "system takes only up to %3 letters. Keep it to %4 letters.")
                             .arg(shortened(project))
                             .arg(bytes)
                             .arg(kFileNameMax)
                             .arg(kFileNameMax - kProjectNameRoom));
}

// Looks at the single folders first and at the whole path afterwards, since a package can keep to
// the limit in every part and still make a path that is too long.
bool CheckPackageFolders(const Project& fields, const QString& workspace, QString* error) {
  for (const QString& part : fields.packageId.split(QLatin1Char('.'))) {
    if (part.toUtf8().size() <= kFileNameMax) continue;
    return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                       "The part \"%1\" of the package name is %2 letters long: "
                                                       "each part becomes a folder of the app's sources, which a file "
                                                       "system takes only up to %3 letters.")
                               .arg(shortened(part))
                               .arg(part.toUtf8().size())
                               .arg(kFileNameMax));
  }
  // Models the longest path instead of reading the disk: for workspace "/w", project "Demo" and
  // package "com.a" it measures "/w/Demo/bin/classes/com/a/Demo" followed by 32 filler letters,
  // which stand for the longest ending the build adds. The filler letters take one byte each.
  const QString deepest = workspace + QStringLiteral("/") + fields.project + QStringLiteral("/bin/classes/") +
                          PackagePath(qb::Flavour::Linux, fields.packageId) + QStringLiteral("/") + fields.project +
                          QString(kProjectNameRoom, QLatin1Char('x'));
  // Strictly less, because PATH_MAX counts the terminating null: 4095 bytes is the longest path
  // that passes, the number the message shows as kPathMax - 1.
  if (deepest.toUtf8().size() < kPathMax) return true;
  return qb::Fail(error, QCoreApplication::translate("ProjectFolders",
                                                     "The package name \"%1\" is %2 letters long: the folders of its "
                                                     "parts make paths in the project folder longer than the %3 "
                                                     "letters a file system takes.")
                             .arg(shortened(fields.packageId))
                             .arg(fields.packageId.toUtf8().size())
                             .arg(kPathMax - 1));
}

// Only the characters are checked, not where the dots stand. "1.0.2" passes, "1.0b" fails in the
// loop, and "..." or an empty text gets through the loop and fails for want of a digit.
bool CheckVersionName(const QString& versionName, QString* error) {
  bool digit = false;
  for (QChar c : versionName) {
    // Compared with the ASCII codes because QChar::isDigit would also accept the digits of other
    // scripts.
    if (c.unicode() >= '0' && c.unicode() <= '9')
      digit = true;
    else if (c != QLatin1Char('.'))
      return qb::Fail(error, QCoreApplication::translate(
                                 "ProjectFile", "The version name \"%1\" may hold only digits and dots, like 1.0.2.")
                                 .arg(versionName));
  }
  if (!digit)
    return qb::Fail(error, QCoreApplication::translate("ProjectFile",
                                                       "The version name \"%1\" needs at least one digit, like 1.0.")
                               .arg(versionName));
  return true;
}

}  // namespace lw
