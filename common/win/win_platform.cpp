#include "win_platform.h"

#include "protected_blob.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h:
#include <shellapi.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <algorithm>
#include <cwctype>

namespace qb::win {

// ---------------------------------------------------------------------------
// Helpers

std::wstring SystemMessage(unsigned long code) {
  wchar_t* buffer = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text;
  if (length != 0 && buffer != nullptr) text.assign(buffer, length);
  if (buffer != nullptr) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.pop_back();
  if (text.empty()) text = L"System error " + std::to_wstring(code);
  return text;
}

std::wstring Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

unsigned OemCodePage() { return GetOEMCP(); }

unsigned long ProgramStartFailure(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return GetLastError();
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ERROR_ACCESS_DENIED;
  return 0;
}

bool EncodeInCodePage(unsigned codePage, const std::wstring& text, std::string* bytes) {
  bytes->clear();
  if (text.empty()) return true;
  const int length = static_cast<int>(text.size());
  // UTF-8 and UTF-7 take neither flags nor a default character.
  const bool utf = codePage == CP_UTF8 || codePage == CP_UTF7;
  BOOL usedDefault = FALSE;
  const DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
  const int n =
      WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, utf ? nullptr : &usedDefault);
  if (n <= 0 || usedDefault) return false;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), n, nullptr, utf ? nullptr : &usedDefault);
  if (usedDefault) return false;
  // Read back: what the console will see must be the text itself.
  const int back = MultiByteToWideChar(codePage, 0, out.data(), n, nullptr, 0);
  std::wstring check(static_cast<size_t>(back > 0 ? back : 0), L'\0');
  if (back > 0) MultiByteToWideChar(codePage, 0, out.data(), n, check.data(), back);
  if (check != text) return false;
  *bytes = std::move(out);
  return true;
}

namespace {

void SetError(std::wstring* error, const std::wstring& what, unsigned long code) {
  if (error != nullptr) *error = what + L": " + SystemMessage(code);
}

// ---------------------------------------------------------------------------
// Registry

std::function<void()>& Notifier() {
  static std::function<void()> notifier;
  return notifier;
}

bool HasSubKeys(const wchar_t* path, bool* present) {
  HKEY key = nullptr;
  *present = RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (!*present) return false;
  DWORD subKeys = 0;
  const LONG rc = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
  RegCloseKey(key);
  // A key we cannot inspect is treated like one that must stay.
  return rc != ERROR_SUCCESS || subKeys != 0;
}

}  // namespace

void NotifyAssociationsChanged() {
  if (Notifier()) {
    Notifier()();
    return;
  }
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

void SetAssociationNotifier(std::function<void()> notifier) { Notifier() = std::move(notifier); }

bool RegisterShellMenu(const std::wstring& adbPath, const std::wstring& iconPath, std::wstring* error) {
  for (const ShellMenuKey& entry : kShellMenuKeys) {
    const std::wstring where = std::wstring(L"HKEY_CLASSES_ROOT\\") + entry.path;
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) {
      SetError(error, where, static_cast<unsigned long>(rc));
      return false;
    }
    if (entry.value != ShellMenuValue::KeyOnly) {
      const std::wstring data = ShellMenuValueText(entry.value, adbPath, iconPath);
      rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    }
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) {
      SetError(error, where, static_cast<unsigned long>(rc));
      return false;
    }
  }
  NotifyAssociationsChanged();
  return true;
}

void RemoveShellMenu() {
  for (const wchar_t* path : kShellMenuRemovalOrder) {
    bool present = false;
    if (HasSubKeys(path, &present) || !present) continue;
    RegDeleteKeyW(HKEY_CLASSES_ROOT, path);  // failures are skipped by design
  }
  NotifyAssociationsChanged();
}

// ---------------------------------------------------------------------------
// Base64 and data protection

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}
}  // namespace

std::string Base64Encode(const std::string& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                       static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  const size_t rest = bytes.size() - i;
  if (rest != 0) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Base64DecodeLenient(const std::string& text) {
  std::string out;
  unsigned v = 0;
  int count = 0;
  for (unsigned char c : text) {
    const int d = Base64Digit(c);
    if (d < 0) continue;
    v = (v << 6) | static_cast<unsigned>(d);
    if (++count == 4) {
      out += static_cast<char>((v >> 16) & 0xFF);
      out += static_cast<char>((v >> 8) & 0xFF);
      out += static_cast<char>(v & 0xFF);
      v = 0;
      count = 0;
    }
  }
  if (count == 2) {
    out += static_cast<char>((v >> 4) & 0xFF);
  } else if (count == 3) {
    out += static_cast<char>((v >> 10) & 0xFF);
    out += static_cast<char>((v >> 2) & 0xFF);
  }
  return out;
}

bool ProtectForUser(const std::string& plain, std::string* base64, std::wstring* error) {
  DATA_BLOB in{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE*>(const_cast<char*>(plain.data()))};
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    SetError(error, L"CryptProtectData", GetLastError());
    return false;
  }
  const std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  if (base64 != nullptr) *base64 = Base64Encode(bytes);
  return true;
}

