#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

namespace lw::web {

// `text` as a JSON string literal, quotes included: '"' and '\' get a
// backslash, control characters become escapes, everything else (letters of
// any script) stays as it is and is written out as UTF-8.
QString JsonString(const QString& text);

// True when nothing is left of `text` after removing leading and trailing
// characters with codes up to 32.
bool IsBlank(const QString& text);

// The members of the JSON object `text`, in their order, each value as its
// text stands in the file (blanks around it dropped), so it can be written
// back byte for byte. False, with why in `error`, when `text` is not a JSON
// object.
bool JsonObjectMembers(const QByteArray& text, QVector<QPair<QString, QByteArray>>* members, QString* error);

}  // namespace lw::web
