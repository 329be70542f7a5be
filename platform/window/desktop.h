#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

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

// The part of `display` that a window may take, in the pixels windows are sized in: the display
// less its task bars; on the page, the browser window's inner size (less a phone's keyboard) in
// the device's pixels. False when it is not known.
bool UsableArea(int display, SDL_Rect* area);

// Whether the window always takes the largest scale that the usable area holds, whatever the
// console's size: the page's canvas, which nobody resizes but the page. A desktop window keeps the
// scale its user gave it, as far as it fits.
bool ScaleFitsUsableArea();

// Tells where the text being typed goes (the cursor's cell, in the window's pixels): the input
// method shows its candidate box there, and on the page a phone keyboard its caret.
void PlaceTextInput(SDL_Window* window, const SDL_Rect& cell);

// The desktop as a failure to open it names it ("DISPLAY=:0").
std::string DesktopName();

// Room kept free of the window for its title bar when the scale is chosen, in pixels at 96 DPI
// (DesktopScale says how much taller the desktop draws it).
int TitleBarHeight();

// Waits at most `ms` milliseconds (1 or more) for an event, as SDL_WaitEventTimeout does: true
// with the event taken. On the web page SDL would look for one each millisecond, every look a
// yield to the browser that takes longer than that; there the page yields once, for at most 10 ms,
// and then takes what came.
bool WaitEventTimeout(SDL_Event* event, int ms);

// Puts `rects` of the window's surface on screen, the whole surface when there are none, as
// SDL_UpdateWindowSurfaceRects does. On the web page SDL would copy the whole surface to the
// canvas and yield to the browser (4 ms and more) at every frame; there the rectangles go straight
// to the canvas, which the browser shows at the program's next wait.
void ShowSurface(SDL_Window* window, SDL_Surface* surface, const std::vector<SDL_Rect>& rects);

// Gives the window the program's emblem (a PNG file) as its icon, where the platform takes it
// from the program rather than from the executable.
void ShowEmblem(SDL_Window* window, std::span<const uint8_t> emblemPng);

}  // namespace window
