// Checks of the Win32 platform layer (common/win), built with mingw-w64 and
// run under Wine in a fresh prefix (see CMakeLists.txt).
//
//   win_platform_test.exe                 all checks; exit code = failures
//   win_platform_test.exe --protect TEXT  prints the protected Base64 of TEXT
//   win_platform_test.exe --read B64      prints "protected:" or "plain:" and
//                                         the Base64 of what the value reads as
//   win_platform_test.exe --oemcp         prints the OEM code page
//   win_platform_test.exe --console FILE  starts the console described by
//                                         FILE (UTF-8 lines: working folder,
//                                         cmd parameters, then NAME=VALUE
//                                         lines for its environment) and
//                                         waits up to 60 s for it to end
//
// Copied under the name record.exe it is a stand-in for a vendor tool: it
// writes its folder, its whole command line, arguments (as the C runtime
// splits the command line, the way Java's launcher does) and environment to
// the file named by the variable QB_RECORD, as UTF-8 lines "cwd=",
// "cmdline=", "arg=", "env=".
//
// Copied under the name adtcheck.exe it records the same way and then acts
// as the AIR packager's stand-in (the Windows twin of
// tests/data/quillbox/air-sdk/adt): it reads airsdk.xml one folder above its
// own, refuses what adt refuses (an unknown -target, an unknown -arch or any
// -arch before AIR 33, aab before AIR 33 or without -platformsdk, a
// descriptor namespace newer than the SDK's, an output extension that does
// not fit the target, a missing file) with "error: ..." and exit code 2, and
// otherwise writes the output file.

#include <windows.h>
// After windows.h:
#include <objbase.h>
#include <sddl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "protected_blob.h"
#include "win_platform.h"

using namespace qb::win;

namespace {

int g_failures = 0;
std::string g_section;

void Check(bool ok, const std::string& what) {
  if (!ok) {
    ++g_failures;
    std::printf("FAIL [%s] %s\n", g_section.c_str(), what.c_str());
  }
}

std::string U8(const std::wstring& text) { return WideToUtf8(text); }

void Section(const char* name) {
  g_section = name;
  std::printf("-- %s\n", name);
  std::fflush(stdout);
}

// ---------------------------------------------------------------------------
// Registry helpers (always through HKEY_CLASSES_ROOT, as the program writes)

bool KeyExists(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::set<std::wstring> SubKeys(const std::wstring& path) {
  std::set<std::wstring> names;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
  for (DWORD i = 0;; ++i) {
    wchar_t name[256];
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.insert(std::wstring(name, length));
  }
  RegCloseKey(key);
  return names;
}

struct KeyValues {
  bool exists = false;
  DWORD valueCount = 0;
  bool hasDefault = false;
  DWORD defaultType = 0;
  std::wstring defaultText;
};

KeyValues ReadKey(const std::wstring& path) {
  KeyValues result;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return result;
  result.exists = true;
  RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &result.valueCount, nullptr, nullptr,
                   nullptr, nullptr);
  DWORD size = 0;
  if (RegQueryValueExW(key, nullptr, nullptr, &result.defaultType, nullptr, &size) == ERROR_SUCCESS) {
    result.hasDefault = true;
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()), &size);
    data.resize(size / sizeof(wchar_t));
    while (!data.empty() && data.back() == L'\0') data.pop_back();
    result.defaultText = data;
  }
  RegCloseKey(key);
  return result;
}

void WriteKey(const std::wstring& path, const std::wstring& value) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
}

void DeleteTree(const std::wstring& path) { RegDeleteTreeW(HKEY_CLASSES_ROOT, path.c_str()); }

void CleanRegistry() {
  DeleteTree(L"*\\shell\\Push to Android SD Card");
  DeleteTree(L"*\\shell\\Other Tool");
  DeleteTree(L"AndroidApplication");
  DeleteTree(L".apk");
}

// ---------------------------------------------------------------------------

