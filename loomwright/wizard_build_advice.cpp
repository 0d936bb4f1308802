#include "wizard_build_advice.h"

#include <QCoreApplication>

namespace lw {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("BuildService", text); }

}  // namespace

QString WizardAdvice(const BuildAdviceFor& about) {
  switch (about.input) {
    case BuildInput::None: return {};
    case BuildInput::NoKeystore: return tr("load or create one on the Keystore page.");
    case BuildInput::Keystore: return tr("Load or create one on the Keystore page.");
    case BuildInput::StorePassword: return tr("Give the keystore's password again on the Keystore page.");
    case BuildInput::NoKeyAlias: return tr("give it as \"Key Alias:\" under Signing Options on the last page.");
    case BuildInput::KeyAlias: return tr("set \"Key Alias:\" on the last page to the alias of one of its keys.");
    case BuildInput::KeyPassword:
      return tr("Give the key's password as Private Key Password under Signing Options on the last page.");
    case BuildInput::Signing:
      return tr("Check the keystore file, the key alias and both passwords on the wizard's pages.");
    case BuildInput::ToolLocation: return {};
  }
  return {};
}

}  // namespace lw
