// The spec modify and delete screen, driven by typed lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "specbook/spec_modify_delete_screen.h"
#include "stage/console_stage.h"
#include "tests/specbook/spec_screen_fixture.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;

using testing::StartsWith;
using testing_support::ExpectWaitsForInput;

// Drives the modify and delete screen with queued lines and checks what it leaves in the records
// file and on the console. A test stores numbered records, queues every answer, then lets the
// screen read them until the closing "3" leaves its menu. The screen numbers records from the
// newest, while the file runs oldest first, so record n of count is file line count - n, counted
// from 0. Tests that stop at a prompt instead queue too few lines and look at the rows while the
// screen waits.
class SpecModifyDeleteScreenTest : public spec_testing::SpecScreenTest {
 protected:
  // A file of `count` numbered lines; returns them.
  std::vector<std::string> Stored(int count) {
    std::vector<std::string> lines = NumberedLines(count);
    WriteFile(Joined(lines));
    return lines;
  }
  // Runs the screen on `lines` followed by "3", and expects it to return having read them all.
  void Run(const std::vector<std::string>& lines) {
    // All input is queued before the call, since the screen runs to its end inside it. A prompt
    // too many would swallow the "3" meant for the menu; one too few would turn an answer into a
    // menu choice.
    Type(lines);
    Type({"3"});
    SpecModifyDeleteScreen();
    EXPECT_EQ(UnreadKeys(), 0);
    EXPECT_FALSE(host_.CursorVisible());
  }
};

TEST_F(SpecModifyDeleteScreenTest, ModifyingTheNewestRecordChangesOnlyTheLastLine) {
  std::vector<std::string> lines = Stored(5);
  Run({"1", "Y", "1", "5", "1000"});
  // Record 1 of 5 is index 4. The score field is three bytes wide and keeps the leftmost ones, so
  // "1000" is stored as 100.
  lines[4] = "2000 01 05 1985 " + cp949::FromUtf8("남자 학사") + " 100 605  95";
  EXPECT_EQ(File(), Joined(lines));
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃2000 01 05┃ 1985 ┃  남자  ┃  학사  ┃   100  ┃   605  ┃     95   ┃");
}

TEST_F(SpecModifyDeleteScreenTest, ModifyingTheOldestOfFourteenChangesOnlyTheFirstLine) {
  std::vector<std::string> lines = Stored(14);
  Run({"1", "y", "14", "3", "여"});
  // Record 14 of 14 is index 0. "여" takes two bytes in CP949 and is right-aligned in a field of
  // four, hence two blanks after the separating one.
  lines[0] = "2000 01 01 1981   " + cp949::FromUtf8("여 학사") + " 701 601  91";
  EXPECT_EQ(File(), Joined(lines));
  EXPECT_THAT(TableLine(14), StartsWith("     ┃ 14 ┃2000 01 01┃ 1981 ┃    여  ┃"));
}

