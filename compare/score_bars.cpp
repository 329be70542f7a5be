/*
 * Turns score text into a bar height and that height into a count of animation steps; the
 * whole-number parser works separately from both.
 */
#include "compare/score_bars.h"

#include <climits>
#include <cstdlib>

#include "platform/console/decimal_number.h"

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

int ParseWholeScore(const char* text) {
  while (IsBlank(*text)) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Pinning at INT_MAX + 1 leaves room for the next digit's multiplication and lets a negated
    // value land exactly on INT_MIN.
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;  // saturate, never overflow
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

int BarHeight(const char* score, double scaleFactor) {
  double product = numbers::ParseDecimal(score) * scaleFactor;
  // The comparison is false for NaN too.
  if (!(product > static_cast<double>(INT_MIN) - 1.0 &&
        product < static_cast<double>(INT_MAX) + 1.0)) {
    return INT_MIN;
  }
  return static_cast<int>(product);
}

int BarSteps(int height) {
  if (height <= 0) return 0;
  // Rounds up: 314 pixels give 62 full steps and one more, 63.
  return height / kBarRisePerStep + (height % kBarRisePerStep != 0 ? 1 : 0);
}
