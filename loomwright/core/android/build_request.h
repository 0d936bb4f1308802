#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "platform.h"
#include "project_fields.h"
#include "toolchain.h"

namespace lw {

// The input a build problem names, for the front end to say where it is
// given: the wizard names its pages, the command line its options and
// variables. The build service states the fact, the front end's advice ends
// the message.
enum class BuildInput {
  None,
  NoKeystore,     // no keystore given
  Keystore,       // the keystore `named` is not there
  StorePassword,  // the keystore refused its password
  NoKeyAlias,     // no key alias given
  KeyAlias,       // the keystore holds no key `named`
  KeyPassword,    // the key `named` refused its password
  Signing,        // signing failed: the key and both passwords to check
  ToolLocation,   // `tool` is missing where `named` says it was looked for
};
struct BuildAdviceFor {
  BuildInput input = BuildInput::None;
  QString named;  // the path, alias or tool location the problem names
  ToolBase tool = ToolBase::Sdk;
};
// A front end's words for what to do; empty: it adds nothing.
using BuildAdviceFn = std::function<QString(const BuildAdviceFor&)>;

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
  BuildAdviceFn advice;  // the front end's words for its inputs (none: the bare facts)
  PackageKind package = PackageKind::Apk;
};

// The request's front end's advice on `about` (empty without one).
inline QString AdviceFor(const BuildRequest& request, const BuildAdviceFor& about) {
  return request.advice ? request.advice(about) : QString();
}

}  // namespace lw
