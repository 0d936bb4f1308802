#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

#include "build_request.h"
#include "platform.h"
#include "process.h"
#include "build_tools.h"
#include "project_generator.h"
#include "toolchain.h"
#include "zip_step.h"

// The build of an SDK as it is installed today: no project tool and no Ant,
// only build-tools/<version> (aapt2 or aapt, zipalign, d8, apksigner),
// platforms/android-<N>/android.jar and the JDK. The program runs each tool
// itself, one after the other, with argument lists; the passwords reach
// apksigner through its environment only.
namespace lw {

// What the tools are run with: the request whole, its project folder, and
// the tools' paths on this machine (the JDK's java, javac and jarsigner,
// and <sdk>/platforms/<platform>/android.jar, from the request's tool
// locations).
struct SdkBuildPlan {
  SdkBuildPlan(const BuildRequest& request, const QString& projectFolder, const CurrentBuildTools& tools);
  // The plan refers to its request: a temporary one would be gone before the plan.
  SdkBuildPlan(BuildRequest&&, const QString&, const CurrentBuildTools&) = delete;
  const BuildRequest& request;
  QString projectFolder;
  CurrentBuildTools tools;
  QString java;
  QString javac;
  QString jarsigner;  // signs the bundle (bundle_build.h)
  QString platform;   // the target platform's folder (TargetPlatformName)
  QString platformJar;
  QString signatureAlgorithm = QStringLiteral("SHA256withRSA");  // jarsigner's, for the key (SignatureAlgorithmFor)
};

// Where the build puts its files, under the project folder.
struct SdkBuildFiles {
  QString manifest, res, assets, libs, src, gen, bin, classes, dex, compiledRes, resourcesApk, unaligned, aligned,
      signed_, finalApk;
  QString unsignedBundle, signedBundle, finalBundle;
};
SdkBuildFiles BuildFilesOf(const SdkBuildPlan& plan);

// The command lines, one function per tool call.
qb::ProcessSpec Aapt2CompileSpec(const SdkBuildPlan& plan);
qb::ProcessSpec Aapt2LinkSpec(const SdkBuildPlan& plan);
qb::ProcessSpec AaptPackageSpec(const SdkBuildPlan& plan);
qb::ProcessSpec JavacSpec(const SdkBuildPlan& plan, const QStringList& sources, const QStringList& libJars);
qb::ProcessSpec D8Spec(const SdkBuildPlan& plan, const QStringList& inputs);
qb::ProcessSpec ZipalignSpec(const SdkBuildPlan& plan);
// apksigner reads the passwords from the two variables of
// ApksignerEnvironment, never from its arguments.
qb::ProcessSpec ApksignerSignSpec(const SdkBuildPlan& plan);
qb::ProcessSpec ApksignerVerifySpec(const SdkBuildPlan& plan);
// The store password always (empty is a password too); the key password
// unless IsNoKeyPassword, apksigner then tries the store password.
QMap<QString, QString> ApksignerEnvironment(const QString& storePassword, const QString& keyPassword);
// jarsigner: SHA-256 digests and the plan's signature algorithm, the passwords from the
// variables of ApksignerEnvironment (-storepass:env, -keypass:env).
qb::ProcessSpec JarsignerSignSpec(const SdkBuildPlan& plan);
qb::ProcessSpec JarsignerVerifySpec(const SdkBuildPlan& plan);

// A command line as the log shows it: arguments with blanks or quotes in
// double quotes. It holds no secret: none is ever an argument.
QString ShownCommandLine(const qb::ProcessSpec& spec);

// What a signing tool's output says of the passwords: which one the
// keystore refused, and the tool's own words for it (the Java exception
// names taken off). Stack frames and other lines are left out.
enum class RefusedPassword { None, Store, Key };
struct SigningRefusal {
  RefusedPassword password = RefusedPassword::None;
  QStringList causes;
};
SigningRefusal ReadSigningRefusal(const QStringList& output);
// The message for a refused password: which one, the causes, and the front
// end's advice on where it takes that password (`advice`, asked about
// BuildInput::StorePassword or KeyPassword).
QString RefusedPasswordMessage(const SigningRefusal& refusal, const BuildAdviceFn& advice, const QString& keyAlias);

// javac's first error in a source ("<file>.java:<line>: error: ..."), empty
// when its output names none (an option or a JDK it refuses).
QString JavacFirstError(const QStringList& output);

// Each line the tools print, and the build's own step lines, as they come.
using BuildOutputFn = std::function<void(const QString& line)>;

struct SdkBuildResult {
  bool ok = false;
  QString error;  // the step that failed, the tool's own words and what to check
  BuildFailure failure = BuildFailure::None;
  QString package;  // the signed package on success
  QString projectFolder;
};

// Writes the project (as the Ant build does, without the SDK's project tool)
// and runs the tools of a request that passed BuildRequestProblems
// (build_service.h), `tools` as FindCurrentBuildTools found them in its
// SDK. The package is made in bin/ and replaces the one in APK-Final only
// once signed and verified; a failing or stopped step leaves APK-Final as it
// was, and a stopped build removes the packages it was writing.
SdkBuildResult RunSdkBuild(const BuildRequest& request, const CurrentBuildTools& tools, const ExtractEntryFn& extract,
                           const BuildOutputFn& show);

}  // namespace lw