void TestShellMenuRegistration() {
  Section("shell menu registration");
  CleanRegistry();
  int notifications = 0;
  SetAssociationNotifier([&] { ++notifications; });

  const std::wstring adb = L"C:\\Android SDK\\platform-tools\\adb.exe";
  const std::wstring icon = L"C:\\Program Files\\Quillbox\\Res\\Android.ico";
  std::wstring error;
  Check(RegisterShellMenu(adb, icon, &error), "RegisterShellMenu failed: " + U8(error));
  Check(notifications == 1, "one notification after registration, got " + std::to_string(notifications));

  struct Expected {
    const wchar_t* path;
    const wchar_t* value;  // nullptr: no value at all
    std::set<std::wstring> subKeys;
  };
  const Expected expected[] = {
      {L".apk", L"AndroidApplication", {}},
      {L"AndroidApplication", nullptr, {L"DefaultIcon", L"shell"}},
      {L"AndroidApplication\\DefaultIcon", L"C:\\Program Files\\Quillbox\\Res\\Android.ico", {}},
      {L"AndroidApplication\\shell", nullptr, {L"Install Application"}},
      {L"AndroidApplication\\shell\\Install Application", nullptr, {L"command"}},
      {L"AndroidApplication\\shell\\Install Application\\command",
       L"\"C:\\Android SDK\\platform-tools\\adb.exe\" install -r \"%1\"",
       {}},
      {L"*\\shell\\Push to Android SD Card", nullptr, {L"command"}},
      {L"*\\shell\\Push to Android SD Card\\command",
       L"\"C:\\Android SDK\\platform-tools\\adb.exe\" push \"%1\" /mnt/sdcard",
       {}},
  };
  for (const Expected& e : expected) {
    const KeyValues k = ReadKey(e.path);
    const std::string name = U8(e.path);
    Check(k.exists, name + " exists");
    if (!k.exists) continue;
    if (e.value == nullptr) {
      Check(k.valueCount == 0 && !k.hasDefault, name + " holds no value");
    } else {
      Check(k.valueCount == 1 && k.hasDefault, name + " holds exactly its default value");
      Check(k.defaultType == REG_SZ, name + " default is REG_SZ");
      Check(k.defaultText == e.value, name + " = [" + U8(k.defaultText) + "], want [" + U8(e.value) + "]");
    }
    Check(SubKeys(e.path) == e.subKeys, name + " has exactly the expected sub-keys");
  }

  // Registering again (the program does so at every start with deploy on)
  // rewrites the values in place.
  Check(RegisterShellMenu(L"D:\\adb.exe", icon, &error), "second registration");
  Check(ReadKey(L"*\\shell\\Push to Android SD Card\\command").defaultText ==
            L"\"D:\\adb.exe\" push \"%1\" /mnt/sdcard",
        "second registration rewrites the command");
  Check(notifications == 2, "one notification per registration");

  // A key the registry refuses to write (as HKEY_CLASSES_ROOT does without
  // administrator rights) stops registration there: the keys before it
  // stay, none after it is written, the error names the key, and no
  // notification is sent.
  CleanRegistry();
  {
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"AndroidApplication\\DefaultIcon", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                    nullptr);
    PSECURITY_DESCRIPTOR denySetValue = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:(D;;0x2;;;WD)(A;;KA;;;WD)", SDDL_REVISION_1, &denySetValue,
                                                         nullptr);
    Check(RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, denySetValue) == ERROR_SUCCESS, "deny set value");
    LocalFree(denySetValue);
    RegCloseKey(key);
  }
  notifications = 0;
  error.clear();
  Check(!RegisterShellMenu(adb, icon, &error), "refused write reported");
  Check(error.find(L"HKEY_CLASSES_ROOT\\AndroidApplication\\DefaultIcon: ") == 0, "error names the key: " + U8(error));
  Check(error.size() > 45, "error carries the system's message");
  Check(notifications == 0, "no notification after a refused write");
  Check(ReadKey(L".apk").defaultText == L"AndroidApplication", "keys before the refused one stay");
  Check(!KeyExists(L"AndroidApplication\\shell") && !KeyExists(L"*\\shell\\Push to Android SD Card"),
        "nothing after the refused key is written");
  CleanRegistry();
  Check(!KeyExists(L"AndroidApplication"), "refused key cleaned up");

  // A double quote in the path is doubled inside the quotes.
  Check(ShellMenuValueText(ShellMenuValue::InstallCommand, L"C:\\a\"b\\adb.exe", icon) ==
            L"\"C:\\a\"\"b\\adb.exe\" install -r \"%1\"",
        "double quote doubled");
  SetAssociationNotifier({});
}

