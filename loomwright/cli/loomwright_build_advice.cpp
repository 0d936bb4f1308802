#include "loomwright_build_advice.h"

#include <QCoreApplication>

#include "text_rules.h"
#include "signing_secrets.h"

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("BuildService", text); }

// The location a missing tool was looked for in: the folder (or file) and
// the option that gives another.
QString toolLocationLine(ToolBase base, const QString& location) {
  QString what, option;
  switch (base) {
    case ToolBase::Sdk: what = tr("The Android SDK folder"), option = QStringLiteral("--sdk"); break;
    case ToolBase::Jdk: what = tr("The JDK folder"), option = QStringLiteral("--jdk"); break;
    case ToolBase::WebView: what = tr("The Amazon WebView folder"), option = QStringLiteral("--webview"); break;
    case ToolBase::AntFile: what = tr("Ant's launcher"), option = QStringLiteral("--ant"); break;
  }
  if (location.isEmpty()) return tr("%1 is not set: give it with %2.").arg(what, option);
  if (base == ToolBase::AntFile)
    return tr("%1 tried: \"%2\" (%3 gives another).").arg(what, qb::PrintablePath(location), option);
  return tr("%1 looked in: \"%2\" (%3 gives another).").arg(what, qb::PrintablePath(location), option);
}

}  // namespace

QString CommandLineAdvice(const BuildAdviceFor& about) {
  switch (about.input) {
    case BuildInput::None: return {};
    case BuildInput::NoKeystore: return tr("give --keystore, or build the project once in the wizard.");
    // The path given is the message's own; the option is named with it.
    case BuildInput::Keystore: return {};
    case BuildInput::StorePassword:
      return tr("Set %1 to the keystore's password (unset, it is asked on the terminal).")
          .arg(QLatin1String(kCommandStorePassVariable));
    case BuildInput::NoKeyAlias: return tr("give --alias.");
    case BuildInput::KeyAlias: return tr("give --alias with the alias of one of its keys.");
    case BuildInput::KeyPassword:
      return tr("Set %1 to the key's password (unset, the keystore password is tried for the key).")
          .arg(QLatin1String(kCommandKeyPassVariable));
    case BuildInput::Signing:
      return tr("Check the keystore file and the key alias (--keystore, --alias or the project file) and both "
                "passwords (%1, %2).")
          .arg(QLatin1String(kCommandStorePassVariable), QLatin1String(kCommandKeyPassVariable));
    case BuildInput::ToolLocation: return toolLocationLine(about.tool, about.named);
  }
  return {};
}

}  // namespace lw
