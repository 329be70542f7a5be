// The main menu driven through the real program, headless.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/menu_buttons.h"
#include "platform/console/cp949.h"
#include "stage/bitmap_catalogue.h"
#include "tests/support/headless_run.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::HeadlessFolder;
using testing_support::HeadlessResult;
using testing_support::PixelAt;

const std::string kHover = "play keymove.wav";
const char* kHint = "각 버튼 위에 마우스를 올려 보세요";

// A cell inside each button's zone, by hit-test order.
struct Spot {
  int x;
  int y;
};
constexpr Spot kSpecInput{10, 5};
constexpr Spot kSpecModify{10, 14};
constexpr Spot kEnglishWords{10, 24};
constexpr Spot kCompanySearch{78, 5};
constexpr Spot kToeicQuestions{28, 24};
constexpr Spot kUpdate{78, 24};
constexpr Spot kSettings{60, 24};
constexpr Spot kExit{45, 24};
constexpr Spot kInsideTheBox{45, 10};

std::string At(const char* command, Spot spot) {
  return std::string(command) + " " + std::to_string(spot.x) + " " + std::to_string(spot.y) + "\n";
}

// Help texts that show the faults a menuinfo.dat can bring out: a dropped line longer than the
// help line after it (slot 1), a row cut inside a Hangul syllable (slot 2), a text too long for
// the box (slot 3: seven rows of 42 bytes, A to G), a text far too long for the console (slot 4).
std::string FixtureHelpTexts() {
  std::string bytes = "#0\r\nHelp text 0\r\n";
  bytes += "DROPPED LINE THAT IS LONGER THAN THE HELP TEXT\r\nHelp text 1\r\n";
  bytes += "#2\r\n" + std::string(41, 'a') + cp949::FromUtf8("가나다") + "\r\n";
  bytes += "#3\r\n";
  for (char c = 'A'; c <= 'G'; ++c) bytes += std::string(42, c);
  bytes += "\r\n";
  bytes += "#4\r\n" + std::string(1000, 'x') + "\r\n";
  for (int k = 5; k < 9; ++k)
    bytes += "#" + std::to_string(k) + "\r\nHelp text " + std::to_string(k) + "\r\n";
  return bytes;
}

class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { folder_.WriteFile("menuinfo.dat", FixtureHelpTexts()); }
  // Runs the script and returns the rows of its closing snap.
  std::vector<std::string> RowsAfter(const std::string& script) {
    result_ = folder_.Run(script + "snap s\n");
    EXPECT_EQ(result_.status, 0) << result_.errors;
    return result_.SnapRows("s");
  }

  HeadlessFolder folder_;
  HeadlessResult result_;
};

TEST_F(MainMenu, PicturesStandAtTheirPixelPositions) {
  HeadlessResult result = folder_.Run("snap menu\n");
  console::Bitmap png = result.SnapPng("menu");
  ASSERT_EQ(png.width, 720);
  ASSERT_EQ(png.height, 480);
  if (!bitmapCatalogue.Has(105)) LoadBitmapCatalogue();
  for (const MenuButton& button : kMenuButtons) {
    const console::Bitmap& picture = bitmapCatalogue[button.bitmapId];
    ASSERT_FALSE(picture.Empty()) << button.bitmapId;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = picture.Pixel(x, y);
        wrong +=
            !(PixelAt(png, button.pixelX + x, button.pixelY + y) == raster::Rgb{p[0], p[1], p[2]});
      }
    }
    EXPECT_EQ(wrong, 0) << "picture " << button.bitmapId;
  }
}

TEST_F(MainMenu, FrameAndClockStandInTheBox) {
  std::vector<std::string> rows = RowsAfter("clock 2024-03-05 07:08:50\n");
  EXPECT_THAT(rows[1], HasSubstr("┏━━━━━━━━━━━━━━━━━━━━━━━┓"));
  EXPECT_THAT(rows[19], HasSubstr("┗━━━━━━━━━━━━━━━━━━━━━━━┛"));
  // The splash takes the first two seconds and more.
  EXPECT_THAT(rows[3], HasSubstr("2024년 3월 5일 7시 8분 52초"));
  EXPECT_THAT(rows[5], HasSubstr("Tarvelin v1.0"));
  EXPECT_THAT(rows[7], HasSubstr("<설명>"));
  EXPECT_THAT(rows[9], HasSubstr(kHint));
}

TEST_F(MainMenu, ShorterClockLeavesNothingOfTheLongerOne) {
  std::vector<std::string> rows =
      RowsAfter("clock 2024-12-25 23:59:50\nsnap long\nclock 2025-01-01 00:00:00\n" +
                At("move", kInsideTheBox));
  EXPECT_THAT(result_.SnapRows("long")[3], HasSubstr("2024년 12월 25일 23시 59분 52초"));
  EXPECT_THAT(rows[3], HasSubstr("2025년 1월 1일 0시 0분 0초     "));
}

