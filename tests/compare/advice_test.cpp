#include "compare/advice.h"

#include <gtest/gtest.h>

namespace {

struct AdviceCase {
  int upper, lower;  // the chart's thresholds
  int difference;
  int advice;
};

TEST(Advice, ThresholdsAreTestedInOrderWithTheirBoundaries) {
  const AdviceCase cases[] = {
      // TOEIC and TEPS
      {50, -50, 51, 0}, {50, -50, 50, 1}, {50, -50, 1, 1}, {50, -50, 0, 2},
      {50, -50, -49, 2}, {50, -50, -50, 3}, {50, -50, -990, 3}, {50, -50, 990, 0},
      // TOEFL iBT
      {20, -20, 21, 0}, {20, -20, 20, 1}, {20, -20, 0, 2}, {20, -20, -19, 2}, {20, -20, -20, 3},
  };
  for (const AdviceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "thresholds " << c.upper << "/" << c.lower << ", d " << c.difference);
    EXPECT_EQ(AdviceIndex(c.difference, c.upper, c.lower), c.advice);
  }
}

}  // namespace
