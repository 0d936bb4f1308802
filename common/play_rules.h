#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Google Play's rule for the target level of new apps and updates, by the
// date it takes effect, for both programs. Next year's rule is one more row of the table.
namespace qb {

struct PlayTargetRule {
  QDate from;  // the first day the rule holds
  int level = 0;
};

// Every rule, oldest first.
const QList<PlayTargetRule>& PlayTargetRules();
// The rule in force on `today` (level 0 before the first one).
PlayTargetRule PlayTargetRuleOn(const QDate& today);

// The lowest level Android 14 and newer install.
inline constexpr int kLowestInstallableLevel = 23;

// What a build of target `level` should be told on `today`: nothing when it
// meets Play's rule; else that Play takes it no more (a warning, not a
// refusal: side-loading and Fire tablets take it), and below 23 that
// Android 14 and newer refuse to install it.
QStringList TargetLevelWarnings(int level, const QDate& today);

// One line of the target against the rule, for the readiness summary; a
// target that meets it does so "as of" the table's last date, since a
// later rule is not known here.
QString TargetAgainstPlayRule(int level, const QDate& today);

// The notice that ends a bundle build whose target Play refuses on `today`:
// that the upload will be refused and the target it needs (empty when the
// target meets the rule).
QStringList PlayUploadRefusal(int level, const QDate& today);

}  // namespace qb