TEST_F(MainMenu, HoverPlaysTheSoundOnceAndPrintsTheText) {
  std::vector<std::string> rows =
      RowsAfter(At("move", kSpecInput) + "move 11 6\nrpress 12 7\nmove 2 1\n");
  EXPECT_EQ(result_.Count(kHover), 1);
  EXPECT_THAT(rows[9], HasSubstr("Help text 0"));
  EXPECT_THAT(rows[9], Not(HasSubstr(kHint)));
}

TEST_F(MainMenu, MovingStraightIntoAnotherButtonKeepsTheFirstText) {
  std::vector<std::string> rows = RowsAfter(At("move", kSpecInput) + At("move", kSpecModify));
  EXPECT_EQ(result_.Count(kHover), 1);
  EXPECT_THAT(rows[9], HasSubstr("Help text 0"));
}

TEST_F(MainMenu, ARecordOutsideEveryZoneWipesTheText) {
  const std::string leaving[] = {At("move", kInsideTheBox), "move 19 5\n",
                                 At("click", kInsideTheBox), "key a\n", "focus\n"};
  for (const std::string& record : leaving) {
    std::vector<std::string> wiped = RowsAfter(At("move", kSpecInput) + record);
    EXPECT_THAT(wiped[9], HasSubstr(kHint)) << record;
    EXPECT_THAT(wiped[9], Not(HasSubstr("Help text"))) << record;

    // The next hover plays and prints again.
    std::vector<std::string> again =
        RowsAfter(At("move", kSpecInput) + record + At("move", kSpecModify));
    EXPECT_EQ(result_.Count(kHover), 2) << record;
    EXPECT_THAT(again[9], HasSubstr("Help text 1")) << record;
  }
}

TEST_F(MainMenu, HelpTextShowsOnlyItsOwnLine) {
  std::vector<std::string> rows = RowsAfter(At("move", kSpecModify));
  EXPECT_THAT(rows[9], HasSubstr("Help text 1"));
  for (const std::string& row : rows) EXPECT_THAT(row, Not(HasSubstr("THAN THE HELP")));
}

TEST_F(MainMenu, RowCutNeverSplitsASyllable) {
  std::vector<std::string> rows = RowsAfter(At("move", kEnglishWords));
  EXPECT_THAT(rows[9], HasSubstr(std::string(41, 'a')));
  EXPECT_THAT(rows[11], HasSubstr("┃　가나다"));
  EXPECT_EQ(rows[11].find('?'), std::string::npos) << rows[11];
}

// A text too long for the console stops at row 27: nothing lands on the last row, whose line
// break would scroll the whole menu up.
TEST_F(MainMenu, TextTooLongForTheConsoleNeverScrollsIt) {
  std::vector<std::string> rows = RowsAfter(At("move", kCompanySearch));
  EXPECT_THAT(rows[1], HasSubstr("┏"));
  EXPECT_THAT(rows[3], HasSubstr("년"));
  EXPECT_THAT(rows[27], HasSubstr(std::string(42, 'x')));
  EXPECT_EQ(rows[28], "");
  EXPECT_EQ(rows[29], "");
}

TEST_F(MainMenu, MissingHelpTextFilePrintsNothingButStillPlays) {
  folder_.Remove("menuinfo.dat");
  std::vector<std::string> rows = RowsAfter(At("move", kSpecInput));
  EXPECT_EQ(result_.Count(kHover), 1);
  EXPECT_THAT(rows[9], HasSubstr(kHint));
}

// A left click leaves the menu at once, without the hover sound; for choices without a screen the
// menu comes back as a new visit, so the next record inside the button plays again.
TEST_F(MainMenu, LeftClickReturnsItsCodeWithoutSound) {
  for (Spot spot : {kEnglishWords, kToeicQuestions, kUpdate, kSettings}) {
    RowsAfter(At("move", spot) + At("press", spot) + At("move", spot));
    EXPECT_EQ(result_.Count(kHover), 2) << spot.x << ", " << spot.y;
  }
  // A pointer dragged in with the button down returns on its first record inside.
  RowsAfter(At("press", kSettings) + At("move", kSettings));
  EXPECT_EQ(result_.Count(kHover), 1);
}

TEST_F(MainMenu, ExitButtonEndsTheRunWithStatusOne) {
  for (const std::string& script : {At("move", kExit) + At("press", kExit), At("press", kExit)}) {
    HeadlessResult result = folder_.Run(script + "snap never\n");
    EXPECT_EQ(result.status, 1) << script;
    ASSERT_FALSE(result.lines.empty());
    EXPECT_EQ(result.lines.back(), "exit 1");
    EXPECT_EQ(result.Count(kHover), script.starts_with("move") ? 1 : 0);
    EXPECT_FALSE(folder_.Exists("never.txt"));
  }
}

}  // namespace