void TestShellMenuRemoval() {
  Section("shell menu removal");
  CleanRegistry();
  int notifications = 0;
  SetAssociationNotifier([&] { ++notifications; });

  // Someone else's keys beside and below ours.
  WriteKey(L"*\\shell\\Other Tool\\command", L"other.exe \"%1\"");
  WriteKey(L".apkx", L"SomethingElse");
  const std::set<std::wstring> starShellBefore = SubKeys(L"*\\shell");

  // Clean removal: all eight keys go, the neighbours stay.
  RegisterShellMenu(L"C:\\sdk\\adb.exe", L"C:\\Q\\Res\\Android.ico");
  RemoveShellMenu();
  Check(notifications == 2, "notification after registration and after removal");
  for (const wchar_t* path : kShellMenuRemovalOrder) Check(!KeyExists(path), U8(path) + " deleted");
  Check(ReadKey(L"*\\shell\\Other Tool\\command").defaultText == L"other.exe \"%1\"", "foreign * command kept");
  Check(ReadKey(L".apkx").defaultText == L"SomethingElse", "foreign .apkx kept");
  Check(KeyExists(L"*") && KeyExists(L"*\\shell"), "* and *\\shell kept");
  Check(SubKeys(L"*\\shell") == starShellBefore, "*\\shell holds what it held before");

  // A foreign sub-key below ours keeps its parents; everything else of ours goes.
  RegisterShellMenu(L"C:\\sdk\\adb.exe", L"C:\\Q\\Res\\Android.ico");
  WriteKey(L"AndroidApplication\\shell\\open\\command", L"viewer.exe \"%1\"");
  RemoveShellMenu();
  Check(!KeyExists(L"AndroidApplication\\shell\\Install Application"), "Install Application deleted");
  Check(!KeyExists(L"AndroidApplication\\DefaultIcon"), "DefaultIcon deleted");
  Check(!KeyExists(L".apk"), ".apk deleted");
  Check(!KeyExists(L"*\\shell\\Push to Android SD Card"), "Push to Android SD Card deleted");
  Check(KeyExists(L"AndroidApplication\\shell"), "AndroidApplication\\shell kept (foreign sub-key)");
  Check(ReadKey(L"AndroidApplication\\shell\\open\\command").defaultText == L"viewer.exe \"%1\"",
        "foreign open command kept");
  Check(SubKeys(L"AndroidApplication") == std::set<std::wstring>{L"shell"}, "AndroidApplication keeps only shell");

  // Removal with nothing registered is silent and still notifies.
  CleanRegistry();
  notifications = 0;
  RemoveShellMenu();
  Check(notifications == 1, "removal of nothing notifies once");

  // The real notification returns (no window, no desktop needed).
  SetAssociationNotifier({});
  RemoveShellMenu();
  DeleteTree(L"*\\shell\\Other Tool");
  DeleteTree(L".apkx");
  DeleteTree(L"AndroidApplication");
}

void TestBase64() {
  Section("base64");
  const char* vectors[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) {
    Check(Base64Encode(v[0]) == v[1], std::string("encode ") + v[0]);
    Check(Base64DecodeLenient(v[1]) == v[0], std::string("decode ") + v[1]);
  }
  Check(Base64DecodeLenient("Zm9v\r\n Ym#Fy!") == "foobar", "characters outside the alphabet skipped");
  const std::string binary("\0\xff\x80 x", 5);
  Check(Base64DecodeLenient(Base64Encode(binary)) == binary, "binary bytes round trip");
}

