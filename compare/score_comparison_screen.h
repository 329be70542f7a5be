#pragma once
// Compares the five newest scores of one test as a bar chart with advice; returns on "4".
void ScoreComparisonScreen();
