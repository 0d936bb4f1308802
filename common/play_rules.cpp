#include "play_rules.h"

#include <QCoreApplication>

namespace qb {
namespace {

QString tr(const char* text) { return QCoreApplication::translate("PlayRules", text); }

QString dateText(const QDate& date) { return date.toString(Qt::ISODate); }

}  // namespace

const QList<PlayTargetRule>& PlayTargetRules() {
  static const QList<PlayTargetRule> rules{
      {QDate(2025, 8, 31), 35},
      {QDate(2026, 8, 31), 36},
  };
  return rules;
}

PlayTargetRule PlayTargetRuleOn(const QDate& today) {
  PlayTargetRule inForce;
  for (const PlayTargetRule& rule : PlayTargetRules())
    if (rule.from <= today) inForce = rule;
  return inForce;
}

QStringList TargetLevelWarnings(int level, const QDate& today) {
  QStringList warnings;
  const PlayTargetRule rule = PlayTargetRuleOn(today);
  if (level < rule.level)
    warnings << tr("Warning: the target android-%1 is below what Google Play takes: since %2 new apps and updates "
                   "must target android-%3. The package still installs when side-loaded.")
                    .arg(level)
                    .arg(dateText(rule.from))
                    .arg(rule.level);
  if (level < kLowestInstallableLevel)
    warnings << tr("Warning: Android 14 and newer refuse to install an app that targets below android-%1.")
                    .arg(kLowestInstallableLevel);
  return warnings;
}

QString TargetAgainstPlayRule(int level, const QDate& today) {
  const PlayTargetRule rule = PlayTargetRuleOn(today);
  if (level >= rule.level)
    return tr("Target level: android-%1, meets Google Play's rule as of %2 (android-%3 or higher since %4).")
        .arg(level)
        .arg(dateText(PlayTargetRules().last().from))
        .arg(rule.level)
        .arg(dateText(rule.from));
  return tr("Target level: android-%1, below Google Play's rule (android-%2 or higher since %3).")
      .arg(level)
      .arg(rule.level)
      .arg(dateText(rule.from));
}

QStringList PlayUploadRefusal(int level, const QDate& today) {
  const PlayTargetRule rule = PlayTargetRuleOn(today);
  if (level >= rule.level) return {};
  return {tr("Google Play will refuse this App Bundle: it targets android-%1, and since %2 Google Play takes only "
             "uploads that target android-%3 or higher. Set the target to android-%3 or higher and build again.")
              .arg(level)
              .arg(dateText(rule.from))
              .arg(rule.level)};
}

}  // namespace qb
