#pragma once

#include <QString>

namespace lw::web {

// `text` as a JSON string literal, quotes included: '"' and '\' get a
// backslash, control characters become escapes, everything else (letters of
// any script) stays as it is and is written out as UTF-8.
QString JsonString(const QString& text);

// True when nothing is left of `text` after removing leading and trailing
// characters with codes up to 32.
bool IsBlank(const QString& text);

}  // namespace lw::web
