#pragma once

// The Explorer commands for .apk files as registry data: which keys below
// HKEY_CLASSES_ROOT registration creates, which default (unnamed) string
// value each gets, and the order in which removal deletes them.
//
// Plain C++ (no Windows headers), so that both the Win32 layer and code or
// tests on other systems can include it.

#include <string>
#include <vector>

namespace qb::win {

// What the default value of a key holds.
enum class ShellMenuValue {
  KeyOnly,         // the key is created, no value is written
  ProgramId,       // "AndroidApplication"
  Icon,            // the icon path as given
  InstallCommand,  // "<adb>" install -r "%1"
  PushCommand,     // "<adb>" push "%1" /mnt/sdcard
};

struct ShellMenuKey {
  const wchar_t* path;  // below HKEY_CLASSES_ROOT
  ShellMenuValue value;
};

// In the order registration writes them.
inline constexpr ShellMenuKey kShellMenuKeys[] = {
    {L".apk", ShellMenuValue::ProgramId},
    {L"AndroidApplication", ShellMenuValue::KeyOnly},
    {L"AndroidApplication\\DefaultIcon", ShellMenuValue::Icon},
    {L"AndroidApplication\\shell\\Install Application\\command", ShellMenuValue::InstallCommand},
    {L"*\\shell\\Push to Android SD Card\\command", ShellMenuValue::PushCommand},
};

// In the order removal deletes them, children before parents. A key is only
// deleted when it has no sub-keys left (someone else's keys below ours keep
// their parents alive).
inline constexpr const wchar_t* kShellMenuRemovalOrder[] = {
    L"*\\shell\\Push to Android SD Card\\command",
    L"*\\shell\\Push to Android SD Card",
    L"AndroidApplication\\shell\\Install Application\\command",
    L"AndroidApplication\\shell\\Install Application",
    L"AndroidApplication\\shell",
    L"AndroidApplication\\DefaultIcon",
    L"AndroidApplication",
    L".apk",
};

inline constexpr const wchar_t* kShellMenuProgramId = L"AndroidApplication";

// `text` in double quotes, each double quote inside it doubled.
inline std::wstring DoubleQuoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (wchar_t c : text) {
    out += c;
    if (c == L'"') out += L'"';
  }
  out += L'"';
  return out;
}

// The default value of a key of the table. `adbPath` is the full path of
// adb.exe, `iconPath` the full path of the icon file (the program folder
// followed by Res\Android.ico).
inline std::wstring ShellMenuValueText(ShellMenuValue value, const std::wstring& adbPath,
                                       const std::wstring& iconPath) {
  switch (value) {
    case ShellMenuValue::KeyOnly: return {};
    case ShellMenuValue::ProgramId: return kShellMenuProgramId;
    case ShellMenuValue::Icon: return iconPath;
    case ShellMenuValue::InstallCommand: return DoubleQuoted(adbPath) + L" install -r \"%1\"";
    case ShellMenuValue::PushCommand: return DoubleQuoted(adbPath) + L" push \"%1\" /mnt/sdcard";
  }
  return {};
}

}  // namespace qb::win
