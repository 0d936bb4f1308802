#pragma once

#include <QString>

#include "platform.h"

// Every place outside the program that Loomwright sends the user to: the
// maker's pages behind the Help menu and the about box, the browser page
// behind the about box's banner, and the name of the help document.
namespace lw::links {

// The maker's pages. The project has no public site yet: these stay on the
// reserved ".example" domain until the real addresses are decided, so that no
// menu item can lead to a stranger's page.
inline const QString kWebsite = QStringLiteral("https://loomwright.example/");
inline const QString kContact = QStringLiteral("https://loomwright.example/contact");
inline const QString kTwitter = QStringLiteral("https://loomwright.example/twitter");
inline const QString kFacebook = QStringLiteral("https://loomwright.example/facebook");
inline const QString kYoutube = QStringLiteral("https://loomwright.example/youtube");
inline const QString kDonate = QStringLiteral("https://loomwright.example/donate");

// The about box's banner: the vendor's own download page of Firefox for
// Android (no affiliate link).
inline const QString kFirefoxForAndroid = QStringLiteral("https://www.mozilla.org/firefox/browsers/mobile/android/");

// The help document beside the executable: the compiled help on Windows, an
// HTML page elsewhere.
inline QString HelpFileName(qb::Flavour flavour) {
  return flavour == qb::Flavour::Windows ? QStringLiteral("Loomwright.chm") : QStringLiteral("Loomwright.html");
}

// Shown when the help document is not beside the executable.
inline QString MissingHelpMessage() {
  return QStringLiteral("Can't find the Loomwright help file.\rPlease reinstall the application and try again.");
}

}  // namespace lw::links
