#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

// What the window presenter asks of the platform's desktop.
namespace window {

// Chooses SDL's video driver for this platform's desktop, and how SDL is to size windows there,
// before SDL video starts; false, with the reason, when there is no desktop to show a window on.
bool ChooseVideoDriver(std::string* error);

// How many times larger than at 96 DPI the desktop draws its own parts (title bars, other
// programs' text) on `display`: its DPI / 96 where windows are sized in the display's real
// pixels (Windows, per monitor; the page, whose canvas is sized in the device's pixels: its
// devicePixelRatio), 1 where the desktop's own scaling does not reach the window (X11). The room
// a title bar takes grows with it.
double DesktopScale(int display);

// Whether `event` tells that the desktop changed under the window: its scale (Windows'
// WM_DPICHANGED: the window went to a monitor of another DPI, or the user chose another scale),
// or the page's room (the browser window resized, a phone turned or showed its keyboard, the page
// zoomed).
bool DesktopChanged(const SDL_Event& event);

// The desktop as a failure to open it names it ("DISPLAY=:0").
std::string DesktopName();

// Room kept free of the window for its title bar when the scale is chosen, in pixels at 96 DPI
// (DesktopScale says how much taller the desktop draws it).
int TitleBarHeight();

// Gives the window the program's emblem (a PNG file) as its icon, where the platform takes it
// from the program rather than from the executable.
void ShowEmblem(SDL_Window* window, std::span<const uint8_t> emblemPng);

}  // namespace window
