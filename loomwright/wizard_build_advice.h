#pragma once

#include <QString>

#include "build_request.h"

namespace lw {

// The wizard's advice on a build input: the page (and the field) where it
// is given. A missing tool is named on the tools page, with no advice here.
QString WizardAdvice(const BuildAdviceFor& about);

}  // namespace lw
