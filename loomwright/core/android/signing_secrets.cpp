#include "signing_secrets.h"

#include "text_rules.h"

namespace lw {

bool IsNoKeyPassword(const QString& keyPassword) {
  return qb::TrimBlanks(keyPassword, qb::Trimmed::BlanksAndControls).isEmpty();
}

}  // namespace lw
