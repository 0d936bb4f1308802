#include "template_edits.h"

#include <QRegularExpression>

#include "app_behaviour.h"
#include "edge_to_edge.h"
#include "launcher_icons.h"
#include "options_menu.h"
#include "project_rules.h"
#include "text_rules.h"

namespace lw {
namespace {

bool always(const Project&) { return true; }

// A numbered line of a template and what replaces it. Each table is worked
// through in its order; the first line a template lacks stops the edit.
struct NumberedLine {
  int line = 0;
  QString (*text)(const Project&) = nullptr;
};
// The activity templates of the two wizards hold the same lines under other
// numbers; 0: the wizard's template has no such line. A line is replaced
// only when `applies`.
struct ActivityLine {
  int android = 0;
  int kindle = 0;
  bool (*applies)(const Project&) = always;
  QString (*text)(const Project&) = nullptr;
};

// MySuperActivity.java (Android) and AmazonNoAds.java (Kindle Fire).
const ActivityLine kActivityLines[] = {
    {1, 1, always, [](const Project& f) { return QStringLiteral("package ") + f.packageId + QLatin1Char(';'); }},
    {20, 21, always,
     [](const Project& f) {
       return QStringLiteral("public class ") + f.project + QStringLiteral(" extends Activity{");
     }},
    {150, 167, always,
     [](const Project& f) { return QString(16, QLatin1Char(' ')) + f.project + QStringLiteral(".this.finish(); "); }},
    // Plugins of the web view: a statement targets from 18 on must not have.
    {38, 0, [](const Project& f) { return TargetLevel(f) >= 18; },
     [](const Project&) { return QStringLiteral("//No plugins support for API 18+"); }},
    {63, 80, [](const Project& f) { return f.hideMenu; }, [](const Project&) { return QStringLiteral("//No menu"); }},
    {167, 190, always,
     [](const Project& f) {
       return f.noCache ? QStringLiteral("    webView.clearCache(true);")
                        : QStringLiteral("    webView.clearCache(false);");
     }},
};

// AndroidManifest.xml: lines 3 to 5 are the attributes of the manifest start
// tag (5 closes it), 12 closes the application start tag, 13 opens the
// activity.
const NumberedLine kManifestLines[] = {
    {3, [](const Project& f) { return QStringLiteral("      package=") + qb::QuoteText(f.packageId); }},
    {12, ApplicationThemeLine},
    {13, ActivityStartLine},
    {4,
     [](const Project& f) {
       return QStringLiteral("      android:versionCode=") + qb::QuoteText(QString::number(f.versionCode));
     }},
    {5,
     [](const Project& f) {
       return QStringLiteral("      android:versionName=") + qb::QuoteText(XmlAttributeText(f.versionName)) +
              QLatin1Char('>');
     }},
};

// strings.xml. formatted="false": the resource compilers read "%s %d" in a
// string as a format and refuse more than one such (also "%20b%20c" in an
// address); these texts are shown as they are, never formatted.
const NumberedLine kStringsLines[] = {
    {3,
     [](const Project& f) {
       return QStringLiteral("    <string name=\"app_name\" formatted=\"false\">") + AndroidResourceText(f.appName) +
              QStringLiteral("</string> ");
     }},
    {4,
     [](const Project& f) {
       return QStringLiteral("    <string name=\"my_url\" formatted=\"false\">") +
              AndroidResourceText(ContentAddress(f)) + QStringLiteral("</string>");
     }},
};

}  // namespace

bool EditActivityLines(const Project& f, QStringList* lines, const QString& what, QString* error) {
  const bool kindle = f.kind == WizardKind::Kindle;
  for (const ActivityLine& edit : kActivityLines) {
    const int number = kindle ? edit.kindle : edit.android;
    if (number == 0 || !edit.applies(f)) continue;
    if (!ReplaceLine(lines, number, edit.text(f), what, error)) return false;
  }
  return AddSystemBarsPadding(f, lines, what, error);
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
      const QRegularExpression attribute(
          QStringLiteral("\\s*android:%1\\s*=\\s*\"[^\"]*\"").arg(QLatin1String(a.name)));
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

QString ApplicationThemeLine(const Project& f) {
  // The theme: without a title, or with the action bar that opens the
  // options menu (options_menu.h).
  QString theme = QStringLiteral("\tandroid:theme=\"@android:style/%1\"> ").arg(ApplicationTheme(f));
  // From API 28 on a platform loads no http:// address unless the app
  // allows clear text; only such an address gets the setting.
  if (TargetLevel(f) >= 28 && ContentAddress(f).startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
    theme.insert(1, QStringLiteral("android:usesCleartextTraffic=\"true\" "));
  // A game is exempt from the large-screen overrides of Android 16.
  if (HasGameCategory(f)) theme.insert(1, QStringLiteral("android:appCategory=\"game\" "));
  return theme;
}

QString ActivityStartLine(const Project& f) {
  QString activity = QStringLiteral("         <activity android:name=") + qb::QuoteText(f.project);
  // From API 31 on an activity with an intent filter must say whether
  // other apps may start it; the launcher must.
  if (TargetLevel(f) >= 31) activity += QStringLiteral(" android:exported=\"true\"");
  if (const QString orientation = ScreenOrientationFor(f.orientation, TargetLevel(f)); !orientation.isEmpty())
    activity += QStringLiteral(" android:screenOrientation=\"%1\"").arg(orientation);
  if (ResizesForKeyboard(f)) activity += QStringLiteral(" android:windowSoftInputMode=\"adjustResize\"");
  return activity;
}

bool EditManifestLines(const Project& f, QStringList* lines, const QString& what, QString* error) {
  for (const NumberedLine& edit : kManifestLines)
    if (!ReplaceLine(lines, edit.line, edit.text(f), what, error)) return false;
  FitManifestToApiLevel(TargetLevel(f), lines);
  UseLauncherIconOfLevel(TargetLevel(f), lines);
  return true;
}

bool EditStringsLines(const Project& f, QStringList* lines, const QString& what, QString* error) {
  for (const NumberedLine& edit : kStringsLines)
    if (!ReplaceLine(lines, edit.line, edit.text(f), what, error)) return false;
  return true;
}

}  // namespace lw
