// Prints what a Windows program's window says, for tests under Wine: the caption of the visible
// top-level window whose caption contains PART and the texts of the visible controls in it, one a
// line, in UTF-8. Waits up to 20 s for the window; ends with 1 when there is none.
//
//   window_texts PART
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The visible top-level window whose caption contains the text at `part`.
BOOL CALLBACK FindCaptioned(HWND window, LPARAM part) {
  auto* found = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(part);
  if (!IsWindowVisible(window) || TextOf(window).find(found->first) == std::wstring::npos)
    return TRUE;
  found->second = window;
  return FALSE;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
  const std::wstring text = TextOf(control);
  if (IsWindowVisible(control) && !text.empty()) std::printf("%s\n", Utf8(text).c_str());
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_texts PART\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);  // lines end in LF alone, as the tests read them
  std::pair<const wchar_t*, HWND> found{argv[1], nullptr};
  // Waits up to a minute for the window: Wine on a busy machine is slow to show it.
  for (int i = 0; i < 600 && !found.second; ++i) {
    EnumWindows(FindCaptioned, reinterpret_cast<LPARAM>(&found));
    if (!found.second) Sleep(100);
  }
  if (!found.second) {
    std::fprintf(stderr, "window_texts: no window whose caption has %s\n", Utf8(argv[1]).c_str());
    return 1;
  }
  std::printf("%s\n", Utf8(TextOf(found.second)).c_str());
  EnumChildWindows(found.second, PrintControl, 0);
  return 0;
}
