#pragma once

// Where nobody reads standard error (a program started from Explorer on Windows), says once, in a
// box, which data files were found nowhere and how to get them, before the boxes that each
// missing sound shows as designed. Elsewhere standard error names them (main.cpp) and this shows
// nothing.
void TellMissingDataFiles();
