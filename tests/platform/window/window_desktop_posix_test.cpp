// The real program in its window on an X server of the test's own, driven by real mouse and
// key events: what the window shows, the exit button, and typed lines.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/raster/png_file.h"
#include "tests/platform/window/desktop_session.h"
#include "tests/platform/window/input_method_sessions.h"
#include "tests/support/headless_run.h"

namespace testing_support {
namespace {

class WindowDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool") ||
        !ProgramInstalled("xwininfo")) {
      GTEST_SKIP() << "needs Xvfb, xdotool and xwininfo (tools/setup.sh)";
    }
    ASSERT_TRUE(server_.Running()) << "Xvfb did not start";
  }

  XServer server_;
  HeadlessFolder folder_;
};

// The menu's clock (row 3 inside the box) shows the real time in the window and the script's
// time headless; everything else must be the same pixels.
bool InClock(int x, int y) { return y >= 3 * 16 && y < 4 * 16 && x >= 22 * 8 && x < 68 * 8; }

TEST_F(WindowDesktopTest, TheMenuLooksAsTheHeadlessSnapshotAndTheExitButtonEndsWithStatusOne) {
  const HeadlessResult headless = folder_.Run("snap menu\n");
  ASSERT_EQ(headless.status, 0) << headless.errors;
  const console::Bitmap expected = headless.SnapPng("menu");

  WindowProgram program(server_, folder_.path());
  ASSERT_TRUE(program.WaitUntilIdle()) << "the menu never waited for input";
  const console::Bitmap shown = ReadPngFile(program.Dump());
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  int differing = 0;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = 0; x < shown.width; ++x) {
      if (!InClock(x, y) && !(PixelAt(shown, x, y) == PixelAt(expected, x, y)) &&
          differing++ == 0) {
        ADD_FAILURE() << "first differing pixel (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(differing, 0);

  program.Click(44, 24);  // the exit button: columns 39-50, rows 21-27
  EXPECT_EQ(program.WaitForExit(), 1);
}

// "mode con": the window follows the console to 130 x 50 for the company search and back.
TEST_F(WindowDesktopTest, TheWindowFollowsTheConsoleSizeToTheCompanySearchAndBack) {
  const HeadlessResult headless = folder_.Run("click 78 5\nsnap company\n");
  ASSERT_EQ(headless.status, 0) << headless.errors;
  const console::Bitmap expected = headless.SnapPng("company");
  ASSERT_EQ(expected.width, 1040);

  WindowProgram program(server_, folder_.path());
  ASSERT_TRUE(program.WaitUntilIdle());
  program.Click(78, 5);  // the company search button
  ASSERT_TRUE(program.WaitUntilIdle());
  EXPECT_EQ(server_.Size(program.WindowId()), std::make_pair(1040, 800));
  const console::Bitmap shown = ReadPngFile(program.Dump());
  ASSERT_EQ(shown.width, expected.width);
  ASSERT_EQ(shown.height, expected.height);
  EXPECT_TRUE(shown.rgb == expected.rgb) << "the company search differs from its headless snapshot";

  program.Click(30, 10);  // the first picture leads back to the menu
  ASSERT_TRUE(program.WaitUntilIdle());
  EXPECT_EQ(server_.Size(program.WindowId()), std::make_pair(720, 480));
  EXPECT_EQ(ReadPngFile(program.Dump()).width, 720);
}

TEST_F(WindowDesktopTest, LinesTypedOnTheKeyboardReachTheSpecInputScreen) {
  WindowProgram program(server_, folder_.path());
  ASSERT_TRUE(program.WaitUntilIdle());
  program.Click(10, 5);  // the spec input button
  ASSERT_TRUE(program.WaitUntilIdle()) << "after the click";
  auto answer = [&](const std::string& text) {
    program.Type(text);
    program.Key("Return");
    ASSERT_TRUE(program.WaitUntilIdle()) << "after " << text;
  };
  answer("1");  // add a record
  answer("y");
  answer("2024 01 30");
  program.Type("19x");
  program.Key("BackSpace");
  answer("93");
  for (const char* field : {"M", "BA", "900", "450", "110"}) answer(field);
  answer("2");  // leave
  program.Click(44, 24);
  EXPECT_EQ(program.WaitForExit(), 1);
  EXPECT_EQ(folder_.ReadFile("UserInfo.dat"), "2024 01 30 1993    M   BA 900 450 110");
}

// A failure's box is a dialog owned by the program's window, centred on it, closed by its button
// or by Enter; the window takes no input while it is up.
TEST_F(WindowDesktopTest, ASoundFailureIsADialogOverTheWindowAndTheProgramGoesOnOnceItIsClosed) {
  folder_.Remove("keymove.wav");
  WindowProgram program(server_, folder_.path());
  const std::string box = server_.WindowNamed("Test");  // loading the hover sound failed
  ASSERT_FALSE(box.empty()) << "no box captioned Test";
  const std::string id = program.WindowId();
  char hexId[32];
  std::snprintf(hexId, sizeof hexId, "0x%lx", std::stoul(id));
  EXPECT_NE(server_.Property(box, "WM_TRANSIENT_FOR").find(hexId), std::string::npos);
  EXPECT_NE(server_.Property(box, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"),
            std::string::npos);
  auto centre = [&](const std::string& window) {
    const auto [x, y] = server_.Position(window);
    const auto [w, h] = server_.Size(window);
    return std::make_pair(x + w / 2, y + h / 2);
  };
  const auto [boxX, boxY] = centre(box);
  const auto [windowX, windowY] = centre(id);
  EXPECT_NEAR(boxX, windowX, 1);
  EXPECT_NEAR(boxY, windowY, 1);
  // Its one button sits centred at the bottom.
  const auto [width, height] = server_.Size(box);
  server_.ClickIn(box, width / 2, height - 28);
  ASSERT_TRUE(program.WaitUntilIdle()) << "the program did not go on to the menu";

  // Pointing at the exit button plays the missing sound: the box again. The click that comes
  // while it is up is not taken; Enter closes it, and the program waits at the menu.
  program.Point(44, 24);
  const std::string again = server_.WindowNamed("Test");
  ASSERT_FALSE(again.empty()) << "no second box";
  server_.Xdotool("click 1");  // on the exit button, beside the box
  server_.Xdotool("key --window " + again + " Return");
  bool gone = false;
  for (int i = 0; i < 400 && !gone; ++i) {
    std::this_thread::sleep_for(50ms);
    gone = !server_.HasWindowNamed("Test");
  }
  ASSERT_TRUE(gone) << "Enter did not close the box";
  EXPECT_TRUE(program.WaitUntilIdle())
      << "the click made while the box was up was taken; status " << program.WaitForExit();
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 128 + SIGTERM);
}

// The window carries the program's emblem as its icon, for the title bar and the task switcher.
TEST_F(WindowDesktopTest, TheWindowCarriesTheEmblemAsItsIcon) {
  WindowProgram program(server_, folder_.path());
  ASSERT_TRUE(program.WaitUntilIdle());
  // _NET_WM_ICON: width, height, then one 0xAARRGGBB number per pixel, row by row.
  std::istringstream numbers(server_.Property(program.WindowId(), "_NET_WM_ICON", "32c", " = $0+"));
  std::vector<uint32_t> icon;
  for (std::string number; std::getline(numbers, number, ',');)
    icon.push_back(static_cast<uint32_t>(std::stoul(number)));
  std::ifstream file(TARVELIN_SOURCE_DIR "/assets/icons/64.png", std::ios::binary);
  const std::vector<uint8_t> png{std::istreambuf_iterator<char>(file), {}};
  const std::optional<raster::RgbaImage> emblem = raster::ReadPng(png);
  ASSERT_TRUE(emblem.has_value());
  ASSERT_EQ(icon.size(), 2u + 64 * 64);
  EXPECT_EQ(icon[0], 64u);
  EXPECT_EQ(icon[1], 64u);
  int differing = 0;
  for (size_t i = 0; i < 64 * 64; ++i) {
    const uint8_t* p = &emblem->rgba[i * 4];
    differing +=
        icon[2 + i] != (uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2]);
  }
  EXPECT_EQ(differing, 0);
  program.Click(44, 24);
  EXPECT_EQ(program.WaitForExit(), 1);
}

