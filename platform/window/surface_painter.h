#pragma once
#include <SDL.h>

#include "platform/raster/image.h"
#include "platform/raster/palette.h"
#include "platform/window/view_geometry.h"

// Puts console pixels (scale 1) onto a window surface, each as a scale x scale block at the
// view's letterbox offset, and reads them back. Everything is clipped to the surface.
namespace window {

// A rectangle in console pixels at scale 1.
struct FrameRect {
  int x, y, w, h;
};

// The window pixels that `rect` covers under `view`, clipped to `surface`.
SDL_Rect WindowRect(const SDL_Surface* surface, const View& view, FrameRect rect);

// Copies `source` of `image` to console pixel (x, y).
void PaintImage(SDL_Surface* surface, const View& view, const raster::Image& image, FrameRect source, int x, int y);

void FillRect(SDL_Surface* surface, const View& view, FrameRect rect, raster::Rgb colour);

// The whole surface black (the letterbox).
void ClearSurface(SDL_Surface* surface);

// The console's pixels as shown: the top-left window pixel of every scaled block.
raster::Image ReadBack(SDL_Surface* surface, const View& view);

}  // namespace window
