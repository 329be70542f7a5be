#pragma once
#include <string>

namespace win32 {

// The system's own text for a Win32 error code (GetLastError()), as UTF-8 on one line.
std::string SystemMessage(unsigned long code);

}  // namespace win32
