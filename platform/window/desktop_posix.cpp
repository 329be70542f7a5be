/*
 * Answers the presenter's desktop questions with fixed values for size and scale, and with
 * environment variables for the driver and the name.
 */
#include <SDL.h>

#include <cstdlib>

#include "platform/raster/png_file.h"
#include "platform/window/desktop.h"
#include "platform/window/find_desktop.h"

namespace window {

bool ChooseVideoDriver(std::string* error) {
  std::string drivers;
  if (!FindDesktop(&drivers, error)) return false;
  // An empty list means SDL_VIDEODRIVER is set, so no hint is given and SDL reads the variable
  // itself.
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return true;
}

int TitleBarHeight() { return 48; }

double DesktopScale(int) { return 1; }

bool DesktopChanged(const SDL_Event&) { return false; }

std::string DesktopName() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return x && *x ? std::string("DISPLAY=") + x : std::string("WAYLAND_DISPLAY=") + (w ? w : "");
}

// The window manager shows it in the title bar and the task switcher (_NET_WM_ICON).
void ShowEmblem(SDL_Window* window, std::span<const uint8_t> emblemPng) {
  std::optional<raster::RgbaImage> emblem = raster::ReadPng(emblemPng);
  if (!emblem) return;
  // The surface borrows the pixels in emblem, which must outlive it; a row is width * 4 bytes.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(emblem->rgba.data(), emblem->width, emblem->height, 32,
                                         emblem->width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  // This frees only the surface; emblem still owns the pixels.
  SDL_FreeSurface(surface);
}

}  // namespace window
