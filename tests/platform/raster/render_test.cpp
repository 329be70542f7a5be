/*
 * Checks the software renderer by drawing small consoles and comparing the image pixel by pixel
 * with glyphs read from the installed Unifont file. A test writes CP949 bytes into a ConsoleHost,
 * renders it, then hands the image and the glyph to ExpectGlyph, which works in pixels, with a
 * cell 8 wide and 16 high. The later tests take a full RenderFrame as the reference instead, and
 * check that RenderCells repaints exactly the cells it was asked for.
 */
#include "platform/raster/render.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/bitmap.h"
#include "platform/console/console_host.h"

namespace {

using RgbTriple = std::array<uint8_t, 3>;
constexpr RgbTriple kBlack = {0, 0, 0};

// A glyph as the font package has it: 16 rows, bit (width - 1) the leftmost pixel.
struct UnifontGlyph {
  int width = 0;
  std::vector<uint32_t> rows;
  // Column 0 is the highest bit: in an 8-pixel glyph x = 0 shifts by 7 and x = 7 by 0. Callers
  // keep x below width and y below 16.
  bool On(int x, int y) const { return (rows[y] >> (width - 1 - x)) & 1; }
};

// Read straight from the installed font, so the expected pixels do not come from our own table.
UnifontGlyph ReadUnifont(char32_t c) {
  std::ifstream in("/usr/share/unifont/unifont.hex");
  std::ostringstream key;
  key << std::uppercase << std::hex;
  // The width holds for the next number written only, so it is set just before the code point:
  // U+0041 becomes the prefix "0041:".
  key.width(4);
  key.fill('0');
  key << static_cast<unsigned>(c);
  const std::string prefix = key.str() + ":";
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string hex = line.substr(prefix.size(), 64);
    UnifontGlyph glyph;
    // The digits are shared evenly by 16 rows: 32 digits give 2 a row and a width of 8, 64 digits
    // give 4 a row and a width of 16.
    const size_t digits = hex.size() / 16;
    glyph.width = static_cast<int>(digits * 4);
    for (int r = 0; r < 16; ++r)
      glyph.rows.push_back(std::stoul(hex.substr(r * digits, digits), nullptr, 16));
    return glyph;
  }
  // Reached also when the font file cannot be opened. The glyph returned has width 0, so
  // ExpectGlyph compares nothing, and this failure is what makes the test fail.
  ADD_FAILURE() << "no glyph in unifont.hex for " << prefix;
  return {};
}

RgbTriple PixelAt(const console::Bitmap& image, int x, int y) {
  const uint8_t* p = image.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

// Expects the glyph at pixel (px, py), `scale` image pixels per glyph pixel across, lit pixels in
// `on`.
void ExpectGlyph(const console::Bitmap& image, int px, int py, const UnifontGlyph& glyph, int scale,
                 RgbTriple on) {
  // Only columns are scaled: at scale 2, image columns 0 and 1 both read glyph column 0, while
  // each row is compared once. Unlit pixels must be black, so stray pixels inside the box fail
  // too. A failed ASSERT leaves this helper, not the test that called it.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < glyph.width * scale; ++x) {
      ASSERT_EQ(PixelAt(image, px + x, py + y), glyph.On(x / scale, y) ? on : kBlack)
          << "at pixel (" << x << ", " << y << ") of the glyph";
    }
  }
}

TEST(RenderFrameTest, FrameIsTheWindowAtEightBySixteenPixelsACell) {
  console::ConsoleHost host(90, 30);
  const console::Bitmap image = raster::RenderFrame(host);
  EXPECT_EQ(image.width, 720);
  EXPECT_EQ(image.height, 480);
  // Three bytes a pixel with no padding at the row ends.
  ASSERT_EQ(image.rgb.size(), 720u * 480u * 3u);
  for (uint8_t v : image.rgb) ASSERT_EQ(v, 0) << "a blank console is black";
}

TEST(RenderFrameTest, AsciiGlyphIsUnifontsInItsAttributesColour) {
  console::ConsoleHost host(10, 3);
  host.SetCursorPosition(2, 1);
  host.SetAttribute(10);
  host.Write("A");
  const console::Bitmap image = raster::RenderFrame(host);
  // Cell (2, 1) starts at pixel (16, 16).
  ExpectGlyph(image, 2 * 8, 16, ReadUnifont(U'A'), 1, {0, 255, 0});
}

