#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <functional>

#include "platform.h"
#include "project.h"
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

// The pictures of the project's icons, as the build writes them.
struct BuildIcons {
  QList<QImage> launcher;  // 192, 144, 96, 72, 48, 36
  QImage picture;          // the picture they were made from (null: the largest launcher icon)
  QImage monochrome;       // the monochrome icon of the user's own (null: made from the picture)
};

// The key the package is signed with: the store as a path of this machine,
// the project's KeyAlias naming the key in it. The passwords reach the
// tools through their environment only.
struct SigningKey {
  QString storeFile;
  QString storePassword;
  QString keyPassword;
};

// Everything one build needs, in parts: the project as its file holds it
// (the key alias and the package kind of this build included) and the
// workspace it lives in, the tools, the icons, the key, and the front end
// that asks (its words for the inputs it takes). The wizard fills it from
// its pages, the build command from a project file, the settings and its
// options; the build service checks and runs it (build_service.h), and
// every step below takes it whole with the project folder.
struct BuildRequest {
  qb::Flavour flavour = qb::HostFlavour();
  Project project;
  QString workspace;  // APKPath: the project folder's parent
  ToolLocations tools;
  BuildIcons icons;
  SigningKey key;
  BuildAdviceFn advice;  // the front end's words for its inputs (none: the bare facts)
};

// The request's front end's advice on `about` (empty without one).
inline QString AdviceFor(const BuildRequest& request, const BuildAdviceFor& about) {
  return request.advice ? request.advice(about) : QString();
}

}  // namespace lw
