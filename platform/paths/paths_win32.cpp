// The places of paths.h on Windows: data files beside Tarvelin.exe (a zip or an install puts them
// there), records in %APPDATA%\Tarvelin. Names are UTF-8 inside and wide at every Win32 call.
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/paths/paths.h"
#include "platform/win32/system_message.h"
#include "platform/win32/wide_text.h"

namespace paths {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Where the folders of a path begin: after "C:\", "\\server\share\" or a leading separator.
size_t RootLength(const std::wstring& path) {
  // "C:\a" gives 3 and "C:a" gives 2, so MakeFolders never tries to create the drive itself.
  if (path.size() >= 2 && path[1] == L':') return path.size() >= 3 && IsSeparator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // In "\\srv\pub\a" the first search stops at 5, after the server, and the next at 9, after the
    // share, so folders begin at 10.
    size_t share = path.find_first_of(L"\\/", 2);
    if (share == std::wstring::npos) return path.size();
    share = path.find_first_of(L"\\/", share + 1);
    return share == std::wstring::npos ? path.size() : share + 1;
  }
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

std::string InstalledDataFolder() {
  std::wstring module(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(nullptr, module.data(), static_cast<DWORD>(module.size()));
    if (length == 0) return "";
    // A path that does not fit is cut and the returned length equals the buffer size, so only a
    // smaller length proves the path whole; otherwise the buffer doubles and the call is repeated.
    if (length < module.size()) {
      module.resize(length);
      break;
    }
    module.resize(module.size() * 2);
  }
  const size_t slash = module.find_last_of(L"\\/");
  return slash == std::wstring::npos ? "" : win32::Utf8(module.substr(0, slash));
}

// The installer writes its marker into the install folder and the uninstaller removes it. A marker
// is sturdier than the folder's place: the user may install anywhere, and a zip unpacked under
// %LOCALAPPDATA%\Programs is still a zip.
bool InstalledCopy() {
  const std::string folder = InstalledDataFolder();
  return !folder.empty() && Exists(JoinPath(folder, kInstalledMarkerName));
}

std::string InstalledLocaleFolder() {
  const std::string folder = InstalledDataFolder();
  return folder.empty() ? "" : folder + "\\locale";
}

std::string UserRecordsFolder() {
  const wchar_t* appData = _wgetenv(L"APPDATA");
  if (appData == nullptr || *appData == L'\0') return "";
  return JoinPath(win32::Utf8(appData), "Tarvelin");
}

std::string AbsolutePath(const std::string& path) {
  const std::wstring wide = win32::Wide(path.empty() ? "." : path);
  // Given no buffer, the call returns the size needed with the terminating null; the second call
  // returns the length without it. "C:\a" gives 5, then 4, hence the final resize.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // A length not below the size means the path no longer fits, as when the working folder changed
  // between the calls.
  if (length == 0 || length >= size) return path;
  full.resize(length);
  return win32::Utf8(full);
}

bool Exists(const std::string& path) {
  return GetFileAttributesW(win32::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool MakeFolders(const std::string& folder, std::string* reason) {
  const std::wstring wide = win32::Wide(folder);
  size_t at = RootLength(wide);
  // Parents are made before children: for "C:\a\b" the passes create "C:\a" and then "C:\a\b". A
  // path that is all root skips the loop and succeeds.
  while (at < wide.size()) {
    size_t end = wide.find_first_of(L"\\/", at);
    if (end == std::wstring::npos) end = wide.size();
    const std::wstring made = wide.substr(0, end);
    // An empty name, from a doubled separator, is stepped over, and a folder that already exists
    // counts as made.
    if (end > at && !CreateDirectoryW(made.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS) {
      if (reason != nullptr)
        *reason = win32::Utf8(made) + ": " + win32::SystemMessage(GetLastError());
      return false;
    }
    at = end + 1;
  }
  return true;
}

}  // namespace paths
