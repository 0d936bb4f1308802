#include "desktop_windows.h"

#include "process.h"
#include "win/win_platform.h"

namespace qb {

bool WindowsDesktop::startConsole(const ConsoleStart& start, QString* error) {
  win::EnvironmentAdditions additions;
  for (auto it = start.environment.constBegin(); it != start.environment.constEnd(); ++it)
    additions.emplace_back(it.key().toStdWString(), it.value().toStdWString());
  std::wstring why;
  if (win::StartCmdConsole(start.windowsParameters.toStdWString(), start.folder.toStdWString(), additions, &why))
    return true;
  if (error) *error = QString::fromStdWString(why);
  return false;
}

bool WindowsDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  ProcessSpec spec;
  spec.program = QStringLiteral("explorer.exe");
  spec.arguments = {pathOrUrl};
  return Processes().startDetached(spec, error);
}

bool WindowsDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  std::wstring why;
  if (win::RegisterShellMenu(adbPath.toStdWString(), iconSource.toStdWString(), &why)) return true;
  if (error) *error = QString::fromStdWString(why);
  return false;
}

void WindowsDesktop::removeApkCommands() { win::RemoveShellMenu(); }

}  // namespace qb
