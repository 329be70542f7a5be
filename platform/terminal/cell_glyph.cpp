/*
 * Turns code page 949 bytes and UTF-8 text into what a terminal can show, keeping count of
 * columns. Grid cells go through SingleGlyph or DoubleGlyph, whose text fills one or two columns.
 * Free text takes another path: SafeText decodes and cleans it, WrapText breaks it by the widths
 * ColumnsOf gives, and ToUtf8 encodes it again.
 */
#include "platform/terminal/cell_glyph.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/console/cp949.h"

namespace terminal {

namespace {

// Ranges drawn two columns wide by every terminal; together they hold every two-byte character
// of code page 949 that is not of ambiguous width.
constexpr std::array<std::pair<char32_t, char32_t>, 11> kWideRanges = {{
    {0x1100, 0x115F},
    {0x2E80, 0x303E},
    {0x3041, 0x33FF},
    {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},
    {0xA960, 0xA97F},
    {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F},
    {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},
}};

// The right arm of each box-drawing character U+2500..U+254B: 0 none, 1 light, 2 heavy.
constexpr std::string_view kRightArm =
    "1200120012001212000012120000121112220000000011221122112211221122111121222122";

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

}  // namespace

bool IsWide(char32_t c) {
  for (const auto& [first, last] : kWideRanges)
    if (c >= first && c <= last) return true;
  return false;
}

// Fills the second column of a box-drawing character drawn narrow, so that lines join: U+250C has
// '1' at index 12 and gives a light line, U+2510 has '0' at 16 and gives a blank.
char32_t RightContinuation(char32_t c) {
  if (c >= 0x2500 && c < 0x2500 + kRightArm.size()) {
    switch (kRightArm[c - 0x2500]) {
      case '1': return U'─';
      case '2': return U'━';
      default: return U' ';
    }
  }
  return U' ';
}

Glyph SingleGlyph(uint8_t byte) {
  return Glyph{std::string(1, byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '?'), 1};
}

Glyph DoubleGlyph(uint8_t lead, uint8_t trail, AmbiguousWidth ambiguous) {
  const char32_t c = cp949::ToUnicode(lead, trail);
  Glyph glyph{"", 2};
  // Two question marks keep the promised width of 2 when the pair gives no printable character
  // beyond ASCII.
  if (c == 0 || IsControl(c) || c < 0x80) {
    glyph.utf8 = "??";
  } else if (IsWide(c) || ambiguous == AmbiguousWidth::Wide) {
    cp949::AppendUtf8(glyph.utf8, c);
  } else {
    cp949::AppendUtf8(glyph.utf8, c);
    cp949::AppendUtf8(glyph.utf8, RightContinuation(c));
  }
  return glyph;
}

int ColumnsOf(char32_t c, AmbiguousWidth ambiguous) {
  if (c < 0x80) return 1;
  if (IsWide(c)) return 2;
  return ambiguous == AmbiguousWidth::Wide ? 2 : 1;
}

// Without `keepLineBreaks` a line feed is dropped as a control character, not turned into a blank.
// Zero-width characters must go because ColumnsOf counts at least 1 for each.
std::u32string SafeText(std::string_view utf8, bool keepLineBreaks) {
  std::u32string out;
  for (size_t pos = 0; pos < utf8.size();) {
    const char32_t c = cp949::DecodeUtf8(utf8, pos);
    if (c == U'\n' && keepLineBreaks)
      out += c;
    else if (c == U'\t')
      out += U' ';
    else if (!IsControl(c) && !(c >= 0x200B && c <= 0x200F) && !(c >= 0x202A && c <= 0x202E) &&
             c != 0xFEFF)
      out += c;
  }
  return out;
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) cp949::AppendUtf8(out, c);
  return out;
}

int Columns(std::u32string_view text, AmbiguousWidth ambiguous) {
  int n = 0;
  for (char32_t c : text) n += ColumnsOf(c, ambiguous);
  return n;
}

std::vector<std::u32string> WrapText(const std::u32string& text, int columns,
                                     AmbiguousWidth ambiguous) {
  std::vector<std::u32string> lines;
  size_t start = 0;
  // `<=` lets an empty text, or one ending in a line feed, still yield a last empty line.
  while (start <= text.size()) {
    size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    do {
      int used = 0;
      size_t cut = 0, lastBlank = std::u32string::npos;
      while (cut < paragraph.size() && used + ColumnsOf(paragraph[cut], ambiguous) <= columns) {
        if (paragraph[cut] == U' ') lastBlank = cut;
        used += ColumnsOf(paragraph[cut], ambiguous);
        ++cut;
      }
      // Breaks at the last blank that fitted: "ab cdef" in 5 columns stops at 5, goes back to 2
      // and gives "ab", then "cdef".
      if (cut < paragraph.size() && lastBlank != std::u32string::npos && lastBlank > 0)
        cut = lastBlank;
      // A character wider than the whole line is taken anyway; otherwise the loop would never end.
      if (cut == 0 && !paragraph.empty()) cut = 1;
      lines.push_back(paragraph.substr(0, cut));
      paragraph.erase(0, cut);
      while (!paragraph.empty() && paragraph[0] == U' ') paragraph.erase(0, 1);
    } while (!paragraph.empty());
    start = end + 1;
  }
  return lines;
}

}  // namespace terminal
