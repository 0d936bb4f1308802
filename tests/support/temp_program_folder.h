#pragma once

#include <QString>
#include <QTemporaryDir>

namespace qbtest {

// A temporary program folder for the length of a test: made empty, set as
// the programs' folder, and forgotten again (the real one back) at the end.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  // `relative` below the folder.
  QString filePath(const QString& relative) const { return dir_.filePath(relative); }

 private:
  QTemporaryDir dir_;
};

}  // namespace qbtest
