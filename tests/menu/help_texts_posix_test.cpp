/*
 * Checks how help texts get from a file of line pairs into the shared helpTextSlots, and how a
 * text is then cut into output rows. Loading reads two pieces for each slot and keeps the second,
 * or the first when no second follows. The fixture writes a file, loads it and copies the slots
 * out before closing. The row tests need no file: they call HelpRowEnd repeatedly, each time from
 * the end of the row before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/help_texts.h"
#include "tests/support/headless_run.h"

namespace {

// "drop K" and "help K" line pairs for slots `from` to `to` - 1, with CR LF line ends.
std::string Pairs(int from, int to) {
  std::string bytes;
  for (int k = from; k < to; ++k)
    bytes += "drop " + std::to_string(k) + "\r\nhelp " + std::to_string(k) + "\r\n";
  return bytes;
}

// Fills from slot 0 and leaves the rest empty, as a short file must. There is no bounds check, so
// the list must not be longer than the slots.
HelpTextSlots Slots(std::vector<std::string> filled) {
  HelpTextSlots slots;
  for (size_t k = 0; k < filled.size(); ++k) slots[k] = filled[k];
  return slots;
}

// Gives each test its own folder, so a menuinfo.dat written by one test is not found by another.
class HelpTextFile : public ::testing::Test {
 protected:
  HelpTextSlots Load(const std::string& bytes) {
    folder_.WriteFile("menuinfo.dat", bytes);
    LoadHelpTexts(folder_.path() / "menuinfo.dat");
    // Copied before CloseHelpTexts, so that the result does not depend on what closing does to the
    // shared slots.
    HelpTextSlots slots = helpTextSlots;
    CloseHelpTexts();
    return slots;
  }
  testing_support::HeadlessFolder folder_;
};

TEST_F(HelpTextFile, EachSlotKeepsTheSecondLineOfItsPair) {
  const std::string x1500(1500, 'x');
  // With its line feed this makes 1023 bytes, the most that one read takes; one byte more would
  // split the line.
  const std::string y1022(1022, 'y');
  struct Case {
    const char* what;
    std::string bytes;
    HelpTextSlots expected;
  };
  const Case cases[] = {
      {"eighteen lines", Pairs(0, 9),
       Slots({"help 0\n", "help 1\n", "help 2\n", "help 3\n", "help 4\n", "help 5\n", "help 6\n",
              "help 7\n", "help 8\n"})},
      {"more than eighteen lines", Pairs(0, 9) + "drop 9\r\nhelp 9\r\nextra\r\n",
       Slots({"help 0\n", "help 1\n", "help 2\n", "help 3\n", "help 4\n", "help 5\n", "help 6\n",
              "help 7\n", "help 8\n"})},
      {"one line", "only line\r\n", Slots({"only line\n"})},
      {"odd number of lines", Pairs(0, 2) + "unpaired\r\n",
       Slots({"help 0\n", "help 1\n", "unpaired\n"})},
      {"fewer than eighteen lines", Pairs(0, 3), Slots({"help 0\n", "help 1\n", "help 2\n"})},
      {"bare line feeds and no break at the end", "drop\nhelp 0\ndrop\nhelp 1",
       Slots({"help 0\n", "help 1"})},
      {"longer dropped line before a shorter help line",
       "a dropped line much longer than the help\r\nshort\r\n", Slots({"short\n"})},
      {"a line of 1022 bytes is one read", "drop\r\n" + y1022 + "\r\n", Slots({y1022 + "\n"})},
      // 1500 bytes come in a piece of 1023 and one of 477, which shifts every later text.
      {"a longer line is read in pieces", x1500 + "\r\nfirst\r\ndrop\r\nsecond\r\n",
       Slots({std::string(477, 'x') + "\n", "drop\n", "second\n"})},
      {"empty file", "", Slots({})},
  };
  // Short files come after full ones and all loads share the same slots, so a text left over from
  // an earlier case would show as a mismatch.
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.bytes), c.expected) << c.what;
  }
}

TEST_F(HelpTextFile, MissingFileGivesNineEmptyTexts) {
  // Fills all nine slots first, so the later check fails if loading a missing file leaves old
  // texts standing.
  Load(Pairs(0, 9));
  folder_.Remove("menuinfo.dat");
  LoadHelpTexts(folder_.path() / "menuinfo.dat");
  EXPECT_EQ(helpTextSlots, HelpTextSlots{});
  CloseHelpTexts();
}

// The output rows of a text, cut the way ShowHelpText cuts them.
std::vector<std::string> Rows(const std::string& text) {
  std::vector<std::string> rows;
  // The loop has no step of its own: it ends only because HelpRowEnd returns a position beyond
  // from while text remains.
  for (size_t from = 0; from < text.size();) {
    size_t end = HelpRowEnd(text, from);
    rows.push_back(text.substr(from, end - from));
    from = end;
  }
  return rows;
}

TEST(HelpTextRows, FortyTwoBytesToARowWithoutSplittingACharacter) {
  // Two bytes for one character, so a cut between them would split it.
  const std::string ga = "\xB0\xA1";  // 가
  const std::string a39(39, 'a');
  const std::string a40(40, 'a');
  const std::string a41(41, 'a');
  const std::string a42(42, 'a');
  std::string hangul21;
  // 21 syllables of two bytes are exactly 42, a full row without any cut to move.
  for (int k = 0; k < 21; ++k) hangul21 += ga;

  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  // In "second cut also moves", byte 42 is the first half of a syllable, so row one ends after 41
  // bytes. Row two starts with that syllable and 39 letters, again 41 bytes, and its cut moves
  // back too. A lead byte that ends the text has no second half to keep together, so it stays in
  // its row.
  const Case cases[] = {
      {"short text", "abc\n", {"abc\n"}},
      {"syllable ends the row", a40 + ga + "\n", {a40 + ga, "\n"}},
      {"cut inside a syllable moves before it", a41 + ga + "xyz\n", {a41, ga + "xyz\n"}},
      {"line break on a row of its own", a42 + "\n", {a42, "\n"}},
      {"twenty-one syllables fill a row", hangul21 + ga + "\n", {hangul21, ga + "\n"}},
      {"second cut also moves", a41 + ga + a39 + ga + "\n", {a41, ga + a39, ga + "\n"}},
      {"lone lead byte at the end", a41 + "\xB0", {a41 + "\xB0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Rows(c.text), c.rows) << c.what;
  }
}

}  // namespace
