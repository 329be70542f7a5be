#pragma once
#include <string>
#include <string_view>

// Text is UTF-8 everywhere inside the program; Win32 calls take UTF-16. These convert at the call.
namespace win32 {

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

}  // namespace win32
