#pragma once
#include <string>

#include "platform/terminal/cell_glyph.h"

// What the terminal shows while it is too small for the console.
namespace terminal {

// What the terminal shows instead of the console while it is too small: a request in Korean and
// English to enlarge it, centred, on a cleared screen; with `wayBack`, it says too that Escape or
// a click goes back.
std::string SizeNotice(int columns, int rows, int neededColumns, int neededRows, bool wayBack,
                       AmbiguousWidth ambiguous);

}  // namespace terminal
