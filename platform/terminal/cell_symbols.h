#pragma once
// Block symbols for pictures without a library: for the pixels of one cell, the symbol among the
// blank, the full block, the four halves and the quadrant blocks (U+2580 to U+259F), and the two
// colours, that show the pixels with the least squared error. Each symbol splits the cell into
// quadrants drawn in the foreground and quadrants drawn in the background; for a split the best
// colours are the means of each side, so trying all sixteen splits gives the best choice among
// these symbols. Where the terminal draws these symbols two columns wide, only the blank is used.
#include <cstdint>

namespace terminal {

struct CellSymbol {
  char32_t symbol = U' ';
  uint32_t foreground = 0;  // 0xRRGGBB
  uint32_t background = 0;
};

// `rgb` is the cell's top-left pixel in a picture of `stride` bytes a row, 3 bytes a pixel; the
// cell is `width` x `height` pixels (even sizes split evenly; an odd one gives the lower and right
// quadrants the extra row or column).
CellSymbol ChooseCellSymbol(const uint8_t* rgb, int stride, int width, int height, bool blankOnly);

// The squared error of showing the cell with `choice`, for comparing painters.
double CellSymbolError(const uint8_t* rgb, int stride, int width, int height,
                       const CellSymbol& choice);

}  // namespace terminal
