// The spec input screen, driven by typed lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "platform/paths/paths.h"
#include "specbook/spec_input_screen.h"
#include "stage/console_stage.h"
#include "tests/specbook/spec_screen_fixture.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;

using SpecInputScreenTest = spec_testing::SpecScreenTest;
using testing::StartsWith;
using testing_support::ExpectWaitsForInput;

// "1", "Y" and the seven fields of a new record.
std::vector<std::string> AddRecord(const std::vector<std::string>& fields) {
  // Opens the input page and confirms it; the fields follow in the order the page asks for them.
  // The line that leaves the menu is not included, so callers type "2" themselves.
  std::vector<std::string> lines = {"1", "Y"};
  lines.insert(lines.end(), fields.begin(), fields.end());
  return lines;
}
const std::vector<std::string> kNewFields = {"2024 02 29", "1999", "여자", "석사",
                                             "955",        "870",  "111"};
// `kNewFields` as stored. Each value fills its field, so the line has no padding.
const std::string kNewLine = cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111");
// The cells without the leading record number, so that a test can put the expected number in
// front.
const std::string kNewTableLine =
    "┃2024 02 29┃ 1999 ┃  여자  ┃  석사  ┃   955  ┃   870  ┃    111   ┃";

TEST_F(SpecInputScreenTest, FirstRecordCreatesTheFileAndStandsOnLineOne) {
  Type(AddRecord(kNewFields));
  Type({"2"});
  SpecInputScreen();
  EXPECT_EQ(File(), kNewLine);
  // The table lists the newest record first, the reverse of the file's order.
  EXPECT_EQ(TableLine(1), "     ┃  1 " + kNewTableLine);
  EXPECT_EQ(Row(25), "       1. 스펙 입력   2. 나가기");
  EXPECT_EQ(Row(26), "       메뉴 선택 : 2");
  EXPECT_FALSE(host_.CursorVisible());
  // No key left over means that the screen asked for exactly as many lines as were typed.
  EXPECT_EQ(UnreadKeys(), 0);
}

TEST_F(SpecInputScreenTest, FourteenthRecordIsAppended) {
  const std::vector<std::string> lines = NumberedLines(13);
  WriteFile(Joined(lines));
  Type(AddRecord(kNewFields));
  Type({"2"});
  SpecInputScreen();
  EXPECT_EQ(File(), Joined(lines) + "\r\n" + kNewLine);
  // 14 * 37 + 13 * 2: thirteen stored and one added just fill the table, so nothing is dropped
  // yet.
  EXPECT_EQ(File().size(), 544u);
  EXPECT_EQ(TableLine(1), "     ┃  1 " + kNewTableLine);
  EXPECT_THAT(TableLine(14), StartsWith("     ┃ 14 ┃2000 01 01┃"));
}

TEST_F(SpecInputScreenTest, WithFourteenStoredTheOldestIsDropped) {
  std::vector<std::string> lines = NumberedLines(14);
  WriteFile(Joined(lines));
  Type(AddRecord(kNewFields));
  Type({"2"});
  SpecInputScreen();
  lines.erase(lines.begin());
  lines.push_back(kNewLine);
  EXPECT_EQ(File(), Joined(lines));
  EXPECT_EQ(File().size(), 544u);
  EXPECT_EQ(TableLine(1), "     ┃  1 " + kNewTableLine);
  EXPECT_THAT(TableLine(2), StartsWith("     ┃  2 ┃2000 01 14┃"));
  EXPECT_THAT(TableLine(14), StartsWith("     ┃ 14 ┃2000 01 02┃"));
}

TEST_F(SpecInputScreenTest, AnswersAreCutToTheFieldWidthBeforeAWholeCharacter) {
  Type(AddRecord({"1993 01 30 and more", "19930", "a남자", "학사과정", "1000", "", "1200"}));
  Type({"2"});
  SpecInputScreen();
  // gender "a남자" keeps "a남": the cut moves before "자", which would not fit whole.
  EXPECT_EQ(File(), cp949::FromUtf8("1993 01 30 1993  a남 학사 100     120"));
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃1993 01 30┃ 1993 ┃   a남  ┃  학사  ┃   100  ┃        ┃    120   ┃");
}

