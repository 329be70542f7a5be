#include "platform/window/view_geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace window {
namespace {

struct ViewCase {
  int frameW, frameH, width, height;
  int scale, shownW, shownH, offsetX, offsetY;  // scale 0: fractional
};

void ExpectView(const View& v, const ViewCase& c) {
  SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH) + " in " +
               std::to_string(c.width) + "x" + std::to_string(c.height));
  EXPECT_EQ(v.scale, c.scale);
  EXPECT_EQ(v.shownWidth, c.shownW);
  EXPECT_EQ(v.shownHeight, c.shownH);
  EXPECT_EQ(v.offsetX, c.offsetX);
  EXPECT_EQ(v.offsetY, c.offsetY);
}

TEST(ViewGeometry, PicksTheLargestIntegerScaleThatFitsAndBelowOneAFractionCentred) {
  const ViewCase cases[] = {
      {720, 480, 720, 480, 1, 720, 480, 0, 0},        // exactly the console
      {720, 480, 1440, 960, 2, 1440, 960, 0, 0},      // exactly twice
      {720, 480, 1500, 1000, 2, 1440, 960, 30, 20},   // twice, letterboxed on both axes
      {720, 480, 2200, 970, 2, 1440, 960, 380, 5},    // the height decides
      {720, 480, 1439, 2000, 1, 720, 480, 359, 760},  // a pixel short of twice
      {1040, 800, 1920, 1032, 1, 1040, 800, 440, 116},
      // Company search on a 1366 x 768 laptop, its title bar kept free: 0.9, the whole console.
      {1040, 800, 1366, 720, 0, 936, 720, 215, 0},
      {720, 480, 700, 600, 0, 700, 467, 0, 66},  // the width decides
      {720, 480, 300, 200, 0, 360, 240, 0, 0},   // never below half: cut instead
  };
  for (const ViewCase& c : cases) ExpectView(View::Fit(c.frameW, c.frameH, c.width, c.height), c);
}

// A page's canvas, in device pixels: whole steps where one shows the console at least at its size
// in CSS pixels; else as large as the page holds, smoothed.
TEST(ViewGeometry, APageTakesWholeDevicePixelStepsOnlyWhereTheConsoleKeepsItsSize) {
  const struct {
    int width, height;
    double ratio, expected;
  } cases[] = {
      {1600, 1000, 1, 2},          // a desktop browser: as a window
      {700, 400, 1, 400.0 / 480},  // too small: smoothed, as a window
      {1920, 1080, 1.5, 2},  // a scaled laptop: two device pixels, crisp, larger than its size
      {2000, 1400, 2, 2},    // exactly its size at two device pixels to a CSS pixel
      {1400, 1000, 2, 1400.0 / 720},  // one step would show it at half its size
      {1170, 2532, 3, 1170.0 / 720},  // a phone upright: across its width
      {2532, 1170, 3, 1170.0 / 480},  // turned: its whole height
      {3240, 2000, 3, 4},             // a large tablet: four steps, crisp
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(PageFitScale(720, 480, c.width, c.height, c.ratio), c.expected)
        << c.width << " x " << c.height << " at " << c.ratio;
  }
}

// On a monitor of another DPI the window keeps its size beside other programs, in whole steps.
TEST(ViewGeometry, AWindowFollowsTheDesktopsScaleInWholeSteps) {
  const struct {
    double scale, from, to, expected;
  } cases[] = {
      {2, 1, 2, 4},                          // 100 % to 200 %
      {4, 2, 1, 2},                          // and back
      {2, 1, 1.25, 3},                       // 2.5 rounds up
      {3, 1.25, 1, 2},                       // 2.4, and back where it was
      {2, 1, 1.5, 3},     {1, 2, 1, 1},      // never below 1 for a whole step
      {1, 1, 1.75, 2},    {0.9, 1, 2, 1.8},  // a fraction follows as it is
      {0.6, 1.5, 1, 0.5},                    // but not below half
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FollowingScale(c.scale, c.from, c.to), c.expected)
        << c.scale << " from " << c.from << " to " << c.to;
  }
}