std::string ReadStoredPassword(const std::string& base64, bool* wasProtected, std::wstring* lockedError) {
  std::string bytes = Base64DecodeLenient(base64);
  if (lockedError != nullptr) lockedError->clear();
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(bytes.data())};
  DATA_BLOB out{};
  if (!bytes.empty() && CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) {
    std::string plain(reinterpret_cast<const char*>(out.pbData), out.cbData);
    SecureZeroMemory(out.pbData, out.cbData);
    LocalFree(out.pbData);
    if (wasProtected != nullptr) *wasProtected = true;
    return plain;
  }
  const DWORD failure = GetLastError();
  if (wasProtected != nullptr) *wasProtected = false;
  if (IsProtectedBlob(bytes.data(), bytes.size())) {
    // Ours, but not for this user or machine: its bytes are no password.
    std::wstring reason;
    SetError(&reason, L"CryptUnprotectData", failure);
    if (lockedError != nullptr) *lockedError = reason.empty() ? L"CryptUnprotectData failed" : reason;
    return std::string();
  }
  return bytes;
}

// ---------------------------------------------------------------------------
// Console

namespace {

std::wstring NameOf(const std::wstring& entry) {
  // Entries such as "=C:=C:\dir" keep the leading '=' in their name.
  const size_t eq = entry.find(L'=', 1);
  return eq == std::wstring::npos ? entry : entry.substr(0, eq);
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

std::vector<std::wstring> CurrentEnvironment() {
  std::vector<std::wstring> entries;
  wchar_t* block = GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  for (const wchar_t* p = block; *p != L'\0';) {
    std::wstring entry(p);
    p += entry.size() + 1;
    entries.push_back(std::move(entry));
  }
  FreeEnvironmentStringsW(block);
  return entries;
}

}  // namespace

std::wstring MakeEnvironmentBlock(const std::vector<std::wstring>& base, const EnvironmentAdditions& additions) {
  std::vector<std::wstring> entries;
  for (const std::wstring& entry : base) {
    const std::wstring name = Upper(NameOf(entry));
    const bool replaced =
        std::any_of(additions.begin(), additions.end(), [&](const auto& add) { return Upper(add.first) == name; });
    if (!replaced) entries.push_back(entry);
  }
  // An empty value unsets, as cmd's "set NAME=" does: the name is dropped
  // from the inherited entries above and not added again.
  for (const auto& [name, value] : additions)
    if (!value.empty()) entries.push_back(name + L"=" + value);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::wstring& a, const std::wstring& b) { return Upper(NameOf(a)) < Upper(NameOf(b)); });
  std::wstring block;
  for (const std::wstring& entry : entries) {
    block += entry;
    block += L'\0';
  }
  if (entries.empty()) block += L'\0';
  block += L'\0';
  return block;
}

bool StartCmdConsole(const std::wstring& parameters, const std::wstring& workingDirectory,
                     const EnvironmentAdditions& environment, std::wstring* error, unsigned long* processId) {
  for (const auto& [name, value] : environment) {
    if (name.empty() || name.find(L'=') != std::wstring::npos || name.find(L'\0') != std::wstring::npos ||
        value.find(L'\0') != std::wstring::npos) {
      if (error != nullptr) *error = L"Invalid environment variable name: " + name;
      return false;
    }
  }
  wchar_t systemFolder[MAX_PATH];
  const UINT n = GetSystemDirectoryW(systemFolder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) {
    SetError(error, L"GetSystemDirectory", GetLastError());
    return false;
  }
  const std::wstring program = std::wstring(systemFolder, n) + L"\\cmd.exe";
  std::wstring commandLine = DoubleQuoted(program) + L" " + parameters;
  std::wstring block = MakeEnvironmentBlock(CurrentEnvironment(), environment);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION info{};
  const BOOL ok = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                                 CREATE_NEW_CONSOLE | CREATE_UNICODE_ENVIRONMENT, block.data(),
                                 workingDirectory.empty() ? nullptr : workingDirectory.c_str(), &startup, &info);
  const DWORD code = GetLastError();
  // The block may hold a password: do not leave it in freed memory.
  SecureZeroMemory(block.data(), block.size() * sizeof(wchar_t));
  if (!ok) {
    SetError(error, commandLine, code);
    return false;
  }
  if (processId != nullptr) *processId = info.dwProcessId;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

bool ReadConsoleSecret(const std::wstring& prompt, std::wstring* secret) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) return false;
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  auto say = [err](const std::wstring& text) {
    DWORD written = 0;
    DWORD errMode = 0;
    if (err == nullptr || err == INVALID_HANDLE_VALUE) return;
    if (GetConsoleMode(err, &errMode)) {
      WriteConsoleW(err, text.data(), DWORD(text.size()), &written, nullptr);
    } else {
      const std::string bytes = WideToUtf8(text);
      WriteFile(err, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    }
  };
  say(prompt);
  SetConsoleMode(in, (mode & ~DWORD(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT);
  std::wstring line;
  bool ok = true;
  for (;;) {
    wchar_t buffer[256];
    DWORD read = 0;
    if (!ReadConsoleW(in, buffer, 256, &read, nullptr) || read == 0) {
      ok = !line.empty();
      break;
    }
    line.append(buffer, read);
    if (line.find(L'\n') != std::wstring::npos) break;
  }
  SetConsoleMode(in, mode);
  say(L"\r\n");
  const size_t end = line.find_first_of(L"\r\n");
  if (end != std::wstring::npos) line.resize(end);
  if (secret != nullptr) *secret = line;
  std::fill(line.begin(), line.end(), L'\0');
  return ok;
}

}  // namespace qb::win
