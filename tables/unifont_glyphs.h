#pragma once
#include <cstdint>

// GNU Unifont glyphs of every character the console can show, generated at build time
// (tables/unifont_glyphs_generator.cpp). A glyph half is 16 rows of 8 pixels, bit 7 the leftmost
// pixel.
namespace raster::unifont {

// One-cell glyphs: printable ASCII.
constexpr char32_t kFirstNarrow = 0x20;
constexpr char32_t kLastNarrow = 0x7E;
constexpr int kNarrowCount = kLastNarrow - kFirstNarrow + 1;
extern const uint8_t kNarrowGlyphs[kNarrowCount][16];

// Two-cell glyphs: every two-byte character of code page 949, codes ascending. An 8-wide
// Unifont glyph is stored doubled horizontally so that it fills both cells.
extern const int kWideCount;
extern const char32_t kWideCodes[];
extern const uint8_t kWideGlyphs[][2][16];

}  // namespace raster::unifont
