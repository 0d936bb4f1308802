/*
 * Builds a project into a signed APK or App Bundle by running the tools of the Android SDK and the
 * JDK one after the other. RunSdkBuild turns the request into a plan of tool paths, empties the
 * output folders, writes the project files and then goes through five steps, each reading what
 * earlier ones wrote. Resources, Java compilation and dex conversion are common to both kinds of
 * package; a bundle then takes its own fourth and fifth step. The functions ending in Spec only
 * describe a command line, while StepRunner runs it, passes on its output and words a failure. The
 * package of an earlier build is replaced only after the new one is signed and verified.
 */
#include "sdk_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

#include "ant_build.h"
#include "build_files.h"
#include "build_run.h"
#include "bundle_build.h"
#include "bundle_config.h"
#include "launcher_icons.h"
#include "process_lines.h"
#include "project_folders.h"
#include "project_generator.h"
#include "project_rules.h"
#include "signing_secrets.h"
#include "store_icon.h"
#include "text_rules.h"
#include "keystore.h"
#include "zip_step.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("SdkBuild", text); }

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// Files under `folder` whose names end in `suffix`, sorted, as full paths.
QStringList filesUnder(const QString& folder, const QString& suffix, bool recursive) {
  QStringList files;
  QDirIterator it(folder, {QLatin1Char('*') + suffix}, QDir::Files,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) files << it.next();
  // The iterator promises no order; sorting gives the tools the same argument order in every build
  // of the same files.
  files.sort();
  return files;
}

}  // namespace

// The tool names are appended to the JDK folder, and the platforms name to the SDK folder, without
// a separator, so one side of each pair has to carry it. `platform` must be set before
// `platformJar`, which is built from it. The signature algorithm is not set here, because it
// depends on the key; runBundleSteps fills it in on a copy.
SdkBuildPlan::SdkBuildPlan(const BuildRequest& request, const QString& projectFolder, const CurrentBuildTools& tools)
    : request(request), projectFolder(projectFolder), tools(tools) {
  const qb::Flavour flavour = request.flavour;
  const ToolNames names = ToolFileNames(flavour);
  java = request.tools.jdk + BuildToolsFileNames(flavour).java;
  javac = request.tools.jdk + names.javac;
  jarsigner = request.tools.jdk + names.jarsigner;
  platform = TargetPlatformName(request.project);
  platformJar = qb::JoinPath(flavour, request.tools.sdk + names.platforms, platform + QStringLiteral("/android.jar"));
}

// The one place that decides where the build's files lie. The result depends on the plan alone, so
// every Spec function can call it again and still agree with the steps on each path.
SdkBuildFiles BuildFilesOf(const SdkBuildPlan& plan) {
  const auto at = [&](const QString& relative) {
    return qb::JoinPath(plan.request.flavour, plan.projectFolder, relative);
  };
  const QString& name = plan.request.project.project;
  SdkBuildFiles f;
  f.manifest = at(QStringLiteral("AndroidManifest.xml"));
  f.res = at(QStringLiteral("res"));
  f.assets = at(QStringLiteral("assets"));
  f.libs = at(QStringLiteral("libs"));
  f.src = at(QStringLiteral("src"));
  f.gen = at(QStringLiteral("gen"));
  f.bin = at(QStringLiteral("bin"));
  f.classes = at(QStringLiteral("bin/classes"));
  f.dex = at(QStringLiteral("bin/dex"));
  f.compiledRes = at(QStringLiteral("bin/compiled-res.zip"));
  // Written by aapt2 or by aapt, whichever the build uses, so the later steps need not know which
  // tool ran. For a bundle it holds the manifest and resources in protocol-buffer form.
  f.resourcesApk = at(QStringLiteral("bin/resources.ap_"));
  // An APK passes through these files in turn: for the project "Demo", bin/Demo-unaligned.apk,
  // bin/Demo-aligned.apk, bin/Demo-signed.apk and at last APK-Final/Demo.apk. The last lies
  // outside bin, so emptying bin at the start of a build leaves the earlier package in place.
  f.unaligned = at(QStringLiteral("bin/") + name + QStringLiteral("-unaligned.apk"));
  f.aligned = at(QStringLiteral("bin/") + name + QStringLiteral("-aligned.apk"));
  f.signed_ = at(QStringLiteral("bin/") + name + QStringLiteral("-signed.apk"));
  f.finalApk = at(QStringLiteral("APK-Final/") + name + QStringLiteral(".apk"));
  f.unsignedBundle = at(QStringLiteral("bin/") + name + QStringLiteral("-unsigned.aab"));
  f.signedBundle = at(QStringLiteral("bin/") + name + QStringLiteral("-signed.aab"));
  f.finalBundle = at(QStringLiteral("APK-Final/") + name + QStringLiteral(".aab"));
  return f;
}

