#pragma once

#include <QString>
#include <QStringList>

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

// What the build of the project in `projectFolder` would write through a
// symbolic link, or pack from outside the project, one message a link:
// a link among the files the build writes at the top of the project (the
// manifest, the build record, the property files and scripts), in res/ and
// gen/ (which it fills) or on the way to a file of `written` (relative
// paths: the activity below src/, the jars below libs/), and a link in
// assets/ (or assets/ itself) that leads outside the project, whose files
// would go into the package. Empty when there is none.
QStringList ProjectLinkProblems(const QString& projectFolder, const QStringList& written);

}  // namespace lw
