#pragma once

#include "desktop.h"

namespace qb {

// freedesktop: a terminal emulator for consoles, xdg-open, desktop entries
// and a MIME package in the user's data folder for the .apk commands.
class LinuxDesktop : public Desktop {
 public:
  bool startConsole(const ConsoleStart& start, QString* error) override;
  bool openWithDefault(const QString& pathOrUrl, QString* error) override;
  bool registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) override;
  void removeApkCommands() override;
};

}  // namespace qb
