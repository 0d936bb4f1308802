#include <QtGlobal>

#include "secret_environment.h"

namespace qb {

// The process's environment block is its own copy, which unsetting changes.
void ForgetSecretVariable(const char* name) { qunsetenv(name); }

}  // namespace qb
