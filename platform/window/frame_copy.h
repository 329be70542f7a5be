#pragma once
#include <cstdint>
#include <vector>

#include "platform/console/bitmap.h"
#include "platform/raster/palette.h"
#include "platform/window/surface_painter.h"

// Copies between images of console pixels (scale 1), each clipped to both images: how the
// presenter lays its overlay (cursor, composition) over the console's pixels before showing them.
namespace window {

// All of `from` with its top-left corner at (x, y) of `to`.
void CopyImage(const console::Bitmap& from, console::Bitmap& to, int x, int y);
void FillArea(console::Bitmap& image, FrameRect area, raster::Rgb colour);

// The pixels of `area` of an image (clipped to it), kept to be put back.
struct SavedArea {
  FrameRect area;
  std::vector<uint8_t> rgb;
};
SavedArea SaveArea(const console::Bitmap& image, FrameRect area);
void RestoreArea(console::Bitmap& image, const SavedArea& saved);

}  // namespace window
