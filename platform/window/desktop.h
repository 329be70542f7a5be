#pragma once
#include <string>

// What the window presenter asks of the platform's desktop.
namespace window {

// Chooses SDL's video driver for this platform's desktop before SDL video starts; false, with the
// reason, when there is no desktop to show a window on.
bool ChooseVideoDriver(std::string* error);

// The desktop as a failure to open it names it ("DISPLAY=:0").
std::string DesktopName();

}  // namespace window
