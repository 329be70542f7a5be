/*
 * Picks drivers from environment variables alone, with the user's SDL_VIDEODRIVER overriding the
 * display checks.
 */
#include <cstdlib>

#include "platform/messages/messages.h"
#include "platform/window/find_desktop.h"

namespace window {

bool FindDesktop(std::string* drivers, std::string* error) {
  drivers->clear();
  if (std::getenv("SDL_VIDEODRIVER")) return true;
  if (const char* x = std::getenv("DISPLAY"); x && *x) *drivers = "x11";
  // With both variables set the list is "x11,wayland", which SDL tries in that order.
  if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w)
    *drivers += drivers->empty() ? "wayland" : ",wayland";
  if (!drivers->empty()) return true;
  if (error) *error = _("no display for a window (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  return false;
}

}  // namespace window
