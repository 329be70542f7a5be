#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/files/file_lock.h"
#include "platform/files/file_support_win32.h"
#include "platform/win32/wide_text.h"

namespace files {

namespace {

// The lock's name: the identity of the folder that really holds the file (links followed), its
// volume's serial number and its index on that volume. Every spelling of one folder (a short 8.3
// name, a subst or mapped drive, a UNC path, another case) opens the same folder and so gives the
// same name, where the spellings themselves differ.
Outcome LockName(const std::wstring& folder, std::wstring* name) {
  HANDLE handle = CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return win32::FromError(GetLastError(), "open folder", folder);
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info);
  const DWORD error = GetLastError();
  CloseHandle(handle);
  if (!known) return win32::FromError(error, "identify folder", folder);
  wchar_t text[64];
  std::swprintf(text, 64, L"Local\\tarvelin-lock-%08lx-%08lx%08lx", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow);
  *name = text;
  return {};
}

}  // namespace

// A named mutex for the folder, as the Linux lock is taken on the folder: it works where the
// folder is read-only, leaves nothing on the disk, and is released by the system when its holder
// dies (the next owner sees it abandoned and takes it all the same). It excludes the copies of
// this user's session, which is where two copies of the program meet. A mutex belongs to its
// thread: the program never nests two locks there.
FileLock::FileLock(const std::string& path, int waitMs) {
  const std::wstring wide = ::win32::Wide(path), real = win32::FinalPath(wide);
  const std::wstring folder = win32::FolderOf(real.empty() ? wide : real);
  std::wstring name;
  outcome_ = LockName(folder, &name);
  if (!outcome_.ok()) return;
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  if (!mutex) {
    outcome_ = win32::FromError(GetLastError(), "make the lock of", folder);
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
