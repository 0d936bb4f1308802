/*
 * Chooses from the project's target level and its fullScreen and hideMenu flags how the options
 * menu opens, then edits the activity source to suit. MenuOpeningFor makes that choice, and the
 * theme, the log line, AddsMenuButton and AddMenuOpening all start from it, so a change to its
 * rules reaches them together. The edit finds its places by comparing whole template lines, so
 * those lines must still stand as the template wrote them when it runs. A hidden menu and the menu
 * key leave the source untouched.
 */
#include "options_menu.h"

#include <QCoreApplication>

#include "check.h"
#include "project_rules.h"

namespace lw {
namespace {

// Free functions have no class to supply a translation context, so "OptionsMenu" is given by hand;
// translations are looked up under that name.
QString tr(const char* text) { return QCoreApplication::translate("OptionsMenu", text); }

// FindLine compares these with entire trimmed lines, so each must match the template to the
// letter, semicolon included.
const QString kNoTitle = QStringLiteral("requestWindowFeature(Window.FEATURE_NO_TITLE);");
const QString kContentView = QStringLiteral("setContentView(R.layout.main);");

// Gives the index of the first match, or -1. Indentation is ignored, but a line with anything more
// on it, such as a trailing comment, does not match.
qsizetype FindLine(const QStringList& lines, const QString& trimmed) {
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines.at(i).trimmed() == trimmed) return i;
  return -1;
}

// Callers return the result directly as their own failure value. Both texts go into one arg()
// call, so a percent sign inside the first is not taken for a placeholder of the second.
bool Missing(const QString& what, const QString& line, QString* error) {
  return qb::Fail(error, tr("\"%1\" has no line \"%2\": the template does not fit this Loomwright.").arg(what, line));
}

// Copies the leading white space as it stands, tabs included, so that a new line lines up with the
// one it replaces or follows.
QString Indent(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line.at(n).isSpace()) ++n;
  return line.left(n);
}

// The classes of the corner button for the target: the menu key test from
// 14 (behind SDK_INT where the app's lowest device is older), the insets
// from 30 in a class of their own, so older devices never load it.
QStringList MenuButtonClassLines(const Project& f) {
  // A target of 11 to 13 gets neither part and adds the button on every device; 14 to 29 gets the
  // key test alone; 30 and up gets both.
  const bool keyTest = TargetLevel(f) >= kPermanentMenuKeyLevel;
  const bool insets = TargetLevel(f) >= kMenuButtonInsetsLevel;
  QStringList out = {
      QString(),
      QStringLiteral("    // A fullscreen app has no action bar: on a device without a menu key a"),
      QStringLiteral("    // small button in the top right corner opens the options menu."),
      QStringLiteral("    private static final class MenuButton {"),
      QStringLiteral("        static void add(final Activity activity) {"),
  };
  if (keyTest) {
    const QString test = QStringLiteral("android.view.ViewConfiguration.get(activity).hasPermanentMenuKey()");
    // Where devices below 14 can still install the app, the SDK_INT comparison comes first in the
    // generated condition: Java stops at a false left side, so hasPermanentMenuKey is not called
    // where it does not exist.
    if (MinimumApiLevel(f.kind) >= kPermanentMenuKeyLevel)
      out << QStringLiteral("            if (%1) {").arg(test);
    else
      out << QStringLiteral("            if (android.os.Build.VERSION.SDK_INT >= %1").arg(kPermanentMenuKeyLevel)
          << QStringLiteral("                    && %1) {").arg(test);
    // The generated return leaves add() before a button is made, so a device with a menu key gets
    // none.
    out << QStringLiteral("                return;") << QStringLiteral("            }");
  }
  // Android classes are written with their full names here, so no imports have to be added for
  // them; Activity alone is short and relies on the source's own import. The string menu_open must
  // exist in the resources, or the app does not compile. The content view is a FrameLayout, which
  // is why FrameLayout.LayoutParams with a gravity can place the button in the corner.
  out << QStringLiteral("            android.widget.ImageButton button = new android.widget.ImageButton(activity);")
      << QStringLiteral("            button.setImageResource(android.R.drawable.ic_menu_more);")
      << QStringLiteral("            button.setBackgroundColor(0x66000000);")
      << QStringLiteral("            button.setContentDescription(activity.getString(R.string.menu_open));")
      << QStringLiteral("            button.setOnClickListener(new android.view.View.OnClickListener() {")
      << QStringLiteral("                @Override")
      << QStringLiteral("                public void onClick(android.view.View view) {")
      << QStringLiteral("                    activity.openOptionsMenu();") << QStringLiteral("                }")
      << QStringLiteral("            });")
      << QStringLiteral(
             "            ((android.view.ViewGroup) activity.findViewById(android.R.id.content)).addView(button,")
      << QStringLiteral("                    new android.widget.FrameLayout.LayoutParams(")
      << QStringLiteral("                            android.view.ViewGroup.LayoutParams.WRAP_CONTENT,")
      << QStringLiteral("                            android.view.ViewGroup.LayoutParams.WRAP_CONTENT,")
      << QStringLiteral("                            android.view.Gravity.TOP | android.view.Gravity.RIGHT));");
  // The target level does not say which device runs the app, so the generated code asks again at
  // run time before it names the insets class.
  if (insets)
    out << QStringLiteral("            if (android.os.Build.VERSION.SDK_INT >= %1) {").arg(kMenuButtonInsetsLevel)
        << QStringLiteral("                button.setOnApplyWindowInsetsListener(new MenuButtonInsets());")
        << QStringLiteral("            }");
  out << QStringLiteral("        }") << QStringLiteral("    }");
  // The margins are set, not added to, so repeated calls do not push the button further in. Only
  // top and right matter for a button in that corner. The insets are returned unconsumed, which
  // leaves them for other views.
  if (insets)
    out << QString() << QStringLiteral("    // The button stays clear of the system bars and a display cutout.")
        << QStringLiteral(
               "    private static final class MenuButtonInsets implements android.view.View.OnApplyWindowInsetsListener {")
        << QStringLiteral("        @Override")
        << QStringLiteral("        public android.view.WindowInsets onApplyWindowInsets(android.view.View view,")
        << QStringLiteral("                android.view.WindowInsets insets) {")
        << QStringLiteral("            android.graphics.Insets safe = insets.getInsets(")
        << QStringLiteral(
               "                    android.view.WindowInsets.Type.systemBars() | android.view.WindowInsets.Type.displayCutout());")
        << QStringLiteral("            android.view.ViewGroup.MarginLayoutParams place =")
        << QStringLiteral("                    (android.view.ViewGroup.MarginLayoutParams) view.getLayoutParams();")
        << QStringLiteral("            place.setMargins(0, safe.top, safe.right, 0);")
        << QStringLiteral("            view.setLayoutParams(place);") << QStringLiteral("            return insets;")
        << QStringLiteral("        }") << QStringLiteral("    }");
  return out;
}

}  // namespace

