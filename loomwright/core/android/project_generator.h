#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "build_request.h"
#include "project.h"

// The writing of the Android / Kindle Fire web-view project that the two
// wizards generate: the archive's templates, edited (template_edits.h), and
// the icons, written into the project folder.
namespace lw {

// Archive entry of the activity source for the wizard.
QString ActivityTemplateEntry(WizardKind kind);
// The 18 navigation pictures: pairs of archive entry and path under {P}.
QList<QPair<QString, QString>> NavigationPictures();
// Every archive entry GenerateProjectFiles reads for the wizard, so a build
// can check the archive before it touches the project.
QStringList RequiredTemplateEntries(WizardKind kind);
// Launcher icon sizes and their density folders, layer by layer (192 to 36).
QList<QPair<int, QString>> LauncherDensities();

// Writes the archive entry `entry` to `target` (replacing it). An entry that
// is not there writes nothing and is no error. False with `error` when the
// target cannot be written.
using ExtractEntryFn = std::function<bool(const QString& entry, const QString& target, QString* error)>;

// Generates the request's project files into `projectFolder` ({P} on this
// machine). Stops at the first failure with an error message; files written
// before it stay.
bool GenerateProjectFiles(const BuildRequest& request, const QString& projectFolder, const ExtractEntryFn& extract,
                          QString* error);

}  // namespace lw
