#pragma once

#include <QList>

#include "process.h"

namespace qbtest {

// Records every request to start a program. Waited-for runs are carried out
// for real (the tools are stand-ins) unless `runWaited` is off; programs
// started and left alone (consoles, browsers, help files) are only recorded.
class RecordingRunner : public qb::ProcessRunner {
 public:
  QList<qb::ProcessSpec> runs;
  QList<qb::ProcessSpec> detached;
  bool runWaited = true;

  qb::ProcessOutcome run(const qb::ProcessSpec& spec, const std::function<void(const QByteArray&)>& onOutput) override;
  bool startDetached(const qb::ProcessSpec& spec, QString* error) override;
};

}  // namespace qbtest
