#pragma once

#include <QString>
#include <QStringList>

#include "project.h"

// Android 15 draws an app that targets API 35 or newer edge to edge: its
// window lies under the status and navigation bars (from target 36 on the
// opt-out attribute is ignored). The generated activity of such an app pads
// its content by the bars' insets, so the page starts below the status bar
// and ends above the navigation bar; a fullscreen app keeps hiding the bars.
namespace lw {

// The lowest target that is drawn edge to edge.
inline constexpr int kEdgeToEdgeLevel = 35;
// Whether the generated activity pads its content by the system bars.
bool PadsBySystemBars(const Project& project);

// The line that starts the padding, put after the activity's
// setContentView, and the two nested classes put before the class's closing
// brace. They use only what the platform of their target has (API 30
// insets, guarded for older devices by SDK_INT; the listener is a class of
// its own, so older devices never load it).
QString SystemBarsCallLine();
QStringList SystemBarsClassLines();

// Adds the padding to the lines of an activity source when
// PadsBySystemBars; the numbered lines of the template are edited before.
// False (and `error` naming `what`) when the source has no setContentView
// line or no closing brace.
bool AddSystemBarsPadding(const Project& project, QStringList* lines, const QString& what, QString* error);

}  // namespace lw
