#pragma once
// Helpers shared by the Windows implementations: the parts of a path, where a path really leads,
// and Win32 errors as an Outcome.
#include <windows.h>

#include <functional>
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

// Whether a refusal of `error` is usually over in a moment: another program (a virus scanner, an
// indexer, a backup tool) holds the file without sharing it, as scanners do for a new file just
// closed (ERROR_SHARING_VIOLATION, ERROR_LOCK_VIOLATION), or holds it open so that it cannot be
// replaced or removed yet (ERROR_ACCESS_DENIED).
bool IsMomentaryRefusal(DWORD error);

// Calls `attempt` until it succeeds, it fails for a reason that is not momentary, or the pauses
// between attempts (`pause` sleeps the milliseconds given; growing from 5 ms to 100 ms) come to
// `budgetMs` in all. GetLastError() tells the last failure's reason.
bool RetryWhileMomentarilyRefused(const std::function<bool()>& attempt,
                                  const std::function<void(DWORD)>& pause, DWORD budgetMs);

}  // namespace files::win32
