#include "platform/window/desktop.h"

namespace window {

// Windows always has its desktop, and SDL has one driver for it.
bool ChooseVideoDriver(std::string*) { return true; }

int TitleBarHeight() { return 48; }

std::string DesktopName() { return "the Windows desktop"; }

// SDL's window class carries the executable's own icon (its first icon resource, at every size
// Windows asks for), which the title bar and the taskbar show.
void ShowEmblem(SDL_Window*, std::span<const uint8_t>) {}

}  // namespace window
