#include "temp_program_folder.h"

#include "program_folder.h"

namespace qbtest {

TempProgramFolder::TempProgramFolder() { qb::SetProgramFolder(dir_.path()); }

TempProgramFolder::~TempProgramFolder() { qb::SetProgramFolder(QString()); }

}  // namespace qbtest
