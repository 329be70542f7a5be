#pragma once
#include <array>
#include <cstdint>

// The colours of the console's text attributes, as the console window shows them.
namespace raster {

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

// The legacy console palette: foreground colours of attributes 0-15 (the background is black).
constexpr std::array<Rgb, 16> kPalette = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

// Colour of an attribute's foreground; only the low four bits count.
constexpr Rgb Foreground(uint8_t attr) { return kPalette[attr & 0x0F]; }

}  // namespace raster
