#pragma once

#include <QString>
#include <QStringList>

namespace lw {

// The project file Loomwright was started with, to open in its wizard the
// way "Open project..." does: a file manager starts "Loomwright <file>.lwproj".
// Only a lone argument that names a project file by its suffix (in any
// letter case, as the desktop's file type matches it) is one; empty when
// there are no arguments or they are a command ("build", "manifest",
// "--help", "--version", anything beginning with '-').
QString ProjectToOpen(const QStringList& arguments);

}  // namespace lw
