#pragma once
#include <string>

// Whether there is a desktop for the window, asked before SDL is loaded.
namespace window {

// Whether there is a desktop to show a window on, told from the environment alone, before SDL is
// loaded: true with SDL's video drivers for it in `drivers` ("x11", "wayland" or both; empty
// when the user names SDL's own in SDL_VIDEODRIVER); false, with the reason, when there is none.
// Only a real desktop (or a driver the user names) is a display: never take over a text console
// through the kernel's graphics.
bool FindDesktop(std::string* drivers, std::string* error);

}  // namespace window
