// The real program on pseudo-terminals that answer as xterm with sixel, kitty and a terminal
// without graphics do: what it leaves on the screen, how it draws pictures, what it asks.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "platform/console/cp949.h"
#include "tests/support/headless_run.h"
#include "tests/support/pty_terminal.h"
#include "tests/support/tmux_terminal.h"

namespace {

using namespace std::chrono_literals;
using testing_support::HeadlessFolder;
using testing_support::PtyTerminal;
using testing_support::SgrMouse;
using testing_support::TerminalProfile;

constexpr int kCompanyButtonX = 78, kCompanyButtonY = 5;

void Click(const PtyTerminal& term, int x, int y) {
  term.Send(SgrMouse(0, x, y));
  term.Send(SgrMouse(0, x, y, false));
}

bool MenuShown(const PtyTerminal& term) { return term.ShowsAt(29, 5, "Tarvelin v1.0"); }

// Whether the cell shows anything but a blank on black: text, a picture, a block symbol's colour.
bool Shows(const testing_support::TerminalModel& model, int x, int y) {
  const testing_support::TermColour background = model.BackgroundColourAt(x, y);
  const bool black = background.kind == testing_support::TermColour::Kind::Default ||
                     (background.kind == testing_support::TermColour::Kind::Indexed &&
                      (background.index == 0 || background.index == 16)) ||
                     (background.kind == testing_support::TermColour::Kind::Rgb &&
                      background.r + background.g + background.b == 0);
  return model.PictureAt(x, y) || (model.At(x, y) != " " && model.At(x, y) != "") || !black;
}

// The first cell outside a console of `columns` x `rows` that shows anything, as "x,y: what";
// empty when there is none.
std::string LeftOutside(const PtyTerminal& term, int columns, int rows) {
  const auto& model = term.Model();
  for (int y = 0; y < model.Rows(); ++y)
    for (int x = 0; x < model.Columns(); ++x) {
      if (x < columns && y < rows) continue;
      if (Shows(model, x, y))
        return std::to_string(x) + "," + std::to_string(y) + ": '" + model.At(x, y) + "'";
    }
  return "";
}

class ProfileTest : public testing::TestWithParam<TerminalProfile> {};

// Company search's 130 x 50 console, then the menu's 90 x 30 again: whatever company search
// showed outside the menu (its labels, the banner's and pictures' cells, sixel pixels, kitty
// placements) is gone.
TEST_P(ProfileTest, CompanySearchLeavesNothingOutsideTheMenu) {
  HeadlessFolder folder;
  PtyTerminal term(140, 52, GetParam());
  term.Start(folder.path());
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); })) << term.Model().Row(5);
  Click(term, kCompanyButtonX, kCompanyButtonY);
  ASSERT_TRUE(term.WaitUntilShown(87, 47, "교육서비스업"));
  // The lower right picture shows, past the menu's console.
  ASSERT_TRUE(term.WaitFor([&] { return Shows(term.Model(), 100, 40); }));
  Click(term, 30, 10);
  EXPECT_TRUE(
      term.WaitFor([&] { return MenuShown(term) && LeftOutside(term, 90, 30).empty(); }, 10s))
      << LeftOutside(term, 90, 30);
}

// The program asks what the terminal's earlier answers make worth asking: kitty is asked nothing
// it does not know (it logs a parse error for each such query); the sixel terminal is asked for
// its colour registers and its sixel limit, a terminal without sixel for neither.
TEST_P(ProfileTest, AsksOnlyWhatTheTerminalKnows) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, GetParam());
  term.Start(folder.path());
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
  const bool sixel = GetParam().name == "xterm";
  auto asked = [&](const std::string& query) {
    for (const std::string& q : term.Model().Queries())
      if (q == query) return true;
    return false;
  };
  EXPECT_EQ(asked("\x1B[?1;1;0S"), sixel);
  EXPECT_EQ(asked("\x1B[?2;1;0S"), sixel);
  if (GetParam().name == "kitty") {
    EXPECT_TRUE(term.UnknownQueries().empty()) << testing::PrintToString(term.UnknownQueries());
  }
}

// Text next to the pictures stands on true black, as the pictures' own black is: 24-bit where the
// terminal takes it (kitty), else the 256-colour palette's 16. The palette's colour 0 is the
// theme's black, which many themes make a grey or a blue.
TEST_P(ProfileTest, TextStandsOnTrueBlack) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, GetParam());
  term.Start(folder.path());
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
  testing_support::TermColour black;
  if (GetParam().kittyGraphics) {
    black.kind = testing_support::TermColour::Kind::Rgb;
  } else {
    black.kind = testing_support::TermColour::Kind::Indexed;
    black.index = 16;
  }
  // The title in the box, and the blank cell right of the spec input button.
  for (auto [x, y] : {std::pair{29, 5}, std::pair{20, 5}})
    EXPECT_EQ(term.Model().BackgroundColourAt(x, y), black) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Terminals, ProfileTest,
                         testing::Values(TerminalProfile::XtermSixel(), TerminalProfile::Kitty(),
                                         TerminalProfile::Plain()),
                         [](const testing::TestParamInfo<TerminalProfile>& info) {
                           return info.param.name;
                         });