TEST(ViewGeometry, AMaximizedWindowIsFilledByTheLargestScaleIntegerOrNot) {
  const ViewCase cases[] = {
      {720, 480, 1366, 740, 0, 1110, 740, 128, 0},    // 1.54: a laptop, maximized
      {720, 480, 1920, 1080, 0, 1620, 1080, 150, 0},  // 2.25
      {720, 480, 1440, 1000, 2, 1440, 960, 0, 20},    // the width holds exactly twice
      {1040, 800, 1366, 740, 0, 962, 740, 202, 0},
      {720, 480, 600, 400, 0, 600, 400, 0, 0},  // smaller than the console
  };
  for (const ViewCase& c : cases) ExpectView(View::Fill(c.frameW, c.frameH, c.width, c.height), c);
}

// A console that changes size keeps the user's scale where it fits the usable area, title bar
// kept, and a smaller one where not; the page takes whatever its room holds.
TEST(ViewGeometry, AResizedConsoleKeepsTheUsersScaleAsFarAsTheRoomHolds) {
  Room desk{Area{0, 0, 1920, 1040}, 40, 1, false};
  EXPECT_DOUBLE_EQ(*RoomFitScale(720, 480, desk), 2);  // 1000 high: 2.08
  EXPECT_DOUBLE_EQ(ResizedScale(1, 720, 480, desk), 1);
  EXPECT_DOUBLE_EQ(ResizedScale(3, 720, 480, desk), 2);
  EXPECT_DOUBLE_EQ(ResizedScale(2, 1040, 800, desk), 1);
  desk.usable->height = 500;  // not even scale 1 fits: 460 / 480
  EXPECT_NEAR(ResizedScale(2, 720, 480, desk), 460.0 / 480, 1e-9);
  const Room unknown{std::nullopt, 40, 1, false};
  EXPECT_FALSE(RoomFitScale(720, 480, unknown));
  EXPECT_DOUBLE_EQ(ResizedScale(3, 720, 480, unknown), 3);
  const Room page{Area{0, 0, 2000, 2000}, 0, 2, true};
  EXPECT_DOUBLE_EQ(ResizedScale(1, 720, 480, page), 2);  // larger than the user's, whole steps
  EXPECT_EQ(DecorationHeight(30, 1.5), 45);
}

// The window keeps its centre; on a known display it stays within the usable area, with room
// above it for half its title bar.
TEST(ViewGeometry, AWindowKeepsItsCentreWithinTheUsableArea) {
  const Room room{Area{0, 30, 1366, 738}, 40, 1, false};
  const struct {
    Area before;
    int width, height;
    Area after;
  } cases[] = {
      {{300, 200, 720, 480}, 936, 624, {192, 128, 936, 624}},  // the centre kept
      {{0, 30, 720, 480}, 936, 624, {0, 50, 936, 624}},        // top-left: pushed in
      {{800, 400, 720, 480}, 936, 624, {430, 144, 936, 624}},  // bottom-right: pulled back
      {{300, 200, 720, 480}, 1500, 900, {0, 50, 1500, 900}},   // too large: the top-left shown
  };
  for (const auto& c : cases) {
    const Area a = Recentred(c.before, c.width, c.height, room);
    EXPECT_EQ(std::make_tuple(a.x, a.y, a.width, a.height),
              std::make_tuple(c.after.x, c.after.y, c.after.width, c.after.height))
        << c.before.x << "," << c.before.y << " to " << c.width << "x" << c.height;
  }
  const Area free = Recentred({-50, -50, 100, 100}, 200, 200, Room{std::nullopt, 40, 1, false});
  EXPECT_EQ(std::make_pair(free.x, free.y), std::make_pair(-100, -100));
  const Area minimum = MinimumWindowSize(720, 480, 2);
  EXPECT_EQ(std::make_pair(minimum.width, minimum.height), std::make_pair(360, 240));
  const Area small = MinimumWindowSize(720, 480, 0.25);  // below the legible scale: its own size
  EXPECT_EQ(std::make_pair(small.width, small.height), std::make_pair(180, 120));
}

