/*
 * Forwards the presenter's window needs straight to SDL2 for a desktop window, answers both policy
 * questions with a fixed no, and keeps no state between calls.
 */
#include "platform/window/window_surface.h"

namespace window {

bool UsableArea(int display, SDL_Rect* area) {
  return SDL_GetDisplayUsableBounds(display, area) == 0;
}

bool ScaleFitsUsableArea() { return false; }

bool ShowingKeepsPixels() { return false; }

void PlaceTextInput(SDL_Window*, const SDL_Rect& cell, bool /*answering*/) {
  SDL_Rect rect = cell;
  SDL_SetTextInputRect(&rect);
}

bool WaitEventTimeout(SDL_Event* event, int ms) { return SDL_WaitEventTimeout(event, ms) == 1; }

void ShowSurface(SDL_Window* window, SDL_Surface*, const std::vector<SDL_Rect>& rects) {
  if (rects.empty()) {
    // An empty list stands for the whole surface, which a rectangle count of 0 would not tell SDL.
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  }
}

}  // namespace window
