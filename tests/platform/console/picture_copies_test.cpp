#include <gtest/gtest.h>

#include "platform/console/console_host.h"

namespace {

using console::Bitmap;
using console::ConsoleHost;

Bitmap Plain(int w, int h, uint8_t value) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgb.assign(static_cast<size_t>(w) * h * 3, value);
  return b;
}

// The list of copies is what a presenter placing whole pictures works from: as long as what is on
// screen, in drawing order, whatever number of times the screens copy the same pictures again.
TEST(PictureCopiesTest, ListFollowsWhatIsOnScreen) {
  ConsoleHost host(90, 30);
  const Bitmap logo = Plain(256, 256, 10), bar = Plain(256, 30, 20), empty = Plain(256, 30, 30);
  host.DrawPicture(empty, 231, 340, 256, 30);
  for (int i = 0; i < 256; ++i) {
    host.DrawPicture(logo, 231, 70, 256, 256);
    host.DrawPicture(bar, 231, 340, i, 30);
  }
  ASSERT_EQ(host.PictureCopies().size(), 3u);
  EXPECT_EQ(host.PictureCopies()[0].bitmap, &empty);
  EXPECT_EQ(host.PictureCopies()[1].bitmap, &logo);
  EXPECT_EQ(host.PictureCopies()[2].bitmap, &bar);
  EXPECT_EQ(host.PictureCopies()[2].w, 255);

  host.Repaint();
  EXPECT_TRUE(host.PictureCopies().empty());

  // Clipped at the window's edges: the part that shows, and where it starts in the bitmap.
  host.DrawPicture(logo, -10, 400, 256, 256);
  ASSERT_EQ(host.PictureCopies().size(), 1u);
  const auto& copy = host.PictureCopies()[0];
  EXPECT_EQ(copy.x, 0);
  EXPECT_EQ(copy.sourceX, 10);
  EXPECT_EQ(copy.w, 246);
  EXPECT_EQ(copy.h, 80);

  host.Clear();
  EXPECT_TRUE(host.PictureCopies().empty());
}

}  // namespace
