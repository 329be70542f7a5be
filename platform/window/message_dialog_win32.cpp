#include <windows.h>
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/win32/wide_text.h"
#include "platform/window/message_dialog.h"

// The system's own message box, owned by the window (which it disables while it is up, so input
// meant for the window is not taken). Windows places a message box in the middle of the screen;
// a hook on the thread's windows moves it over the middle of its owner as it is activated.
namespace window {
namespace {

HWND centreOn = nullptr;
HHOOK placing = nullptr;

LRESULT CALLBACK PlaceBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && centreOn) {
    const HWND box = reinterpret_cast<HWND>(wParam);
    RECT owner{}, own{};
    if (GetWindowRect(centreOn, &owner) && GetWindowRect(box, &own)) {
      const int width = own.right - own.left;
      const int height = own.bottom - own.top;
      const int x = owner.left + ((owner.right - owner.left) - width) / 2;
      const int y = owner.top + ((owner.bottom - owner.top) - height) / 2;
      SetWindowPos(box, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    centreOn = nullptr;  // placed once: the user may move it afterwards
  }
  return CallNextHookEx(placing, code, wParam, lParam);
}

}  // namespace

bool ShowMessageDialog(const DialogOwner& owner, const std::string& caption,
                       const std::string& text) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const HWND ownerWindow =
      SDL_GetWindowWMInfo(owner.window, &info) ? info.info.win.window : nullptr;
  centreOn = ownerWindow;
  placing = SetWindowsHookExW(WH_CBT, PlaceBox, nullptr, GetCurrentThreadId());
  const int shown =
      MessageBoxW(ownerWindow, win32::Wide(text).c_str(), win32::Wide(caption).c_str(), MB_OK);
  if (placing) UnhookWindowsHookEx(placing);
  placing = nullptr;
  centreOn = nullptr;
  // The window missed its paints while the box had the thread's messages.
  owner.redraw();
  return shown != 0;
}

}  // namespace window
