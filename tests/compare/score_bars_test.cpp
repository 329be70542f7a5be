#include "compare/score_bars.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "compare/chart_profile.h"

namespace {

// The charts' own factors, so that a wrong factor in the table shows here.
constexpr double kToeicScale = kChartProfiles[0].scaleFactor;
constexpr double kTepsScale = kChartProfiles[1].scaleFactor;
constexpr double kToeflScale = kChartProfiles[2].scaleFactor;

struct BarCase {
  const char* score;
  double scale;
  int height;
  int steps;
};

TEST(ScoreBars, HeightAndStepsFollowTheScaleFactorTruncated) {
  // clang-format off
  const BarCase cases[] = {
      {"990", kToeicScale, 314, 63},   // the factor as written: not 315
      {"120", kToeflScale, 315, 63},
      {"990", kTepsScale, 314, 63},
      {"495", kToeicScale, 157, 32},
      {"0", kToeicScale, 0, 0},
      {"3", kToeicScale, 0, 0},
      {"4", kToeicScale, 1, 1},
      {"15", kToeicScale, 4, 1},
      {"16", kToeicScale, 5, 1},
      {"18", kToeicScale, 5, 1},
      {"19", kToeicScale, 6, 2},
      {" 19", kToeicScale, 6, 2},       // two digits padded to the field width
      {" 60", kToeflScale, 157, 32},
      {"999", kToeflScale, 2622, 525},  // above the axis: not clamped
      {"", kToeicScale, 0, 0},
      {"   ", kToeicScale, 0, 0},
      {"abc", kToeicScale, 0, 0},
      {"50x", kToeicScale, 15, 3},      // the leading number counts
      {"-90", kToeicScale, -28, 0},
      {"9.9", kToeflScale, 25, 5},
  };
  // clang-format on
  for (const BarCase& c : cases) {
    SCOPED_TRACE(std::string("score \"") + c.score + "\"");
    EXPECT_EQ(BarHeight(c.score, c.scale), c.height);
    EXPECT_EQ(BarSteps(c.height), c.steps);
  }
}

TEST(ScoreBars, ProductsNoIntCanHoldDrawNoBar) {
  for (const char* score : {"nan", "inf", "9e9"}) {
    SCOPED_TRACE(score);
    EXPECT_EQ(BarHeight(score, kToeflScale), INT_MIN);
    EXPECT_EQ(BarSteps(BarHeight(score, kToeflScale)), 0);
  }
}

// The "C" library itself is the oracle for what the conversion must give.
TEST(ScoreBars, ParsingMatchesTheCLibrary) {
  const char* texts[] = {"990", " 19", "\t 7", "12a", "abc", "",     "-5",  "+7",        "1.9",
                         "1e2", "0x1", ".5",   "5.",  "-",   " - 3", "007", "2147483647"};
  for (const char* text : texts) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    EXPECT_EQ(ParseWholeScore(text), std::atoi(text));
  }
}

}  // namespace
