#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "desktop.h"

namespace qbtest {

// A desktop that records the consoles, default-program opens and .apk
// command registrations asked of it instead of showing anything. Secrets,
// code pages and the program check stay the platform's own (the defaults of
// qb::Desktop). `refuse` makes the recorded requests fail with that text.
class RecordingDesktop : public qb::Desktop {
 public:
  QList<qb::ConsoleStart> consoles;
  QStringList opened;
  QList<QStringList> registrations;  // {adbPath, iconSource} each
  int removals = 0;
  QString refuse;

  bool startConsole(const qb::ConsoleStart& start, QString* error) override;
  bool openWithDefault(const QString& pathOrUrl, QString* error) override;
  bool registerApkCommands(const QString& adbPath, const QString& iconSource, QString* error) override;
  void removeApkCommands() override { ++removals; }

 private:
  bool answer(QString* error) const;
};

// Installs a RecordingDesktop for the life of this object; the platform's
// own desktop comes back at its end.
class InstalledDesktop {
 public:
  InstalledDesktop();
  ~InstalledDesktop();
  InstalledDesktop(const InstalledDesktop&) = delete;
  InstalledDesktop& operator=(const InstalledDesktop&) = delete;

  RecordingDesktop& operator*() const { return *desktop_; }
  RecordingDesktop* operator->() const { return desktop_.get(); }

 private:
  std::shared_ptr<RecordingDesktop> desktop_;
};

}  // namespace qbtest
