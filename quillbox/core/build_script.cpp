/*
 * Checks the inputs of an APK build, assembles adt's argument list and writes the Windows or Linux
 * script that runs it. PackagerWords fixes the order of the arguments, PackagerCommand quotes them
 * by kind, BuildScriptLines sets that command after the banner and the Java line, and
 * BuildScriptBytes encodes the result. The functions keep no state of their own: the flavour
 * passed in picks quoting, separators and path rules. On Windows quoting cannot carry a double
 * quote or a line break, so CheckBuildScript and CheckConsolePassword belong before the script is
 * written and the console is opened.
 */
#include "build_script.h"

#include <algorithm>

#include <QCoreApplication>
#include <QFileInfo>

#include "check.h"
#include "batch_file.h"
#include "text_file.h"
#include "text_rules.h"
#include "tool_paths.h"

namespace qb::quillbox {

// Problems are collected instead of stopping at the first. The folder and mainFile are joined with
// nothing between them, so FolderPart has to keep its trailing separator. A folder that bears the
// expected name counts as not found, because isFile() is false for it.
QStringList BuildInputProblems(const QString& descriptorPath, const QString& mainFile) {
  QStringList problems;
  if (!QFileInfo(descriptorPath).isFile())
    problems << QCoreApplication::translate("BuildScript", "Can't create APK. Application descriptor XML wasn't found");
  if (!QFileInfo(FolderPart(descriptorPath) + mainFile).isFile())
    problems << QCoreApplication::translate(
        "BuildScript",
        "Can't create APK. Main Flash file wasn't found.\rMake sure you saved \"application.xml\" near main Flash "
        "file.\rIt's recommended to create a new folder for each game.");
  // The names are checked even when the files are missing, so one call can return up to four
  // messages.
  for (const QString& name : {NamePart(descriptorPath), mainFile})
    if (QString error; !CheckNotAnOption(name, &error)) problems << error;
  return problems;
}

// Empty parts are skipped: "my level.swf" gives two words and is refused, while an empty name
// gives none and passes.
bool IsSafeFileName(const QString& name) { return name.split(QLatin1Char(' '), Qt::SkipEmptyParts).size() < 2; }

// An insertion sort: `sorted` stays ordered without regard to case after every pass, which the
// binary search depends on. "b.png", "A.png", "B.PNG" gives "A.png", "b.png".
QStringList SortPackageList(const QStringList& entries) {
  QStringList sorted;
  for (const QString& entry : entries) {
    auto at = std::lower_bound(sorted.begin(), sorted.end(), entry, [](const QString& a, const QString& b) {
      return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    // lower_bound stops at the first element not less than the entry, so an equal one can only be
    // right here. The end test must come first, since end() cannot be dereferenced.
    if (at != sorted.end() && at->compare(entry, Qt::CaseInsensitive) == 0) continue;
    sorted.insert(at, entry);
  }
  return sorted;
}

namespace {

// A package path with '/' between its parts, none empty, no "." part;
// empty when it leaves the root folder.
QString packagePath(Flavour f, QString path) {
  // Only Windows treats a backslash as a separator; on Linux it is an ordinary character of a file
  // name and must stay.
  if (f == Flavour::Windows) path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // Runs after the backslashes are replaced, so "\\server\x" and "\x" are caught by the leading
  // '/' as well. "C:x" is refused along with "C:/x".
  if (path.startsWith(QLatin1Char('/')) || (f == Flavour::Windows && path.size() > 1 && path.at(1) == QLatin1Char(':')))
    return {};
  QStringList parts;
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    // Any ".." is refused, even one that would end up inside the root: "icons/../a.png" gives an
    // empty path, not "a.png".
    if (part == QLatin1String("..")) return {};
    parts << part;
  }
  // "./icons//a.png" becomes "icons/a.png". Text with no real part, such as "." or "", also gives
  // an empty result, so callers cannot tell it from a path that leaves the root.
  return parts.join(QLatin1Char('/'));
}

}  // namespace

// The two tests here mirror the skip condition in PackageEntries. Change them together, or an icon
// could be left out of the package without a message.
QStringList IconPackageProblems(Flavour f, const QStringList& iconFiles, const QString& rootFolder) {
  QStringList problems;
  const QString root = NativePath(f, rootFolder);
  // Each message fills both places with a single arg() call, so a "%2" inside an icon's own name
  // is not replaced by the folder.
  for (const QString& icon : iconFiles) {
    const QString path = packagePath(f, icon.trimmed());
    if (path.isEmpty())
      problems << QCoreApplication::translate(
                      "BuildScript",
                      "The icon \"%1\" of the descriptor's <icon> block is not inside the descriptor's folder %2:\r"
                      "adt packages files from there only, and stops when an icon is missing (error 303).\r"
                      "Move the picture into %2 (for example into icons/), name it there in <icon>, and build again.")
                      .arg(icon.trimmed(), root);
    else if (path.startsWith(QLatin1Char('-')))
      problems << QCoreApplication::translate(
                      "BuildScript",
                      "The icon \"%1\" of the descriptor's <icon> block begins with \"-\", which adt reads as an "
                      "option.\rMove the picture into a folder inside %2 (for example icons/%1), name it there in "
                      "<icon>, and build again.")
                      .arg(path, root);
  }
  return problems;
}

// Listed entries are returned exactly as given and in their order; only the comparison uses their
// normalised form in `held`. Icons that have to be added follow in normalised form.
QStringList PackageEntries(Flavour f, const QStringList& listed, const QStringList& iconFiles) {
  const Qt::CaseSensitivity cs = f == Flavour::Windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
  QStringList entries = listed;
  QStringList held;  // the listed entries as package paths
  for (const QString& entry : listed) held << packagePath(f, entry);
  for (const QString& icon : iconFiles) {
    const QString path = packagePath(f, icon.trimmed());
    if (path.isEmpty() || path.startsWith(QLatin1Char('-'))) continue;
    const bool inside = std::any_of(held.cbegin(), held.cend(), [&](const QString& h) {
      // The added '/' keeps the match to whole folder names: "icons" holds "icons/a.png" but not
      // "icons2/a.png". A listed entry with no usable package path is empty here and holds
      // nothing.
      return !h.isEmpty() && (path.compare(h, cs) == 0 || path.startsWith(h + QLatin1Char('/'), cs));
    });
    if (inside) continue;
    entries << path;
    // Recording the icon makes a second mention of the same picture count as already held, so it
    // is added once.
    held << path;
  }
  return entries;
}

bool CheckNotAnOption(const QString& entry, QString* error) {
  if (!entry.startsWith(QLatin1Char('-'))) return true;
  return Fail(error, QCoreApplication::translate("BuildScript",
                                                 "\"%1\" begins with \"-\": adt would read it as an option.\rRename "
                                                 "it, or put it into a folder and add the folder.")
                         .arg(entry));
}

namespace {
// Declared ahead because the public checks above the definition call it.
bool checkFileName(const QString& name, const QString& descriptorPath, const QString& mainFile, QString* error);
}  // namespace

// The && stops at the first refusal, so `error` carries one message and the file-specific reasons
// win over the option rule.
bool CheckPackageFile(const QString& name, const QString& descriptorPath, const QString& mainFile, QString* error) {
  return checkFileName(name, descriptorPath, mainFile, error) && CheckNotAnOption(name, error);
}

bool CheckPackageFolder(const QString& name, QString* error) {
  return IsSafeFileName(name) ? CheckNotAnOption(name, error) : Fail(error, QString::fromLatin1(kUnsafeFolderName));
}

bool CheckPackageNamePart(const QString& name, bool folder, const QString& descriptorPath, const QString& mainFile,
                          QString* error) {
  // Fail runs only for a refused name: it sets the message, and its false becomes the result.
  if (folder) return IsSafeFileName(name) || Fail(error, QString::fromLatin1(kUnsafeFolderName));
  return checkFileName(name, descriptorPath, mainFile, error);
}

namespace {
// `name` is compared whole with the name parts, so it must come without a folder. Only names
// count: a file from another folder that shares the descriptor's name is refused too. The blank
// check comes last, so the more telling refusals are given first.
bool checkFileName(const QString& name, const QString& descriptorPath, const QString& mainFile, QString* error) {
  if (name == NamePart(descriptorPath))
    return Fail(
        error,
        QCoreApplication::translate(
            "BuildScript",
            "What are you doing? You don't need to add application\rdescriptor inside the APK!\rPut here games assets "
            "required by your app to function:\rlike external music,flash files,game levels."));
  if (name == NamePart(mainFile))
    return Fail(
        error,
        QCoreApplication::translate(
            "BuildScript",
            "What are you doing? You don't need to add main Flash\rfile inside the APK! It's done automatically.\rPut "
            "here games assets required by your app to function:\rlike external music,flash files,game levels."));
  const QString ext = ExtensionOf(name);
  if (ext == QLatin1String(".p12") || ext == QLatin1String(".pfx"))
    return Fail(
        error, QCoreApplication::translate(
                   "BuildScript",
                   "What are you doing? You don't need to add certificate\rfile inside the APK!\rPut here games assets "
                   "required by your app to function:\rlike external music,flash files,game levels."));
  if (!IsSafeFileName(name)) return Fail(error, QString::fromLatin1(kUnsafeFileName));
  return true;
}
}  // namespace

// Nothing is trimmed, so two blanks do count as a password.
bool HasPassword(const QString& text) { return !text.isEmpty() && text != QLatin1String(" "); }

QString BuildScriptName(Flavour f) {
  return f == Flavour::Windows ? QStringLiteral("MakeAPK.bat") : QStringLiteral("MakeAPK.sh");
}

namespace {

bool hasLineBreakOrQuote(const QString& s) {
  return s.contains(QLatin1Char('"')) || s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

QString unsafeForCmd(const QString& what) {
  return QCoreApplication::translate(
             "BuildScript",
             "Can't write the build script: \"%1\" holds a double quote or a line break,\rwhich a Windows "
             "console cannot carry safely. Rename it and try again.")
      .arg(what);
}

// An empty text is not plain, so ScriptWord writes it as a quoted empty argument instead of
// letting it vanish from the line. Letters and digits are judged by Unicode, so "é" is plain,
// while "my game.swf" is not because of its blank.
bool isPlain(const QString& text) {
  if (text.isEmpty()) return false;
  for (QChar c : text) {
    if (c.isLetterOrNumber() && c.unicode() > 32) continue;
    if (QStringLiteral("_.-+@#~").contains(c)) continue;
    return false;
  }
  return true;
}

}  // namespace

// Reports only the first offending value. A new path or name field that reaches the script has to
// be added to `values`, or it goes unchecked.
bool CheckBuildScript(Flavour f, const BuildScriptInput& in, QString* error) {
  if (f != Flavour::Windows) return true;
  const QStringList values = QStringList{in.airSdk,         in.java,     in.certificate, in.apkFile,
                                         in.descriptorName, in.mainFile, in.rootFolder,  in.platformSdk} +
                             in.packageEntries;
  for (const QString& v : values)
    if (hasLineBreakOrQuote(v)) return Fail(error, unsafeForCmd(v));
  // Inside the batch file BatQuoted can double a '%', but the root folder also goes onto cmd's own
  // command line through WindowsConsoleParameters, where "%%" does not stand for one '%'.
  if (in.rootFolder.contains(QLatin1Char('%')))
    return Fail(error,
                QCoreApplication::translate(
                    "BuildScript",
                    "Can't start the build console: the folder \"%1\" holds a '%' sign,\rwhich the Windows console "
                    "would read as a variable. Rename the folder and try again.")
                    .arg(in.rootFolder));
  return true;
}

// PackagerCommand writes the variable between double quotes and cmd expands it before parsing the
// line, so a quote in the password would end the argument early and a line break would cut the
// command.
bool CheckConsolePassword(Flavour f, const QString& password, QString* error) {
  if (f == Flavour::Windows && hasLineBreakOrQuote(password))
    return Fail(error,
                QCoreApplication::translate(
                    "BuildScript",
                    "The certificate password holds a double quote or a line break,\rwhich a Windows console cannot "
                    "pass on safely.\rLeave the password field empty and type the password in the console."));
  return true;
}

QString BatQuoted(const QString& text) { return QLatin1Char('"') + PercentsDoubled(text) + QLatin1Char('"'); }

QString ScriptWord(Flavour f, const QString& text) {
  // On Linux the form is left to ShQuoted; isPlain decides for Windows only.
  if (f == Flavour::Linux) return ShQuoted(text);
  return isPlain(text) ? text : BatQuoted(text);
}

QList<PackagerWord> PackagerWords(const BuildScriptInput& in) {
  using K = PackagerWord::Kind;
  QList<PackagerWord> words{{K::Option, QStringLiteral("-package")},
                            {K::Option, QStringLiteral("-target")},
                            {K::Option, in.target}};
  if (!in.arch.isEmpty()) words << PackagerWord{K::Option, QStringLiteral("-arch")} << PackagerWord{K::Option, in.arch};
  words << PackagerWord{K::Option, QStringLiteral("-storetype")} << PackagerWord{K::Option, QStringLiteral("pkcs12")}
        << PackagerWord{K::Option, QStringLiteral("-keystore")} << PackagerWord{K::Path, in.certificate};
  // The password word has no text and only marks the place. "-storepass" must stand directly
  // before it, because PackagerCommand finds the option to drop by looking one word ahead.
  if (in.withPassword)
    words << PackagerWord{K::Option, QStringLiteral("-storepass")} << PackagerWord{K::Password, QString()};
  words << PackagerWord{K::Path, in.apkFile} << PackagerWord{K::Name, in.descriptorName};
  if (!in.platformSdk.isEmpty())
    words << PackagerWord{K::Option, QStringLiteral("-platformsdk")} << PackagerWord{K::Path, in.platformSdk};
  // The main file and the entries are written without the root folder, so adt has to run with the
  // descriptor's folder as its current folder.
  words << PackagerWord{K::Name, in.mainFile};
  for (const QString& entry : in.packageEntries) words << PackagerWord{K::Entry, entry};
  return words;
}

QString PackagerCommand(Flavour f, const BuildScriptInput& in) {
  const bool w = f == Flavour::Windows;
  const QString var = QLatin1String(kPasswordVariable);
  auto quoted = [&](const QString& s) { return w ? BatQuoted(s) : ShQuoted(s); };
  const QList<PackagerWord> words = PackagerWords(in);
  // Builds one complete command from the shared word list, so the variants with and without the
  // password cannot differ in anything else.
  auto line = [&](bool withPassword) {
    QString text = quoted(AdtPath(f, in.airSdk));
    for (qsizetype i = 0; i < words.size(); ++i) {
      const PackagerWord& word = words[i];
      // Without the password both words must go: "-keystore C -storepass P out" becomes "-keystore
      // C out". Dropping only the password would make adt take the output path as its value.
      const bool passwordOption = i + 1 < words.size() && words[i + 1].kind == PackagerWord::Kind::Password;
      if (!withPassword && (passwordOption || word.kind == PackagerWord::Kind::Password)) continue;
      text += QLatin1Char(' ');
      switch (word.kind) {
        case PackagerWord::Kind::Option: text += word.text; break;
        case PackagerWord::Kind::Path: text += quoted(word.text); break;
        case PackagerWord::Kind::Name: text += ScriptWord(f, word.text); break;
        case PackagerWord::Kind::Entry: text += ScriptWord(f, word.text) + QLatin1Char(' '); break;
        case PackagerWord::Kind::Password:
          // The quotes keep a password with blanks as one argument. The script text holds just the
          // variable's name, never its value.
          text += w ? QStringLiteral("\"%") + var + QStringLiteral("%\"")
                    : QStringLiteral("\"$") + QLatin1String(kScriptPasswordVariable) + QLatin1Char('"');
          break;
      }
    }
    return text;
  };
  if (!in.withPassword) return line(false);
  // The password comes from the console's environment. The script run again
  // by hand, without it, leaves -storepass out, so the packager asks.
  if (w)
    return QStringLiteral("if defined ") + var + QStringLiteral(" (") + line(true) + QStringLiteral(") else ") +
           line(false);
  // The shell keeps the password in a variable of its own, not exported,
  // and takes it out of the environment first: adt and what adt starts
  // (Java, Gradle and its daemon) inherit no copy, and see it only as
  // adt's -storepass argument.
  const QString own = QLatin1String(kScriptPasswordVariable);
  // The first unset matters: if a variable of this name came in from the environment it would be
  // exported, and assigning to it would keep it so. ":-" gives an empty value when the password
  // variable is not set, which leads to the else branch, and the last unset drops the copy once
  // adt has ended.
  return QStringLiteral("unset ") + own + QStringLiteral("; ") + own + QStringLiteral("=${") + var +
         QStringLiteral(":-}; unset ") + var + QStringLiteral("; if [ -n \"$") + own + QStringLiteral("\" ]; then ") +
         line(true) + QStringLiteral("; else ") + line(false) + QStringLiteral("; fi; unset ") + own;
}

QString ConsolePassword(Flavour f, const QString& password) {
  if (f != Flavour::Windows) return password;
  // The packager's launcher splits its command line by the C runtime's rules,
  // where backslashes just before the closing quote escape it: doubled
  // there, they stand for themselves.
  int trailing = 0;
  while (trailing < password.size() && password.at(password.size() - 1 - trailing) == QLatin1Char('\\')) ++trailing;
  // `ab\` becomes `ab\\`, while `a\b` stays as it is because its backslash is not at the end.
  return password + QString(trailing, QLatin1Char('\\'));
}

// The map holds only the variables to change, to be laid over an existing environment. With
// "/opt/jdk/bin/" and an inherited "/usr/bin", PATH becomes "/opt/jdk/bin/:/usr/bin".
QMap<QString, QString> AdtEnvironment(Flavour f, const QString& javaFolder, const QString& inheritedPath) {
  QMap<QString, QString> env;
  if (javaFolder.isEmpty()) return env;
  const QChar listSeparator = f == Flavour::Windows ? QLatin1Char(';') : QLatin1Char(':');
  // An empty PATH entry would mean the current folder: none is added.
  env.insert(QStringLiteral("PATH"), inheritedPath.isEmpty() ? javaFolder : javaFolder + listSeparator + inheritedPath);
  if (const QString jdk = JdkOfJavaFolder(f, javaFolder); !jdk.isEmpty()) env.insert(QStringLiteral("JAVA_HOME"), jdk);
  return env;
}

// The result is a single line in every case, with the settings joined by '&' or ';'. An empty Java
// folder still yields a line, one that leaves PATH as it was, so the packager command keeps its
// place in the script.
QString JavaEnvironmentLine(Flavour f, const QString& javaFolder) {
  const QString jdk = JdkOfJavaFolder(f, javaFolder);
  if (f == Flavour::Windows) {
    // Ordinary folders keep the plain form; one with characters cmd would
    // act on is set inside quotes, where they are inert.
    auto set = [](const QString& name, QString value, const QString& rest) {
      bool plain = true;
      for (QChar c : value)
        if (QStringLiteral("&|<>()^%!").contains(c)) plain = false;
      if (plain) return QStringLiteral("set ") + name + QLatin1Char('=') + value + rest;
      // Only the value has its '%' doubled; `rest` must stay untouched because its %path% is meant
      // to expand. `C:\R&D\bin\` gives `set "path=C:\R&D\bin\;%path%"`.
      return QStringLiteral("set \"") + name + QLatin1Char('=') + PercentsDoubled(value) + rest + QLatin1Char('"');
    };
    if (javaFolder.isEmpty()) return QStringLiteral("set path=%path%");
    QString line = set(QStringLiteral("path"), javaFolder, QStringLiteral(";%path%"));
    // No blank before '&': a plain value would end in it.
    if (!jdk.isEmpty()) line += QStringLiteral("& ") + set(QStringLiteral("JAVA_HOME"), jdk, QString());
    return line;
  }
  // An empty PATH entry would mean the current folder: add none then.
  if (javaFolder.isEmpty()) return QStringLiteral("export PATH");
  // ${PATH:+...} expands to a colon and the old PATH only when PATH is set and not empty, so no
  // stray colon is left at the end.
  QString line = QStringLiteral("PATH=") + ShQuoted(javaFolder) + QStringLiteral("${PATH:+:\"$PATH\"}; export PATH");
  if (!jdk.isEmpty()) line += QStringLiteral("; JAVA_HOME=") + ShQuoted(jdk) + QStringLiteral("; export JAVA_HOME");
  return line;
}

QStringList BuildScriptLines(Flavour f, const BuildScriptInput& in) {
  const QString hashes(61, QLatin1Char('#'));
  const QString banner =
      QString(23, QLatin1Char(' ')) + QStringLiteral("Quillbox v2.1") + QString(24, QLatin1Char(' '));
  const QStringList texts = {
      QStringLiteral(" Batch script to generate signed APK, ready to publish."),
      QLatin1Char(' ') + hashes,
      banner,
      QLatin1Char(' ') + hashes,
      QStringLiteral(" If APK was build succesfuly you will get word \"test\"."),
      QStringLiteral(" Also you need to enter password if not defined in Quillbox"),
      QStringLiteral(" for every build if checked (emulator,debug or captive)"),
      QStringLiteral(" *"),
      QStringLiteral("Type \"exit\" without quotes or simply close window after everything is done"),
  };
  // Both branches give fifteen lines: two to set up, nine texts, the Java line, the command and
  // two to finish. Adding a text moves the Java line from 12 and the command from 13.
  QStringList lines;
  if (f == Flavour::Windows) {
    lines << QStringLiteral("ECHO OFF") << QStringLiteral("color F0");
    // The texts go out unquoted here, so a new one must not hold characters cmd acts on, such as
    // '&' or '>'.
    for (const QString& t : texts) lines << QStringLiteral("ECHO ") + t;
    lines << JavaEnvironmentLine(f, in.java);
    // The command follows the Java line because adt inherits the PATH set there. "exit /b" ends
    // only the script, so the console opened with /k stays.
    lines << PackagerCommand(f, in) << QStringLiteral("pause") << QStringLiteral("exit /b");
  } else {
    lines << QStringLiteral("#!/bin/sh") << QStringLiteral("printf '\\033[30;107m'");
    for (const QString& t : texts) lines << QStringLiteral("echo ") + ShQuoted(t);
    lines << JavaEnvironmentLine(f, in.java);
    lines << PackagerCommand(f, in) << QStringLiteral("printf '%s' 'Press Enter to continue . . . '; read -r answer")
          << QStringLiteral("exit 0");
  }
  return lines;
}

QByteArray BuildScriptBytes(Flavour f, const QStringList& lines, unsigned consoleCodePage) {
  if (f == Flavour::Windows) return BatchFileBytes(lines, consoleCodePage);
  QByteArray out;
  // Every line is ended, the last one included. The code page plays no part here: the text is
  // UTF-8.
  for (const QString& line : lines) out += line.toUtf8() + '\n';
  return out;
}

// "&&" runs the script only if the change of folder succeeded, since the names in it are relative
// to that folder. Both paths are inserted as they stand, so a '%' or a quote has to be ruled out
// beforehand.
QString WindowsConsoleParameters(const QString& rootFolder, const QString& scriptPath) {
  // Delayed expansion off, whatever the registry says: a '!' in a path or
  // the password is text.
  return QStringLiteral("/v:off /k cd ") + QLatin1Char('"') + rootFolder + QLatin1Char('"') + QStringLiteral(" && ") +
         QLatin1Char('"') + scriptPath + QLatin1Char('"');
}

}  // namespace qb::quillbox