void TestProtection() {
  Section("password protection");
  const std::string passwords[] = {"secret", "two  blanks ", "a&b%PATH%^\"q(x)|<>",
                                   "p\xC3\xA4ssw\xC3\xB6rd \xE2\x82\xAC", std::string(300, 'k')};
  // Windows' own blob header (version 1, the provider's identifier).
  const std::string windowsBlob("\x01\0\0\0\xd0\x8c\x9d\xdf\x01\x15\xd1\x11\x8c\x7a\x00\xc0\x4f\xc2\x97\xeb\x01", 21);
  Check(IsProtectedBlob(windowsBlob.data(), windowsBlob.size()), "the Windows blob header is recognised");
  Check(!IsProtectedBlob(windowsBlob.data(), 19), "a cut header is not");
  for (const std::string& plain : passwords) {
    std::string stored;
    std::wstring error;
    Check(ProtectForUser(plain, &stored, &error), "protect: " + U8(error));
    bool wasProtected = false;
    Check(ReadStoredPassword(stored, &wasProtected) == plain && wasProtected, "round trip of [" + plain + "]");

    // What the file holds is not the plain text in any readable form.
    const std::string blob = Base64DecodeLenient(stored);
    Check(stored != Base64Encode(plain), "stored value is not the plain Base64");
    Check(blob.find(plain) == std::string::npos, "protected bytes do not contain the password");
    Check(stored.find(plain) == std::string::npos, "stored text does not contain the password");

    // Protecting twice gives different bytes (salted), both readable.
    std::string again;
    ProtectForUser(plain, &again);
    Check(again != stored && ReadStoredPassword(again) == plain, "protection is salted");

    // Lenient reading: a value wrapped or indented by hand still reads.
    std::string wrapped;
    for (size_t i = 0; i < stored.size(); ++i) {
      wrapped += stored[i];
      if (i % 40 == 39) wrapped += "\r\n  ";
    }
    Check(ReadStoredPassword(wrapped) == plain, "wrapped value reads");

    // A value written without protection is the plain Base64.
    Check(ReadStoredPassword(Base64Encode(plain), &wasProtected) == plain && !wasProtected,
          "plain Base64 fallback for [" + plain + "]");

    Check(IsProtectedBlob(blob.data(), blob.size()), "a protected value carries the blob header");
    Check(!IsProtectedBlob(plain.data(), plain.size()), "a password does not");

    // A damaged value (cipher text or signature near the end of the blob)
    // does not unprotect; it is still ours, so it reads as nothing (not as
    // its bytes) and the reason is given.
    for (size_t back : {1, 30}) {
      std::string damaged = blob;
      damaged[damaged.size() - back] = static_cast<char>(damaged[damaged.size() - back] ^ 0x5A);
      wasProtected = true;
      std::wstring locked;
      const std::string read = ReadStoredPassword(Base64Encode(damaged), &wasProtected, &locked);
      Check(!wasProtected && read.empty() && locked.find(L"CryptUnprotectData") == 0,
            "damaged value reads as nothing, with the reason (byte " + std::to_string(back) + " from the end)");
    }
    std::wstring locked = L"x";
    Check(ReadStoredPassword(Base64Encode(plain), nullptr, &locked) == plain && locked.empty(),
          "plain Base64 is no locked value");
  }
}

