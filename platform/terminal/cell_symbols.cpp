#include "platform/terminal/cell_symbols.h"

#include <cmath>

namespace terminal {

namespace {

// Quadrant bits: upper left 1, upper right 2, lower left 4, lower right 8, set where the symbol
// draws the foreground.
constexpr char32_t kSymbols[16] = {U' ',      U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C',
                                   U'\u259E', U'\u259B', U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                   U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

int QuadrantOf(int x, int y, int width, int height) {
  return (x >= width / 2 ? 1 : 0) + (y >= height / 2 ? 2 : 0);
}

int MaskOf(char32_t symbol) {
  for (int mask = 0; mask < 16; ++mask)
    if (kSymbols[mask] == symbol) return mask;
  return 0;
}

struct Sums {
  double n = 0, r = 0, g = 0, b = 0, squares = 0;
  void Add(const Sums& o) { n += o.n, r += o.r, g += o.g, b += o.b, squares += o.squares; }
  // Sum of squared distances from the mean.
  double Spread() const { return n == 0 ? 0 : squares - (r * r + g * g + b * b) / n; }
  uint32_t Mean() const {
    if (n == 0) return 0;
    auto channel = [&](double sum) { return static_cast<uint32_t>(std::lround(sum / n)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
  }
};

}  // namespace

CellSymbol ChooseCellSymbol(const uint8_t* rgb, int stride, int width, int height, bool blankOnly) {
  Sums quadrants[4];
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgb + static_cast<long>(y) * stride + x * 3;
      Sums& q = quadrants[QuadrantOf(x, y, width, height)];
      q.n += 1, q.r += p[0], q.g += p[1], q.b += p[2];
      q.squares += double(p[0]) * p[0] + double(p[1]) * p[1] + double(p[2]) * p[2];
    }
  int best = 0;
  double bestError = 0;
  Sums bestFore, bestBack;
  for (int mask = 0; mask < (blankOnly ? 1 : 16); ++mask) {
    Sums fore, back;
    for (int q = 0; q < 4; ++q) (mask >> q & 1 ? fore : back).Add(quadrants[q]);
    const double error = fore.Spread() + back.Spread();
    // The first of equal choices: the blank and the full block before finer symbols.
    if (mask == 0 || error < bestError - 1e-6) {
      best = mask, bestError = error, bestFore = fore, bestBack = back;
    }
  }
  // The full block is the blank in the foreground colour: the blank is sent instead, which every
  // terminal draws alike.
  if (best == 15) return {U' ', 0, bestFore.Mean()};
  return {kSymbols[best], best == 0 ? 0 : bestFore.Mean(), bestBack.Mean()};
}

double CellSymbolError(const uint8_t* rgb, int stride, int width, int height,
                       const CellSymbol& choice) {
  const int mask = MaskOf(choice.symbol);
  double error = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = rgb + static_cast<long>(y) * stride + x * 3;
      const uint32_t c =
          mask >> QuadrantOf(x, y, width, height) & 1 ? choice.foreground : choice.background;
      const double dr = p[0] - double(c >> 16 & 255), dg = p[1] - double(c >> 8 & 255),
                   db = p[2] - double(c & 255);
      error += dr * dr + dg * dg + db * db;
    }
  return error;
}

}  // namespace terminal
