// The answers each Y/N confirmation takes as yes: "Y", "y", and "ㅛ", which the Y key types in
// Hangul mode; everything else is no. One table, put to the input, modify and delete pages.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/console/cp949.h"
#include "specbook/spec_input_screen.h"
#include "specbook/spec_modify_delete_screen.h"
#include "tests/specbook/spec_screen_fixture.h"

namespace {

using spec_testing::Joined;
using spec_testing::NumberedLines;

struct Answer {
  const char* typed;  // UTF-8, one line
  bool yes;
};

const Answer kAnswers[] = {
    {"Y", true},       {"y", true},  {"ㅛ", true}, {"ㅛ요", true},  // the line begins with ㅛ
    {"ㅛ ", true},     {"N", false}, {"n", false}, {"", false},
    {"ㅜ", false},      // the N key in Hangul mode
    {"ㅕ", false},      // the same first byte as ㅛ in code page 949
    {"요", false},      // a syllable, not the letter alone
    {"ＹＥＳ", false},  // full-width
    {" y", false},
};

class ConfirmationAnswersTest : public spec_testing::SpecScreenTest {
 protected:
  // Five stored records; runs `screen` on `lines` and expects every line read. The file's bytes
  // afterwards, or nothing when the same file stands untouched.
  std::optional<std::string> Run(void (*screen)(), const std::vector<std::string>& lines) {
    WriteFile(Joined(NumberedLines(5)));
    const ino_t before = FileInode();
    Type(lines);
    screen();
    EXPECT_EQ(UnreadKeys(), 0);
    if (FileInode() == before && File() == Joined(NumberedLines(5))) return std::nullopt;
    return File();
  }
};

const std::vector<std::string> kNewFields = {"2024 02 29", "1999", "여자", "석사",
                                             "955",        "870",  "111"};

TEST_F(ConfirmationAnswersTest, InputPage) {
  const std::string added =
      Joined(NumberedLines(5)) + "\r\n" + cp949::FromUtf8("2024 02 29 1999 여자 석사 955 870 111");
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(std::string("answer '") + answer.typed + "'");
    std::vector<std::string> lines = {"1", answer.typed};
    if (answer.yes) lines.insert(lines.end(), kNewFields.begin(), kNewFields.end());
    lines.push_back("2");
    const std::optional<std::string> file = Run(SpecInputScreen, lines);
    if (answer.yes) {
      EXPECT_EQ(file, added);
    } else {
      EXPECT_EQ(file, std::nullopt) << "the file was written";
    }
  }
}

TEST_F(ConfirmationAnswersTest, ModifyPage) {
  std::vector<std::string> modified = NumberedLines(5);
  modified[4] = "2000 01 05 1985 " + cp949::FromUtf8("남자 학사") + " 999 605  95";
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(std::string("answer '") + answer.typed + "'");
    std::vector<std::string> lines = {"1", answer.typed};
    if (answer.yes) lines.insert(lines.end(), {"1", "5", "999"});
    lines.push_back("3");
    const std::optional<std::string> file = Run(SpecModifyDeleteScreen, lines);
    if (answer.yes) {
      EXPECT_EQ(file, Joined(modified));
    } else {
      EXPECT_EQ(file, std::nullopt) << "the file was written";
    }
  }
}

TEST_F(ConfirmationAnswersTest, DeletePage) {
  std::vector<std::string> deleted = NumberedLines(5);
  deleted.erase(deleted.begin() + 3);  // record 2, the fourth line of five
  for (const Answer& answer : kAnswers) {
    SCOPED_TRACE(std::string("answer '") + answer.typed + "'");
    std::vector<std::string> lines = {"2", answer.typed};
    if (answer.yes) lines.push_back("2");
    lines.push_back("3");
    const std::optional<std::string> file = Run(SpecModifyDeleteScreen, lines);
    if (answer.yes) {
      EXPECT_EQ(file, Joined(deleted));
    } else {
      EXPECT_EQ(file, std::nullopt) << "the file was written";
    }
  }
}

}  // namespace
