#include <emscripten.h>

#include "platform/window/desktop.h"

// On the web page the "desktop" is the page: SDL's emscripten driver draws on its canvas, whose
// size (canvas.width and .height) is the window's, in the device's own pixels. The page shows
// those pixels one for one, at devicePixelRatio canvas pixels to a CSS pixel (canvas.js), so a
// whole-step scale is crisp on a phone too; SDL gives the mouse in canvas pixels.
namespace window {
namespace {

// The event queued whenever the page's room or pixel ratio changes; 0 until SDL video starts.
Uint32 pageChangedEvent = 0;

}  // namespace

bool ChooseVideoDriver(std::string* /*error*/) {
  pageChangedEvent = SDL_RegisterEvents(1);
  if (pageChangedEvent == static_cast<Uint32>(-1)) pageChangedEvent = 0;
  return true;
}

// The canvas has no title bar: the page's whole height is the console's.
int TitleBarHeight() { return 0; }

double DesktopScale(int) {
  return EM_ASM_DOUBLE({ return window.devicePixelRatio || 1; });
}

bool DesktopChanged(const SDL_Event& event) {
  return pageChangedEvent != 0 && event.type == pageChangedEvent;
}

std::string DesktopName() { return "the page's canvas"; }

// The page carries the emblem as its own icon (index.html).
void ShowEmblem(SDL_Window* /*window*/, std::span<const uint8_t> /*emblemPng*/) {}

}  // namespace window

extern "C" {

// The page's room or pixel ratio changed (canvas.js): the presenter chooses the scale again.
EMSCRIPTEN_KEEPALIVE void TarvelinPageChanged() {
  if (window::pageChangedEvent == 0) return;
  SDL_Event event{};
  event.type = window::pageChangedEvent;
  SDL_PushEvent(&event);
}

}  // extern "C"
