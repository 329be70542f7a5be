/*
 * Chooses the painter for the terminal's picture mode and merges lists of single cells into larger
 * rectangles, first along rows and then downwards.
 */
#include "platform/terminal/picture_painter.h"

#include <algorithm>

#include "platform/terminal/block_painter.h"
#include "platform/terminal/kitty_painter.h"
#include "platform/terminal/sixel_painter.h"

namespace terminal {

std::unique_ptr<PicturePainter> MakePicturePainter(const TerminalTraits& traits) {
  switch (traits.pictures) {
    case PictureMode::Kitty: return std::make_unique<KittyPainter>(traits);
    case PictureMode::Sixel: return std::make_unique<SixelPainter>(traits);
    case PictureMode::Blocks: return CreateBlockPainter(traits);
    case PictureMode::None: break;
  }
  return nullptr;
}

std::vector<CellRect> GroupCells(const std::vector<GridPos>& cells) {
  std::vector<CellRect> runs;
  for (const GridPos& c : cells) {
    if (!runs.empty() && runs.back().y == c.y && runs.back().x + runs.back().w == c.x)
      ++runs.back().w;
    else
      runs.push_back({c.x, c.y, 1, 1});
  }
  std::vector<CellRect> rects;
  for (const CellRect& run : runs) {
    // Only a rectangle with the same left edge and width that ends right above the run can grow.
    // Cells (2,0), (3,0), (2,1), (3,1) give two runs of width 2; the second starts at y 1, where
    // the first ends, so one 2 x 2 rectangle remains.
    auto above = std::find_if(rects.begin(), rects.end(), [&](const CellRect& r) {
      return r.x == run.x && r.w == run.w && r.y + r.h == run.y;
    });
    if (above != rects.end())
      ++above->h;
    else
      rects.push_back(run);
  }
  return rects;
}

}  // namespace terminal
