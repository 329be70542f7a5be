/*
 * Checks that raster::WritePng keeps the size and each pixel of an image, by reading the written
 * file back, and that it reports failure for an unusable path or an empty image.
 */
#include "platform/raster/png_file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/png_picture.h"
#include "tests/support/scratch_folder.h"

namespace {

TEST(WritePngTest, WrittenImageReadsBackPixelForPixel) {
  console::Bitmap image;
  image.width = 13;
  image.height = 7;
  // The 91 pixels get differing channels, so swapped colours or shifted rows would show; the casts
  // wrap, as at i = 86, where 258 becomes 2.
  for (int i = 0; i < image.width * image.height; ++i) {
    image.rgb.insert(image.rgb.end(), {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                                       static_cast<uint8_t>(i * 7)});
  }
  const testing_support::ScratchFolder folder("raster");
  const std::string path = folder / "written.png";
  ASSERT_TRUE(raster::WritePng(image, path));
  const console::Bitmap back = testing_support::ReadPngFile(path);
  EXPECT_EQ(back.width, image.width);
  EXPECT_EQ(back.height, image.height);
  EXPECT_EQ(back.rgb, image.rgb);
}

TEST(WritePngTest, FailsWhereNoFileCanBeMade) {
  console::Bitmap image;
  image.width = 1;
  image.height = 1;
  image.rgb = {1, 2, 3};
  EXPECT_FALSE(raster::WritePng(image, testing::TempDir() + "no_such_folder/x.png"));
  EXPECT_FALSE(raster::WritePng(console::Bitmap{}, testing::TempDir() + "empty.png"));
}

}  // namespace
