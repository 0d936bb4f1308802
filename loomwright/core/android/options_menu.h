#pragma once

#include <QString>
#include <QStringList>

#include "project.h"

// How the user opens the app's options menu (Back, Forward, Home, Reload,
// Stop, Quit). Android 3.0 (API 11) dropped the menu key, and the platform
// adds its own menu button only to apps whose minimum and target are both
// 10 or lower; phones of today have no key. So an app of target 11 or more
// that keeps its menu gets an action bar with the menu in its overflow, or,
// when fullscreen, a small menu button in a corner.
namespace lw {

inline constexpr int kActionBarLevel = 11;         // Theme.Holo: the action bar and its overflow
inline constexpr int kDeviceDefaultLevel = 14;     // Theme.DeviceDefault
inline constexpr int kMaterialLevel = 21;          // Theme.Material
inline constexpr int kPermanentMenuKeyLevel = 14;  // ViewConfiguration.hasPermanentMenuKey
inline constexpr int kMenuButtonInsetsLevel = 30;  // the corner button kept inside the bars and a cutout

enum class MenuOpening {
  None,          // the menu is hidden
  MenuKey,       // target below 11: the menu key (or the platform's own button)
  ActionBar,     // the overflow of the platform's action bar
  CornerButton,  // fullscreen: a button in the top right corner, on devices without a menu key
};

MenuOpening MenuOpeningFor(const Project& project);

// The platform theme of the application, the value of manifest line 12
// ("Theme.NoTitleBar", "Theme.NoTitleBar.Fullscreen", or for the action
// bar Theme.Holo from 11, Theme.DeviceDefault from 14, Theme.Material from
// 21).
QString ApplicationTheme(const Project& project);

// Whether the activity adds the corner menu button.
bool AddsMenuButton(const Project& project);

// The build log's line on how the menu opens.
QString MenuOpeningLine(const Project& project);

// Edits the activity source for MenuOpeningFor: with the action bar, the
// window keeps its title (the template's requestWindowFeature line becomes
// a comment, so the numbered lines stay where they are; a source without
// that line keeps its title anyway); with the corner button, its call
// after setContentView and its classes before the class's closing brace.
// False (and `error` naming `what`) when the source lacks one of those.
bool AddMenuOpening(const Project& project, QStringList* lines, const QString& what, QString* error);

}  // namespace lw
