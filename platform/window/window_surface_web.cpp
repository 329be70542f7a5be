#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "platform/window/window_surface.h"

// The page's canvas as the presenter's window: the room it takes, how frames go onto it, and how
// waits yield to the browser, which takes the events and shows the canvas only while the program
// waits.

// Copies a rectangle of the surface into the page's one image of the whole canvas and puts it on
// the canvas from there.
// clang-format off
EM_JS(void, PutSurfaceRect, (const void* pixels, int pitch, int width, int height, int x, int y, int w, int h), {
  let frame = Module.tarvelinFrame;
  if (!frame || frame.image.width !== width || frame.image.height !== height) {
    const context = Module.canvas.getContext('2d');
    const image = context.createImageData(width, height);
    frame = Module.tarvelinFrame = { context, image, words: new Uint32Array(image.data.buffer) };
  }
  for (let row = y; row < y + h; ++row) {
    const from = (pixels + row * pitch) / 4 + x;
    frame.words.set(HEAPU32.subarray(from, from + w), row * width + x);
  }
  frame.context.putImageData(frame.image, 0, 0, x, y, w, h);
});
// clang-format on

namespace window {

bool UsableArea(int, SDL_Rect* area) {
  // The browser window's inner size, less what a phone's keyboard covers of it (the visual
  // viewport at the page's own zoom), in device pixels.
  area->x = 0;
  area->y = 0;
  area->w = EM_ASM_INT({ return Math.floor(window.innerWidth * (window.devicePixelRatio || 1)); });
  area->h = EM_ASM_INT({
    const visible = window.visualViewport;
    const height =
        visible ? Math.min(window.innerHeight, visible.height * visible.scale) : window.innerHeight;
    return Math.floor(height * (window.devicePixelRatio || 1));
  });
  return area->w > 0 && area->h > 0;
}

// Nobody resizes the canvas but the page: the console always takes what the page holds.
bool ScaleFitsUsableArea() { return true; }

// Drawing the canvas whole once more takes 50 ms and more under a phone's processor.
bool ShowingKeepsPixels() { return true; }

// SDL's emscripten driver ignores SDL_SetTextInputRect: the page's text field (typing.js), which
// the input method and a phone's keyboard work in, is moved to the cell instead.
void PlaceTextInput(SDL_Window*, const SDL_Rect& cell, bool answering) {
  EM_ASM(
      {
        if (Module['placeTyping']) Module['placeTyping']($0, $1, $2, $3, !!$4);
      },
      cell.x, cell.y, cell.w, cell.h, answering);
}

// Events that come during a longer wait are still answered within this time.
constexpr int kLongestYieldMs = 10;

bool WaitEventTimeout(SDL_Event* event, int ms) {
  if (SDL_PollEvent(event) == 1) return true;
  SDL_Delay(static_cast<Uint32>(std::min(ms, kLongestYieldMs)));  // one yield to the browser
  return SDL_PollEvent(event) == 1;
}

void ShowSurface(SDL_Window* /*window*/, SDL_Surface* surface, const std::vector<SDL_Rect>& rects) {
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  for (const SDL_Rect& r : rects.empty() ? std::vector<SDL_Rect>{whole} : rects) {
    // The surface's bytes are red, green, blue and an unused fourth, which the canvas takes as
    // opacity: made opaque here, where it is quicker than in the page's script.
    for (int y = r.y; y < r.y + r.h; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                              static_cast<size_t>(y) * surface->pitch);
      for (int x = r.x; x < r.x + r.w; ++x) row[x] |= 0xFF000000u;
    }
    PutSurfaceRect(surface->pixels, surface->pitch, surface->w, surface->h, r.x, r.y, r.w, r.h);
  }
}

}  // namespace window