TEST_F(SpecInputScreenTest, OnlyYesAtTheConfirmationStoresAnything) {
  const std::vector<std::string> refusals = {"N", "n", "", "x", "1"};
  for (const std::string& answer : refusals) {
    SCOPED_TRACE("answer '" + answer + "'");
    WriteFile(Joined(NumberedLines(2)));
    // The inode shows whether the file was replaced; a save that wrote the same records to a new
    // file would pass the comparison of contents.
    const ino_t before = FileInode();
    // After a refusal the screen is back at its menu, where "2" leaves it. The "1" among the
    // refusals is read as an answer to the confirmation, not as a menu choice.
    Type({"1", answer, "2"});
    SpecInputScreen();
    EXPECT_EQ(File(), Joined(NumberedLines(2)));
    EXPECT_EQ(FileInode(), before);
    EXPECT_EQ(UnreadKeys(), 0);
  }
  // A line that begins with y counts as "y"; one that begins with 1 counts as "1".
  Type({"1extra", "yes please"});
  Type(kNewFields);
  Type({"2"});
  SpecInputScreen();
  // The two records are those the last refusal left in the file, so this also shows that the
  // refusals did not stop a later save.
  EXPECT_EQ(File(), Joined(NumberedLines(2)) + "\r\n" + kNewLine);
}

TEST_F(SpecInputScreenTest, OtherMenuKeysShowTheMenuAgainAndTouchNothing) {
  Type({"3", "a", "", "2"});
  SpecInputScreen();
  // Looking at the menu with no records file must not create one.
  EXPECT_FALSE(std::filesystem::exists(paths::kRecordsFileName));
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");
  EXPECT_EQ(UnreadKeys(), 0);
}

TEST_F(SpecInputScreenTest, EmptyAnswersAreStoredAsSpacesAndShowEmptyCells) {
  Type(AddRecord({"", "", "", "", "", "", ""}));
  Type({"2"});
  SpecInputScreen();
  // Seven empty answers still make a whole record of 37 bytes, which takes up a place among the
  // fourteen.
  EXPECT_EQ(File(), std::string(37, ' '));
  EXPECT_EQ(TableLine(1),
            "     ┃  1 ┃          ┃      ┃        ┃        ┃        ┃        ┃          ┃");
}

TEST_F(SpecInputScreenTest, InputPageShowsWarningConfirmationAndPromptsInTheirColours) {
  // Stop at the last prompt: the screen then waits for input that never comes.
  Type({"1", "Y", "1993 01 30", "1993", "남자", "학사", "990", "990"});
  ExpectWaitsForInput(SpecInputScreen);
  EXPECT_EQ(Row(7), "       ★만약 스펙이 14개가 입력 되어 있을시 가장 오래된 스펙은 제거 됩니다.");
  EXPECT_EQ(host_.CellAt(7, 7).attr, kAttrBrightRed);
  EXPECT_EQ(Row(8), "       계속 하시겠습니까 ? (Y/N) : Y");
  EXPECT_EQ(host_.CellAt(7, 8).attr, kAttrBrightGreen);
  EXPECT_EQ(Row(11), "       날짜를 입력하세요 (예 : 1993 01 30) : 1993 01 30");
  EXPECT_EQ(Row(13), "       생년를 입력하세요 (예 : 1993) : 1993");
  EXPECT_EQ(Row(15), "       성별을 입력하세요 (예 : 남자) : 남자");
  EXPECT_EQ(Row(17), "       최종학력을 입력하세요 (예 : 학사) : 학사");
  EXPECT_EQ(Row(19), "       TOEIC 점수를 입력하세요 (예 : 990) : 990");
  EXPECT_EQ(Row(21), "       TEPS  점수를 입력하세요 (예 : 990) : 990");
  // The prompt ends in a space that the expected row text lacks, so the cursor check below is what
  // covers it: 41 bytes of prompt from column 7 put the cursor in column 48.
  EXPECT_EQ(Row(23), "       TOPLE iBT 점수를 입력하세요 (예 : 120) :");
  EXPECT_EQ(host_.CellAt(7, 23).attr, kAttrBrightWhite);
  // The cursor waits right after the prompt's last space; a column per byte.
  EXPECT_EQ(
      host_.CursorX(),
      7 + static_cast<int>(cp949::FromUtf8("TOPLE iBT 점수를 입력하세요 (예 : 120) : ").size()));
  // The cursor shows while an answer is awaited; the first test finds it hidden once the screen
  // has ended.
  EXPECT_TRUE(host_.CursorVisible());
  EXPECT_FALSE(std::filesystem::exists(paths::kRecordsFileName))
      << "nothing is written before the seventh answer";
}

}  // namespace
