#include "platform/files/file_replace.h"

#include <windows.h>
// <windows.h> names ReplaceFileA/W ReplaceFile; ours is the function declared above.
#undef ReplaceFile

#include <algorithm>
#include <cwctype>
#include <random>
#include <string>

#include "platform/files/file_support_win32.h"
#include "platform/win32/wide_text.h"

namespace files {

namespace {

constexpr size_t kTemporarySuffix = 6;

std::wstring Mark() {
  const std::string_view mark = kTemporaryMark;
  return std::wstring(mark.begin(), mark.end());
}

// Writes everything, then flushes it to the disk.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0;
}

// A new hidden file `.NAME.tarvelin-save-XXXXXX` beside the file, opened for writing with write-through.
HANDLE CreateTemporary(const std::wstring& path, std::wstring* temporary) {
  static const wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix;
    for (size_t i = 0; i < kTemporarySuffix; ++i) suffix += kLetters[random() % 62];
    *temporary = win32::FolderOf(path) + L"\\." + win32::BaseOf(path) + Mark() + suffix;
    HANDLE file = CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Where the folder takes no new file: the file is written whole where it stands.
Outcome RewriteInPlace(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::FromError(GetLastError(), "open", path);
  bool written = WriteAll(file, bytes) && SetEndOfFile(file) && FlushFileBuffers(file);
  const DWORD error = GetLastError();
  CloseHandle(file);
  return written ? Outcome{} : win32::FromError(error, "rewrite", path);
}

bool IsTemporaryOf(const std::wstring& entry, const std::wstring& base) {
  const std::wstring start = L"." + base + Mark();
  if (entry.size() != start.size() + kTemporarySuffix || entry.compare(0, start.size(), start) != 0) return false;
  return std::all_of(entry.end() - kTemporarySuffix, entry.end(), [](wchar_t c) { return std::iswalnum(c) && c < 128; });
}

}  // namespace

Outcome ReplaceFile(const std::string& name, std::string_view bytes) {
  const std::wstring path = ::win32::Wide(name);
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return {Failure::notRegularFile, name + ": not a regular file"};
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return {Failure::noPermission, name + ": the file is read-only"};

  std::wstring temporary;
  HANDLE file = CreateTemporary(path, &temporary);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (exists && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, bytes);
    return win32::FromError(error, "create a file in", win32::FolderOf(path));
  }
  bool written = WriteAll(file, bytes);
  DWORD error = GetLastError();
  if (!CloseHandle(file) && written) {
    written = false;
    error = GetLastError();
  }
  if (!written) {
    DeleteFileW(temporary.c_str());
    return win32::FromError(error, "write", temporary);
  }
  // The new file shows like the old one; MoveFileExW replaces in one step, and with write-through
  // returns only once the rename is on the disk.
  SetFileAttributesW(temporary.c_str(), exists ? attributes : FILE_ATTRIBUTE_NORMAL);
  if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
    DeleteFileW(temporary.c_str());
    if (exists && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, bytes);
    return win32::FromError(error, "rename over", path);
  }
  return {};
}

int RemoveLeftoverTemporaries(const std::string& name) {
  const std::wstring path = ::win32::Wide(name);
  const std::wstring folder = win32::FolderOf(path), base = win32::BaseOf(path);
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\." + base + Mark() + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (!IsTemporaryOf(entry.cFileName, base)) continue;
    const std::wstring leftover = folder + L"\\" + entry.cFileName;
    SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
    removed += DeleteFileW(leftover.c_str()) != 0;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return removed;
}

// Windows has no signal for a file-size limit: a write that cannot grow the file just fails.
void FailWritesPastSizeLimit() {}

}  // namespace files
