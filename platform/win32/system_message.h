#pragma once
#include <string>

// Windows' own words for an error code.
namespace win32 {

// The system's own text for a Win32 error code (GetLastError()), as UTF-8 on one line.
std::string SystemMessage(unsigned long code);

}  // namespace win32
