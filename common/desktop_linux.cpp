#include "desktop_platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cerrno>

#include "process.h"
#include "secret_box.h"
#include "shell_menu.h"

namespace qb {

namespace {

constexpr unsigned kUtf8 = 65001;

}  // namespace

bool SystemDesktop::startConsole(const ConsoleStart& start, QString* error) {
  return StartConsole(start.folder, start.script, start.environment, error);
}

bool SystemDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  ProcessSpec spec;
  spec.program = QStringLiteral("xdg-open");
  spec.arguments = {pathOrUrl};
  return Processes().startDetached(spec, error);
}

bool SystemDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  return quillbox::RegisterShellMenuFreedesktop(adbPath, iconSource, error);
}

void SystemDesktop::removeApkCommands() { quillbox::RemoveShellMenuFreedesktop(); }

SecretProtection SystemDesktop::secretProtection() const { return SecretProtection::UserKey; }

bool SystemDesktop::protectSecret(const QString& owner, const QByteArray& plain, QByteArray* sealed, QString* error) {
  return SealWithUserKey(UserSecretKeyPath(owner), plain, sealed, error);
}

OpenedSecret SystemDesktop::unprotectSecret(const QString& owner, const QByteArray& sealed) {
  return OpenWithUserKey(UserSecretKeyPath(owner), sealed);
}

unsigned SystemDesktop::consoleCodePage() { return kUtf8; }

bool SystemDesktop::encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  if (codePage == kUtf8) {
    *out = text.toUtf8();
    return true;
  }
  // The converters of the ICU library know the Windows code pages by these
  // names.
  const QByteArray name = "cp" + QByteArray::number(codePage);
  QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
  QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
  if (!encoder.isValid() || !decoder.isValid()) return false;
  const QByteArray bytes = encoder.encode(text);
  if (encoder.hasError()) return false;
  // A character the code page lacks may also come out as a look-alike.
  const QString back = decoder.decode(bytes);
  if (decoder.hasError() || back != text) return false;
  *out = bytes;
  return true;
}

int SystemDesktop::startFailureCode(const QString& program) {
  const QByteArray path = QFile::encodeName(program);
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return errno;
  if (!S_ISREG(st.st_mode)) return EACCES;
  if (::access(path.constData(), X_OK) != 0) return errno;
  return 0;
}

}  // namespace qb