std::string ReadText(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WaitForFile(const std::wstring& path, int seconds) {
  for (int i = 0; i < seconds * 10; ++i) {
    // Scripts write a temporary file and rename it when complete.
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(100);
  }
  return false;
}

void WriteText(const std::wstring& path, const std::string& text) {
  std::ofstream out(path.c_str(), std::ios::binary);
  out << text;
}

std::wstring TestFolder(const std::wstring& name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

void TestEnvironmentBlock() {
  Section("environment block");
  const std::wstring block = MakeEnvironmentBlock({L"=C:=C:\\w", L"Path=C:\\x", L"zeta=1", L"ALPHA=2"},
                                                  {{L"PATH", L"C:\\y"}, {L"Beta", L"a b&c"}});
  const std::wstring expected = std::wstring(L"=C:=C:\\w") + L'\0' + L"ALPHA=2" + L'\0' + L"Beta=a b&c" + L'\0' +
                                L"PATH=C:\\y" + L'\0' + L"zeta=1" + L'\0' + L'\0';
  Check(block == expected, "sorted without regard to case, PATH replaced, double NUL at the end");
  Check(MakeEnvironmentBlock({}, {}) == std::wstring(2, L'\0'), "empty block");
  Check(MakeEnvironmentBlock({L"KEEP=1", L"Secret=old"}, {{L"SECRET", L""}, {L"NEW", L""}}) ==
            std::wstring(L"KEEP=1") + L'\0' + L'\0',
        "an empty value unsets the inherited variable and adds nothing");
}

void TestConsole() {
  Section("cmd console");
  // A folder name full of characters cmd gives a meaning to.
  const std::wstring folder = TestFolder(L"qb con & (x) 100%PATH% ^ dir");
  const std::wstring record = folder + L"\\probe.txt";
  DeleteFileW(record.c_str());
  DeleteFileW((folder + L"\\probe.tmp").c_str());
  WriteText(folder + L"\\probe.bat",
            "@echo off\r\ncd > probe.tmp\r\nset >> probe.tmp\r\nren probe.tmp probe.txt\r\nexit\r\n");

  SetEnvironmentVariableW(L"QB_REPLACED", L"parent value");
  const std::string secret = "pa ss&w%PATH%^\"rd(1)|<x>";
  unsigned long pid = 0;
  std::wstring error;
  const bool started =
      StartCmdConsole(L"/k probe.bat", folder, {{L"QB_SECRET", Utf8ToWide(secret)}, {L"qb_replaced", L"child value"}},
                      &error, &pid);
  Check(started && pid != 0, "console started: " + U8(error));
  Check(WaitForFile(record, 30), "console ran the script in the folder");
  // First line: the current folder; then the whole environment.
  const std::string text = ReadText(record);
  Check(text.rfind(U8(folder) + "\r\n", 0) == 0, "script ran in the folder: [" + text.substr(0, text.find('\r')) + "]");
  Check(text.find("\r\nQB_SECRET=" + secret + "\r\n") != std::string::npos, "script saw the secret as given");
  Check(text.find("\r\nqb_replaced=child value\r\n") != std::string::npos &&
            text.find("parent value") == std::string::npos,
        "addition replaced the inherited value");
  Check(text.find("\r\nSystemRoot=") != std::string::npos || text.find("\r\nSYSTEMROOT=") != std::string::npos,
        "inherited environment kept");

  // Our own environment never held the secret; our own values are untouched.
  Check(GetEnvironmentVariableW(L"QB_SECRET", nullptr, 0) == 0, "secret not in our environment");
  wchar_t own[64] = {};
  GetEnvironmentVariableW(L"QB_REPLACED", own, 64);
  Check(std::wstring(own) == L"parent value", "our value unchanged");

  if (pid != 0) {
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
    if (process != nullptr) {
      if (WaitForSingleObject(process, 10000) == WAIT_TIMEOUT) TerminateProcess(process, 1);
      CloseHandle(process);
    }
  }

  Check(!StartCmdConsole(L"/c exit", folder, {{L"A=B", L"x"}}, &error), "name with '=' refused");
  Check(!StartCmdConsole(L"/c exit", folder + L"\\missing", {}, &error) && !error.empty(),
        "missing folder reported with a message");
}

void TestCodePages() {
  Section("code pages");
  std::string bytes;
  Check(EncodeInCodePage(437, L"J\u00fcrgen & co", &bytes) && bytes == "J\x81rgen & co", "437 holds u-umlaut");
  Check(EncodeInCodePage(1252, L"\u0160imon", &bytes) && bytes == "\x8aimon", "1252 holds S-caron");
  Check(!EncodeInCodePage(850, L"\u0160imon", &bytes), "850 lacks S-caron, no look-alike");
  Check(!EncodeInCodePage(437, L"\u0141ukasz", &bytes), "437 lacks L-stroke, no look-alike");
  Check(EncodeInCodePage(65001, L"\u0141ukasz", &bytes) && bytes == "\xc5\x81ukasz", "UTF-8 holds everything");
  Check(EncodeInCodePage(437, L"", &bytes) && bytes.empty(), "empty text");
  Check(OemCodePage() != 0, "OEM code page known");
}

void TestProgramStartFailure() {
  Section("program start failure");
  const std::wstring folder = TestFolder(L"qb start check");
  WriteText(folder + L"\\tool.exe", "MZ");
  Check(ProgramStartFailure(folder + L"\\tool.exe") == 0, "existing file may be started");
  Check(ProgramStartFailure(folder + L"\\missing.exe") == ERROR_FILE_NOT_FOUND, "missing file: file not found");
  Check(ProgramStartFailure(folder + L"\\no folder\\tool.exe") == ERROR_PATH_NOT_FOUND,
        "missing folder: path not found");
  Check(ProgramStartFailure(folder) == ERROR_ACCESS_DENIED, "a folder: access denied");
}

// ---------------------------------------------------------------------------
// Modes used by the Linux-side tests

std::vector<std::string> ReadLines(const std::wstring& path) {
  std::vector<std::string> lines;
  std::istringstream in(ReadText(path));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int RunConsole(const std::wstring& requestFile) {
  const std::vector<std::string> lines = ReadLines(requestFile);
  if (lines.size() < 2) {
    std::fprintf(stderr, "request needs a folder and parameters\n");
    return 2;
  }
  EnvironmentAdditions environment;
  for (size_t i = 2; i < lines.size(); ++i) {
    const size_t eq = lines[i].find('=');
    if (eq == std::string::npos) continue;
    environment.emplace_back(Utf8ToWide(lines[i].substr(0, eq)), Utf8ToWide(lines[i].substr(eq + 1)));
  }
  unsigned long pid = 0;
  std::wstring error;
  if (!StartCmdConsole(Utf8ToWide(lines[1]), Utf8ToWide(lines[0]), environment, &error, &pid)) {
    std::fprintf(stderr, "%s\n", U8(error).c_str());
    return 3;
  }
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, pid);
  if (process == nullptr) return 0;  // already gone
  const DWORD waited = WaitForSingleObject(process, 60000);
  if (waited == WAIT_TIMEOUT) TerminateProcess(process, 1);
  CloseHandle(process);
  return waited == WAIT_TIMEOUT ? 4 : 0;
}

int Record(int argc, wchar_t** argv) {
  const wchar_t* target = _wgetenv(L"QB_RECORD");
  if (target == nullptr) return 2;
  std::string text;
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);
  text += "cwd=" + U8(cwd) + "\n";
  text += "cmdline=" + U8(GetCommandLineW()) + "\n";
  for (int i = 1; i < argc; ++i) text += "arg=" + U8(argv[i]) + "\n";
  wchar_t* block = GetEnvironmentStringsW();
  for (const wchar_t* p = block; *p != L'\0'; p += wcslen(p) + 1) text += "env=" + U8(p) + "\n";
  FreeEnvironmentStringsW(block);
  // Written whole, then renamed: a reader never sees half a record.
  const std::wstring temporary = std::wstring(target) + L".part";
  WriteText(temporary, text);
  return MoveFileExW(temporary.c_str(), target, MOVEFILE_REPLACE_EXISTING) ? 0 : 3;
}

// Dotted version numbers compared as numbers.
int CompareVersion(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  while (x.good() || y.good()) {
    std::string pa, pb;
    if (x.good()) std::getline(x, pa, '.');
    if (y.good()) std::getline(y, pb, '.');
    const long va = pa.empty() ? 0 : std::stol(pa), vb = pb.empty() ? 0 : std::stol(pb);
    if (va != vb) return va < vb ? -1 : 1;
  }
  return 0;
}

// The version after each `marker` in `text`.
std::vector<std::string> VersionsAfter(const std::string& text, const std::string& marker) {
  std::vector<std::string> out;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    size_t end = at + marker.size();
    while (end < text.size() && (isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
    if (end > at + marker.size()) out.push_back(text.substr(at + marker.size(), end - at - marker.size()));
  }
  return out;
}

bool Exists(const std::string& path) { return GetFileAttributesW(Utf8ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

int AdtFail(const std::string& why) {
  std::printf("error: %s\n", why.c_str());
  return 2;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int AdtCheck(int argc, wchar_t** argv) {
  if (const int recorded = Record(argc, argv); recorded != 0) return recorded;
  wchar_t self[MAX_PATH];
  const std::wstring exe(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
  const std::wstring bin = exe.substr(0, exe.find_last_of(L"\\/"));
  const std::string sdkXml = ReadText(bin.substr(0, bin.find_last_of(L"\\/")) + L"\\airsdk.xml");
  const std::vector<std::string> sdkVersion = VersionsAfter(sdkXml, "http://ns.adobe.com/air/sdk/");
  if (sdkVersion.empty()) return AdtFail("airsdk.xml names no SDK version");
  std::string newest = "0";
  for (const std::string& v : VersionsAfter(sdkXml, "http://ns.adobe.com/air/application/"))
    if (CompareVersion(v, newest) > 0) newest = v;
  const bool modern = CompareVersion(sdkVersion.front(), "33") >= 0;

  std::vector<std::string> a;
  for (int i = 1; i < argc; ++i) a.push_back(U8(argv[i]));
  size_t i = 0;
  auto next = [&](const char* option) { return i + 1 < a.size() && a[i] == option; };
  if (!next("-package")) return AdtFail("unknown command");
  ++i;
  if (!next("-target")) return AdtFail("-package needs -target");
  const std::string target = a[i + 1];
  i += 2;
  std::string extension = ".apk";
  if (target == "aab") {
    if (!modern) return AdtFail("unknown target aab");
    extension = ".aab";
  } else if (target != "apk" && target != "apk-debug" && target != "apk-captive-runtime" && target != "apk-emulator") {
    return AdtFail("unknown target " + target);
  }
  if (next("-arch")) {
    if (!modern) return AdtFail("unknown option -arch");
    if (target == "aab") return AdtFail("-arch is not taken with -target aab");
    const std::string arch = a[i + 1];
    if (arch != "armv7" && arch != "armv8" && arch != "x86" && arch != "x64" && arch != "all")
      return AdtFail("unknown architecture " + arch);
    i += 2;
  }
  if (!next("-storetype")) return AdtFail("no -storetype");
  i += 2;
  if (!next("-keystore")) return AdtFail("no -keystore");
  if (!Exists(a[i + 1])) return AdtFail("keystore not found: " + a[i + 1]);
  i += 2;
  if (next("-storepass")) {
    if (a[i + 1].empty()) return AdtFail("empty -storepass");
    i += 2;
  }
  if (i + 2 > a.size()) return AdtFail("no output and descriptor");
  const std::string output = a[i], descriptor = a[i + 1];
  i += 2;
  if (!EndsWith(output, extension)) return AdtFail("output " + output + " does not end in " + extension);
  if (!Exists(descriptor)) return AdtFail("descriptor not found: " + descriptor);
  bool platformSdk = false;
  if (next("-platformsdk")) {
    if (!Exists(a[i + 1])) return AdtFail("Android SDK not found: " + a[i + 1]);
    platformSdk = true;
    i += 2;
  }
  if (target == "aab" && !platformSdk) return AdtFail("-target aab needs -platformsdk");
  const std::vector<std::string> ns =
      VersionsAfter(ReadText(Utf8ToWide(descriptor)), "xmlns=\"http://ns.adobe.com/air/application/");
  if (ns.empty()) return AdtFail("descriptor has no AIR application namespace");
  if (CompareVersion(ns.front(), newest) > 0) return AdtFail("namespace " + ns.front() + " is newer than this SDK's");
  if (i >= a.size()) return AdtFail("no main file");
  for (; i < a.size(); ++i)
    if (!Exists(a[i])) return AdtFail("file not found: " + a[i]);
  WriteText(Utf8ToWide(output), "stand-in " + target + " package\n");
  std::printf("stand-in packaged %s\n", output.c_str());
  return 0;
}

void TestConsoleSecret() {
  Section("console secret");
  // Standard input from a file is no console: nothing is asked, nothing read.
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  const std::wstring path = std::wstring(folder) + L"qb_secret_input.txt";
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  WriteFile(file, "typed\r\n", 7, &written, nullptr);
  SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  const HANDLE saved = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, file);
  std::wstring secret = L"unchanged";
  const bool asked = ReadConsoleSecret(L"Password: ", &secret);
  SetStdHandle(STD_INPUT_HANDLE, saved);
  CloseHandle(file);
  DeleteFileW(path.c_str());
  Check(!asked, "a file as standard input is no console to ask on");
  Check(secret == L"unchanged", "nothing is read from a redirected input");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring name(self, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (_wcsicmp(name.c_str(), L"record.exe") == 0) return Record(argc, argv);
  if (_wcsicmp(name.c_str(), L"adtcheck.exe") == 0) return AdtCheck(argc, argv);

  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (argc == 3 && std::wstring(argv[1]) == L"--protect") {
    std::string stored;
    if (!ProtectForUser(U8(argv[2]), &stored)) return 1;
    std::printf("%s\n", stored.c_str());
    return 0;
  }
  if (argc == 3 && std::wstring(argv[1]) == L"--read") {
    bool wasProtected = false;
    const std::string plain = ReadStoredPassword(U8(argv[2]), &wasProtected);
    std::printf("%s:%s\n", wasProtected ? "protected" : "plain", Base64Encode(plain).c_str());
    return 0;
  }
  if (argc == 3 && std::wstring(argv[1]) == L"--console") return RunConsole(argv[2]);
  if (argc == 2 && std::wstring(argv[1]) == L"--oemcp") {
    std::printf("%u\n", OemCodePage());
    return 0;
  }

  TestShellMenuRegistration();
  TestShellMenuRemoval();
  TestBase64();
  TestProtection();
  TestEnvironmentBlock();
  TestConsole();
  TestCodePages();
  TestProgramStartFailure();
  TestConsoleSecret();
  std::printf("%d failure(s)\n", g_failures);
  return g_failures == 0 ? 0 : 1;
}
