#include "specbook/file_replace.h"

#include <windows.h>
// <windows.h> names ReplaceFileA/W ReplaceFile; ours is the function declared above.
#undef ReplaceFile

#include <algorithm>
#include <string>

#include "platform/win32/wide_text.h"

namespace {

// The folder that holds `name` (either separator), for the new file.
std::wstring FolderOf(const std::wstring& name) {
  const size_t slash = name.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  return name.substr(0, slash == 0 ? 1 : slash);
}

// Writes everything to a file opened with write-through, then flushes it to the disk.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0;
}

}  // namespace

bool ReplaceFile(const char* name, std::string_view bytes) {
  const std::wstring path = win32::Wide(name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) return false;

  wchar_t temporary[MAX_PATH + 1];
  if (GetTempFileNameW(FolderOf(path).c_str(), L"tvl", 0, temporary) == 0) return false;
  // GetTempFileNameW made the file: it is opened again for writing with write-through.
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
  bool written = file != INVALID_HANDLE_VALUE && WriteAll(file, bytes);
  if (file != INVALID_HANDLE_VALUE && !CloseHandle(file)) written = false;
  // MoveFileExW replaces in one step, and with write-through returns only once the rename is on disk.
  if (!written ||
      !MoveFileExW(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary);
    return false;
  }
  return true;
}

std::optional<std::string> ReadFileBytes(const char* name) {
  HANDLE file = CreateFileW(win32::Wide(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
    return std::nullopt;
  }
  std::string bytes;
  char chunk[4096];
  DWORD got = 0;
  bool failed = false;
  while (!(failed = !ReadFile(file, chunk, sizeof chunk, &got, nullptr)) && got > 0) bytes.append(chunk, got);
  CloseHandle(file);
  if (failed) return std::nullopt;
  return bytes;
}
