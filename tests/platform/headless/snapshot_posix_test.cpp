// What a snap leaves behind: the rows as UTF-8 text and the window's pixels.
#include <gtest/gtest.h>

#include "platform/console/console_host.h"
#include "platform/console/cp949.h"
#include "platform/headless/snapshot.h"
#include "tests/support/headless_run.h"

namespace {

using testing_support::PixelAt;

TEST(SnapshotText, RowsInUtf8WithTrailingBlanksRemoved) {
  console::ConsoleHost host(12, 3);
  host.Write(cp949::FromUtf8("가 b  \n┃x"));
  EXPECT_EQ(headless::SnapshotText(host), "가 b\n┃x\n\n");
}

// Counts the pixels of the colour inside a rectangle of cells.
int PixelsOfColour(const console::Bitmap& png, int column, int row, int columns,
                   raster::Rgb colour) {
  int n = 0;
  for (int y = row * 16; y < row * 16 + 16; ++y)
    for (int x = column * 8; x < (column + columns) * 8; ++x) n += PixelAt(png, x, y) == colour;
  return n;
}

// The menu prints Korean and Latin text in four colours and copies nine pictures: the snapshot
// shows each in its place and colour, and nothing of a colour where it was not printed.
TEST(SnapshotPng, ShowsTextInItsColoursAndPicturesOverTheCells) {
  testing_support::HeadlessFolder folder;
  const auto result = folder.Run("snap menu\n");
  ASSERT_EQ(result.status, 0) << result.errors;
  const auto rows = result.SnapRows("menu");
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_NE(rows[5].find("Tarvelin v1.0"), std::string::npos);
  EXPECT_NE(rows[9].find("각 버튼 위에 마우스를 올려 보세요"), std::string::npos);

  const console::Bitmap png = result.SnapPng("menu");
  const raster::Rgb green{0, 255, 0}, cyan{0, 255, 255}, white{255, 255, 255}, grey{192, 192, 192};
  EXPECT_GT(PixelsOfColour(png, 29, 5, 13, green), 100);  // the title line
  EXPECT_GT(PixelsOfColour(png, 28, 9, 33, cyan), 300);   // the hint, Hangul glyphs
  EXPECT_GT(PixelsOfColour(png, 42, 7, 6, white), 50);    // the heading
  EXPECT_GT(PixelsOfColour(png, 20, 1, 50, grey), 300);   // the top of the frame
  EXPECT_EQ(PixelsOfColour(png, 29, 5, 13, cyan), 0);
  EXPECT_EQ(PixelsOfColour(png, 22, 12, 46, green) + PixelsOfColour(png, 22, 12, 46, white), 0);

  // The first button's picture is at (25, 25): gold pixels there, none in the empty margin.
  const raster::Rgb inside = PixelAt(png, 25 + 64, 25 + 64), margin = PixelAt(png, 4, 4);
  EXPECT_EQ(margin, (raster::Rgb{0, 0, 0}));
  EXPECT_NE(inside, margin);
}

}  // namespace
