#include "platform/raster/glyphs.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/console/cp949.h"
#include "tables/unifont_glyphs.h"

namespace raster {

namespace {

// Glyph index of each two-byte code (lead << 8 | trail), found once through cp949::ToUnicode so
// that the pictures agree with the text the presenters read: 0 not looked up yet, -1 none,
// otherwise the index plus one. Zero-initialised, so it costs nothing before the first use.
std::array<std::atomic<int32_t>, 65536> wideIndex;

int32_t FindWide(uint8_t lead, uint8_t trail) {
  const char32_t c = cp949::ToUnicode(lead, trail);
  const char32_t* end = unifont::kWideCodes + unifont::kWideCount;
  const char32_t* found = std::lower_bound(unifont::kWideCodes, end, c);
  if (c == 0 || found == end || *found != c) return -1;
  return static_cast<int32_t>(found - unifont::kWideCodes) + 1;
}

}  // namespace

const uint8_t* NarrowGlyph(uint8_t byte) {
  if (byte < unifont::kFirstNarrow || byte > unifont::kLastNarrow) byte = '?';
  return unifont::kNarrowGlyphs[byte - unifont::kFirstNarrow];
}

const uint8_t* WideGlyphHalf(uint8_t lead, uint8_t trail, int half) {
  std::atomic<int32_t>& slot = wideIndex[lead << 8 | trail];
  int32_t index = slot.load(std::memory_order_relaxed);
  if (index == 0) {
    index = FindWide(lead, trail);
    slot.store(index, std::memory_order_relaxed);
  }
  return index < 0 ? nullptr : unifont::kWideGlyphs[index - 1][half];
}

}  // namespace raster