TEST(RenderFrameTest, EveryAttributeHasItsLegacyConsoleColour) {
  // Bit 1 adds blue, 2 green and 4 red, at 128, or at 255 once 8 is added: 3 is {0, 128, 128} and
  // 11 is {0, 255, 255}. The greys break the pattern: 7 is 192 and 8 is 128.
  constexpr RgbTriple kExpected[16] = {
      {0, 0, 0},     {0, 0, 128},     {0, 128, 0},     {0, 128, 128},   {128, 0, 0}, {128, 0, 128},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255},     {0, 255, 0}, {0, 255, 255},
      {255, 0, 0},   {255, 0, 255},   {255, 255, 0},   {255, 255, 255},
  };
  console::ConsoleHost host(16,
                            2);  // a second row, so that filling the first does not scroll it away
  for (uint8_t attr = 0; attr < 16; ++attr) {
    host.SetAttribute(attr);
    host.Write("#");
  }
  const console::Bitmap image = raster::RenderFrame(host);
  const UnifontGlyph hash = ReadUnifont(U'#');
  for (int attr = 0; attr < 16; ++attr) {
    SCOPED_TRACE(attr);
    // Attribute 0 is black on black, so its cell is expected to be black throughout.
    ExpectGlyph(image, attr * 8, 0, hash, 1, kExpected[attr]);
  }
}

TEST(RenderFrameTest, HangulSyllableFillsTwoCellsWithItsWideGlyph) {
  console::ConsoleHost host(10, 3);
  host.SetCursorPosition(3, 2);
  host.SetAttribute(14);
  host.Write("\xB0\xA1");  // 가
  const console::Bitmap image = raster::RenderFrame(host);
  const UnifontGlyph ga = ReadUnifont(U'가');
  // A width of 16 shows that the glyph fills both cells by itself, so it is compared at scale 1.
  ASSERT_EQ(ga.width, 16);
  ExpectGlyph(image, 3 * 8, 2 * 16, ga, 1, {255, 255, 0});
}

// Unifont draws these 8 pixels wide although they take two cells: each is doubled so that it
// fills both cells and lines join their neighbours'.
TEST(RenderFrameTest, NarrowGlyphOfATwoCellCharacterIsDoubled) {
  struct Case {
    const char* cp949;
    char32_t unicode;
  };
  const Case cases[] = {
      {"\xA6\xAC", U'━'}, {"\xA6\xAD", U'┃'}, {"\xA1\xE1", U'■'},
      {"\xA1\xA4", U'·'}, {"\xA1\xDA", U'★'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<unsigned>(c.unicode));
    console::ConsoleHost host(6, 1);
    host.SetAttribute(15);
    // Written twice to show that the second copy starts right after the first, at cell 2, which is
    // pixel 16. The four cells fit in the row of six.
    host.Write(std::string(c.cp949) + c.cp949);
    const console::Bitmap image = raster::RenderFrame(host);
    const UnifontGlyph glyph = ReadUnifont(c.unicode);
    ASSERT_EQ(glyph.width, 8);
    ExpectGlyph(image, 0, 0, glyph, 2, {255, 255, 255});
    ExpectGlyph(image, 16, 0, glyph, 2, {255, 255, 255});
  }
}

TEST(RenderFrameTest, HeavyHorizontalLineJoinsAcrossCharacters) {
  console::ConsoleHost host(6, 2);
  host.Write("\xA6\xAC\xA6\xAC\xA6\xAC");  // ━━━ fills the first row
  const console::Bitmap image = raster::RenderFrame(host);
  const UnifontGlyph line = ReadUnifont(U'━');
  for (int y = 0; y < 16; ++y) {
    // The leftmost column tells which rows belong to the line. Those rows must be lit over all 48
    // pixels, 3 characters of 16, so a gap where two characters meet fails.
    if (!line.On(0, y)) continue;
    for (int x = 0; x < 48; ++x)
      ASSERT_EQ(PixelAt(image, x, y), (RgbTriple{192, 192, 192})) << x << "," << y;
  }
}

