#pragma once

// The numbered table of stored records that every spec screen shows below its banner: 14 lines,
// the newest record on line 1. Leaves the text attribute at grey.
void ShowSpecTable(int nextFreeRow);

// The frame, header and line numbers of the table, drawn over the records.
void DrawSpecGrid();
