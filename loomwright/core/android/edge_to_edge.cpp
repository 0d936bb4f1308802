#include "edge_to_edge.h"

#include <QCoreApplication>

#include "check.h"
#include "project_rules.h"

namespace lw {

bool PadsBySystemBars(const Project& fields) { return !fields.fullScreen && TargetLevel(fields) >= kEdgeToEdgeLevel; }

QString SystemBarsCallLine() { return QStringLiteral("        SystemBars.padContent(this);"); }

QStringList SystemBarsClassLines() {
  return {
      QString(),
      QStringLiteral("    // Drawn edge to edge (Android 15 and newer), the content is padded by"),
      QStringLiteral("    // the status and navigation bars, a display cutout and the keyboard"),
      QStringLiteral("    // (the activity is adjustResize); where the system lays the window out"),
      QStringLiteral("    // between the bars the insets are zero."),
      QStringLiteral("    private static final class SystemBars {"),
      QStringLiteral("        static void padContent(Activity activity) {"),
      QStringLiteral("            if (android.os.Build.VERSION.SDK_INT >= 30) {"),
      QStringLiteral("                activity.findViewById(android.R.id.content)"),
      QStringLiteral("                        .setOnApplyWindowInsetsListener(new BarsPadding());"),
      QStringLiteral("            }"),
      QStringLiteral("        }"),
      QStringLiteral("    }"),
      QString(),
      QStringLiteral(
          "    private static final class BarsPadding implements android.view.View.OnApplyWindowInsetsListener {"),
      QStringLiteral("        @Override"),
      QStringLiteral("        public android.view.WindowInsets onApplyWindowInsets(android.view.View view,"),
      QStringLiteral("                android.view.WindowInsets insets) {"),
      QStringLiteral("            android.graphics.Insets bars = insets.getInsets("),
      QStringLiteral(
          "                    android.view.WindowInsets.Type.systemBars() | android.view.WindowInsets.Type.displayCutout()"),
      QStringLiteral("                    | android.view.WindowInsets.Type.ime());"),
      QStringLiteral("            view.setPadding(bars.left, bars.top, bars.right, bars.bottom);"),
      QStringLiteral("            return android.view.WindowInsets.CONSUMED;"),
      QStringLiteral("        }"),
      QStringLiteral("    }"),
  };
}

bool AddSystemBarsPadding(const Project& fields, QStringList* lines, const QString& what, QString* error) {
  if (!PadsBySystemBars(fields)) return true;
  qsizetype content = -1;
  for (qsizetype i = 0; i < lines->size() && content < 0; ++i)
    if (lines->at(i).trimmed() == QLatin1String("setContentView(R.layout.main);")) content = i;
  qsizetype closing = lines->size() - 1;
  while (closing >= 0 && lines->at(closing).trimmed().isEmpty()) --closing;
  if (content < 0 || closing <= content || lines->at(closing).trimmed() != QLatin1String("}"))
    return qb::Fail(error, QCoreApplication::translate("ProjectGenerator",
                                                       "\"%1\" has no line \"setContentView(R.layout.main);\" in a "
                                                       "class that ends with \"}\" on a line of its own.")
                               .arg(what));
  const QStringList classes = SystemBarsClassLines();
  for (qsizetype i = classes.size() - 1; i >= 0; --i) lines->insert(closing, classes.at(i));
  lines->insert(content + 1, SystemBarsCallLine());
  return true;
}

}  // namespace lw