// SIGTERM and SIGINT end the program at once, at the menu and while the real dialog is up (its
// own event loop never returns to the program's); the status is the signal's, and no dialog stays.
TEST_F(WindowDesktopTest, SignalsEndTheProgramAtOnceEvenWithTheDialogUp) {
  for (const bool dialog : {false, true}) {
    for (const int sig : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + (dialog ? " over the dialog" : " at the menu"));
      HeadlessFolder folder;
      if (dialog) folder.Remove("keymove.wav");
      WindowProgram program(server_, folder.path());
      if (dialog) {
        ASSERT_FALSE(server_.WindowNamed("Test").empty()) << "no box captioned Test";
      } else {
        ASSERT_TRUE(program.WaitUntilIdle()) << "the program did not go on to the menu";
      }
      program.Signal(sig);
      EXPECT_EQ(program.WaitForExit(), 128 + sig);
      // The dialog (a child process of SDL's) goes with the program.
      bool gone = !dialog;
      for (int i = 0; i < 100 && !gone; ++i) {
        std::this_thread::sleep_for(50ms);
        gone = !server_.HasWindowNamed("Test");
      }
      EXPECT_TRUE(gone) << "the dialog stayed";
    }
  }
}

// A 1366 x 768 laptop screen: company search's 1040 x 800 shows whole at 0.9, around the
// window's centre, and clicks find their cells there.
TEST(WindowOnALaptopScreen, CompanySearchShowsWholeBelowScaleOneAroundTheSameCentre) {
  if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  XServer server("1366x768");
  ASSERT_TRUE(server.Running());
  HeadlessFolder folder;
  const console::Bitmap expected = folder.Run("click 78 5\nsnap company\n").SnapPng("company");

  WindowProgram program(server, folder.path());
  ASSERT_TRUE(program.WaitUntilIdle());
  const std::string id = program.WindowId();
  auto centre = [&] {
    const auto [x, y] = server.Position(id);
    const auto [w, h] = server.Size(id);
    return std::make_pair(x + w / 2, y + h / 2);
  };
  const auto menuCentre = centre();
  program.Click(78, 5);
  ASSERT_TRUE(program.WaitUntilIdle());
  EXPECT_EQ(server.Size(id), std::make_pair(936, 720));
  const auto [left, top] = server.Position(id);
  EXPECT_GE(top, 0);
  EXPECT_LE(top + 720, 768);
  EXPECT_EQ(centre().first, menuCentre.first);
  EXPECT_NEAR(centre().second, menuCentre.second,
              24);  // moved only to keep the title bar on screen
  EXPECT_TRUE(ReadPngFile(program.Dump()).rgb == expected.rgb);

  program.Click(19, 6);  // the first picture's top-left cell leads back to the menu
  ASSERT_TRUE(program.WaitUntilIdle());
  EXPECT_EQ(server.Size(id), std::make_pair(720, 480));
  program.Click(44, 24);
  EXPECT_EQ(program.WaitForExit(), 1);
}