namespace {

// Sets no environment: Java's locale and the passwords are added by the steps just before the tool
// runs.
qb::ProcessSpec spec(const SdkBuildPlan& plan, const QString& program, const QStringList& arguments) {
  qb::ProcessSpec s;
  s.program = program;
  s.arguments = arguments;
  s.workingDirectory = plan.projectFolder;
  return s;
}

// Shared by aapt and aapt2, which take the same option names, so both receive the same values. The
// minimum comes from the kind of wizard, the target level from the project.
QStringList sdkVersionArguments(const SdkBuildPlan& plan) {
  return {QStringLiteral("--min-sdk-version"),    QString::number(MinimumApiLevel(plan.request.project.kind)),
          QStringLiteral("--target-sdk-version"), QString::number(TargetLevel(plan.request.project)),
          QStringLiteral("--version-code"),       QString::number(plan.request.project.versionCode),
          QStringLiteral("--version-name"),       plan.request.project.versionName};
}

}  // namespace

// The first half of aapt2's work: it compiles the whole res folder into one zip, which
// Aapt2LinkSpec names as its input. The two must run in this order.
qb::ProcessSpec Aapt2CompileSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  return spec(plan, plan.tools.aapt2,
              {QStringLiteral("compile"), QStringLiteral("--dir"), f.res, QStringLiteral("-o"), f.compiledRes});
}

// Produces two things: the resource package, and the R class source below gen that the Java step
// compiles. The platform jar after -I supplies the framework's own resources and attributes that
// the manifest and layouts refer to.
qb::ProcessSpec Aapt2LinkSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  // "link" has to stay the first word. The option for a bundle is inserted at index 1, right
  // behind it, and so comes before the other options.
  QStringList args{QStringLiteral("link"),
                   QStringLiteral("-o"),
                   f.resourcesApk,
                   QStringLiteral("-I"),
                   plan.platformJar,
                   QStringLiteral("--manifest"),
                   f.manifest,
                   QStringLiteral("--java"),
                   f.gen};
  args << sdkVersionArguments(plan);
  args << QStringLiteral("-A") << f.assets << f.compiledRes;
  // A bundle takes the manifest and resources in protocol-buffer form.
  if (plan.request.project.package == PackageKind::Bundle) args.insert(1, QStringLiteral("--proto-format"));
  return spec(plan, plan.tools.aapt2, args);
}

// The older aapt does in one call what aapt2 does in two. -f overwrites an existing output, and -m
// makes the package folders below gen, so that R.java lies where its package says.
qb::ProcessSpec AaptPackageSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("package"),
                   QStringLiteral("-f"),
                   QStringLiteral("-m"),
                   QStringLiteral("-J"),
                   f.gen,
                   QStringLiteral("-M"),
                   f.manifest,
                   QStringLiteral("-S"),
                   f.res,
                   QStringLiteral("-A"),
                   f.assets,
                   QStringLiteral("-I"),
                   plan.platformJar,
                   QStringLiteral("-F"),
                   f.resourcesApk};
  args << sdkVersionArguments(plan);
  return spec(plan, plan.tools.aapt, args);
}

// Compiles to Java 8 class files whatever the JDK's own version is. The sources come last as plain
// arguments, and the caller chooses them, since those below gen exist only after the resource
// step.
qb::ProcessSpec JavacSpec(const SdkBuildPlan& plan, const QStringList& sources, const QStringList& libJars) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  // Java separates class path entries with ";" on Windows and ":" elsewhere; on Linux one library
  // gives "<platform>/android.jar:<libs>/a.jar".
  const QString listSeparator =
      plan.request.flavour == qb::Flavour::Windows ? QStringLiteral(";") : QStringLiteral(":");
  QStringList classPath{plan.platformJar};
  classPath << libJars;
  QStringList args{QStringLiteral("--release"),
                   QStringLiteral("8"),
                   QStringLiteral("-encoding"),
                   QStringLiteral("UTF-8"),
                   QStringLiteral("-Xlint:-options"),
                   QStringLiteral("-classpath"),
                   classPath.join(listSeparator),
                   QStringLiteral("-d"),
                   f.classes};
  args << sources;
  return spec(plan, plan.javac, args);
}

