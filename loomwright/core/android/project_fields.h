#pragma once

#include <QString>

// The values of one Android / Kindle Fire web-view project, as the wizards'
// fields and the project file hold them.
namespace lw {

enum class WizardKind { Android, Kindle };

// Where the app's local pages come from: file:///android_asset/ as the
// first apps had it, or an https origin served by the app itself
// (LocalContent, targets 21 and up; app_behaviour.h).
enum class ContentOrigin { File, Https };
// Where a link to another site opens: in the app's view, or in the browser.
enum class ExternalLinks { Inside, Browser };
// The screen orientation the app keeps.
enum class AppOrientation { Any, Portrait, Landscape };

// The wizard's project values, as read from its fields.
struct ProjectFields {
  QString workspace;                            // APKPath
  QString project;                              // APKProject: activity, Java class and APK name
  QString appName;                              // APKName
  QString packageId;                            // APKID
  int apiLevel = 0;                             // APILevel
  QString target;                               // APIBox, as chosen (an extension platform's name names its folder)
  int versionCode = 1;                          // VCode
  QString versionName = QStringLiteral("1.0");  // VName
  bool fullScreen = false;                      // AppFull
  bool hideMenu = false;                        // OMenu
  bool noCache = true;                          // NoCache
  QString contentUrl;                           // ContentURL
  // What the app does on a phone (app_behaviour.h); the defaults are what
  // the projects of earlier versions built.
  ContentOrigin contentOrigin = ContentOrigin::File;
  ExternalLinks externalLinks = ExternalLinks::Inside;
  bool game = false;
  AppOrientation orientation = AppOrientation::Any;
};

}  // namespace lw