// Pictures wider or taller than the terminal's sixel limit (xterm's is 1000 x 1000 pixels unless it
// says otherwise) go as tiles that each fit, so none vanishes: company search's banner is 990
// console pixels wide, 1114 terminal pixels at 9-pixel cells.
TEST(SixelLimitTest, LargePicturesGoAsTilesWithinTheLimit) {
  struct Case {
    const char* name;
    int cellWidth, cellHeight;
    bool answers;  // XTSMGRAPHICS
    int limitWidth, limitHeight;
  };
  const Case cases[] = {
      {"9-pixel cells, no answer: 1000 x 1000", 9, 18, false, 1000, 1000},
      {"12 x 24 cells, a limit of 800 x 480 told", 12, 24, true, 800, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalProfile profile = TerminalProfile::XtermSixel();
    profile.cellWidth = c.cellWidth;
    profile.cellHeight = c.cellHeight;
    profile.graphicsAttributes = c.answers;
    profile.sixelMaxWidth = c.limitWidth;
    profile.sixelMaxHeight = c.limitHeight;
    HeadlessFolder folder;
    PtyTerminal term(132, 52, profile);
    term.Start(folder.path());
    ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
    Click(term, kCompanyButtonX, kCompanyButtonY);
    ASSERT_TRUE(term.WaitUntilShown(87, 47, "교육서비스업"));
    // The banner spans cells 3 to 126 of rows 1 to 4, the pictures rows 6 to 45.
    auto allShown = [&] {
      for (int x = 4; x <= 125; ++x)
        for (int y : {2, 3, 10, 40})
          if ((y < 6 || (x >= 20 && x <= 54) || (x >= 76 && x <= 108)) &&
              !term.Model().PictureAt(x, y))
            return false;
      return true;
    };
    EXPECT_TRUE(term.WaitFor(allShown, 10s));
    for (const auto& sixel : term.Model().Sixels()) {
      EXPECT_LE(sixel.width, c.limitWidth) << sixel.x << "," << sixel.y;
      EXPECT_LE(sixel.height, c.limitHeight) << sixel.x << "," << sixel.y;
    }
  }
}

// Over a slow link a mouse report (every move is reported, answers being typed or not) can come in
// pieces. Pieces 100 ms or a second apart are still one report: nothing of it lands in the
// answer typed around it.
TEST(SlowLinkTest, ReportsInPiecesNeverBecomeTypedText) {
  for (const auto gap : {100ms, 1000ms}) {
    SCOPED_TRACE(std::to_string(gap.count()) + " ms apart");
    HeadlessFolder folder;
    PtyTerminal term(100, 32, TerminalProfile::Plain());
    term.Start(folder.path());
    ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
    Click(term, 10, 5);  // spec input
    const struct {
      int y;
      const char* prompt;
      const char* answer;
    } answers[] = {
        {26, "메뉴 선택 :", "1"},    {8, "계속 하시겠습니까", "Y"}, {11, "날짜를", nullptr},
        {13, "생년를", "1999"},      {15, "성별을", "여자"},        {17, "최종학력을", "석사"},
        {19, "TOEIC 점수를", "955"}, {21, "TEPS  점수를", "870"},   {23, "TOPLE iBT", "111"}};
    for (const auto& a : answers) {
      ASSERT_TRUE(term.WaitUntilShown(7, a.y, a.prompt)) << a.prompt;
      if (a.answer) {
        term.Send(std::string(a.answer) + "\r");
        continue;
      }
      // The date, with the pointer moving while it is typed.
      term.Send("2024 0\x1B[<35;4");
      std::this_thread::sleep_for(gap);
      term.Send("5;12M");
      std::this_thread::sleep_for(gap);
      term.Send("2 29\x1B[<35;");
      std::this_thread::sleep_for(gap);
      term.Send("46;12M\r");
    }
    ASSERT_TRUE(term.WaitFor(
        [&] {
          return folder.Exists("UserInfo.dat") && folder.ReadFile("UserInfo.dat").size() == 37;
        },
        10s));
    EXPECT_EQ(folder.ReadFile("UserInfo.dat"),
              cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111"));
  }
}

// A font made smaller while the program runs (Ctrl+-): the terminal has more cells of fewer
// pixels, and the pictures are sent again at the new cell size, so each still covers the cells of
// its mouse zone.
TEST(CellSizeTest, PicturesFollowAFontChange) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, TerminalProfile::Kitty());  // 10 x 21 pixel cells
  term.Start(folder.path());
  // The menu, with a 128 x 128 button sent at 10 x 21 pixel cells (the frame may come in pieces).
  ASSERT_TRUE(term.WaitFor([&] {
    return MenuShown(term) && term.Written().find("s=160,v=168,") != std::string::npos &&
           term.Model().PictureAt(10, 5);
  }));
  const size_t before = term.Written().size();
  term.Resize(125, 42, 8, 16);
  // The spec input button's placement covers its zone's cells again, and no more.
  EXPECT_TRUE(term.WaitFor([&] {
    return MenuShown(term) && term.Model().PictureAt(10, 5) && !term.Model().PictureAt(20, 5);
  })) << "the button does not cover its cells at 8 x 16 pixel cells";
  EXPECT_NE(term.Written().find("s=128,v=128,", before), std::string::npos);
}

// A terminal too small for company search (without pictures it can only ask to be enlarged): the
// program never asks the terminal to resize itself, and once the user enlarges it the screen
// shows whole at once, its labels included, without waiting for the mouse to move.
TEST(SmallTerminalTest, EnlargedByTheUserShowsTheWholeScreenAtOnce) {
  HeadlessFolder folder;
  PtyTerminal term(100, 32, TerminalProfile::Plain());
  term.Start(folder.path());
  ASSERT_TRUE(term.WaitFor([&] { return MenuShown(term); }));
  Click(term, kCompanyButtonX, kCompanyButtonY);
  ASSERT_TRUE(term.WaitFor([&] { return term.ShowsAnywhere("130 x 50"); }));
  term.Resize(140, 52, 8, 16);
  EXPECT_TRUE(term.WaitUntilShown(87, 47, "교육서비스업"));
  EXPECT_FALSE(std::regex_search(term.Written(), std::regex("\x1B\\[8;[0-9]+;[0-9]+t")));
}

}  // namespace