struct CellCase {
  int x, y;
  bool inside;
  int cellX, cellY;
};

void ExpectCells(const View& v, const std::vector<CellCase>& cases) {
  for (const CellCase& c : cases) {
    const auto cell = v.CellAt(c.x, c.y);
    ASSERT_EQ(cell.has_value(), c.inside) << c.x << "," << c.y;
    if (!cell) continue;
    EXPECT_EQ(cell->x, c.cellX) << c.x << "," << c.y;
    EXPECT_EQ(cell->y, c.cellY) << c.x << "," << c.y;
  }
}

TEST(ViewGeometry, WindowPixelsMapToTheCellUnderThemAndTheLetterboxToNone) {
  const View v = View::At(720, 480, 2, 1500, 1000);  // offsets 30, 20; cells 16 x 32
  ExpectCells(v, {
                     {30, 20, true, 0, 0},  // first pixel of the first cell
                     {45, 51, true, 0, 0},  // last pixel of the first cell
                     {46, 52, true, 1, 1},
                     {29, 500, false, 0, 0},               // letterbox left
                     {500, 19, false, 0, 0},               // letterbox top
                     {30 + 1439, 20 + 959, true, 89, 29},  // last pixel of the last cell
                     {30 + 1440, 500, false, 0, 0},        // letterbox right
                     {500, 20 + 960, false, 0, 0},         // letterbox bottom
                     {30 + 44 * 16 + 8, 20 + 24 * 32 + 16, true, 44, 24},
                 });
}

// At 0.9 a cell is 7.2 x 14.4 window pixels: a pixel belongs to the cell its centre lies in.
TEST(ViewGeometry, AtAFractionalScaleEachPixelBelongsToTheCellItsCentreShows) {
  const View v = View::Fit(1040, 800, 1366, 720);  // 936 x 720 at (215, 0)
  ASSERT_EQ(v.scale, 0);
  ExpectCells(v, {
                     {215, 0, true, 0, 0},
                     {215 + 6, 13, true, 0, 0},  // centre 6.5 < 7.2; 13.5 < 14.4
                     {215 + 7, 14, true, 1, 1},  // centre 7.5 > 7.2; 14.5 > 14.4
                     {214, 100, false, 0, 0},
                     {215 + 935, 719, true, 129, 49},  // the whole console shows
                     {215 + 936, 100, false, 0, 0},
                     // Company search zone bounds (columns 19-55, rows 6-24): cell 19 starts at
                     // 136.8, cell 56 at 403.2, row 6 at 86.4, row 25 at 360.
                     {215 + 137, 86, true, 19, 6},
                     {215 + 136, 85, true, 18, 5},
                     {215 + 402, 359, true, 55, 24},
                     {215 + 403, 360, true, 56, 25},
                 });
  // Every cell gets its share of pixels, and each cell's pixels are one run.
  int previous = -1;
  int runs = 0;
  for (int x = 215; x < 215 + 936; ++x) {
    const int cell = v.CellAt(x, 100)->x;
    if (cell != previous) ++runs;
    ASSERT_TRUE(cell == previous || cell == previous + 1) << x;
    previous = cell;
  }
  EXPECT_EQ(runs, 130);
}

TEST(ViewGeometry, WindowSpansOfFrameAreasCoverEveryPixelTheyTouch) {
  const View v = View::Fit(1040, 800, 1366, 720);
  EXPECT_EQ(v.WindowX(0), 215);
  EXPECT_EQ(v.WindowXEnd(8), 215 + 8);  // 7.2 rounded up
  EXPECT_EQ(v.WindowX(8), 215 + 7);     // 7.2 rounded down: the shared pixel is in both
  EXPECT_EQ(v.WindowXEnd(1040), 215 + 936);
  EXPECT_EQ(v.WindowY(16), 14);
  EXPECT_EQ(v.WindowYEnd(16), 15);
  const View two = View::At(720, 480, 2, 1500, 1000);
  EXPECT_EQ(two.WindowX(8), 30 + 16);
  EXPECT_EQ(two.WindowXEnd(8), 30 + 16);
}

}  // namespace
}  // namespace window
