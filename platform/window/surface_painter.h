#pragma once
#include <SDL.h>

#include "platform/console/bitmap.h"
#include "platform/raster/palette.h"
#include "platform/window/view_geometry.h"

// Puts console pixels (scale 1) onto a window surface at the view's scale and letterbox offset,
// and reads them back. Everything is clipped to the surface.
namespace window {

// A rectangle in console pixels at scale 1.
struct FrameRect {
  int x, y, w, h;
};

// The window pixels that `rect` covers under `view`, clipped to `surface`.
SDL_Rect WindowRect(const SDL_Surface* surface, const View& view, FrameRect rect);

// Copies `source` of `image` to console pixel (x, y), each pixel a scale x scale block. Only
// for a view at an integer scale.
void PaintImage(SDL_Surface* surface, const View& view, const console::Bitmap& image,
                FrameRect source, int x, int y);

// Shows `area` of `frame` (the console's pixels, all of them) at the view's scale: the window
// pixels of WindowRect(area), at a fractional scale each smoothed from the frame pixels it
// covers, neighbours of the area included.
void PaintFrame(SDL_Surface* surface, const View& view, const console::Bitmap& frame,
                FrameRect area);

// The whole surface black (the letterbox).
void ClearSurface(SDL_Surface* surface);

// The console's pixels as shown: the top-left window pixel of every scaled block. Only for a
// view at an integer scale.
console::Bitmap ReadBack(SDL_Surface* surface, const View& view);

}  // namespace window
