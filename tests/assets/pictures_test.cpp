// The pictures the executable carries: their format, their sizes, and the places where the
// drawing code relies on what is in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"
#include "stage/bitmap_catalogue.h"

namespace {

using console::Bitmap;

struct PictureSize {
  int id, width, height;
};
constexpr PictureSize kSizes[] = {
    {105, 128, 128}, {106, 256, 256}, {107, 256, 30},  {108, 256, 30},  {109, 128, 128},
    {111, 128, 128}, {112, 128, 128}, {113, 128, 128}, {114, 100, 100}, {115, 128, 128},
    {116, 128, 128}, {117, 128, 128}, {119, 670, 50},  {120, 670, 50},  {121, 670, 50},
    {122, 670, 50},  {123, 670, 50},  {124, 670, 50},  {125, 670, 50},  {126, 990, 50},
    {127, 670, 50},  {128, 670, 50},  {129, 670, 50},  {130, 385, 370}, {131, 385, 370},
    {132, 30, 315},  {134, 285, 285}, {135, 285, 285}, {136, 285, 285}, {137, 285, 285},
};

uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool IsGold(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return p[0] >= 150 && p[1] >= 110 && p[2] <= 120 && p[0] >= p[1] && p[0] >= p[2] + 80;
}
// Ink is anything brighter than the dark grey ground.
bool IsInk(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.Pixel(x, y);
  return std::max({p[0], p[1], p[2]}) > 60;
}

class Pictures : public testing::Test {
 protected:
  static void SetUpTestSuite() { LoadBitmapCatalogue(); }
  static const Bitmap& Picture(int id) { return bitmapCatalogue[id]; }
};

TEST_F(Pictures, EmbeddedFilesAreBottomUpUncompressed24BitBmps) {
  std::vector<int> expected;
  for (const auto& s : kSizes) expected.push_back(s.id);
  // The catalogue finds each of them, and no other.
  bitmapCatalogue.DecodeAll();
  std::vector<int> found;
  for (const auto& [id, picture] : bitmapCatalogue.pictures) found.push_back(id);
  ASSERT_EQ(found, expected);
  EXPECT_TRUE(bitmapCatalogue.unreadable.empty());
  for (int id : expected) {
    SCOPED_TRACE(id);
    const auto file = EmbeddedPicture(id);
    ASSERT_GE(file.size(), 54u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(U32(file, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(file[28] | file[29] << 8, 24) << "bits per pixel";
    EXPECT_EQ(U32(file, 30), 0u) << "BI_RGB";
    EXPECT_GT(static_cast<int32_t>(U32(file, 22)), 0) << "bottom-up";
    EXPECT_TRUE(console::DecodeBmp(file).has_value());
  }
  EXPECT_TRUE(EmbeddedPicture(110).empty());
}

TEST_F(Pictures, CatalogueHoldsEveryPictureAtItsSize) {
  EXPECT_EQ(bitmapCatalogue.Count(), std::size(kSizes));
  for (const auto& s : kSizes) {
    SCOPED_TRACE(s.id);
    ASSERT_TRUE(bitmapCatalogue.Has(s.id));
    EXPECT_EQ(Picture(s.id).width, s.width);
    EXPECT_EQ(Picture(s.id).height, s.height);
    EXPECT_EQ(Picture(s.id).rgb.size(), static_cast<size_t>(s.width) * s.height * 3);
  }
  for (int missing : {110, 118, 133, 104, 138, 0}) {
    EXPECT_FALSE(bitmapCatalogue.Has(missing)) << missing;
    EXPECT_TRUE(bitmapCatalogue[missing].Empty()) << missing;
  }
}

// ---- The score chart -------------------------------------------------------------------------

// Bars stand on picture row 332 and grow upwards; the axis line lies under them.
constexpr int kAxisTop = 332, kAxisBottom = 335;
constexpr int kPlotLeft = 75;  // the y axis and its ticks lie left of this
constexpr int kBarCentres[] = {95, 157, 219, 281, 343};

TEST_F(Pictures, ChartAxesLineUpWithTheBars) {
  for (int id : {130, 131}) {
    SCOPED_TRACE(id);
    const Bitmap& axes = Picture(id);
    ASSERT_EQ(axes.width, 385);
    for (int y = kAxisTop; y <= kAxisBottom; ++y)
      for (int x = kPlotLeft; x < axes.width; ++x)
        ASSERT_TRUE(IsGold(axes, x, y)) << "axis at " << x << "," << y;
    // Where the bars grow nothing may show between them.
    for (int y = 0; y < kAxisTop; ++y)
      for (int x = kPlotLeft; x < axes.width; ++x)
        ASSERT_FALSE(IsInk(axes, x, y)) << "ink at " << x << "," << y;
    // Ticks at 0, half and full height of the 315-pixel bar, just left of the plot.
    for (int row : {kAxisTop, kAxisTop - 157, kAxisTop - 315}) {
      EXPECT_TRUE(IsGold(axes, kPlotLeft - 10, row)) << "tick at row " << row;
      EXPECT_FALSE(IsGold(axes, kPlotLeft - 10, row - 3))
          << "tick at row " << row << " is no wider than a mark";
      int labelInk = 0;
      for (int y = row - 8; y <= row + 8; ++y)
        for (int x = 0; x < kPlotLeft - 16; ++x) labelInk += IsInk(axes, x, y);
      EXPECT_GT(labelInk, 10) << "label beside the tick at row " << row;
    }
    // The labels 1 to 5 are centred under the bars, below the axis.
    for (int centre : kBarCentres) {
      int left = axes.width, right = -1;
      for (int y = kAxisBottom + 2; y < axes.height; ++y)
        for (int x = centre - 28; x <= centre + 28; ++x) {
          if (IsInk(axes, x, y)) left = std::min(left, x), right = std::max(right, x);
        }
      ASSERT_GE(right, left) << "no label under the bar at " << centre;
      EXPECT_NEAR((left + right) / 2.0, centre, 2.0) << "label under the bar at " << centre;
    }
  }
}

TEST_F(Pictures, TheTwoChartsDifferOnlyInTheirYLabels) {
  const Bitmap& toeic = Picture(130);
  const Bitmap& toefl = Picture(131);
  int differInLabels = 0;
  for (int y = 0; y < toeic.height; ++y) {
    for (int x = 0; x < toeic.width; ++x) {
      const bool same = std::equal(toeic.Pixel(x, y), toeic.Pixel(x, y) + 3, toefl.Pixel(x, y));
      if (x >= kPlotLeft - 16 || y > kAxisBottom) {
        ASSERT_TRUE(same) << x << "," << y;
      }
      differInLabels += !same;
    }
  }
  EXPECT_GT(differInLabels, 20);
}

TEST_F(Pictures, ChartBarIsPlainGold) {
  const Bitmap& bar = Picture(132);
  ASSERT_FALSE(bar.Empty());
  EXPECT_TRUE(IsGold(bar, 0, 0));
  for (int y = 0; y < bar.height; ++y)
    for (int x = 0; x < bar.width; ++x)
      ASSERT_TRUE(std::equal(bar.Pixel(x, y), bar.Pixel(x, y) + 3, bar.Pixel(0, 0)))
          << x << "," << y;
}

// ---- The splash ------------------------------------------------------------------------------

// The splash grows the full bar over the empty one up to 255 of its 256 columns: the last
// columns of both must be the same frame for the bar to look full at the end.
TEST_F(Pictures, LoadingBarsShareTheirLastTwoColumns) {
  const Bitmap& empty = Picture(107);
  const Bitmap& full = Picture(108);
  for (int x : {254, 255})
    for (int y = 0; y < 30; ++y)
      ASSERT_TRUE(std::equal(empty.Pixel(x, y), empty.Pixel(x, y) + 3, full.Pixel(x, y)))
          << x << "," << y;
}

TEST_F(Pictures, FullLoadingBarIsFilledGoldAndTheEmptyOneIsNot) {
  auto goldShare = [](const Bitmap& b) {
    int gold = 0, all = 0;
    for (int y = 5; y < 25; ++y)
      for (int x = 5; x < 251; ++x, ++all) gold += IsGold(b, x, y);
    return static_cast<double>(gold) / all;
  };
  EXPECT_GT(goldShare(Picture(108)), 0.5);
  EXPECT_LT(goldShare(Picture(107)), 0.02);
}

}  // namespace
