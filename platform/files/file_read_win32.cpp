/*
 * Reads a disk file whole into memory, checking its name, its handle type and its size before the
 * first byte is read. Each refusal returns with the outcome set and any opened handle closed. A
 * failure midway drops the bytes gathered so far, so a caller never gets part of a file.
 */
#include <windows.h>

#include "platform/files/file_read.h"
#include "platform/files/file_support_win32.h"
#include "platform/win32/wide_text.h"

namespace files {

FileBytes ReadRegularFile(const std::string& path, size_t maxBytes) {
  FileBytes result;
  const std::wstring wide = ::win32::Wide(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    // A missing file or folder is no failure: the outcome stays good and `exists` stays false.
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
      result.outcome = win32::FromError(error, "look up", wide);
    return result;
  }
  result.exists = true;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.outcome = {Failure::notRegularFile, path + ": not a regular file"};
    return result;
  }
  // Sharing all three accesses lets others write, rename or delete the file meanwhile.
  HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.outcome = win32::FromError(GetLastError(), "open", wide);
    return result;
  }
  // A device or pipe name (NUL, CON, \\.\pipe\...) is refused before anything is read from it.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    CloseHandle(file);
    result.outcome = {Failure::notRegularFile, path + ": not a regular file"};
    return result;
  }
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
    CloseHandle(file);
    result.outcome = PastSizeLimit(path, maxBytes);
    return result;
  }
  // Checked again as the bytes come, for a file that grows while it is read.
  char chunk[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      result.outcome = win32::FromError(GetLastError(), "read", wide);
      result.bytes.clear();
      break;
    }
    if (got == 0) break;
    // With a limit of 10000, two full chunks make 8192 and a third would make 12288, so it is
    // refused; exactly 10000 passes.
    if (result.bytes.size() + got > maxBytes) {
      result.outcome = PastSizeLimit(path, maxBytes);
      // Swapping with an empty string gives the buffer back, where clear() may keep its capacity.
      std::string().swap(result.bytes);
      break;
    }
    result.bytes.append(chunk, got);
  }
  CloseHandle(file);
  return result;
}

}  // namespace files
