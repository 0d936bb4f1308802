#include "process_lines.h"

namespace qb {

ProcessOutcome RunShowingLines(const ProcessSpec& spec, const std::function<void(const QString& line)>& show) {
  QByteArray pending;
  bool pieces = false;
  const auto takeLines = [&](bool all) {
    const auto line = [&](QByteArray bytes) {
      if (bytes.endsWith('\r')) bytes.chop(1);
      if (show) show(QString::fromLocal8Bit(bytes));
    };
    for (;;) {
      const qsizetype end = pending.indexOf('\n');
      if (end < 0) break;
      line(pending.left(end));
      pending.remove(0, end + 1);
    }
    if (all && !pending.isEmpty()) {
      line(pending);
      pending.clear();
    }
  };
  const ProcessOutcome outcome = Processes().run(spec, [&](const QByteArray& piece) {
    pieces = true;
    pending += piece;
    takeLines(false);
  });
  if (!pieces) pending = outcome.output;  // a runner that hands over the output at the end only
  takeLines(true);
  return outcome;
}

}  // namespace qb
