#pragma once
#include "platform/raster/image.h"
#include "platform/raster/palette.h"
#include "platform/window/surface_painter.h"

// Copies between images of console pixels (scale 1), each clipped to both images: how the
// presenter lays its overlay (cursor, composition) over the console's pixels before showing them.
namespace window {

// `area` of `from` to the same place in `to`.
void CopyArea(const raster::Image& from, raster::Image& to, FrameRect area);
// All of `from` with its top-left corner at (x, y) of `to`.
void CopyImage(const raster::Image& from, raster::Image& to, int x, int y);
void FillArea(raster::Image& image, FrameRect area, raster::Rgb colour);

}  // namespace window
