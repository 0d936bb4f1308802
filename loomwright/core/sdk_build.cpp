#include "sdk_build.h"

#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "ant_build.h"
#include "project_folders.h"
#include "project_generator.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("SdkBuild", text); }

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

// `relative` (written with '/') appended to `base` with the flavour's separator.
QString join(qb::Flavour flavour, const QString& base, const QString& relative) {
  QString tail = relative;
  tail.replace(QLatin1Char('/'), qb::Separator(flavour));
  return base + qb::Separator(flavour) + tail;
}

// Files under `folder` whose names end in `suffix`, sorted, as full paths.
QStringList filesUnder(const QString& folder, const QString& suffix, bool recursive) {
  QStringList files;
  QDirIterator it(folder, {QLatin1Char('*') + suffix}, QDir::Files,
                  recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// Version folders as numbers: "34.0.0-rc2" gives {34, 0, 0} and a suffix.
struct ToolVersion {
  QList<int> parts;
  bool preRelease = false;
};

ToolVersion parseVersion(const QString& text) {
  static const QRegularExpression head(QStringLiteral("^(\\d+(?:\\.\\d+)*)(.*)$"));
  ToolVersion v;
  const QRegularExpressionMatch m = head.match(text);
  if (!m.hasMatch()) return v;
  for (const QString& part : m.captured(1).split(QLatin1Char('.'))) v.parts << part.toInt();
  v.preRelease = !m.captured(2).isEmpty();
  return v;
}

}  // namespace

BuildToolsNames BuildToolsFileNames(qb::Flavour flavour) {
  BuildToolsNames n;
  const bool windows = flavour == qb::Flavour::Windows;
  const QString exe = windows ? QStringLiteral(".exe") : QString();
  n.aapt2 = QStringLiteral("aapt2") + exe;
  n.aapt = QStringLiteral("aapt") + exe;
  n.zipalign = QStringLiteral("zipalign") + exe;
  n.d8Jar = windows ? QStringLiteral("lib\\d8.jar") : QStringLiteral("lib/d8.jar");
  n.apksignerJar = windows ? QStringLiteral("lib\\apksigner.jar") : QStringLiteral("lib/apksigner.jar");
  n.java = windows ? QStringLiteral("\\bin\\java.exe") : QStringLiteral("/bin/java");
  return n;
}

int CompareToolVersions(const QString& a, const QString& b) {
  const ToolVersion va = parseVersion(a);
  const ToolVersion vb = parseVersion(b);
  for (int i = 0; i < std::max(va.parts.size(), vb.parts.size()); ++i) {
    const int x = i < va.parts.size() ? va.parts.at(i) : 0;
    const int y = i < vb.parts.size() ? vb.parts.at(i) : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  if (va.preRelease != vb.preRelease) return va.preRelease ? -1 : 1;
  return QString::compare(a, b);
}

CurrentBuildTools FindCurrentBuildTools(qb::Flavour flavour, const QString& sdk) {
  if (sdk.isEmpty()) return {};
  const BuildToolsNames n = BuildToolsFileNames(flavour);
  const QString buildTools = sdk + ToolFileNames(flavour).buildTools;
  QStringList versions = ListSubfolders(buildTools);
  std::sort(versions.begin(), versions.end(),
            [](const QString& a, const QString& b) { return CompareToolVersions(a, b) > 0; });
  for (const QString& version : versions) {
    CurrentBuildTools t;
    t.folder = buildTools + qb::Separator(flavour) + version;
    t.version = version;
    const auto in = [&](const QString& name) { return t.folder + qb::Separator(flavour) + name; };
    if (isFile(in(n.aapt2))) t.aapt2 = in(n.aapt2);
    if (isFile(in(n.aapt))) t.aapt = in(n.aapt);
    t.zipalign = in(n.zipalign);
    t.d8Jar = in(n.d8Jar);
    t.apksignerJar = in(n.apksignerJar);
    if ((!t.aapt2.isEmpty() || !t.aapt.isEmpty()) && isFile(t.zipalign) && isFile(t.d8Jar) && isFile(t.apksignerJar))
      return t;
  }
  return {};
}

BuildPath ChooseBuildPath(qb::Flavour flavour, const QString& sdk) {
  if (FindCurrentBuildTools(flavour, sdk).found()) return BuildPath::CurrentSdk;
  if (sdk.isEmpty() || isFile(sdk + ToolFileNames(flavour).android)) return BuildPath::Ant;
  // Neither: a build-tools folder says the SDK is a current one that lacks
  // a tool (its check names what is missing); a folder without one gets the
  // old SDK's check, which asks for tools/android first.
  return QFileInfo(sdk + ToolFileNames(flavour).buildTools).isDir() ? BuildPath::CurrentSdk : BuildPath::Ant;
}

QString SdkManagerInstallLine() {
  return QStringLiteral("sdkmanager \"build-tools;36.0.0\" \"platforms;android-36\"");
}

QString CurrentSdkToolProblem(qb::Flavour flavour, bool kindle, const ToolLocations& where) {
  const ToolNames tools = ToolFileNames(flavour);
  const BuildToolsNames n = BuildToolsFileNames(flavour);
  if (!FindCurrentBuildTools(flavour, where.sdk).found())
    return tr("Can't find the Android build tools in\r%1\rA version folder there must hold %2 (or %3), %4, %5 and %6.\r"
              "Install them and a platform with the SDK's command-line tools:\r%7")
        .arg(where.sdk + tools.buildTools, n.aapt2, n.aapt, n.zipalign, n.d8Jar, n.apksignerJar,
             SdkManagerInstallLine());
  if (ListPlatformTargets(where.sdk + tools.platforms).isEmpty())
    return tr("Can't find an Android platform (%1) in\rAndroid SDK folder.\rInstall one with the SDK's command-line "
              "tools:\r%2")
        .arg(join(flavour, tools.platforms.mid(1), QStringLiteral("android-<N>/android.jar")), SdkManagerInstallLine());
  // The JDK and the WebView library as the Ant build checks them, then java.
  const QList<ToolCheck> checks = ToolChainChecks(flavour, kindle);
  for (const ToolCheck& check : checks) {
    if (check.base != ToolBase::Jdk) continue;
    if (FirstFailingCheck({check}, where) == 0) return check.message;
  }
  if (where.jdk.isEmpty() || !isFile(where.jdk + n.java))
    return tr("Can't find the %1 in\rJava JDK folder. Make sure it's not JRE folder.").arg(n.java);
  for (const ToolCheck& check : checks) {
    if (check.base != ToolBase::WebView) continue;
    if (FirstFailingCheck({check}, where) == 0) return check.message;
  }
  return QString();
}

LogLine CurrentSdkFoundLine(qb::Flavour flavour, const CurrentBuildTools& tools) {
  const QString compiler = !tools.aapt2.isEmpty() ? QStringLiteral("aapt2") : QStringLiteral("aapt");
  return LogLine{true, QStringLiteral(": %1%2%3 was found: %4, zipalign, d8 and apksigner.")
                           .arg(ToolFileNames(flavour).buildTools, qb::Separator(flavour), tools.version, compiler)};
}

SdkBuildFiles BuildFilesOf(const SdkBuildPlan& plan) {
  const auto at = [&](const QString& relative) { return join(plan.flavour, plan.projectFolder, relative); };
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
  f.resourcesApk = at(QStringLiteral("bin/resources.ap_"));
  f.unaligned = at(QStringLiteral("bin/") + plan.project + QStringLiteral("-unaligned.apk"));
  f.aligned = at(QStringLiteral("bin/") + plan.project + QStringLiteral("-aligned.apk"));
  f.signed_ = at(QStringLiteral("bin/") + plan.project + QStringLiteral("-signed.apk"));
  f.finalApk = at(QStringLiteral("APK-Final/") + plan.project + QStringLiteral(".apk"));
  return f;
}

namespace {

qb::ProcessSpec spec(const SdkBuildPlan& plan, const QString& program, const QStringList& arguments) {
  qb::ProcessSpec s;
  s.program = program;
  s.arguments = arguments;
  s.workingDirectory = plan.projectFolder;
  return s;
}

QStringList sdkVersionArguments(const SdkBuildPlan& plan) {
  return {QStringLiteral("--min-sdk-version"),  QString::number(plan.minApi),
          QStringLiteral("--target-sdk-version"), QString::number(plan.targetApi),
          QStringLiteral("--version-code"),     QString::number(plan.versionCode),
          QStringLiteral("--version-name"),     plan.versionName};
}

}  // namespace

qb::ProcessSpec Aapt2CompileSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  return spec(plan, plan.tools.aapt2,
              {QStringLiteral("compile"), QStringLiteral("--dir"), f.res, QStringLiteral("-o"), f.compiledRes});
}

qb::ProcessSpec Aapt2LinkSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("link"),       QStringLiteral("-o"),   f.resourcesApk,
                   QStringLiteral("-I"),         plan.platformJar,       QStringLiteral("--manifest"),
                   f.manifest,                   QStringLiteral("--java"), f.gen};
  args << sdkVersionArguments(plan);
  args << QStringLiteral("-A") << f.assets << f.compiledRes;
  return spec(plan, plan.tools.aapt2, args);
}

