/*
 * Turns a Win32 error code into trimmed UTF-8 text, or into "error 5" for code 5 when the system
 * has no text for it.
 */
#include "platform/win32/system_message.h"

#include <windows.h>

#include "platform/win32/wide_text.h"

namespace win32 {

std::string SystemMessage(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message =
      length > 0 ? Utf8(std::wstring_view(text, length)) : "error " + std::to_string(code);
  // The system allocated `text`, so it is freed once copied; after a failed call it is still null,
  // which LocalFree accepts.
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

}  // namespace win32
