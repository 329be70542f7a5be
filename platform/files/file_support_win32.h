#pragma once
// Helpers shared by the Windows implementations: the parts of a path, where a path really leads,
// and Win32 errors as an Outcome.
#include <windows.h>

#include <string>

#include "platform/files/file_outcome.h"

namespace files::win32 {

// The folder that holds `path` (either separator; "." for a bare name, "C:\" for a drive's own
// files) and the last part of it.
std::wstring FolderOf(const std::wstring& path);
std::wstring BaseOf(const std::wstring& path);
// The path of `name` in the folder that holds `path`.
std::wstring Beside(const std::wstring& path, const std::wstring& name);

// Where `path` leads once every link and junction on the way is followed, spelled in full
// ("C:\...", "\\server\share\...", or "\\?\..." past the usual length); empty when nothing
// under the name can be opened.
std::wstring FinalPath(const std::wstring& path);

// The outcome of a failed call: the reason for `error` (a GetLastError code), and
// "STEP PATH: the system's message".
Outcome FromError(DWORD error, const char* step, const std::wstring& path);

}  // namespace files::win32
