#pragma once

#include <QColor>
#include <QString>

// Colours as a web app manifest gives them: CSS colour values, which
// browsers parse as a style sheet would.
namespace lw::web {

// The colour `text` names, as CSS reads it (letter case ignored, blanks
// around it dropped): #rgb, #rgba, #rrggbb, #rrggbbaa; a named colour or
// "transparent"; rgb(), rgba(), hsl(), hsla(), hwb() in either syntax;
// lab(), lch(), oklab(), oklch() and color(<space> ...). An invalid colour
// (what a browser reports) gives an invalid QColor. Colours of wider spaces
// than sRGB come back clamped to it.
QColor CssColour(const QString& text);

inline bool IsCssColour(const QString& text) { return CssColour(text).isValid(); }

}  // namespace lw::web
