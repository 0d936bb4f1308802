#include "signing_secrets.h"

#include "project_generator.h"

namespace lw {

bool IsNoKeyPassword(const QString& keyPassword) {
  return TrimBlanks(keyPassword, Trimmed::BlanksAndControls).isEmpty();
}

}  // namespace lw
