#pragma once
#include <cstdint>

// GNU Unifont glyphs of every character the console can show, taken in at build time
// (tables/unifont_glyphs.h). A glyph half is 16 rows of 8 pixels, bit 7 the leftmost pixel.
namespace raster {

// The glyph of a one-byte cell; a byte that is not printable ASCII shows '?'.
const uint8_t* NarrowGlyph(uint8_t byte);

// Half 0 (left cell) or 1 (right cell) of the glyph of a two-byte code page 949 character;
// nullptr when the pair is not a character.
const uint8_t* WideGlyphHalf(uint8_t lead, uint8_t trail, int half);

}  // namespace raster
