#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/console/presenter.h"

// The console in a desktop window of its own (SDL2, software drawing): the console's pixels
// exactly as the headless snapshots have them, at the largest integer scale that fits the
// display (below 1, smoothed, when not even scale 1 fits), with a blinking cursor, mouse,
// keyboard and input-method text. A maximized or fullscreen window shows the console as large
// as fits in it; a change of console size keeps the window's centre.
//
// Closing the window ends the program at once with kClosedStatus, as closing a console does.
//
// For tests: when TARVELIN_WINDOW_DUMP names a file, every time the program begins to wait for
// input the presenter writes the console's pixels as shown in the window (read back from the
// window, at scale 1) to that file as PNG, replacing it whole (frame_dump.h).
//
// Where CreateWindowPresenter is defined: window_presenter.cpp on Windows and the web page, and in
// the SDL module (tarvelin-sdl.so) on Linux, where the program itself links the one of
// platform/sdl_module/window_from_module.cpp, which calls the module's (sdl_module.h).
namespace window {

constexpr int kClosedStatus = 0;

// A presenter with its window (hidden until the first frame), which carries `emblemPng` (a PNG
// file) as its icon where the executable's own icon does not serve; null with a message in
// `error` when no display can be had.
std::unique_ptr<console::Presenter> CreateWindowPresenter(std::string* error,
                                                          std::span<const uint8_t> emblemPng = {});

}  // namespace window
