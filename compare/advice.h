#pragma once
// The four lines of advice under a chart, chosen by how far the newest score moved.

using AdviceLines = const char* const[4];

// UTF-8 texts, top to bottom; each set is one text broken at fixed places.
extern AdviceLines kAdvice[4];

// Which advice a difference d (newest score minus the one before) selects, tested in order:
// 0 when d is above the upper threshold, 1 when above 0, 2 when above the lower threshold,
// 3 otherwise.
int AdviceIndex(int difference, int upperThreshold, int lowerThreshold);
