#pragma once

#include "desktop.h"

namespace qb {

// Windows: cmd.exe consoles, the shell's open action, keys below
// HKEY_CLASSES_ROOT; the work is done by the plain Win32 layer in win/.
class WindowsDesktop : public Desktop {
 public:
  bool startConsole(const ConsoleStart& start, QString* error) override;
  bool openWithDefault(const QString& pathOrUrl, QString* error) override;
  bool registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) override;
  void removeApkCommands() override;
};

}  // namespace qb
