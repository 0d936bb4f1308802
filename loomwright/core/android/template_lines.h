#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the edits of a project's templates are made of: their lines, one
// line replaced, and the escapes of the texts put into them.
namespace lw {

// Escapes a text for an Android string resource: XML markup characters as
// entities, the resource compiler's quote and escape characters with a
// backslash, so the resource shows the text as typed.
QString AndroidResourceText(const QString& text);
// Escapes a text for an XML attribute value in double quotes.
QString XmlAttributeText(const QString& text);

// Splits file content into lines (a line ends at CR LF, LF or CR).
QStringList SplitLines(const QByteArray& content);

// Replaces line `number` (from 1), keeping the line count. False (and an
// error naming `what`) when the text has fewer lines.
bool ReplaceLine(QStringList* lines, int number, const QString& text, const QString& what, QString* error);

}  // namespace lw
