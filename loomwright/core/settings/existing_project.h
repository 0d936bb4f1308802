#pragma once

#include <QString>

#include "wizard_variant.h"

// Whose is a project folder that exists already.
namespace lw {

// True when building into the existing folder `projectFolder` ({P}) would
// overwrite what is not this project's, so the user is asked first: the
// folder holds something (an empty "assets" folder, as the project page
// leaves it, counts as nothing), and it holds no project file of this
// project, that is no "<project>.lwproj" that reads as a project of this
// variant and package. False for a folder that is missing or empty, or
// that holds this project's file.
bool FolderHoldsAnotherProject(const QString& projectFolder, const QString& project, WizardKind kind,
                               const QString& packageId);

}  // namespace lw
