#pragma once

#include <QString>

// Clearing the folders of a project that every build fills again.
namespace lw {

// Deletes everything inside `folder` (files and sub-folders, to any depth);
// the folder itself stays. A symbolic link is removed as a link: what it
// points to is never entered nor touched. When `folder` is itself a
// symbolic link, only the link is removed. Stops silently at the first item
// that cannot be deleted; false then. A missing folder is nothing to do.
bool EmptyFolder(const QString& folder);

// Empties {P}/src, then {P}/libs, as a build starts.
void EmptyBuildFolders(const QString& projectFolder);

}  // namespace lw
