#include <windows.h>

#include "platform/files/file_replace.h"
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
constexpr DWORD kRenameRetryMs = 1000;

std::wstring Mark() {
  const std::string_view mark = kTemporaryMark;
  return std::wstring(mark.begin(), mark.end());
}

// Writes everything at the file's current position. A write that takes nothing fails too.
bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

bool ReadAll(HANDLE file, std::string* bytes) {
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
    if (got == 0) return true;
    bytes->append(chunk, got);
  }
  return false;
}

bool MoveTo(HANDLE file, LONGLONG offset) {
  LARGE_INTEGER at;
  at.QuadPart = offset;
  return SetFilePointerEx(file, at, nullptr, FILE_BEGIN) != 0;
}

// Sets the file's end at `size`; growing it takes the disk's room for it.
bool SizeTo(HANDLE file, LONGLONG size) { return MoveTo(file, size) && SetEndOfFile(file); }

// A new hidden file `.NAME.tarvelin-save-XXXXXX` beside the file, opened for writing with
// write-through.
HANDLE CreateTemporary(const std::wstring& path, std::wstring* temporary) {
  static const wchar_t kLetters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring suffix;
    for (size_t i = 0; i < kTemporarySuffix; ++i) suffix += kLetters[random() % 62];
    *temporary = win32::Beside(path, L"." + win32::BaseOf(path) + Mark() + suffix);
    HANDLE file = CreateFileW(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

// Where no new file may take the file's place (the folder refuses one, or another program holds
// the file open so that it cannot be renamed over): the file is written whole where it stands.
// Room for a longer file is taken first, so a full disk refuses before any byte changes; a write
// that still fails midway puts the old bytes back. Others may read the file meanwhile, not write
// it.
Outcome RewriteInPlace(const std::wstring& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_FLAG_WRITE_THROUGH, nullptr);
  if (file == INVALID_HANDLE_VALUE) return win32::FromError(GetLastError(), "open", path);
  auto fail = [&](const char* step) {
    const Outcome outcome = win32::FromError(GetLastError(), step, path);
    CloseHandle(file);
    return outcome;
  };
  std::string old;
  if (!ReadAll(file, &old)) return fail("read");
  const auto oldSize = static_cast<LONGLONG>(old.size()),
             newSize = static_cast<LONGLONG>(bytes.size());
  if (newSize > oldSize && !SizeTo(file, newSize)) {
    const Outcome outcome = win32::FromError(GetLastError(), "make room in", path);
    SizeTo(file, oldSize);
    CloseHandle(file);
    return outcome;
  }
  if (!MoveTo(file, 0) || !WriteAll(file, bytes) || !SizeTo(file, newSize) ||
      !FlushFileBuffers(file)) {
    const Outcome outcome = win32::FromError(GetLastError(), "rewrite", path);
    if (MoveTo(file, 0) && WriteAll(file, old)) {
      SizeTo(file, oldSize);
      FlushFileBuffers(file);
    }
    CloseHandle(file);
    return outcome;
  }
  if (!CloseHandle(file)) return win32::FromError(GetLastError(), "close", path);
  return {};
}

// The file that `given` names, links followed: a link stays a link and its target is replaced.
// A link whose target does not exist yet has it made, empty, through the link, so that the new
// bytes land where the link points.
Outcome FollowLinks(const std::wstring& given, std::wstring* path) {
  *path = win32::FinalPath(given);
  if (!path->empty()) return {};
  *path = given;
  const DWORD attributes = GetFileAttributesW(given.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return {};
  HANDLE made = CreateFileW(given.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (made == INVALID_HANDLE_VALUE)
    return win32::FromError(GetLastError(), "make the target of the link", given);
  CloseHandle(made);
  *path = win32::FinalPath(given);
  if (path->empty()) *path = given;
  return {};
}

bool IsTemporaryOf(const std::wstring& entry, const std::wstring& base) {
  const std::wstring start = L"." + base + Mark();
  if (entry.size() != start.size() + kTemporarySuffix || entry.compare(0, start.size(), start) != 0)
    return false;
  return std::all_of(entry.end() - kTemporarySuffix, entry.end(),
                     [](wchar_t c) { return std::iswalnum(c) && c < 128; });
}

}  // namespace

Outcome ReplaceFile(const std::string& name, std::string_view bytes) {
  std::wstring path;
  Outcome followed = FollowLinks(::win32::Wide(name), &path);
  if (!followed.ok()) return followed;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return {Failure::notRegularFile, name + ": not a regular file"};
  if (exists && (attributes & FILE_ATTRIBUTE_READONLY))
    return {Failure::noPermission, name + ": the file is read-only"};

  std::wstring temporary;
  HANDLE file = CreateTemporary(path, &temporary);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (exists && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, bytes);
    return win32::FromError(error, "create a file in", win32::FolderOf(path));
  }
  bool written = WriteAll(file, bytes) && FlushFileBuffers(file);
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
  // A virus scanner opens the new file as soon as it is closed, and a reader may hold the old
  // one: the rename is refused until they let go, usually within milliseconds. It is tried again
  // for up to a second before the folder is taken to refuse it.
  const bool renamed = win32::RetryWhileMomentarilyRefused(
      [&] {
        return MoveFileExW(temporary.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      },
      [](DWORD ms) { Sleep(ms); }, kRenameRetryMs);
  if (!renamed) {
    error = GetLastError();
    DeleteFileW(temporary.c_str());
    if (exists && error == ERROR_ACCESS_DENIED) return RewriteInPlace(path, bytes);
    return win32::FromError(error, "rename over", path);
  }
  return {};
}

int RemoveLeftoverTemporaries(const std::string& name) {
  const std::wstring given = ::win32::Wide(name), real = win32::FinalPath(given);
  const std::wstring path = real.empty() ? given : real, base = win32::BaseOf(path);
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(win32::Beside(path, L"." + base + Mark() + L"*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  int removed = 0;
  do {
    if (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
      continue;
    if (!IsTemporaryOf(entry.cFileName, base)) continue;
    const std::wstring leftover = win32::Beside(path, entry.cFileName);
    SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
    removed += DeleteFileW(leftover.c_str()) != 0;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return removed;
}

// Windows has no signal for a file-size limit: a write that cannot grow the file just fails.
void FailWritesPastSizeLimit() {}

}  // namespace files
