/*
 * Turns hand-filled terminal answers into display traits and checks the result, so no real
 * terminal is needed. The first two tests fill a ProbeAnswers and pass it to DecideTraits; the
 * first also sends a forced mode through ForcedPictureMode, while the second passes no forced
 * mode. The last test calls KeepTyped repeatedly on one growing list of key records, since its
 * bound applies to what has piled up over the calls.
 */
#include "platform/terminal/terminal_probe.h"

#include <gtest/gtest.h>

namespace {

using terminal::AmbiguousWidth;
using terminal::PictureMode;
using terminal::ProbeAnswers;

// What the terminal's answers decide: how pictures are shown, how wide box drawing is, how big a
// cell is.
TEST(TerminalProbeTest, AnswersDecideTheTraits) {
  struct Case {
    const char* name;
    ProbeAnswers answers;
    // Null stands for no forced mode; an unknown word such as "fancy" must give the same outcome,
    // leaving the choice to the answers.
    const char* forced;
    PictureMode pictures;
    AmbiguousWidth ambiguous;
    int cellWidth, cellHeight;
  };
  // Each case starts from this baseline and changes only what it is about. Column 2 after the
  // probe means narrow box drawing, column 3 wide. The 100 x 32 size is what the pixel sizes below
  // are divided by.
  auto answers = [](auto&& set) {
    ProbeAnswers a;
    a.deviceAttributes = true;
    a.cursorColumnAfterProbe = 2;
    a.columns = 100;
    a.rows = 32;
    set(a);
    return a;
  };
  const Case cases[] = {
      {"kitty", answers([](ProbeAnswers& a) {
         // Both picture kinds are on offer here, so the case also fixes the order: kitty wins over
         // sixel.
         a.kittyAnswered = true;
         a.sixel = true;
         a.cellWidth = 10;
         a.cellHeight = 21;
       }),
       nullptr, PictureMode::Kitty, AmbiguousWidth::Narrow, 10, 21},
      {"xterm with sixel", answers([](ProbeAnswers& a) {
         a.sixel = true;
         a.cellWidth = 8;
         a.cellHeight = 17;
       }),
       nullptr, PictureMode::Sixel, AmbiguousWidth::Narrow, 8, 17},
      {"tmux", answers([](ProbeAnswers&) {}), nullptr, PictureMode::Blocks, AmbiguousWidth::Narrow,
       8, 16},
      {"wide box drawing", answers([](ProbeAnswers& a) { a.cursorColumnAfterProbe = 3; }), nullptr,
       PictureMode::Blocks, AmbiguousWidth::Wide, 8, 16},
      {"text area only", answers([](ProbeAnswers& a) {
         // With no cell size given, it is derived from the text area: 900 / 100 = 9 wide, 640 / 32
         // = 20 high.
         a.areaWidth = 900;
         a.areaHeight = 640;
       }),
       nullptr, PictureMode::Blocks, AmbiguousWidth::Narrow, 9, 20},
      {"window pixels only", answers([](ProbeAnswers& a) {
         // The window's pixels serve the same way: 700 / 100 = 7 and 480 / 32 = 15.
         a.windowPixelWidth = 700;
         a.windowPixelHeight = 480;
       }),
       nullptr, PictureMode::Blocks, AmbiguousWidth::Narrow, 7, 15},
      {"nonsense cell size", answers([](ProbeAnswers& a) {
         // An implausible size is dropped for 8 x 16, the same result as when no size is reported.
         a.cellWidth = 1;
         a.cellHeight = 5000;
       }),
       nullptr, PictureMode::Blocks, AmbiguousWidth::Narrow, 8, 16},
      {"forced blocks in kitty", answers([](ProbeAnswers& a) { a.kittyAnswered = true; }), "blocks",
       PictureMode::Blocks, AmbiguousWidth::Narrow, 8, 16},
      {"forced none", answers([](ProbeAnswers& a) { a.sixel = true; }), "none", PictureMode::None,
       AmbiguousWidth::Narrow, 8, 16},
      {"unknown force ignored", answers([](ProbeAnswers& a) { a.sixel = true; }), "fancy",
       PictureMode::Sixel, AmbiguousWidth::Narrow, 8, 16},
  };
  for (const Case& c : cases) {
    const auto traits =
        terminal::DecideTraits(c.answers, terminal::ForcedPictureMode(c.forced), false);
    EXPECT_EQ(traits.pictures, c.pictures) << c.name;
    EXPECT_EQ(traits.ambiguous, c.ambiguous) << c.name;
    EXPECT_EQ(traits.cellWidth, c.cellWidth) << c.name;
    EXPECT_EQ(traits.cellHeight, c.cellHeight) << c.name;
  }
}

// The largest sixel image: what the terminal says, 1000 x 1000 (xterm's default) when it says
// nothing or a size too small for one cell.
TEST(TerminalProbeTest, SixelLimitFromTheAnswer) {
  const struct {
    int width, height;
    int expectedWidth, expectedHeight;
  } cases[] = {
      {0, 0, 1000, 1000}, {2000, 1600, 2000, 1600}, {800, 480, 800, 480}, {5, 100, 1000, 1000}};
  for (const auto& c : cases) {
    ProbeAnswers a;
    a.deviceAttributes = true;
    a.sixel = true;
    // The 5 x 100 case is narrower than this 9-pixel cell, so both sides go back to 1000, although
    // 100 alone would hold five rows.
    a.cellWidth = 9;
    a.cellHeight = 18;
    a.sixelWidth = c.width;
    a.sixelHeight = c.height;
    const auto traits = terminal::DecideTraits(a, std::nullopt, false);
    EXPECT_EQ(traits.sixelMaxWidth, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(traits.sixelMaxHeight, c.expectedHeight) << c.width << "x" << c.height;
  }
}

}  // namespace

// Junk sent in place of an answer is kept only up to the bound; what was typed first stays.
TEST(TerminalProbeTest, KeysTypedWhileAskingAreBounded) {
  std::vector<console::InputRecord> typed;
  terminal::KeepTyped(typed, {console::InputRecord::Key(true, '1', '1')});
  const std::vector<console::InputRecord> junk(1000, console::InputRecord::Key(true, 'z', 'Z'));
  for (int i = 0; i < 5000; ++i) terminal::KeepTyped(typed, junk);
  // Far more records are offered than are kept, so the list must end exactly at the bound; the '1'
  // still in front shows that the excess is dropped from the newest keys.
  EXPECT_EQ(typed.size(), terminal::kMaxTypedWhileProbing);
  EXPECT_EQ(typed.front().character, U'1');
}
