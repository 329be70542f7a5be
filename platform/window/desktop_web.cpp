#include "platform/window/desktop.h"

// On the web page the "desktop" is the page: SDL's emscripten driver draws on its canvas.
namespace window {

bool ChooseVideoDriver(std::string* /*error*/) { return true; }

// The canvas has no title bar: the page's whole height is the console's.
int TitleBarHeight() { return 0; }

// The browser scales the canvas itself.
double DesktopScale(int) { return 1; }

bool DesktopScaleChanged(const SDL_Event&) { return false; }

std::string DesktopName() { return "the page's canvas"; }

// The page carries the emblem as its own icon (index.html).
void ShowEmblem(SDL_Window* /*window*/, std::span<const uint8_t> /*emblemPng*/) {}

}  // namespace window
