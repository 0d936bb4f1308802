#pragma once

#include <QString>
#include <QStringList>

#include "platform.h"

namespace lw::web {

// Every file below `folder`, depth first: in each folder first its files
// (hidden ones too) and then its sub-folders, each group in name order
// compared without regard to letter case (as Windows lists them), so the
// result is the same on every platform. Sub-folders that are hidden (on
// Linux: a name starting with a dot) are skipped, and a symbolic link to a
// folder is neither listed nor followed. Paths come relative to `folder`,
// with the flavour's separator between folder names. Folders that cannot be
// read are passed over.
QStringList ListFolderFiles(const QString& folder, qb::Flavour flavour = qb::HostFlavour());


}  // namespace lw::web
