#pragma once
#include <cstdint>
#include <string>

// Pictures as sixel images, for terminals that show sixel graphics.
namespace terminal {

// A sixel image (DCS ... ST) of w x h pixels: `rgb` 3 bytes a pixel, `mask` one byte a pixel, 0
// where nothing is to be drawn (those pixels stay as they were: P2 = 1). At most `colours`
// palette registers, chosen for this image by median cut.
std::string EncodeSixel(const uint8_t* rgb, const uint8_t* mask, int w, int h, int colours);

}  // namespace terminal
