#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "project.h"

// What the generated app does on a phone, by target level and by the
// project's choices: where its local pages come from, Back on Android 13
// and newer, file inputs, fullscreen, the keyboard, configuration changes
// and the game options. Each rule is a plain function here; the generator
// writes the activity and the manifest by them (AddAppBehaviour,
// EditManifestLines), both front ends reach them through the build service.
//
// Code that names a class or member of API level N goes only into sources
// for targets N and up (it compiles against that target's android.jar),
// and runs behind an SDK_INT check where the app's minimum is lower.
namespace lw {

inline constexpr int kSelectorLevel = 15;          // Intent.setSelector
inline constexpr int kAutoplaySettingLevel = 17;   // setMediaPlaybackRequiresUserGesture
inline constexpr int kUserOrientationLevel = 18;   // userPortrait, userLandscape
inline constexpr int kSensorOrientationLevel = 9;  // sensorPortrait, sensorLandscape
inline constexpr int kFileChooserLevel = 21;       // WebChromeClient.onShowFileChooser
inline constexpr int kAppCategoryLevel = 26;       // android:appCategory
inline constexpr int kInsetsControllerLevel = 30;  // WindowInsetsController
inline constexpr int kBackCallbackLevel = 33;      // OnBackInvokedDispatcher

// The names the project file and the command line use ("https", "file";
// "browser", "inside"; "any", "portrait", "landscape"); the parsers take
// them in any letter case.
QString ContentOriginName(ContentOrigin origin);
std::optional<ContentOrigin> ParseContentOrigin(const QString& text);
QString ExternalLinksName(ExternalLinks links);
std::optional<ExternalLinks> ParseExternalLinks(const QString& text);
QString OrientationName(AppOrientation orientation);
std::optional<AppOrientation> ParseOrientation(const QString& text);

// Whether the app serves its local pages itself from
// https://appassets.androidplatform.net (LocalContent): an Android project
// whose origin is https, with a local page, for a target of 21 or more.
// The Amazon WebView's client cannot answer a request with a status and
// headers, so Kindle Fire keeps file://.
bool ServesLocalContent(const Project& project);
// The address the app loads first on a device of API 21 and newer.
QString FirstAddress(const Project& project);

// The activity's configChanges values a target's platform knows, in the
// manifest's order (keyboard|keyboardHidden|orientation|screenSize|...).
QStringList ConfigChangesFor(int apiLevel);
// The API level that brought a configChanges value (1 for the first ones,
// 0 for a name this table lacks).
int ConfigChangeLevel(const QString& name);
// android:screenOrientation for the choice and target: empty for any;
// userPortrait / userLandscape from 18, sensor... from 9, else plain.
QString ScreenOrientationFor(AppOrientation orientation, int apiLevel);
// android:appCategory="game": a game, for a target of 26 or more.
bool HasGameCategory(const Project& project);
// android:windowSoftInputMode="adjustResize": the activity drawn edge to
// edge with its content padded (the keyboard's insets included).
bool ResizesForKeyboard(const Project& project);
// A back callback for Android 13 and newer (targets of 33 or more).
bool RegistersBackCallback(const Project& project);
// The chrome client (dialogs, console, fullscreen video) and its file
// chooser (targets of 21 or more): the Android activity.
bool HasChromeClient(WizardKind kind);
bool HasFileChooser(const Project& project);
// A fullscreen app of a target of 35 or more hides the status and the
// navigation bars on Android 11 and newer and draws into the cutout.
bool HidesSystemBars(const Project& project);
// An intent: link is opened as an intent (its selector cleared, API 15);
// older targets open only its fallback address.
bool OpensIntentLinks(const Project& project);
// Sound without a first tap: a game, for a target of 17 or more (Android).
bool PlaysWithoutGesture(const Project& project);

// The build log's lines on what the app will do (both front ends show them).
QStringList AppBehaviourLines(const Project& project);

// Adds what the rules above ask for to the activity source, whose numbered
// lines were edited before (EditActivityLines): the lines go in after
// lines of the template they name, so the numbered ones stay what they are.
// A source without the PageClient class (a template of an earlier version)
// is left as it is. False (and `error` naming `what`) when the source lacks
// another such line.
bool AddAppBehaviour(const Project& project, QStringList* lines, const QString& what, QString* error);

}  // namespace lw
