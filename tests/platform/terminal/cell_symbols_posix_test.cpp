// Block symbols chosen without a library: the right symbol and colours for plain cases, and for
// every cell of the program's pictures an error no larger than chafa's with the same symbols.
#include <chafa.h>
#include <gtest/gtest.h>

#include <vector>

#include "assets/embedded_pictures.h"
#include "platform/console/bmp.h"
#include "platform/terminal/cell_symbols.h"

namespace {

using terminal::CellSymbol;

// Colours are packed as 0xRRGGBB, red in the highest byte, so kGold becomes the bytes D4, AF, 37
// in the pixel data.
constexpr uint32_t kGold = 0xD4AF37, kGrey = 0x202020;

// An 8 x 16 cell whose quadrants (upper left, upper right, lower left, lower right) are the
// colours.
std::vector<uint8_t> Quadrants(uint32_t ul, uint32_t ur, uint32_t ll, uint32_t lr) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) {
      const uint32_t c = y < 8 ? (x < 4 ? ul : ur) : (x < 4 ? ll : lr);
      // Pixels go in row by row, three bytes each with no padding, which is why the callers pass a
      // stride of 8 * 3 = 24 bytes.
      rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
  return rgb;
}

TEST(CellSymbols, PlainCellsGetTheirSymbolAndColours) {
  struct Case {
    uint32_t ul, ur, ll, lr;
    CellSymbol expected;
  };
  // The two halves split top and bottom share U+2580 with the colours swapped: the foreground is
  // the colour of the part the symbol covers. With grey above gold it is therefore grey, and no
  // lower half block is expected.
  for (const Case& c : {
           Case{kGrey, kGrey, kGrey, kGrey, {U' ', 0, kGrey}},
           Case{kGold, kGold, kGold, kGold, {U' ', 0, kGold}},  // the full block as a blank
           Case{kGold, kGold, kGrey, kGrey, {U'\u2580', kGold, kGrey}},
           Case{kGrey, kGrey, kGold, kGold, {U'\u2580', kGrey, kGold}},
           Case{kGold, kGrey, kGold, kGrey, {U'\u258C', kGold, kGrey}},
           Case{kGold, kGrey, kGrey, kGrey, {U'\u2598', kGold, kGrey}},
           Case{kGrey, kGold, kGold, kGrey, {U'\u259E', kGold, kGrey}},
       }) {
    const std::vector<uint8_t> rgb = Quadrants(c.ul, c.ur, c.ll, c.lr);
    const CellSymbol chosen = terminal::ChooseCellSymbol(rgb.data(), 8 * 3, 8, 16, false);
    EXPECT_EQ(uint32_t(chosen.symbol), uint32_t(c.expected.symbol)) << std::hex << c.ul << c.lr;
    EXPECT_EQ(chosen.foreground, c.expected.foreground) << std::hex << c.ul << c.lr;
    EXPECT_EQ(chosen.background, c.expected.background) << std::hex << c.ul << c.lr;
    // No cell here has more than two colours, and its symbol follows their edges exactly, so the
    // error must be exactly 0.
    EXPECT_EQ(terminal::CellSymbolError(rgb.data(), 8 * 3, 8, 16, chosen), 0);
  }
  // Where the symbols are drawn two columns wide: the blank in the cell's mean colour.
  const std::vector<uint8_t> half = Quadrants(0xFFFFFF, 0xFFFFFF, 0, 0);
  const CellSymbol blank = terminal::ChooseCellSymbol(half.data(), 8 * 3, 8, 16, true);
  EXPECT_EQ(uint32_t(blank.symbol), uint32_t(U' '));
  // Half the pixels are 255 and half 0; their mean, 127.5, is expected rounded up to 128, which is
  // 0x80.
  EXPECT_EQ(blank.background, 0x808080u);
}

// chafa's choice for one cell, with the symbols ours chooses among, in true colour.
CellSymbol ChafaChoice(ChafaSymbolMap* symbols, const uint8_t* rgb, int stride) {
  // A canvas of one cell of 8 x 16 pixels takes the 8 x 16 source pixel for pixel, so no scaling
  // blurs the comparison.
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, 1, 1);
  chafa_canvas_config_set_cell_geometry(config, 8, 16);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_symbol_map(config, symbols);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb, 8, 16, stride);
  gint fg = 0, bg = 0;
  chafa_canvas_get_colors_at(canvas, 0, 0, &fg, &bg);
  // chafa reports a transparent colour as -1; the mask keeps the 24 colour bits, the form
  // CellSymbol's colours have here.
  const CellSymbol choice{chafa_canvas_get_char_at(canvas, 0, 0), uint32_t(fg) & 0xFFFFFF,
                          uint32_t(bg) & 0xFFFFFF};
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return choice;
}

TEST(CellSymbols, ThePicturesShowNoWorseThanChafaShowsThem) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_SPACE | CHAFA_SYMBOL_TAG_SOLID |
                                            CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD));
  // Removal acts on what the map already holds, so it has to follow the adding by tags.
  chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
  double ours = 0, theirs = 0;
  int cells = 0, worse = 0;
  for (int id : {105, 106, 108, 114, 126, 130, 132, 134, 135, 136, 137}) {
    const console::Bitmap picture = *console::DecodeBmp(EmbeddedPicture(id));
    const int stride = picture.width * 3;
    // Only whole cells are compared: in a picture 30 pixels wide x stops at 16, and the last 6
    // columns are left out.
    for (int y = 0; y + 16 <= picture.height; y += 16)
      for (int x = 0; x + 8 <= picture.width; x += 8) {
        const uint8_t* cell = picture.Pixel(x, y);
        // Both choices are measured by the same CellSymbolError, whatever measure chafa uses
        // inside to choose.
        const double mine = terminal::CellSymbolError(
            cell, stride, 8, 16, terminal::ChooseCellSymbol(cell, stride, 8, 16, false));
        const double chafa =
            terminal::CellSymbolError(cell, stride, 8, 16, ChafaChoice(symbols, cell, stride));
        ours += mine, theirs += chafa, ++cells;
        // The margin keeps floating-point rounding from counting a tie as worse.
        worse += mine > chafa + 1e-6;
      }
  }
  chafa_symbol_map_unref(symbols);
  // Guards against a pass with hardly any cells compared. A failed ASSERT returns at once, so the
  // symbol map is released before it.
  ASSERT_GT(cells, 1000);
  EXPECT_EQ(worse, 0) << "cells shown worse than chafa shows them, of " << cells;
  EXPECT_LE(ours, theirs);
  RecordProperty("error_ours_vs_chafa", std::to_string(ours / theirs));
}

}  // namespace
