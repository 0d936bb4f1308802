/*
 * Decides which desktop answers the programs' requests: one installed at run time if there is one,
 * else the single platform object. The base class's optional members forward to that platform
 * object, so a partial desktop still gives real answers.
 */
#include "desktop.h"

#include <QDir>

#include "desktop_platform.h"

namespace qb {

namespace {

std::shared_ptr<Desktop>& Installed() {
  static std::shared_ptr<Desktop> desktop;
  return desktop;
}

}  // namespace

// The build decides which implementation SystemDesktop has.
Desktop& PlatformDesktop() {
  static SystemDesktop platform;
  return platform;
}

Desktop& DesktopServices() {
  if (Installed()) return *Installed();
  return PlatformDesktop();
}

// Drops this owner of the previous desktop, so a reference taken from DesktopServices() earlier
// may dangle afterwards.
void SetDesktopServices(std::shared_ptr<Desktop> desktop) { Installed() = std::move(desktop); }

QString UserSecretKeyPath(const QString& owner) {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative path is ignored too, or the key's place would change with the working folder.
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QLatin1Char('/') + owner + QStringLiteral("/secret.key");
}

// Defaults for desktops that replace only some members (tests): the
// platform's own answer.
SecretProtection Desktop::secretProtection() const { return PlatformDesktop().secretProtection(); }

// Asks PlatformDesktop(), not DesktopServices(): the latter may return this very object and
// recurse without end.
bool Desktop::protectSecret(const QString& owner, const QByteArray& plain, QByteArray* sealed, QString* error) {
  return PlatformDesktop().protectSecret(owner, plain, sealed, error);
}

OpenedSecret Desktop::unprotectSecret(const QString& owner, const QByteArray& sealed) {
  return PlatformDesktop().unprotectSecret(owner, sealed);
}

unsigned Desktop::consoleCodePage() { return PlatformDesktop().consoleCodePage(); }

bool Desktop::encodeInCodePage(unsigned codePage, const QString& text, QByteArray* out) {
  return PlatformDesktop().encodeInCodePage(codePage, text, out);
}

int Desktop::startFailureCode(const QString& program) { return PlatformDesktop().startFailureCode(program); }

}  // namespace qb
