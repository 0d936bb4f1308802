#include "template_edits.h"

#include <QRegularExpression>

#include "app_behaviour.h"
#include "edge_to_edge.h"
#include "launcher_icons.h"
#include "options_menu.h"
#include "text_rules.h"

namespace lw {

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

}  // namespace lw
