/*
 * Splits Windows paths, finds where a path really leads, words system errors as outcomes and
 * repeats calls that are refused for a moment. FinalPath opens the name and asks the system for
 * the handle's path, then shortens the spelling where it can. FromError joins the reason from
 * FailureOf with the text from SystemMessage. RetryWhileMomentarilyRefused relies on the thread's
 * last error, so an attempt must leave its failure code there.
 */
#include "platform/files/file_support_win32.h"

#include <algorithm>

#include "platform/win32/wide_text.h"

namespace files::win32 {

namespace {

Failure FailureOf(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Failure::noPermission;
    case ERROR_WRITE_PROTECT: return Failure::readOnlyStorage;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Failure::diskFull;
    case ERROR_FILE_TOO_LARGE: return Failure::fileTooLarge;
    case ERROR_CANT_RESOLVE_FILENAME: return Failure::linkLoop;
    default: return Failure::other;
  }
}

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // With no message for the code, text stays null and the result is, for example, "error 1234";
  // LocalFree accepts the null.
  std::wstring message = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
  LocalFree(text);
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.'))
    message.pop_back();
  return ::win32::Utf8(message);
}

}  // namespace

std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  // A root keeps its separator: "C:" alone names the drive's current folder, "\\?\C:" the volume.
  const bool root = slash == 0 || path[slash - 1] == L':';
  // "C:\a.txt" gives "C:\", while "C:\d\a.txt" gives "C:\d".
  return path.substr(0, root ? slash + 1 : slash);
}

std::wstring BaseOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Beside(const std::wstring& path, const std::wstring& name) {
  std::wstring folder = FolderOf(path);
  // FolderOf never returns an empty string, so back() is valid. A root such as "C:\" already ends
  // in a separator and gets no second one.
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder + name;
}

std::wstring FinalPath(const std::wstring& path) {
  // Backup semantics let the call open folders as well as files. Asking only for attributes, with
  // full sharing, keeps it from clashing with programs that have the file open.
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  std::wstring final(MAX_PATH, L'\0');
  DWORD length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                           FILE_NAME_NORMALIZED);
  // On success the length leaves out the terminating zero; when the buffer is too small it
  // includes it. A length of at least the buffer's size therefore means "too small" and is the
  // size to use next.
  if (length >= final.size()) {
    final.resize(length);
    length = GetFinalPathNameByHandleW(handle, final.data(), static_cast<DWORD>(final.size()),
                                       FILE_NAME_NORMALIZED);
  }
  CloseHandle(handle);
  // The path can grow between the two calls; a second result that does not fit is given up as
  // empty.
  if (length == 0 || length >= final.size()) return {};
  final.resize(length);
  // The plain spelling where it is short enough for every call, as the user would write it.
  if (final.size() < MAX_PATH && final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    return L"\\" + final.substr(7);
  // "\\?\C:\a" has its colon at index 5 and becomes "C:\a". A volume name without a drive letter
  // there keeps its prefix.
  if (final.size() < MAX_PATH && final.rfind(L"\\\\?\\", 0) == 0 && final.size() > 5 &&
      final[5] == L':')
    return final.substr(4);
  return final;
}

Outcome FromError(DWORD error, const char* step, const std::wstring& path) {
  return {FailureOf(error),
          std::string(step) + " " + ::win32::Utf8(path) + ": " + SystemMessage(error)};
}

bool IsMomentaryRefusal(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_ACCESS_DENIED;
}

// With a budget of 100 the pauses are 5, 10, 20, 40 and 25 ms, and one last attempt follows the
// final pause. A budget of 0 allows a single attempt.
bool RetryWhileMomentarilyRefused(const std::function<bool()>& attempt,
                                  const std::function<void(DWORD)>& pause, DWORD budgetMs) {
  DWORD paused = 0, next = 5;
  for (;;) {
    if (attempt()) return true;
    const DWORD error = GetLastError();
    if (!IsMomentaryRefusal(error) || paused >= budgetMs) return false;
    // The check above leaves paused below budgetMs, so this unsigned subtraction cannot wrap.
    const DWORD wait = std::min(next, budgetMs - paused);
    pause(wait);
    paused += wait;
    next = std::min<DWORD>(next * 2, 100);
    // The pause may have changed the last error, so the refusal's code is put back before the next
    // attempt.
    SetLastError(error);
  }
}

}  // namespace files::win32
