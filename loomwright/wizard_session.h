#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "dialogs.h"
#include "platform.h"
#include "wizard_variant.h"

// What the wizard's pages share: the variant, the platform's texts, the
// log, whether the settings changed, and the file dialogs whose properties
// persist between handlers. The window owns it; each page holds a reference.
struct TWizardSession {
  explicit TWizardSession(const lw::WizardVariant& v) : variant(v) {}

  lw::WizardVariant variant;
  // Tool names and texts of this platform (tests switch to Windows texts).
  qb::Flavour flavour = qb::HostFlavour();
  bool settingsChanged = false;
  bool loading = false;  // values put in by loading are not changes

  std::function<void(const QString&)> log;  // appends a line to the log
  std::function<void()> clearLog;
  // Takes lines appended together earlier (the first such block) out of the log.
  std::function<void(const QStringList&)> unlog;
  std::function<QString()> sdkFolder;  // the Config page's Android SDK

  qb::FileDialog selectDir{qb::FileDialogKind::Folder};
  qb::FileDialog openD{qb::FileDialogKind::Open};
  qb::FileDialog saveD{qb::FileDialogKind::Save};
  qb::FileDialog openPic{qb::FileDialogKind::Open, QString(), QStringLiteral("Portable Network Graphic (*.png)|*.png"),
                         QStringLiteral(".png")};

  // A value the user changed (loading puts values in without a change).
  void edited() {
    if (!loading) settingsChanged = true;
  }
};
