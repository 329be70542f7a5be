#pragma once
#include <cstdint>
#include <vector>

#include "platform/raster/image.h"
#include "platform/raster/palette.h"
#include "platform/window/surface_painter.h"

// Copies between images of console pixels (scale 1), each clipped to both images: how the
// presenter lays its overlay (cursor, composition) over the console's pixels before showing them.
namespace window {

// All of `from` with its top-left corner at (x, y) of `to`.
void CopyImage(const raster::Image& from, raster::Image& to, int x, int y);
void FillArea(raster::Image& image, FrameRect area, raster::Rgb colour);

// The pixels of `area` of an image (clipped to it), kept to be put back.
struct SavedArea {
  FrameRect area;
  std::vector<uint8_t> rgb;
};
SavedArea SaveArea(const raster::Image& image, FrameRect area);
void RestoreArea(raster::Image& image, const SavedArea& saved);

}  // namespace window
