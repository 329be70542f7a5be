#pragma once
#include <SDL.h>

#include <cstdint>
#include <span>
#include <string>

// What the window presenter asks of the platform's desktop.
namespace window {

// Chooses SDL's video driver for this platform's desktop before SDL video starts; false, with the
// reason, when there is no desktop to show a window on.
bool ChooseVideoDriver(std::string* error);

// The desktop as a failure to open it names it ("DISPLAY=:0").
std::string DesktopName();

// Room kept free of the window for its title bar when the scale is chosen, in pixels.
int TitleBarHeight();

// Gives the window the program's emblem (a PNG file) as its icon, where the platform takes it
// from the program rather than from the executable.
void ShowEmblem(SDL_Window* window, std::span<const uint8_t> emblemPng);

}  // namespace window