qb::ProcessSpec AaptPackageSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("package"), QStringLiteral("-f"), QStringLiteral("-m"), QStringLiteral("-J"), f.gen,
                   QStringLiteral("-M"),      f.manifest,          QStringLiteral("-S"), f.res,
                   QStringLiteral("-A"),      f.assets,            QStringLiteral("-I"), plan.platformJar,
                   QStringLiteral("-F"),      f.resourcesApk};
  args << sdkVersionArguments(plan);
  return spec(plan, plan.tools.aapt, args);
}

qb::ProcessSpec JavacSpec(const SdkBuildPlan& plan, const QStringList& sources, const QStringList& libJars) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  const QString listSeparator = plan.flavour == qb::Flavour::Windows ? QStringLiteral(";") : QStringLiteral(":");
  QStringList classPath{plan.platformJar};
  classPath << libJars;
  QStringList args{QStringLiteral("--release"), QStringLiteral("8"),        QStringLiteral("-encoding"),
                   QStringLiteral("UTF-8"),     QStringLiteral("-Xlint:-options"), QStringLiteral("-classpath"),
                   classPath.join(listSeparator), QStringLiteral("-d"),     f.classes};
  args << sources;
  return spec(plan, plan.javac, args);
}

qb::ProcessSpec D8Spec(const SdkBuildPlan& plan, const QStringList& inputs) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("-cp"),       plan.tools.d8Jar,          QStringLiteral("com.android.tools.r8.D8"),
                   QStringLiteral("--release"), QStringLiteral("--min-api"), QString::number(plan.minApi),
                   QStringLiteral("--lib"),     plan.platformJar,          QStringLiteral("--output"),
                   f.dex};
  args << inputs;
  return spec(plan, plan.java, args);
}

