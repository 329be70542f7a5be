#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Pictures scaled from the console's 8 x 16 cells to the terminal's own, for the painters.
namespace terminal {

// Scales an image of `channels` bytes per pixel to dw x dh by averaging the area each new pixel
// covers: whole source pixels when enlarging by a whole factor, a fair mean when shrinking.
// `stride` is the distance in bytes between source rows.
std::vector<uint8_t> ScaleArea(const uint8_t* src, int sw, int sh, size_t stride, int channels,
                               int dw, int dh);

// The part [dx, dx + w) x [dy, dy + h) of what ScaleArea would give for the whole image, the same
// pixels, at the cost of that part alone.
std::vector<uint8_t> ScaleAreaPart(const uint8_t* src, int sw, int sh, size_t stride, int channels,
                                   int dw, int dh, int dx, int dy, int w, int h);

// A pixel length measured in console pixels (8 x 16 cells) on a terminal whose cells are
// `terminalCell` pixels wide (or high) instead of `consoleCell`.
inline int ToTerminalPixels(int consolePixels, int terminalCell, int consoleCell) {
  return static_cast<int>((static_cast<long long>(consolePixels) * terminalCell + consoleCell / 2) /
                          consoleCell);
}

}  // namespace terminal
