#include <windows.h>

#include "platform/window/desktop.h"

namespace window {
namespace {

// The event queued for each WM_DPICHANGED; 0 until SDL video has started.
Uint32 scaleChangedEvent = 0;

void SDLCALL WatchMessages(void*, void*, unsigned int message, Uint64, Sint64) {
  if (message != WM_DPICHANGED || scaleChangedEvent == 0) return;
  SDL_Event event{};
  event.type = scaleChangedEvent;
  SDL_PushEvent(&event);
}

}  // namespace

// Windows always has its desktop, and SDL has one driver for it. The window is drawn in the
// monitor's own pixels, crisp at any display scaling (the manifest says so as well, for
// everything before SDL starts); SDL is not to scale it, as the presenter picks whole steps
// itself. SDL tells of no DPI change, so its window messages are watched for them.
bool ChooseVideoDriver(std::string*) {
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_SCALING, "0");
  scaleChangedEvent = SDL_RegisterEvents(1);
  if (scaleChangedEvent == static_cast<Uint32>(-1)) scaleChangedEvent = 0;
  SDL_SetWindowsMessageHook(WatchMessages, nullptr);
  return true;
}

double DesktopScale(int display) {
  float dpi = 0;
  if (SDL_GetDisplayDPI(display < 0 ? 0 : display, nullptr, nullptr, &dpi) != 0 || dpi <= 0)
    return 1;
  return dpi / 96.0;
}

bool DesktopChanged(const SDL_Event& event) {
  return scaleChangedEvent != 0 && event.type == scaleChangedEvent;
}

int TitleBarHeight() { return 48; }

std::string DesktopName() { return "the Windows desktop"; }

// SDL's window class carries the executable's own icon (its first icon resource, at every size
// Windows asks for), which the title bar and the taskbar show.
void ShowEmblem(SDL_Window*, std::span<const uint8_t>) {}

}  // namespace window
