#include "recording_runner.h"

namespace qbtest {

qb::ProcessOutcome RecordingRunner::run(const qb::ProcessSpec& spec,
                                        const std::function<void(const QByteArray&)>& onOutput) {
  runs << spec;
  if (!runWaited) return {};
  return qb::ProcessRunner::run(spec, onOutput);
}

bool RecordingRunner::startDetached(const qb::ProcessSpec& spec, QString*) {
  detached << spec;
  return true;
}

}  // namespace qbtest
