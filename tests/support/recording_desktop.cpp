#include "recording_desktop.h"

namespace qbtest {

bool RecordingDesktop::answer(QString* error) const {
  if (refuse.isEmpty()) return true;
  if (error) *error = refuse;
  return false;
}

bool RecordingDesktop::startConsole(const qb::ConsoleStart& start, QString* error) {
  consoles << start;
  return answer(error);
}

bool RecordingDesktop::openWithDefault(const QString& pathOrUrl, QString* error) {
  opened << pathOrUrl;
  return answer(error);
}

bool RecordingDesktop::registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) {
  registrations << QStringList{adbPath, iconSource};
  return answer(error);
}

InstalledDesktop::InstalledDesktop() : desktop_(std::make_shared<RecordingDesktop>()) {
  qb::SetDesktopServices(desktop_);
}

InstalledDesktop::~InstalledDesktop() { qb::SetDesktopServices(nullptr); }

}  // namespace qbtest