// Starts the D8 class directly from its jar with the JDK's java instead of going through the SDK's
// launcher script. --min-api takes the lowest supported level, not the target, because the code
// has to run on the oldest device the app accepts. The jar after --lib is only consulted and is
// not converted into the output.
qb::ProcessSpec D8Spec(const SdkBuildPlan& plan, const QStringList& inputs) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("-cp"),
                   plan.tools.d8Jar,
                   QStringLiteral("com.android.tools.r8.D8"),
                   QStringLiteral("--release"),
                   QStringLiteral("--min-api"),
                   QString::number(MinimumApiLevel(plan.request.project.kind)),
                   QStringLiteral("--lib"),
                   plan.platformJar,
                   QStringLiteral("--output"),
                   f.dex};
  args << inputs;
  return spec(plan, plan.java, args);
}

// Aligns uncompressed entries to 4 bytes, and -p aligns shared libraries to memory pages. It has
// to run before apksigner: the v2 signature covers the whole file, so moving entries afterwards
// would invalidate it.
qb::ProcessSpec ZipalignSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  return spec(plan, plan.tools.zipalign,
              {QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("4"), f.unaligned, f.aligned});
}

// The passwords are named as "env:<variable>" and never written as arguments, because StepRunner
// shows the whole command line to the user. Whoever runs this spec must add ApksignerEnvironment
// to it, or the variables it names are missing.
qb::ProcessSpec ApksignerSignSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("-jar"),
                   plan.tools.apksignerJar,
                   QStringLiteral("sign"),
                   QStringLiteral("--ks"),
                   plan.request.key.storeFile,
                   QStringLiteral("--ks-key-alias"),
                   plan.request.project.keyAlias,
                   QStringLiteral("--ks-pass"),
                   QStringLiteral("env:") + QLatin1String(kStorePasswordVariable)};
  // Without the option apksigner tries the keystore password for the key as well. The condition
  // must stay the same as in ApksignerEnvironment, so that the option is given exactly when its
  // variable is set.
  if (!IsNoKeyPassword(plan.request.key.keyPassword))
    args << QStringLiteral("--key-pass") << QStringLiteral("env:") + QLatin1String(kKeyPasswordVariable);
  // Both schemes are needed: Android before 7.0 knows only the v1 signature, and the minimum
  // levels here reach back that far, while later versions check v2. The file to sign comes after
  // the options, as the last argument.
  args << QStringLiteral("--v1-signing-enabled") << QStringLiteral("true") << QStringLiteral("--v2-signing-enabled")
       << QStringLiteral("true") << QStringLiteral("--out") << f.signed_ << f.aligned;
  return spec(plan, plan.java, args);
}

qb::ProcessSpec ApksignerVerifySpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  return spec(plan, plan.java,
              {QStringLiteral("-jar"), plan.tools.apksignerJar, QStringLiteral("verify"), QStringLiteral("--verbose"),
               f.signed_});
}

// Used for jarsigner too, which reads the same two variables. The key's variable is set only when
// there is a separate key password, matching the options the two signing specs add.
QMap<QString, QString> ApksignerEnvironment(const QString& storePassword, const QString& keyPassword) {
  QMap<QString, QString> env{{QLatin1String(kStorePasswordVariable), storePassword}};
  if (!IsNoKeyPassword(keyPassword)) env.insert(QLatin1String(kKeyPasswordVariable), keyPassword);
  return env;
}

// Needs a plan whose signatureAlgorithm fits the key, which the plan's constructor does not
// provide. -signedjar writes the result to a new file and leaves the unsigned bundle as it is; the
// bundle and the key's alias must be the last two arguments, in that order.
qb::ProcessSpec JarsignerSignSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  qb::ProcessSpec s;
  s.program = plan.jarsigner;
  s.workingDirectory = plan.projectFolder;
  s.arguments = QStringList{QStringLiteral("-keystore"), plan.request.key.storeFile, QStringLiteral("-storepass:env"),
                            QLatin1String(kStorePasswordVariable)};
  if (!IsNoKeyPassword(plan.request.key.keyPassword))
    s.arguments << QStringLiteral("-keypass:env") << QLatin1String(kKeyPasswordVariable);
  s.arguments << QStringLiteral("-sigalg") << plan.signatureAlgorithm << QStringLiteral("-digestalg")
              << QStringLiteral("SHA-256") << QStringLiteral("-signedjar") << f.signedBundle << f.unsignedBundle
              << plan.request.project.keyAlias;
  return s;
}

qb::ProcessSpec JarsignerVerifySpec(const SdkBuildPlan& plan) {
  qb::ProcessSpec s;
  s.program = plan.jarsigner;
  s.workingDirectory = plan.projectFolder;
  s.arguments = QStringList{QStringLiteral("-verify"), BuildFilesOf(plan).signedBundle};
  return s;
}

