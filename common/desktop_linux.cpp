#include "desktop_linux.h"

#include "process.h"
#include "shell_menu.h"

namespace qb {

bool LinuxDesktop::startConsole(const ConsoleStart& start, QString* error) {
  return StartConsole(start.folder, start.script, start.environment, error);
}

bool LinuxDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  ProcessSpec spec;
  spec.program = QStringLiteral("xdg-open");
  spec.arguments = {pathOrUrl};
  return Processes().startDetached(spec, error);
}

bool LinuxDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  return quillbox::RegisterShellMenuFreedesktop(adbPath, iconSource, error);
}

void LinuxDesktop::removeApkCommands() { quillbox::RemoveShellMenuFreedesktop(); }

}  // namespace qb