qb::ProcessSpec ZipalignSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  return spec(plan, plan.tools.zipalign,
              {QStringLiteral("-p"), QStringLiteral("-f"), QStringLiteral("4"), f.unaligned, f.aligned});
}

qb::ProcessSpec ApksignerSignSpec(const SdkBuildPlan& plan) {
  const SdkBuildFiles f = BuildFilesOf(plan);
  QStringList args{QStringLiteral("-jar"),         plan.tools.apksignerJar, QStringLiteral("sign"),
                   QStringLiteral("--ks"),         plan.storeFile,          QStringLiteral("--ks-key-alias"),
                   plan.keyAlias,                  QStringLiteral("--ks-pass"),
                   QStringLiteral("env:") + QLatin1String(kStorePasswordVariable)};
  if (plan.keyPassword)
    args << QStringLiteral("--key-pass") << QStringLiteral("env:") + QLatin1String(kKeyPasswordVariable);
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

QMap<QString, QString> ApksignerEnvironment(const QString& storePassword, const QString& keyPassword) {
  QMap<QString, QString> env{{QLatin1String(kStorePasswordVariable), storePassword}};
  if (!TrimBlanks(keyPassword).isEmpty()) env.insert(QLatin1String(kKeyPasswordVariable), keyPassword);
  return env;
}

QString ShownCommandLine(const qb::ProcessSpec& spec) {
  QStringList words;
  for (const QString& word : QStringList{spec.program} + spec.arguments) {
    const bool plain = !word.isEmpty() && !word.contains(QRegularExpression(QStringLiteral("[\\s\"']")));
    words << (plain ? word : QuoteText(word));
  }
  return words.join(QLatin1Char(' '));
}

bool AddToZip(const QString& zipPath, const QList<QPair<QString, QString>>& entryAndFile, const QString& storedEntry,
              QString* error) {
  const auto fail = [&](const QString& why) {
    if (error) *error = tr("Can't add to \"%1\": %2").arg(QDir::toNativeSeparators(zipPath), why);
    return false;
  };
  int code = 0;
  // libzip takes UTF-8 file names on every system.
  zip_t* zip = zip_open(zipPath.toUtf8().constData(), 0, &code);
  if (!zip) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString why = QString::fromUtf8(zip_error_strerror(&e));
    zip_error_fini(&e);
    return fail(why);
  }
  for (const auto& [entry, file] : entryAndFile) {
    zip_source_t* source = zip_source_file(zip, file.toUtf8().constData(), 0, -1);
    const zip_int64_t index =
        source ? zip_file_add(zip, entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 || zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0) {
      const QString why = QString::fromUtf8(zip_strerror(zip));
      if (source && index < 0) zip_source_free(source);
      zip_discard(zip);
      return fail(why);
    }
  }
  if (!storedEntry.isEmpty()) {
    const zip_int64_t index = zip_name_locate(zip, storedEntry.toUtf8().constData(), 0);
    if (index >= 0 && zip_set_file_compression(zip, zip_uint64_t(index), ZIP_CM_STORE, 0) < 0) {
      const QString why = QString::fromUtf8(zip_strerror(zip));
      zip_discard(zip);
      return fail(why);
    }
  }
  // zip_close writes a new file beside the old one and renames it over it.
  if (zip_close(zip) < 0) {
    const QString why = QString::fromUtf8(zip_strerror(zip));
    zip_discard(zip);
    return fail(why);
  }
  return true;
}

