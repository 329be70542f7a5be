// A terminal smaller than the console that shows pictures gets the whole console as one picture,
// scaled to its cells: checked by decoding what the program sends (kitty images, sixel) and
// comparing it with the window's frame shrunk to the same size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/pixel_scale.h"
#include "tests/support/headless_run.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/tmux_terminal.h"

namespace {

using testing_support::HeadlessFolder;
using testing_support::PtyTerminal;
using testing_support::SgrMouse;
using testing_support::TerminalProfile;

// The console's picture at the largest size that fits the terminal's cells, its shape kept (a
// sixel never reaches the last row).
struct Fit {
  int width = 0, height = 0;
};
Fit FitIn(int consoleColumns, int consoleRows, const TerminalProfile& p, int columns, int rows) {
  const int availW = columns * p.cellWidth;
  const int availH = (p.kittyGraphics ? rows : rows - 1) * p.cellHeight;
  const int w = consoleColumns * 8, h = consoleRows * 16;
  if (availW * h <= availH * w) return {availW, availW * h / w};
  return {availH * w / h, availH};
}

// The window's frame (a headless snap) shrunk to `fit`, as the window shrinks itself.
std::vector<uint8_t> Shrunk(const console::Bitmap& frame, Fit fit) {
  return terminal::ScaleArea(frame.rgb.data(), frame.width, frame.height,
                             static_cast<size_t>(frame.width) * 3, 3, fit.width, fit.height);
}

// How far the terminal's pixels are from `want` over the picture: the share of pixels off by more
// than a little (text edges and the sixel palette's rounding aside, a wrong picture is far off).
double ShareOff(const testing_support::TerminalModel& model, const std::vector<uint8_t>& want,
                Fit fit) {
  if (model.PixelWidth() < fit.width || model.PixelHeight() < fit.height) return 1;
  int off = 0;
  for (int y = 0; y < fit.height; ++y)
    for (int x = 0; x < fit.width; ++x) {
      const uint8_t* got = &model.Pixels()[(static_cast<size_t>(y) * model.PixelWidth() + x) * 3];
      const uint8_t* w = &want[(static_cast<size_t>(y) * fit.width + x) * 3];
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(got[c] - w[c]);
      if (d > 60) ++off;
    }
  return static_cast<double>(off) / (static_cast<double>(fit.width) * fit.height);
}

// The terminal cell over the middle of a console cell.
std::pair<int, int> TerminalCell(int x, int y, int consoleColumns, int consoleRows, Fit fit,
                                 const TerminalProfile& p) {
  return {(2 * x + 1) * 8 * fit.width / (2 * consoleColumns * 8) / p.cellWidth,
          (2 * y + 1) * 16 * fit.height / (2 * consoleRows * 16) / p.cellHeight};
}

// A part of the scaled picture (a tile) has exactly the pixels that scaling the whole gives there,
// shrinking, enlarging or keeping the size, at the edges too.
TEST(ScaleAreaPartTest, APartIsThatPartOfTheWhole) {
  std::vector<uint8_t> src(static_cast<size_t>(37) * 23 * 3);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7919 % 251);
  struct Case {
    int dw, dh, x, y, w, h;
  };
  for (const Case c :
       {Case{20, 11, 0, 0, 20, 11}, Case{20, 11, 7, 3, 8, 5}, Case{20, 11, 12, 6, 8, 5},
        Case{50, 40, 10, 30, 40, 10}, Case{37, 23, 5, 5, 3, 3}}) {
    SCOPED_TRACE(testing::Message() << c.dw << "x" << c.dh << " at " << c.x << "," << c.y);
    const std::vector<uint8_t> whole =
        terminal::ScaleArea(src.data(), 37, 23, 37 * 3, 3, c.dw, c.dh);
    const std::vector<uint8_t> part =
        terminal::ScaleAreaPart(src.data(), 37, 23, 37 * 3, 3, c.dw, c.dh, c.x, c.y, c.w, c.h);
    ASSERT_EQ(part.size(), static_cast<size_t>(c.w) * c.h * 3);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w * 3; ++x)
        ASSERT_EQ(part[static_cast<size_t>(y) * c.w * 3 + x],
                  whole[(static_cast<size_t>(c.y + y) * c.dw) * 3 + c.x * 3 + x])
            << x / 3 << "," << y;
  }
}

