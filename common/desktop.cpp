#include "desktop.h"

#ifdef _WIN32
#include "desktop_windows.h"
#else
#include "desktop_linux.h"
#endif

namespace qb {

namespace {

std::shared_ptr<Desktop>& Installed() {
  static std::shared_ptr<Desktop> desktop;
  return desktop;
}

}  // namespace

// The one place where the platform decides.
Desktop& DesktopServices() {
  if (Installed()) return *Installed();
#ifdef _WIN32
  static WindowsDesktop platform;
#else
  static LinuxDesktop platform;
#endif
  return platform;
}

void SetDesktopServices(std::shared_ptr<Desktop> desktop) { Installed() = std::move(desktop); }

}  // namespace qb
