#pragma once

#include <QString>

// One Android / Kindle Fire web-view project: the values its wizard's pages
// show and its project file holds (project_file.h).
namespace lw {

enum class WizardKind { Android, Kindle };

// What a build makes: an APK to install, or an App Bundle (.aab) for Google
// Play (current build tools with aapt2 only; Kindle Fire takes APKs).
enum class PackageKind { Apk, Bundle };

// Where the app's local pages come from: file:///android_asset/ as the
// first apps had it, or an https origin served by the app itself
// (LocalContent, targets 21 and up; app_behaviour.h).
enum class ContentOrigin { File, Https };
// Where a link to another site opens: in the app's view, or in the browser.
enum class ExternalLinks { Inside, Browser };
// The screen orientation the app keeps.
enum class AppOrientation { Any, Portrait, Landscape };

// The project's own values, as its project file holds them. Where it lives
// (its workspace) and what a build adds (tools, icons' pictures, the key's
// passwords) are the build request's (build_request.h).
struct Project {
  WizardKind kind = WizardKind::Android;        // Variant
  QString project;                              // APKProject: activity, Java class and APK name
  QString appName;                              // APKName
  QString packageId;                            // APKID
  QString icon;                                 // as written in the file, relative to it; empty: the placeholder icon
  QString iconBackground;                       // "#rrggbb" behind the adaptive icon; empty: the picture's edge colour
  QString monochromeIcon;                       // as written; empty: the monochrome layer is made from the icon
  QString target;                               // APIBox, as chosen (an extension platform's name names its folder)
  bool localContent = false;                    // LocalApp
  QString appUrl = QStringLiteral("http://");   // AppURL, as typed
  bool fullScreen = false;                      // AppFull
  bool hideMenu = false;                        // OMenu
  bool noCache = true;                          // NoCache
  int versionCode = 1;                          // VCode
  QString versionName = QStringLiteral("1.0");  // VName
  QString keystore;                             // as written: relative to the file, or a full path
  QString keyAlias;                             // KeyAlias
  PackageKind package = PackageKind::Apk;
  // What the app does on a phone (app_behaviour.h); the defaults are what
  // the projects of earlier versions built (file://, links inside, no game).
  ContentOrigin contentOrigin = ContentOrigin::File;
  ExternalLinks externalLinks = ExternalLinks::Inside;
  bool game = false;
  AppOrientation orientation = AppOrientation::Any;
};

}  // namespace lw
