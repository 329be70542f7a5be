#include "platform/window/desktop.h"

namespace window {

// Windows always has its desktop, and SDL has one driver for it.
bool ChooseVideoDriver(std::string*) { return true; }

std::string DesktopName() { return "the Windows desktop"; }

}  // namespace window
