#pragma once
#include "platform/terminal/cell_glyph.h"
#include "platform/terminal/screen_writer.h"

// What the terminal presenter learnt about the user's terminal at start, which shapes its output.
namespace terminal {

// What we learnt about the user's terminal at start.
struct TerminalTraits {
  AmbiguousWidth ambiguous = AmbiguousWidth::Narrow;
  PictureMode pictures = PictureMode::Blocks;
  int cellWidth = 8;  // pixels of one cell
  int cellHeight = 16;
  bool cellSizeAnswered = false;  // the terminal answers CSI 16 t (its cells in pixels)
  int colourRegisters = 256;      // sixel palette size
  int sixelMaxWidth = 1000;       // the largest sixel image the terminal shows, in pixels
  int sixelMaxHeight = 1000;
  bool trueColour = false;  // takes 24-bit SGR colours
  bool sextants = false;    // draws the sextant block symbols (U+1FB00 on) itself
  bool forced = false;      // the picture mode was chosen by TARVELIN_GRAPHICS
  int roundTripMs = 0;      // how long the terminal took to answer the first queries
};

}  // namespace terminal