// For display only: the process gets its program and arguments as separate words and needs no
// quoting. A word that is empty or holds white space or a quote is quoted so that its bounds can
// be seen, as with a project folder named "my apps".
QString ShownCommandLine(const qb::ProcessSpec& spec) {
  QStringList words;
  for (const QString& word : QStringList{spec.program} + spec.arguments) {
    const bool plain = !word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("[\\s\"']")));
    words << (plain ? word : qb::QuoteText(word));
  }
  return words.join(QLatin1Char(' '));
}

// Decides from the tool's own words which password was refused. The line "java.io.IOException:
// keystore password was incorrect" gives RefusedPassword::Store and the cause "keystore password
// was incorrect"; output without a known phrase leaves the password at None and the causes empty.
SigningRefusal ReadSigningRefusal(const QStringList& output) {
  // JKS and PKCS12 keystores, a key password refused or missing (apksigner
  // then asks on its closed standard input).
  static const QRegularExpression store(QStringLiteral("password was incorrect"),
                                        QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression key(
      QStringLiteral("Cannot recover key|Failed to obtain key with alias|Failed to read Key \".*\" password|"
                     // jarsigner's words for a wrong or missing key password
                     "key associated with .* not a private key|you must enter key password"));
  static const QRegularExpression exceptionName(QStringLiteral("^(Caused by: )?([\\w$]+\\.)+[\\w$]+: "));
  SigningRefusal refusal;
  for (const QString& line : output) {
    const bool storeLine = store.match(line).hasMatch();
    // A line that fits both patterns counts for the keystore only.
    const bool keyLine = !storeLine && key.match(line).hasMatch();
    if (!storeLine && !keyLine) continue;
    // A keystore line overrides an earlier key line, while a key line sets the result only when
    // nothing was found before, so the order of the lines does not change the outcome.
    if (storeLine)
      refusal.password = RefusedPassword::Store;
    else if (refusal.password == RefusedPassword::None)
      refusal.password = RefusedPassword::Key;
    // Trimmed first, because the pattern for the exception's name is anchored at the start of the
    // line. With the name and "Caused by: " removed, the same cause reported at several levels of
    // a stack trace becomes one text and is listed once.
    QString cause = line.trimmed();
    cause.remove(exceptionName);
    if (!refusal.causes.contains(cause)) refusal.causes << cause;
  }
  if (refusal.password == RefusedPassword::Store) {
    // The keystore was not opened: what was said of the key does not count.
    QStringList storeCauses;
    // Testing the shortened causes again works because only the exception's name was cut off, not
    // the words the pattern looks for.
    for (const QString& cause : refusal.causes)
      if (store.match(cause).hasMatch()) storeCauses << cause;
    refusal.causes = storeCauses;
  }
  return refusal;
}

// Finds a line such as "/ws/Demo/src/com/a/Demo.java:12: error: ';' expected". Indented lines and
// errors without a source position, like a refused option, do not match; an empty result tells the
// caller that the sources were not to blame.
QString JavacFirstError(const QStringList& output) {
  static const QRegularExpression sourceError(QStringLiteral("^\\S.*\\.java:\\d+: error: "));
  for (const QString& line : output)
    if (sourceError.match(line).hasMatch()) return line;
  return {};
}

// Puts together what was refused, the tool's causes one per line and, after an empty line, the
// front end's advice. The advice function may be unset or return nothing, and then the message
// ends with the causes.
QString RefusedPasswordMessage(const SigningRefusal& refusal, const BuildAdviceFn& advice, const QString& keyAlias) {
  const bool store = refusal.password == RefusedPassword::Store;
  const QString what =
      store ? tr("The keystore password is wrong:") : tr("The password of the key \"%1\" is wrong:").arg(keyAlias);
  const QString words =
      advice ? advice({store ? BuildInput::StorePassword : BuildInput::KeyPassword, keyAlias}) : QString();
  const QString message = what + QLatin1Char('\r') + refusal.causes.join(QLatin1Char('\r'));
  return words.isEmpty() ? message : message + QStringLiteral("\r\r") + words;
}

namespace {

// Both kinds of package must end at this number, since it appears as the total in each title and
// failure message. Adding a step means renumbering the begin calls of runSteps and runBundleSteps.
constexpr int kSteps = 5;

// Runs the tools of the build one after the other, showing their output as
// it comes, and words the failure of the first that fails.
class StepRunner {
 public:
  explicit StepRunner(const BuildOutputFn& show) : show_(show) {}

  // `hintOf`: a hint read from the failed tool's output, in place of `hint`
  // when it finds one.
  void begin(int step, const QString& title, const QString& hint,
             std::function<QString(const QStringList&)> hintOf = {}) {
    // Only records the step and announces it; run and stop take their words from here, so begin
    // has to come first. `hintOf_` is replaced even when the caller passes none, which keeps one
    // step's reader from being applied to the next step's output.
    step_ = step;
    title_ = title;
    hint_ = hint;
    hintOf_ = std::move(hintOf);
    say(tr("Step %1 of %2: %3").arg(step).arg(kSteps).arg(title));
  }

  // `signing`: a refused password is named as such, with the front end's
  // advice.
  // `output`: the tool's lines, for a step that reads them.
  bool run(const qb::ProcessSpec& spec, QString* error, const BuildAdviceFn* signing = nullptr,
           const QString& keyAlias = {}, QStringList* output = nullptr) {
    say(QStringLiteral("> ") + ShownCommandLine(spec));
    // Cleared for each tool, not for each step: when aapt2 link fails, the message must not show
    // lines that aapt2 compile printed.
    tail_.clear();
    lines_.clear();
    const qb::ProcessOutcome outcome = qb::RunShowingLines(spec, [this](const QString& text) { line(text); });
    if (output) *output = lines_;
    // Tested before the exit code, because a tool that was ended from outside can also look
    // crashed or failed, and the user's own stop should not be reported as an error of the tool.
    if (outcome.stopped) {
      failure_ = BuildFailure::Stopped;
      if (error) *error = tr("The build was stopped at step %1 of %2, %3.").arg(step_).arg(kSteps).arg(title_);
      return false;
    }
    // The output is searched for a refused password only if the tool failed, so a matching phrase
    // in a successful run does no harm. When none is found, the general handling below reports the
    // failure.
    if (signing && (outcome.crashed || outcome.exitCode != 0)) {
      const SigningRefusal refusal = ReadSigningRefusal(lines_);
      if (refusal.password != RefusedPassword::None) {
        failure_ = BuildFailure::WrongPassword;
        if (error)
          *error = tr("The build stopped at step %1 of %2, %3.\r%4")
                       .arg(step_)
                       .arg(kSteps)
                       .arg(title_, RefusedPasswordMessage(refusal, *signing, keyAlias));
        return false;
      }
    }
    if (!outcome.started)
      return stop(tr("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(spec.program), outcome.errorText),
                  error);
    if (outcome.crashed || outcome.exitCode != 0) {
      // The reader gets the whole output rather than the tail, because javac's first error may lie
      // far above the last 12 lines. The hint given to begin stays in use when it finds nothing.
      if (const QString hint = hintOf_ ? hintOf_(lines_) : QString(); !hint.isEmpty()) hint_ = hint;
      return stop(tr("\"%1\" ended with exit code %2:").arg(QFileInfo(spec.program).fileName()).arg(outcome.exitCode) +
                      QLatin1Char('\r') + tail_.join(QLatin1Char('\r')),
                  error);
    }
    return true;
  }

  // Words a failure of the current step, also for work done here without a tool, such as copying a
  // file. It returns false so that run can return it directly, and leaves `failure_` at its value.
  bool stop(const QString& what, QString* error) {
    // The title, the text and the hint go into a single arg call, which fills all three places at
    // once. In separate calls a "%1" inside a tool's output could be taken for a place to fill.
    if (error)
      *error = tr("The build stopped at step %1 of %2, %3.\r%4\r\r%5").arg(step_).arg(kSteps).arg(title_, what, hint_);
    return false;
  }

  void say(const QString& text) {
    if (show_) show_(text);
  }

  BuildFailure failure() const { return failure_; }

 private:
  void line(const QString& text) {
    lines_ << text;
    tail_ << text;
    // Keeps the last 12 lines for the failure message; the complete output is in `lines_` and has
    // already been shown.
    if (tail_.size() > 12) tail_.removeFirst();
    say(text);
  }

  BuildOutputFn show_;
  int step_ = 0;
  QString title_;
  QString hint_;
  std::function<QString(const QStringList&)> hintOf_;
  QStringList tail_;
  QStringList lines_;  // the whole output of the running tool
  // Tool is the answer for every failure that is neither a stop nor a refused password, including
  // those reported through stop.
  BuildFailure failure_ = BuildFailure::Tool;
};

}  // namespace

namespace {
// What to check when signing fails (the fifth step of a package and of a
// bundle), in the words of the front end that ran the build.
QString signingAdvice(const BuildRequest& request) {
  return AdviceFor(request, {BuildInput::Signing, request.project.keyAlias});
}

bool runSteps(const BuildRequest& request, const SdkBuildPlan& plan, const SdkBuildFiles& f, StepRunner& steps,
              QString& error);
bool runBundleSteps(const BuildRequest& request, const SdkBuildPlan& plan, const SdkBuildFiles& f, StepRunner& steps,
                    QString& error);

// The store icon beside the package, once it is signed.
bool writeStoreIcon(const BuildRequest& request, const SdkBuildFiles& f, StepRunner& steps, QString& error) {
  // Without a picture of its own the store icon is made from the first launcher icon. When there
  // is none either, the null picture goes on to WriteStoreIcon.
  const QImage picture = request.icons.picture.isNull() && !request.icons.launcher.isEmpty()
                             ? request.icons.launcher.first()
                             : request.icons.picture;
  // Taken from the APK's path for a bundle as well, which is right because both final packages lie
  // in APK-Final.
  const QString path = StoreIconPath(QFileInfo(f.finalApk).path(), request.project.project);
  QString why;
  if (!WriteStoreIcon(picture, IconBackgroundOf(request.project.iconBackground, picture), path, &why)) {
    steps.stop(why, &error);
    return false;
  }
  steps.say(tr("The store icon: %1").arg(QDir::toNativeSeparators(path)));
  return true;
}

// The end of a build that signed and verified `signedFile`: the store icon
// beside it, then the package of an earlier build replaced in one step, only
// now. Each front end names the package once, as its last line.
bool replaceFinalPackage(const BuildRequest& request, const SdkBuildFiles& f, const QString& signedFile,
                         const QString& finalFile, StepRunner& steps, QString& error) {
  // The icon comes before the package, so a failure to write it leaves the package of the earlier
  // build untouched.
  if (!writeStoreIcon(request, f, steps, error)) return false;
  QString moveError;
  if (!ReplaceFileWith(signedFile, finalFile, &moveError)) {
    steps.stop(tr("Can't move the signed package to\r%1\r%2").arg(QDir::toNativeSeparators(finalFile), moveError),
               &error);
    return false;
  }
  return true;
}
}  // namespace

// Does the work that needs no tool, then hands over to runSteps. A failure before the first step
// returns with the error alone; once the steps have begun, the StepRunner says what kind of
// failure it was.
SdkBuildResult RunSdkBuild(const BuildRequest& request, const CurrentBuildTools& tools, const ExtractEntryFn& extract,
                           const BuildOutputFn& show) {
  SdkBuildResult result;
  // Set in advance for the early returns below, which happen before there is a StepRunner to ask.
  result.failure = BuildFailure::Tool;
  const SdkBuildPlan plan(request, BuildProjectFolder(request), tools);
  const SdkBuildFiles f = BuildFilesOf(plan);
  result.projectFolder = plan.projectFolder;
  // Later steps collect every .java file below gen and every .class file below bin/classes, so
  // leftovers of an earlier build, such as the R class of a former package name, would end up in
  // the new app.
  if (!EmptyFolder(f.bin, &result.error) || !EmptyFolder(f.gen, &result.error)) return result;
  // Flavour::Linux gives the package path with "/", the same form as the other relative paths
  // handed to JoinPath, whatever machine the build runs on.
  const QString packageFolder =
      qb::JoinPath(plan.request.flavour, f.src, PackagePath(qb::Flavour::Linux, request.project.packageId));
  // Must follow the emptying above, since bin/classes and bin/dex lie inside bin. mkpath also
  // succeeds for folders that already exist, so a project built before goes through unchanged.
  for (const QString& folder : {packageFolder, qb::JoinPath(plan.request.flavour, f.res, QStringLiteral("layout")),
                                qb::JoinPath(plan.request.flavour, f.res, QStringLiteral("values")), f.assets, f.libs,
                                f.gen, f.classes, f.dex, QFileInfo(f.finalApk).path()})
    if (!QDir().mkpath(folder)) {
      result.error = tr("Can't create the folder \"%1\".").arg(QDir::toNativeSeparators(folder));
      return result;
    }
  if (!GenerateProjectFiles(request, plan.projectFolder, extract, &result.error)) return result;

  StepRunner steps(show);
  result.ok = runSteps(request, plan, f, steps, result.error);
  if (result.ok) {
    result.failure = BuildFailure::None;
    result.package = plan.request.project.package == PackageKind::Bundle ? f.finalBundle : f.finalApk;
    return result;
  }
  result.failure = steps.failure();
  // After any other failure these files stay in bin and can be looked at until the next build
  // empties it. The final packages are not in the list: a stopped build keeps the one made
  // earlier.
  if (result.failure == BuildFailure::Stopped) {
    // A tool ended halfway leaves none of the packages it was writing.
    for (const QString& package : {f.unaligned, f.aligned, f.signed_, f.unsignedBundle, f.signedBundle})
      QFile::remove(package);
  }
  return result;
}

namespace {

// The five steps of RunSdkBuild, on the project written; false at the first
// that fails, with `error`.
bool runSteps(const BuildRequest& request, const SdkBuildPlan& plan, const SdkBuildFiles& f, StepRunner& steps,
              QString& error) {
  // JavacFirstError and ReadSigningRefusal recognise English phrases, so the language Java's tools
  // print in matters. Every Java tool of these steps therefore gets this environment through the
  // `java` helper below.
  const QMap<QString, QString> javaLocale =
      JavaLocaleEnvironment(plan.request.flavour, QProcessEnvironment::systemEnvironment());
  const auto java = [&](qb::ProcessSpec spec) {
    spec.environment.insert(javaLocale);
    return spec;
  };
  const QString& target = plan.platform;
  steps.begin(1, tr("compiling the resources"),
              tr("Check the texts and icons of the project, and that the platform \"%1\" is installed whole "
                 "(sdkmanager \"platforms;%1\").")
                  .arg(target));
  // An empty path means that the plan has no aapt2, and the older aapt takes its place. With
  // aapt2, the link runs only if the compile succeeded.
  if (!plan.tools.aapt2.isEmpty()) {
    if (!steps.run(Aapt2CompileSpec(plan), &error) || !steps.run(Aapt2LinkSpec(plan), &error)) return false;
  } else if (!steps.run(AaptPackageSpec(plan), &error)) {
    return false;
  }

  // Only jars directly in libs count, not those in its subfolders. The same list serves javac's
  // class path and d8's input, so whatever the sources are compiled against is also packed into
  // the app.
  const QStringList libJars = filesUnder(f.libs, QStringLiteral(".jar"), false);
  // A source javac refuses is named by its first error; the JDK is what to
  // check only when javac found none in the sources.
  steps.begin(2, tr("compiling the Java sources"),
              tr("Check that the JDK folder holds a JDK 11 or newer, and the jars in the project's libs folder."),
              [](const QStringList& output) {
                const QString first = JavacFirstError(output);
                return first.isEmpty() ? QString() : tr("javac's first error:\r%1").arg(first);
              });
  // Takes the sources of src together with those of gen, where step 1 has just written the R class
  // that the activity's code can refer to.
  if (!steps.run(java(JavacSpec(plan,
                                filesUnder(f.src, QStringLiteral(".java"), true) +
                                    filesUnder(f.gen, QStringLiteral(".java"), true),
                                libJars)),
                 &error))
    return false;

  steps.begin(3, tr("converting the classes to Dalvik code"),
              tr("d8 of build-tools %1 must run on a JDK it supports (JDK 11 or newer for current versions); check "
                 "the jars in the project's libs folder.")
                  .arg(plan.tools.version));
  // The library jars are converted along with the app's own classes, because the device does not
  // have them. The platform jar is not among the inputs, as Android brings those classes itself.
  if (!steps.run(java(D8Spec(plan, filesUnder(f.classes, QStringLiteral(".class"), true) + libJars)), &error))
    return false;

  // Everything up to here is the same for both kinds; a bundle continues with its own steps 4 and
  // 5 and does not return to this function.
  if (plan.request.project.package == PackageKind::Bundle) return runBundleSteps(request, plan, f, steps, error);
  steps.begin(4, tr("packaging and aligning"),
              tr("Check that the project folder can be written and the disk has room."));
  const QString dex = qb::JoinPath(plan.request.flavour, f.dex, QStringLiteral("classes.dex"));
  // d8's exit code alone does not show that the file is there, and the copy below would otherwise
  // go on to make a package without code.
  if (!isFile(dex)) {
    steps.stop(tr("d8 wrote no classes.dex into\r%1").arg(f.dex), &error);
    return false;
  }
  // QFile::copy refuses to overwrite, so an existing file has to go first. The copy is what gets
  // the dex added, which leaves the resource package as the tool wrote it.
  QFile::remove(f.unaligned);
  if (!QFile::copy(f.resourcesApk, f.unaligned)) {
    steps.stop(tr("Can't copy \"%1\".").arg(QDir::toNativeSeparators(f.resourcesApk)), &error);
    return false;
  }
  QString zipError;
  if (!AddToZip(f.unaligned, {{QStringLiteral("classes.dex"), dex}}, QStringLiteral("resources.arsc"), &zipError)) {
    steps.stop(zipError, &error);
    return false;
  }
  steps.say(tr("classes.dex added to %1").arg(QDir::toNativeSeparators(f.unaligned)));
  if (!steps.run(ZipalignSpec(plan), &error)) return false;

  steps.begin(5, tr("signing and verifying"), signingAdvice(request));
  qb::ProcessSpec sign = java(ApksignerSignSpec(plan));
  // The passwords go into the environment of the signing process only; the verification after it
  // needs none and is started without them.
  sign.environment.insert(ApksignerEnvironment(request.key.storePassword, request.key.keyPassword));
  // Passing the advice function is what makes run look for a refused password. The verification
  // starts only after the signing succeeded, since it reads the file the signing wrote.
  if (!steps.run(sign, &error, &request.advice, plan.request.project.keyAlias) ||
      !steps.run(java(ApksignerVerifySpec(plan)), &error))
    return false;
  return replaceFinalPackage(request, f, f.signed_, f.finalApk, steps, error);
}

// Steps 4 and 5 of a bundle: the bundle zip from aapt2's protocol-buffer
// package and the dex, then jarsigner signs and verifies it.
bool runBundleSteps(const BuildRequest& request, const SdkBuildPlan& plan, const SdkBuildFiles& f, StepRunner& steps,
                    QString& error) {
  const QMap<QString, QString> javaLocale =
      JavaLocaleEnvironment(plan.request.flavour, QProcessEnvironment::systemEnvironment());
  steps.begin(4, tr("laying out the App Bundle"),
              tr("Check that the project folder can be written and the disk has room."));
  const QString dex = qb::JoinPath(plan.request.flavour, f.dex, QStringLiteral("classes.dex"));
  if (!isFile(dex)) {
    steps.stop(tr("d8 wrote no classes.dex into\r%1").arg(f.dex), &error);
    return false;
  }
  QString zipError;
  // The resource package is already in protocol-buffer form here, because Aapt2LinkSpec asks for
  // it when the project's package is a bundle. There is no zipalign step: a bundle is not
  // installed itself, the APKs made from it are.
  if (!WriteBundleZip(f.resourcesApk, dex, BundleConfigBytes(QLatin1String(kBundletoolVersion), UncompressedGlobs()),
                      f.unsignedBundle, &zipError)) {
    steps.stop(zipError, &error);
    return false;
  }
  steps.say(tr("The App Bundle laid out: %1").arg(QDir::toNativeSeparators(f.unsignedBundle)));

  steps.begin(5, tr("signing and verifying"), signingAdvice(request));
  // Makes sure that the file verified below comes from this signing and not from an earlier one.
  QFile::remove(f.signedBundle);
  // The signature the key makes: RSA, ECDSA or DSA.
  SdkBuildPlan signing = plan;
  // The algorithm has to fit the type of the key, as an RSA key cannot make an ECDSA signature, so
  // the key is read from the keystore first. It is stored in a copy because the plan is const
  // here; the verification needs no algorithm and uses the plan itself.
  signing.signatureAlgorithm =
      SignatureAlgorithmFor(ListKeyFacts(plan.request.flavour, request.tools.jdk, plan.request.key.storeFile,
                                         plan.request.project.keyAlias, request.key.storePassword));
  qb::ProcessSpec sign = JarsignerSignSpec(signing);
  sign.environment.insert(javaLocale);
  sign.environment.insert(ApksignerEnvironment(request.key.storePassword, request.key.keyPassword));
  if (!steps.run(sign, &error, &request.advice, plan.request.project.keyAlias)) return false;
  qb::ProcessSpec verify = JarsignerVerifySpec(plan);
  verify.environment.insert(javaLocale);
  QStringList verifyLines;
  // No advice is passed, since verifying asks for no password. The lines are collected because
  // jarsigner ends with exit code 0 for an unsigned archive too, so success has to be read from
  // its output.
  if (!steps.run(verify, &error, nullptr, {}, &verifyLines)) return false;
  if (!JarsignerVerified(verifyLines)) {
    steps.stop(tr("jarsigner did not verify the bundle \"%1\".").arg(QDir::toNativeSeparators(f.signedBundle)), &error);
    return false;
  }
  // Removed only after the signed bundle has been verified; when signing or verifying fails, the
  // unsigned one stays in bin.
  QFile::remove(f.unsignedBundle);
  return replaceFinalPackage(request, f, f.signedBundle, f.finalBundle, steps, error);
}

}  // namespace

}  // namespace lw
