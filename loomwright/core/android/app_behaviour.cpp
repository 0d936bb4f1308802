/*
 * Turns a project's settings into the behaviour of the generated Android activity, by editing the
 * lines of its Java source template. Small predicates over the wizard kind, the options and the
 * target level decide which features apply; AppBehaviourLines reports them as text and
 * AddAppBehaviour writes the matching Java, so both follow the same decisions. The target level
 * settles what is written, while SDK_INT checks from guarded() settle at run time what a given
 * device executes. Edits find their places by the text of template lines, and some rewrite a line
 * that another edit looks for, so their order matters. The constant tables are the one thing
 * shared; the source being edited belongs to the caller.
 */
#include "app_behaviour.h"

#include <QCoreApplication>

#include "app_runtime.h"
#include "check.h"
#include "project_rules.h"
#include "edge_to_edge.h"

namespace lw {
namespace {

// The context "AppBehaviour" is the key under which translations are looked up, so renaming it
// loses the translated texts.
QString tr(const char* text) { return QCoreApplication::translate("AppBehaviour", text); }

// Tells packaged content from online content by prefix. Its length also goes into the generated
// Java: 22 characters, the slash at the end included, which is what substring() must skip to leave
// a path relative to the assets.
constexpr char kAssetAddress[] = "file:///android_asset/";

// One row of a table that pairs an enum value with its text. The same table serves nameOf and
// parse, so a name that was written reads back as the same value.
template <typename E>
struct Named {
  E value;
  const char* name;
};

// Takes the table by reference to an array, so its length is deduced and cannot get out of step
// with the rows. A value without a row gives an empty string, so a new enum value needs a row here
// as well.
template <typename E, std::size_t N>
QString nameOf(const Named<E> (&table)[N], E value) {
  for (const Named<E>& n : table)
    if (n.value == value) return QLatin1String(n.name);
  return {};
}

// The reverse of nameOf, lenient about blanks around the text and letter case: " HTTPS " gives
// ContentOrigin::Https. Empty or unknown text gives nullopt, which leaves the choice of a default
// to the caller.
template <typename E, std::size_t N>
std::optional<E> parse(const Named<E> (&table)[N], const QString& text) {
  for (const Named<E>& n : table)
    if (text.trimmed().compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return n.value;
  return std::nullopt;
}

const Named<ContentOrigin> kOrigins[] = {{ContentOrigin::Https, "https"}, {ContentOrigin::File, "file"}};
const Named<ExternalLinks> kLinks[] = {{ExternalLinks::Browser, "browser"}, {ExternalLinks::Inside, "inside"}};
const Named<AppOrientation> kOrientations[] = {{AppOrientation::Any, "any"},
                                               {AppOrientation::Portrait, "portrait"},
                                               {AppOrientation::Landscape, "landscape"}};

// The configuration changes the activity handles itself, in the manifest's
// order, each with the level that brought it.
struct ConfigChange {
  const char* name;
  int level;
};
// The order of the rows is the order of the output. The level keeps a name out of a manifest whose
// target does not know it yet: "screenSize" is an unknown value below 13, and from 13 on a
// rotation restarts the activity unless it stands beside "orientation".
const ConfigChange kConfigChanges[] = {
    {"keyboard", 1},     {"keyboardHidden", 1}, {"orientation", 1}, {"screenSize", 13}, {"smallestScreenSize", 13},
    {"screenLayout", 4}, {"uiMode", 8},         {"navigation", 1},
};

// The lowest platform the app runs on (the manifest's minSdkVersion).
int lowestDevice(WizardKind kind) { return MinimumApiLevel(kind); }

// "if (SDK_INT >= level) {" where the app's lowest platform is below
// `level`; the block's lines are indented one more step then.
QStringList guarded(WizardKind kind, int level, const QString& indent, const QStringList& block) {
  // No check is needed when the lowest platform already has the level. With a lowest platform of
  // 14, a block for level 21 gets the SDK_INT check around it; a block for level 14 is written
  // plain, since equality counts as covered.
  if (lowestDevice(kind) >= level) {
    QStringList out;
    for (const QString& line : block) out << indent + line;
    return out;
  }
  // The lines of the block keep their relative indentation: with an indent of 8 blanks, the check
  // stands at 8 and a line without blanks of its own at 12.
  QStringList out{indent + QStringLiteral("if (android.os.Build.VERSION.SDK_INT >= %1) {").arg(level)};
  for (const QString& line : block) out << indent + QStringLiteral("    ") + line;
  out << indent + QLatin1Char('}');
  return out;
}

// Compares whole lines without their indentation, so a template may be indented differently but
// not worded differently. The text searched for must come trimmed already, or it matches nothing.
// The first match wins.
qsizetype findLine(const QStringList& lines, const QString& trimmed, qsizetype from = 0) {
  for (qsizetype i = from; i < lines.size(); ++i)
    if (lines.at(i).trimmed() == trimmed) return i;
  return -1;
}

// The edits of one source: lines after (or instead of) lines found by
// their text, and lines before the class's closing brace.
class SourceEdit {
 public:
  // Keeps the pointers to the lines and the error text without owning them; both must outlive the
  // edit. `what` names the source in the error message.
  SourceEdit(QStringList* lines, QString what, QString* error) : lines_(lines), what_(std::move(what)), error_(error) {}

  // Puts the lines in as they are, so they must bring their own indentation. The order within one
  // call is kept, but a second call with the same anchor would land above the lines of the first;
  // lines that belong together go in with one call.
  bool insertAfter(const QString& anchor, const QStringList& added) {
    const qsizetype at = find(anchor);
    if (at < 0) return false;
    for (qsizetype i = 0; i < added.size(); ++i) lines_->insert(at + 1 + i, added.at(i));
    return true;
  }
  // Replaces the whole line, indentation included. The old text is gone afterwards, so a later
  // edit that uses it as its anchor fails; such edits must run first or search for the new text.
  bool replace(const QString& anchor, const QString& text) {
    const qsizetype at = find(anchor);
    if (at < 0) return false;
    (*lines_)[at] = text;
    return true;
  }
  // Adds members at the end of the outermost class. Blank lines at the end of the source are
  // skipped, and the last line with text must be a lone "}"; otherwise the edit fails instead of
  // writing code outside the class. An empty source ends with closing at -1, which is tested
  // before the line is read.
  bool beforeClosingBrace(const QStringList& added) {
    qsizetype closing = lines_->size() - 1;
    while (closing >= 0 && lines_->at(closing).trimmed().isEmpty()) --closing;
    if (closing < 0 || lines_->at(closing).trimmed() != QLatin1String("}")) return missing(QStringLiteral("}"));
    for (qsizetype i = 0; i < added.size(); ++i) lines_->insert(closing + i, added.at(i));
    return true;
  }

 private:
  // Sets the error itself when the anchor is missing, so the callers just return false.
  qsizetype find(const QString& anchor) {
    const qsizetype at = findLine(*lines_, anchor.trimmed());
    if (at < 0) missing(anchor.trimmed());
    return at;
  }
  bool missing(const QString& anchor) {
    return qb::Fail(error_,
                    tr("\"%1\" has no line \"%2\": the template does not fit this Loomwright.").arg(what_, anchor));
  }
  QStringList* lines_;
  QString what_;
  QString* error_;
};

// Members for the start of PageChrome. A file input waits until its callback gets a value, so each
// way out answers it: an older request gets null before a new one takes its place, a device
// without a chooser gets null at once, and filesChosen hands over the result, which is null after
// a cancel. Returning true tells the web view that the app will answer the callback.
QStringList fileChooserLines() {
  return {
      QStringLiteral("        // <input type=file>: the platform's chooser, its answer handed back to the page."),
      QStringLiteral("        static final int FILE_CHOOSER = 0x4c57;"),
      QStringLiteral("        private android.webkit.ValueCallback<android.net.Uri[]> pendingFiles;"),
      QString(),
      QStringLiteral("        @Override"),
      QStringLiteral(
          "        public boolean onShowFileChooser(WebView view, android.webkit.ValueCallback<android.net.Uri[]> callback,"),
      QStringLiteral("                WebChromeClient.FileChooserParams params) {"),
      QStringLiteral("            if (pendingFiles != null) {"),
      QStringLiteral("                pendingFiles.onReceiveValue(null);"),
      QStringLiteral("            }"),
      QStringLiteral("            pendingFiles = callback;"),
      QStringLiteral("            try {"),
      QStringLiteral("                activity.startActivityForResult(params.createIntent(), FILE_CHOOSER);"),
      QStringLiteral("            } catch (android.content.ActivityNotFoundException e) {"),
      QStringLiteral("                pendingFiles = null;"),
      QStringLiteral("                callback.onReceiveValue(null);"),
      QStringLiteral("            }"),
      QStringLiteral("            return true;"),
      QStringLiteral("        }"),
      QString(),
      QStringLiteral("        void filesChosen(int resultCode, Intent data) {"),
      QStringLiteral("            if (pendingFiles == null || android.os.Build.VERSION.SDK_INT < 21) {"),
      QStringLiteral("                return;"),
      QStringLiteral("            }"),
      QStringLiteral(
          "            pendingFiles.onReceiveValue(WebChromeClient.FileChooserParams.parseResult(resultCode, data));"),
      QStringLiteral("            pendingFiles = null;"),
      QStringLiteral("        }"),
      QString(),
  };
}

// The other half of fileChooserLines: the chooser's answer arrives at the activity, not at the
// chrome client. It uses PageChrome.FILE_CHOOSER and filesChosen, so the two go in under the same
// condition, and it needs a field `chrome` in the template's activity. Other request codes go on
// to the superclass.
QStringList activityResultLines() {
  return {
      QString(),
      QStringLiteral("    @Override"),
      QStringLiteral("    protected void onActivityResult(int requestCode, int resultCode, Intent data) {"),
      QStringLiteral("        if (requestCode == PageChrome.FILE_CHOOSER) {"),
      QStringLiteral("            chrome.filesChosen(resultCode, data);"),
      QStringLiteral("            return;"),
      QStringLiteral("        }"),
      QStringLiteral("        super.onActivityResult(requestCode, resultCode, data);"),
      QStringLiteral("    }"),
  };
}

// register() takes a plain Runnable, so the activity's own code never names the newer callback
// interface; this nested class alone implements it.
QStringList backCallbackClassLines() {
  return {
      QString(),
      QStringLiteral("    // Android 13 and newer send Back to a callback (from target 36 on no"),
      QStringLiteral("    // longer as the back key). Registered only there, so older devices never"),
      QStringLiteral("    // load this class."),
      QStringLiteral("    private static final class BackCallback implements android.window.OnBackInvokedCallback {"),
      QStringLiteral("        private final Runnable back;"),
      QString(),
      QStringLiteral("        private BackCallback(Runnable back) {"),
      QStringLiteral("            this.back = back;"),
      QStringLiteral("        }"),
      QString(),
      QStringLiteral("        static void register(Activity activity, Runnable back) {"),
      QStringLiteral("            activity.getOnBackInvokedDispatcher().registerOnBackInvokedCallback("),
      QStringLiteral(
          "                    android.window.OnBackInvokedDispatcher.PRIORITY_DEFAULT, new BackCallback(back));"),
      QStringLiteral("        }"),
      QString(),
      QStringLiteral("        @Override"),
      QStringLiteral("        public void onBackInvoked() {"),
      QStringLiteral("            back.run();"),
      QStringLiteral("        }"),
      QStringLiteral("    }"),
  };
}

// Shared by the activity's window and by the chrome client's fullscreen video. The controller can
// be null, in which case the bars stay as they are. show() with false brings back the navigation
// bar alone, for an app whose status bar stays hidden. The changed layout attributes take effect
// through setAttributes.
QStringList immersiveBarsClassLines() {
  return {
      QString(),
      QStringLiteral("    // Android 11 and newer: the status and navigation bars hidden through the"),
      QStringLiteral("    // window's insets controller, back for a moment at a swipe. Used only"),
      QStringLiteral("    // there, so older devices never load this class."),
      QStringLiteral("    private static final class ImmersiveBars {"),
      QStringLiteral("        static void hide(Activity activity) {"),
      QStringLiteral(
          "            android.view.WindowInsetsController bars = activity.getWindow().getInsetsController();"),
      QStringLiteral("            if (bars != null) {"),
      QStringLiteral(
          "                bars.setSystemBarsBehavior(android.view.WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);"),
      QStringLiteral("                bars.hide(android.view.WindowInsets.Type.systemBars());"),
      QStringLiteral("            }"),
      QStringLiteral("        }"),
      QString(),
      QStringLiteral("        static void show(Activity activity, boolean statusBar) {"),
      QStringLiteral(
          "            android.view.WindowInsetsController bars = activity.getWindow().getInsetsController();"),
      QStringLiteral("            if (bars != null) {"),
      QStringLiteral("                bars.show(statusBar ? android.view.WindowInsets.Type.systemBars()"),
      QStringLiteral("                        : android.view.WindowInsets.Type.navigationBars());"),
      QStringLiteral("            }"),
      QStringLiteral("        }"),
      QString(),
      QStringLiteral("        // The page also covers the display cutout (the camera's notch)."),
      QStringLiteral("        static void useCutout(Activity activity) {"),
      QStringLiteral(
          "            android.view.WindowManager.LayoutParams attributes = activity.getWindow().getAttributes();"),
      QStringLiteral("            attributes.layoutInDisplayCutoutMode ="),
      QStringLiteral(
          "                    android.view.WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;"),
      QStringLiteral("            activity.getWindow().setAttributes(attributes);"),
      QStringLiteral("        }"),
      QStringLiteral("    }"),
  };
}

}  // namespace

QString ContentOriginName(ContentOrigin origin) { return nameOf(kOrigins, origin); }
std::optional<ContentOrigin> ParseContentOrigin(const QString& text) { return parse(kOrigins, text); }
QString ExternalLinksName(ExternalLinks links) { return nameOf(kLinks, links); }
std::optional<ExternalLinks> ParseExternalLinks(const QString& text) { return parse(kLinks, text); }
QString OrientationName(AppOrientation orientation) { return nameOf(kOrientations, orientation); }
std::optional<AppOrientation> ParseOrientation(const QString& text) { return parse(kOrientations, text); }

// Four conditions must hold together: the Android kind, the https origin chosen, a target high
// enough, and a start address in the assets. When one fails the address stays as ContentAddress
// gives it, so an online page is never rewritten, nor is a local page of a Kindle project.
bool ServesLocalContent(const Project& f) {
  return f.kind == WizardKind::Android && f.contentOrigin == ContentOrigin::Https &&
         TargetLevel(f) >= kLocalContentLevel && ContentAddress(f).startsWith(QLatin1String(kAssetAddress));
}

// The address opened on a device of kLocalContentLevel or newer. An older device still opens the
// file address, because the rewriting in the generated source stands behind a level check.
QString FirstAddress(const Project& f) {
  const QString address = ContentAddress(f);
  return ServesLocalContent(f) ? LocalContentAddress(address) : address;
}

// For level 12 this gives keyboard, keyboardHidden, orientation, screenLayout, uiMode and
// navigation; level 13 adds screenSize and smallestScreenSize in their places of the table.
QStringList ConfigChangesFor(int apiLevel) {
  QStringList out;
  for (const ConfigChange& c : kConfigChanges)
    if (apiLevel >= c.level) out << QLatin1String(c.name);
  return out;
}

// Gives 0 for a name that is not in the table, which no row uses as its level. The comparison is
// exact, letter case included.
int ConfigChangeLevel(const QString& name) {
  for (const ConfigChange& c : kConfigChanges)
    if (name == QLatin1String(c.name)) return c.level;
  return 0;
}

// Empty means that no orientation is asked for. The newest form is tested first, since a level
// that has the "user" values also has the "sensor" ones and would otherwise stop at those. Both
// let the screen turn between the two portrait or the two landscape positions; the oldest form
// fixes one.
QString ScreenOrientationFor(AppOrientation orientation, int apiLevel) {
  if (orientation == AppOrientation::Any) return {};
  const bool portrait = orientation == AppOrientation::Portrait;
  if (apiLevel >= kUserOrientationLevel)
    return portrait ? QStringLiteral("userPortrait") : QStringLiteral("userLandscape");
  if (apiLevel >= kSensorOrientationLevel)
    return portrait ? QStringLiteral("sensorPortrait") : QStringLiteral("sensorLandscape");
  return portrait ? QStringLiteral("portrait") : QStringLiteral("landscape");
}

bool HasGameCategory(const Project& f) { return f.game && TargetLevel(f) >= kAppCategoryLevel; }
bool ResizesForKeyboard(const Project& f) { return PadsBySystemBars(f); }
// Looks at the target, not at the device: the callback's class must exist in the platform that the
// source is compiled against. Older devices are kept away from it by the SDK_INT check around the
// registration.
bool RegistersBackCallback(const Project& f) { return TargetLevel(f) >= kBackCallbackLevel; }
// The Kindle source is not given the edits to PageChrome: file inputs and fullscreen video
// handling depend on this kind.
bool HasChromeClient(WizardKind kind) { return kind == WizardKind::Android; }
bool HasFileChooser(const Project& f) { return HasChromeClient(f.kind) && TargetLevel(f) >= kFileChooserLevel; }
// Holds for both kinds. Below this target a fullscreen app is not given the insets controller
// calls for its own window, which is why AddAppBehaviour treats its fullscreen video differently.
bool HidesSystemBars(const Project& f) { return f.fullScreen && TargetLevel(f) >= kEdgeToEdgeLevel; }
bool OpensIntentLinks(const Project& f) { return TargetLevel(f) >= kSelectorLevel; }
bool PlaysWithoutGesture(const Project& f) {
  return f.kind == WizardKind::Android && f.game && TargetLevel(f) >= kAutoplaySettingLevel;
}

// Describes the choices for the user without changing anything. It asks the same predicates as
// AddAppBehaviour, so a new condition belongs in the predicate, not in one of the two.
QStringList AppBehaviourLines(const Project& f) {
  const WizardKind kind = f.kind;
  QStringList lines;
  const QString address = ContentAddress(f);
  const bool local = address.startsWith(QLatin1String(kAssetAddress));
  // Local content that could not get its https origin is reported with the reason; a project that
  // chose the file origin itself, or opens an online page, gets no line. Both addresses go into
  // one arg() call, so a percent escape in the first is not taken for a place marker of the
  // second.
  if (ServesLocalContent(f))
    lines << tr("Local content: served from %1 (Android 5 and newer; older devices open %2).")
                 .arg(FirstAddress(f), address);
  else if (local && f.contentOrigin == ContentOrigin::Https)
    lines
        << (kind == WizardKind::Kindle
                ? tr("Local content: file:// (the Amazon WebView cannot serve an https origin).")
                : tr("Local content: file:// (an https origin needs a target of %1 or more).").arg(kLocalContentLevel));
  lines << tr("Links to other sites open %1; mail, phone, store and other apps' links open those apps.")
               .arg(f.externalLinks == ExternalLinks::Browser ? tr("in the browser") : tr("in the app"));
  if (RegistersBackCallback(f)) lines << tr("Back: the back key, and the back callback of Android 13 and newer.");
  lines
      << tr("Configuration changes kept by the page: %1.").arg(ConfigChangesFor(TargetLevel(f)).join(QLatin1Char('|')));
  // The two extras bring their own leading comma or are empty, so the sentence reads well with
  // none, one or both.
  if (f.game)
    lines << tr("Game: the screen stays on%1%2.")
                 .arg(PlaysWithoutGesture(f) ? tr(", sound plays without a first tap") : QString(),
                      HasGameCategory(f) ? tr(", android:appCategory=\"game\"") : QString());
  if (const QString o = ScreenOrientationFor(f.orientation, TargetLevel(f)); !o.isEmpty())
    lines << tr("Orientation: %1.").arg(o);
  return lines;
}

// Edits `lines` in place, step by step. When an anchor is missing it returns false with the
// message set, but the edits made before that stay in `lines`, so the caller must not use them as
// a finished source. It is meant to run once on a fresh template: a second run would add the
// members again or miss replaced lines.
bool AddAppBehaviour(const Project& f, QStringList* lines, const QString& what, QString* error) {
  const WizardKind kind = f.kind;
  const bool android = kind == WizardKind::Android;
  const QString client = android ? QStringLiteral("private static class PageClient extends WebViewClient {")
                                 : QStringLiteral("private static class PageClient extends AmazonWebViewClient {");
  // A template without the app's classes (one of an earlier version) is
  // written as it is.
  if (findLine(*lines, client) < 0) return true;
  // Created after the test above: a source without PageClient passes untouched, while from here on
  // a missing anchor is an error.
  SourceEdit edit(lines, what, error);

  // After setContentView: the window.
  QStringList window;
  // The lines are collected and inserted together so that they come out in this order.
  if (f.game)
    window << QStringLiteral("        // A game: the screen stays on while the app is in front.")
           << QStringLiteral(
                  "        getWindow().addFlags(android.view.WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);");
  if (HidesSystemBars(f))
    window << guarded(kind, kInsetsControllerLevel, QStringLiteral("        "),
                      {QStringLiteral("ImmersiveBars.useCutout(this);"), QStringLiteral("ImmersiveBars.hide(this);")});
  // The anchor is demanded just when there is something to insert, so a template may lack it in a
  // project that needs no window code.
  if (!window.isEmpty() && !edit.insertAfter(QStringLiteral("setContentView(R.layout.main);"), window)) return false;

  // After the settings: the origin of the local pages, and sound.
  QStringList settings;
  if (ServesLocalContent(f)) {
    settings << QStringLiteral("        // The local pages come from an https origin that PageClient serves")
             << QStringLiteral("        // (LocalContent); the web view itself reads no files.");
    settings << guarded(kind, kLocalContentLevel, QStringLiteral("        "),
                        {QStringLiteral("if (homeUrl.startsWith(\"%1\")) {").arg(QLatin1String(kAssetAddress)),
                         QStringLiteral("    homeUrl = \"%1\" + homeUrl.substring(%2);")
                             .arg(QLatin1String(kLocalContentAssets))
                             .arg(QLatin1String(kAssetAddress).size()),
                         QStringLiteral("}"), QStringLiteral("settings.setAllowFileAccess(false);"),
                         QStringLiteral("settings.setAllowFileAccessFromFileURLs(false);"),
                         QStringLiteral("settings.setAllowUniversalAccessFromFileURLs(false);"),
                         QStringLiteral("settings.setMixedContentMode(WebSettings.MIXED_CONTENT_NEVER_ALLOW);")});
  }
  if (PlaysWithoutGesture(f))
    settings << QStringLiteral("        // A game's sound plays without a first tap.")
             << guarded(kind, kAutoplaySettingLevel, QStringLiteral("        "),
                        {QStringLiteral("settings.setMediaPlaybackRequiresUserGesture(false);")});
  if (!settings.isEmpty() && !edit.insertAfter(QStringLiteral("settings.setUseWideViewPort(true);"), settings))
    return false;

  // Back on Android 13 and newer.
  if (RegistersBackCallback(f) &&
      !edit.insertAfter(QStringLiteral("webView.setWebViewClient(new PageClient(this, homeUrl));"),
                        guarded(kind, kBackCallbackLevel, QStringLiteral("        "),
                                {QStringLiteral("BackCallback.register(this, new Runnable() {"),
                                 QStringLiteral("    @Override"), QStringLiteral("    public void run() {"),
                                 QStringLiteral("        goBack();"), QStringLiteral("    }"), QStringLiteral("});")})))
    return false;

  // The links.
  const QString router = QStringLiteral("this.router = new LinkRouter(homeUrl, false);");
  // The template holds the line with false, so links that stay inside need no edit. After the
  // replacement the line reads true, which the anchor for LocalContent below takes into account.
  if (f.externalLinks == ExternalLinks::Browser &&
      !edit.replace(router, QStringLiteral("            this.router = new LinkRouter(homeUrl, true);")))
    return false;
  const QString component = QStringLiteral("intent.setComponent(null);");
  // A link can carry a selector that decides which app receives the intent, so it is cleared right
  // after the component. Below this target the source cannot call setSelector, and the start
  // itself is limited to devices that have no selectors.
  if (OpensIntentLinks(f)) {
    if (!edit.insertAfter(component, {QStringLiteral("                intent.setSelector(null);")})) return false;
  } else if (!edit.replace(
                 QStringLiteral("if (start(activity, intent)) {"),
                 // Intent.setSelector came with API 15: where a device may have
                 // selectors, the link's fallback address opens instead.
                 QStringLiteral(
                     "                if (android.os.Build.VERSION.SDK_INT < 15 && start(activity, intent)) {"))) {
    return false;
  }

  // The app's own server.
  if (ServesLocalContent(f)) {
    // Two edits that need each other: the field is final, so the constructor must assign it or
    // javac refuses the source. The assignment goes after the router line in its present wording,
    // true or false.
    if (!edit.insertAfter(
            client,
            {QStringLiteral("        private final LocalContent localContent;"), QString(),
             QStringLiteral("        @Override"),
             QStringLiteral("        public android.webkit.WebResourceResponse shouldInterceptRequest(WebView view,"),
             QStringLiteral("                android.webkit.WebResourceRequest request) {"),
             QStringLiteral("            return localContent.serve(request);"), QStringLiteral("        }"),
             QString()}) ||
        !edit.insertAfter(f.externalLinks == ExternalLinks::Browser
                              ? QStringLiteral("this.router = new LinkRouter(homeUrl, true);")
                              : router,
                          {QStringLiteral("            this.localContent = new LocalContent(activity.getAssets());")}))
      return false;
  }

  // The chrome client's fullscreen video and file inputs.
  if (android && TargetLevel(f) >= kInsetsControllerLevel) {
    // What leaving a fullscreen video brings back. An app that is not fullscreen gets both bars; a
    // fullscreen app that does not hide the bars through the controller gets the navigation bar
    // only; one that does hide them gets nothing, since they were hidden before the video too.
    QString restore;
    if (!f.fullScreen)
      restore = QStringLiteral("ImmersiveBars.show(activity, true);");
    else if (!HidesSystemBars(f))
      restore = QStringLiteral("ImmersiveBars.show(activity, false);");
    if (!edit.insertAfter(
            QStringLiteral("activity.getWindow().addFlags(android.view.WindowManager.LayoutParams.FLAG_FULLSCREEN);"),
            guarded(kind, kInsetsControllerLevel, QStringLiteral("            "),
                    {QStringLiteral("ImmersiveBars.hide(activity);")})))
      return false;
    // Must come before the next edit, which replaces this clearFlags line in a fullscreen app. In
    // the other order the anchor would be gone and the build would stop with the message about a
    // missing line.
    if (!restore.isEmpty() &&
        !edit.insertAfter(
            QStringLiteral("activity.getWindow().clearFlags(android.view.WindowManager.LayoutParams.FLAG_FULLSCREEN);"),
            guarded(kind, kInsetsControllerLevel, QStringLiteral("            "), {restore})))
      return false;
  }
  // Without this, leaving a video would clear the flag that the app's own window relies on, and
  // the status bar would come back. It applies at any target level.
  if (android && f.fullScreen &&
      !edit.replace(QStringLiteral(
                        "activity.getWindow().clearFlags(android.view.WindowManager.LayoutParams.FLAG_FULLSCREEN);"),
                    QStringLiteral("            // The app itself stays fullscreen.")))
    return false;
  if (HasFileChooser(f) &&
      !edit.insertAfter(QStringLiteral("private static class PageChrome extends WebChromeClient {"),
                        fileChooserLines()))
    return false;

  // Members for the end of the activity class, each under the condition of the code that calls it.
  QStringList classes;
  if (HasFileChooser(f)) classes << activityResultLines();
  if (RegistersBackCallback(f)) classes << backCallbackClassLines();
  // Two users, hence two conditions: the chrome client of an Android project, fullscreen or not,
  // and the window of a project that hides its bars. The second covers a Kindle project, which has
  // no chrome client but still calls ImmersiveBars after setContentView.
  if ((android && TargetLevel(f) >= kInsetsControllerLevel) || HidesSystemBars(f)) classes << immersiveBarsClassLines();
  return classes.isEmpty() || edit.beforeClosingBrace(classes);
}

}  // namespace lw
