/*
 * Pins the advice index chosen for a score difference, using each chart's own thresholds from the
 * profile table.
 */
#include "compare/advice.h"

#include <gtest/gtest.h>

#include "compare/chart_profile.h"

namespace {

// Bound by position, so reordering kChartProfiles would pair the cases with the wrong chart.
constexpr const ChartProfile& kToeic = kChartProfiles[0];
constexpr const ChartProfile& kTeps = kChartProfiles[1];
constexpr const ChartProfile& kToefl = kChartProfiles[2];

struct AdviceCase {
  const ChartProfile& chart;
  int difference;
  int advice;
};

TEST(Advice, EachChartsThresholdsAreTestedInOrderWithTheirBoundaries) {
  // For TOEIC, 51 gives advice 0 but 50 gives 1; 0 already falls to 2, and -50 itself gives 3.
  const AdviceCase cases[] = {
      {kToeic, 51, 0},  {kToeic, 50, 1},  {kToeic, 1, 1},    {kToeic, 0, 2},  {kToeic, -49, 2},
      {kToeic, -50, 3}, {kToeic, 990, 0}, {kToeic, -990, 3}, {kTeps, 51, 0},  {kTeps, 50, 1},
      {kTeps, -49, 2},  {kTeps, -50, 3},  {kToefl, 21, 0},   {kToefl, 20, 1}, {kToefl, 0, 2},
      {kToefl, -19, 2}, {kToefl, -20, 3},
  };
  for (const AdviceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "chart " << c.chart.key << ", d " << c.difference);
    EXPECT_EQ(AdviceIndex(c.difference, c.chart.upperThreshold, c.chart.lowerThreshold), c.advice);
  }
}

}  // namespace
