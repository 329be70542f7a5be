#pragma once
#include <string_view>

#include "platform/console/bitmap.h"
#include "platform/raster/palette.h"

// Lines of text drawn as the console would show them: the window's message boxes and the text
// being composed.
namespace window {

// One line of text (UTF-8) as the console would show it: console cells (8 x 16 pixels, a
// two-byte character two cells), Unifont glyphs in `colour` on black. A character that code
// page 949 cannot hold shows as '?'. The image is as wide as the text's columns.
console::Bitmap RenderText(std::string_view utf8, raster::Rgb colour);

// The columns the text takes in the console: one per byte of code page 949.
int TextColumns(std::string_view utf8);

}  // namespace window
