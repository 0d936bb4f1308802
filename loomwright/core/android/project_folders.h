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

// EmptyFolder, with the message that names `folder` when it fails.
bool EmptyFolder(const QString& folder, QString* error);

// Whether `project` names a folder of its own directly inside the existing
// output folder `workspace` (an absolute path); false with the message that
// refuses it otherwise. A name that is empty, blank at either end, "."
// or "..", or holds a path separator, a drive colon or a control character
// would put {P} on the output folder itself or outside it.
bool CheckProjectFolder(const QString& workspace, const QString& project, QString* error);

}  // namespace lw
