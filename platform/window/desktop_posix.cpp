#include <cstdlib>

#include <SDL.h>

#include "platform/window/desktop.h"

namespace window {

// Only a real desktop (or a driver the user names) is a display: never take over a text console
// through the kernel's graphics.
bool ChooseVideoDriver(std::string* error) {
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  std::string drivers;
  if (const char* x = std::getenv("DISPLAY"); x && *x) drivers = "x11";
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers += drivers.empty() ? "wayland" : ",wayland";
  if (drivers.empty()) {
    if (error) *error = "no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return true;
}

std::string DesktopName() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return x && *x ? std::string("DISPLAY=") + x : std::string("WAYLAND_DISPLAY=") + (w ? w : "");
}

}  // namespace window
