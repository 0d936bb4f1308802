#pragma once

// How a value protected by the Windows per-user data protection
// (CryptProtectData) is told from other bytes: every such blob begins with
// the blob version 1 (a little-endian 32-bit number) and the identifier of
// the protection provider, {df9d8cd0-1501-11d1-8c7a-00c04fc297eb} on
// Windows. Wine's implementation puts its own 16-byte text "Wine Crypt32 ok"
// (with its NUL) in that place. No typed password begins with either (the
// first four bytes hold NUL characters). Plain C++, shared by the Win32
// layer and the portable code that reads settings files copied from Windows.
#include <cstddef>
#include <cstring>

namespace qb::win {

inline constexpr unsigned char kProtectedBlobVersion[] = {0x01, 0x00, 0x00, 0x00};
inline constexpr unsigned char kProtectionProvider[] = {0xd0, 0x8c, 0x9d, 0xdf, 0x01, 0x15, 0xd1, 0x11,
                                                        0x8c, 0x7a, 0x00, 0xc0, 0x4f, 0xc2, 0x97, 0xeb};
inline constexpr char kWineProtectionProvider[] = "Wine Crypt32 ok";  // 15 letters and the NUL: 16 bytes

inline bool IsProtectedBlob(const char* bytes, std::size_t size) {
  constexpr std::size_t version = sizeof kProtectedBlobVersion;
  static_assert(sizeof kProtectionProvider == 16 && sizeof kWineProtectionProvider == 16);
  if (size < version + 16 || std::memcmp(bytes, kProtectedBlobVersion, version) != 0) return false;
  return std::memcmp(bytes + version, kProtectionProvider, 16) == 0 ||
         std::memcmp(bytes + version, kWineProtectionProvider, 16) == 0;
}

}  // namespace qb::win
