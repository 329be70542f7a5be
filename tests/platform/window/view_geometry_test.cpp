#include "platform/window/view_geometry.h"

#include <gtest/gtest.h>

namespace window {
namespace {

TEST(ViewGeometry, PicksTheLargestIntegerScaleThatFitsAndCentresTheFrame) {
  struct Case {
    int frameW, frameH, width, height;
    int scale, offsetX, offsetY;
  } const cases[] = {
      {720, 480, 720, 480, 1, 0, 0},       // exactly the console
      {720, 480, 1440, 960, 2, 0, 0},      // exactly twice
      {720, 480, 1500, 1000, 2, 30, 20},   // twice, letterboxed on both axes
      {720, 480, 2200, 970, 2, 380, 5},    // the height decides
      {720, 480, 1439, 2000, 1, 359, 760}, // a pixel short of twice
      {720, 480, 300, 200, 1, 0, 0},       // smaller than the console: scale 1, cut
      {1040, 800, 1920, 1032, 1, 440, 116},
  };
  for (const Case& c : cases) {
    const View v = View::Fit(c.frameW, c.frameH, c.width, c.height);
    EXPECT_EQ(v.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(v.offsetX, c.offsetX) << c.width << "x" << c.height;
    EXPECT_EQ(v.offsetY, c.offsetY) << c.width << "x" << c.height;
  }
}

TEST(ViewGeometry, WindowPixelsMapToTheCellUnderThemAndTheLetterboxToNone) {
  const View v = View::At(720, 480, 2, 1500, 1000);  // offsets 30, 20; cells 16 x 32
  struct Case {
    int x, y;
    bool inside;
    int cellX, cellY;
  } const cases[] = {
      {30, 20, true, 0, 0},         // first pixel of the first cell
      {45, 51, true, 0, 0},         // last pixel of the first cell
      {46, 52, true, 1, 1},
      {29, 500, false, 0, 0},       // letterbox left
      {500, 19, false, 0, 0},       // letterbox top
      {30 + 1439, 20 + 959, true, 89, 29},  // last pixel of the last cell
      {30 + 1440, 500, false, 0, 0},        // letterbox right
      {500, 20 + 960, false, 0, 0},         // letterbox bottom
      {30 + 44 * 16 + 8, 20 + 24 * 32 + 16, true, 44, 24},
  };
  for (const Case& c : cases) {
    const auto cell = v.CellAt(c.x, c.y);
    ASSERT_EQ(cell.has_value(), c.inside) << c.x << "," << c.y;
    if (!cell) continue;
    EXPECT_EQ(cell->x, c.cellX) << c.x << "," << c.y;
    EXPECT_EQ(cell->y, c.cellY) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace window