qb::ProcessOutcome RunShowingLines(const qb::ProcessSpec& spec, const BuildOutputFn& show) {
  QByteArray pending;
  bool pieces = false;
  const auto takeLines = [&](bool all) {
    const auto line = [&](QByteArray bytes) {
      if (bytes.endsWith('\r')) bytes.chop(1);
      if (show) show(QString::fromLocal8Bit(bytes));
    };
    for (;;) {
      const qsizetype end = pending.indexOf('\n');
      if (end < 0) break;
      line(pending.left(end));
      pending.remove(0, end + 1);
    }
    if (all && !pending.isEmpty()) {
      line(pending);
      pending.clear();
    }
  };
  const qb::ProcessOutcome outcome = qb::Processes().run(spec, [&](const QByteArray& piece) {
    pieces = true;
    pending += piece;
    takeLines(false);
  });
  if (!pieces) pending = outcome.output;  // a runner that hands over the output at the end only
  takeLines(true);
  return outcome;
}

namespace {

constexpr int kSteps = 5;

// Runs the tools of the build one after the other, showing their output as
// it comes, and words the failure of the first that fails.
class StepRunner {
 public:
  explicit StepRunner(const BuildOutputFn& show) : show_(show) {}

  void begin(int step, const QString& title, const QString& hint) {
    step_ = step;
    title_ = title;
    hint_ = hint;
    say(tr("Step %1 of %2: %3").arg(step).arg(kSteps).arg(title));
  }

