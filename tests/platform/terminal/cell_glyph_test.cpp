#include "platform/terminal/cell_glyph.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/cp949.h"

namespace {

using terminal::AmbiguousWidth;

// What a two-column console character becomes in a terminal that draws ambiguous characters
// narrow, and in one that draws them wide.
TEST(CellGlyphTest, TwoColumnCharactersFillTheirSecondColumnWhenDrawnNarrow) {
  struct Case {
    const char* character;
    const char* narrow;
    const char* wide;
  };
  const Case cases[] = {
      {"━", "━━", "━"},   {"┏", "┏━", "┏"},   {"┓", "┓ ", "┓"},   {"┃", "┃ ", "┃"},
      {"┣", "┣━", "┣"},   {"╋", "╋━", "╋"},   {"┫", "┫ ", "┫"},   {"┗", "┗━", "┗"},
      {"┛", "┛ ", "┛"},   {"┳", "┳━", "┳"},   {"┻", "┻━", "┻"},   {"─", "──", "─"},
      {"┌", "┌─", "┌"},   {"■", "■ ", "■"},   {"·", "· ", "·"},   {"★", "★ ", "★"},
      {"가", "가", "가"}, {"　", "　", "　"}, {"Ａ", "Ａ", "Ａ"},
  };
  for (const Case& c : cases) {
    const std::string bytes = cp949::FromUtf8(c.character);
    ASSERT_EQ(bytes.size(), 2u) << c.character;
    const auto lead = static_cast<uint8_t>(bytes[0]), trail = static_cast<uint8_t>(bytes[1]);
    EXPECT_EQ(terminal::DoubleGlyph(lead, trail, AmbiguousWidth::Narrow).utf8, c.narrow)
        << c.character;
    EXPECT_EQ(terminal::DoubleGlyph(lead, trail, AmbiguousWidth::Wide).utf8, c.wide) << c.character;
    EXPECT_EQ(terminal::DoubleGlyph(lead, trail, AmbiguousWidth::Narrow).columns, 2);
  }
  // An invalid pair and control bytes never come out as themselves.
  EXPECT_EQ(terminal::DoubleGlyph(0xA1, 0x20, AmbiguousWidth::Narrow).utf8, "??");
  for (int b : {0x00, 0x07, 0x1B, 0x7F, 0x80, 0x9B, 0xFF})
    EXPECT_EQ(terminal::SingleGlyph(static_cast<uint8_t>(b)).utf8, "?");
}

// Free text (a title, a box) loses every control character, however it is spelt in UTF-8.
TEST(CellGlyphTest, SafeTextDropsControlsOfBothSets) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"Tarvelin v1.0", "Tarvelin v1.0"},
      {"a\x1B]2;x\x07"
       "b",
       "a]2;xb"},
      {"\xC2\x9B"
       "31m\xC2\x9D",
       "31m"},  // C1 CSI and OSC as UTF-8
      {"\xC0\x9B"
       "x",
       "x"},  // nor an overlong ESC
      {"tab\there", "tab here"},
      {"line\nbreak", "linebreak"},
      {"\xE2\x80\xAE"
       "evil",
       "evil"},  // no reordering of what follows
      {"스펙", "스펙"},
  };
  for (const Case& c : cases) EXPECT_EQ(terminal::ToUtf8(terminal::SafeText(c.in)), c.out) << c.in;
  EXPECT_EQ(terminal::ToUtf8(terminal::SafeText("a\nb", true)), "a\nb");
}

}  // namespace