// Typing through a Korean input method in Hangul mode, as a Korean user does: jamo composed into
// syllables, digits and spaces between them, Enter ending each line (committing the syllable
// being composed), Backspace taking back a jamo or, with nothing composed, a character (a whole
// syllable), and the confirmation answered with the Y key, which types "ㅛ" in Hangul mode. The
// record lands in UserInfo.dat with 남자 and 학사 in code page 949, two bytes a syllable. (The Wine
// test, tools/windows/test_wine.sh, types the same keys into Tarvelin.exe and wants the same
// bytes.)
class WindowWithAnInputMethod : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ProgramInstalled("Xvfb") || !ProgramInstalled("xdotool"))
      GTEST_SKIP() << "needs Xvfb and xdotool";
    ASSERT_TRUE(server_.Running());
  }

  void TypeARecord(const InputMethodSession& inputMethod) {
    WindowProgram program(server_, folder_.path(), inputMethod.Environment());
    ASSERT_TRUE(program.WaitUntilIdle())
        << "the menu never waited for input; status " << program.WaitForExit();
    server_.Xdotool("windowfocus --sync " + program.WindowId());
    ASSERT_TRUE(inputMethod.HangulFocused())
        << "the input method never took the window's keys in Hangul mode";
    program.Click(10, 5);  // the spec input button
    ASSERT_TRUE(program.WaitUntilIdle());
    // One key at a time, as typed: the input method answers each before the next.
    auto keys = [&](const std::string& names) {
      server_.Xdotool("key --delay 80 " + names);
      ASSERT_TRUE(program.WaitUntilIdle()) << "after " << names;
    };
    keys("1 Return");  // add a record
    keys("y Return");  // "ㅛ" in Hangul mode, taken as Y
    keys("2 0 2 4 space 0 1 space 3 0 Return");
    keys("1 9 x BackSpace 5 BackSpace 9 3 Return");  // a jamo taken back, then a digit
    keys("s k a w k Return");                        // 남자
    // 학사, then 사 taken back whole and typed again
    keys("g k r t k 9 BackSpace BackSpace t k Return");
    keys("9 0 0 Return");
    keys("4 5 0 Return");
    keys("1 1 0 Return");
    keys("2 Return");  // leave
    program.Click(44, 24);
    EXPECT_EQ(program.WaitForExit(), 1);
    EXPECT_EQ(folder_.ReadFile("UserInfo.dat"),
              "2024 01 30 1993 \xB3\xB2\xC0\xDA \xC7\xD0\xBB\xE7 900 450 110");
  }

  XServer server_;
  HeadlessFolder folder_;
};

TEST_F(WindowWithAnInputMethod, IbusHangul) {
  if (!IbusSession::Installed()) GTEST_SKIP() << "needs ibus and ibus-hangul (tools/setup.sh)";
  IbusSession ibus(folder_.path(), server_.Display());
  ASSERT_TRUE(ibus.Ready()) << "ibus-daemon did not take the Hangul engine";
  TypeARecord(ibus);
}

TEST_F(WindowWithAnInputMethod, Fcitx5Hangul) {
  if (!FcitxSession::Installed()) GTEST_SKIP() << "needs fcitx5 and fcitx5-hangul (tools/setup.sh)";
  FcitxSession fcitx(folder_.path(), server_.Display());
  ASSERT_TRUE(fcitx.Ready()) << "fcitx5 did not start";
  TypeARecord(fcitx);
}

}  // namespace
}  // namespace testing_support