TEST_F(SpecModifyDeleteScreenTest, EveryFieldKeyReachesItsFieldCutToWidth) {
  struct Case {
    std::string key, typed, line;
  };
  // Long answers lose their tail and short ones are padded on the left: "남여자" is six bytes and
  // keeps four, "19" becomes two blanks and 19. An empty answer is accepted too and blanks the
  // field.
  const Case cases[] = {
      {"1", "1999 12 31 23:59", "1999 12 31 1981 남자 학사 701 601  91"},
      {"2", "19", "2000 01 01   19 남자 학사 701 601  91"},
      {"3", "남여자", "2000 01 01 1981 남여 학사 701 601  91"},
      {"4", "박사", "2000 01 01 1981 남자 박사 701 601  91"},
      {"5", "", "2000 01 01 1981 남자 학사     601  91"},
      {"6", "5", "2000 01 01 1981 남자 학사 701   5  91"},
      {"7", "1200", "2000 01 01 1981 남자 학사 701 601 120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("field key " + c.key);
    Stored(1);
    Run({"1", "Y", "1", c.key, c.typed});
    EXPECT_EQ(File(), cp949::FromUtf8(c.line));
  }
}

// No field prompt is shown, so no answer is read: the "3" that follows leaves the screen.
TEST_F(SpecModifyDeleteScreenTest, AFieldKeyOutsideOneToSevenRewritesTheSameBytes) {
  for (const std::string key : {"8", "a", ""}) {
    SCOPED_TRACE("field key '" + key + "'");
    const std::vector<std::string> lines = Stored(5);
    // Taken after Stored has written the file, so that a different inode can only come from the
    // screen's own write.
    const ino_t before = FileInode();
    Run({"1", "Y", "2", key});
    EXPECT_EQ(File(), Joined(lines));
    EXPECT_NE(FileInode(), before) << "the file is written again";
  }
}

// A number above the count is refused at once: the next line is a menu choice. A number below
// 1, or no number, is refused only after the field key has been read.
TEST_F(SpecModifyDeleteScreenTest, ModifyRefusesNumbersOutsideTheRecordsInItsOwnOrder) {
  struct Case {
    std::vector<std::string> lines;
  };
  // With five records, 6 and 15 end the page at once. After 0, -3 or "abc" the next line is still
  // taken as the field key, so the "3" behind "0" doesn't leave the screen. In the last case the
  // two empty lines are skipped before "0" is read.
  const Case cases[] = {
      {{"1", "Y", "6"}},       {{"1", "Y", "15"}},       {{"1", "Y", "0", "3"}},
      {{"1", "Y", "-3", "5"}}, {{"1", "Y", "abc", "5"}}, {{"1", "Y", "", "", "0", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.lines));
    const std::vector<std::string> lines = Stored(5);
    const ino_t before = FileInode();
    Run(c.lines);
    EXPECT_EQ(File(), Joined(lines));
    EXPECT_EQ(FileInode(), before) << "the file was written";
  }
}

TEST_F(SpecModifyDeleteScreenTest, ModifyPagePromptsAndColours) {
  Stored(5);
  // The number 0 is not refused before the field key is read, so the page stays at that prompt
  // with all its rows in view.
  Type({"1", "Y", "0"});
  ExpectWaitsForInput(SpecModifyDeleteScreen);  // waits for the field key
  EXPECT_EQ(Row(7), "       ★스펙 수정을 선택하셨습니다.");
  // The text starts after seven blanks, so column 7 holds its first visible character.
  EXPECT_EQ(host_.CellAt(7, 7).attr, kAttrBrightRed);
  EXPECT_EQ(Row(8), "       계속 하시겠습니까 ? (Y/N) : Y");
  EXPECT_EQ(host_.CellAt(7, 8).attr, kAttrBrightGreen);
  EXPECT_EQ(Row(10), "       몇 번의 스펙을 수정 하시겠습니까 ? (1~14) : 0");
  EXPECT_EQ(Row(12), "       1. 날짜, 2. 생년, 3. 성별, 4. 학력, 5. TOEIC, 6. TEPS, 7. TOFLE iBT");
  EXPECT_EQ(Row(13), "       어느 항목을 수정 하시겠습니까 ? (1~7) :");
  EXPECT_EQ(host_.CellAt(7, 13).attr, kAttrBrightWhite);
  EXPECT_TRUE(host_.CursorVisible());
}

TEST_F(SpecModifyDeleteScreenTest, FieldPromptStandsAtRowFifteen) {
  Stored(5);
  Type({"1", "Y", "1", "6"});
  ExpectWaitsForInput(SpecModifyDeleteScreen);  // waits for the field answer
  EXPECT_EQ(Row(15), "       TEPS  점수를 입력하세요 (예 : 990) :");
}

TEST_F(SpecModifyDeleteScreenTest, DeletingRemovesExactlyThatRecordsLine) {
  struct Case {
    std::string number;
    int removedLine;  // 0-based line of the file
  };
  const Case cases[] = {{"1", 4}, {"2", 3}, {"5", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("record " + c.number);
    std::vector<std::string> lines = Stored(5);
    Run({"2", "Y", c.number});
    // Line breaks stand only between records, so deleting the last line must also drop the break
    // before it.
    lines.erase(lines.begin() + c.removedLine);
    EXPECT_EQ(File(), Joined(lines));
    EXPECT_EQ(TableLine(5),
              "     ┃  5 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");
  }
}

TEST_F(SpecModifyDeleteScreenTest, DeleteSkipsEmptyLinesAtTheNumberPrompt) {
  std::vector<std::string> lines = Stored(5);
  Run({"2", "Y", "", "", "2"});
  lines.erase(lines.begin() + 3);
  EXPECT_EQ(File(), Joined(lines));
}

TEST_F(SpecModifyDeleteScreenTest, DeleteRefusesNumbersOutsideTheRecords) {
  // Unlike on the modify page, 0, -1 and "x" are refused without another line being read: Run's
  // "3" is already the menu choice.
  for (const std::string number : {"0", "6", "15", "-1", "x"}) {
    SCOPED_TRACE("number " + number);
    const std::vector<std::string> lines = Stored(5);
    const ino_t before = FileInode();
    Run({"2", "Y", number});
    EXPECT_EQ(File(), Joined(lines));
    EXPECT_EQ(FileInode(), before);
  }
}

TEST_F(SpecModifyDeleteScreenTest, DeletingTheOnlyRecordLeavesAnEmptyFile) {
  Stored(1);
  Run({"2", "Y", "1"});
  // Deleting the last record leaves a file of zero bytes in place and doesn't remove the file.
  EXPECT_TRUE(std::filesystem::exists(paths::kRecordsFileName));
  EXPECT_EQ(File(), "");
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");
}

TEST_F(SpecModifyDeleteScreenTest, AnythingButYesAtAConfirmationLeavesTheFileUntouched) {
  for (const std::string page : {"1", "2"}) {
    // An empty line counts as a refusal here, whereas the number prompts skip it and keep waiting.
    for (const std::string answer : {"N", "n", "", "1", "x"}) {
      SCOPED_TRACE("page " + page + ", answer '" + answer + "'");
      const std::vector<std::string> lines = Stored(5);
      const ino_t before = FileInode();
      Run({page, answer});
      EXPECT_EQ(File(), Joined(lines));
      EXPECT_EQ(FileInode(), before);
    }
  }
}

TEST_F(SpecModifyDeleteScreenTest, WithoutAFileEveryNumberIsRefusedAndNoFileIsMade) {
  // With no file the count is 0, so even 1 lies outside the records. The empty line before Run's
  // "3" must not end the screen either.
  Run({"1", "Y", "1", "2", "2", "Y", "1", "4", ""});
  EXPECT_FALSE(std::filesystem::exists(paths::kRecordsFileName));
}

TEST_F(SpecModifyDeleteScreenTest, MenuAndCursor) {
  Stored(2);
  // No "3" follows, so the screen stays at its menu, where the cursor can be checked before
  // leaving hides it.
  Type({"2", "N"});
  ExpectWaitsForInput(SpecModifyDeleteScreen);  // back at the menu page
  EXPECT_EQ(Row(25), "       1. 스펙 수정   2. 스펙 삭제   3. 나가기");
  EXPECT_EQ(Row(26), "       메뉴 선택 :");
  EXPECT_EQ(host_.CellAt(7, 25).attr, kAttrGrey);
  EXPECT_TRUE(host_.CursorVisible()) << "shown again at the menu after the delete page hid it";
}

}  // namespace