  bool run(const qb::ProcessSpec& spec, QString* error) {
    say(QStringLiteral("> ") + ShownCommandLine(spec));
    tail_.clear();
    const qb::ProcessOutcome outcome = RunShowingLines(spec, [this](const QString& text) { line(text); });
    if (!outcome.started)
      return stop(tr("\"%1\" could not be started: %2").arg(QDir::toNativeSeparators(spec.program), outcome.errorText),
                  error);
    if (outcome.crashed || outcome.exitCode != 0)
      return stop(tr("\"%1\" ended with exit code %2:").arg(QFileInfo(spec.program).fileName()).arg(outcome.exitCode) +
                      QLatin1Char('\r') + tail_.join(QLatin1Char('\r')),
                  error);
    return true;
  }

  bool stop(const QString& what, QString* error) {
    if (error)
      *error = tr("The build stopped at step %1 of %2, %3.\r%4\r\r%5")
                   .arg(step_)
                   .arg(kSteps)
                   .arg(title_, what, hint_);
    say(tr("The build stopped at step %1 of %2.").arg(step_).arg(kSteps));
    return false;
  }

  void say(const QString& text) {
    if (show_) show_(text);
  }

 private:
  void line(const QString& text) {
    tail_ << text;
    if (tail_.size() > 12) tail_.removeFirst();
    say(text);
  }

  BuildOutputFn show_;
  int step_ = 0;
  QString title_;
  QString hint_;
  QStringList tail_;
};

SdkBuildPlan planOf(const BuildRequest& request) {
  SdkBuildPlan plan;
  plan.flavour = request.flavour;
  plan.tools = FindCurrentBuildTools(request.flavour, request.sdkFolder);
  plan.java = request.jdkFolder + BuildToolsFileNames(request.flavour).java;
  plan.javac = request.jdkFolder + ToolFileNames(request.flavour).javac;
  plan.platformJar = join(request.flavour, request.sdkFolder + ToolFileNames(request.flavour).platforms,
                          QStringLiteral("android-%1/android.jar").arg(request.fields.apiLevel));
  plan.projectFolder = BuildProjectFolder(request);
  plan.project = request.fields.project;
  plan.minApi = MinimumApiLevel(request.kind);
  plan.targetApi = request.fields.apiLevel;
  plan.versionCode = request.fields.versionCode;
  plan.versionName = request.fields.versionName;
  plan.storeFile = request.storeFile;
  plan.keyAlias = request.keyAlias;
  plan.keyPassword = !TrimBlanks(request.keyPassword).isEmpty();
  return plan;
}

}  // namespace