TEST(RenderFrameTest, PicturesCoverCellsOnlyWhereTheyLie) {
  console::ConsoleHost host(4, 2);
  host.SetAttribute(15);
  host.Write("\xA1\xE1\xA1\xE1");  // ■■: lit pixels in every column of the first row of cells
  console::Bitmap picture;
  picture.width = 5;
  picture.height = 7;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    // Green carries the pixel's index, 0 to 34, so a shifted or transposed picture shows up as a
    // wrong colour.
    picture.rgb.insert(picture.rgb.end(), {10, static_cast<uint8_t>(i), 200});
  }
  // The picture covers x 6 to 10 and y 8 to 14, which crosses the cell edge at x = 8, so two cells
  // are each covered only in part.
  host.DrawPicture(picture, 6, 8, picture.width, picture.height);

  const console::Bitmap image = raster::RenderFrame(host);
  // The same text without the picture gives the expected pixels outside it.
  const console::Bitmap textOnly = [&] {
    console::ConsoleHost plain(4, 2);
    plain.SetAttribute(15);
    plain.Write("\xA1\xE1\xA1\xE1");
    return raster::RenderFrame(plain);
  }();
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const bool under = x >= 6 && x < 11 && y >= 8 && y < 15;
      // Pixel (7, 9), for example, is picture pixel (9 - 8) * 5 + (7 - 6) = 6.
      const RgbTriple expected =
          under ? RgbTriple{10, static_cast<uint8_t>((y - 8) * 5 + (x - 6)), 200}
                : PixelAt(textOnly, x, y);
      ASSERT_EQ(PixelAt(image, x, y), expected) << "at (" << x << ", " << y << ")";
    }
  }
}

// A console with a bit of everything: text in several colours, two-byte characters and a picture.
void FillBusyConsole(console::ConsoleHost& host) {
  const char* lines[] = {
      "\xA6\xAE\xA6\xAC\xA6\xAC\xA6\xAF Tarvelin",  // ┏━━┓
      "\xC7\xD1\xB1\xB9\xBE\xEE abc \xA1\xDA 123",  // 한국어 abc ★ 123
      " \xB0\xA1\xB3\xAA\xB4\xD9 ~!@#$%^&*()",      // 가나다 ...
  };
  // Each line is shorter than the 24 columns its callers use, and eight line ends leave the cursor
  // on the last of nine rows, so nothing wraps or scrolls. The attributes are the odd ones, 1 to
  // 15.
  for (int i = 0; i < 8; ++i) {
    host.SetAttribute(static_cast<uint8_t>(i * 2 + 1));
    host.Write(lines[i % 3]);
    host.Write("\n");
  }
  console::Bitmap picture;
  picture.width = 37;
  picture.height = 21;
  for (int i = 0; i < picture.width * picture.height; ++i) {
    picture.rgb.insert(picture.rgb.end(),
                       {static_cast<uint8_t>(i), 77, static_cast<uint8_t>(i / 3)});
  }
  // Covers x 29 to 65 and y 40 to 60, starting and ending inside cells, so rectangles of cells cut
  // through it.
  host.DrawPicture(picture, 29, 40, picture.width, picture.height);
}

TEST(RenderCellsTest, ARectangleOfCellsEqualsTheSameRegionOfTheFrame) {
  console::ConsoleHost host(24, 9);
  FillBusyConsole(host);
  const console::Bitmap frame = raster::RenderFrame(host);

  struct Rect {
    int x0, y0, x1, y1;
  };
  // Edges that split two-byte characters, a rectangle of one cell, and the whole console.
  const Rect rects[] = {{1, 0, 4, 3}, {3, 1, 10, 5}, {0, 1, 1, 2}, {5, 2, 6, 3}, {0, 0, 24, 9}};
  for (const Rect& r : rects) {
    SCOPED_TRACE(testing::Message() << r.x0 << "," << r.y0 << " - " << r.x1 << "," << r.y1);
    console::Bitmap image;
    image.width = frame.width;
    image.height = frame.height;
    // No pixel of the frame can be this grey: the picture's green is 77 and the text colours use
    // 0, 128, 192 and 255. A pixel painted outside the rectangle therefore shows.
    image.rgb.assign(frame.rgb.size(), 0x55);
    raster::RenderCells(host, image, r.x0, r.y0, r.x1, r.y1);
    for (int y = 0; y < frame.height; ++y) {
      for (int x = 0; x < frame.width; ++x) {
        const bool inside = x >= r.x0 * 8 && x < r.x1 * 8 && y >= r.y0 * 16 && y < r.y1 * 16;
        ASSERT_EQ(PixelAt(image, x, y),
                  inside ? PixelAt(frame, x, y) : (RgbTriple{0x55, 0x55, 0x55}))
            << "at (" << x << ", " << y << ")";
      }
    }
  }
}

TEST(RenderCellsTest, RectangleIsClippedToTheConsoleAndImageIsSizedToIt) {
  console::ConsoleHost host(24, 9);
  FillBusyConsole(host);
  // Left without a size, so RenderCells has to give it one.
  console::Bitmap image;
  raster::RenderCells(host, image, -3, -2, 100, 50);
  const console::Bitmap frame = raster::RenderFrame(host);
  EXPECT_EQ(image.width, frame.width);
  EXPECT_EQ(image.height, frame.height);
  EXPECT_EQ(image.rgb, frame.rgb);
}

}  // namespace
