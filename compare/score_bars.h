#pragma once
// Scores as the chart reads them: stored score texts turned into numbers and bar heights.

// The bar grows up from this window row, the top of the axis line.
inline constexpr int kBarBaseRow = 422;
// The top of the bar rises this many pixels per animation step.
inline constexpr int kBarRisePerStep = 5;

// The score text as atoi reads it: leading blanks skipped, an optional sign, digits up to the
// first non-digit, 0 when there are none.
int ParseWholeScore(const char* text);

// The bar height in pixels: the score (as atof reads it in the "C" locale) times the chart's scale
// factor, truncated toward zero. A product outside the range of int (or not a number) gives the
// most negative int, as the processor's conversion does, and so no bar.
int BarHeight(const char* score, double scaleFactor);
// Animation steps for a bar of `height` pixels: one per 5 pixels started, none for height <= 0.
int BarSteps(int height);
