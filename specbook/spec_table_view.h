#pragma once

// How a record line is printed: each value right-aligned inside its column of the table.
inline constexpr const char* kSpecRecordFormat = "%10s %6s %8s %9s %9s %9s %10s";

// The numbered table of stored records that every spec screen shows below its banner: 14 lines,
// the newest record on line 1. Leaves the text attribute at grey.
void ShowSpecTable(int nextFreeRow);

// The frame, header and line numbers of the table, drawn over the records.
void DrawSpecGrid();
