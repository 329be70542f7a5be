#pragma once

// The logo over a loading bar that fills one pixel column every 10 ms, about 2.7 seconds in all;
// ends with a repaint that removes both.
void LoadingSplash();