SdkBuildResult RunSdkBuild(const BuildRequest& request, const ExtractEntryFn& extract, const BuildOutputFn& show) {
  SdkBuildResult result;
  const SdkBuildPlan plan = planOf(request);
  const SdkBuildFiles f = BuildFilesOf(plan);
  result.projectFolder = plan.projectFolder;
  ToolLocations where;
  where.sdk = request.sdkFolder;
  where.jdk = request.jdkFolder;
  where.webView = request.webViewFolder;
  result.error = CurrentSdkToolProblem(request.flavour, request.kind == WizardKind::Kindle, where);
  if (result.error.isEmpty() && !isFile(plan.platformJar))
    result.error = tr("The Android platform \"android-%1\" is not installed in the SDK folder.\rInstall it with the "
                      "SDK's command-line tools:\rsdkmanager \"platforms;android-%1\"")
                       .arg(request.fields.apiLevel);
  if (!result.error.isEmpty()) return result;

  // The package of an earlier build goes first, so that whatever lies in
  // APK-Final after a failing step cannot be taken for this build's.
  if (QFileInfo::exists(f.finalApk) && !QFile::remove(f.finalApk)) {
    result.error = tr("Can't remove the package of the earlier build:\r%1").arg(QDir::toNativeSeparators(f.finalApk));
    return result;
  }
  EmptyFolder(f.bin);
  EmptyFolder(f.gen);
  const QString packageFolder =
      join(plan.flavour, f.src, PackagePath(qb::Flavour::Linux, request.fields.packageId));
  for (const QString& folder : {packageFolder, join(plan.flavour, f.res, QStringLiteral("layout")),
                                join(plan.flavour, f.res, QStringLiteral("values")), f.assets, f.libs, f.gen,
                                f.classes, f.dex, QFileInfo(f.finalApk).path()})
    QDir().mkpath(folder);
  if (!GenerateProjectFiles(GeneratorInputOf(request), extract, &result.error)) return result;

  StepRunner steps(show);
  QString& error = result.error;
  const QMap<QString, QString> javaLocale =
      JavaLocaleEnvironment(plan.flavour, QProcessEnvironment::systemEnvironment());
  const auto java = [&](qb::ProcessSpec spec) {
    spec.environment.insert(javaLocale);
    return spec;
  };
  const QString target = QStringLiteral("android-%1").arg(plan.targetApi);
  steps.begin(1, tr("compiling the resources"),
              tr("Check the texts and icons of the project, and that the platform \"%1\" is installed whole "
                 "(sdkmanager \"platforms;%1\").")
                  .arg(target));
  if (!plan.tools.aapt2.isEmpty()) {
    if (!steps.run(Aapt2CompileSpec(plan), &error) || !steps.run(Aapt2LinkSpec(plan), &error)) return result;
  } else if (!steps.run(AaptPackageSpec(plan), &error)) {
    return result;
  }

  const QStringList libJars = filesUnder(f.libs, QStringLiteral(".jar"), false);
  steps.begin(2, tr("compiling the Java sources"),
              tr("Check that the JDK folder holds a JDK 11 or newer, and the jars in the project's libs folder."));
  if (!steps.run(java(JavacSpec(plan,
                                filesUnder(f.src, QStringLiteral(".java"), true) +
                                    filesUnder(f.gen, QStringLiteral(".java"), true),
                                libJars)),
                 &error))
    return result;

  steps.begin(3, tr("converting the classes to Dalvik code"),
              tr("d8 of build-tools %1 must run on a JDK it supports (JDK 11 or newer for current versions); check "
                 "the jars in the project's libs folder.")
                  .arg(plan.tools.version));
  if (!steps.run(java(D8Spec(plan, filesUnder(f.classes, QStringLiteral(".class"), true) + libJars)), &error))
    return result;

  steps.begin(4, tr("packaging and aligning"), tr("Check that the project folder can be written and the disk has room."));
  const QString dex = join(plan.flavour, f.dex, QStringLiteral("classes.dex"));
  if (!isFile(dex)) {
    steps.stop(tr("d8 wrote no classes.dex into\r%1").arg(f.dex), &error);
    return result;
  }
  QFile::remove(f.unaligned);
  if (!QFile::copy(f.resourcesApk, f.unaligned)) {
    steps.stop(tr("Can't copy \"%1\".").arg(QDir::toNativeSeparators(f.resourcesApk)), &error);
    return result;
  }
  QString zipError;
  if (!AddToZip(f.unaligned, {{QStringLiteral("classes.dex"), dex}}, QStringLiteral("resources.arsc"), &zipError)) {
    steps.stop(zipError, &error);
    return result;
  }
  steps.say(tr("classes.dex added to %1").arg(QDir::toNativeSeparators(f.unaligned)));
  if (!steps.run(ZipalignSpec(plan), &error)) return result;

  steps.begin(5, tr("signing and verifying"),
              tr("Check the keystore file, the key alias and both passwords on the wizard's pages."));
  qb::ProcessSpec sign = java(ApksignerSignSpec(plan));
  sign.environment.insert(ApksignerEnvironment(request.storePassword, request.keyPassword));
  if (!steps.run(sign, &error) || !steps.run(java(ApksignerVerifySpec(plan)), &error)) return result;
  if (!QFile::rename(f.signed_, f.finalApk)) {
    steps.stop(tr("Can't move the signed package to\r%1").arg(QDir::toNativeSeparators(f.finalApk)), &error);
    return result;
  }
  steps.say(tr("The signed package: %1").arg(QDir::toNativeSeparators(f.finalApk)));
  result.ok = true;
  result.package = f.finalApk;
  return result;
}

}  // namespace lw
