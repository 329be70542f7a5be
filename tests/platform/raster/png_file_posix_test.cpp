/*
 * Writes images with raster::WritePng and reads them back with libpng itself, so the check does
 * not rest on the project's own reading code. It also covers writes that must report failure.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/raster/png_file.h"

namespace {

// Reads a PNG back as 8-bit RGB with libpng; an empty image when it cannot.
console::Bitmap ReadPng(const std::string& path) {
  // Libpng's simplified reader needs the structure zeroed and its version set before the first
  // call.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  console::Bitmap image;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
  // Set before the size is computed: PNG_IMAGE_SIZE depends on the format, here three bytes a
  // pixel.
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
  return image;
}

TEST(WritePngTest, WrittenImageReadsBackPixelForPixel) {
  console::Bitmap image;
  image.width = 13;
  image.height = 7;
  for (int i = 0; i < image.width * image.height; ++i) {
    image.rgb.insert(image.rgb.end(), {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                                       static_cast<uint8_t>(i * 7)});
  }
  const std::string path = testing::TempDir() + "raster_" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(raster::WritePng(image, path));
  const console::Bitmap back = ReadPng(path);
  // Removed before the comparisons, so a mismatch leaves no file behind.
  std::filesystem::remove(path);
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
