#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <pugixml.hpp>

#include "secret_store.h"

// The builder settings file of a wizard (Res/Android.xml, Res/Kindle.xml):
//
//   <Loomwright>            root, renamed to this whatever it was called
//     ...                   other children of the root stay as loaded
//     <Android>             always the last child, rebuilt on every save
//       AndroidSDK, two comments, JDK, Ant, Keystore, SavedPass,
//       API (Kindle only), StorePass (when SavedPass and not blank),
//       DefaultStore (never without a Keystore),
//       Workspace, KeyAlias + KeyPass (when SavedPass and key password not blank)
//
// Booleans are "-1"/"0"; passwords are protected (secret_store.h).
namespace lw {

struct BuilderSettings {
  QString androidSdk;
  QString jdk;
  QString ant;
  QString keystore;
  bool savedPass = false;
  QString webView;  // Kindle only
  QString storePass;
  bool defaultStore = false;
  QString workspace;
  QString keyAlias;
  QString keyPass;
};

// What a loaded file holds; an element the file lacks stays empty, so the
// window keeps its own value for it.
struct LoadedSettings {
  std::optional<QString> androidSdk, jdk, ant, keystore, webView, workspace, storePass;
  std::optional<QString> keyAlias, keyPass;  // keyPass only together with keyAlias
  std::optional<bool> savedPass, defaultStore;
  // A stored password that is ours but cannot be unlocked leaves its field
  // empty; these log lines say which one and why.
  QStringList lockedPasswords;
  // The file holds a password although SavedPass is not set (older files
  // kept the keystore password whatever the choice): the next save drops it.
  bool holdsUnwantedPassword = false;
};

using PasswordProtector = std::function<std::optional<QString>(const QString&)>;
using PasswordReader = std::function<StoredPassword(const QString&)>;

// The log line for a stored password that cannot be unlocked.
QString LockedPasswordLine(const char* element, const QString& reason);

// Renames the root to Loomwright and reads its first Android child.
LoadedSettings ReadBuilderSettings(pugi::xml_document& doc, bool kindle, const PasswordReader& unprotect);

// Rebuilds the Android element from `values` as the root's last child
// (creating the root when the document has none). A password that cannot
// be protected is left out rather than stored in the clear.
void WriteBuilderSettings(pugi::xml_document& doc, const BuilderSettings& values, bool kindle,
                          const PasswordProtector& protect);

struct WizardVariant;
// Where the wizard of `variant` reads and writes its settings file.
QString WizardSettingsReadPath(const WizardVariant& variant);
QString WizardSettingsWritePath(const WizardVariant& variant);

// Writes `doc` to `path`; a file that holds a protected password is the
// user's alone (mode 600).
bool SaveBuilderSettings(const pugi::xml_document& doc, const QString& path, QString* error);

// Loads the settings file `path` into `doc` and reads it (ReadBuilderSettings);
// false with the reason when the file cannot be loaded.
bool LoadBuilderSettings(const QString& path, pugi::xml_document& doc, bool kindle, const PasswordReader& unprotect,
                         LoadedSettings* settings, QString* error);
// A settings file that cannot be read (cut short, a folder in its place)
// is kept aside, under its name and ".broken" (".broken-2" and on when that
// is taken), before a good one is written at `path`; false with `error`
// when it cannot be moved (true when it is gone already).
bool SetBrokenSettingsAside(const QString& path, QString* error);
// What the window says after the settings file could not be read.
QString BrokenSettingsNotice(const QString& path, const QString& error);

// The wizard's settings as the build command uses them: nothing when the
// file is not there, never a stored password.
bool ReadWizardSettings(const WizardVariant& variant, LoadedSettings* settings, QString* error);

}  // namespace lw
