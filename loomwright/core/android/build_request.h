#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include "platform.h"
#include "project_fields.h"

namespace lw {

// Who asks for a build: its advice names that front end's own places (the
// wizard's pages, the command line's variables).
enum class BuildFrontEnd { Wizard, CommandLine };

// Why a build failed: a tool (or a file), a password the keystore refused
// (bad input), or a stop (StopTools, process.h).
enum class BuildFailure { None, Tool, WrongPassword, Stopped };

// What a build makes: an APK to install, or an App Bundle (.aab) for Google
// Play (current build tools with aapt2 only; Kindle Fire takes APKs).
enum class PackageKind { Apk, Bundle };

// Everything one build needs: the tools, the project's fields, its icons
// and the key. The wizard fills it from its pages, the build command from a
// project file, the settings and its options; the build service checks and
// runs it (build_service.h).
struct BuildRequest {
  WizardKind kind = WizardKind::Android;
  qb::Flavour flavour = qb::HostFlavour();
  QString sdkFolder;
  QString jdkFolder;
  QString antPath;
  QString webViewFolder;        // Kindle: folder of the two Amazon WebView jars
  ProjectFields fields;         // workspace, project, names, version, content address
  QList<QImage> launcherIcons;  // 192, 144, 96, 72, 48, 36
  QImage iconPicture;           // the picture they were made from
  QString iconBackground;       // "#rrggbb" behind the adaptive icon; empty: the picture's edge colour
  QImage monochromePicture;     // the monochrome icon of the user's own (null: made from the picture)
  QString storeFile;
  QString keyAlias;
  QString storePassword;
  QString keyPassword;
  BuildFrontEnd frontEnd = BuildFrontEnd::Wizard;
  PackageKind package = PackageKind::Apk;
};

}  // namespace lw
