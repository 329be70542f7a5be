#include "platform/files/file_lock.h"

#include <windows.h>

#include <cstdint>
#include <cwctype>
#include <string>

#include "platform/win32/wide_text.h"

namespace files {

namespace {

// A name for the file's lock that every copy derives alike: the full path, case folded as the
// file system compares names, hashed (FNV-1a) to fit an object name.
std::wstring LockName(const std::string& path) {
  std::wstring wide = ::win32::Wide(path);
  wchar_t full[MAX_PATH * 2];
  const DWORD length = GetFullPathNameW(wide.c_str(), MAX_PATH * 2, full, nullptr);
  if (length > 0 && length < MAX_PATH * 2) wide.assign(full, length);
  uint64_t hash = 1469598103934665603ull;
  for (wchar_t c : wide) {
    hash ^= static_cast<uint64_t>(std::towlower(c == L'/' ? L'\\' : c));
    hash *= 1099511628211ull;
  }
  return L"Local\\tarvelin-lock-" + std::to_wstring(hash);
}

}  // namespace

// A named mutex, not a lock file: it works where the folder is read-only, leaves nothing on the
// disk, and is released by the system when its holder dies (the next owner sees it abandoned and
// takes it all the same). A mutex belongs to its thread: the program never nests two locks there.
FileLock::FileLock(const std::string& path, int waitMs) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, LockName(path).c_str());
  if (!mutex) {
    outcome_ = {Failure::other, "lock " + path + ": cannot make the lock"};
    return;
  }
  const DWORD waited = WaitForSingleObject(mutex, static_cast<DWORD>(waitMs));
  if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
    CloseHandle(mutex);
    outcome_ = {Failure::lockBusy, "lock " + path + ": another copy kept it locked"};
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(mutex);
}

FileLock::~FileLock() {
  if (handle_ == -1) return;
  HANDLE mutex = reinterpret_cast<HANDLE>(handle_);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace files