MenuOpening MenuOpeningFor(const Project& f) {
  // The order of the tests matters: a hidden menu wins over everything, and a low target wins over
  // fullscreen. With the menu kept, a fullscreen app of target 10 gives MenuKey, the same app at
  // 11 gives CornerButton, and without fullscreen it gives ActionBar.
  if (f.hideMenu) return MenuOpening::None;
  if (TargetLevel(f) < kActionBarLevel) return MenuOpening::MenuKey;
  return f.fullScreen ? MenuOpening::CornerButton : MenuOpening::ActionBar;
}

QString ApplicationTheme(const Project& f) {
  // Fullscreen is asked first because it settles the theme whatever the menu does, hidden or not.
  if (f.fullScreen) return QStringLiteral("Theme.NoTitleBar.Fullscreen");
  if (MenuOpeningFor(f) != MenuOpening::ActionBar) return QStringLiteral("Theme.NoTitleBar");
  // Tested from the highest level down, since 21 also passes the test for 14. Target 21 gives
  // Material, 20 gives DeviceDefault and 13 gives Holo; nothing below 11 gets here, as ActionBar
  // already requires that level.
  if (TargetLevel(f) >= kMaterialLevel) return QStringLiteral("Theme.Material");
  if (TargetLevel(f) >= kDeviceDefaultLevel) return QStringLiteral("Theme.DeviceDefault");
  return QStringLiteral("Theme.Holo");
}

bool AddsMenuButton(const Project& f) { return MenuOpeningFor(f) == MenuOpening::CornerButton; }

QString MenuOpeningLine(const Project& f) {
  switch (MenuOpeningFor(f)) {
    case MenuOpening::None: return tr("Options menu: hidden.");
    case MenuOpening::MenuKey: return tr("Options menu: the menu key (a target below %1).").arg(kActionBarLevel);
    case MenuOpening::ActionBar: return tr("Options menu: in the action bar's overflow (%1).").arg(ApplicationTheme(f));
    case MenuOpening::CornerButton:
      return tr("Options menu: a button in the top right corner on devices without a menu key.");
  }
  // Each enumerator returns above; this only serves a value outside the enum.
  return {};
}

// Both places are found before anything is inserted, so a failure leaves the lines as they came.
bool AddMenuOpening(const Project& f, QStringList* lines, const QString& what, QString* error) {
  const MenuOpening opening = MenuOpeningFor(f);
  if (opening == MenuOpening::ActionBar) {
    // The action bar is the window's title: the window keeps it. Where the
    // app is drawn edge to edge (target 35 and up), the platform puts the
    // action bar below the status bar and lays the content out below the
    // action bar; the content's padding then takes only what is left of
    // the insets (the navigation bar, the keyboard).
    // A source that does not turn the title off keeps it anyway.
    const qsizetype at = FindLine(*lines, kNoTitle);
    if (at < 0) return true;
    (*lines)[at] =
        Indent(lines->at(at)) + QStringLiteral("// The action bar shows the app's name and the options menu.");
    return true;
  }
  if (opening != MenuOpening::CornerButton) return true;
  const qsizetype content = FindLine(*lines, kContentView);
  if (content < 0) return Missing(what, kContentView, error);
  // Walks back over blank lines at the end to the last line with text, which has to be the class's
  // closing brace alone on its line and below the setContentView line.
  qsizetype closing = lines->size() - 1;
  while (closing >= 0 && lines->at(closing).trimmed().isEmpty()) --closing;
  if (closing <= content || lines->at(closing).trimmed() != QLatin1String("}"))
    return Missing(what, QStringLiteral("}"), error);
  const QStringList classes = MenuButtonClassLines(f);
  // Each insertion pushes the brace down by one, so adding i keeps the classes in order and in
  // front of it. With the brace at 50 and 30 lines to insert, they take 50 to 79 and the brace
  // ends at 80.
  for (qsizetype i = 0; i < classes.size(); ++i) lines->insert(closing + i, classes.at(i));
  // Inserted last because it lies above the brace: done earlier, it would shift `closing` by one.
  // The call must follow setContentView, which clears the content view and would take the button
  // with it.
  lines->insert(content + 1, Indent(lines->at(content)) + QStringLiteral("MenuButton.add(this);"));
  return true;
}

}  // namespace lw
