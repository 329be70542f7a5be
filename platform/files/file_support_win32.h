#pragma once
// Helpers shared by the Windows implementations: the parts of a path, and Win32 errors as an
// Outcome.
#include <windows.h>

#include <string>

#include "platform/files/file_outcome.h"

namespace files::win32 {

// The folder that holds `path` (either separator; "." for a bare name) and the last part of it.
std::wstring FolderOf(const std::wstring& path);
std::wstring BaseOf(const std::wstring& path);

// The outcome of a failed call: the reason for `error` (a GetLastError code), and
// "STEP PATH: the system's message".
Outcome FromError(DWORD error, const char* step, const std::wstring& path);

}  // namespace files::win32
