// Filling the Loomwright wizard's project page by objectName, as the tests
// of the wizard's build runs do (header only: the includer links the windows).
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QString>

#include "find_child.h"

namespace qbtest {

// Project "LameX" of package com.lame.app named `appName` in `workspace`,
// the target list holding `target` alone (nothing for a null text), the
// project page shown.
inline void FillProjectPage(QWidget* box, const QString& workspace, const QString& appName, const QString& target) {
  Find<QLineEdit>(box, "APKProject")->setText(QStringLiteral("LameX"));
  Find<QLineEdit>(box, "APKPath")->setText(workspace);
  Find<QLineEdit>(box, "APKName")->setText(appName);
  Find<QLineEdit>(box, "APKID")->setText(QStringLiteral("com.lame.app"));
  Find<QComboBox>(box, "APIBox")->clear();
  if (!target.isNull()) Find<QComboBox>(box, "APIBox")->addItem(target);
  Find<QStackedWidget>(box, "MyTabs")->setCurrentWidget(Find<QWidget>(box, "AndroidTab"));
}

}  // namespace qbtest
