/*
 * Copies, fills, saves and restores rectangles of three-byte pixels. Each operation first passes
 * its rectangle through Clip, so the loops touch only pixels inside the image. SaveArea and
 * RestoreArea work as a pair: save before drawing over an area, then put it back into the same
 * image.
 */
#include "platform/window/frame_copy.h"

#include <algorithm>
#include <cstring>

namespace window {
namespace {

// `area` clipped to a width x height image; empty (w or h 0) when nothing is left.
FrameRect Clip(FrameRect area, int width, int height) {
  // The corners are clamped rather than the size, so what hangs over the left edge comes off the
  // width: x -3 and w 10 in an image 80 wide give x0 0, x1 7 and w 7.
  const int x0 = std::clamp(area.x, 0, width);
  const int y0 = std::clamp(area.y, 0, height);
  const int x1 = std::clamp(area.x + area.w, 0, width);
  const int y1 = std::clamp(area.y + area.h, 0, height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void CopyImage(const console::Bitmap& from, console::Bitmap& to, int x, int y) {
  const FrameRect area = Clip({x, y, from.width, from.height}, to.width, to.height);
  for (int row = area.y; row < area.y + area.h && area.w > 0; ++row) {
    // Taking the offset away again finds the source pixel: with x = -3, column 0 of `to` is read
    // from column 3 of `from`.
    std::memcpy(to.Pixel(area.x, row), from.Pixel(area.x - x, row - y),
                static_cast<size_t>(area.w) * 3);
  }
}

void FillArea(console::Bitmap& image, FrameRect area, raster::Rgb colour) {
  area = Clip(area, image.width, image.height);
  for (int y = area.y; y < area.y + area.h; ++y) {
    for (int x = area.x; x < area.x + area.w; ++x) {
      uint8_t* pixel = image.Pixel(x, y);
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
    }
  }
}

SavedArea SaveArea(const console::Bitmap& image, FrameRect area) {
  SavedArea saved{Clip(area, image.width, image.height), {}};
  // Rows are packed without gaps; RestoreArea counts on this same row length.
  const size_t rowBytes = static_cast<size_t>(saved.area.w) * 3;
  saved.rgb.resize(rowBytes * static_cast<size_t>(saved.area.h));
  for (int y = 0; y < saved.area.h && rowBytes > 0; ++y) {
    std::memcpy(&saved.rgb[rowBytes * static_cast<size_t>(y)],
                image.Pixel(saved.area.x, saved.area.y + y), rowBytes);
  }
  return saved;
}

void RestoreArea(console::Bitmap& image, const SavedArea& saved) {
  const FrameRect area = Clip(saved.area, image.width, image.height);
  if (area.w != saved.area.w || area.h != saved.area.h) return;  // not the image it came from
  const size_t rowBytes = static_cast<size_t>(area.w) * 3;
  for (int y = 0; y < area.h && rowBytes > 0; ++y) {
    std::memcpy(image.Pixel(area.x, area.y + y), &saved.rgb[rowBytes * static_cast<size_t>(y)],
                rowBytes);
  }
}

}  // namespace window
