#pragma once

// Part of the desktop seam (desktop.h): the one compile-time test of the
// platform that code outside common/desktop*.cpp and common/win/ may see,
// for the constexpr HostFlavour() of platform.h. Everything else that
// differs by platform is a member of qb::Desktop.
#include <QtGlobal>

namespace qb {

#ifdef Q_OS_WIN
inline constexpr bool kHostIsWindows = true;
#else
inline constexpr bool kHostIsWindows = false;
#endif

}  // namespace qb
