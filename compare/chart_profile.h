#pragma once
// One row per chart the score comparison menu offers.
#include "records/spec_table.h"

struct ChartProfile {
  char key;              // the menu digit that opens the chart
  int bannerId;          // bitmap of the chart's banner
  int axesId;            // bitmap of the axes, labelled for the test's range
  SpecField scoreField;  // the record field the bars show
  double scaleFactor;    // score to bar height in pixels; used exactly as written
  int upperThreshold;    // advice: a rise above this is a good rise
  int lowerThreshold;    // advice: a fall to this or below is a bad fall
};

// 0.31818 is 315/990 cut to five decimals, 2.625 is 315/120; 315 is the height of the bar picture.
// So a TOEIC or TEPS score of 990 gives 314 pixels.
inline constexpr ChartProfile kChartProfiles[] = {
    {'1', 128, 130, SpecField::toeic, 0.31818, 50, -50},  // TOEIC
    {'2', 127, 130, SpecField::teps, 0.31818, 50, -50},   // TEPS
    {'3', 129, 131, SpecField::toefl, 2.625, 20, -20},    // TOEFL iBT
};