class ScaledConsoleTest : public testing::TestWithParam<TerminalProfile> {};

// In an 80 x 24 terminal: the menu and company search as the window shows them shrunk, the mouse
// on the pictures' cells, the cursor where the answer is typed, the cells back when the terminal
// grows, and the exit button ending the program.
TEST_P(ScaledConsoleTest, EveryScreenUsableInAnEightyByTwentyFourTerminal) {
  const TerminalProfile profile = GetParam();
  HeadlessFolder headless;
  const testing_support::HeadlessResult shots =
      headless.Run("snap menu\nclick 78 5\nmove 60 10\nsnap company\n");
  ASSERT_EQ(shots.SnapPng("company").width, 1040) << shots.errors;
  const Fit menuFit = FitIn(90, 30, profile, 80, 24), companyFit = FitIn(130, 50, profile, 80, 24);
  const std::vector<uint8_t> menu = Shrunk(shots.SnapPng("menu"), menuFit);
  const std::vector<uint8_t> company = Shrunk(shots.SnapPng("company"), companyFit);

  HeadlessFolder folder;
  PtyTerminal term(80, 24, profile);
  term.Start(folder.path());
  auto click = [&](std::pair<int, int> at) {
    term.Send(SgrMouse(0, at.first, at.second));
    term.Send(SgrMouse(0, at.first, at.second, false));
  };
  // The menu (its clock aside, which the snap shows at another second).
  ASSERT_TRUE(term.WaitFor([&] { return ShareOff(term.Model(), menu, menuFit) < 0.01; }))
      << ShareOff(term.Model(), menu, menuFit);
  EXPECT_FALSE(term.ShowsAnywhere("90 x 30"));

  click(TerminalCell(78, 5, 90, 30, menuFit, profile));
  const auto away = TerminalCell(60, 10, 130, 50, companyFit, profile);
  term.Send(SgrMouse(35, away.first, away.second));
  EXPECT_TRUE(term.WaitFor([&] { return ShareOff(term.Model(), company, companyFit) < 0.005; }))
      << ShareOff(term.Model(), company, companyFit);
  // Nothing of the wider menu's picture is left beside company search's narrower one.
  const int right = (companyFit.width + profile.cellWidth - 1) / profile.cellWidth;
  for (int y = 0; y < 24; ++y)
    for (int x = right; x < 80; ++x) EXPECT_FALSE(term.Model().PictureAt(x, y)) << x << "," << y;

  // Grown to hold company search: its cells come back.
  term.Resize(140, 52, profile.cellWidth, profile.cellHeight);
  ASSERT_TRUE(term.WaitUntilShown(87, 47, "교육서비스업"));
  click({30, 10});
  ASSERT_TRUE(term.WaitUntilShown(29, 5, "Tarvelin v1.0"));

  // Small again, on the spec input screen: the cursor stands where the digit is typed.
  term.Resize(80, 24, profile.cellWidth, profile.cellHeight);
  click(TerminalCell(10, 5, 90, 30, menuFit, profile));
  const auto prompt = TerminalCell(18, 26, 90, 30, menuFit, profile);
  EXPECT_TRUE(term.WaitFor([&] {
    return term.Model().CursorVisible() && term.Model().CursorY() == prompt.second &&
           std::abs(term.Model().CursorX() - prompt.first) <= 1;
  })) << term.Model().CursorX()
      << "," << term.Model().CursorY();
  term.Send("2\r");
  ASSERT_TRUE(term.WaitFor([&] {
    return !term.Model().CursorVisible() && ShareOff(term.Model(), menu, menuFit) < 0.01;
  }));
  click(TerminalCell(45, 24, 90, 30, menuFit, profile));
  EXPECT_EQ(term.WaitForExit(), 1);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ScaledConsoleTest,
                         testing::Values(TerminalProfile::Kitty(), TerminalProfile::XtermSixel()),
                         [](const testing::TestParamInfo<TerminalProfile>& info) {
                           return info.param.name;
                         });

}  // namespace
